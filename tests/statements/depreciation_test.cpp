#include "statements/depreciation.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace karuneo::statements {
namespace {

Date D(int y, int m, int d) { return EncodeDateOrZero(y, m, d); }
Amount Yen(std::int64_t yen) { return Amount::fromYen(yen); }

TGenkaSettings Year2023(int hasuu = 0, int ikkatsu = 0) {
    return TGenkaSettings{D(2023, 1, 1), D(2023, 12, 31), hasuu, ikkatsu};
}

// --- One asset -----------------------------------------------------------------------------------

TGenkaSisanRow Asset(int method, int life, Date acquired, std::int64_t cost, std::int64_t openingBook) {
    TGenkaSisanRow row;
    row.REC = 1;
    row.GSHOUHOU = method;
    row.TAIYOUYY = life;
    row.SYUTODATE = acquired;
    row.SYUTOKIN = Yen(cost);
    row.KISYUMISYOUKIN = Yen(openingBook);
    return row;
}

struct CalcCase {
    const char* name;
    TGenkaSettings settings;
    TGenkaSisanRow row;
    double rate;
    int months;
    std::int64_t base;
    std::int64_t futu;
    int status;
};

TGenkaSisanRow Retired(TGenkaSisanRow row, Date date) {
    row.JYOBAI = 1;
    row.GENSYODATE = date;
    return row;
}
TGenkaSisanRow Lease(TGenkaSisanRow row, std::int64_t guarantee) {
    row.ZANKAHOSYOUGAKU = Yen(guarantee);
    return row;
}
// An asset of the 250 % years moved to the 200 % method, with the life the register may keep
// beside it for that method.
TGenkaSisanRow MovedTo200(TGenkaSisanRow row, int life200) {
    row.TEIRITU200 = 1;
    row.TAIYONENSU200 = life200;
    row.SYUTOKUKAGAKUCHOSEI = row.SYUTOKIN;
    return row;
}

TEST(CalcSisan, WorkedCasesPerMethodAndRegime) {
    const TGenkaSettings shortYear{D(2023, 4, 1), D(2023, 12, 31), 0, 0};
    const std::vector<CalcCase> cases = {
        // straight line acquired in April: 9 months of 1,200,000 x 0.100
        {"straight line acquired in the year", Year2023(), Asset(1, 10, D(2023, 4, 10), 1200000, 0), 0.1, 9,
         1200000, 90000, kJyoukyouSyutoku},
        {"straight line retired in June", Year2023(),
         Retired(Asset(1, 10, D(2015, 1, 1), 1200000, 300000), D(2023, 6, 15)), 0.1, 6, 1200000, 60000,
         kJyoukyouJyobai},
        // 9-month year: rate 0.100 x 9 / 12 = 0.075
        {"straight line in a short year", shortYear, Asset(1, 10, D(2020, 1, 1), 1000000, 700000), 0.075, 9,
         1000000, 75000, kJyoukyouNormal},
        // 0.067 x 9 / 12 = 0.05025, half up 0.0503: 1,000,000 x 0.0503 x 9 / 9
        {"short-year rate rounded from its exact value", shortYear,
         Asset(1, 15, D(2020, 1, 1), 1000000, 700000), 0.0503, 9, 1000000, 50300, kJyoukyouNormal},
        {"straight line stops at 1 yen", Year2023(), Asset(1, 10, D(2014, 1, 1), 100000, 5000), 0.1, 12,
         100000, 4999, kJyoukyouNormal},
        {"fully depreciated asset", Year2023(), Asset(1, 10, D(2010, 1, 1), 100000, 1), 0.1, 12, 100000, 0,
         kJyoukyouSyokyakuZumi},
        // 200 %: 512,000 x 0.200 = 102,400 above the guarantee 1,000,000 x 0.06552
        {"200 % declining balance", Year2023(), Asset(2, 10, D(2020, 1, 1), 1000000, 512000), 0.2, 12, 512000,
         102400, kJyoukyouNormal},
        // 262,144 x 0.200 = 52,428 below 65,520: revised cost 262,144 x 0.250
        {"200 % switched to the revised rate", Year2023(), Asset(2, 10, D(2017, 1, 1), 1000000, 262144), 0.2,
         12, 262144, 65536, kJyoukyouNormal},
        // the rate follows the useful life 10 (0.200), whatever life the register keeps for the
        // 200 % method: 512,000 x 0.200, above the guarantee 1,000,000 x 0.06552
        {"200 % method of a 250 % asset", Year2023(),
         MovedTo200(Asset(2, 10, D(2010, 1, 1), 1000000, 512000), 8), 0.2, 12, 512000, 102400,
         kJyoukyouNormal},
        // 250 %: 421,875 x 0.250 = 105,468.75 truncated
        {"250 % declining balance", Year2023(), Asset(2, 10, D(2009, 1, 1), 1000000, 421875), 0.25, 12,
         421875, 105468, kJyoukyouNormal},
        // old straight line: 90 % of the cost x 0.100
        {"old straight line", Year2023(), Asset(1, 10, D(2005, 1, 1), 1000000, 500000), 0.1, 12, 900000,
         90000, kJyoukyouNormal},
        {"old straight line stops at 5 %", Year2023(), Asset(1, 10, D(2005, 1, 1), 1000000, 80000), 0.1, 12,
         900000, 30000, kJyoukyouNormal},
        // life 60, old rates: 10,000,000 x 0.038; 90 % of 40,000,000 x 0.017
        {"old declining balance of life 60", Year2023(), Asset(2, 60, D(1995, 6, 1), 30000000, 10000000),
         0.038, 12, 10000000, 380000, kJyoukyouNormal},
        {"old straight line of life 60", Year2023(), Asset(1, 60, D(1995, 6, 1), 40000000, 20000000), 0.017,
         12, 36000000, 612000, kJyoukyouNormal},
        // after reaching 5 %: (50,000 - 1) x 12 / 60 = 9,999.8 truncated
        {"old rules after 5 %", Year2023(), Asset(1, 10, D(2000, 1, 1), 1000000, 50000), 0.1, 12, 900000,
         9999, kJyoukyouNormal},
        // equal instalments: 300,000 / 3 x 7 / 12
        {"equal instalments", Year2023(), Asset(3, 3, D(2023, 6, 1), 300000, 0), 0, 7, 300000, 58333,
         kJyoukyouSyutoku},
        {"lump sum over 36 months", Year2023(), Asset(4, 3, D(2023, 6, 1), 150000, 0), 0, 7, 150000, 50000,
         kJyoukyouSyutoku},
        {"lump sum in a short year", shortYear, Asset(4, 3, D(2023, 6, 1), 150000, 0), 0, 7, 150000, 37500,
         kJyoukyouSyutoku},
        {"lump sum leaving less than 3 yen", Year2023(), Asset(4, 3, D(2022, 1, 1), 150000, 50002), 0, 12,
         150000, 50002, kJyoukyouNormal},
        {"small asset acquired in the year", Year2023(), Asset(5, 0, D(2023, 3, 3), 280000, 0), 0, 10, 280000,
         280000, kJyoukyouSyutoku},
        {"small asset of an earlier year", Year2023(), Asset(5, 0, D(2022, 3, 3), 280000, 0), 0, 12, 280000,
         0, kJyoukyouSyokyakuZumi},
        // leases of 5 years, 60 months: 600,000 from April, 9 of 60 months
        {"lease from April", Year2023(), Asset(6, 5, D(2023, 4, 1), 600000, 0), 0, 9, 600000, 90000,
         kJyoukyouSyutoku},
        // (600,000 - 100,000) x 12 / 60
        {"lease with a residual guarantee", Year2023(),
         Lease(Asset(6, 5, D(2022, 1, 1), 600000, 480000), 100000), 0, 12, 500000, 100000, kJyoukyouNormal},
        // from April 2018: 90,000 + 4 x 120,000 written off, the last 30,000 in 2023
        {"lease, last months take the rest", Year2023(), Asset(6, 5, D(2018, 4, 1), 600000, 30000), 0, 12,
         600000, 30000, kJyoukyouNormal},
        // the book value stops at the residual guarantee of 100,000
        {"lease, last instalment down to the guarantee", Year2023(),
         Lease(Asset(6, 5, D(2019, 1, 1), 600000, 105000), 100000), 0, 12, 500000, 5000, kJyoukyouNormal},
    };
    for (const CalcCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TGenkaSyokyakuSisanCalc calc(c.settings);
        TGenkaSisanResult r;
        ASSERT_EQ(calc.CalcSisan(c.row, r), 1);
        EXPECT_NEAR(r.Syouritu, c.rate, 1e-12);
        EXPECT_EQ(r.Tukisuu, c.months);
        EXPECT_EQ(r.Kisokin, Yen(c.base));
        EXPECT_EQ(r.FutuSyoukin, Yen(c.futu));
        EXPECT_EQ(r.Jyoukyou, c.status);
    }
}

TEST(CalcSisan, RegimeFollowsAcquisitionDateAndSwitches) {
    struct Case {
        Date acquired;
        Date yearEnd;
        int t250, t200;
        TGenkaSeido expected;
    };
    const std::vector<Case> cases = {
        {D(2007, 3, 31), D(2023, 12, 31), 0, 0, TGenkaSeido::kOld},
        {D(2006, 5, 1), D(2007, 3, 31), 0, 0, TGenkaSeido::kOld},
        {D(2007, 4, 1), D(2023, 12, 31), 0, 0, TGenkaSeido::kTeiritu250},
        {D(2012, 3, 31), D(2023, 12, 31), 0, 1, TGenkaSeido::kTeiritu200},
        {D(2012, 4, 1), D(2023, 12, 31), 0, 0, TGenkaSeido::kTeiritu200},
        {D(2012, 4, 1), D(2023, 12, 31), 1, 0, TGenkaSeido::kTeiritu250},
        {D(2012, 4, 1), D(2023, 12, 31), 1, 1, TGenkaSeido::kTeiritu200},
    };
    for (const Case& c : cases) {
        TGenkaSettings settings{c.yearEnd - 364, c.yearEnd, 0, 0};
        TGenkaSisanRow row = Asset(2, 10, c.acquired, 1000000, 500000);
        row.TEIRITU250 = c.t250;
        row.TEIRITU200 = c.t200;
        row.SYUTOKUKAGAKUCHOSEI = Yen(1000000);
        TGenkaSisanResult r;
        TGenkaSyokyakuSisanCalc(settings).CalcSisan(row, r);
        EXPECT_EQ(r.Seido, c.expected) << c.acquired << " " << c.t250 << c.t200;
    }
}

TEST(CalcSisan, ValuesEnteredByHandAreTakenAsStored) {
    TGenkaSisanRow row = Asset(2, 10, D(2020, 1, 1), 1000000, 512000);
    row.ISINPSYOURITU = 1;
    row.SYOURITU = 0.3;
    row.ISINPKISOKIN = 1;
    row.KISOKIN = Yen(400000);
    row.ISINPSYOUKIKAN = 1;
    row.SYOUKIKANSTR = 3;
    row.SYOUKIKANEND = 8;
    row.ISINPFUTUSYOUKIN = 1;
    row.FUTUSYOUKIN = Yen(12345);
    TGenkaSisanResult r;
    TGenkaSyokyakuSisanCalc(Year2023()).CalcSisan(row, r);
    EXPECT_DOUBLE_EQ(r.Syouritu, 0.3);
    EXPECT_EQ(r.Kisokin, Yen(400000));
    EXPECT_EQ(r.Tukisuu, 6);
    EXPECT_EQ(r.FutuSyoukin, Yen(12345));
}

TEST(CalcSisan, RoundingFollowsTheSettingsMode) {
    // 100,001 x 0.143 = 14,300.143; necessary expense 100,001 x 50 % = 50,000.5
    TGenkaSisanRow row = Asset(1, 7, D(2020, 1, 1), 100001, 90000);
    row.SYOUKINKEI = Yen(100001);
    row.JIGYOUWARIAI = 50;
    const std::array<std::int64_t, 3> futu = {14300, 14300, 14301};
    const std::array<std::int64_t, 3> keihi = {50000, 50001, 50001};
    for (int mode = 0; mode < 3; ++mode) {
        TGenkaSisanResult r;
        TGenkaSyokyakuSisanCalc(Year2023(mode)).CalcSisan(row, r);
        EXPECT_EQ(r.FutuSyoukin, Yen(futu[mode])) << mode;
        EXPECT_EQ(r.Keihi, Yen(keihi[mode])) << mode;
    }
}

TEST(CalcSisan, LumpSumSwitchTakesAWholeYear) {
    const TGenkaSettings shortYear{D(2023, 4, 1), D(2023, 12, 31), 0, 2};
    TGenkaSisanResult r;
    TGenkaSyokyakuSisanCalc(shortYear).CalcSisan(Asset(4, 3, D(2023, 6, 1), 150000, 0), r);
    EXPECT_EQ(r.FutuSyoukin, Yen(50000));
}

TEST(CalcSisan, OldDecliningBalanceInAShortYearUsesTheStretchedLife) {
    struct Case {
        TGenkaSettings settings;
        int life;
        double rate;
        std::int64_t futu;
    };
    const std::vector<Case> cases = {
        // 9 months: life 10 x 12 / 9 = 13.3, rounded up to 14 years, old rate 0.152;
        // 400,000 x 0.152 x 9 / 12
        {{D(2006, 4, 1), D(2006, 12, 31), 0, 0}, 10, 0.152, 45600},
        // life 60 x 12 / 9 = 80 years, old rate 0.028: 400,000 x 0.028 x 9 / 12
        {{D(2023, 4, 1), D(2023, 12, 31), 0, 0}, 60, 0.028, 8400},
    };
    for (const Case& c : cases) {
        TGenkaSisanResult r;
        TGenkaSyokyakuSisanCalc(c.settings).CalcSisan(Asset(2, c.life, D(2000, 1, 1), 1000000, 400000), r);
        EXPECT_EQ(r.Seido, TGenkaSeido::kOld) << c.life;
        EXPECT_TRUE(r.NobiTaiyou) << c.life;
        EXPECT_DOUBLE_EQ(r.Syouritu, c.rate) << c.life;
        EXPECT_EQ(r.FutuSyoukin, Yen(c.futu)) << c.life;
    }
}

// Equal instalments and the lease method divide by the useful life: without one the asset cannot
// be computed, and the failure names it. An amount entered by hand needs no life.
TEST(CalcSisan, AnAssetThatCannotBeComputedIsNamedInTheFailure) {
    const TGenkaSyokyakuSisanCalc calc(Year2023());
    for (int method : {kHouhouKintou, kHouhouLease}) {
        TGenkaSisanRow row = Asset(method, 0, D(2021, 4, 1), 600000, 480000);
        row.REC = 37;
        row.MEISYOU = "リース複合機";
        TGenkaSisanResult r;
        try {
            calc.CalcSisan(row, r);
            ADD_FAILURE() << "method " << method << " computed without a life";
        } catch (const EGenkaSyokyakuError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find("リース複合機"), std::string::npos) << text;
            EXPECT_NE(text.find("REC 37"), std::string::npos) << text;
            EXPECT_EQ(e.Rec(), 37);
            EXPECT_EQ(e.Name(), "リース複合機");
        }
        row.ISINPFUTUSYOUKIN = 1;
        row.FUTUSYOUKIN = Yen(120000);
        ASSERT_NO_THROW(calc.CalcSisan(row, r)) << method;
        EXPECT_EQ(r.FutuSyoukin, Yen(120000));
    }
}

// An asset bought after the year's end or retired before the year began belongs to no row of the
// year; a retirement without a date counts as one at the year's end.
TEST(CalcSisan, OnlyAssetsHeldDuringTheYearAreInIt) {
    struct Case {
        const char* name;
        TGenkaSisanRow row;
        bool inYear;
    };
    const std::vector<Case> cases = {
        {"bought after the year", Asset(1, 10, D(2024, 2, 1), 500000, 0), false},
        {"small asset bought after the year", Asset(5, 0, D(2024, 1, 15), 200000, 0), false},
        {"retired before the year", Retired(Asset(1, 10, D(2015, 1, 1), 500000, 100000), D(2022, 10, 1)),
         false},
        {"retired on the year's first day",
         Retired(Asset(1, 10, D(2015, 1, 1), 500000, 100000), D(2023, 1, 1)), true},
        {"retired without a date", Retired(Asset(1, 10, D(2015, 1, 1), 500000, 100000), 0), true},
        {"bought on the year's last day", Asset(1, 10, D(2023, 12, 31), 500000, 0), true},
    };
    const TGenkaSyokyakuSisanCalc calc(Year2023());
    for (const Case& c : cases) {
        TGenkaSisanResult r;
        ASSERT_EQ(calc.CalcSisan(c.row, r), 1) << c.name;
        EXPECT_EQ(r.InYear, c.inYear) << c.name;
        if (!c.inYear) {
            EXPECT_TRUE(r.FutuSyoukin.isZero()) << c.name;
        }
    }
}

// --- Schedule ------------------------------------------------------------------------------------

std::vector<TGenkaSisanRow> Register(int ordinary, int smallThisYear, int smallEarlier) {
    std::vector<TGenkaSisanRow> rows;
    int rec = 0;
    for (int i = 0; i < ordinary; ++i) {
        TGenkaSisanRow row = Asset(1, 10, D(2020, 1, 1), 100000 * (i + 1), 50000 * (i + 1));
        row.SYOUKINKEI = Yen(10000 * (i + 1));
        row.WARISYOUKIN = Yen(i);
        row.MATUMISYOUKIN = Yen(40000 * (i + 1));
        row.JIGYOUWARIAI = 100;
        row.MEISYOU = "asset " + std::to_string(i);
        rows.push_back(row);
    }
    for (int i = 0; i < smallThisYear; ++i) {
        TGenkaSisanRow row = Asset(5, 0, D(2023, 5, 1), 200000 + i, 0);
        row.SYOUKINKEI = Yen(200000 + i);
        rows.push_back(row);
    }
    for (int i = 0; i < smallEarlier; ++i) rows.push_back(Asset(5, 0, D(2021, 5, 1), 250000, 0));
    for (TGenkaSisanRow& row : rows) row.REC = ++rec;
    return rows;
}

// The totals row against sums taken row by row from the calculator.
void ExpectTotals(const TGenkaSyokyakuSisanCalc& calc, const std::vector<TGenkaSisanRow>& rows,
                  const TGenkaSyokyakuRec& totals) {
    Amount cost, futu, kei, matumi;
    for (const TGenkaSisanRow& row : rows) {
        TGenkaSisanResult r;
        calc.CalcSisan(row, r);
        if (!r.InYear || (row.GSHOUHOU == kHouhouSyougaku && !r.SyutokuInYear)) continue;
        if (row.GSHOUHOU != kHouhouSyougaku) {
            cost += r.Syutokukin;
            matumi += r.MatuMisyoukin;
        }
        futu += r.FutuSyoukin;
        kei += r.SyoukinKei;
    }
    EXPECT_EQ(totals.Syutokukin, cost);
    EXPECT_EQ(totals.MatuMisyoukin, matumi);
    EXPECT_EQ(totals.FutuSyoukin, futu);
    EXPECT_EQ(totals.SyoukinKei, kei);
}

TEST(GenkaSchedule, RowsThatFitArePrintedWithTheSmallAssetSummary) {
    const TGenkaSyokyakuSisanCalc calc(Year2023());
    const auto rows = Register(3, 2, 1);
    std::array<TGenkaSyokyakuRec, 12> genka{};
    const TGenkaSchedule s = ReadGenkaSchedule(calc, rows, genka.data(), 11);
    EXPECT_EQ(s.GenkaBessi, 0);
    EXPECT_EQ(s.GenkaSyougaku, 1);
    ASSERT_EQ(s.GenkaList.size(), 3u);
    ASSERT_EQ(s.SyougakuList.size(), 2u);
    EXPECT_EQ(genka[0].Name, "asset 0");
    EXPECT_EQ(genka[2].Name, "asset 2");
    EXPECT_EQ(genka[3].Houhou, kHouhouSyougaku);
    EXPECT_EQ(genka[3].Tekiyo, kSyougakuTekiyo);
    EXPECT_EQ(genka[3].SyutokuDate, D(2023, 12, 31));
    EXPECT_EQ(genka[3].Syutokukin, Yen(400001));
    EXPECT_EQ(genka[3].FutuSyoukin, Yen(400001));
    EXPECT_TRUE(genka[4].Name.empty());
    ExpectTotals(calc, rows, genka[11]);
}

// Assets outside the year are neither listed nor counted: three rows and the small-asset summary
// fill a room of four, and only the small asset bought in the year is summed.
TEST(GenkaSchedule, AssetsOutsideTheYearHaveNoRowAndNoCount) {
    const TGenkaSyokyakuSisanCalc calc(Year2023());
    std::vector<TGenkaSisanRow> rows = Register(3, 1, 1);
    rows.push_back(Asset(1, 10, D(2024, 3, 1), 900000, 0));
    rows.push_back(Retired(Asset(2, 8, D(2016, 1, 1), 800000, 120000), D(2022, 6, 30)));
    rows.push_back(Asset(5, 0, D(2024, 1, 10), 150000, 0));
    int rec = 0;
    for (TGenkaSisanRow& row : rows) row.REC = ++rec;
    std::vector<TGenkaSyokyakuRec> genka(5);
    const TGenkaSchedule s = ReadGenkaSchedule(calc, rows, genka.data(), 4);
    EXPECT_EQ(s.GenkaBessi, 0);
    EXPECT_EQ(s.GenkaSyougaku, 1);
    EXPECT_EQ(s.GenkaList.size(), 3u);
    ASSERT_EQ(s.SyougakuList.size(), 1u);
    EXPECT_EQ(genka[3].Tekiyo, kSyougakuTekiyo);
    EXPECT_EQ(genka[3].Syutokukin, Yen(200000));
    ExpectTotals(calc, rows, genka[4]);
}

TEST(GenkaSchedule, TooManyRowsReferToASeparateSheet) {
    struct Case {
        int ordinary, small, room, bessi;
    };
    // 11 assets fill the general statement; the summary row is one more
    for (const Case& c : std::vector<Case>{{11, 0, 11, 0},
                                           {10, 1, 11, 0},
                                           {11, 1, 11, 1},
                                           {12, 0, 11, 1},
                                           {12, 0, 12, 0},
                                           {12, 3, 12, 1}}) {
        SCOPED_TRACE(std::to_string(c.ordinary) + "+" + std::to_string(c.small) + " in " +
                     std::to_string(c.room));
        const TGenkaSyokyakuSisanCalc calc(Year2023());
        const auto rows = Register(c.ordinary, c.small, 0);
        std::vector<TGenkaSyokyakuRec> genka(static_cast<std::size_t>(c.room) + 1);
        const TGenkaSchedule s = ReadGenkaSchedule(calc, rows, genka.data(), c.room);
        EXPECT_EQ(s.GenkaBessi, c.bessi);
        if (c.bessi != 0) {
            EXPECT_EQ(genka[0].Name, kBessiSansyou);
            EXPECT_EQ(s.GenkaList.size(), static_cast<std::size_t>(c.ordinary + (c.small > 0 ? 1 : 0)));
            if (c.small > 0) {
                EXPECT_EQ(s.GenkaList.back().Tekiyo, kSyougakuTekiyo);
            }
        } else {
            EXPECT_EQ(genka[0].Name, "asset 0");
        }
        ExpectTotals(calc, rows, genka[static_cast<std::size_t>(c.room)]);
    }
}

}  // namespace
}  // namespace karuneo::statements
