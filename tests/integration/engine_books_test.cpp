// Generated books written into a real user database, loaded and computed through the engine, and
// checked against sums made here straight from the generated journal.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "admin/books.h"
#include "admin/books_kind.h"
#include "admin/chart.h"
#include "admin/journal_generator.h"
#include "admin/user_database.h"
#include "data/data_module.h"
#include "data/system_def.h"
#include "db/database_error.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "engine/balance_calc.h"
#include "engine/load_cache.h"
#include "engine/total_layout.h"
#include "engine/trial_balance.h"
#include "support/firebird_environment.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"

namespace karuneo::engine {
namespace {

using admin::Books;
using admin::BooksKind;

// Debits and credits of one account over the year, counted from the journal.
struct Sums {
    Amount debit, credit;
};

// What the journal says, per statement line: opening, debits and credits in one tax mode.
struct Expected {
    std::map<int, Amount> open, debit, credit;
    std::map<int, int> dac;             // class of the last account of the line in code order
    std::map<int, std::string> group2;  // GROUPM2 of that account
    std::map<int, char> bspl;
};

int AccountOf(const Books& b, const char* systemName) {
    for (const admin::SystemAccount& s : b.chart->systemAccounts)
        if (s.name == systemName) return b.chart->findCode(s.kcode);
    return -1;
}

Expected FromJournal(const Books& b, bool exclusive) {
    const auto& accounts = b.chart->accounts;
    std::vector<Sums> sums(accounts.size());
    const int outputTax = AccountOf(b, "仮受消費税");
    const int inputTax = AccountOf(b, "仮払消費税");
    for (const admin::JournalEntry& e : b.entries) {
        for (int k = 0; k < e.lineCount; ++k) {
            const admin::JournalLine& l = b.lines[static_cast<std::size_t>(e.firstLine + k)];
            const bool taxAccount = l.account == outputTax || l.account == inputTax;
            Amount own = l.net;
            if (!exclusive || taxAccount) own += l.tax;
            (l.side == admin::kDebit ? sums[l.account].debit : sums[l.account].credit) += own;
            if (exclusive && !taxAccount && !l.tax.isZero()) {
                // The tax part moves to the tax account of its kind, on the same side.
                const int to = l.taxCode / 100 < 5 ? outputTax : inputTax;
                (l.side == admin::kDebit ? sums[to].debit : sums[to].credit) += l.tax;
            }
        }
    }
    Expected x;
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        const admin::ChartAccount& a = accounts[i];
        const admin::StatementLine* line = b.chart->line(a.ext1ks);
        if (a.ext1ks == 0 || line == nullptr) continue;
        x.open[a.ext1ks] += b.opening[i];
        x.debit[a.ext1ks] += sums[i].debit;
        x.credit[a.ext1ks] += sums[i].credit;
    }
    // Class, group and kind of a line come from its last account in code order.
    std::map<int, std::string> lastCode;
    for (const admin::ChartAccount& a : accounts) {
        if (a.ext1ks == 0 || b.chart->line(a.ext1ks) == nullptr) continue;
        auto it = lastCode.find(a.ext1ks);
        if (it != lastCode.end() && it->second > std::string(a.kcode)) continue;
        lastCode[a.ext1ks] = std::string(a.kcode);
        x.dac[a.ext1ks] = a.dac;
        x.group2[a.ext1ks] = std::string(a.groupm2);
        x.bspl[a.ext1ks] = a.bpflg;
    }
    return x;
}

// The tax-exclusive split above must also explain the tax totals the generator stored.
TEST(EngineBooksJournal, TaxPartsAllArriveOnTheTaxAccounts) {
    const Books b = admin::GenerateBooks(BooksKind::General, 2023, 5, 300);
    Amount taxIn, taxOut;
    for (const admin::TaxTotal& t : b.taxTotals) (t.kkubun == 1 ? taxOut : taxIn) += t.karTax + t.kasTax;
    const Expected inc = FromJournal(b, false), exc = FromJournal(b, true);
    Amount moved;
    for (const auto& [line, d] : exc.debit)
        moved += (inc.debit.at(line) - d) + (inc.credit.at(line) - exc.credit.at(line));
    EXPECT_EQ(moved, Amount()) << "tax only moves between lines";
    EXPECT_GT(taxIn + taxOut, Amount());
}

// A user database made from generated books, open in the data module. With edge cases the books
// begin in the seventh month and hold accounts on the lines the profit totals collect themselves.
class BooksDatabase : public ::testing::Test {
protected:
    void open(BooksKind kind, bool edgeCases = false) {
        admin::GenerateOptions o;
        o.kind = kind;
        o.year = 2023;
        o.seed = 11;
        o.journalCount = 1500;
        o.edgeCases = edgeCases;
        books = admin::GenerateBooks(o);
        admin::CreateUserDatabase(dir.path() / "data", books);
        dm.IBDatabaseDAT.connect((dir.path() / "data" / "qxacc.fdb").string(), dm.ConnectionParams());
        settings.dataType = admin::DataTypeOf(kind);
        settings.codeType = admin::CodeTypeOf(kind);
        settings.kaisino = admin::StartMonthOf(o);
    }
    void TearDown() override { dm.IBDatabaseDAT.forceClose(); }

    karuneo::test::TempDir dir;
    data::TAppContext context;
    karuneo::test::ScriptedMessages messages{context};
    data::TDM dm{context};
    Books books;
    TLoadSettings settings;
};

struct BooksParam {
    BooksKind kind;
    bool edgeCases;
};

class EngineBooks : public BooksDatabase, public ::testing::WithParamInterface<BooksParam> {
protected:
    void SetUp() override { open(GetParam().kind, GetParam().edgeCases); }
};

// Books begun during the year keep the months before them in their openings, so over the whole
// year only the closing balances, the balance-sheet openings and the totals are the journal's; the
// debits and credits are those of the books.
TEST_P(EngineBooks, BalancesAndTotalsMatchTheJournalInBothTaxModes) {
    const bool sole = admin::IsSoleProprietor(GetParam().kind);
    const bool midYear = settings.kaisino > 1;
    for (int taxMode : {0, 1}) {
        SCOPED_TRACE(taxMode == 1 ? "tax-exclusive" : "tax-inclusive");
        const int count = GetBalanceLineCount(false);
        std::vector<TBALANCE> lines(count);
        std::vector<TQSORT> sort(count);
        TBalanceLoad load;
        ASSERT_NO_THROW(
            LoadKessanBalance(dm, lines, count - 1, sort, 0, 0, taxMode, 1, count - 1, settings, &load));
        EXPECT_FALSE(dm.IBTransactionDATSS.active());
        TCalcSettings cs{settings.dataType, settings.kaisino, false};
        EXPECT_EQ(pcBalanceSheet_Calcu(lines, count - 1, 0, kKindGiven, 1, 16, cs, nullptr), "");

        const Expected x = FromJournal(books, taxMode == 1);
        std::map<int, const TBALANCE*> byLine;
        for (int i = kFirstAccountLine; i <= load.lastFilled; ++i) byLine[lines[i].MSTREC] = &lines[i];
        EXPECT_EQ(byLine.size(), x.open.size()) << "one engine line per statement line with accounts";

        Amount assets, liabilities, sales, profit;
        const TBALANCE* carry = nullptr;
        for (const auto& [rec, open] : x.open) {
            SCOPED_TRACE("statement line " + std::to_string(rec));
            ASSERT_TRUE(byLine.count(rec));
            const TBALANCE& b = *byLine[rec];
            const int dac = x.dac.at(rec);
            const Amount close = open + ByNature(dac, x.debit.at(rec), x.credit.at(rec));
            const std::string& g = x.group2.at(rec);
            if (g == "3340") {
                // The retained-earnings carry is what closes the balance sheet, not its own books.
                carry = &b;
                continue;
            }
            if (!midYear || x.bspl.at(rec) == 'B') {
                EXPECT_EQ(b.RangeOpen, open);
            }
            if (!midYear) {
                EXPECT_EQ(b.RangeDebit, x.debit.at(rec));
                EXPECT_EQ(b.RangeCredit, x.credit.at(rec));
            }
            EXPECT_EQ(b.RangeClose, close);
            const Amount signedClose = AddsToTotal(dac) ? close : -close;
            if (g[0] == '1') assets += signedClose;
            if (g[0] == '2') liabilities += signedClose;
            if (g[0] == '4') sales += signedClose;
            if (x.bspl.at(rec) == 'P') profit += IsDebitNature(dac) ? -close : close;
        }
        auto total = [&](const char* code) { return lines[TotalIndex(code)].RangeClose; };
        EXPECT_EQ(total("1900"), assets);
        EXPECT_EQ(total("2800"), liabilities);
        EXPECT_EQ(total("4800"), sales);
        EXPECT_EQ(total("8400"), profit);
        EXPECT_EQ(total("3900"), total("1900"));
        // Each profit total also takes the lines of its own range (the edge cases' accounts).
        auto own = [&](const char* lower, const char* upper) {
            Amount a;
            for (int i = kFirstAccountLine; i <= load.lastFilled; ++i) {
                const std::string& g = lines[i].KMK.GROUPM2;
                if (g > lower && g < upper)
                    a += AddsToTotal(lines[i].KMK.TAISHAKU) ? lines[i].RangeClose : -lines[i].RangeClose;
            }
            return a;
        };
        EXPECT_EQ(total("5900"), total("4800") - total("5400") - own("5829", "5900"));
        EXPECT_EQ(total("6200"), total("5900") - total("6180") - own("6180", "6200"));
        EXPECT_EQ(total("7300"), total("6200") + total("7180") - total("7280") - own("7280", "7300"));
        EXPECT_EQ(total("8290"), total("7300") + total("8180") - total("8280") - own("8280", "8290"));
        if (GetParam().edgeCases && sole) {
            EXPECT_NE(own("5829", "5900") + own("6180", "6200") + own("7280", "7300") + own("8280", "8290"),
                      Amount())
                << "the edge cases post to the lines the profit totals collect";
        }
        if (carry != nullptr) {
            EXPECT_FALSE(sole);
            EXPECT_EQ(carry->RangeClose - carry->RangeOpen, profit) << "this year's income is carried";
            EXPECT_EQ(total("3800"), total("1900") - total("2800"));
        }
        if (sole) {
            // Balanced books: what assets exceed liabilities and capital by is the year's income.
            EXPECT_EQ(total("3480"), profit);
        }
        EXPECT_NE(total("1900"), Amount());
        EXPECT_NE(total("4800"), Amount());
    }
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(dm.Warnings.Empty()) << "the openings explain themselves";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EngineBooks,
    ::testing::Values(BooksParam{BooksKind::General, false}, BooksParam{BooksKind::RealEstate, false},
                      BooksParam{BooksKind::Agriculture, false}, BooksParam{BooksKind::Corporate, false},
                      BooksParam{BooksKind::General, true}, BooksParam{BooksKind::RealEstate, true},
                      BooksParam{BooksKind::Agriculture, true}, BooksParam{BooksKind::Corporate, true}),
    [](const auto& info) {
        std::string n(admin::BooksKindName(info.param.kind));
        for (char& c : n)
            if (c == '-') c = '_';
        return n + (info.param.edgeCases ? "_edge_cases" : "");
    });

// Books begun in the seventh month whose stored data cannot give the whole year: the run says
// what is missing instead of writing a file that looks complete.
TEST_F(BooksDatabase, OpeningsTheStoredDataCannotExplainAreWarnedOf) {
    open(BooksKind::General, true);
    auto load = [&](int taxMode) {
        dm.Warnings.Clear();
        std::vector<TBALANCE> lines(500);
        std::vector<TQSORT> sort(500);
        EXPECT_NO_THROW(LoadKessanBalance(dm, lines, 499, sort, 0, 0, taxMode, 1, 499, settings));
        return dm.Warnings.Items();
    };
    auto exec = [&](const std::string& sql) {
        db::Transaction tr(dm.IBDatabaseDAT);
        tr.start();
        db::Statement st(dm.IBDatabaseDAT, tr, sql);
        st.execute();
        tr.commit();
    };
    EXPECT_TRUE(load(1).empty());
    // A suite whose tax totals cover only the periods of its books: the tax carried in with the
    // openings has no class, and a tax-exclusive run says it could not move it.
    exec("DELETE FROM KAMOKU_TAX WHERE MNUM <= 8");
    std::vector<std::string> notes = load(1);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("仮受消費税・仮払消費税に振り替えられていません"), std::string::npos) << notes[0];
    EXPECT_TRUE(load(0).empty()) << "a tax-inclusive run moves no tax";
    // An opening without the months before it: whatever the mode, that line cannot be made whole.
    exec("DELETE FROM KAMOKU_PZ WHERE KCODE = '4110' AND MNUM BETWEEN 1 AND 8");
    notes = load(0);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("「売上(収入)金額」"), std::string::npos) << notes[0];
    EXPECT_TRUE(messages.shown.empty());
}

using EngineLoadFailure = BooksDatabase;

TEST_F(EngineLoadFailure, ADatabaseErrorIsRolledBackAndPassedOn) {
    open(BooksKind::General);
    {
        db::Transaction tr(dm.IBDatabaseDAT);
        tr.start();
        db::Statement st(dm.IBDatabaseDAT, tr, "DROP PROCEDURE SP_SISANHYO_KESSAN");
        st.execute();
        tr.commit();
    }
    std::vector<TBALANCE> lines(500);
    std::vector<TQSORT> sort(500);
    // The load shows nothing itself; it rolls back and passes the database's error on.
    EXPECT_THROW(LoadKessanBalance(dm, lines, 499, sort, 0, 0, 0, 1, 499, settings), db::EDatabaseError);
    EXPECT_FALSE(dm.IBTransactionDATSS.active());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(TBalanceLoadCache::Kept(dm), nullptr);
}

TEST(EngineLoad, RefusesWhatItDoesNotProduce) {
    data::TAppContext context;
    data::TDM dm(context);
    std::vector<TBALANCE> lines(500);
    std::vector<TQSORT> sort(500);
    TLoadSettings settings;
    TReportParams p;
    p.form = kFormTrialBalance;
    EXPECT_THROW(LoadTrialBalance(dm, lines, 499, sort, 499, p, settings), ENotSupported);
    p.form = kFormStatements;
    p.scope = 3;
    EXPECT_THROW(LoadTrialBalance(dm, lines, 499, sort, 499, p, settings), ENotSupported);
    p.scope = kScopeWhole;
    settings.dataType = 1;
    settings.billsOffset = true;
    EXPECT_THROW(LoadTrialBalance(dm, lines, 499, sort, 499, p, settings), ENotSupported);
}

}  // namespace
}  // namespace karuneo::engine
