// The generated books: balanced, aggregated from their journal, deterministic, and laid out on
// the statement lines the readers expect.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "admin/book_tables.h"
#include "admin/journal_generator.h"
#include "engine/tax.h"

namespace karuneo::admin {
namespace {

// The four kinds, for the tests below that walk every kind themselves instead of running as
// parameterized cases.
constexpr BooksKind kAllKinds[] = {BooksKind::General, BooksKind::RealEstate, BooksKind::Agriculture,
                                   BooksKind::Corporate};

// Generates the books for a kind and edge-case flag once and keeps them in a function-local static
// map, so every test asking for the same pair shares one generation (year 2023, seed 42, 3000
// journals). The reference stays valid because std::map never moves its nodes on insert. Callers
// only read through the const reference, which is what lets the cache be shared between tests.
const Books& Sample(BooksKind kind, bool edgeCases = false) {
    static std::map<std::pair<BooksKind, bool>, Books> cache;
    auto it = cache.find({kind, edgeCases});
    if (it == cache.end()) {
        GenerateOptions o;
        o.kind = kind;
        o.year = 2023;
        o.seed = 42;
        o.journalCount = 3000;
        o.edgeCases = edgeCases;
        // The key is known to be absent here, so emplace always inserts and .first points at the
        // new books.
        it = cache.emplace(std::make_pair(kind, edgeCases), GenerateBooks(o)).first;
    }
    return it->second;
}

// Every kind, plain and with edge cases (which begin in the seventh month).
struct KindParam {
    BooksKind kind;
    bool edgeCases;
    // Converts implicitly to the bare kind, so a parameter can stand where only a BooksKind is
    // expected.
    operator BooksKind() const { return kind; }
};
// Forwards a parameter to the cached books, so parameterized tests share the cache with the plain
// ones.
const Books& Sample(const KindParam& p) { return Sample(p.kind, p.edgeCases); }

// Linear search by name that returns the first match, or nullptr when no table has it. Callers
// that dereference the result directly assume the table is always written.
const Table* FindTable(const std::vector<Table>& tables, const std::string& name) {
    for (const Table& t : tables)
        if (t.name == name) return &t;
    return nullptr;
}

// Returns the index of the named column. On a miss it records a non-fatal failure and falls back
// to column 0, so the test goes on. Values read after such a miss mean nothing, but the failure is
// already reported.
std::size_t Col(const Table& t, const std::string& name) {
    for (std::size_t i = 0; i < t.columns.size(); ++i)
        if (t.columns[i] == name) return i;
    ADD_FAILURE() << t.name << " has no column " << name;
    return 0;
}

// std::get throws std::bad_variant_access when the cell holds another alternative, so a wrongly
// typed cell aborts the test instead of passing silently.
std::int64_t IntOf(const Value& v) { return std::get<std::int64_t>(v); }
Amount AmountOf(const Value& v) { return std::get<Amount>(v); }

// Runs each TEST_P below once per kind, plain and with edge cases: eight cases in all.
class EveryKind : public ::testing::TestWithParam<KindParam> {};
INSTANTIATE_TEST_SUITE_P(
    Kinds, EveryKind,
    ::testing::Values(KindParam{BooksKind::General, false}, KindParam{BooksKind::RealEstate, false},
                      KindParam{BooksKind::Agriculture, false}, KindParam{BooksKind::Corporate, false},
                      KindParam{BooksKind::General, true}, KindParam{BooksKind::RealEstate, true},
                      KindParam{BooksKind::Agriculture, true}, KindParam{BooksKind::Corporate, true}),
    [](const auto& info) {
        // Any '-' in the kind's name is removed, since parameterized test names may only hold
        // letters, digits and underscores. The edge-case variants get a suffix so the eight names
        // stay distinct.
        std::string n(BooksKindName(info.param.kind));
        std::erase(n, '-');
        return n + (info.param.edgeCases ? "EdgeCases" : "");
    });

// Checks balance at three levels: per journal entry, per period from the journal, and per period
// from the stored movements, both with tax included and with it moved out.
TEST_P(EveryKind, EveryEntryAndEveryPeriodBalances) {
    const Books& b = Sample(GetParam());
    // More entries than the 3000 journals requested, because the generator adds postings of its
    // own on top of the requested volume.
    ASSERT_GT(b.entries.size(), 3000u);
    // Indexed by period 1 to 16; slot 0 is never touched.
    Amount periodDebit[17], periodCredit[17];
    for (const JournalEntry& e : b.entries) {
        Amount debit, credit;
        for (int k = 0; k < e.lineCount; ++k) {
            // An entry's lines are the contiguous run of lineCount lines starting at firstLine in
            // the shared line vector.
            const JournalLine& l = b.lines[static_cast<std::size_t>(e.firstLine + k)];
            (l.side == kDebit ? debit : credit) += l.net + l.tax;
        }
        // Gross amounts (net plus tax) must match on both sides of each entry, and every entry
        // needs at least two lines.
        ASSERT_EQ(debit, credit) << "entry " << e.number << " " << e.memo;
        ASSERT_GE(e.lineCount, 2);
        periodDebit[e.period] += debit;
        periodCredit[e.period] += credit;
    }
    // The aggregates say the same, in the tax-inclusive view and in the tax-exclusive view where
    // the tax of every class moves to its tax account.
    for (int p = 1; p <= 16; ++p) {
        // d and c total the gross movements over all accounts. dNet and cNet take only the net
        // parts, then add the period's tax totals back as if the tax stood on its own account.
        Amount d, c, dNet, cNet;
        for (const auto& account : b.movements) {
            const Movement& m = account[static_cast<std::size_t>(p)];
            d += m.karNuk + m.karTax;
            c += m.kasNuk + m.kasTax;
            dNet += m.karNuk;
            cNet += m.kasNuk;
        }
        // The tax totals are a flat list, so each period picks out its own rows, one per tax
        // class.
        for (const TaxTotal& t : b.taxTotals)
            if (t.period == p) {
                dNet += t.karTax;
                cNet += t.kasTax;
            }
        EXPECT_EQ(d, c) << "period " << p;
        // Ties the stored movements to the journal: the period's debit total must equal what the
        // entries summed to above.
        EXPECT_EQ(d, periodDebit[p]) << "period " << p;
        EXPECT_EQ(dNet, cNet) << "tax-exclusive period " << p;
    }
    // Period 16 holds the year-end postings, so a zero total there means they are missing.
    EXPECT_FALSE(periodDebit[16].isZero()) << "year-end postings belong to period 16";
}

// Rebuilds the movements and the tax totals from the journal lines alone, then demands exact
// equality with what the generator stored.
TEST_P(EveryKind, AggregatesAreTheSumsOfTheJournalLines) {
    const Books& b = Sample(GetParam());
    const std::size_t n = b.chart->accounts.size();
    // Indexed [account][period], with 17 periods so the period number can be used directly.
    std::vector<std::vector<Movement>> expected(n, std::vector<Movement>(17));
    std::map<std::pair<int, int>, std::pair<Amount, Amount>> tax;  // (period, class) -> debit, credit
    for (const JournalEntry& e : b.entries)
        for (int k = 0; k < e.lineCount; ++k) {
            const JournalLine& l = b.lines[static_cast<std::size_t>(e.firstLine + k)];
            Movement& m = expected[static_cast<std::size_t>(l.account)][static_cast<std::size_t>(e.period)];
            if (l.side == kDebit) {
                m.karNuk += l.net;
                m.karTax += l.tax;
            } else {
                m.kasNuk += l.net;
                m.kasTax += l.tax;
            }
            if (!l.tax.isZero()) {
                // Tax codes below 500 fall into class 1 and the rest into class 2. For example,
                // code 110 goes to class 1 and code 511 to class 2. Only lines with non-zero tax
                // create a key, so a period without tax has no entry in the map.
                auto& t = tax[{e.period, l.taxCode < 500 ? 1 : 2}];
                (l.side == kDebit ? t.first : t.second) += l.tax;
            }
        }
    for (std::size_t a = 0; a < n; ++a)
        for (int p = 1; p <= 16; ++p) {
            const Movement& got = b.movements[a][static_cast<std::size_t>(p)];
            const Movement& want = expected[a][static_cast<std::size_t>(p)];
            ASSERT_EQ(got.karNuk, want.karNuk) << b.chart->accounts[a].name << " period " << p;
            ASSERT_EQ(got.karTax, want.karTax) << b.chart->accounts[a].name << " period " << p;
            ASSERT_EQ(got.kasNuk, want.kasNuk) << b.chart->accounts[a].name << " period " << p;
            ASSERT_EQ(got.kasTax, want.kasTax) << b.chart->accounts[a].name << " period " << p;
        }
    // Equal counts, together with the at() lookups below, mean the stored totals hold no (period,
    // class) pair that the journal lacks, and none that it has is missing.
    ASSERT_EQ(b.taxTotals.size(), tax.size());
    for (const TaxTotal& t : b.taxTotals) {
        const auto& want = tax.at({t.period, t.kkubun});
        EXPECT_EQ(t.karTax, want.first);
        EXPECT_EQ(t.kasTax, want.second);
    }
}

// Checks that the opening balances balance and, account by account, continue from the previous
// year's closing.
TEST_P(EveryKind, OpeningBalanceSheetBalancesAndFollowsThePreviousYear) {
    const Books& b = Sample(GetParam());
    const Chart& chart = *b.chart;
    Amount debitSide, creditSide;
    for (std::size_t i = 0; i < chart.accounts.size(); ++i) {
        const ChartAccount& a = chart.accounts[i];
        // Accounts flagged 'P' must open at zero; only the others carry an opening balance.
        if (a.bpflg == 'P') {
            EXPECT_TRUE(b.opening[i].isZero()) << a.name;
            continue;
        }
        (a.dac == 1 || a.dac == 4 ? debitSide : creditSide) += b.opening[i];
        // A balance-sheet account other than capital and the owner's accounts opens where the
        // previous year closed.
        const Role r = a.role;
        // Capital and the owner's accounts are skipped in the carry-forward check, since their
        // openings do not simply continue from last year's closing.
        if (r == Role::OpeningCapital || r == Role::Drawings || r == Role::Contributions ||
            r == Role::RetainedEarnings)
            continue;
        Amount moved;
        for (int p = 1; p <= 16; ++p) {
            const Movement& m = b.previousYear[i][static_cast<std::size_t>(p)];
            // ByNature turns the previous year's gross debits and credits into a change signed by
            // the account's nature, matching the nature-based split into debit and credit sides
            // above.
            moved += ByNature(a.dac, m.karNuk + m.karTax, m.kasNuk + m.kasTax);
        }
        EXPECT_EQ(b.previousOpening[i] + moved, b.opening[i]) << a.name;
    }
    EXPECT_EQ(debitSide, creditSide);
    // A floor of one million yen, so that the equality check above cannot pass on trivially empty
    // openings.
    EXPECT_GT(debitSide, Amount::fromYen(1'000'000));
}

// Recomputes the tax part of each taxed line from its gross amount, the 8 % rate and the rounding
// mode the settings name for its tax code.
TEST_P(EveryKind, TaxPartsFollowTheCodeTheRateAndTheRounding) {
    const Books& b = Sample(GetParam());
    const Table& settings = b.basicSettings;
    // The settings table has one row. Each of these two columns holds the rounding mode for one of
    // the two taxed codes below.
    const int taxu = static_cast<int>(IntOf(settings.rows[0][Col(settings, "TAXU_HASUU")]));
    const int taxh = static_cast<int>(IntOf(settings.rows[0][Col(settings, "TAXH_HASUU")]));
    int taxed = 0;
    for (const JournalEntry& e : b.entries)
        for (int k = 0; k < e.lineCount; ++k) {
            const JournalLine& l = b.lines[static_cast<std::size_t>(e.firstLine + k)];
            // Only codes 110 and 511 may carry tax; every other line must have none.
            if (l.taxCode != 110 && l.taxCode != 511) {
                ASSERT_TRUE(l.tax.isZero()) << e.memo << " code " << l.taxCode;
                continue;
            }
            ++taxed;
            ASSERT_EQ(l.taxRate, 8) << "2023 books hold the 8 % rate";
            // Whole yen, obtained by dividing the raw value by kScale; the fraction is dropped.
            const std::int64_t gross = (l.net + l.tax).raw() / Amount::kScale;
            const std::int64_t exact = gross * 8;
            const int mode = l.taxCode == 110 ? taxu : taxh;
            std::int64_t want = exact / 108;
            // The tax is the part of the gross that is 8 out of 108. Mode 1 rounds half up, mode 2
            // rounds any remainder up, and any other mode truncates. For example, gross 1000 gives
            // exact 8000 = 74 × 108 + 8. That is 74 under mode 1 (16 < 108), 75 under mode 2, and
            // 74 otherwise.
            if (mode == 1 && (exact % 108) * 2 >= 108) ++want;
            if (mode == 2 && exact % 108) ++want;
            // Companies book asset purchases tax-exclusive: 8 % on top of the net.
            if (b.options.kind == BooksKind::Corporate && e.memo.rfind("購入 ", 0) == 0) {
                // For lines of these entries, tax is the truncated 8 % of the net. For example,
                // net 12,345 gives 98,760 / 100 = 987.
                ASSERT_EQ(l.tax, Amount::fromYen(l.net.raw() / Amount::kScale * 8 / 100)) << e.memo;
                continue;
            }
            ASSERT_EQ(l.tax, Amount::fromYen(want)) << e.memo << " gross " << gross;
        }
    // At least 100 taxed lines, so the rounding checks cannot pass vacuously on books with almost
    // no tax.
    EXPECT_GT(taxed, 100);
}

// Entries must be in non-decreasing date order, all dated in 2023. Year-end entries in period 16
// must fall on 31 December, and every other entry must sit in the period of its month.
TEST_P(EveryKind, EntriesAreDatedInOrderWithinTheYearAndTheirPeriods) {
    const Books& b = Sample(GetParam());
    Date last = 0;
    for (const JournalEntry& e : b.entries) {
        ASSERT_GE(e.date, last);
        last = e.date;
        const DateParts d = DecodeDate(e.date);
        ASSERT_EQ(d.year, 2023);
        if (e.period == 16)
            EXPECT_EQ(d.month * 100 + d.day, 1231);
        else
            ASSERT_EQ(e.period, PeriodOfMonth(d.month)) << e.memo;
    }
}

// Replays the cash and ordinary-deposit accounts from their opening through each journal line in
// order. A debit adds the gross amount and a credit subtracts it, and the balance may never dip
// below zero after any single line.
TEST_P(EveryKind, CashAndDepositNeverRunNegative) {
    const Books& b = Sample(GetParam());
    for (Role role : {Role::Cash, Role::OrdinaryDeposit}) {
        // find gives a negative index when no account has the role, hence the guard before
        // indexing.
        const int a = b.chart->find(role);
        ASSERT_GE(a, 0);
        Amount bal = b.opening[static_cast<std::size_t>(a)];
        for (const JournalEntry& e : b.entries)
            for (int k = 0; k < e.lineCount; ++k) {
                const JournalLine& l = b.lines[static_cast<std::size_t>(e.firstLine + k)];
                if (l.account != a) continue;
                bal += l.side == kDebit ? l.net + l.tax : -(l.net + l.tax);
                ASSERT_GE(bal, Amount())
                    << b.chart->accounts[static_cast<std::size_t>(a)].name << " after " << e.memo;
            }
    }
}

// Generates fresh, smaller books (500 journals), bypassing the cache. Two runs with seed 7 must
// produce identical tables, and seed 8 must change both the journal and the table compared last.
TEST_P(EveryKind, SameSeedSameBooksOtherSeedOtherBooks) {
    auto books = [&](std::uint64_t seed) {
        GenerateOptions o;
        o.kind = GetParam().kind;
        o.year = 2023;
        o.seed = seed;
        o.journalCount = 500;
        o.edgeCases = GetParam().edgeCases;
        return BooksToTables(GenerateBooks(o));
    };
    const std::vector<Table> a = books(7);
    const std::vector<Table> b = books(7);
    const std::vector<Table> c = books(8);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].name, b[i].name);
        // Compared with == inside EXPECT_TRUE, so a failure names the table without printing its
        // rows.
        EXPECT_TRUE(a[i].rows == b[i].rows) << a[i].name;
    }
    EXPECT_FALSE(FindTable(a, "SIWAKE")->rows == FindTable(c, "SIWAKE")->rows);
    EXPECT_FALSE(FindTable(a, "KAMOKU_SZ")->rows == FindTable(c, "KAMOKU_SZ")->rows);
}

// Checks the fixed-asset register against the books. Each row must satisfy one column equality,
// the rows must hold at least two distinct values in GSHOUHOU, and the summed SYOUKINKEI must
// equal the year-end depreciation credits. Summed per KCODE, MATUMISYOUKIN must equal each asset
// account's closing balance.
TEST_P(EveryKind, FixedAssetRegisterAgreesWithTheAssetAccounts) {
    const Books& b = Sample(GetParam());
    const Chart& chart = *b.chart;
    const Table* reg = FindTable(b.statementTables, "KS_SISAN");
    ASSERT_NE(reg, nullptr);
    std::map<std::string, Amount> bookEnd;
    std::set<int> methods;
    Amount total;
    for (const auto& row : reg->rows) {
        // Several register rows may share one account code, so their closing values add up per
        // code.
        bookEnd[std::get<std::string>(row[Col(*reg, "KCODE")])] += AmountOf(row[Col(*reg, "MATUMISYOUKIN")]);
        total += AmountOf(row[Col(*reg, "SYOUKINKEI")]);
        methods.insert(static_cast<int>(IntOf(row[Col(*reg, "GSHOUHOU")])));
        EXPECT_EQ(AmountOf(row[Col(*reg, "SYOUKINKEI")]), AmountOf(row[Col(*reg, "FUTUSYOUKIN")]));
    }
    EXPECT_GE(methods.size(), 2u);
    // Depreciation is credited to the asset accounts in period 16.
    Amount credited;
    // Only period-16 entries whose memo starts with the depreciation prefix count. Within them
    // only credit lines are summed, and only their net, leaving out any tax.
    for (const JournalEntry& e : b.entries)
        if (e.period == 16 && e.memo.rfind("減価償却", 0) == 0)
            for (int k = 0; k < e.lineCount; ++k) {
                const JournalLine& l = b.lines[static_cast<std::size_t>(e.firstLine + k)];
                if (l.side == kCredit) credited += l.net;
            }
    EXPECT_EQ(total, credited);
    for (const auto& [kcode, value] : bookEnd) {
        const int a = chart.findCode(kcode);
        ASSERT_GE(a, 0) << kcode;
        // Fruit-tree accounts also take rearing costs that the register does not hold, so their
        // balance is not compared.
        if (chart.accounts[static_cast<std::size_t>(a)].role == Role::FruitTrees)
            continue;  // rearing costs too
        Amount bal = b.opening[static_cast<std::size_t>(a)];
        for (int p = 1; p <= 16; ++p) {
            const Movement& m = b.movements[static_cast<std::size_t>(a)][static_cast<std::size_t>(p)];
            // Corporate books are tax-exclusive, so only net movements build the balance. The
            // other kinds use gross movements, matching how their purchases carry tax.
            const bool exclusive = b.options.kind == BooksKind::Corporate;
            bal += exclusive ? m.karNuk - m.kasNuk : (m.karNuk + m.karTax) - (m.kasNuk + m.kasTax);
        }
        EXPECT_EQ(bal, value) << chart.accounts[static_cast<std::size_t>(a)].name;
    }
}

// Books begun in the seventh month keep the eight periods before them as openings: the journal and
// the movements of the database start with the books, the months before are movements by nature in
// KAMOKU_PZ that lead from the fiscal-year opening to the opening of the books, and the tax totals
// of those months stay, as the tax carried in with the openings.
TEST(Books, BooksBegunDuringTheYearKeepTheMonthsBeforeAsOpenings) {
    // Uses the cached General books with edge cases, whose books begin in the seventh month, and
    // checks the tables written from them.
    const Books& b = Sample(BooksKind::General, true);
    const std::vector<Table> tables = BooksToTables(b);
    const Table& settings = *FindTable(tables, "ACCDEF1");
    // The settings must record the seventh month as the start number and 1 July 2023 as the start
    // date.
    EXPECT_EQ(IntOf(settings.rows[0][Col(settings, "KAISINO")]), 7);
    EXPECT_EQ(std::get<Timestamp>(settings.rows[0][Col(settings, "KAISI")]).value,
              EncodeDateOrZero(2023, 7, 1));
    constexpr int kBefore = 8;  // months 1 to 6 and the adjustment periods 4 and 8

    // Maps each account code to its dac value. debitSigned keeps an amount for dac 1 or 4 and
    // negates it otherwise, turning amounts by nature into one signed scale where debit is
    // positive.
    std::map<std::string, int> dac;
    for (const ChartAccount& a : b.chart->accounts) dac[std::string(a.kcode)] = a.dac;
    auto debitSigned = [&](const std::string& kcode, Amount byNature) {
        return dac.at(kcode) == 1 || dac.at(kcode) == 4 ? byNature : -byNature;
    };

    // The journal written explains the movements written, and neither reaches before the books.
    std::map<std::pair<std::string, std::int64_t>, std::pair<Amount, Amount>> journal, movements;
    // Sums each journal row's gross amount (KINGAKU plus TAXGAKU) per account code and period, on
    // the debit or credit side chosen by TAISHAKU.
    const Table& siwake = *FindTable(tables, "SIWAKE");
    for (const auto& row : siwake.rows) {
        const std::int64_t period = IntOf(row[Col(siwake, "MNUM")]);
        // No journal row may fall in the eight periods before the books begin.
        ASSERT_GT(period, kBefore);
        auto& m = journal[{std::get<std::string>(row[Col(siwake, "KCODE")]), period}];
        const Amount moved = AmountOf(row[Col(siwake, "KINGAKU")]) + AmountOf(row[Col(siwake, "TAXGAKU")]);
        (IntOf(row[Col(siwake, "TAISHAKU")]) == kDebit ? m.first : m.second) += moved;
    }
    // Entry numbering restarts at 1 with the books' first entry instead of continuing from the
    // fiscal year's start.
    EXPECT_EQ(IntOf(siwake.rows.front()[Col(siwake, "DENNO")]), 1) << "numbered from the books' first entry";
    const Table& ms = *FindTable(tables, "KAMOKU_MS");
    // Each movement row's gross debit and credit go under its code and period. The rows are
    // assigned rather than added, so each pair is expected only once.
    for (const auto& row : ms.rows) {
        const std::int64_t period = IntOf(row[Col(ms, "MNUM")]);
        ASSERT_GT(period, kBefore);
        movements[{std::get<std::string>(row[Col(ms, "KCODE")]), period}] = {
            AmountOf(row[Col(ms, "KAR_NUK")]) + AmountOf(row[Col(ms, "KAR_TAX")]),
            AmountOf(row[Col(ms, "KAS_NUK")]) + AmountOf(row[Col(ms, "KAS_TAX")])};
    }
    // Map equality compares keys and sums alike. A movement without journal rows, or journal rows
    // without a movement, fails here.
    EXPECT_TRUE(journal == movements);

    // Openings: the fiscal year's, plus the months before the books, make the books' own.
    std::map<std::string, Amount> before;
    std::map<std::int64_t, Amount> taxBefore;  // debit-signed, per period
    const Table& pz = *FindTable(tables, "KAMOKU_PZ");
    // Rows before period 1 are skipped, and the rest must lie within the eight periods before the
    // books begin. Their gross by-nature amounts add up per account, and their tax adds up per
    // period on the debit-signed scale.
    for (const auto& row : pz.rows) {
        const std::int64_t period = IntOf(row[Col(pz, "MNUM")]);
        if (period < 1) continue;
        ASSERT_LE(period, kBefore);
        const std::string kcode = std::get<std::string>(row[Col(pz, "KCODE")]);
        before[kcode] += AmountOf(row[Col(pz, "NUKIZAN")]) + AmountOf(row[Col(pz, "ZEIGAKU")]);
        taxBefore[period] += debitSigned(kcode, AmountOf(row[Col(pz, "ZEIGAKU")]));
    }
    // The rows follow chart order, so row i belongs to chart account i and to b.opening[i].
    const Table& sz = *FindTable(tables, "KAMOKU_SZ");
    Amount balance, profitAtStart;
    for (std::size_t i = 0; i < sz.rows.size(); ++i) {
        const auto& row = sz.rows[i];
        const std::string kcode = std::get<std::string>(row[Col(sz, "KCODE")]);
        EXPECT_EQ(AmountOf(row[Col(sz, "KISHU0")]), b.opening[i]) << kcode;
        // Each row's KAISIZAN must equal the fiscal-year opening plus that account's months before
        // the books, and its KISHU0 must equal the bare fiscal-year opening.
        EXPECT_EQ(AmountOf(row[Col(sz, "KAISIZAN")]), b.opening[i] + before[kcode]) << kcode;
        balance += debitSigned(kcode, AmountOf(row[Col(sz, "KAISIZAN")]));
        // Accounts flagged 'P' open at zero for the fiscal year, so a non-zero start here can only
        // come from the months carried in.
        if (b.chart->accounts[i].bpflg == 'P') profitAtStart += AmountOf(row[Col(sz, "KAISIZAN")]);
    }
    EXPECT_EQ(balance, Amount()) << "the openings of the books balance";
    EXPECT_NE(profitAtStart, Amount()) << "half a year of income and expense is carried in";

    // The tax totals of the months before the books hold exactly the tax carried in.
    std::map<std::int64_t, Amount> totals;
    // Sums each early period's tax totals as debit minus credit, on the same signed scale as
    // taxBefore.
    const Table& tax = *FindTable(tables, "KAMOKU_TAX");
    for (const auto& row : tax.rows) {
        const std::int64_t period = IntOf(row[Col(tax, "MNUM")]);
        if (period <= kBefore)
            totals[period] += AmountOf(row[Col(tax, "KAR_TAX")]) - AmountOf(row[Col(tax, "KAS_TAX")]);
    }
    // A period whose carried-in tax nets to zero may have no tax row at all. A default entry is
    // added for it so that the two maps have the same keys.
    for (auto& [period, t] : taxBefore)
        if (t.isZero()) totals.try_emplace(period);
    EXPECT_TRUE(totals == taxBefore);
    // At least one early period must carry tax, or the comparison above would hold trivially.
    EXPECT_FALSE(totals.empty());
}

// Covers the three non-corporate kinds. The wage schedule's rows split by SENJYU into family
// salary and staff wages, and each total must equal its account's gross debit-minus-credit for the
// year.
TEST(Books, WageSchedulesAgreeWithTheWageAccounts) {
    for (BooksKind kind : {BooksKind::General, BooksKind::RealEstate, BooksKind::Agriculture}) {
        const Books& b = Sample(kind);
        auto yearAmount = [&](Role role) {
            const int a = b.chart->find(role);
            Amount s;
            for (int p = 1; p <= 16; ++p) {
                const Movement& m = b.movements[static_cast<std::size_t>(a)][static_cast<std::size_t>(p)];
                s += m.karNuk + m.karTax - m.kasNuk - m.kasTax;
            }
            return s;
        };
        const Table* k = FindTable(b.statementTables, "AO_KYUUYO");
        ASSERT_NE(k, nullptr);
        Amount staff, family;
        for (const auto& row : k->rows) {
            const Amount sum = AmountOf(row[Col(*k, "GOUKEI")]);
            // Each schedule row's GOUKEI must equal its KYUUYO plus SHOUYO.
            EXPECT_EQ(sum, AmountOf(row[Col(*k, "KYUUYO")]) + AmountOf(row[Col(*k, "SHOUYO")]));
            (IntOf(row[Col(*k, "SENJYU")]) == 1 ? family : staff) += sum;
        }
        // A second staff schedule exists only for some books. When present, its SIKYU_GOKEI column
        // adds to the staff total.
        if (const Table* y = FindTable(b.statementTables, "AO_YATOININHI"))
            for (const auto& row : y->rows) staff += AmountOf(row[Col(*y, "SIKYU_GOKEI")]);
        EXPECT_EQ(staff, yearAmount(Role::Wages)) << BooksKindName(kind);
        EXPECT_EQ(family, yearAmount(Role::FamilySalary)) << BooksKindName(kind);
        // Family salary must be non-zero for each of these kinds, so its check cannot pass on
        // empty books.
        EXPECT_GT(family, Amount());
    }
}

// Each schedule's column summed over its rows equals the year's amount of the account it explains.
TEST(Books, SchedulesAgreeWithTheirAccounts) {
    // Each case names a kind, a schedule table, the columns to sum over its rows, and the account
    // role whose year amount they must equal.
    struct Case {
        BooksKind kind;
        const char* table;
        std::vector<const char*> columns;
        Role account;
    };
    // Several columns in one case are summed together. For example, REIKIN plus KOUSINRYOU must
    // equal the key-money account.
    const Case cases[] = {
        {BooksKind::General, "AO_RISI", {"RISI"}, Role::Interest},
        {BooksKind::General, "AO_TIDAI", {"TINRYOU"}, Role::Rent},
        {BooksKind::General, "AO_HOUSHU", {"HOUSHU"}, Role::Fees},
        {BooksKind::RealEstate, "AO_RISI", {"RISI"}, Role::Interest},
        {BooksKind::RealEstate, "AO_TIDAI", {"TINRYOU"}, Role::Rent},
        {BooksKind::RealEstate, "AO_FUDOUSAN", {"NENGAKU"}, Role::Sales},
        {BooksKind::RealEstate, "AO_FUDOUSAN", {"REIKIN", "KOUSINRYOU"}, Role::KeyMoney},
        {BooksKind::Agriculture, "AO_TIDAI_CHINSHAKU", {"SHIHARAIGAKU"}, Role::Rent},
        {BooksKind::Agriculture, "AO_SYUNYU_ZASHUU", {"KINGAKU"}, Role::MiscIncome},
        {BooksKind::Agriculture, "AO_SYUNYU", {"HANBAIGAKU"}, Role::Sales},
        {BooksKind::Agriculture, "AO_SYUNYU", {"KAJISYOHIGAKU"}, Role::HouseholdUse},
        {BooksKind::Agriculture, "AO_KAJYU", {"IKUSEI_SYOKEI"}, Role::RearingTransfer},
    };
    for (const Case& c : cases) {
        const Books& b = Sample(c.kind);
        const Table* t = FindTable(b.statementTables, c.table);
        ASSERT_NE(t, nullptr) << c.table;
        Amount scheduled;
        for (const auto& row : t->rows)
            for (const char* column : c.columns) scheduled += AmountOf(row[Col(*t, column)]);
        const int a = b.chart->find(c.account);
        ASSERT_GE(a, 0);
        Amount booked;
        for (int p = 1; p <= 16; ++p) {
            const Movement& m = b.movements[static_cast<std::size_t>(a)][static_cast<std::size_t>(p)];
            // ByNature signs the gross movements by the account's nature, so income and expense
            // accounts both come out as positive year amounts.
            booked += ByNature(b.chart->accounts[static_cast<std::size_t>(a)].dac, m.karNuk + m.karTax,
                               m.kasNuk + m.kasTax);
        }
        EXPECT_EQ(scheduled, booked) << BooksKindName(c.kind) << " " << c.table;
        // The booked amount must be positive, so no case passes by both sides being empty.
        EXPECT_GT(booked, Amount()) << BooksKindName(c.kind) << " " << c.table;
    }
}

// The monthly sales table has 14 rows. Rows whose first column is a month from 1 to 12 must equal
// the sales account's gross credit minus debit in that month's period. The other rows are not
// checked.
TEST(Books, MonthlySalesTableMatchesTheSalesAccount) {
    const Books& b = Sample(BooksKind::General);
    const Table* u = FindTable(b.statementTables, "AO_URIAGE");
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(u->rows.size(), 14u);
    const int sales = b.chart->find(Role::Sales);
    for (const auto& row : u->rows) {
        const int month = static_cast<int>(IntOf(row[0]));
        if (month > 12) continue;
        const Movement& m =
            b.movements[static_cast<std::size_t>(sales)][static_cast<std::size_t>(PeriodOfMonth(month))];
        EXPECT_EQ(AmountOf(row[Col(*u, "URIAGE")]), m.kasNuk + m.kasTax - m.karNuk - m.karTax) << month;
    }
}

// A sink gets the journal a month at a time and the year-end postings last, numbered on across
// the months; what it gets is the journal GenerateBooks keeps, and the rest of the books is the
// same whichever way the journal goes.
TEST_P(EveryKind, AJournalSinkGetsTheSameJournalMonthByMonth) {
    // Records each batch the generator hands over. A batch's firstLine values count from the start
    // of that batch's own lines, so each entry is shifted by the number of lines already recorded.
    // That count is read before the batch's lines are appended, otherwise the offset would include
    // them.
    struct Recorder : JournalSink {
        void Take(const std::vector<JournalEntry>& entries, const std::vector<JournalLine>& lines) override {
            periods.emplace_back();
            for (const JournalEntry& e : entries) {
                JournalEntry copy = e;
                copy.firstLine += static_cast<int>(this->lines.size());
                periods.back().insert(e.period);
                this->entries.push_back(copy);
            }
            this->lines.insert(this->lines.end(), lines.begin(), lines.end());
        }
        // One set per call: the periods that call's entries belong to.
        std::vector<std::set<int>> periods;  // per call
        std::vector<JournalEntry> entries;
        std::vector<JournalLine> lines;
    };
    const KindParam p = GetParam();
    GenerateOptions o;
    o.kind = p.kind;
    o.year = 2023;
    o.seed = 42;
    o.journalCount = 3000;
    o.edgeCases = p.edgeCases;
    Recorder sink;
    // Streaming the journal to a sink returns books that keep none of it, which the two empty
    // checks below confirm.
    const Books streamed = GenerateBooks(o, sink);
    const Books& kept = Sample(p);

    EXPECT_TRUE(streamed.entries.empty());
    EXPECT_TRUE(streamed.lines.empty());
    // Exactly 13 calls, in order: one per month 1 to 12, each holding only that month's period,
    // then one call with the period-16 postings.
    ASSERT_EQ(sink.periods.size(), 13u) << "twelve months and the year-end postings";
    for (std::size_t call = 0; call < 12; ++call) {
        const int month = static_cast<int>(call) + 1;
        EXPECT_EQ(sink.periods[call], std::set<int>{PeriodOfMonth(month)}) << "month " << month;
    }
    EXPECT_EQ(sink.periods[12], std::set<int>{16});

    ASSERT_EQ(sink.entries.size(), kept.entries.size());
    ASSERT_EQ(sink.lines.size(), kept.lines.size());
    for (std::size_t i = 0; i < kept.entries.size(); ++i) {
        const JournalEntry &a = sink.entries[i], &b = kept.entries[i];
        // Numbers run on from 1 across the calls without restarting.
        ASSERT_EQ(a.number, static_cast<int>(i) + 1);
        ASSERT_TRUE(a.number == b.number && a.date == b.date && a.period == b.period && a.memo == b.memo &&
                    a.firstLine == b.firstLine && a.lineCount == b.lineCount)
            << "entry " << i;
    }
    for (std::size_t i = 0; i < kept.lines.size(); ++i) {
        const JournalLine &a = sink.lines[i], &b = kept.lines[i];
        ASSERT_TRUE(a.account == b.account && a.side == b.side && a.net == b.net && a.tax == b.tax &&
                    a.taxCode == b.taxCode && a.taxRate == b.taxRate)
            << "line " << i;
    }
    EXPECT_EQ(streamed.entryCount, static_cast<std::int64_t>(kept.entries.size()));
    EXPECT_EQ(kept.entryCount, static_cast<std::int64_t>(kept.entries.size()));
    // The period just before the books' start month. Only entries after it count as entries from
    // the start.
    const int before = PeriodOfMonth(StartMonthOf(o)) - 1;
    const auto fromStart = std::count_if(kept.entries.begin(), kept.entries.end(),
                                         [&](const JournalEntry& e) { return e.period > before; });
    EXPECT_EQ(streamed.entriesFromStart, fromStart);
    EXPECT_EQ(kept.entriesFromStart, fromStart);

    // Every table but the journal is the same; the journal's rows are what JournalRows makes.
    const std::vector<Table> a = BooksToTables(streamed), b = BooksToTables(kept);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t t = 0; t < a.size(); ++t) {
        ASSERT_EQ(a[t].name, b[t].name);
        if (a[t].name == "SIWAKE") {
            EXPECT_TRUE(a[t].rows.empty());
            std::vector<std::vector<Value>> rows;
            // SIWAKE is empty in the streamed books. Rebuilding its rows from the recorded journal
            // with JournalRows must give exactly the kept books' rows.
            JournalRows(*streamed.chart, o).Add(sink.entries, sink.lines, [&](const std::vector<Value>& row) {
                rows.push_back(row);
            });
            EXPECT_EQ(rows, b[t].rows);
        } else {
            EXPECT_EQ(a[t].columns, b[t].columns) << a[t].name;
            EXPECT_EQ(a[t].rows, b[t].rows) << a[t].name;
        }
    }
}

// Passing a higher journal count must raise the entry count accordingly. The 4900 extra journals
// must add more than 4500 entries.
TEST(Books, JournalCountScalesTheVolume) {
    const Books small = GenerateBooks(BooksKind::General, 2023, 3, 100);
    const Books large = GenerateBooks(BooksKind::General, 2023, 3, 5000);
    EXPECT_GT(large.entries.size(), small.entries.size() + 4500);
    // A journal count of zero still yields entries, from the postings the generator adds on its
    // own.
    const Books none = GenerateBooks(BooksKind::General, 2023, 3, 0);
    EXPECT_GT(none.entries.size(), 0u) << "payroll, rent and year-end postings still come";
}

// Passing true as the last argument gives books without a journal or statements. The tables then
// hold one settings row, one chart row per account, no journal or movement rows, and a zero in the
// second column of every KAMOKU_SZ row.
TEST(Books, EmptyBooksHoldSettingsAndChartOnly) {
    for (BooksKind kind : kAllKinds) {
        const Books b = GenerateBooks(kind, 2024, 1, 1000, true);
        EXPECT_TRUE(b.entries.empty());
        EXPECT_TRUE(b.statementTables.empty());
        const std::vector<Table> tables = BooksToTables(b);
        EXPECT_EQ(FindTable(tables, "ACCDEF1")->rows.size(), 1u);
        EXPECT_EQ(FindTable(tables, "KAMOKUMST")->rows.size(), b.chart->accounts.size());
        EXPECT_TRUE(FindTable(tables, "SIWAKE")->rows.empty());
        EXPECT_TRUE(FindTable(tables, "KAMOKU_MS")->rows.empty());
        for (const auto& row : FindTable(tables, "KAMOKU_SZ")->rows) EXPECT_TRUE(AmountOf(row[1]).isZero());
    }
}

// Each kind has its own DATATYPE and CODETYPE pair, while SIME 99, KAISINO 1, and a span from 1
// January to 31 December of the year requested are the same for all four.
TEST(Books, BasicSettingsNameTheKindAndTheYear) {
    struct Case {
        BooksKind kind;
        int dataType, codeType;
    };
    for (const Case c : {Case{BooksKind::General, 2, 1}, Case{BooksKind::RealEstate, 2, 2},
                         Case{BooksKind::Agriculture, 2, 4}, Case{BooksKind::Corporate, 1, 1}}) {
        const Books b = GenerateBooks(c.kind, 2022, 5, 10, true);
        const Table& t = b.basicSettings;
        const auto& row = t.rows.at(0);
        EXPECT_EQ(IntOf(row[Col(t, "DATATYPE")]), c.dataType);
        EXPECT_EQ(IntOf(row[Col(t, "CODETYPE")]), c.codeType);
        EXPECT_EQ(IntOf(row[Col(t, "SIME")]), 99);
        EXPECT_EQ(IntOf(row[Col(t, "KAISINO")]), 1);
        EXPECT_EQ(std::get<Timestamp>(row[Col(t, "KISHU")]).value, EncodeDateOrZero(2022, 1, 1));
        EXPECT_EQ(std::get<Timestamp>(row[Col(t, "KIMATU")]).value, EncodeDateOrZero(2022, 12, 31));
    }
}

// The settings carry the rate table of the accounting engine: each rate kind's rate from its day.
TEST(Books, SettingsHoldTheRatesAndTheirFirstDays) {
    // For rate kinds 1 to 5, the rate stored beside each CHG_DAYS day must equal what the engine's
    // rate table gives for that kind on that day. The old rate column must repeat the new one.
    const Books b = GenerateBooks(BooksKind::General, 2023, 5, 10, true);
    const Table& t = b.basicSettings;
    const auto& row = t.rows.at(0);
    for (int kind = 1; kind <= 5; ++kind) {
        SCOPED_TRACE(kind);
        const std::string n = std::to_string(kind);
        const Date day = std::get<Timestamp>(row[Col(t, "CHG_DAYS" + n)]).value;
        const Amount rate = AmountOf(row[Col(t, "NEW_TAX_RATE" + n)]);
        EXPECT_EQ(engine::GetTaxRate(kind, day, {8, 1}), rate);
        EXPECT_EQ(AmountOf(row[Col(t, "OLD_TAX_RATE" + n)]), rate);
    }
    // Rate kind 4 is stored as 10.
    EXPECT_EQ(AmountOf(row[Col(t, "NEW_TAX_RATE4")]), Amount::fromYen(10));
}

// TaxRateOn gives 3 up to 31 March 1997, 5 from 1 April 1997, and 8 from 1 April 2014; it still
// gives 8 on the last date checked.
TEST(Books, TaxRateFollowsTheDateOfTheEntry) {
    EXPECT_EQ(TaxRateOn(EncodeDateOrZero(1997, 3, 31)), 3);
    EXPECT_EQ(TaxRateOn(EncodeDateOrZero(1997, 4, 1)), 5);
    EXPECT_EQ(TaxRateOn(EncodeDateOrZero(2014, 3, 31)), 5);
    EXPECT_EQ(TaxRateOn(EncodeDateOrZero(2014, 4, 1)), 8);
    EXPECT_EQ(TaxRateOn(EncodeDateOrZero(2024, 1, 1)), 8);
    // A year that spans a change carries both rates.
    const Books b = GenerateBooks(BooksKind::General, 2014, 9, 800);
    std::set<int> rates;
    for (const JournalLine& l : b.lines)
        if (l.taxRate) rates.insert(l.taxRate);
    EXPECT_EQ(rates, (std::set<int>{5, 8}));
}

// Mixed case such as "Real-Estate" must parse, while an unknown word or an empty string gives
// nullopt. Every kind's name must parse back to that kind.
TEST(BooksKindText, ParsesTheFourKinds) {
    EXPECT_EQ(ParseBooksKind("general"), BooksKind::General);
    EXPECT_EQ(ParseBooksKind("Real-Estate"), BooksKind::RealEstate);
    EXPECT_EQ(ParseBooksKind("agriculture"), BooksKind::Agriculture);
    EXPECT_EQ(ParseBooksKind("corporate"), BooksKind::Corporate);
    EXPECT_EQ(ParseBooksKind("clinic"), std::nullopt);
    EXPECT_EQ(ParseBooksKind(""), std::nullopt);
    for (BooksKind k : kAllKinds) EXPECT_EQ(ParseBooksKind(BooksKindName(k)), k);
}

}  // namespace
}  // namespace karuneo::admin
