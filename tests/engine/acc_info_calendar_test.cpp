// The periods that the basic settings derive when a data set is read agree with the accounting
// calendar that the engine computes with: the data module keeps its own small copy of that
// arithmetic, as it may not use the engine.
#include <gtest/gtest.h>

#include "data/acc_info.h"
#include "engine/calendar.h"
#include "support/data_module_fixture.h"

namespace karuneo::data::test {
namespace {

// Each test gets a fresh system database, and the data module's basic settings are reset before
// and after, so no test sees values left by another.
class AccInfoCalendarTest : public DataModuleTest {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // The skip comes before the base SetUp, so a sanitizer build creates no database for these
        // tests.
        GTEST_SKIP() << "the embedded database engine is not run under the sanitizers";
#endif
        DataModuleTest::SetUp();
        dm.AccInf = TACCINF{};
        makeSystemDatabase();
        ASSERT_TRUE(dm.fnAccDefConnected());
    }
    void TearDown() override {
        dm.AccInf = TACCINF{};
        DataModuleTest::TearDown();
    }
};

TEST_F(AccInfoCalendarTest, DerivedPeriodsAgreeWithTheAccountingCalendar) {
    struct Case {
        int sime, kaisino;
        Date kishu, kaisi, today;
    };
    // Each case gives a closing day, a starting month number, a year start, a KAISI date and the
    // day passed to the read; the fourth case puts that day a month past the year, the last a day
    // before it begins.
    const Case cases[] = {
        {99, 1, EncodeDateOrZero(2023, 1, 1), EncodeDateOrZero(2023, 1, 1), EncodeDateOrZero(2023, 12, 31)},
        {25, 7, EncodeDateOrZero(2023, 4, 1), EncodeDateOrZero(2023, 10, 26), EncodeDateOrZero(2023, 6, 26)},
        {10, 12, EncodeDateOrZero(2022, 10, 11), EncodeDateOrZero(2023, 9, 5), EncodeDateOrZero(2023, 1, 10)},
        {99, 3, EncodeDateOrZero(2023, 1, 1), EncodeDateOrZero(2023, 3, 1), EncodeDateOrZero(2024, 2, 1)},
        {28, 12, EncodeDateOrZero(2023, 1, 1), EncodeDateOrZero(2023, 1, 1), EncodeDateOrZero(2022, 12, 31)},
    };
    ASSERT_TRUE(dm.fnAccDatConnected({}, makeUserDatabase("d1", true, 2, 1)));
    for (const auto& c : cases) {
        // Failures are labelled with closing day times 100 plus the month number, e.g. 2507 for
        // the second case.
        SCOPED_TRACE(c.sime * 100 + c.kaisino);
        db::Transaction tr(dm.IBDatabaseDAT);
        tr.start();
        // The UPDATE has no WHERE, so it rewrites every row; it is committed before the read so
        // fnGetAccInfo sees this case's values, not the last one's.
        db::Statement up(dm.IBDatabaseDAT, tr, "UPDATE ACCDEF1 SET SIME=:S, KAISINO=:K, KISHU=:A, KAISI=:B");
        up.setInt("S", c.sime);
        up.setInt("K", c.kaisino);
        up.setDate("A", c.kishu);
        up.setDate("B", c.kaisi);
        up.execute();
        tr.commit();
        ASSERT_TRUE(fnGetAccInfo(dm, c.today));
        const TACCINF& a = dm.AccInf;
        // Each field is recomputed by the engine's calendar from the same inputs; PeriodOfDate
        // gets the day as both dates and no flag.
        EXPECT_EQ(a.StartPeriodIndex, MonthToPeriodIndex(c.kaisino));
        EXPECT_EQ(a.CurrentPeriod, PeriodOfDate(c.sime, false, c.today, c.today, c.kishu));
        EXPECT_EQ(a.MonthsToKaisi, MonthsBetween(c.sime, c.kaisi, c.kishu));
        EXPECT_EQ(a.MonthsToToday, MonthsBetween(c.sime, c.today, c.kishu));
    }
}

}  // namespace
}  // namespace karuneo::data::test
