// The blue-return statement tables and the fixed-asset register of the generated year, filled
// from what the simulated year posted so that the schedules agree with the books.
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string_view>

#include "admin/generator_internal.h"

namespace karuneo::admin::detail {
namespace {

// Collects one table: the constructor fixes the name and the column list, and each row must then
// give its values in that column order, because row does not check the count.
class Builder {
public:
    Builder(const char* name, std::initializer_list<const char*> columns) {
        table_.name = name;
        for (const char* c : columns) table_.columns.emplace_back(c);
    }
    void row(std::vector<Value> values) { table_.rows.push_back(std::move(values)); }
    void reserve(std::size_t rows) { table_.rows.reserve(rows); }
    // Moves the table out, so take is called once, after the last row.
    Table take() { return std::move(table_); }

private:
    Table table_;
};

// Short wrappers that turn plain numbers, text and dates into Value cells. Y makes a yen Amount
// and D wraps a Date as a Timestamp.
Value I(std::int64_t v) { return v; }
Value S(std::string v) { return v; }
Value Y(std::int64_t yen) { return Amount::fromYen(yen); }
Value D(Date d) { return Timestamp{d}; }

// Era year text of a date: the era letter and two digits ("R05", "H30").
std::string EraYear(Date date) {
    const DateParts d = DecodeDate(date);
    char buf[16];
    // Dates from 1 May 2019 onwards use R and the year minus 2018, earlier dates use H and the
    // year minus 1988. So 1 May 2019 gives "R01" and 30 April 2019 gives "H31".
    if (date >= EncodeDateOrZero(2019, 5, 1))
        std::snprintf(buf, sizeof buf, "R%02d", d.year - 2018);
    else
        std::snprintf(buf, sizeof buf, "H%02d", d.year - 1988);
    return buf;
}

// Zero-pads to at least two digits, so 3 becomes "03".
std::string Two(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// Adds the months at indexes 1 to 12. Index 0 of the array is never read.
std::int64_t Sum(const std::int64_t (&months)[13]) {
    std::int64_t s = 0;
    for (int m = 1; m <= 12; ++m) s += months[m];
    return s;
}

// Shares a total out by percentages; the last row with a share takes what truncation leaves, so
// the parts always add up to the total.
template <class Row, std::size_t N>
std::vector<std::int64_t> ShareOut(std::int64_t total, const Row (&rows)[N], int Row::*share) {
    std::vector<std::int64_t> parts(N, 0);
    // Finds the last row whose share is above zero. Rows with a share of 0 always get 0. If no row
    // has a positive share, last stays N and every part is 0.
    std::size_t last = N;
    for (std::size_t i = 0; i < N; ++i)
        if (rows[i].*share > 0) last = i;
    std::int64_t left = total;
    for (std::size_t i = 0; i < N; ++i) {
        // For example, 1001 shared as 34, 12, 4, 18, 6, 10, 12, 4 gives 340, 120, 40, 180, 60,
        // 100, 120, and the last row takes 1001 − 960 = 41.
        parts[i] = i == last ? left : total * (rows[i].*share) / 100;
        left -= parts[i];
    }
    return parts;
}

// The tax return's own record: the accountant, the bad-debt reserve and the dates.
Table ReturnTable(const Books& books, const Plan& plan, const YearFacts& f) {
    const BooksKind kind = books.options.kind;
    const int year = books.options.year;
    // plan.fees must not be empty: the accountant's address and name come from its first payee.
    const FeePayee& fee = plan.fees.front();
    Builder h(
        "AO_SINKOKU",
        {"REC",         "TEGAKI",       "ZEIRISI_ADD1", "ZEIRISI_ADD2", "ZEIRISI_SIMEI1", "ZEIRISI_SIMEI2",
         "ZEIRISI_TEL", "GYOUSHUKUBUN", "KURIIRE1",     "KURIIRE2",     "KURIIRE3",       "KURIIRE4",
         "KURIIRE5",    "HASUU",        "KOUJOKUBUN",   "KOUJO6",       "KOUJO7",         "KOUJO8",
         "KOUJO9",      "FUSAIRISI",    "HIZUKE",       "KISHU",        "KIMATU",         "YOUSI",
         "COLOR",       "WAKU"});
    std::int64_t fusairisi = 0;
    // For real-estate books with loans, FUSAIRISI is a fifth of the first loan's interest, so
    // 250,000 gives 50,000. All other books get 0.
    if (kind == BooksKind::RealEstate && !f.interest.empty()) fusairisi = f.interest.front() / 5;
    // 5.5 % of the receivables at the year end, truncated: 2,000,000 gives 110,000.
    const std::int64_t limit = f.receivablesAtEnd * 55 / 1000;
    // The values follow the column list one for one. KURIIRE4 and KURIIRE5 both carry the reserve
    // transfer, and HIZUKE is 10 March of the following year.
    h.row({I(1),
           I(0),
           S(fee.address),
           S(""),
           S(fee.name),
           S("税理士　海辺　誠"),
           S("03-9876-5432"),
           I(0),
           Y(0),
           Y(f.receivablesAtEnd),
           Y(limit),
           Y(f.reserveTransfer),
           Y(f.reserveTransfer),
           I(0),
           I(0),
           Y(0),
           Y(0),
           Y(0),
           Y(0),
           Y(fusairisi),
           D(EncodeDateOrZero(year + 1, 3, 10)),
           D(books.kishu),
           D(books.kimatu),
           I(0),
           I(0),
           I(0)});
    return h.take();
}

// The wages of the staff and the family, or on the farm the hired helpers by name with the rest
// on one line.
void AddPeopleTables(std::vector<Table>& tables, BooksKind kind, const Plan& plan, const YearFacts& f) {
    Builder k("AO_KYUUYO", {"REC", "NUMBER", "SENJYU", "SIMEI", "TUZUKIGARA", "NENREI", "TUKISUU", "KYUUYO",
                            "SHOUYO", "GOUKEI", "GENSEN"});
    Builder y("AO_YATOININHI",
              {"REC", "SIMEI", "NISUU", "SIKYU_GENKIN", "SIKYU_GENBUTU", "SIKYU_GOKEI", "GENSENZEIGAKU"});
    // rec numbers every AO_KYUUYO row, while staff and family count their own people, so NUMBER
    // restarts for each group.
    int rec = 0, staff = 0, family = 0, hired = 0;
    struct {
        int count = 0;
        std::int64_t days = 0, wages = 0, withheld = 0;
    } others;
    for (std::size_t i = 0; i < plan.people.size(); ++i) {
        const Person& p = plan.people[i];
        // A person who starts in month 4 counts 9 months. A farm helper's days are 18 a month, so
        // that is 162 days.
        const int months = 13 - p.firstMonth;
        // Only the farm's hired people go to AO_YATOININHI. Family members, and everyone on other
        // kinds of books, go to AO_KYUUYO. The f arrays are indexed like plan.people.
        if (!p.family && kind == BooksKind::Agriculture) {
            // Rows 1 to 3 name a helper each; row 4 gathers everyone else with a head count.
            if (++hired <= 3) {
                y.row({I(hired), S(p.name + "　上田市"), I(months * 18), Y(f.wages[i]), Y(0), Y(f.wages[i]),
                       Y(f.withheld[i])});
            } else {
                others.days += months * 18;
                others.wages += f.wages[i];
                others.withheld += f.withheld[i];
                ++others.count;
            }
            continue;
        }
        const int number = p.family ? ++family : ++staff;
        k.row({I(++rec), I(number), I(p.family ? 1 : 0), S(p.name), S(p.relation), I(p.age), I(months),
               Y(f.wages[i]), Y(f.bonus[i]), Y(f.wages[i] + f.bonus[i]), Y(f.withheld[i])});
    }
    // The fourth row appears only when there are more than three hired helpers.
    if (others.count > 0)
        y.row({I(4), S("その他　" + std::to_string(others.count) + "人"), I(others.days), Y(others.wages),
               Y(0), Y(others.wages), Y(others.withheld)});
    // AO_KYUUYO is always added, even with no rows. AO_YATOININHI is added only for the farm.
    tables.push_back(k.take());
    if (kind == BooksKind::Agriculture) tables.push_back(y.take());
}

Table InterestTable(const Plan& plan, const YearFacts& f) {
    Builder r("AO_RISI", {"REC", "SIHARAISAKI1", "SIHARAISAKI2", "KIMATU", "RISI", "KEIHI"});
    // f.loanEnd and f.interest run parallel to plan.loans. The whole interest is entered as RISI
    // and again as KEIHI.
    for (std::size_t i = 0; i < plan.loans.size(); ++i)
        r.row({I(static_cast<std::int64_t>(i) + 1), S(plan.loans[i].lenderAddress),
               S(plan.loans[i].lenderName), Y(f.loanEnd[i]), Y(f.interest[i]), Y(f.interest[i])});
    return r.take();
}

// Land and rent paid: the farm's schedule has its own columns.
Table RentPaidTable(BooksKind kind, const Plan& plan, const YearFacts& f) {
    // The farm's rows fix KOSAKURYO to "金銭" and MENSEKI to 3000. The other books write the
    // property text instead and carry the paid rent in both TINRYOU and KEIHI.
    if (kind == BooksKind::Agriculture) {
        Builder t("AO_TIDAI_CHINSHAKU",
                  {"REC", "JYUSHO1", "JYUSHO2", "KOSAKURYO", "MENSEKI", "SHIHARAIGAKU"});
        for (std::size_t i = 0; i < plan.leases.size(); ++i)
            t.row({I(static_cast<std::int64_t>(i) + 1), S(plan.leases[i].landlordAddress),
                   S(plan.leases[i].landlordName), S("金銭"), Y(3000), Y(f.leasePaid[i])});
        return t.take();
    }
    Builder t("AO_TIDAI", {"REC", "SIHARAISAKI1", "SIHARAISAKI2", "BUKKEN1", "BUKKEN2", "KENRI", "KOUSIN",
                           "TINRYOU", "KEIHI"});
    for (std::size_t i = 0; i < plan.leases.size(); ++i)
        t.row({I(static_cast<std::int64_t>(i) + 1), S(plan.leases[i].landlordAddress),
               S(plan.leases[i].landlordName), S(plan.leases[i].property1), S(plan.leases[i].property2), Y(0),
               Y(0), Y(f.leasePaid[i]), Y(f.leasePaid[i])});
    return t.take();
}

Table FeesTable(const Plan& plan, const YearFacts& f) {
    Builder fe("AO_HOUSHU", {"REC", "SIHARAISAKI1", "SIHARAISAKI2", "HOUSHU", "KEIHI", "GENSEN"});
    // The amount paid goes into both HOUSHU and KEIHI, and the tax withheld goes into GENSEN.
    // f.feesPaid and f.feesWithheld are indexed like plan.fees.
    for (std::size_t i = 0; i < plan.fees.size(); ++i)
        fe.row({I(static_cast<std::int64_t>(i) + 1), S(plan.fees[i].address), S(plan.fees[i].name),
                Y(f.feesPaid[i]), Y(f.feesPaid[i]), Y(f.feesWithheld[i])});
    return fe.take();
}

Table NotesTable(BooksKind kind) {
    Builder n("AO_NOTE", {"REC", "NOTE"});
    // General and real-estate books have their own notes. Any other kind gets the default note.
    switch (kind) {
        case BooksKind::General:
            n.row({I(1), S("営業用車両の家事使用分（２０％）は事業主貸に振り替えています。")});
            n.row({I(2), S("本年中にレジスター及びパソコンを取得しました。")});
            break;
        case BooksKind::RealEstate:
            n.row({I(1), S("借入金利子のうち土地取得に係る部分を区分しています。")});
            break;
        default:
            n.row({I(1), S("軽トラックの家事使用分（３０％）は事業主貸に振り替えています。")});
            break;
    }
    return n.take();
}

// The schedules of every sole proprietor's statement, in the order the tables are written.
void AddProprietorTables(std::vector<Table>& tables, const Books& books, const Plan& plan,
                         const YearFacts& f) {
    // The tables are pushed in this order: the return, the wage tables, interest, rent, fees, then
    // notes.
    const BooksKind kind = books.options.kind;
    tables.push_back(ReturnTable(books, plan, f));
    AddPeopleTables(tables, kind, plan, f);
    tables.push_back(InterestTable(plan, f));
    tables.push_back(RentPaidTable(kind, plan, f));
    tables.push_back(FeesTable(plan, f));
    tables.push_back(NotesTable(kind));
}

// Sales and purchases by month, then household use and other income.
Table MonthlySalesTable(const YearFacts& f) {
    Builder u("AO_URIAGE", {"REC", "URIAGE", "SIIRE"});
    // Rows 1 to 12 are the months. Row 13 holds household use and row 14 other income, with no
    // purchases on either.
    for (int m = 1; m <= 12; ++m) u.row({I(m), Y(f.monthlySales[m]), Y(f.monthlyPurchases[m])});
    u.row({I(13), Y(f.householdUse), Y(0)});
    u.row({I(14), Y(f.miscIncome), Y(0)});
    return u.take();
}

// The properties let, with the rent, key money and renewal fees of the year.
Table PropertiesTable(const Plan& plan, const YearFacts& f) {
    Builder p("AO_FUDOUSAN", {"REC", "NUMBER", "KUBUN", "YOUTO", "SHOZAITI", "TINSYAKU", "KAISI_YY",
                              "KAISI_MM", "SHUURYOU_YY", "SHUURYOU_MM", "MENSEKI", "GETUGAKU", "NENGAKU",
                              "REIKIN", "KENRIKIN", "KOUSINRYOU", "MEIGIRYOU", "SIKIKIN"});
    for (std::size_t i = 0; i < plan.properties.size(); ++i) {
        const Property& pr = plan.properties[i];
        // Years are stored minus 1988, so 2020 is written as 32. Key money goes only on the first
        // property and renewal fees only on the second.
        p.row({I(static_cast<std::int64_t>(i) + 1), I(static_cast<std::int64_t>(i) + 1), S(pr.kubun),
               S(pr.youto), S(pr.location), S(pr.tenant), I(pr.startYear - 1988), I(pr.startMonth),
               I(pr.endYear - 1988), I(pr.endMonth), Y(pr.area), Y(pr.monthly), Y(f.rentReceived[i]),
               Y(i == 0 ? f.keyMoney : 0), Y(0), Y(i == 1 ? f.renewalFees : 0), Y(0), Y(pr.deposit)});
    }
    return p.take();
}

// Produce by crop and livestock: sales, household use and stock.
Table ProduceTable(const YearFacts& f) {
    Builder s("AO_SYUNYU",
              {"ITEM", "REC", "KUBUN1", "KUBUN2", "MENSEKI", "SYUUKAKURYO", "KISHU_SURYO", "KISHU_KINGAKU",
               "HANBAIGAKU", "KAJISYOHIGAKU", "KIMATU_SURYO", "KIMATU_KINGAKU"});
    // Sales, household use and the produce stock are shared out over the crops and the
    // livestock so that the columns add up to the accounts. Produce stock is held only by the
    // crops that keep (rice, apples).
    struct Crop {
        const char* item;
        const char* kubun1;
        const char* kubun2;
        std::int64_t area;     // ares
        std::int64_t harvest;  // kg; head for cattle
        int salesShare;        // percent
        int useShare;          // percent
        int stockShare;        // percent
        std::int64_t pricePerKg;
    };
    static constexpr Crop kCrops[] = {
        {"TAHATA", "米", "水稲", 120, 7200, 34, 40, 70, 250},
        {"TAHATA", "野菜", "露地", 30, 9000, 12, 30, 0, 0},
        {"TAHATA", "麦", "小麦", 40, 1600, 4, 0, 0, 0},
        {"KAJYU", "りんご", "成園", 50, 12000, 18, 10, 30, 300},
        {"KAJYU", "ぶどう", "成園", 15, 2000, 6, 5, 0, 0},
        {"TOKUSYU", "いちご", "ハウス", 8, 3000, 10, 15, 0, 0},
        {"TIKUSAN", "肉用牛", "肥育", 0, 8, 12, 0, 0, 0},
        {"TIKUSAN", "鶏卵", "採卵鶏", 0, 4800, 4, 0, 0, 0},
    };
    // Each of the four amounts is shared separately, so each column adds up to its total. The
    // sales, use and stock shares each sum to 100.
    const std::vector<std::int64_t> sold = ShareOut(Sum(f.monthlySales), kCrops, &Crop::salesShare);
    const std::vector<std::int64_t> used = ShareOut(f.householdUse, kCrops, &Crop::useShare);
    const std::vector<std::int64_t> open = ShareOut(f.openingStock, kCrops, &Crop::stockShare);
    const std::vector<std::int64_t> close = ShareOut(f.closingStock, kCrops, &Crop::stockShare);
    // Counts rows per item, so REC restarts at 1 for each item. The keys view the static literals
    // in kCrops, which outlive the map.
    std::map<std::string_view, std::int64_t> recOf;
    std::int64_t cropArea = 0;
    for (std::size_t i = 0; i < std::size(kCrops); ++i) {
        const Crop& c = kCrops[i];
        // Crops with no price get 0 for their quantities, and the divisor of 1 guards the
        // division. With a price of 250, a stock share of 700,000 gives 2,800.
        const std::int64_t price = c.pricePerKg > 0 ? c.pricePerKg : 1;
        s.row({S(c.item), I(++recOf[c.item]), S(c.kubun1), S(c.kubun2), Y(c.area), Y(c.harvest),
               Y(c.pricePerKg > 0 ? open[i] / price : 0), Y(open[i]), Y(sold[i]), Y(used[i]),
               Y(c.pricePerKg > 0 ? close[i] / price : 0), Y(close[i])});
        // Livestock has no area, so the NOUSANKEI total covers only the crops: 120 + 30 + 40 + 50
        // + 15 + 8 = 263.
        if (std::string_view(c.item) != "TIKUSAN") cropArea += c.area;
    }
    s.row({S("NOUSANKEI"), I(1), S(""), S(""), Y(cropArea), Y(0), Y(0), Y(0), Y(0), Y(0), Y(0), Y(0)});
    return s.take();
}

Table MiscIncomeTable(const YearFacts& f) {
    Builder z("AO_SYUNYU_ZASHUU", {"REC", "KUBUN", "KINGAKU"});
    // Grants take 60 % and mutual aid 25 %, and the third line takes the rest. So 999 gives 599,
    // 249 and 151, which still add up to 999.
    const std::int64_t grant = f.miscIncome * 6 / 10, mutual = f.miscIncome / 4;
    z.row({I(1), S("作付助成金"), Y(grant)});
    z.row({I(2), S("共済金"), Y(mutual)});
    z.row({I(3), S("作業受託料"), Y(f.miscIncome - grant - mutual)});
    return z.take();
}

Table OtherStockTable(const YearFacts& f) {
    Builder g("AO_NOUSANBUTUIGAI", {"ITEM", "REC", "KUBUN", "KISHU_SURYO", "KISHU_TANI", "KISHU_KINGAKU",
                                    "KIMATU_SURYO", "KIMATU_TANI", "KIMATU_KINGAKU"});
    // The other stock: unharvested crops, animals for sale, seedlings and supplies, shared
    // out so that each column adds up to the stock account.
    struct Stock {
        const char* item;
        const char* kubun;
        const char* unit;
        int share;  // percent
        std::int64_t quantity;
    };
    static constexpr Stock kStocks[] = {
        {"MISYUKAKU", "麦（未収穫）", "ａ", 20, 40},
        {"MISYUKAKU", "玉ねぎ（未収穫）", "ａ", 10, 10},
        {"HANBAI", "肉用牛（肥育中）", "頭", 25, 3},
        {"SYUBYOU", "水稲種もみ", "kg", 5, 60},
        {"SYUBYOU", "いちご苗", "本", 10, 2000},
        {"SONOTA", "肥料", "袋", 20, 30},
        {"SONOTA", "農薬", "本", 10, 25},
    };
    // Quantities are the same at both ends of the year. Only the amounts change, shared by the
    // same percentages (which sum to 100).
    const std::vector<std::int64_t> openOther = ShareOut(f.openingOtherStock, kStocks, &Stock::share);
    const std::vector<std::int64_t> closeOther = ShareOut(f.closingOtherStock, kStocks, &Stock::share);
    std::map<std::string_view, std::int64_t> stockRec;
    for (std::size_t i = 0; i < std::size(kStocks); ++i) {
        const Stock& st = kStocks[i];
        g.row({S(st.item), I(++stockRec[st.item]), S(st.kubun), Y(st.quantity), S(st.unit), Y(openOther[i]),
               Y(st.quantity), S(st.unit), Y(closeOther[i])});
    }
    return g.take();
}

Table YoungOrchardsTable(int year, const YearFacts& f, Rng& rng) {
    Builder kj("AO_KAJYU",
               {"REC", "MEISHOU1", "MEISHOU2", "SYUTOKUHIZUKE_YY", "SYUTOKUHIZUKE_MM", "SYUTOKUHIZUKE_DD",
                "ZENNENKURIKOSIGAKU", "IKUSEI_SYUBYOUHI", "IKUSEI_HIRYOUHI", "IKUSEI_SYOKEI",
                "IKUSEI_SYUNYUGAKU", "IKUSEI_KASANGAKU", "SYUTOKUGAKU", "YOKUNENKURIKOSIGAKU"});
    // Two young orchards; the rearing cost of the year is shared between them.
    const std::int64_t apples = f.rearing * 6 / 10;
    const struct {
        const char* name;
        const char* detail;
        Date planted;
        std::int64_t cost;
    } young[] = {
        {"りんご若木", "ふじ　50本", EncodeDateOrZero(year - 2, 4, 1), apples},
        {"ぶどう若木", "シャインマスカット　20本", EncodeDateOrZero(year - 1, 3, 15), f.rearing - apples}};
    for (std::size_t i = 0; i < std::size(young); ++i) {
        const DateParts d = DecodeDate(young[i].planted);
        // Each orchard draws its carried-forward amount from the caller's rng as a whole number of
        // thousands.
        const std::int64_t carried = rng.between(200, 500) * 1000;
        // Seedlings take 40 % and fertiliser the rest, so a cost of 300,000 gives 120,000 and
        // 180,000. The amount carried to the next year is the carried amount plus the cost.
        const std::int64_t seedling = young[i].cost * 4 / 10, fertiliser = young[i].cost - seedling;
        kj.row({I(static_cast<std::int64_t>(i) + 1), S(young[i].name), S(young[i].detail),
                S(EraYear(young[i].planted)), S(Two(d.month)), S(Two(d.day)), Y(carried), Y(seedling),
                Y(fertiliser), Y(young[i].cost), Y(0), Y(young[i].cost), Y(0), Y(carried + young[i].cost)});
    }
    return kj.take();
}

Table OrchardMethodTable() {
    Builder ks("AO_KAJYU_KEISAN", {"REC", "KEISANHOUHOU"});
    ks.row({I(1), S("育成費用は種苗費及び肥料費の実額により計算")});
    ks.row({I(2), S("成園に達するまでの期間は５年")});
    return ks.take();
}

// The farm's own schedules.
void AddAgricultureTables(std::vector<Table>& tables, int year, const YearFacts& f, Rng& rng) {
    tables.push_back(ProduceTable(f));
    tables.push_back(MiscIncomeTable(f));
    tables.push_back(OtherStockTable(f));
    tables.push_back(YoungOrchardsTable(year, f, rng));
    tables.push_back(OrchardMethodTable());
}

// The fixed-asset register with the depreciation of the year.
Table AssetRegisterTable(const Chart& chart, const Plan& plan, const YearFacts& f) {
    Builder a("KS_SISAN", {"REC",           "SCODE",
                           "KANRI",         "KCODE",
                           "MEISYOU",       "SURYO",
                           "JYOKYO",        "GSKAHI",
                           "GSHOUHOU",      "SYUTODATE",
                           "KOUNYUTAXCODE", "KOUNYUKIN",
                           "SYUTOKIN",      "KISYUMISYOUKIN",
                           "KISOKIN",       "TAIYOUYY",
                           "SYOURITU",      "JYOBAI",
                           "SYOUKIKANSTR",  "SYOUKIKANEND",
                           "FUTUSYOUKIN",   "WARISYOUKIN",
                           "SYOUKINKEI",    "MATUMISYOUKIN",
                           "TEKIYO",        "JIGYOUWARIAI_NEW",
                           "TEIRITU250",    "TEIRITU200",
                           "TAIYONENSU200", "SYUTOKUKAGAKUCHOSEI",
                           "GENSYODATE",    "KAITEISYUTOKUKAGAKU"});
    a.reserve(plan.assets.size());
    // Management numbers are text that sorts: as wide as the largest number needs.
    const int width = std::max<int>(4, static_cast<int>(std::to_string(plan.assets.size()).size()));
    for (std::size_t i = 0; i < plan.assets.size(); ++i) {
        const FixedAsset& x = plan.assets[i];
        // f.depreciation is indexed like plan.assets.
        const Depreciation& d = f.depreciation[i];
        std::string kanri = std::to_string(i + 1);
        if (static_cast<int>(kanri.size()) < width)
            kanri.insert(0, static_cast<std::size_t>(width) - kanri.size(), '0');
        // A retired asset ends the year at 0, and a book value of 0 sets JYOKYO to 1.
        const std::int64_t bookEnd = d.retiredInYear ? 0 : d.bookEnd;
        // An account missing from the chart gives a negative index, and the asset then gets an
        // empty KCODE.
        const int account = chart.find(x.account);
        const std::string kcode =
            account >= 0 ? std::string(chart.accounts[static_cast<std::size_t>(account)].kcode) : "";
        // Later tests overwrite earlier ones: a retirement note beats the method-4 note, which
        // beats the business-ratio note.
        std::string note;
        if (x.businessRatio < 100) note = "事業専用割合" + std::to_string(x.businessRatio) + "%";
        if (x.method == 4) note = "一括償却資産";
        if (d.retiredInYear) note = "除却";
        // An asset acquired in the year opens at 0. The retirement date is written only for an
        // asset retired in the year, otherwise date 0.
        a.row({I(static_cast<std::int64_t>(i) + 1),
               S(" "),
               S(kanri),
               S(kcode),
               S(x.name),
               Y(x.quantity),
               I(bookEnd == 0 ? 1 : 0),
               I(1),
               I(x.method),
               D(x.acquired),
               I(511),
               Y(x.cost),
               Y(x.cost),
               Y(d.acquiredInYear ? 0 : d.bookStart),
               Y(d.base),
               I(x.life),
               Amount::fromDouble(d.rate),
               I(d.retiredInYear ? 1 : 0),
               I(d.firstMonth),
               I(d.lastMonth),
               Y(d.amount),
               Y(0),
               Y(d.amount),
               Y(bookEnd),
               S(note),
               Y(x.businessRatio),
               I(d.regime == 250 ? 1 : 0),
               I(x.rate200 ? 1 : 0),
               I(d.regime == 200 ? x.life : 0),
               Y(x.cost),
               d.retiredInYear ? D(x.retired) : D(0),
               Y(d.revisedCost)});
    }
    return a.take();
}

}  // namespace

// Sole proprietors get the shared schedules first, then each kind adds its own tables. The asset
// register is always last. books.chart must be set.
std::vector<Table> MakeStatementTables(const Books& books, const Plan& plan, const YearFacts& f, Rng& rng) {
    std::vector<Table> tables;
    const BooksKind kind = books.options.kind;
    if (IsSoleProprietor(kind)) AddProprietorTables(tables, books, plan, f);
    if (kind == BooksKind::General) tables.push_back(MonthlySalesTable(f));
    if (kind == BooksKind::RealEstate) tables.push_back(PropertiesTable(plan, f));
    if (kind == BooksKind::Agriculture) AddAgricultureTables(tables, books.options.year, f, rng);
    tables.push_back(AssetRegisterTable(*books.chart, plan, f));
    return tables;
}

}  // namespace karuneo::admin::detail
