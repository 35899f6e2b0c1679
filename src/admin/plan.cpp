// The business facts of a generated client and the depreciation of its fixed assets.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "admin/generator_internal.h"
#include "engine/tax.h"
#include "statements/rate_tables.h"

namespace karuneo::admin::detail {
namespace {

// Builds a date from year, month and day through EncodeDateOrZero; every fixed date in this file
// comes from here or from that call directly.
Date Day(int y, int m, int d) { return EncodeDateOrZero(y, m, d); }

// Integer division by the scale, so any fraction of a yen is dropped toward zero before the value
// is stored in the yen fields of Depreciation.
std::int64_t YenOf(Amount a) { return a.raw() / Amount::kScale; }
Amount Trunc(Amount a) { return engine::RoundAmount(engine::kRoundTruncate, a); }

// These two dates split the depreciation rules into three regimes: before the first, between the
// two, and from the second on. OneYear reads them to pick the rates, and MakeManyAssets reads them
// to spread acquisition dates over the regimes.
const Date kNewRegimes = EncodeDateOrZero(2007, 4, 1);
const Date k200Regime = EncodeDateOrZero(2012, 4, 1);

// One year of one asset; `revised` carries the revised acquisition cost from year to year once
// the declining balance has fallen to the guarantee amount.
Depreciation OneYear(const FixedAsset& a, int y, std::int64_t book, std::int64_t& revised) {
    using statements::SyokyakuRitu;
    using statements::TTeirituTable;
    // The returned record carries the months in use, the regime, the rate, the base and the book
    // value before and after this year's amount.
    Depreciation d;
    const DateParts acq = DecodeDate(a.acquired);
    // Months in use: an asset bought in July and kept all year runs from month 7 to 12, so m = 6
    // and share = 0.5.
    d.acquiredInYear = acq.year == y;
    d.firstMonth = d.acquiredInYear ? acq.month : 1;
    d.retiredInYear = a.retired != 0 && DecodeDate(a.retired).year == y;
    d.lastMonth = d.retiredInYear ? DecodeDate(a.retired).month : 12;
    // The floor at zero keeps m from going negative when a retirement month in the year comes
    // before the acquisition month.
    const int m = std::max(0, d.lastMonth - d.firstMonth + 1);
    // In the acquisition year the book starts at cost; in later years it is the previous year's
    // bookEnd passed in by DepreciateInYear.
    d.bookStart = d.acquiredInYear ? a.cost : book;
    const Amount b = Amount::fromYen(d.bookStart), cost = Amount::fromYen(a.cost), yen1 = Amount::fromYen(1);
    // The old regime applies when the year ends before 2007-04-01 or when the asset was bought
    // before that date, whatever the year.
    const bool old = Day(y, 12, 31) < kNewRegimes || a.acquired < kNewRegimes;
    // Regime 0 is old. Assets bought before 2012-04-01 get 250 unless rate200 is set, and later
    // ones get 200. Old assets also look up the 250 table, but they read only its Old fields.
    d.regime = old ? 0 : (a.acquired < k200Regime && !a.rate200 ? 250 : 200);
    const auto rates = SyokyakuRitu(d.regime == 200 ? TTeirituTable::k200 : TTeirituTable::k250, a.life);
    const double share = static_cast<double>(m) / 12.0;
    // Cases that set nothing leave `amount` at the default Amount, and the clamp at the end of
    // this function still applies to it.
    Amount base = cost, amount;
    switch (a.method) {
        case 1:
        case 2: {
            // Method 1 takes the straight-line rate and method 2 the declining-balance rate, each
            // in its old or new form.
            if (a.method == 1)
                d.rate = old ? rates.TeigakuOld : rates.TeigakuNew;
            else
                d.rate = old ? rates.TeirituOld : rates.TeirituNew;
            // Declining balance works on the current book value. Old straight-line works on 90% of
            // cost, truncated.
            if (a.method == 2) base = b;
            if (a.method == 1 && old) base = Trunc(cost * 0.9);
            if (!old) {
                // A full year of a 1,000,000 yen book at rate 0.2 gives 200,000; if only six
                // months are in use, it gives 100,000.
                amount = Trunc(base * (d.rate * share));
                // Once the guarantee amount (cost × Hosyou) exceeds a full year at the declining
                // rate on the current book, the amount switches to the revised cost × Kaitei,
                // prorated by the months in use.
                if (a.method == 2 && Trunc(cost * rates.Hosyou) > base * rates.TeirituNew) {
                    // The revised cost is fixed at the book value of the first year that reaches
                    // the guarantee. It is passed by reference, so every later year reuses it
                    // instead of the falling book.
                    if (revised == 0) revised = d.bookStart;
                    d.revisedCost = revised;
                    amount = Trunc(Amount::fromYen(revised) * (rates.Kaitei * share));
                }
                // New-regime methods always keep 1 yen on the books: the amount is capped at book
                // − 1, and a book of 1 yen or less gets nothing.
                amount = b <= yen1 ? Amount() : std::min(amount, b - yen1);
            } else {
                // Old regime: while the book is above 5% of cost, the amount is also capped so the
                // book does not drop below that limit. Once at the limit, from 2008 the limit less
                // 1 yen is spread over 60 months. For a cost of 1,000,000, the limit is 50,000,
                // and a full year gives 49,999 × 12 / 60 = 9,999.8, truncated.
                const Amount limit = cost * 0.05;
                if (b > limit)
                    amount = std::min(Trunc(base * (d.rate * share)), Trunc(b - limit));
                else if (y >= 2008 && b > yen1)
                    amount = std::min(Trunc((limit - yen1) * (m / 60.0)), b - yen1);
            }
            // If the book is at the limit in a year before 2008, neither branch assigns, so the
            // amount stays at the default.
            break;
        }
        case 3:
            // Method 3 spreads the cost evenly over the months of its life without a 1-yen
            // remainder. Cost 300,000 with life 5 gives 60,000 for a full year, capped at the
            // book.
            amount = std::min(Trunc(base * (m / (12.0 * a.life))), b);
            break;
        case 4:
            // Method 4 takes a third of cost each year, whatever the months in use. With cost
            // 150,000, the third year's book is 50,000; the amount equals it, leaving 0 (under 3),
            // so the whole book is taken.
            amount = Trunc(base * (12 / 36.0));
            if (b - amount < Amount::fromYen(3)) amount = b;
            break;
        case 5:
            // Method 5 writes off the whole cost in the acquisition year and nothing in any later
            // year.
            amount = d.acquiredInYear ? cost : Amount();
            break;
        case 6: {
            // The life is the lease period in years; the cost is spread over its months.
            const int months = a.life * 12;
            // Cost 600,000 with life 5 spreads over 60 months, 10,000 a month, so nine months from
            // April give 90,000.
            amount = Trunc(base * (static_cast<double>(m) / months));
            // When what would remain after this year is less than one month's share, the whole
            // book goes now, so no rounding residue lingers.
            if (base * (1.0 / months) > b - amount) amount = b;
            break;
        }
        default:
            break;
    }
    // Stores the base in yen, whichever base the method chose.
    d.base = YenOf(base);
    // The final amount is clamped to between zero and the opening book, so bookEnd never goes
    // negative whatever a method computed.
    d.amount = std::max<std::int64_t>(0, std::min(YenOf(amount), d.bookStart));
    d.bookEnd = d.bookStart - d.amount;
    return d;
}

}  // namespace

// Replays every year from the acquisition year up to `year`, feeding each bookEnd into the next
// year and carrying the revised cost through. The cost therefore grows with the asset's age. A
// year before acquisition gives an empty Depreciation.
Depreciation DepreciateInYear(const FixedAsset& asset, int year) {
    const int from = DecodeDate(asset.acquired).year;
    if (year < from) return Depreciation{};
    std::int64_t book = asset.cost, revised = 0;
    Depreciation d;
    for (int y = from; y <= year; ++y) {
        d = OneYear(asset, y, book, revised);
        book = d.bookEnd;
    }
    return d;
}

// Makes `count` assets for a register. Asset i gets kind i modulo the kinds the chart has, and
// method i % 6 + 1; for example, i = 7 gets the second kind, method 2 and regime (7 / 6) % 3 = 1.
std::vector<FixedAsset> MakeManyAssets(BooksKind kind, int year, int count, Rng& rng) {
    const Chart& chart = ChartOf(kind);
    struct Kind {
        Role role;
        const char* name;
    };
    std::vector<Kind> kinds;
    // Only the roles the kind's chart has are offered, so every generated asset can be posted.
    for (const Kind& k : {Kind{Role::Building, "建物"}, Kind{Role::BuildingFixtures, "附属設備"},
                          Kind{Role::Structures, "構築物"}, Kind{Role::Machinery, "機械"},
                          Kind{Role::Vehicles, "車両"}, Kind{Role::Tools, "器具備品"}})
        if (chart.find(k.role) >= 0) kinds.push_back(k);
    std::vector<FixedAsset> out;
    // A negative count reserves nothing, and the loop below then makes no assets.
    out.reserve(static_cast<std::size_t>(std::max(0, count)));
    // Adds a random whole offset, up to the span between the two dates, to the floored start date.
    auto dayIn = [&](Date from, Date to) {
        return std::floor(from) + static_cast<double>(rng.between(0, static_cast<std::int64_t>(to - from)));
    };
    // Year bounds used to clamp windows, to pick in-year purchases and to date retirements.
    const Date yearStart = Day(year, 1, 1), yearEnd = Day(year, 12, 31);
    for (int i = 0; i < count; ++i) {
        FixedAsset a;
        const Kind& k = kinds[static_cast<std::size_t>(i) % kinds.size()];
        a.account = k.role;
        a.method = 1 + i % 6;
        // Regimes in turn for the methods that have all three; the others by their own rules.
        const int regime = (i / 6) % 3;
        Date from = regime == 0 ? Day(1995, 1, 1) : regime == 1 ? kNewRegimes : k200Regime;
        Date to = regime == 0 ? kNewRegimes - 1 : regime == 1 ? k200Regime - 1 : yearEnd;
        switch (a.method) {
            case 1:
                a.life = static_cast<int>(rng.between(2, 50));
                a.cost = rng.between(20, 800) * 10000;
                break;
            case 2:
                a.life = static_cast<int>(rng.between(2, 20));
                a.cost = rng.between(20, 500) * 10000;
                // Only assets in the 250 window can opt into the 200 rate, with a 30% chance.
                a.rate200 = regime == 1 && rng.chance(0.3);
                break;
            case 3:
                a.life = static_cast<int>(rng.between(3, 10));
                a.cost = rng.between(10, 300) * 10000;
                break;
            case 4:  // lump sum: bought in the last three years, 100,000 to 199,999 yen
                a.life = 3;
                a.cost = rng.between(100000, 199999);
                from = Day(year - 2, 1, 1);
                to = yearEnd;
                break;
            case 5:  // small: under 300,000 yen, mostly bought in the year
                a.life = static_cast<int>(rng.between(2, 10));
                a.cost = rng.between(10000, 299999);
                from = rng.chance(0.7) ? yearStart : Day(year - 3, 1, 1);
                to = yearEnd;
                break;
            default:  // lease period: leases from April 2008 on
                a.life = static_cast<int>(rng.between(3, 7));
                a.cost = rng.between(30, 300) * 10000;
                // Moves the start of the lease window up to April 2008 if it is earlier, leaving
                // later starts unchanged.
                from = std::max(from, Day(2008, 4, 1));
                break;
        }
        // No generated asset is acquired after the year being generated.
        if (to > yearEnd) to = yearEnd;
        // When a window is left empty, its start falls back to 1 January five years before the
        // year.
        if (from > to) from = Day(year - 5, 1, 1);
        // About one asset in twelve is bought in the year itself.
        if (a.method != 5 && from <= yearStart && to >= yearEnd && rng.chance(0.08)) from = yearStart;
        a.acquired = dayIn(from, to);
        // Names are the kind's label followed by the 1-based index, which keeps them distinct
        // within one call.
        a.name = std::string(k.name) + std::to_string(i + 1);
        a.quantity = static_cast<int>(rng.between(1, 3));
        // Private use and retirement go through the owner's account, which companies lack.
        const bool sole = IsSoleProprietor(kind);
        // A sole proprietor's asset has a 15% chance of a business ratio of 50 to 90 in steps of
        // ten; every other asset gets 100.
        a.businessRatio = sole && rng.chance(0.15) ? static_cast<int>(rng.between(5, 9)) * 10 : 100;
        // Retirements fall between 1 January and 30 November of the year. Only assets bought
        // before the year, and not using methods 4 or 5, can be retired, with a 3% chance.
        if (sole && a.method != 4 && a.method != 5 && a.acquired < yearStart && rng.chance(0.03))
            a.retired = dayIn(yearStart, Day(year, 11, 30));
        out.push_back(std::move(a));
    }
    return out;
}

namespace {

// Name pools for people drawn by person and family; the draws pick from these lists.
const std::vector<std::string> kSurnames = {"佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本", "中村"};
const std::vector<std::string> kGivenNames = {"一郎", "花子", "健太", "美咲", "大輔", "由美", "翔", "直子"};

// Draws a client's plan: the business of its kind, then the assets the options ask for. The
// steps draw from the one generator in a fixed order, so a seed always gives the same books.
class PlanMaker {
public:
    // Keeps references to the options and the generator, so both must outlive the maker. All draws
    // advance the caller's generator.
    PlanMaker(const GenerateOptions& options, Rng& rng)
        : options(options), rng(rng), kind(options.kind), year(options.year), prev(year - 1) {}

    // The order of steps is fixed. The kind's facts come first, then register length, then edge
    // cases, then the date fix-up and the chart check, so the last two also cover assets added by
    // the earlier steps.
    Plan make() {
        p.fees.push_back({"東京都港区芝浦一丁目２番３号", "海辺税理士事務所", yen(30000, 60000, 1000)});
        switch (kind) {
            case BooksKind::General:
                general();
                break;
            case BooksKind::RealEstate:
                realEstate();
                break;
            case BooksKind::Agriculture:
                agriculture();
                break;
            case BooksKind::Corporate:
                corporate();
                break;
        }
        if (options.assetCount > 0) assetsToCount();
        if (options.edgeCases) edgeCaseAssets();
        noAssetAfterTheYear();
        checkAssetAccounts();
        // `p` is moved out, so make is meant to be called once per maker.
        return std::move(p);
    }

private:
    // Draws a multiple of `unit`. For yen(30000, 60000, 1000), the draw is 30 to 60 and then ×
    // 1000. Bounds that are not multiples are truncated by the integer division.
    std::int64_t yen(std::int64_t lo, std::int64_t hi, std::int64_t unit) {
        return rng.between(lo / unit, hi / unit) * unit;
    }
    // A surname and a given name from the pools, joined by a separator, with the given age.
    Person person(int age) {
        Person x;
        x.name = rng.pick(kSurnames) + "　" + rng.pick(kGivenNames);
        x.age = age;
        return x;
    }
    // A family member carries the given relation and monthly pay under one fixed surname, with the
    // family flag set.
    Person family(const std::string& relation, int age, std::int64_t monthly) {
        Person x;
        x.name = "山田　" + rng.pick(kGivenNames);
        x.relation = relation;
        x.family = true;
        x.age = age;
        x.monthly = monthly;
        return x;
    }

    // A shop with two employees, the second starting in month 1 to 6, one family member, one loan
    // and one rented shop.
    void general() {
        p.annualSales = yen(20'000'000, 45'000'000, 10000);
        for (int i = 0; i < 2; ++i) {
            Person e = person(static_cast<int>(rng.between(22, 60)));
            e.monthly = yen(150000, 260000, 1000);
            e.bonus = rng.chance(0.5) ? e.monthly : 0;
            e.firstMonth = i == 1 ? static_cast<int>(rng.between(1, 6)) : 1;
            p.people.push_back(e);
        }
        p.people.push_back(family("妻", static_cast<int>(rng.between(35, 60)), yen(80000, 150000, 1000)));
        p.loans.push_back({"東京都千代田区大手町二丁目１番", "みなと信用金庫",
                           yen(3'000'000, 6'000'000, 100000), yen(40000, 80000, 1000),
                           0.015 + 0.01 * rng.uniform()});
        p.leases.push_back({"東京都品川区東五反田三丁目４番５号", "五反田興産株式会社",
                            "品川区西五反田二丁目", "店舗兼事務所", yen(90000, 160000, 1000), 0, 0});
        // The third value of each asset is the method number OneYear switches on. This register
        // covers each of methods 1 to 6, and its dates are set relative to the year, the previous
        // year or fixed years.
        p.assets = {
            {"店舗内装工事", Role::BuildingFixtures, 1, EncodeDateOrZero(2010, 5, 20),
             yen(2'000'000, 4'000'000, 10000), 15, 100, 1, false},
            {"営業用ライトバン", Role::Vehicles, 2, EncodeDateOrZero(prev - 2, 4, 10),
             yen(1'500'000, 2'500'000, 10000), 6, 80, 1, false},
            {"陳列棚", Role::Tools, 1, EncodeDateOrZero(prev - 4, 9, 1), yen(400000, 900000, 10000), 8, 100,
             2, false},
            {"包装機", Role::Machinery, 1, EncodeDateOrZero(2004, 3, 15), yen(800000, 1'500'000, 10000), 10,
             100, 1, false},
            {"レジスター", Role::Tools, 4, EncodeDateOrZero(year, static_cast<int>(rng.between(2, 10)), 5),
             yen(150000, 190000, 1000), 3, 100, 1, false},
            {"パソコン", Role::Tools, 5, EncodeDateOrZero(year, static_cast<int>(rng.between(1, 11)), 12),
             yen(90000, 280000, 1000), 4, 100, 1, false},
            {"冷蔵ショーケース", Role::Tools, 2, EncodeDateOrZero(2011, 8, 1), yen(600000, 900000, 10000), 6,
             100, 1, true},
            {"看板設置工事", Role::BuildingFixtures, 3, EncodeDateOrZero(prev - 1, 11, 1),
             yen(300000, 600000, 10000), 5, 100, 1, false},
            {"リース複合機", Role::Tools, 6, EncodeDateOrZero(2019, 7, 1), yen(600000, 900000, 10000), 5, 100,
             1, false},
            {"旧ショーケース", Role::Tools, 2, EncodeDateOrZero(2009, 6, 1), yen(400000, 700000, 10000), 6,
             100, 1, false, EncodeDateOrZero(year, static_cast<int>(rng.between(2, 9)), 28)},
        };
        // Half of the draws give no land value.
        p.landValue = rng.chance(0.5) ? yen(8'000'000, 15'000'000, 100000) : 0;
        p.monthlyDrawings = yen(200000, 320000, 10000);
    }

    void realEstate() {
        // The option fixes the number of lets; otherwise 6 to 10 are drawn.
        const int count =
            options.propertyCount > 0 ? options.propertyCount : static_cast<int>(rng.between(6, 10));
        const std::vector<std::string> towns = {"世田谷区桜丘三丁目", "杉並区阿佐谷南一丁目",
                                                "練馬区豊玉北五丁目", "目黒区中町二丁目", "大田区池上四丁目"};
        const std::vector<std::string> landUses = {"資材置場", "住宅敷地", "太陽光発電用地"};
        for (int i = 0; i < count; ++i) {
            Property pr;
            // The last let is a car park; every fourth one before it is let land.
            const bool parking = i == count - 1;
            // With six lets: i = 0 is a shop, 1 and 4 are homes, 2 is an office, 3 is let land and
            // 5 is the car park. Only 0 and 5 are taxable.
            const bool land = parking || (i % 4 == 3);
            pr.kubun = land ? "貸地" : "貸家";
            pr.youto = parking ? "駐車場"
                       : land  ? rng.pick(landUses)
                               : (i == 0       ? "店舗"
                                  : i % 5 == 2 ? "事務所"
                                               : "住宅");
            pr.location = rng.pick(towns) + std::to_string(i + 1) + "番" +
                          (land ? "" : "　サンハイツ" + std::to_string(101 + i) + "号室");
            pr.tenant = parking ? "東京都大田区池上一丁目　池上運送株式会社"
                                : "東京都" + rng.pick(towns) + "　" + person(40).name;
            // The let starts 1 to 8 years before the year and runs an even 2 to 10 years. One
            // started in 2016 for 2 years, in a 2023 book, would end in 2018 and so is extended to
            // 2024.
            pr.startYear = static_cast<int>(rng.between(year - 8, year - 1));
            pr.startMonth = static_cast<int>(rng.between(1, 12));
            pr.endYear = pr.startYear + 2 * static_cast<int>(rng.between(1, 5));
            if (pr.endYear < year) pr.endYear = year + 1;
            pr.endMonth = pr.startMonth;
            pr.area = land ? rng.between(100, 600) : rng.between(20, 80);
            pr.monthly = yen(land ? 30000 : 70000, land ? 80000 : 180000, 1000);
            // The deposit is none for the car park, three months' rent for land and two months'
            // rent for buildings.
            pr.deposit = parking ? 0 : land ? pr.monthly * 3 : pr.monthly * 2;
            pr.taxable = parking || i == 0;
            p.properties.push_back(pr);
        }
        Person mgr = person(static_cast<int>(rng.between(40, 68)));
        mgr.monthly = yen(50000, 90000, 1000);
        p.people.push_back(mgr);
        p.people.push_back(family("長男", static_cast<int>(rng.between(25, 40)), yen(60000, 100000, 1000)));
        p.loans.push_back({"東京都中央区日本橋一丁目１番", "あおば銀行　日本橋支店",
                           yen(20'000'000, 40'000'000, 100000), yen(100000, 200000, 1000),
                           0.008 + 0.01 * rng.uniform()});
        p.loans.push_back({"東京都新宿区西新宿二丁目", "にじいろ信用組合", yen(3'000'000, 8'000'000, 100000),
                           yen(30000, 60000, 1000), 0.02});
        p.leases.push_back({"東京都練馬区豊玉北一丁目", "豊玉地所有限会社", "練馬区豊玉北五丁目",
                            "借地（貸家敷地）", yen(30000, 60000, 1000), 0, 0});
        p.assets = {
            {"サンハイツ建物", Role::Building, 1, EncodeDateOrZero(1998, 3, 1),
             yen(40'000'000, 60'000'000, 100000), 47, 100, 1, false},
            {"アパート建物", Role::Building, 1, EncodeDateOrZero(2015, 10, 1),
             yen(30'000'000, 50'000'000, 100000), 22, 100, 1, false},
            {"給排水設備", Role::BuildingFixtures, 1, EncodeDateOrZero(2015, 10, 1),
             yen(3'000'000, 5'000'000, 100000), 15, 100, 1, false},
            {"駐車場舗装", Role::Structures, 1, EncodeDateOrZero(prev - 3, 6, 1),
             yen(1'000'000, 2'000'000, 10000), 15, 100, 1, false},
            {"エアコン", Role::Tools, 4, EncodeDateOrZero(year, 7, 15), yen(120000, 190000, 1000), 6, 100, 3,
             false},
            {"リース給湯器", Role::Tools, 6, EncodeDateOrZero(prev - 1, 4, 1), yen(500000, 800000, 10000), 5,
             100, 1, false},
            {"共用部照明設備", Role::BuildingFixtures, 2, EncodeDateOrZero(2009, 12, 1),
             yen(800000, 1'500'000, 10000), 15, 100, 1, false},
            {"防犯カメラ", Role::Tools, 3, EncodeDateOrZero(prev, 2, 1), yen(300000, 500000, 10000), 5, 100,
             1, false},
            {"インターホン", Role::Tools, 5, EncodeDateOrZero(year, 3, 20), yen(60000, 250000, 1000), 6, 100,
             4, false},
            {"旧給湯設備", Role::BuildingFixtures, 1, EncodeDateOrZero(2005, 4, 1),
             yen(600000, 900000, 10000), 15, 100, 1, false,
             EncodeDateOrZero(year, static_cast<int>(rng.between(3, 10)), 15)},
        };
        p.landValue = yen(30'000'000, 60'000'000, 100000);
        // Sales are a full year's rent of every let, so they follow the drawn monthly amounts.
        for (const Property& pr : p.properties) p.annualSales += pr.monthly * 12;
        p.monthlyDrawings = yen(150000, 300000, 10000);
    }

    // A farm whose five hired helpers start in month 3 to 6, with two family members, one loan and
    // two rented fields.
    void agriculture() {
        p.annualSales = yen(9'000'000, 20'000'000, 10000);
        // Three named helpers and a few more whom the schedule counts on one line.
        for (int i = 0; i < 5; ++i) {
            Person e = person(static_cast<int>(rng.between(20, 70)));
            e.monthly = yen(30000, 90000, 1000);
            e.firstMonth = static_cast<int>(rng.between(3, 6));
            p.people.push_back(e);
        }
        p.people.push_back(family("妻", static_cast<int>(rng.between(40, 65)), yen(70000, 120000, 1000)));
        p.people.push_back(family("長男", static_cast<int>(rng.between(20, 35)), yen(60000, 100000, 1000)));
        p.loans.push_back({"長野県上田市天神一丁目", "しなの農業協同組合", yen(2'000'000, 5'000'000, 100000),
                           yen(30000, 60000, 1000), 0.012});
        p.leases.push_back({"長野県上田市中之条", "小林　正雄", "上田市中之条字北原", "田 3,000㎡",
                            yen(10000, 25000, 1000), 0, 0});
        p.leases.push_back({"長野県上田市常田", "宮下　和子", "上田市常田字川原", "畑 1,500㎡",
                            yen(5000, 12000, 1000), 0, 0});
        p.assets = {
            {"作業場", Role::Building, 1, EncodeDateOrZero(2006, 11, 1), yen(3'000'000, 6'000'000, 100000),
             15, 100, 1, false},
            {"トラクター", Role::Machinery, 2, EncodeDateOrZero(prev - 1, 3, 20),
             yen(3'000'000, 5'000'000, 100000), 7, 100, 1, false},
            {"コンバイン", Role::Machinery, 2, EncodeDateOrZero(2010, 9, 1),
             yen(4'000'000, 6'000'000, 100000), 7, 100, 1, false},
            {"りんご樹", Role::FruitTrees, 1, EncodeDateOrZero(2013, 4, 1), yen(1'000'000, 2'000'000, 10000),
             29, 100, 1, false},
            {"軽トラック", Role::Machinery, 2, EncodeDateOrZero(year, 5, 10), yen(900000, 1'400'000, 10000),
             4, 70, 1, false},
            {"刈払機", Role::Machinery, 5, EncodeDateOrZero(year, 6, 1), yen(50000, 90000, 1000), 7, 100, 1,
             false},
            {"育苗ハウス", Role::Building, 3, EncodeDateOrZero(prev - 2, 3, 1), yen(600000, 1'200'000, 10000),
             5, 100, 1, false},
            {"動力噴霧器", Role::Machinery, 4, EncodeDateOrZero(prev, 5, 1), yen(110000, 190000, 1000), 7,
             100, 1, false},
            {"リース田植機", Role::Machinery, 6, EncodeDateOrZero(2021, 4, 1),
             yen(1'500'000, 2'500'000, 10000), 6, 100, 1, false},
            {"旧バインダー", Role::Machinery, 2, EncodeDateOrZero(2005, 5, 1), yen(500000, 900000, 10000), 7,
             100, 1, false, EncodeDateOrZero(year, static_cast<int>(rng.between(2, 8)), 10)},
        };
        p.landValue = yen(5'000'000, 12'000'000, 100000);
        p.monthlyDrawings = yen(150000, 250000, 10000);
    }

    // A company with four employees, each with a bonus equal to one month's pay. No family members
    // or owner's drawings are set here.
    void corporate() {
        p.annualSales = yen(80'000'000, 200'000'000, 100000);
        for (int i = 0; i < 4; ++i) {
            Person e = person(static_cast<int>(rng.between(22, 60)));
            e.monthly = yen(200000, 350000, 1000);
            e.bonus = e.monthly;
            p.people.push_back(e);
        }
        p.loans.push_back({"大阪府大阪市北区梅田一丁目", "なにわ銀行", yen(10'000'000, 20'000'000, 100000),
                           yen(150000, 250000, 1000), 0.012});
        p.leases.push_back({"大阪府大阪市中央区本町二丁目", "本町ビル株式会社", "本町ビル５階", "事務所",
                            yen(200000, 350000, 1000), 0, 0});
        p.assets = {
            {"本社建物", Role::Building, 1, EncodeDateOrZero(2016, 7, 1), yen(30'000'000, 50'000'000, 100000),
             38, 100, 1, false},
            {"営業車", Role::Vehicles, 2, EncodeDateOrZero(prev - 1, 10, 1), yen(2'000'000, 3'000'000, 10000),
             6, 100, 1, false},
            {"複合機", Role::Tools, 1, EncodeDateOrZero(year, 4, 1), yen(500000, 900000, 10000), 5, 100, 1,
             false},
        };
        p.landValue = yen(20'000'000, 30'000'000, 100000);
    }

    // The result has exactly assetCount assets. With 3, the kind's ten are cut to three; with 25,
    // the ten are kept and 15 are made up.
    void assetsToCount() {
        // A register of a given length: the kind's own assets first, then made-up ones drawn
        // apart from the rest of the plan so that the books differ only by the assets.
        Rng assetRng(options.seed ^ 0x5DEECE66DULL);
        // The register is cut to assetCount first, so the made-up count below is never negative.
        const auto own = static_cast<std::size_t>(options.assetCount);
        if (p.assets.size() > own) p.assets.resize(own);
        std::vector<FixedAsset> more =
            MakeManyAssets(kind, year, options.assetCount - static_cast<int>(p.assets.size()), assetRng);
        for (FixedAsset& a : more) p.assets.push_back(std::move(a));
    }

    // These three are appended after the count is reached, so with both options set the register
    // holds assetCount + 3 assets.
    void edgeCaseAssets() {
        // What the plain register avoids: an old building of long life under both old methods
        // (its rates lie beyond life 50 of the old table), and a lease from April of the year,
        // written off over the months of its period.
        const Chart& chart = ChartOf(kind);
        // The lease goes to the tools account when the chart has one, and to machinery otherwise.
        const Role equipment = chart.find(Role::Tools) >= 0 ? Role::Tools : Role::Machinery;
        p.assets.push_back({"旧倉庫", Role::Building, 2, Day(1995, 6, 1), 30'000'000, 60, 100, 1, false});
        p.assets.push_back({"旧事務所棟", Role::Building, 1, Day(1995, 6, 1), 40'000'000, 60, 100, 1, false});
        p.assets.push_back({"リース什器", equipment, 6, Day(year, 4, 1), 600'000, 5, 100, 1, false});
    }

    // The kinds' own assets carry some fixed dates; for an early year those that would be
    // bought later are bought in the year before instead.
    void noAssetAfterTheYear() {
        const Date yearEnd = Day(year, 12, 31);
        for (FixedAsset& a : p.assets)
            if (a.acquired > yearEnd) {
                const DateParts d = DecodeDate(a.acquired);
                // A date such as 2021-04-01 in a 2018 book becomes 2017-04-01. Capping the day at
                // 28 keeps every month valid.
                a.acquired = Day(year - 1, d.month, std::min(d.day, 28));
            }
    }

    // Runs last, so an asset from any source whose account is missing from the chart stops
    // generation with its name in the error.
    void checkAssetAccounts() const {
        for (const FixedAsset& a : p.assets)
            if (ChartOf(kind).find(a.account) < 0)
                throw std::logic_error("no account in the chart for the asset " + a.name);
    }

    // These references must outlive the maker; the plan is built in place and moved out by make.
    const GenerateOptions& options;
    Rng& rng;
    const BooksKind kind;
    const int year;
    const int prev;
    Plan p;
};

}  // namespace

// Builds a plan with a temporary maker; the only lasting effect beyond the returned plan is the
// draws taken from `rng`.
Plan MakePlan(const GenerateOptions& options, Rng& rng) { return PlanMaker(options, rng).make(); }

}  // namespace karuneo::admin::detail
