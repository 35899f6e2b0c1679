/*
 * Turns generated Books into the rows of the user database's tables. BooksToTables emits, in
 * order, the two settings tables, the version row, the chart tables, the branch row, the balance
 * tables, the tax totals, the journal and finally the statement tables. JournalRows keeps its row
 * and entry counters across calls to Add, so a generator can feed it month by month as it writes,
 * or BooksToTables can feed it a kept journal once; both skip entries of periods before the books
 * begin. AddBalanceTables uses the same start period to fold those periods into the openings, so
 * journal and balances split at one point.
 */
#include "admin/book_tables.h"

#include "admin/journal_generator.h"

namespace karuneo::admin {

// before_ is one less than the period of the start month: a start month in period 7 gives 6, so
// periods 1 to 6 are left out.
JournalRows::JournalRows(const Chart& chart, const GenerateOptions& options)
    : chart_(chart), before_(PeriodOfMonth(StartMonthOf(options)) - 1) {}

const std::vector<std::string>& JournalRows::Columns() {
    // The order of these names must match the order of the values Add builds for each row.
    static const std::vector<std::string> kColumns = {"REC",     "DENNO",   "GYONO",  "TAISHAKU", "DENDATE",
                                                      "MNUM",    "SCODE",   "KCODE",  "TAXCODE",  "TAXRITU",
                                                      "KINGAKU", "TAXGAKU", "TEKIYO", "DELFLG"};
    return kColumns;
}

void JournalRows::Add(const std::vector<JournalEntry>& entries, const std::vector<JournalLine>& lines,
                      const std::function<void(const std::vector<Value>&)>& row) {
    std::vector<Value> values;
    for (const JournalEntry& e : entries) {
        // Entries at or before before_ are not written; AddBalanceTables carries their totals in
        // the openings.
        if (e.period <= before_) continue;
        // Books begun during the year number their entries from their own first one.
        ++number_;
        // An entry's lines lie contiguously in `lines` from firstLine; GYONO numbers them from 1.
        for (int k = 0; k < e.lineCount; ++k) {
            const JournalLine& l = lines[static_cast<std::size_t>(e.firstLine + k)];
            // REC runs across all entries and calls; SCODE is the single-space branch code of the
            // one SISETUMST row; TAXRITU is the percent passed through Amount::fromYen; DELFLG is
            // always 0.
            values = {++row_,
                      number_,
                      std::int64_t{k + 1},
                      std::int64_t{l.side},
                      Timestamp{e.date},
                      std::int64_t{e.period},
                      std::string(" "),
                      std::string(chart_.accounts[static_cast<std::size_t>(l.account)].kcode),
                      std::int64_t{l.taxCode},
                      Amount::fromYen(l.taxRate),
                      l.net,
                      l.tax,
                      e.memo,
                      std::int64_t{0}};
            // `values` is reused for the next row, so a callback that keeps the row must copy it,
            // as BooksToTables does.
            row(values);
        }
    }
}

namespace {

// The chart: accounts, statement lines, total names and the system accounts.
void AddChartTables(std::vector<Table>& out, const Chart& chart, BooksKind kind) {
    Table accounts{"KAMOKUMST",
                   {"KCODE", "USERCODE", "KNAME", "GROUPM1", "GROUPM2", "BPFLG", "DAC", "EXT1_KS", "USE"},
                   {}};
    // One row per chart account, each marked in use; bpflg becomes a one-character string.
    for (const ChartAccount& a : chart.accounts)
        accounts.rows.push_back({std::string(a.kcode), std::string(a.usercode), std::string(a.name),
                                 std::string(a.groupm1), std::string(a.groupm2), std::string(1, a.bpflg),
                                 std::int64_t{a.dac}, std::int64_t{a.ext1ks}, std::int64_t{1}});
    out.push_back(std::move(accounts));

    Table lines{"EXTERKS", {"REC", "KGROUP", "SUBREC", "KNAME1", "KNAMELOCK"}, {}};
    for (const StatementLine& l : chart.lines)
        lines.rows.push_back({std::int64_t{l.rec}, std::string(l.kgroup), std::int64_t{l.subrec},
                              std::string(l.kname1), std::int64_t{l.kname1.empty() ? 0 : 1}});
    out.push_back(std::move(lines));

    Table totals{"ACCTOTALNAME",
                 {"REC", "VERSION", "KGROUP", "KESKUBUN", "ARRAYNUM", "KOUMOKU", "PLUSNAME", "MINUSNAME",
                  "MODIFY", "KESSAN_TEXT", "KESSAN_USE"},
                 {}};
    // REC numbers the totals from 1 in the order TotalNamesOf gives them.
    std::int64_t rec = 0;
    for (const TotalName& t : TotalNamesOf(kind)) {
        // A total with a minus name is marked MODIFY 1; otherwise MINUSNAME repeats the plus name.
        // KESSAN_USE is 1 only when there is closing text.
        const bool named = !t.minusname.empty();
        totals.rows.push_back({++rec, std::int64_t{1}, std::string(t.kgroup), std::int64_t{0},
                               std::int64_t{t.arraynum}, std::string(t.plusname), std::string(t.plusname),
                               std::string(named ? t.minusname : t.plusname), std::int64_t{named ? 1 : 0},
                               std::string(t.kessanText), std::int64_t{t.kessanText.empty() ? 0 : 1}});
    }
    out.push_back(std::move(totals));

    Table system{"ACCDEF2", {"KNAME", "KCODE"}, {}};
    for (const SystemAccount& s : chart.systemAccounts)
        system.rows.push_back({std::string(s.name), std::string(s.kcode)});
    out.push_back(std::move(system));
}

// The opening of every account and its movements by period, this year and the year before.
void AddBalanceTables(std::vector<Table>& out, const Books& books) {
    const Chart& chart = *books.chart;
    // Books that begin after the first month hold the periods before the start only as openings:
    // their movements by nature in KAMOKU_PZ, added to the fiscal-year opening (KISHU0) in the
    // opening of the books (KAISIZAN). Their tax totals stay in KAMOKU_TAX, which is how the tax
    // carried in with the openings reaches the tax accounts of a tax-exclusive report.
    const int before = PeriodOfMonth(StartMonthOf(books.options)) - 1;

    // Every account gets an opening row, so every statement line with an account is reported.
    Table opening{"KAMOKU_SZ", {"KCODE", "KAISIZAN", "KISHU0", "KISHU1"}, {}};
    Table ms{"KAMOKU_MS", {"KCODE", "MNUM", "KAR_NUK", "KAR_TAX", "KAS_NUK", "KAS_TAX"}, {}};
    Table pz{"KAMOKU_PZ", {"KCODE", "MNUM", "NUKIZAN", "ZEIGAKU"}, {}};
    // The account index i addresses opening, previousOpening, movements and previousYear alike.
    for (std::size_t i = 0; i < chart.accounts.size(); ++i) {
        const ChartAccount& a = chart.accounts[i];
        Amount atStart = books.opening[i];
        // Periods 1 to 16; index 0 of a movement vector is unused.
        for (int p = 1; p <= 16; ++p) {
            const Movement& m = books.movements[i][static_cast<std::size_t>(p)];
            // A pre-start period adds its net and tax by nature to the opening and gets a
            // KAMOKU_PZ row: for a class 1 account with 100 debit and 30 credit net, 70 is added.
            if (p <= before) {
                const Amount nuk = ByNature(a.dac, m.karNuk, m.kasNuk),
                             tax = ByNature(a.dac, m.karTax, m.kasTax);
                atStart += nuk + tax;
                if (!(nuk.isZero() && tax.isZero()))
                    pz.rows.push_back({std::string(a.kcode), std::int64_t{p}, nuk, tax});
            } else if (!(m.karNuk.isZero() && m.karTax.isZero() && m.kasNuk.isZero() && m.kasTax.isZero())) {
                ms.rows.push_back(
                    {std::string(a.kcode), std::int64_t{p}, m.karNuk, m.karTax, m.kasNuk, m.kasTax});
            }
            // The previous year goes to KAMOKU_PZ with MNUM p - 16: period 1 becomes -15, period
            // 16 becomes 0.
            const Movement& q = books.previousYear[i][static_cast<std::size_t>(p)];
            const Amount nuk = ByNature(a.dac, q.karNuk, q.kasNuk), tax = ByNature(a.dac, q.karTax, q.kasTax);
            if (!(nuk.isZero() && tax.isZero()))
                pz.rows.push_back({std::string(a.kcode), std::int64_t{p - 16}, nuk, tax});
        }
        // KAISIZAN is the fiscal-year opening plus the pre-start periods; with a first-month start
        // it equals KISHU0.
        opening.rows.push_back({std::string(a.kcode), atStart, books.opening[i], books.previousOpening[i]});
    }
    out.push_back(std::move(opening));
    out.push_back(std::move(ms));
    out.push_back(std::move(pz));
}

}  // namespace

std::vector<Table> BooksToTables(const Books& books) {
    const Chart& chart = *books.chart;
    std::vector<Table> out;
    // The settings tables are copied as they stand, ahead of everything else.
    out.push_back(books.basicSettings);
    out.push_back(books.clientSettings);

    Table version{"ACCVERSION", {"REC", "MAJOR", "MINOR1", "MINOR2"}, {}};
    version.rows.push_back({std::int64_t{1}, std::int64_t{kDataVersion[0]}, std::int64_t{kDataVersion[1]},
                            std::int64_t{kDataVersion[2]}});
    out.push_back(std::move(version));

    AddChartTables(out, chart, books.options.kind);

    Table branch{"SISETUMST", {"SCODE", "SNAME", "SIWAKECOUNT"}, {}};
    // The one branch is the " " code the journal rows carry; its count is the entries from the
    // start month.
    branch.rows.push_back({std::string(" "), std::string("本店"), books.entriesFromStart});
    out.push_back(std::move(branch));

    AddBalanceTables(out, books);

    Table tax{"KAMOKU_TAX", {"MNUM", "KKUBUN", "KAR_NUK", "KAR_TAX", "KAS_NUK", "KAS_TAX"}, {}};
    for (const TaxTotal& t : books.taxTotals)
        tax.rows.push_back(
            {std::int64_t{t.period}, std::int64_t{t.kkubun}, t.karNuk, t.karTax, t.kasNuk, t.kasTax});
    out.push_back(std::move(tax));

    Table journal{JournalRows::TableName(), JournalRows::Columns(), {}};
    // At most one row per line; fewer when pre-start entries are skipped.
    journal.rows.reserve(books.lines.size());
    // A fresh JournalRows numbers from 1; when the journal went to a sink, entries are empty and
    // the table has no rows.
    JournalRows(chart, books.options).Add(books.entries, books.lines, [&](const std::vector<Value>& row) {
        journal.rows.push_back(row);
    });
    out.push_back(std::move(journal));

    // The blue-return and fixed-asset tables are appended last, copied.
    for (const Table& t : books.statementTables) out.push_back(t);
    return out;
}

}  // namespace karuneo::admin
