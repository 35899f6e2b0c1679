// The two database scripts run through the script runner into real embedded databases, and their
// procedures give what the readers rely on: the balance source of the financial statements in
// both tax modes, the data list slots and the event log.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "admin/schema_text.h"
#include "core/amount.h"
#include "db/database.h"
#include "db/script.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "support/embedded_params.h"
#include "support/temp_dir.h"

namespace karuneo {
namespace {

// A tiny sole proprietor's books, fiscal year 2024, kept from the first month (KAISINO 1). The
// procedure returns KISHU0 and the ZANP columns whatever the start month, so they are filled
// here too; the tax of the months before a later start is in the mid-year book further down.
//
// Statement lines (EXTERKS) and the accounts attached to them:
//   REC 1  1100/1  "現金"      101 cash                    caption -> codes "-"
//   REC 2  1100/2  "預金"      102 and 103, two accounts   sums both, class from 103
//   REC 3  1100/9  (blank)     201 input tax               own name and codes
//   REC 12 2100/6  (blank)     301 output tax              sorts before REC 5 by KGROUP
//   REC 5  4100/1  (blank)     401 sales
//   REC 6  5200/1  "仕入金額"  501 purchases
//   REC 7  6100/17 (blank)     601, which has no opening row -> line not returned
//   REC 8  6100/18 (blank)     no account                    -> line not returned
//
// Movements (tax-exclusive part + tax part):
//   cash      period 1: debit 108,000, credit 32,400 (no tax part)
//   sales     period 1: credit 100,000 + 8,000; period 5: credit 50,000 + 4,000 and a
//             return, debit 10,000 + 800
//   purchases period 1: debit 30,000 + 2,400
//   output tax period 16: its own debit 500
// Tax totals (KAMOKU_TAX) match those tax parts: class 1 (output) period 1 credit 8,000,
// period 5 debit 800 and credit 4,000; class 2 (input) period 1 debit 2,400.
//
// Previous year and the months before the books (KAMOKU_PZ, net + tax):
//   sales      MNUM -15 (previous period 1) 90,000 + 7,200, MNUM 0 (previous period 16) 1,000,
//              MNUM 1 (this year, period 1) 5,000 + 400
//   output tax MNUM -15: 0 + 300 (a tax account keeps its own tax)
//   cash       MNUM 1..4: 1,000, 2,000, 3,000, 4,000, and openings KISHU1 80,000 (previous
//              year), KISHU0 90,000 (this year), KAISIZAN 100,000 = 90,000 + 10,000
constexpr const char* kBook = R"SQL(
INSERT INTO ACCDEF1 (REC, SHOUGOU, KISHU, KIMATU, KAISI, KAISINO)
  VALUES (1, 'テスト商店', '2024-01-01', '2024-12-31', '2024-01-01', 1);
INSERT INTO ACCDEF2 (KNAME, KCODE) VALUES ('仮払消費税', '201');
INSERT INTO ACCDEF2 (KNAME, KCODE) VALUES ('仮受消費税', '301');

INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (1, '1100', 1, '現金');
INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (2, '1100', 2, '預金');
INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (3, '1100', 9, '');
INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (12, '2100', 6, '  ');
INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (5, '4100', 1, '');
INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (6, '5200', 1, '仕入金額');
INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (7, '6100', 17, '');
INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (8, '6100', 18, '');

INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, BPFLG, DAC, EXT1_KS)
  VALUES ('101', '1001', '現金', '1100', '1110', 'B', 1, 1);
INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, BPFLG, DAC, EXT1_KS)
  VALUES ('103', '1003', '当座預金', '1100', '1130', 'B', 4, 2);
INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, BPFLG, DAC, EXT1_KS)
  VALUES ('102', '1002', '普通預金', '1100', '1120', 'B', 1, 2);
INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, BPFLG, DAC, EXT1_KS)
  VALUES ('201', '1501', '仮払消費税', '1100', '1370', 'B', 1, 3);
INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, BPFLG, DAC, EXT1_KS)
  VALUES ('301', '2501', '仮受消費税', '2100', '2170', 'B', 2, 12);
INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, BPFLG, DAC, EXT1_KS)
  VALUES ('401', '4001', '売上', '4100', '4110', 'P', 2, 5);
INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, BPFLG, DAC, EXT1_KS)
  VALUES ('501', '5001', '仕入', '5200', '5210', 'P', 1, 6);
INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, BPFLG, DAC, EXT1_KS)
  VALUES ('601', '6001', '消耗品費', '6100', '6110', 'P', 1, 7);

INSERT INTO KAMOKU_SZ (KCODE, KAISIZAN, KISHU0, KISHU1) VALUES ('101', 100000, 90000, 80000);
INSERT INTO KAMOKU_SZ (KCODE, KAISIZAN) VALUES ('102', 50000);
INSERT INTO KAMOKU_SZ (KCODE, KAISIZAN) VALUES ('103', 20000);
INSERT INTO KAMOKU_SZ (KCODE) VALUES ('201');
INSERT INTO KAMOKU_SZ (KCODE) VALUES ('301');
INSERT INTO KAMOKU_SZ (KCODE) VALUES ('401');
INSERT INTO KAMOKU_SZ (KCODE) VALUES ('501');

INSERT INTO KAMOKU_MS (KCODE, MNUM, KAR_NUK, KAS_NUK) VALUES ('101', 1, 108000, 32400);
INSERT INTO KAMOKU_MS (KCODE, MNUM, KAS_NUK, KAS_TAX) VALUES ('401', 1, 100000, 8000);
INSERT INTO KAMOKU_MS (KCODE, MNUM, KAR_NUK, KAR_TAX, KAS_NUK, KAS_TAX)
  VALUES ('401', 5, 10000, 800, 50000, 4000);
INSERT INTO KAMOKU_MS (KCODE, MNUM, KAR_NUK, KAR_TAX) VALUES ('501', 1, 30000, 2400);
INSERT INTO KAMOKU_MS (KCODE, MNUM, KAR_NUK) VALUES ('301', 16, 500);
INSERT INTO KAMOKU_MS (KCODE, MNUM, KAR_NUK, KAR_TAX) VALUES ('601', 1, 999, 79);

INSERT INTO KAMOKU_TAX (MNUM, KKUBUN, KAS_NUK, KAS_TAX) VALUES (1, 1, 100000, 8000);
INSERT INTO KAMOKU_TAX (MNUM, KKUBUN, KAR_NUK, KAR_TAX, KAS_NUK, KAS_TAX)
  VALUES (5, 1, 10000, 800, 50000, 4000);
INSERT INTO KAMOKU_TAX (MNUM, KKUBUN, KAR_NUK, KAR_TAX) VALUES (1, 2, 30000, 2400);

INSERT INTO KAMOKU_PZ (KCODE, MNUM, NUKIZAN, ZEIGAKU) VALUES ('401', -15, 90000, 7200);
INSERT INTO KAMOKU_PZ (KCODE, MNUM, NUKIZAN, ZEIGAKU) VALUES ('401', 0, 1000, 0);
INSERT INTO KAMOKU_PZ (KCODE, MNUM, NUKIZAN, ZEIGAKU) VALUES ('401', 1, 5000, 400);
INSERT INTO KAMOKU_PZ (KCODE, MNUM, NUKIZAN, ZEIGAKU) VALUES ('301', -15, 0, 300);
INSERT INTO KAMOKU_PZ (KCODE, MNUM, NUKIZAN) VALUES ('101', 1, 1000);
INSERT INTO KAMOKU_PZ (KCODE, MNUM, NUKIZAN) VALUES ('101', 2, 2000);
INSERT INTO KAMOKU_PZ (KCODE, MNUM, NUKIZAN) VALUES ('101', 3, 3000);
INSERT INTO KAMOKU_PZ (KCODE, MNUM, NUKIZAN) VALUES ('101', 4, 4000);
)SQL";

// One row of the balance source, every column by name.
struct SourceRow {
    std::map<std::string, std::string> text;
    std::map<std::string, int> number;
    std::map<std::string, Amount> amount;
};

std::string Column(const char* prefix, int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%02d", prefix, n);
    return buf;
}

std::vector<std::string> AmountColumns() {
    std::vector<std::string> names = {"KAISIZAN", "KISHU1", "KISHU0"};
    for (int n = 1; n <= 16; ++n) {
        names.push_back(Column("KAR", n));
        names.push_back(Column("KAS", n));
    }
    for (int n = 0; n <= 15; ++n) names.push_back(Column("ZANM", n));
    for (int n = 1; n <= 15; ++n) names.push_back(Column("ZANP", n));
    return names;
}

Amount Yen(std::int64_t yen) { return Amount::fromYen(yen); }

class BalanceSourceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<test::TempDir>();
        db_ = std::make_unique<db::Database>(
            db::Database::create((dir_->path() / "qxacc.fdb").string(), test::EmbeddedParams()));
        db::ExecuteScript(*db_, schema::UserSchemaSql());
        db::ExecuteScript(*db_, kBook);
    }
    static void TearDownTestSuite() {
        db_.reset();
        dir_.reset();
    }

    static std::vector<SourceRow> Load(int tax, int zentax) { return LoadFrom(*db_, tax, zentax); }
    // The rows of SP_SISANHYO_KESSAN in the order the procedure gives them.
    static std::vector<SourceRow> LoadFrom(db::Database& db, int tax, int zentax) {
        db::Transaction tr(db, db::TransactionKind::Snapshot);
        tr.start();
        db::Statement st(db, tr, "SELECT * FROM SP_SISANHYO_KESSAN( :TAX , :ZENTAX ) ");
        st.setInt("TAX", tax);
        st.setInt("ZENTAX", zentax);
        std::vector<SourceRow> rows;
        st.open();
        while (st.fetch()) {
            SourceRow row;
            for (const char* name : {"GROUPM1", "GROUPM2", "USERCODE", "KCODE", "KNAME", "BSPL"}) {
                row.text[name] = st[name].asString();
            }
            for (const char* name : {"MSTREC", "SUBREC", "TAISHAKU"}) row.number[name] = st[name].asInt();
            for (const std::string& name : AmountColumns()) row.amount[name] = st[name].asAmount();
            rows.push_back(std::move(row));
        }
        tr.commit();
        return rows;
    }

    static const SourceRow& Line(const std::vector<SourceRow>& rows, int mstrec) {
        for (const SourceRow& row : rows) {
            if (row.number.at("MSTREC") == mstrec) return row;
        }
        throw std::runtime_error("statement line " + std::to_string(mstrec) + " not returned");
    }
    // The line refers into the rows: rows that die at the end of the statement would leave it
    // dangling.
    static const SourceRow& Line(std::vector<SourceRow>&& rows, int mstrec) = delete;

    static std::unique_ptr<test::TempDir> dir_;
    static std::unique_ptr<db::Database> db_;
};

std::unique_ptr<test::TempDir> BalanceSourceTest::dir_;
std::unique_ptr<db::Database> BalanceSourceTest::db_;

TEST_F(BalanceSourceTest, ReturnsLinesWithAccountsInGroupOrderWithTheirHeader) {
    std::vector<SourceRow> rows = Load(0, -1);

    // Lines 7 (its only account has no opening row) and 8 (no account) are left out; line 12
    // sorts by its group before line 5.
    std::vector<int> order;
    for (const SourceRow& row : rows) order.push_back(row.number.at("MSTREC"));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 12, 5, 6}));

    struct Expected {
        int mstrec;
        const char* groupm1;
        const char* groupm2;
        int subrec;
        const char* usercode;
        const char* kcode;
        const char* kname;
        const char* bspl;
        int taishaku;
        std::int64_t kaisizan;
    };
    const Expected cases[] = {
        // A caption hides the account's codes even for a single account.
        {1, "1100", "1110", 1, "-", "-", "現金", "B", 1, 100000},
        // Two accounts: openings summed, groups and class from the last in KCODE order (103).
        {2, "1100", "1130", 2, "-", "-", "預金", "B", 4, 70000},
        // A blank caption shows the single account under its own name and codes.
        {3, "1100", "1370", 9, "1501", "201", "仮払消費税", "B", 1, 0},
        // A caption of blanks counts as blank.
        {12, "2100", "2170", 6, "2501", "301", "仮受消費税", "B", 2, 0},
        {5, "4100", "4110", 1, "4001", "401", "売上", "P", 2, 0},
        {6, "5200", "5210", 1, "-", "-", "仕入金額", "P", 1, 0},
    };
    for (const Expected& e : cases) {
        SCOPED_TRACE("line " + std::to_string(e.mstrec));
        const SourceRow& row = Line(rows, e.mstrec);
        EXPECT_EQ(row.text.at("GROUPM1"), e.groupm1);
        EXPECT_EQ(row.text.at("GROUPM2"), e.groupm2);
        EXPECT_EQ(row.number.at("SUBREC"), e.subrec);
        EXPECT_EQ(row.text.at("USERCODE"), e.usercode);
        EXPECT_EQ(row.text.at("KCODE"), e.kcode);
        EXPECT_EQ(row.text.at("KNAME"), e.kname);
        EXPECT_EQ(row.text.at("BSPL"), e.bspl);
        EXPECT_EQ(row.number.at("TAISHAKU"), e.taishaku);
        EXPECT_EQ(row.amount.at("KAISIZAN"), Yen(e.kaisizan));
    }
}

TEST_F(BalanceSourceTest, TaxExclusiveMovesTheTaxToTheTaxAccounts) {
    std::vector<SourceRow> inclusive = Load(0, -1);
    std::vector<SourceRow> exclusive = Load(1, -1);

    struct Case {
        int mstrec;
        const char* column;
        std::int64_t inclusive;
        std::int64_t exclusive;
    };
    const Case cases[] = {
        {1, "KAR01", 108000, 108000},                                // cash has no tax part
        {1, "KAS01", 32400, 32400},   {5, "KAS01", 108000, 100000},  // sales lose their tax
        {5, "KAR05", 10800, 10000},   {5, "KAS05", 54000, 50000},
        {6, "KAR01", 32400, 30000},  // purchases too
        {12, "KAS01", 0, 8000},      // output tax takes class 1, on the side posted
        {12, "KAR05", 0, 800},        {12, "KAS05", 0, 4000},
        {12, "KAR16", 500, 500},  // and keeps its own posting
        {12, "KAR01", 0, 0},      // but never class 2
        {3, "KAR01", 0, 2400},    // input tax takes class 2
        {3, "KAS05", 0, 0},       // but never class 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("line ") + std::to_string(c.mstrec) + " " + c.column);
        EXPECT_EQ(Line(inclusive, c.mstrec).amount.at(c.column), Yen(c.inclusive));
        EXPECT_EQ(Line(exclusive, c.mstrec).amount.at(c.column), Yen(c.exclusive));
    }

    // Tax only moves between lines: per period, the debits and the credits of all lines add up
    // to the same totals in both modes.
    for (int n = 1; n <= 16; ++n) {
        for (const char* prefix : {"KAR", "KAS"}) {
            Amount in, ex;
            for (const SourceRow& row : inclusive) in += row.amount.at(Column(prefix, n));
            for (const SourceRow& row : exclusive) ex += row.amount.at(Column(prefix, n));
            EXPECT_EQ(in, ex) << Column(prefix, n);
        }
    }
}

TEST_F(BalanceSourceTest, PreviousYearAndMonthsBeforeTheBooks) {
    struct Case {
        int tax;
        int zentax;
        int mstrec;
        const char* column;
        std::int64_t expected;
    };
    const Case cases[] = {
        // The previous year only when asked for, tax part as the mode says.
        {0, 1, 5, "ZANM15", 97200},
        {1, 1, 5, "ZANM15", 90000},
        {0, -1, 5, "ZANM15", 0},
        {0, 1, 5, "ZANM00", 1000},
        {0, 1, 5, "ZANM14", 0},
        {0, 1, 1, "KISHU1", 80000},
        {0, -1, 1, "KISHU1", 0},
        // A tax account keeps its own tax in the previous year.
        {1, 1, 12, "ZANM15", 300},
        // The months before the books are always there (the link passes ZENTAX -1).
        {0, -1, 5, "ZANP01", 5400},
        {1, -1, 5, "ZANP01", 5000},
        {0, -1, 1, "KISHU0", 90000},
        {0, -1, 1, "ZANP01", 1000},
        {0, -1, 1, "ZANP04", 4000},
        {0, -1, 1, "ZANP05", 0},
        {0, 1, 1, "ZANP02", 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("TAX ") + std::to_string(c.tax) + " ZENTAX " + std::to_string(c.zentax) +
                     " line " + std::to_string(c.mstrec) + " " + c.column);
        const std::vector<SourceRow> rows = Load(c.tax, c.zentax);
        EXPECT_EQ(Line(rows, c.mstrec).amount.at(c.column), Yen(c.expected));
    }

    // Books beginning in month 4: the fiscal-year opening and the four periods before the
    // books add up to the opening of the books.
    const std::vector<SourceRow> rows = Load(0, -1);
    const SourceRow& cash = Line(rows, 1);
    Amount sum = cash.amount.at("KISHU0");
    for (int n = 1; n <= 4; ++n) sum += cash.amount.at(Column("ZANP", n));
    EXPECT_EQ(sum, cash.amount.at("KAISIZAN"));
}

TEST_F(BalanceSourceTest, WithoutTaxAccountsTaxExclusiveOnlyDropsTheTax) {
    // Books whose system-account table names no tax accounts (removed inside a transaction
    // that is rolled back): the tax parts disappear and no line receives them.
    db::Transaction tr(*db_);
    tr.start();
    db::Statement remove(*db_, tr, "DELETE FROM ACCDEF2");
    remove.execute();
    db::Statement st(*db_, tr,
                     "SELECT MSTREC, KAS01, KAR01 FROM SP_SISANHYO_KESSAN(1, -1) WHERE MSTREC IN (3, 5, 12)");
    std::map<int, std::pair<Amount, Amount>> got;
    st.open();
    while (st.fetch()) got[st["MSTREC"].asInt()] = {st["KAR01"].asAmount(), st["KAS01"].asAmount()};
    tr.rollback();

    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got.at(5).second, Yen(100000));
    EXPECT_EQ(got.at(12).second, Yen(0));
    EXPECT_EQ(got.at(3).first, Yen(0));
}

// Books that begin in month 4 (KAISINO 4: periods 1 to 4 lie before them), kept the way a year
// begun in January would have been cut at the start:
//   period 1, before the books: sales 100,000 + 8,000 tax, purchases 30,000 + 2,400, all in cash;
//     so KAMOKU_PZ MNUM 1 holds net and tax by nature, KAISIZAN the balance at the start (cash
//     90,000 + 108,000 - 32,400 = 165,600 with KISHU0 90,000; sales 108,000; purchases 32,400),
//     and KAMOKU_TAX period 1 the tax of those openings by class (output 8,000, input 2,400);
//   period 5, in the books: sales 50,000 + 4,000 in cash.
constexpr const char* kMidYearBook = R"SQL(
INSERT INTO ACCDEF1 (REC, SHOUGOU, KISHU, KIMATU, KAISI, KAISINO)
  VALUES (1, 'テスト商店', '2024-01-01', '2024-12-31', '2024-04-01', 4);
INSERT INTO ACCDEF2 (KNAME, KCODE) VALUES ('仮払消費税', '201');
INSERT INTO ACCDEF2 (KNAME, KCODE) VALUES ('仮受消費税', '301');
INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (1, '1100', 1, '現金');
INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (3, '1100', 9, '');
INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (12, '2100', 6, '');
INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (5, '4100', 1, '');
INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (6, '5200', 1, '');
INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, BPFLG, DAC, EXT1_KS)
  VALUES ('101', '1001', '現金', '1100', '1110', 'B', 1, 1);
INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, BPFLG, DAC, EXT1_KS)
  VALUES ('201', '1501', '仮払消費税', '1100', '1370', 'B', 1, 3);
INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, BPFLG, DAC, EXT1_KS)
  VALUES ('301', '2501', '仮受消費税', '2100', '2170', 'B', 3, 12);
INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, BPFLG, DAC, EXT1_KS)
  VALUES ('401', '4001', '売上', '4100', '4110', 'P', 3, 5);
INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, BPFLG, DAC, EXT1_KS)
  VALUES ('501', '5001', '仕入', '5200', '5210', 'P', 1, 6);
INSERT INTO KAMOKU_SZ (KCODE, KAISIZAN, KISHU0) VALUES ('101', 165600, 90000);
INSERT INTO KAMOKU_SZ (KCODE) VALUES ('201');
INSERT INTO KAMOKU_SZ (KCODE) VALUES ('301');
INSERT INTO KAMOKU_SZ (KCODE, KAISIZAN) VALUES ('401', 108000);
INSERT INTO KAMOKU_SZ (KCODE, KAISIZAN) VALUES ('501', 32400);
INSERT INTO KAMOKU_PZ (KCODE, MNUM, NUKIZAN, ZEIGAKU) VALUES ('101', 1, 75600, 0);
INSERT INTO KAMOKU_PZ (KCODE, MNUM, NUKIZAN, ZEIGAKU) VALUES ('401', 1, 100000, 8000);
INSERT INTO KAMOKU_PZ (KCODE, MNUM, NUKIZAN, ZEIGAKU) VALUES ('501', 1, 30000, 2400);
INSERT INTO KAMOKU_MS (KCODE, MNUM, KAR_NUK) VALUES ('101', 5, 54000);
INSERT INTO KAMOKU_MS (KCODE, MNUM, KAS_NUK, KAS_TAX) VALUES ('401', 5, 50000, 4000);
INSERT INTO KAMOKU_TAX (MNUM, KKUBUN, KAS_NUK, KAS_TAX) VALUES (1, 1, 100000, 8000);
INSERT INTO KAMOKU_TAX (MNUM, KKUBUN, KAR_NUK, KAR_TAX) VALUES (1, 2, 30000, 2400);
INSERT INTO KAMOKU_TAX (MNUM, KKUBUN, KAS_NUK, KAS_TAX) VALUES (5, 1, 50000, 4000);
)SQL";

class MidYearSourceTest : public BalanceSourceTest {
protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<test::TempDir>();
        db_ = std::make_unique<db::Database>(
            db::Database::create((dir_->path() / "qxacc.fdb").string(), test::EmbeddedParams()));
        db::ExecuteScript(*db_, schema::UserSchemaSql());
        db::ExecuteScript(*db_, kMidYearBook);
    }
    static void TearDownTestSuite() {
        db_.reset();
        dir_.reset();
    }
    static std::vector<SourceRow> Load(int tax) { return LoadFrom(*db_, tax, -1); }

    static std::unique_ptr<test::TempDir> dir_;
    static std::unique_ptr<db::Database> db_;
};

std::unique_ptr<test::TempDir> MidYearSourceTest::dir_;
std::unique_ptr<db::Database> MidYearSourceTest::db_;

TEST_F(MidYearSourceTest, TaxExclusiveOpeningsLeaveTheirTaxWithTheTaxAccounts) {
    const std::vector<SourceRow> inclusive = Load(0), exclusive = Load(1);
    struct Case {
        int mstrec;
        const char* column;
        std::int64_t inclusive, exclusive;
    };
    const Case cases[] = {
        {5, "KAISIZAN", 108000, 100000},  // sales lose the tax of the months before the books
        {5, "ZANP01", 108000, 100000},
        {5, "KAS05", 54000, 50000},
        {6, "KAISIZAN", 32400, 30000},  // purchases too
        {6, "ZANP01", 32400, 30000},
        {12, "KAISIZAN", 0, 8000},  // the output tax receives class 1 of those months
        {12, "ZANP01", 0, 8000},
        {12, "KAS01", 0, 0},       // in its opening, not as a movement of the books
        {12, "KAS05", 0, 4000},    // and the books' own tax as before
        {3, "KAISIZAN", 0, 2400},  // the input tax class 2
        {3, "ZANP01", 0, 2400},
        {3, "KAR01", 0, 0},
        {1, "KAISIZAN", 165600, 165600},  // cash carried no tax
        {1, "KISHU0", 90000, 90000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("line ") + std::to_string(c.mstrec) + " " + c.column);
        EXPECT_EQ(Line(inclusive, c.mstrec).amount.at(c.column), Yen(c.inclusive));
        EXPECT_EQ(Line(exclusive, c.mstrec).amount.at(c.column), Yen(c.exclusive));
    }
    // In both views the months before the books balance, and explain each opening.
    for (const auto* rows : {&inclusive, &exclusive}) {
        Amount debitSigned;
        for (const SourceRow& row : *rows) {
            const Amount moved = row.amount.at("KAISIZAN") - row.amount.at("KISHU0");
            Amount detail;
            for (int n = 1; n <= 4; ++n) detail += row.amount.at(Column("ZANP", n));
            EXPECT_EQ(moved, detail) << "line " << row.number.at("MSTREC");
            const int cls = row.number.at("TAISHAKU");
            debitSigned += (cls == 1 || cls == 4) ? moved : -moved;
        }
        EXPECT_EQ(debitSigned, Amount());
    }
}

// ------------------------------------------------------------------------------------------------
// System database

class SystemSchemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = db::Database::create((dir_.path() / "qxaccdef.fdb").string(), test::EmbeddedParams());
        db::ExecuteScript(db_, schema::SystemSchemaSql());
    }

    struct Slot {
        int rec;
        std::string path;
        bool operator==(const Slot&) const = default;
        friend void PrintTo(const Slot& s, std::ostream* os) { *os << s.rec << " " << s.path; }
    };

    std::vector<Slot> InsertSlots(int place, const std::string& path, int maxcnt) {
        db::Transaction tr(db_);
        tr.start();
        db::Statement st(db_, tr, "SELECT REC, PATH FROM SP_DATALIST_INSERT(:REC,:PATH,:MAXCNT)");
        st.setInt("REC", place);
        st.setString("PATH", path);
        st.setInt("MAXCNT", maxcnt);
        std::vector<Slot> slots;
        st.open();
        while (st.fetch()) slots.push_back({st["REC"].asInt(), st["PATH"].asString()});
        tr.commit();
        return slots;
    }

    std::vector<Slot> Rows(const std::string& sql) {
        db::Transaction tr(db_);
        tr.start();
        db::Statement st(db_, tr, sql);
        std::vector<Slot> rows;
        st.open();
        while (st.fetch()) rows.push_back({st["REC"].asInt(), st["PASNAME"].asString()});
        tr.commit();
        return rows;
    }

    test::TempDir dir_;
    db::Database db_;
};

TEST_F(SystemSchemaTest, DataListSlotsAreCreatedUpToTheListSize) {
    const std::string base = "/srv/karuneo/data";
    EXPECT_EQ(InsertSlots(0, base, 3),
              (std::vector<Slot>{{1, base + "/0001"}, {2, base + "/0002"}, {3, base + "/0003"}}));
    // A second run only adds what is missing, and a smaller size adds nothing.
    EXPECT_EQ(InsertSlots(0, base, 5), (std::vector<Slot>{{4, base + "/0004"}, {5, base + "/0005"}}));
    EXPECT_TRUE(InsertSlots(0, base, 2).empty());

    EXPECT_EQ(Rows("SELECT REC, PASNAME FROM DATALIST ORDER BY REC"),
              (std::vector<Slot>{{1, base + "/0001"},
                                 {2, base + "/0002"},
                                 {3, base + "/0003"},
                                 {4, base + "/0004"},
                                 {5, base + "/0005"}}));

    // Every slot is an empty area of operator group 10000 with the zero date.
    db::Transaction tr(db_);
    tr.start();
    db::Statement st(db_, tr,
                     "SELECT COUNT(*) AS N FROM DATALIST WHERE GROUPID = 10000 AND ENTTEXT = '' AND "
                     "SHOUGOU = '' AND NETDRIVE = 0 AND DATATYPE = 0 AND CODETYPE = 0 AND NENDO = 0 AND "
                     "KISHU = '1899-12-30' AND KIMATU = '1899-12-30'");
    st.open();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st["N"].asInt(), 5);
    tr.commit();
}

TEST_F(SystemSchemaTest, DataPlaceSlotsGoToTheExtendedListOfThatPlace) {
    db::ExecuteScript(db_, "INSERT INTO DATAPLACEMAN (REC, NAME, PATH) VALUES (3, '支店', '/srv/sys03');");
    EXPECT_EQ(InsertSlots(3, "/srv/sys03", 2),
              (std::vector<Slot>{{1, "/srv/sys03/0001"}, {2, "/srv/sys03/0002"}}));
    EXPECT_EQ(Rows("SELECT REC, PASNAME FROM DATALIST_EX WHERE DATAPLACEREC = 3 ORDER BY REC"),
              (std::vector<Slot>{{1, "/srv/sys03/0001"}, {2, "/srv/sys03/0002"}}));
    EXPECT_TRUE(Rows("SELECT REC, PASNAME FROM DATALIST").empty());
    // Numbering is per place: place 0 starts from 1 on its own.
    EXPECT_EQ(InsertSlots(0, "/d", 1), (std::vector<Slot>{{1, "/d/0001"}}));
}

TEST_F(SystemSchemaTest, SlotFoldersUseTheLastFourDigits) {
    db::ExecuteScript(db_, "INSERT INTO DATALIST (REC, PASNAME) VALUES (9998, 'x');");
    EXPECT_EQ(InsertSlots(0, "/e", 10001),
              (std::vector<Slot>{{9999, "/e/9999"}, {10000, "/e/0000"}, {10001, "/e/0001"}}));
}

TEST_F(SystemSchemaTest, SetEventWritesOneRow) {
    db::Transaction tr(db_);
    tr.start();
    db::Statement put(db_, tr, "EXECUTE PROCEDURE SP_SETEVENT(:EVENTNO,:OPCODE,:TXT)");
    put.setInt("EVENTNO", 7);
    put.setInt("OPCODE", 100012);
    put.setString("TXT", "連動処理を開始しました");
    put.execute();
    tr.commit();

    tr.start();
    db::Statement get(db_, tr, "SELECT EVENTNO, OPCODE, TXT, EVENTDATE FROM EVENTLOG");
    get.open();
    ASSERT_TRUE(get.fetch());
    EXPECT_EQ(get["EVENTNO"].asInt(), 7);
    EXPECT_EQ(get["OPCODE"].asInt(), 100012);
    EXPECT_EQ(get["TXT"].asString(), "連動処理を開始しました");
    EXPECT_GT(get["EVENTDATE"].asDate(), 0.0);
    EXPECT_FALSE(get.fetch());
    tr.commit();
}

}  // namespace
}  // namespace karuneo
