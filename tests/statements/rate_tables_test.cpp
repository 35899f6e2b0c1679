// The depreciation rate tables: sample rows as the ordinance's tables give them, and every column
// of every life recomputed from the rule that generates it.
#include "statements/rate_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace karuneo::statements {
namespace {

struct RateCase {
    TTeirituTable table;
    int life;
    std::array<double, 6> rates;  // new SL, new DB, revised, guarantee, old SL, old DB
};

TEST(RateTables, AgreeWithThePublishedTables) {
    const std::vector<RateCase> cases = {
        {TTeirituTable::k250, 10, {0.1, 0.25, 0.334, 0.04448, 0.1, 0.206}},
        {TTeirituTable::k200, 10, {0.1, 0.2, 0.25, 0.06552, 0.1, 0.206}},
        {TTeirituTable::k250, 2, {0.5, 1.0, 0, 0, 0.5, 0.684}},
        {TTeirituTable::k200, 5, {0.2, 0.4, 0.5, 0.108, 0.2, 0.369}},
        {TTeirituTable::k250, 6, {0.167, 0.417, 0.5, 0.05776, 0.166, 0.319}},
        {TTeirituTable::k250, 22, {0.046, 0.114, 0.125, 0.02296, 0.046, 0.099}},
        {TTeirituTable::k200, 47, {0.022, 0.043, 0.044, 0.01532, 0.022, 0.048}},
        {TTeirituTable::k200, 50, {0.02, 0.04, 0.042, 0.0144, 0.02, 0.045}},
        {TTeirituTable::k250, 65, {0.016, 0.038, 0.039, 0.00847, 0.016, 0.035}},
        // Old straight line below the new rate where the old table truncates.
        {TTeirituTable::k250, 27, {0.038, 0.093, 0.1, 0.01902, 0.037, 0.082}},
        {TTeirituTable::k200, 37, {0.028, 0.054, 0.056, 0.0195, 0.027, 0.06}},
        // Long lives: revised and guarantee rates of both regimes and the old rates up to 100.
        {TTeirituTable::k200, 60, {0.017, 0.033, 0.034, 0.0124, 0.017, 0.038}},
        {TTeirituTable::k250, 78, {0.013, 0.032, 0.033, 0.00716, 0.013, 0.029}},
        {TTeirituTable::k200, 73, {0.014, 0.027, 0.027, 0.01063, 0.014, 0.031}},
        {TTeirituTable::k200, 83, {0.013, 0.024, 0.024, 0.00907, 0.012, 0.027}},
        {TTeirituTable::k250, 90, {0.012, 0.028, 0.029, 0.00603, 0.012, 0.025}},
        {TTeirituTable::k250, 95, {0.011, 0.026, 0.027, 0.00594, 0.011, 0.024}},
        {TTeirituTable::k250, 100, {0.01, 0.025, 0.026, 0.00546, 0.01, 0.023}},
        {TTeirituTable::k200, 100, {0.01, 0.02, 0.02, 0.00742, 0.01, 0.023}},
    };
    for (const RateCase& c : cases) {
        const TSyokyakuRituRec r = SyokyakuRitu(c.table, c.life);
        SCOPED_TRACE("life " + std::to_string(c.life));
        EXPECT_EQ(r.Taiyou, c.life);
        EXPECT_DOUBLE_EQ(r.TeigakuNew, c.rates[0]);
        EXPECT_DOUBLE_EQ(r.TeirituNew, c.rates[1]);
        EXPECT_DOUBLE_EQ(r.Kaitei, c.rates[2]);
        EXPECT_DOUBLE_EQ(r.Hosyou, c.rates[3]);
        EXPECT_DOUBLE_EQ(r.TeigakuOld, c.rates[4]);
        EXPECT_DOUBLE_EQ(r.TeirituOld, c.rates[5]);
    }
}

TEST(RateTables, EveryRowIsItsLifeAndRatesFallWithTheLife) {
    for (TTeirituTable table : {TTeirituTable::k250, TTeirituTable::k200}) {
        double previous = 2.0;
        for (int life = 2; life <= kMaxTaiyou; ++life) {
            const TSyokyakuRituRec r = SyokyakuRitu(table, life);
            ASSERT_EQ(r.Taiyou, life);
            EXPECT_LE(r.TeirituNew, previous) << life;
            EXPECT_GT(r.TeirituNew, r.TeigakuNew) << life;
            previous = r.TeirituNew;
        }
    }
}

// Every life from 3 to 100 carries both regimes' revised and guarantee rates, never a revised rate
// below the declining-balance rate (a swapped column would break this), and the old straight-line
// rate never exceeds the new one.
TEST(RateTables, NewRegimesAreCompleteAndOldStraightLineNeverExceedsNew) {
    for (TTeirituTable table : {TTeirituTable::k250, TTeirituTable::k200}) {
        for (int life = 3; life <= kMaxTaiyou; ++life) {
            const TSyokyakuRituRec r = SyokyakuRitu(table, life);
            EXPECT_GT(r.Hosyou, 0) << life;
            EXPECT_LT(r.Hosyou, r.TeirituNew) << life;
            EXPECT_GE(r.Kaitei, r.TeirituNew) << life;
            EXPECT_LE(r.TeigakuOld, r.TeigakuNew) << life;
        }
    }
}

TEST(RateTables, LivesOutsideTheTableGiveZero) {
    for (int life : {-1, 0, 1, 101, 500}) {
        const TSyokyakuRituRec r = SyokyakuRitu(TTeirituTable::k200, life);
        EXPECT_EQ(r.TeigakuNew, 0) << life;
        EXPECT_EQ(r.TeirituNew, 0) << life;
        EXPECT_EQ(r.TeirituOld, 0) << life;
    }
}

// --- Every value against its rule ----------------------------------------------------------------

// Rates of three decimals as whole thousandths, so that the rules below are integer arithmetic.
long long Th(double rate) { return std::llround(rate * 1000.0); }

// 1 - 0.1^(1 / life) in ten-thousandths, rounded half up.
long long OldDecliningTenThousandths(int life) {
    const long double exact = 1.0L - std::pow(0.1L, 1.0L / life);
    return std::llround(exact * 10000.0L);
}

TEST(RateTables, EveryColumnFollowsItsRule) {
    for (int n = 2; n <= kMaxTaiyou; ++n) {
        SCOPED_TRACE("life " + std::to_string(n));
        const TSyokyakuRituRec r250 = SyokyakuRitu(TTeirituTable::k250, n);
        const TSyokyakuRituRec r200 = SyokyakuRitu(TTeirituTable::k200, n);

        // New straight line: 1 / n rounded up to three decimals. Both tables carry the same column.
        EXPECT_EQ(Th(r250.TeigakuNew), (1000 + n - 1) / n);
        EXPECT_EQ(Th(r200.TeigakuNew), (1000 + n - 1) / n);
        // 250 % and 200 %: 2.5 / n (at most 1.000) and 2 / n, rounded half up.
        EXPECT_EQ(Th(r250.TeirituNew), std::min(1000, (5000 + n) / (2 * n)));
        EXPECT_EQ(Th(r200.TeirituNew), (4000 + n) / (2 * n));

        // Old straight line: 1 / n truncated up to life 20; from 21, 1 / n cut to four decimals
        // and rounded up to three.
        const long long oldStraight = n <= 20 ? 1000 / n : (10000 / n + 9) / 10;
        EXPECT_EQ(Th(r250.TeigakuOld), oldStraight);
        EXPECT_EQ(Th(r200.TeigakuOld), oldStraight);

        // Old declining balance: 1 - 0.1^(1 / n) to four decimals, then to three (both half up).
        const long long oldDeclining = (OldDecliningTenThousandths(n) + 5) / 10;
        EXPECT_EQ(Th(r250.TeirituOld), oldDeclining);
        EXPECT_EQ(Th(r200.TeirituOld), oldDeclining);
    }
}

// Rounding the exact old declining-balance rate once departs from the table at these lives, and
// only at these: 24 and 34 are in the published table, the others lie in lives 51-100, where the
// table carries the double rounding that reproduces the published lives.
TEST(RateTables, OldDecliningBalanceDepartsFromASingleRoundingAtKnownLives) {
    const std::set<int> departures = {24, 34, 62, 72, 77, 93, 97};
    for (int n = 2; n <= kMaxTaiyou; ++n) {
        const long double exact = 1.0L - std::pow(0.1L, 1.0L / n);
        const long long once = std::llround(exact * 1000.0L);
        const long long table = Th(SyokyakuRitu(TTeirituTable::k250, n).TeirituOld);
        if (departures.count(n) != 0) {
            EXPECT_EQ(table, once + 1) << n;
        } else {
            EXPECT_EQ(table, once) << n;
        }
    }
}

// The revised and guarantee rates of each declining-balance table. The guarantee rate fixes the
// year j in which the declining-balance amount r x (1 - r)^(j - 1) (per yen of cost) first falls
// below the guarantee amount; the revised rate must be the new straight-line rate of the n - j + 1
// years that then remain (1 / those years rounded up, 1.000 for the last year). The plain rule
// switches in the first year k in which r < 1 / (n - k + 1); the tables switch one year earlier at
// the listed lives.
TEST(RateTables, RevisedAndGuaranteeRatesAgreeOnTheSwitchYear) {
    struct Table {
        TTeirituTable table;
        std::set<int> earlier;
    };
    std::set<int> earlier200 = {73, 74, 75};
    for (int n = 82; n <= 100; ++n) earlier200.insert(n);
    for (const Table& t :
         {Table{TTeirituTable::k250, {91, 92, 93, 94}}, Table{TTeirituTable::k200, earlier200}}) {
        for (int n = 3; n <= kMaxTaiyou; ++n) {
            SCOPED_TRACE(std::string(t.table == TTeirituTable::k250 ? "250 %" : "200 %") + " life " +
                         std::to_string(n));
            const TSyokyakuRituRec r = SyokyakuRitu(t.table, n);
            const long long rate = Th(r.TeirituNew);
            int k = 1;
            while (rate * (n - k + 1) >= 1000) ++k;
            int j = 1;
            double book = 1.0;
            while (r.TeirituNew * book >= r.Hosyou) {
                book *= 1.0 - r.TeirituNew;
                ++j;
            }
            EXPECT_EQ(j, t.earlier.count(n) != 0 ? k - 1 : k);
            const int remaining = n - j + 1;
            EXPECT_EQ(Th(r.Kaitei), (1000 + remaining - 1) / remaining);
        }
    }
}

}  // namespace
}  // namespace karuneo::statements
