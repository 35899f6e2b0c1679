// Small hand-kept books for whole-file tests of karuneo-export: a chart of a dozen accounts, the
// settings of an individual's general data set for 2025 and movements posted per period, written
// into a user database the same way the admin tool writes generated books.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "admin/books.h"

namespace karuneo::test {

// Account codes of the golden chart.
namespace acct {
inline constexpr const char* kCash = "1110";
inline constexpr const char* kReceivable = "1160";
inline constexpr const char* kDrawings = "1710";
inline constexpr const char* kPayable = "2120";
inline constexpr const char* kContributions = "3110";
inline constexpr const char* kCapital = "3120";
inline constexpr const char* kSales = "4110";
inline constexpr const char* kPurchases = "5210";
inline constexpr const char* kUtilities = "6130";
inline constexpr const char* kSoftware = "6280";  // spare expense line 18, name of 25 bytes
inline constexpr const char* kResearch = "6290";  // spare expense line 19, name with markup characters
inline constexpr const char* kSundry = "6390";
}  // namespace acct

// The chart: EXTERKS lines and KAMOKUMST accounts (see golden_books.cpp for the table).
const admin::Chart& GoldenChart();

class GoldenBooks {
public:
    // Books of the golden chart (general statement).
    GoldenBooks();
    // Books of another chart, e.g. admin::ChartOf(admin::BooksKind::RealEstate); the data set's
    // kind follows the chart's. The chart must outlive the books.
    explicit GoldenBooks(const admin::Chart& chart);

    // Opening balance by nature of an account.
    void open(const char* kcode, std::int64_t yen);
    // One posting in period 1..16 (month m of the year is period m + (m - 1) / 3).
    void post(int period, const char* debit, const char* credit, std::int64_t yen);
    // The same posting in every month of the year.
    void postMonthly(const char* debit, const char* credit, std::int64_t yen);
    // A taxable sale: `debit` receives net + tax, `credit` carries the net and the output tax.
    void sale(int period, const char* debit, const char* credit, std::int64_t net, std::int64_t tax);
    // A taxable purchase or expense: `debit` carries the net and the input tax, `credit` pays both.
    void purchase(int period, const char* debit, const char* credit, std::int64_t net, std::int64_t tax);
    // Books that begin in `month` of the fiscal year: the months before are kept as openings.
    void startAt(int month);
    // A column of the single ACCDEF1 row.
    void setting(const std::string& column, admin::Value value);
    // A blue-return statement table (AO_*).
    void table(admin::Table t) { books_.statementTables.push_back(std::move(t)); }

    // Writes folder/qxacc.fdb and its information file.
    void write(const std::filesystem::path& folder) const;

private:
    int index(const char* kcode) const;
    void taxTotal(int period, int kkubun, admin::Side side, std::int64_t net, std::int64_t tax);
    admin::Books books_;
};

// Cells of hand-written statement-table rows: an Integer, a text, whole yen, 1/10000 yen.
inline admin::Value I(std::int64_t v) { return v; }
inline admin::Value S(const char* v) { return std::string(v); }
inline admin::Value Y(std::int64_t yen) { return Amount::fromYen(yen); }
inline admin::Value Raw(std::int64_t raw) { return Amount::fromRaw(raw); }

// Runs statements against an existing user database as the programs' login.
void ExecuteOn(const std::filesystem::path& database, const std::vector<std::string>& statements);

}  // namespace karuneo::test
