// The statement tables and the fixed-asset register of generated books: every table the
// real-estate and agriculture readers read has rows, the schedules add up to the accounts they
// explain, and every generated asset is one the depreciation calculator computes to the amount
// the journal posted.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "admin/admin_commands.h"
#include "admin/journal_generator.h"
#include "admin/user_database.h"
#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "statements/depreciation.h"
#include "support/temp_dir.h"

namespace karuneo::admin {
namespace {

// Linear search by name. It throws instead of returning a sentinel, so a missing table fails the
// calling test with the table's name in the message.
const Table& TableOf(const Books& b, const std::string& name) {
    for (const Table& t : b.statementTables)
        if (t.name == name) return t;
    throw std::runtime_error("no generated table " + name);
}

// Column access of a generated table by column name.
struct Rows {
    // A reference: a Rows must not outlive its Table. Every use here binds to a table of a Books
    // that stays in scope for the whole check.
    const Table& t;
    // Searched on every cell access, and the first column with the name wins. An unknown name
    // throws with the table's name.
    std::size_t col(const std::string& name) const {
        for (std::size_t i = 0; i < t.columns.size(); ++i)
            if (t.columns[i] == name) return i;
        throw std::runtime_error(t.name + " has no column " + name);
    }
    const Value& at(std::size_t row, const std::string& name) const { return t.rows[row][col(name)]; }
    // std::get throws std::bad_variant_access when the cell holds another alternative, so reading
    // a column with the wrong accessor fails the test instead of converting.
    std::int64_t i(std::size_t row, const std::string& name) const {
        return std::get<std::int64_t>(at(row, name));
    }
    Amount a(std::size_t row, const std::string& name) const { return std::get<Amount>(at(row, name)); }
    std::string s(std::size_t row, const std::string& name) const {
        return std::get<std::string>(at(row, name));
    }
    // Date cells are stored as Timestamp values, and d returns their value field.
    Date d(std::size_t row, const std::string& name) const {
        return std::get<Timestamp>(at(row, name)).value;
    }
    std::size_t size() const { return t.rows.size(); }
};

// Opening and closing balance of the account with a role, by its nature, from the aggregates.
std::pair<Amount, Amount> OpeningAndClosing(const Books& b, Role role) {
    // find returns a negative index when no account has the role, which becomes an exception here.
    const int a = b.chart->find(role);
    if (a < 0) throw std::runtime_error("no account for the role");
    const auto i = static_cast<std::size_t>(a);
    // The closing balance starts from the opening balance. Each period then adds the tax-inclusive
    // amounts of both sides, signed by the account's dac through ByNature.
    Amount close = b.opening[i];
    // Periods 1 through 16 are summed and index 0 is never read, so movements[i] must hold at
    // least 17 entries.
    for (int p = 1; p <= 16; ++p) {
        const Movement& m = b.movements[i][static_cast<std::size_t>(p)];
        close += ByNature(b.chart->accounts[i].dac, m.karNuk + m.karTax, m.kasNuk + m.kasTax);
    }
    return {b.opening[i], close};
}

// -- Every table the readers read, in a real user database --------------------------------------

struct ReadTables {
    BooksKind kind;
    std::vector<std::string> counts;  // SELECT COUNT statements that must find rows
};

// Parameterised by kind. Every COUNT query of the parameter must return a positive count from the
// stored database.
class ReaderTables : public ::testing::TestWithParam<ReadTables> {};
INSTANTIATE_TEST_SUITE_P(
    Kinds, ReaderTables,
    ::testing::Values(ReadTables{BooksKind::RealEstate,
                                 {"SELECT COUNT(*) FROM AO_SINKOKU", "SELECT COUNT(*) FROM AO_FUDOUSAN",
                                  "SELECT COUNT(*) FROM AO_FUDOUSAN WHERE KUBUN = '貸家'",
                                  "SELECT COUNT(*) FROM AO_FUDOUSAN WHERE KUBUN = '貸地'",
                                  "SELECT COUNT(*) FROM AO_KYUUYO WHERE SENJYU = 0",
                                  "SELECT COUNT(*) FROM AO_KYUUYO WHERE SENJYU = 1",
                                  "SELECT COUNT(*) FROM AO_RISI", "SELECT COUNT(*) FROM AO_TIDAI",
                                  "SELECT COUNT(*) FROM AO_HOUSHU", "SELECT COUNT(*) FROM AO_NOTE",
                                  "SELECT COUNT(*) FROM KS_SISAN"}},
                      ReadTables{BooksKind::Agriculture,
                                 {"SELECT COUNT(*) FROM AO_SINKOKU",
                                  "SELECT COUNT(*) FROM AO_SYUNYU WHERE ITEM = 'TAHATA'",
                                  "SELECT COUNT(*) FROM AO_SYUNYU WHERE ITEM = 'KAJYU'",
                                  "SELECT COUNT(*) FROM AO_SYUNYU WHERE ITEM = 'TOKUSYU'",
                                  "SELECT COUNT(*) FROM AO_SYUNYU WHERE ITEM = 'NOUSANKEI'",
                                  "SELECT COUNT(*) FROM AO_SYUNYU WHERE ITEM = 'TIKUSAN'",
                                  "SELECT COUNT(*) FROM AO_SYUNYU_ZASHUU",
                                  "SELECT COUNT(*) FROM AO_NOUSANBUTUIGAI WHERE ITEM = 'MISYUKAKU'",
                                  "SELECT COUNT(*) FROM AO_NOUSANBUTUIGAI WHERE ITEM = 'HANBAI'",
                                  "SELECT COUNT(*) FROM AO_NOUSANBUTUIGAI WHERE ITEM = 'SYUBYOU'",
                                  "SELECT COUNT(*) FROM AO_NOUSANBUTUIGAI WHERE ITEM = 'SONOTA'",
                                  "SELECT COUNT(*) FROM AO_YATOININHI WHERE REC BETWEEN 1 AND 3",
                                  "SELECT COUNT(*) FROM AO_YATOININHI WHERE REC = 4",
                                  "SELECT COUNT(*) FROM AO_KYUUYO WHERE SENJYU = 1",
                                  "SELECT COUNT(*) FROM AO_KAJYU",
                                  "SELECT COUNT(*) FROM AO_KAJYU_KEISAN",
                                  "SELECT COUNT(*) FROM AO_TIDAI_CHINSHAKU",
                                  "SELECT COUNT(*) FROM AO_RISI",
                                  "SELECT COUNT(*) FROM AO_HOUSHU",
                                  "SELECT COUNT(*) FROM AO_NOTE",
                                  "SELECT COUNT(*) FROM KS_SISAN"}}),
    [](const auto& info) {
        // gtest parameter names may contain only letters, digits and underscores, so the hyphens
        // are removed from the kind's name.
        std::string n(BooksKindName(info.param.kind));
        std::erase(n, '-');
        return n;
    });

TEST_P(ReaderTables, EveryTableTheReaderReadsHasRowsInTheDatabase) {
    test::TempDir dir;
    const Books books = GenerateBooks(GetParam().kind, 2024, 5, 200);
    const UserDatabaseResult result = CreateUserDatabase(dir.path() / "set", books);
    // The streamed message is evaluated only when the assertion fails, that is, when skipped is
    // non-empty, so front() is never called on an empty list.
    ASSERT_TRUE(result.skipped.empty()) << "generated but not stored: " << result.skipped.front();
    db::Database d = db::Database::attach(result.file.string(), {});
    // All queries share one transaction, which is committed after the loop. A failed ASSERT inside
    // the loop returns before the commit.
    db::Transaction tr(d);
    tr.start();
    for (const std::string& sql : GetParam().counts) {
        db::Statement st(d, tr, sql);
        st.open();
        ASSERT_TRUE(st.fetch());
        // COUNT(*) yields exactly one row, and field 0 holds the count.
        EXPECT_GT(st.field(0u).asInt64(), 0) << sql;
    }
    tr.commit();
}

// -- Agriculture schedules against the accounts ---------------------------------------------------

TEST(GeneratedAgriculture, StockSchedulesAddUpToTheStockAccounts) {
    const Books b = GenerateBooks(BooksKind::Agriculture, 2023, 17, 600);
    // Produce stock: the crops (not the livestock) hold the opening and closing produce stock.
    const Rows crops{TableOf(b, "AO_SYUNYU")};
    Amount open, close;
    for (std::size_t r = 0; r < crops.size(); ++r) {
        const std::string item = crops.s(r, "ITEM");
        if (item == "TAHATA" || item == "KAJYU" || item == "TOKUSYU") {
            open += crops.a(r, "KISHU_KINGAKU");
            close += crops.a(r, "KIMATU_KINGAKU");
        } else {
            EXPECT_TRUE(crops.a(r, "KIMATU_KINGAKU").isZero()) << item;
        }
    }
    const auto [produceOpen, produceClose] = OpeningAndClosing(b, Role::Inventory);
    EXPECT_EQ(open, produceOpen);
    EXPECT_EQ(close, produceClose);
    // A positive closing stock keeps the equalities above from passing trivially with every amount
    // at zero.
    EXPECT_GT(close, Amount());

    // Other stock: unharvested crops, animals for sale, seedlings and supplies.
    const Rows other{TableOf(b, "AO_NOUSANBUTUIGAI")};
    Amount otherOpen, otherClose;
    std::set<std::string> items;
    for (std::size_t r = 0; r < other.size(); ++r) {
        otherOpen += other.a(r, "KISHU_KINGAKU");
        otherClose += other.a(r, "KIMATU_KINGAKU");
        items.insert(other.s(r, "ITEM"));
    }
    const auto [stockOpen, stockClose] = OpeningAndClosing(b, Role::OtherStock);
    EXPECT_EQ(otherOpen, stockOpen);
    EXPECT_EQ(otherClose, stockClose);
    EXPECT_EQ(items, (std::set<std::string>{"HANBAI", "MISYUKAKU", "SONOTA", "SYUBYOU"}));
}

TEST(GeneratedAgriculture, HiredLabourRowsAndRearingCostsAreComplete) {
    const Books b = GenerateBooks(BooksKind::Agriculture, 2023, 17, 600);
    const Rows hired{TableOf(b, "AO_YATOININHI")};
    // Exactly four rows are required, with REC numbered 1 to 4. In each row SIKYU_GOKEI must equal
    // SIKYU_GENKIN plus SIKYU_GENBUTU and be positive.
    ASSERT_EQ(hired.size(), 4u);
    for (std::size_t r = 0; r < hired.size(); ++r) {
        EXPECT_EQ(hired.i(r, "REC"), static_cast<std::int64_t>(r) + 1);
        EXPECT_EQ(hired.a(r, "SIKYU_GOKEI"), hired.a(r, "SIKYU_GENKIN") + hired.a(r, "SIKYU_GENBUTU"));
        EXPECT_GT(hired.a(r, "SIKYU_GOKEI"), Amount());
    }
    // Row 4 stands for everyone else and says how many they are.
    EXPECT_EQ(hired.s(3, "SIMEI"), "その他　2人");

    // Each of the two rows must chain its amounts. Example: ZENNENKURIKOSIGAKU 500,
    // IKUSEI_KASANGAKU 80 and SYUTOKUGAKU 0 must give a YOKUNENKURIKOSIGAKU of 580.
    const Rows rearing{TableOf(b, "AO_KAJYU")};
    ASSERT_EQ(rearing.size(), 2u);
    for (std::size_t r = 0; r < rearing.size(); ++r) {
        const Amount subtotal = rearing.a(r, "IKUSEI_SYOKEI");
        EXPECT_EQ(subtotal, rearing.a(r, "IKUSEI_SYUBYOUHI") + rearing.a(r, "IKUSEI_HIRYOUHI"));
        EXPECT_EQ(rearing.a(r, "IKUSEI_KASANGAKU"), subtotal - rearing.a(r, "IKUSEI_SYUNYUGAKU"));
        EXPECT_EQ(rearing.a(r, "YOKUNENKURIKOSIGAKU"), rearing.a(r, "ZENNENKURIKOSIGAKU") +
                                                           rearing.a(r, "IKUSEI_KASANGAKU") -
                                                           rearing.a(r, "SYUTOKUGAKU"));
        // Only the length is checked: the month must be stored as two characters, so a
        // single-digit month has to be padded.
        EXPECT_EQ(rearing.s(r, "SYUTOKUHIZUKE_MM").size(), 2u);
    }
}

// -- Real-estate property list --------------------------------------------------------------------

TEST(GeneratedRealEstate, PropertyCountGivesThatManyLetsWithTheirRent) {
    // The same options are run with three property counts; only propertyCount changes between
    // runs.
    for (int count : {3, 16, 24}) {
        GenerateOptions o;
        o.kind = BooksKind::RealEstate;
        o.year = 2024;
        o.seed = 9;
        o.journalCount = 300;
        o.propertyCount = count;
        const Books b = GenerateBooks(o);
        const Rows p{TableOf(b, "AO_FUDOUSAN")};
        ASSERT_EQ(p.size(), static_cast<std::size_t>(count));
        Amount rent;
        std::set<std::string> kinds;
        for (std::size_t r = 0; r < p.size(); ++r) {
            EXPECT_EQ(p.i(r, "NUMBER"), static_cast<std::int64_t>(r) + 1);
            rent += p.a(r, "NENGAKU");
            kinds.insert(p.s(r, "KUBUN"));
            EXPECT_GT(p.a(r, "MENSEKI"), Amount());
            // Start and end are compared as year × 12 + month. For example, start 2024/04 is 24292
            // and end 2025/03 is 24303, so a let may not end before it starts.
            EXPECT_LE(p.i(r, "KAISI_YY") * 12 + p.i(r, "KAISI_MM"),
                      p.i(r, "SHUURYOU_YY") * 12 + p.i(r, "SHUURYOU_MM"));
        }
        // The rents of all rows must equal the Sales account's movement over the year (closing
        // minus opening). Both KUBUN values must appear, even with only three properties.
        const auto [open, close] = OpeningAndClosing(b, Role::Sales);
        EXPECT_EQ(rent, close - open) << count << " properties";
        EXPECT_TRUE(kinds.count("貸家") && kinds.count("貸地")) << count << " properties";
    }
}

// -- The fixed-asset register and the depreciation calculator -------------------------------------

statements::TGenkaSisanRow RegisterRow(const Rows& reg, std::size_t r) {
    // Copies each register column into the calculator's row type. The JIGYOUWARIAI_NEW column
    // feeds JIGYOUWARIAI, and both rates go from Amount to double.
    statements::TGenkaSisanRow row;
    row.REC = static_cast<int>(reg.i(r, "REC"));
    row.MEISYOU = reg.s(r, "MEISYOU");
    row.SURYO = reg.a(r, "SURYO");
    row.TEKIYO = reg.s(r, "TEKIYO");
    row.GSHOUHOU = static_cast<int>(reg.i(r, "GSHOUHOU"));
    row.SYUTODATE = reg.d(r, "SYUTODATE");
    row.SYUTOKIN = reg.a(r, "SYUTOKIN");
    row.KISYUMISYOUKIN = reg.a(r, "KISYUMISYOUKIN");
    row.KISOKIN = reg.a(r, "KISOKIN");
    row.TAIYOUYY = static_cast<int>(reg.i(r, "TAIYOUYY"));
    row.SYOURITU = reg.a(r, "SYOURITU").toDouble();
    row.JYOBAI = static_cast<int>(reg.i(r, "JYOBAI"));
    row.GENSYODATE = reg.d(r, "GENSYODATE");
    row.SYOUKIKANSTR = static_cast<int>(reg.i(r, "SYOUKIKANSTR"));
    row.SYOUKIKANEND = static_cast<int>(reg.i(r, "SYOUKIKANEND"));
    row.FUTUSYOUKIN = reg.a(r, "FUTUSYOUKIN");
    row.WARISYOUKIN = reg.a(r, "WARISYOUKIN");
    row.SYOUKINKEI = reg.a(r, "SYOUKINKEI");
    row.MATUMISYOUKIN = reg.a(r, "MATUMISYOUKIN");
    row.JIGYOUWARIAI = reg.a(r, "JIGYOUWARIAI_NEW").toDouble();
    row.KAITEISYUTOKUKAGAKU = reg.a(r, "KAITEISYUTOKUKAGAKU");
    row.TEIRITU250 = static_cast<int>(reg.i(r, "TEIRITU250"));
    row.TEIRITU200 = static_cast<int>(reg.i(r, "TEIRITU200"));
    row.TAIYONENSU200 = static_cast<int>(reg.i(r, "TAIYONENSU200"));
    row.SYUTOKUKAGAKUCHOSEI = reg.a(r, "SYUTOKUKAGAKUCHOSEI");
    return row;
}

// What a register shows: methods, regimes, and the assets acquired or retired in the year.
struct Coverage {
    std::set<int> methods;
    std::set<statements::TGenkaSeido> regimes;
    // acquired counts results with SyutokuInYear and retired counts results with Jyobai. small
    // counts kHouhouSyougaku assets only when acquired in the year, while lumpSum counts every
    // kHouhouIkkatsu asset regardless of year.
    int acquired = 0, retired = 0, small = 0, lumpSum = 0;
};

// Runs the calculator over every asset of the register and checks each against what the
// generator stored (and the journal posted): the ordinary depreciation, the months and the
// retirement. Returns what the register covers.
Coverage CheckRegisterAgainstCalculator(const Books& b) {
    const Rows reg{TableOf(b, "KS_SISAN")};
    // Only Kishu and Kimatu come from the books. Every other setting keeps the default of
    // TGenkaSettings.
    statements::TGenkaSettings settings;
    settings.Kishu = b.kishu;
    settings.Kimatu = b.kimatu;
    const statements::TGenkaSyokyakuSisanCalc calc(settings);
    Coverage c;
    for (std::size_t r = 0; r < reg.size(); ++r) {
        const statements::TGenkaSisanRow row = RegisterRow(reg, r);
        statements::TGenkaSisanResult result;
        // EXPECT_NO_THROW does not stop the loop, so the comparisons below still run against
        // whatever result holds after a throw.
        EXPECT_NO_THROW(calc.CalcSisan(row, result)) << row.MEISYOU << " life " << row.TAIYOUYY;
        EXPECT_EQ(result.FutuSyoukin, row.FUTUSYOUKIN)
            << row.MEISYOU << " method " << row.GSHOUHOU << " life " << row.TAIYOUYY << " acquired "
            << DecodeDate(row.SYUTODATE).year << " regime " << static_cast<int>(result.Seido);
        EXPECT_EQ(result.SyoukikanStr, row.SYOUKIKANSTR) << row.MEISYOU;
        EXPECT_EQ(result.SyoukikanEnd, row.SYOUKIKANEND) << row.MEISYOU;
        // The register stores retirement as the integer 1, while the calculator returns a bool.
        EXPECT_EQ(result.Jyobai, row.JYOBAI == 1) << row.MEISYOU;
        // A retired asset must close at zero. Any other asset must close at the calculator's
        // ToukiBo minus the stored SYOUKINKEI.
        if (row.JYOBAI == 1)
            EXPECT_TRUE(row.MATUMISYOUKIN.isZero()) << row.MEISYOU << " is off the books";
        else
            EXPECT_EQ(row.MATUMISYOUKIN, result.ToukiBo - row.SYOUKINKEI) << row.MEISYOU;
        // HasFailure also counts failures recorded earlier in the same test. The first mismatch
        // therefore ends the scan, and the partial coverage returned then is not meaningful;
        // callers assert right after the call.
        if (::testing::Test::HasFailure()) return c;
        c.methods.insert(row.GSHOUHOU);
        c.regimes.insert(result.Seido);
        c.acquired += result.SyutokuInYear ? 1 : 0;
        c.retired += result.Jyobai ? 1 : 0;
        c.small += row.GSHOUHOU == statements::kHouhouSyougaku && result.SyutokuInYear ? 1 : 0;
        c.lumpSum += row.GSHOUHOU == statements::kHouhouIkkatsu ? 1 : 0;
    }
    return c;
}

// All six GSHOUHOU values and all three regimes must occur in every register checked for full
// coverage.
const std::set<int> kAllMethods = {1, 2, 3, 4, 5, 6};
const std::set<statements::TGenkaSeido> kAllRegimes = {statements::TGenkaSeido::kOld,
                                                       statements::TGenkaSeido::kTeiritu250,
                                                       statements::TGenkaSeido::kTeiritu200};

// Three kinds and two years each. Every register must hold at least two assets acquired in the
// year, exactly one retirement, and at least one small and one lump-sum asset.
TEST(GeneratedAssets, EachKindsRegisterCoversEveryMethodRegimeAndEvent) {
    for (BooksKind kind : {BooksKind::General, BooksKind::RealEstate, BooksKind::Agriculture}) {
        SCOPED_TRACE(std::string(BooksKindName(kind)));
        for (int year : {2016, 2024}) {
            const Coverage c = CheckRegisterAgainstCalculator(GenerateBooks(kind, year, 3, 200));
            // Stops the test right after a calculator mismatch, so the coverage expectations are
            // not evaluated on a partial scan.
            ASSERT_FALSE(::testing::Test::HasFailure()) << year;
            EXPECT_EQ(c.methods, kAllMethods) << year;
            EXPECT_EQ(c.regimes, kAllRegimes) << year;
            EXPECT_GE(c.acquired, 2) << year;
            EXPECT_EQ(c.retired, 1) << year;
            EXPECT_GE(c.small, 1) << year;
            EXPECT_GE(c.lumpSum, 1) << year;
        }
    }
}

// With the edge cases the register also holds an old building of life 60 under each old method
// and a lease of 600,000 yen over five years from April, which takes 9 of its 60 months in the
// year: 90,000. The calculator agrees with every stored amount.
TEST(GeneratedAssets, EdgeCasesAddOldAssetsOfLongLifeAndALease) {
    for (BooksKind kind : {BooksKind::General, BooksKind::RealEstate, BooksKind::Agriculture}) {
        SCOPED_TRACE(std::string(BooksKindName(kind)));
        GenerateOptions o;
        o.kind = kind;
        o.year = 2024;
        o.seed = 5;
        o.journalCount = 100;
        o.edgeCases = true;
        const Books b = GenerateBooks(o);
        // Only the agreement with the calculator matters here, so the returned coverage is
        // discarded.
        CheckRegisterAgainstCalculator(b);
        ASSERT_FALSE(::testing::Test::HasFailure());
        const Rows reg{TableOf(b, "KS_SISAN")};
        std::set<std::int64_t> oldLongMethods;
        int leases = 0;
        for (std::size_t r = 0; r < reg.size(); ++r) {
            // Assets of life 60 acquired before 2007-04-01 must use exactly methods 1 and 2, and
            // each must have a positive FUTUSYOUKIN.
            if (reg.i(r, "TAIYOUYY") == 60 && reg.d(r, "SYUTODATE") < EncodeDateOrZero(2007, 4, 1)) {
                oldLongMethods.insert(reg.i(r, "GSHOUHOU"));
                EXPECT_GT(reg.a(r, "FUTUSYOUKIN"), Amount()) << reg.s(r, "MEISYOU");
            }
            // The lease is recognised by method 6, its acquisition date and its cost. Its closing
            // value is 600,000 − 90,000 = 510,000, and its first month is 4.
            if (reg.i(r, "GSHOUHOU") == 6 && reg.d(r, "SYUTODATE") == EncodeDateOrZero(2024, 4, 1) &&
                reg.a(r, "SYUTOKIN") == Amount::fromYen(600000)) {
                ++leases;
                EXPECT_EQ(reg.a(r, "FUTUSYOUKIN"), Amount::fromYen(90000));
                EXPECT_EQ(reg.i(r, "SYOUKIKANSTR"), 4);
                EXPECT_EQ(reg.a(r, "MATUMISYOUKIN"), Amount::fromYen(510000));
            }
        }
        EXPECT_EQ(oldLongMethods, (std::set<std::int64_t>{1, 2}));
        EXPECT_EQ(leases, 1);
    }
}

// Each of the three kinds gets 3000 assets, so every method and regime must appear, along with
// more than 100 acquisitions and more than 100 small assets in the year.
TEST(GeneratedAssets, ALargeRegisterMixesEverythingAndTheCalculatorAgrees) {
    for (BooksKind kind : {BooksKind::General, BooksKind::Agriculture, BooksKind::Corporate}) {
        SCOPED_TRACE(std::string(BooksKindName(kind)));
        GenerateOptions o;
        o.kind = kind;
        o.year = 2025;
        o.seed = 7;
        o.journalCount = 100;
        o.assetCount = 3000;
        const Books b = GenerateBooks(o);
        const Coverage c = CheckRegisterAgainstCalculator(b);
        ASSERT_FALSE(::testing::Test::HasFailure());
        EXPECT_EQ(c.methods, kAllMethods);
        EXPECT_EQ(c.regimes, kAllRegimes);
        EXPECT_GT(c.acquired, 100);
        EXPECT_GT(c.small, 100);
        if (kind == BooksKind::Corporate)
            EXPECT_EQ(c.retired, 0) << "companies keep no owner's account to write a retirement off to";
        else
            EXPECT_GT(c.retired, 10);
    }
}

TEST(GeneratedAssets, AssetCountGivesThatManyRowsAndLeavesTheRestOfTheBooksAlone) {
    GenerateOptions o;
    o.kind = BooksKind::General;
    o.year = 2025;
    o.seed = 7;
    o.journalCount = 200;
    o.assetCount = 5;  // fewer than the kind's own register
    const Books few = GenerateBooks(o);
    o.assetCount = 10000;
    const Books many = GenerateBooks(o);
    const Rows fewRows{TableOf(few, "KS_SISAN")}, manyRows{TableOf(many, "KS_SISAN")};
    ASSERT_EQ(fewRows.size(), 5u);
    // Ten thousand rows push the management numbers past four digits. The loop below compares them
    // as strings, where an unpadded "10000" would sort before "9999".
    ASSERT_EQ(manyRows.size(), 10000u);
    // The management numbers sort in register order, also past 9999.
    for (std::size_t r = 1; r < manyRows.size(); ++r)
        ASSERT_LT(manyRows.s(r - 1, "KANRI"), manyRows.s(r, "KANRI")) << r;
    // The register's first assets are the kind's own; the day-to-day journal is the same.
    for (std::size_t r = 0; r < fewRows.size(); ++r)
        EXPECT_EQ(fewRows.s(r, "MEISYOU"), manyRows.s(r, "MEISYOU"));
    // The sales table is compared row by row over the smaller books' rows, so the asset count must
    // not change any monthly sales amount.
    const Rows fewSales{TableOf(few, "AO_URIAGE")}, manySales{TableOf(many, "AO_URIAGE")};
    for (std::size_t r = 0; r < fewSales.size(); ++r)
        EXPECT_EQ(fewSales.a(r, "URIAGE"), manySales.a(r, "URIAGE")) << "month row " << r + 1;

    // Closing book values per asset account agree with the books, retirements included.
    std::map<std::string, Amount> registerEnd;
    // Closing book values are summed per account code. Retired rows add nothing, because they
    // close at zero.
    for (std::size_t r = 0; r < manyRows.size(); ++r)
        registerEnd[manyRows.s(r, "KCODE")] += manyRows.a(r, "MATUMISYOUKIN");
    // Each code must exist in the chart. The closing balance of the account found through that
    // account's role must equal the register's sum.
    for (const auto& [kcode, value] : registerEnd) {
        const int a = many.chart->findCode(kcode);
        ASSERT_GE(a, 0) << kcode;
        const Role role = many.chart->accounts[static_cast<std::size_t>(a)].role;
        EXPECT_EQ(OpeningAndClosing(many, role).second, value)
            << many.chart->accounts[static_cast<std::size_t>(a)].name;
    }
}

// Runs the command path end to end with a kind given as text. The stored file must hold exactly
// the requested asset and property counts, and all six methods.
TEST(GeneratedAssets, CreateDataWritesTheRequestedRegister) {
    test::TempDir dir;
    CreateDataOptions data;
    data.folder = dir.path() / "assets";
    data.kind = "real-estate";
    data.journals = 50;
    data.assets = 1500;
    data.properties = 17;
    std::ostringstream log;
    CreateData(data, DefaultAppInfo(), log);
    db::Database d = db::Database::attach((data.folder / "qxacc.fdb").string(), {});
    db::Transaction tr(d);
    tr.start();
    // The first pair's explicit type fixes the element type of the braced list that the loop
    // iterates.
    for (const auto& [sql, want] :
         {std::pair<const char*, std::int64_t>{"SELECT COUNT(*) FROM KS_SISAN", 1500},
          {"SELECT COUNT(DISTINCT GSHOUHOU) FROM KS_SISAN", 6},
          {"SELECT COUNT(*) FROM AO_FUDOUSAN", 17}}) {
        db::Statement st(d, tr, sql);
        st.open();
        ASSERT_TRUE(st.fetch());
        EXPECT_EQ(st.field(0u).asInt64(), want) << sql;
    }
    tr.commit();
}

}  // namespace
}  // namespace karuneo::admin
