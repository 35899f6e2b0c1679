// The business facts of a generated client and the depreciation of its fixed assets.
#include <algorithm>
#include <cmath>

#include "admin/generator_internal.h"

namespace karuneo::admin::detail {
namespace {

Date Day(int y, int m, int d) { return EncodeDateOrZero(y, m, d); }

std::int64_t Round3(double x) { return static_cast<std::int64_t>(std::floor(x * 1000.0 + 0.5)); }

// Statutory-style rates to three decimals: straight line 1/life rounded up; declining balance
// 2.5/life or 2/life rounded; the old declining balance 1 - 0.1^(1/life).
double StraightLineRate(int life) { return std::ceil(1000.0 / life - 1e-9) / 1000.0; }
double DecliningRate(int life, int regime) {
    if (regime == 0) return static_cast<double>(Round3(1.0 - std::pow(0.1, 1.0 / life))) / 1000.0;
    return static_cast<double>(Round3((regime == 250 ? 2.5 : 2.0) / life)) / 1000.0;
}

std::int64_t Trunc(double x) { return static_cast<std::int64_t>(x); }

Depreciation OneYear(const FixedAsset& a, int y, std::int64_t book) {
    Depreciation d;
    const DateParts acq = DecodeDate(a.acquired);
    d.acquiredInYear = acq.year == y;
    d.firstMonth = d.acquiredInYear ? acq.month : 1;
    d.lastMonth = 12;
    const int m = d.lastMonth - d.firstMonth + 1;
    d.bookStart = d.acquiredInYear ? a.cost : book;
    const std::int64_t b = d.bookStart;
    d.regime = a.acquired < Day(2007, 4, 1) ? 0 : (a.acquired < Day(2012, 4, 1) && !a.rate200 ? 250 : 200);
    const std::int64_t floor5 = a.cost * 5 / 100;
    std::int64_t amt = 0;
    switch (a.method) {
        case 1:
        case 2: {
            d.rate = a.method == 1 ? StraightLineRate(a.life) : DecliningRate(a.life, d.regime);
            if (d.regime == 0) {
                d.base = a.method == 1 ? a.cost * 9 / 10 : b;
                if (b > floor5)
                    amt = std::min(Trunc(static_cast<double>(d.base) * d.rate * m / 12.0), b - floor5);
                else if (y >= 2008 && b > 1)
                    amt = std::min(Trunc(static_cast<double>(floor5 - 1) * m / 60.0), b - 1);
            } else {
                d.base = a.method == 1 ? a.cost : b;
                if (b > 1) amt = std::min(Trunc(static_cast<double>(d.base) * d.rate * m / 12.0), b - 1);
            }
            break;
        }
        case 3:
            d.base = a.cost;
            amt = std::min(Trunc(static_cast<double>(a.cost) / a.life * m / 12.0), b);
            break;
        case 4:
            d.base = a.cost;
            amt = a.cost / 3;
            if (b - amt < 3) amt = b;
            break;
        case 5:
            d.base = a.cost;
            amt = d.acquiredInYear ? a.cost : 0;
            break;
        case 6:
            d.base = a.cost;
            amt = Trunc(static_cast<double>(a.cost) * m / (a.life * 12.0));
            if (a.cost / a.life > b - amt) amt = b;
            break;
        default:
            break;
    }
    d.amount = std::max<std::int64_t>(0, std::min(amt, b));
    d.bookEnd = b - d.amount;
    return d;
}

}  // namespace

Depreciation DepreciateInYear(const FixedAsset& asset, int year) {
    const int from = DecodeDate(asset.acquired).year;
    if (year < from) return Depreciation{};
    std::int64_t book = asset.cost;
    Depreciation d;
    for (int y = from; y <= year; ++y) {
        d = OneYear(asset, y, book);
        book = d.bookEnd;
    }
    return d;
}

Plan MakePlan(BooksKind kind, int year, Rng& rng) {
    Plan p;
    const int prev = year - 1;
    auto yen = [&](std::int64_t lo, std::int64_t hi, std::int64_t unit) {
        return rng.between(lo / unit, hi / unit) * unit;
    };
    const std::vector<std::string> surnames = {"佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本", "中村"};
    const std::vector<std::string> given = {"一郎", "花子", "健太", "美咲", "大輔", "由美", "翔", "直子"};
    auto person = [&](int age) {
        Person x;
        x.name = rng.pick(surnames) + "　" + rng.pick(given);
        x.age = age;
        return x;
    };
    auto family = [&](const std::string& relation, int age, std::int64_t monthly) {
        Person x;
        x.name = "山田　" + rng.pick(given);
        x.relation = relation;
        x.family = true;
        x.age = age;
        x.monthly = monthly;
        return x;
    };
    p.fees.push_back({"東京都港区芝浦一丁目２番３号", "海辺税理士事務所", yen(30000, 60000, 1000)});

    switch (kind) {
        case BooksKind::General: {
            p.annualSales = yen(20'000'000, 45'000'000, 10000);
            for (int i = 0; i < 2; ++i) {
                Person e = person(static_cast<int>(rng.between(22, 60)));
                e.monthly = yen(150000, 260000, 1000);
                e.bonus = rng.chance(0.5) ? e.monthly : 0;
                e.firstMonth = i == 1 ? static_cast<int>(rng.between(1, 6)) : 1;
                p.people.push_back(e);
            }
            p.people.push_back(family("妻", static_cast<int>(rng.between(35, 60)), yen(80000, 150000, 1000)));
            p.loans.push_back({"東京都千代田区大手町二丁目１番", "みなと信用金庫", yen(3'000'000, 6'000'000, 100000),
                               yen(40000, 80000, 1000), 0.015 + 0.01 * rng.uniform()});
            p.leases.push_back({"東京都品川区東五反田三丁目４番５号", "五反田興産株式会社", "品川区西五反田二丁目",
                                "店舗兼事務所", yen(90000, 160000, 1000), 0, 0});
            p.assets = {
                {"店舗内装工事", Role::BuildingFixtures, 1, EncodeDateOrZero(2010, 5, 20), yen(2'000'000, 4'000'000, 10000), 15, 100, 1, false},
                {"営業用ライトバン", Role::Vehicles, 2, EncodeDateOrZero(prev - 2, 4, 10), yen(1'500'000, 2'500'000, 10000), 6, 80, 1, false},
                {"陳列棚", Role::Tools, 1, EncodeDateOrZero(prev - 4, 9, 1), yen(400000, 900000, 10000), 8, 100, 2, false},
                {"包装機", Role::Machinery, 1, EncodeDateOrZero(2004, 3, 15), yen(800000, 1'500'000, 10000), 10, 100, 1, false},
                {"レジスター", Role::Tools, 4, EncodeDateOrZero(year, static_cast<int>(rng.between(2, 10)), 5), yen(150000, 190000, 1000), 3, 100, 1, false},
                {"パソコン", Role::Tools, 5, EncodeDateOrZero(year, static_cast<int>(rng.between(1, 11)), 12), yen(90000, 280000, 1000), 4, 100, 1, false},
                {"冷蔵ショーケース", Role::Tools, 2, EncodeDateOrZero(2011, 8, 1), yen(600000, 900000, 10000), 6, 100, 1, true},
            };
            p.landValue = rng.chance(0.5) ? yen(8'000'000, 15'000'000, 100000) : 0;
            p.monthlyDrawings = yen(200000, 320000, 10000);
            break;
        }
        case BooksKind::RealEstate: {
            const int count = static_cast<int>(rng.between(6, 10));
            const std::vector<std::string> towns = {"世田谷区桜丘三丁目", "杉並区阿佐谷南一丁目", "練馬区豊玉北五丁目",
                                                    "目黒区中町二丁目", "大田区池上四丁目"};
            for (int i = 0; i < count; ++i) {
                Property pr;
                const bool parking = i == count - 1;
                pr.kubun = parking ? "貸地" : "貸家";
                pr.youto = parking ? "駐車場" : (i == 0 ? "店舗" : "住宅");
                pr.location = "東京都" + rng.pick(towns) + std::to_string(i + 1) + "番" +
                              (parking ? "" : "　サンハイツ" + std::to_string(101 + i) + "号室");
                pr.tenant = parking ? "東京都大田区池上一丁目　池上運送株式会社" : "東京都" + rng.pick(towns) + "　" + person(40).name;
                pr.startYear = static_cast<int>(rng.between(year - 8, year - 1));
                pr.startMonth = static_cast<int>(rng.between(1, 12));
                pr.endYear = pr.startYear + 2 * static_cast<int>(rng.between(1, 5));
                if (pr.endYear < year) pr.endYear = year + 1;
                pr.endMonth = pr.startMonth;
                pr.area = rng.between(20, parking ? 300 : 80);
                pr.monthly = yen(parking ? 30000 : 70000, parking ? 80000 : 180000, 1000);
                pr.deposit = parking ? 0 : pr.monthly * 2;
                pr.taxable = parking || i == 0;
                p.properties.push_back(pr);
            }
            Person mgr = person(static_cast<int>(rng.between(40, 68)));
            mgr.monthly = yen(50000, 90000, 1000);
            p.people.push_back(mgr);
            p.people.push_back(family("長男", static_cast<int>(rng.between(25, 40)), yen(60000, 100000, 1000)));
            p.loans.push_back({"東京都中央区日本橋一丁目１番", "あおば銀行　日本橋支店", yen(20'000'000, 40'000'000, 100000),
                               yen(100000, 200000, 1000), 0.008 + 0.01 * rng.uniform()});
            p.loans.push_back({"東京都新宿区西新宿二丁目", "にじいろ信用組合", yen(3'000'000, 8'000'000, 100000),
                               yen(30000, 60000, 1000), 0.02});
            p.leases.push_back({"東京都練馬区豊玉北一丁目", "豊玉地所有限会社", "練馬区豊玉北五丁目", "借地（貸家敷地）",
                                yen(30000, 60000, 1000), 0, 0});
            p.assets = {
                {"サンハイツ建物", Role::Building, 1, EncodeDateOrZero(1998, 3, 1), yen(40'000'000, 60'000'000, 100000), 47, 100, 1, false},
                {"アパート建物", Role::Building, 1, EncodeDateOrZero(2015, 10, 1), yen(30'000'000, 50'000'000, 100000), 22, 100, 1, false},
                {"給排水設備", Role::BuildingFixtures, 1, EncodeDateOrZero(2015, 10, 1), yen(3'000'000, 5'000'000, 100000), 15, 100, 1, false},
                {"駐車場舗装", Role::Structures, 1, EncodeDateOrZero(prev - 3, 6, 1), yen(1'000'000, 2'000'000, 10000), 15, 100, 1, false},
                {"エアコン", Role::Tools, 4, EncodeDateOrZero(year, 7, 15), yen(120000, 190000, 1000), 6, 100, 3, false},
                {"リース給湯器", Role::Tools, 6, EncodeDateOrZero(prev - 1, 4, 1), yen(500000, 800000, 10000), 5, 100, 1, false},
            };
            p.landValue = yen(30'000'000, 60'000'000, 100000);
            for (const Property& pr : p.properties) p.annualSales += pr.monthly * 12;
            p.monthlyDrawings = yen(150000, 300000, 10000);
            break;
        }
        case BooksKind::Agriculture: {
            p.annualSales = yen(9'000'000, 20'000'000, 10000);
            for (int i = 0; i < 3; ++i) {
                Person e = person(static_cast<int>(rng.between(20, 70)));
                e.monthly = yen(30000, 90000, 1000);
                e.firstMonth = static_cast<int>(rng.between(3, 6));
                p.people.push_back(e);
            }
            p.people.push_back(family("妻", static_cast<int>(rng.between(40, 65)), yen(70000, 120000, 1000)));
            p.people.push_back(family("長男", static_cast<int>(rng.between(20, 35)), yen(60000, 100000, 1000)));
            p.loans.push_back({"長野県上田市天神一丁目", "しなの農業協同組合", yen(2'000'000, 5'000'000, 100000),
                               yen(30000, 60000, 1000), 0.012});
            p.leases.push_back({"長野県上田市中之条", "小林　正雄", "上田市中之条字北原", "田 3,000㎡", yen(10000, 25000, 1000), 0, 0});
            p.assets = {
                {"作業場", Role::Building, 1, EncodeDateOrZero(2006, 11, 1), yen(3'000'000, 6'000'000, 100000), 15, 100, 1, false},
                {"トラクター", Role::Machinery, 2, EncodeDateOrZero(prev - 1, 3, 20), yen(3'000'000, 5'000'000, 100000), 7, 100, 1, false},
                {"コンバイン", Role::Machinery, 2, EncodeDateOrZero(2010, 9, 1), yen(4'000'000, 6'000'000, 100000), 7, 100, 1, false},
                {"りんご樹", Role::FruitTrees, 1, EncodeDateOrZero(2013, 4, 1), yen(1'000'000, 2'000'000, 10000), 29, 100, 1, false},
                {"軽トラック", Role::Machinery, 2, EncodeDateOrZero(year, 5, 10), yen(900000, 1'400'000, 10000), 4, 70, 1, false},
                {"刈払機", Role::Machinery, 5, EncodeDateOrZero(year, 6, 1), yen(50000, 90000, 1000), 7, 100, 1, false},
            };
            p.landValue = yen(5'000'000, 12'000'000, 100000);
            p.monthlyDrawings = yen(150000, 250000, 10000);
            break;
        }
        case BooksKind::Corporate: {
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
                {"本社建物", Role::Building, 1, EncodeDateOrZero(2016, 7, 1), yen(30'000'000, 50'000'000, 100000), 38, 100, 1, false},
                {"営業車", Role::Vehicles, 2, EncodeDateOrZero(prev - 1, 10, 1), yen(2'000'000, 3'000'000, 10000), 6, 100, 1, false},
                {"複合機", Role::Tools, 1, EncodeDateOrZero(year, 4, 1), yen(500000, 900000, 10000), 5, 100, 1, false},
            };
            p.landValue = yen(20'000'000, 30'000'000, 100000);
            break;
        }
    }
    return p;
}

}  // namespace karuneo::admin::detail
