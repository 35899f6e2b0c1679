// The era table of a run: the system database's, with the built-in table as the fallback.
#include "engine/era_table.h"

#include <gtest/gtest.h>

#include "support/data_module_fixture.h"

namespace karuneo {
namespace {

data::TGengoRow Row(const char* name, const char* sign, int y, int m, int d) {
    return {name, sign, EncodeDateOrZero(y, m, d), y};
}

std::vector<std::string> Names(const TGengoArray& eras) {
    std::vector<std::string> names;
    for (const TGengoRec& e : eras) names.push_back(e.name);
    return names;
}

TEST(EraTable, TheSystemDatabasesRowsWithNewerBuiltInErasInFront) {
    using V = std::vector<std::string>;
    // No row: the built-in table.
    EXPECT_EQ(Names(EraTableOf({})), (V{"令和", "平成", "昭和", "大正", "明治"}));
    // A table of the installation is taken as it is, a made-up newest era included.
    const auto madeUp = EraTableOf(
        {Row("架空", "K", 2031, 4, 1), Row("令和", "R", 2019, 5, 1), Row("平成", "H", 1989, 1, 8)});
    EXPECT_EQ(Names(madeUp), (V{"架空", "令和", "平成"}));
    EXPECT_EQ(madeUp[0].sign, "K");
    EXPECT_EQ(madeUp[0].start_year, 2031);
    EXPECT_EQ(madeUp[0].start_date, EncodeDateOrZero(2031, 4, 1));
    // A table written before the newest built-in era began gets that era in front.
    EXPECT_EQ(Names(EraTableOf({Row("平成", "H", 1989, 1, 8), Row("昭和", "S", 1926, 12, 25)})),
              (V{"令和", "平成", "昭和"}));
    // Conversions follow the table they are given.
    const TWarekiRec w = DateToWareki(EncodeDateOrZero(2032, 3, 15), madeUp);
    EXPECT_EQ(w.name, "架空");
    EXPECT_EQ(w.year, 2);
    EXPECT_EQ(DateToWareki(EncodeDateOrZero(2032, 3, 15)).name, "令和");
}

class EraTableRead : public data::test::DataModuleTest {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "the embedded database engine is not run under the sanitizers";
#endif
        DataModuleTest::SetUp();
    }
};

TEST_F(EraTableRead, AnEraAddedToTheSystemDatabaseIsHonoured) {
    // No system database: the built-in table, and nothing is reported.
    EXPECT_EQ(Names(ReadEraTable(dm)), Names(BuiltInGengo()));

    makeSystemDatabase();
    ASSERT_TRUE(dm.fnAccDefConnected());
    execDef(
        "INSERT INTO GENGO (GNAME, GSIGN, STARTDATE, YEAROFFSET) VALUES ('架空', 'K', '2031-04-01', 2031)");
    dm.IBDatabaseDEF.detach();
    // Not open: opened for the read and closed again.
    const TGengoArray read = ReadEraTable(dm);
    ASSERT_EQ(read.size(), 6u);
    EXPECT_EQ(read[0].name, "架空");
    EXPECT_EQ(read[0].sign, "K");
    EXPECT_EQ(read[1].name, "令和");
    EXPECT_FALSE(dm.IBDatabaseDEF.connected());
    // Open: read through the open connection, which stays open.
    ASSERT_TRUE(dm.fnAccDefConnected());
    EXPECT_EQ(ReadEraTable(dm)[0].name, "架空");
    EXPECT_TRUE(dm.IBDatabaseDEF.connected());
    // An empty table falls back to the built-in one.
    execDef("DELETE FROM GENGO");
    EXPECT_EQ(Names(ReadEraTable(dm)), Names(BuiltInGengo()));
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace karuneo
