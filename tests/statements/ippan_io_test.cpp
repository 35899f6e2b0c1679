// The general statement reader over a generated data set: what it reads must agree with sums made
// here straight from the generated journal, and the manual-statement and failure paths must hold.
#include "statements/ippan_io.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "admin/books.h"
#include "admin/books_kind.h"
#include "admin/chart.h"
#include "admin/journal_generator.h"
#include "admin/user_database.h"
#include "data/acc_info.h"
#include "support/data_module_fixture.h"

namespace karuneo::statements {
namespace {

using admin::Books;

// Builds an Amount from whole yen with Amount::fromYen, so expected values read as plain yen.
Amount Yen(std::int64_t y) { return Amount::fromYen(y); }

// One statement line as the journal sees it, in the tax-inclusive mode.
struct LineSums {
    std::string group;  // statement group of the line's last account in code order
    // Greatest account code seen so far for this line, compared as a string; it decides which
    // account sets the group, class and flag.
    std::string lastCode;
    // Line number within the statement group, copied from the chart's StatementLine; the first
    // test treats 1..24 as placed rows and handles 24 apart.
    int subrec = 0;
    // Class of the deciding account: classes 1 and 4 take debit minus credit in byNature, and
    // classes 2 and 4 are negated by signA.
    int dac = 0;
    // 'P' marks a line whose closing balance enters the profit sum in the first test.
    char bspl = 'B';
    Amount open, debit, credit;
    // Movements per journal period, kept so the monthly sales rows can be rebuilt; a period with
    // no entries reads as zero in period().
    std::map<int, Amount> debitByPeriod, creditByPeriod;

    // For dac 1 or 4, debit 100 and credit 30 give 70; for any other class the same amounts give
    // -70.
    Amount byNature(Amount d, Amount c) const { return (dac == 1 || dac == 4) ? d - c : c - d; }
    // Closing balance is the opening plus the whole year's movement, signed by the account's
    // nature.
    Amount close() const { return open + byNature(debit, credit); }
    // The statement's sign rule: classes 2 and 4 are shown negated, so a class 2 closing of 400 is
    // placed as -400.
    Amount signA(Amount v) const { return (dac == 2 || dac == 4) ? -v : v; }
    // Uses find rather than operator[], so looking up a period with no entries neither adds it to
    // the maps nor fails.
    Amount period(int p) const {
        auto get = [](const std::map<int, Amount>& m, int k) {
            auto it = m.find(k);
            return it == m.end() ? Amount() : it->second;
        };
        return byNature(get(debitByPeriod, p), get(creditByPeriod, p));
    }
};

// Builds the expected statement lines from the chart and journal alone, keyed by each account's
// ext1ks line id, so the reader's output can be checked against sums made independently of it.
std::map<int, LineSums> FromJournal(const Books& b) {
    std::map<int, LineSums> out;
    const auto& accounts = b.chart->accounts;
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        const admin::ChartAccount& a = accounts[i];
        const admin::StatementLine* line = b.chart->line(a.ext1ks);
        // Accounts with no line id, or whose id names no statement line, get no entry; their
        // journal lines are then skipped by the find further down.
        if (a.ext1ks == 0 || line == nullptr) continue;
        LineSums& s = out[a.ext1ks];
        s.subrec = line->subrec;
        // opening is indexed in step with the chart's accounts; several accounts on one line add
        // their openings together.
        s.open += b.opening[i];
        // The account with the greatest code decides the line's group, class and flag; the empty
        // lastCode check lets the first account seen set them.
        if (s.lastCode.empty() || std::string(a.kcode) > s.lastCode) {
            s.lastCode = std::string(a.kcode);
            s.group = std::string(a.groupm1);
            s.dac = a.dac;
            s.bspl = a.bpflg;
        }
    }
    for (const admin::JournalEntry& e : b.entries) {
        for (int k = 0; k < e.lineCount; ++k) {
            // lines is one flat array, and each entry owns lineCount consecutive lines starting at
            // firstLine.
            const admin::JournalLine& l = b.lines[static_cast<std::size_t>(e.firstLine + k)];
            const int rec = accounts[static_cast<std::size_t>(l.account)].ext1ks;
            auto it = out.find(rec);
            if (it == out.end()) continue;
            // Net and tax are summed; the first test reads with ZeiKubun 0 and expects these
            // tax-inclusive sums.
            const Amount v = l.net + l.tax;
            if (l.side == admin::kDebit) {
                it->second.debit += v;
                it->second.debitByPeriod[e.period] += v;
            } else {
                it->second.credit += v;
                it->second.creditByPeriod[e.period] += v;
            }
        }
    }
    return out;
}

class IppanReader : public data::test::DataModuleTest {
protected:
    // Generates general books for 2023 with the given number of journal entries and opens them in
    // the data module's database.
    void open(int journalCount = 1200) {
        books = admin::GenerateBooks(admin::BooksKind::General, 2023, 21, journalCount);
        openGenerated(books);
    }
    // Kept so FromJournal can recompute the expected values from the same generated data the
    // reader sees.
    Books books;
};

TEST_F(IppanReader, SalesBalanceSheetAndIncomeAgreeWithTheJournal) {
    open();
    TIppanKessansyoIO io(dm);
    // Set before reading; the reader has to work in the mode FromJournal sums in for the totals to
    // agree.
    io.ZeiKubun = 0;
    // On failure the last shown message is printed to explain why.
    ASSERT_EQ(io.ReadKessansyo(0), 1) << (messages.shown.empty() ? "" : messages.shown.back().text);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(dm.IBTransactionDAT.active()) << "the reader commits what it started";
    const TKojinKessansyoRec& rec = io.Rec;

    const auto lines = FromJournal(books);
    Amount sales, assetsOpen, assetsClose, liabilitiesClose, profit;
    // Index 0 is unused, so months 1..12 line up with Tukibetu's rows.
    std::array<Amount, 13> monthSales{};
    int salesLines = 0;
    for (const auto& [id, s] : lines) {
        const std::string& g = s.group;
        // Asset groups 1100..1900 compare as strings; row 24 adds only its closing, since the
        // placement clears that row's opening.
        if (g >= "1100" && g <= "1900" && s.subrec > 0 && s.subrec <= 24) {
            if (s.subrec != 24) assetsOpen += s.signA(s.open);
            assetsClose += s.signA(s.close());
        } else if (g >= "2100" && g < "4100" && s.subrec > 0 && s.subrec <= 24 && s.subrec != 24) {
            liabilitiesClose += s.signA(s.close());
        }
        if (g == "4100") {
            sales += s.signA(s.close());
            if (s.subrec == 1) {
                ++salesLines;
                const int periods[12] = {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15};
                for (int m = 1; m <= 12; ++m) {
                    const int p = periods[m - 1];
                    monthSales[m] = s.signA(m % 3 == 0 ? s.period(p) + s.period(p + 1) : s.period(p));
                }
            }
        }
        if (s.bspl == 'P' && g != "8400") profit += (s.dac == 1 || s.dac == 4) ? -s.close() : s.close();
    }
    ASSERT_EQ(salesLines, 1);
    ASSERT_NE(sales, Amount());

    for (int m = 1; m <= 12; ++m) EXPECT_EQ(rec.Tukibetu[m].Uriage, monthSales[m]) << "month " << m;
    EXPECT_EQ(rec.Soneki[1].Kingaku, sales);
    EXPECT_EQ(rec.Tukibetu[15].Uriage, sales);
    EXPECT_EQ(rec.Soneki[43].Kingaku, profit);
    EXPECT_EQ(rec.Soneki[45].Kingaku, rec.Soneki[43].Kingaku - rec.Soneki[44].Kingaku);
    // Row 25 is the total row of each side of the balance sheet.
    EXPECT_EQ(rec.Sisan[25].KishuZan, assetsOpen);
    EXPECT_EQ(rec.Sisan[25].KimatuZan, assetsClose);
    EXPECT_EQ(rec.Fusai[25].KimatuZan, liabilitiesClose + profit);
    // Balanced books: assets equal liabilities, capital and the year's income.
    EXPECT_EQ(rec.Sisan[25].KimatuZan, rec.Fusai[25].KimatuZan);

    // The statement tables reach the record.
    EXPECT_EQ(rec.ZeirisiSimei2, "税理士　海辺　誠");
    // Dates and names come from the statement tables of the generated data set, whose fiscal year
    // runs through 2023.
    EXPECT_EQ(rec.HizukeUmu, 1);
    EXPECT_EQ(rec.Hizuke, EncodeDateOrZero(2024, 3, 10));
    EXPECT_EQ(rec.Kishu, EncodeDateOrZero(2023, 1, 1));
    EXPECT_EQ(rec.Kimatu, EncodeDateOrZero(2023, 12, 31));
    EXPECT_FALSE(rec.Kyuyo[1].Simei.empty());
    // Row 7 of the pay table is its total row, and Goukei is pay plus bonus.
    EXPECT_EQ(rec.Kyuyo[7].Goukei, rec.Kyuyo[7].Kyuuyo + rec.Kyuyo[7].Shouyo);
    EXPECT_NE(rec.Sisan[1].Rec, 0) << "statement item numbers are stored";

    // The depreciation schedule lists the register's assets in its KANRI, REC order.
    std::vector<std::string> names;
    {
        // Reads the register straight from the database in its own transaction, so the expected
        // names do not depend on the reader.
        db::Transaction tr(dm.IBDatabaseDAT);
        tr.start();
        db::Statement q(dm.IBDatabaseDAT, tr,
                        "SELECT MEISYOU FROM KS_SISAN WHERE GSHOUHOU<>5 ORDER BY KANRI,REC");
        q.open();
        while (q.fetch()) names.push_back(q["MEISYOU"].asString());
        tr.commit();
    }
    ASSERT_FALSE(names.empty());
    // The names are compared row by row only with GenkaBessi 0, and at most 11 assets fit ahead of
    // the total row 12.
    ASSERT_EQ(rec.GenkaBessi, 0);
    ASSERT_LE(names.size(), 11u);
    EXPECT_EQ(io.GenkaList.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(rec.Genka[static_cast<int>(i) + 1].Name, names[i]);
    Amount depreciation;
    for (const auto& a : io.GenkaList) depreciation += a.SyoukinKei;
    for (const auto& a : io.SyougakuList) depreciation += a.SyoukinKei;
    // Row 12 totals the depreciation of both the main list and the small-asset list.
    EXPECT_EQ(rec.Genka[12].SyoukinKei, depreciation);
    EXPECT_FALSE(rec.Sisan[1].Name.empty());
}

TEST_F(IppanReader, ManualStatementTakesTheTableAmountsAndKeepsTheAccountNames) {
    open();
    // TEGAKI=1 marks the statement as kept by hand, so a mode 0 read takes amounts from AO_URIAGE
    // and EXTERKS rather than the books.
    execDat("UPDATE AO_SINKOKU SET TEGAKI=1");
    execDat("DELETE FROM AO_URIAGE");
    execDat("INSERT INTO AO_URIAGE (REC, URIAGE, SIIRE) VALUES (1, 111111, 2222)");
    execDat("INSERT INTO AO_URIAGE (REC, URIAGE, SIIRE) VALUES (14, 500, 0)");
    execDat("INSERT INTO AO_URIAGE (REC, URIAGE, SIIRE) VALUES (16, 9, 9)");  // no such row: ignored
    // Zeroing every manual balance first leaves only the two rows set below carrying amounts.
    execDat("UPDATE EXTERKS SET AO_KISHUZAN=0, AO_KIMATUZAN=0");
    execDat("UPDATE EXTERKS SET AO_KISHUZAN=7, AO_KIMATUZAN=777 WHERE KGROUP='1100' AND SUBREC=1");
    execDat("UPDATE EXTERKS SET AO_KIMATUZAN=3333 WHERE KGROUP='6100' AND SUBREC=3");

    TIppanKessansyoIO books_io(dm);
    ASSERT_EQ(books_io.ReadKessansyo(1), 1);  // any mode but 0 reads the books even when kept by hand
    // A second reader in mode 0 honours TEGAKI; the first one gives the book values to compare
    // against.
    TIppanKessansyoIO io(dm);
    ASSERT_EQ(io.ReadKessansyo(0), 1);
    EXPECT_TRUE(messages.shown.empty());
    const TKojinKessansyoRec& rec = io.Rec;
    EXPECT_EQ(rec.Tegaki, 1);
    EXPECT_EQ(rec.Tukibetu[1].Uriage, Yen(111111));
    EXPECT_EQ(rec.Tukibetu[1].Siire, Yen(2222));
    // Rows the table does not hold keep what the account pass placed.
    Amount expected = Yen(111111) + Yen(500);
    for (int m = 2; m <= 13; ++m) {
        EXPECT_EQ(rec.Tukibetu[m].Uriage, books_io.Rec.Tukibetu[m].Uriage) << m;
        expected += rec.Tukibetu[m].Uriage;
    }
    EXPECT_EQ(rec.Tukibetu[15].Uriage, expected);
    EXPECT_EQ(rec.Soneki[1].Kingaku, expected);
    EXPECT_EQ(rec.Sisan[1].KishuZan, Yen(7));
    EXPECT_EQ(rec.Sisan[1].KimatuZan, Yen(777));
    EXPECT_EQ(rec.Sisan[1].Name, books_io.Rec.Sisan[1].Name);
    EXPECT_FALSE(rec.Sisan[1].Name.empty());
    EXPECT_EQ(rec.Soneki[10].Kingaku, Yen(3333));
    EXPECT_EQ(rec.Soneki[10].Name, books_io.Rec.Soneki[10].Name);
    // Checking that the book values differ shows the manual values were applied, not merely equal
    // by chance.
    EXPECT_NE(books_io.Rec.Soneki[10].Kingaku, Yen(3333));
    EXPECT_NE(books_io.Rec.Tukibetu[1].Uriage, Yen(111111));
}

TEST_F(IppanReader, ADatabaseErrorIsReportedAndTheRecordKeepsWhatWasRead) {
    open(200);
    // Dropping AO_NOTE makes one step of the load fail after the header has been read.
    execDat("DROP TABLE AO_NOTE");
    TIppanKessansyoIO io(dm);
    // 0 signals failure; the shown message is checked below.
    EXPECT_EQ(io.ReadKessansyo(0), 0);
    EXPECT_FALSE(dm.IBTransactionDAT.active()) << "committed although the load failed";
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_TRUE(shownContaining("青色申告決算書レコードの取得に失敗しました。"))
        << messages.shown.back().text;
    EXPECT_EQ(io.Rec.ZeirisiSimei2, "税理士　海辺　誠") << "the header read before the failure stays";
    EXPECT_EQ(io.Rec.Tukibetu[15].Uriage, Amount()) << "no computed lines after a failure";
    EXPECT_TRUE(io.Rec.Sisan[1].Name.empty()) << "the account pass comes after the failed step";
}

TEST_F(IppanReader, TaxModePresetFromTheDataSetAndPrintPeriodUsed) {
    open(200);
    TIppanKessansyoIO io(dm);
    // The constructor presets ZeiKubun from the data set's default tax mode.
    EXPECT_EQ(io.ZeiKubun, dm.AccInf.TAXDEFUH);
    // With the print period in use, Kishu and Kimatu take its bounds while Kimatu2 keeps the
    // fiscal year end.
    dm.AccInf.PrintKikanUse = 1;
    dm.AccInf.PrintKikanStart = EncodeDateOrZero(2023, 4, 1);
    dm.AccInf.PrintKikanEnd = EncodeDateOrZero(2023, 9, 30);
    ASSERT_EQ(io.ReadKessansyo(0), 1);
    EXPECT_EQ(io.Rec.Kishu, EncodeDateOrZero(2023, 4, 1));
    EXPECT_EQ(io.Rec.Kimatu, EncodeDateOrZero(2023, 9, 30));
    EXPECT_EQ(io.Rec.Kimatu2, EncodeDateOrZero(2023, 12, 31));
}

TEST_F(IppanReader, CommitsOnlyATransactionItStarted) {
    open(200);
    db::Transaction own(dm.IBDatabaseDAT);
    TIppanKessansyoIO io(dm);
    // Hands the reader a transaction owned by the caller; the reader must leave it open and not
    // touch the data module's own transaction.
    io.SetTransaction(own);
    // Started after SetTransaction and before the read, so the reader finds it already active.
    own.start();
    ASSERT_EQ(io.ReadKessansyo(0), 1);
    EXPECT_TRUE(own.active()) << "the caller's transaction stays open";
    EXPECT_FALSE(dm.IBTransactionDAT.active()) << "the data transaction was not used";
    own.commit();
    EXPECT_FALSE(io.Rec.Sisan[1].Name.empty());
}

}  // namespace
}  // namespace karuneo::statements
