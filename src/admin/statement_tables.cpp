// The blue-return statement tables and the fixed-asset register of the generated year, filled
// from what the simulated year posted so that the schedules agree with the books.
#include <cstdio>
#include <initializer_list>

#include "admin/generator_internal.h"

namespace karuneo::admin::detail {
namespace {

class Builder {
public:
    Builder(const char* name, std::initializer_list<const char*> columns) {
        table_.name = name;
        for (const char* c : columns) table_.columns.emplace_back(c);
    }
    void row(std::vector<Value> values) { table_.rows.push_back(std::move(values)); }
    Table take() { return std::move(table_); }

private:
    Table table_;
};

Value I(std::int64_t v) { return v; }
Value S(std::string v) { return v; }
Value Y(std::int64_t yen) { return Amount::fromYen(yen); }
Value D(Date d) { return Timestamp{d}; }

// Era year text of a date: the era letter and two digits ("R05", "H30").
std::string EraYear(Date date) {
    const DateParts d = DecodeDate(date);
    char buf[16];
    if (date >= EncodeDateOrZero(2019, 5, 1))
        std::snprintf(buf, sizeof buf, "R%02d", d.year - 2018);
    else
        std::snprintf(buf, sizeof buf, "H%02d", d.year - 1988);
    return buf;
}

std::string Two(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

std::int64_t Sum(const std::int64_t (&months)[13]) {
    std::int64_t s = 0;
    for (int m = 1; m <= 12; ++m) s += months[m];
    return s;
}

}  // namespace

std::vector<Table> MakeStatementTables(const Books& books, const Plan& plan, const YearFacts& f, Rng& rng) {
    std::vector<Table> tables;
    const BooksKind kind = books.options.kind;
    const Chart& chart = *books.chart;
    const int year = books.options.year;

    if (IsSoleProprietor(kind)) {
        const FeePayee& fee = plan.fees.front();
        Builder h("AO_SINKOKU", {"REC", "TEGAKI", "ZEIRISI_ADD1", "ZEIRISI_ADD2", "ZEIRISI_SIMEI1", "ZEIRISI_SIMEI2",
                                 "ZEIRISI_TEL", "GYOUSHUKUBUN", "KURIIRE1", "KURIIRE2", "KURIIRE3", "KURIIRE4",
                                 "KURIIRE5", "HASUU", "KOUJOKUBUN", "KOUJO6", "KOUJO7", "KOUJO8", "KOUJO9", "FUSAIRISI",
                                 "HIZUKE", "KISHU", "KIMATU", "YOUSI", "COLOR", "WAKU"});
        std::int64_t fusairisi = 0;
        if (kind == BooksKind::RealEstate && !f.interest.empty()) fusairisi = f.interest.front() / 5;
        const std::int64_t limit = f.receivablesAtEnd * 55 / 1000;
        h.row({I(1), I(0), S(fee.address), S(""), S(fee.name), S("税理士　海辺　誠"), S("03-9876-5432"), I(0),
               Y(0), Y(f.receivablesAtEnd), Y(limit), Y(f.reserveTransfer), Y(f.reserveTransfer), I(0), I(0), Y(0),
               Y(0), Y(0), Y(0), Y(fusairisi), D(EncodeDateOrZero(year + 1, 3, 10)), D(books.kishu),
               D(books.kimatu), I(0), I(0), I(0)});
        tables.push_back(h.take());

        Builder k("AO_KYUUYO", {"REC", "NUMBER", "SENJYU", "SIMEI", "TUZUKIGARA", "NENREI", "TUKISUU", "KYUUYO",
                                "SHOUYO", "GOUKEI", "GENSEN"});
        Builder y("AO_YATOININHI", {"REC", "SIMEI", "NISUU", "SIKYU_GENKIN", "SIKYU_GENBUTU", "SIKYU_GOKEI",
                                    "GENSENZEIGAKU"});
        int rec = 0, staff = 0, family = 0, hired = 0;
        for (std::size_t i = 0; i < plan.people.size(); ++i) {
            const Person& p = plan.people[i];
            const int months = 13 - p.firstMonth;
            if (!p.family && kind == BooksKind::Agriculture) {
                ++hired;
                y.row({I(hired), S(p.name + "　上田市"), I(months * 18), Y(f.wages[i]), Y(0), Y(f.wages[i]),
                       Y(f.withheld[i])});
                continue;
            }
            const int number = p.family ? ++family : ++staff;
            k.row({I(++rec), I(number), I(p.family ? 1 : 0), S(p.name), S(p.relation), I(p.age), I(months),
                   Y(f.wages[i]), Y(f.bonus[i]), Y(f.wages[i] + f.bonus[i]), Y(f.withheld[i])});
        }
        tables.push_back(k.take());
        if (kind == BooksKind::Agriculture) tables.push_back(y.take());

        Builder r("AO_RISI", {"REC", "SIHARAISAKI1", "SIHARAISAKI2", "KIMATU", "RISI", "KEIHI"});
        for (std::size_t i = 0; i < plan.loans.size(); ++i)
            r.row({I(static_cast<std::int64_t>(i) + 1), S(plan.loans[i].lenderAddress), S(plan.loans[i].lenderName),
                   Y(f.loanEnd[i]), Y(f.interest[i]), Y(f.interest[i])});
        tables.push_back(r.take());

        if (kind == BooksKind::Agriculture) {
            Builder t("AO_TIDAI_CHINSHAKU", {"REC", "JYUSHO1", "JYUSHO2", "KOSAKURYO", "MENSEKI", "SHIHARAIGAKU"});
            for (std::size_t i = 0; i < plan.leases.size(); ++i)
                t.row({I(static_cast<std::int64_t>(i) + 1), S(plan.leases[i].landlordAddress),
                       S(plan.leases[i].landlordName), S("金銭"), Y(3000), Y(f.leasePaid[i])});
            tables.push_back(t.take());
        } else {
            Builder t("AO_TIDAI", {"REC", "SIHARAISAKI1", "SIHARAISAKI2", "BUKKEN1", "BUKKEN2", "KENRI", "KOUSIN",
                                   "TINRYOU", "KEIHI"});
            for (std::size_t i = 0; i < plan.leases.size(); ++i)
                t.row({I(static_cast<std::int64_t>(i) + 1), S(plan.leases[i].landlordAddress),
                       S(plan.leases[i].landlordName), S(plan.leases[i].property1), S(plan.leases[i].property2), Y(0),
                       Y(0), Y(f.leasePaid[i]), Y(f.leasePaid[i])});
            tables.push_back(t.take());
        }

        Builder fe("AO_HOUSHU", {"REC", "SIHARAISAKI1", "SIHARAISAKI2", "HOUSHU", "KEIHI", "GENSEN"});
        for (std::size_t i = 0; i < plan.fees.size(); ++i)
            fe.row({I(static_cast<std::int64_t>(i) + 1), S(plan.fees[i].address), S(plan.fees[i].name),
                    Y(f.feesPaid[i]), Y(f.feesPaid[i]), Y(f.feesWithheld[i])});
        tables.push_back(fe.take());

        Builder n("AO_NOTE", {"REC", "NOTE"});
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
        tables.push_back(n.take());
    }

    if (kind == BooksKind::General) {
        Builder u("AO_URIAGE", {"REC", "URIAGE", "SIIRE"});
        for (int m = 1; m <= 12; ++m) u.row({I(m), Y(f.monthlySales[m]), Y(f.monthlyPurchases[m])});
        u.row({I(13), Y(f.householdUse), Y(0)});
        u.row({I(14), Y(f.miscIncome), Y(0)});
        tables.push_back(u.take());
    }

    if (kind == BooksKind::RealEstate) {
        Builder p("AO_FUDOUSAN", {"REC", "NUMBER", "KUBUN", "YOUTO", "SHOZAITI", "TINSYAKU", "KAISI_YY", "KAISI_MM",
                                  "SHUURYOU_YY", "SHUURYOU_MM", "MENSEKI", "GETUGAKU", "NENGAKU", "REIKIN", "KENRIKIN",
                                  "KOUSINRYOU", "MEIGIRYOU", "SIKIKIN"});
        for (std::size_t i = 0; i < plan.properties.size(); ++i) {
            const Property& pr = plan.properties[i];
            p.row({I(static_cast<std::int64_t>(i) + 1), I(static_cast<std::int64_t>(i) + 1), S(pr.kubun), S(pr.youto),
                   S(pr.location), S(pr.tenant), I(pr.startYear - 1988), I(pr.startMonth), I(pr.endYear - 1988),
                   I(pr.endMonth), Y(pr.area), Y(pr.monthly), Y(f.rentReceived[i]), Y(i == 0 ? f.keyMoney : 0), Y(0),
                   Y(i == 1 ? f.renewalFees : 0), Y(0), Y(pr.deposit)});
        }
        tables.push_back(p.take());
    }

    if (kind == BooksKind::Agriculture) {
        const std::int64_t sales = Sum(f.monthlySales);
        Builder s("AO_SYUNYU", {"ITEM", "REC", "KUBUN1", "KUBUN2", "MENSEKI", "SYUUKAKURYO", "KISHU_SURYO",
                                "KISHU_KINGAKU", "HANBAIGAKU", "KAJISYOHIGAKU", "KIMATU_SURYO", "KIMATU_KINGAKU"});
        // Rice carries the produce stock; vegetables and apples are sold as they are picked.
        const std::int64_t rice = sales / 2, vegetables = sales / 5, apples = sales - rice - vegetables;
        const std::int64_t use = f.householdUse;
        s.row({S("TAHATA"), I(1), S("米"), S("水稲"), Y(120), Y(7200), Y(f.openingStock / 250), Y(f.openingStock),
               Y(rice), Y(use / 2), Y(f.closingStock / 250), Y(f.closingStock)});
        s.row({S("TAHATA"), I(2), S("野菜"), S("露地"), Y(30), Y(9000), Y(0), Y(0), Y(vegetables), Y(use - use / 2),
               Y(0), Y(0)});
        s.row({S("KAJYU"), I(1), S("りんご"), S("成園"), Y(50), Y(12000), Y(0), Y(0), Y(apples), Y(0), Y(0), Y(0)});
        s.row({S("NOUSANKEI"), I(1), S(""), S(""), Y(200), Y(0), Y(0), Y(0), Y(0), Y(0), Y(0), Y(0)});
        tables.push_back(s.take());

        Builder z("AO_SYUNYU_ZASHUU", {"REC", "KUBUN", "KINGAKU"});
        z.row({I(1), S("作付助成金"), Y(f.miscIncome)});
        tables.push_back(z.take());

        Builder g("AO_NOUSANBUTUIGAI", {"ITEM", "REC", "KUBUN", "KISHU_SURYO", "KISHU_TANI", "KISHU_KINGAKU",
                                        "KIMATU_SURYO", "KIMATU_TANI", "KIMATU_KINGAKU"});
        const std::int64_t o1 = f.openingOtherStock * 6 / 10, c1 = f.closingOtherStock * 6 / 10;
        g.row({S("MISYUKAKU"), I(1), S("麦（未収穫）"), Y(40), S("ａ"), Y(o1), Y(40), S("ａ"), Y(c1)});
        g.row({S("SONOTA"), I(1), S("肥料"), Y(30), S("袋"), Y(f.openingOtherStock - o1), Y(30), S("袋"),
               Y(f.closingOtherStock - c1)});
        tables.push_back(g.take());

        Builder kj("AO_KAJYU", {"REC", "MEISHOU1", "MEISHOU2", "SYUTOKUHIZUKE_YY", "SYUTOKUHIZUKE_MM",
                                "SYUTOKUHIZUKE_DD", "ZENNENKURIKOSIGAKU", "IKUSEI_SYUBYOUHI", "IKUSEI_HIRYOUHI",
                                "IKUSEI_SYOKEI", "IKUSEI_SYUNYUGAKU", "IKUSEI_KASANGAKU", "SYUTOKUGAKU",
                                "YOKUNENKURIKOSIGAKU"});
        const Date planted = EncodeDateOrZero(year - 2, 4, 1);
        const std::int64_t carried = rng.between(200, 500) * 1000;
        const std::int64_t seedling = f.rearing * 4 / 10, fertiliser = f.rearing - seedling;
        kj.row({I(1), S("りんご若木"), S("ふじ　50本"), S(EraYear(planted)), S(Two(4)), S(Two(1)), Y(carried),
                Y(seedling), Y(fertiliser), Y(f.rearing), Y(0), Y(f.rearing), Y(0), Y(carried + f.rearing)});
        tables.push_back(kj.take());

        Builder ks("AO_KAJYU_KEISAN", {"REC", "KEISANHOUHOU"});
        ks.row({I(1), S("育成費用は種苗費及び肥料費の実額により計算")});
        ks.row({I(2), S("成園に達するまでの期間は５年")});
        tables.push_back(ks.take());
    }

    Builder a("KS_SISAN", {"REC", "SCODE", "KANRI", "KCODE", "MEISYOU", "SURYO", "JYOKYO", "GSKAHI", "GSHOUHOU",
                           "SYUTODATE", "KOUNYUTAXCODE", "KOUNYUKIN", "SYUTOKIN", "KISYUMISYOUKIN", "KISOKIN",
                           "TAIYOUYY", "SYOURITU", "JYOBAI", "SYOUKIKANSTR", "SYOUKIKANEND", "FUTUSYOUKIN",
                           "WARISYOUKIN", "SYOUKINKEI", "MATUMISYOUKIN", "TEKIYO", "JIGYOUWARIAI_NEW", "TEIRITU250",
                           "TEIRITU200", "TAIYONENSU200", "SYUTOKUKAGAKUCHOSEI"});
    for (std::size_t i = 0; i < plan.assets.size(); ++i) {
        const FixedAsset& x = plan.assets[i];
        const Depreciation& d = f.depreciation[i];
        char kanri[16];
        std::snprintf(kanri, sizeof kanri, "%04d", static_cast<int>(i) + 1);
        const int account = chart.find(x.account);
        const std::string kcode = account >= 0 ? std::string(chart.accounts[static_cast<std::size_t>(account)].kcode) : "";
        std::string note;
        if (x.businessRatio < 100) note = "事業専用割合" + std::to_string(x.businessRatio) + "%";
        if (x.method == 4) note = "一括償却資産";
        a.row({I(static_cast<std::int64_t>(i) + 1), S(" "), S(kanri), S(kcode), S(x.name), Y(x.quantity),
               I(d.bookEnd == 0 ? 1 : 0), I(1), I(x.method), D(x.acquired), I(511), Y(x.cost), Y(x.cost),
               Y(d.acquiredInYear ? 0 : d.bookStart), Y(d.base), I(x.life), Amount::fromDouble(d.rate), I(0),
               I(d.firstMonth), I(d.lastMonth), Y(d.amount), Y(0), Y(d.amount), Y(d.bookEnd), S(note),
               Y(x.businessRatio), I(d.regime == 250 ? 1 : 0), I(x.rate200 ? 1 : 0), I(d.regime == 200 ? x.life : 0),
               Y(x.cost)});
    }
    tables.push_back(a.take());
    return tables;
}

}  // namespace karuneo::admin::detail
