#include "integration/golden_books.h"

#include <stdexcept>

#include "admin/settings_rows.h"
#include "admin/user_database.h"
#include "core/login_defaults.h"
#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace karuneo::test {
namespace {

using admin::Role;

// Statement lines: those the accounts below print on, plus the income line that no account feeds.
constexpr admin::StatementLine kLines[] = {
    {1, "1100", 1, "現金"},
    {6, "1100", 6, "売掛金"},
    {18, "1100", 24, "事業主貸"},
    {20, "2100", 2, "買掛金"},
    {27, "2100", 22, "事業主借"},
    {28, "2100", 23, "元入金"},
    {29, "2100", 24, "青色申告特別控除前の所得金額"},
    {30, "4100", 1, "売上(収入)金額"},
    {34, "5200", 1, "仕入金額(製品製造原価)"},
    {38, "6100", 3, "水道光熱費"},
    {53, "6100", 18, ""},
    {54, "6100", 19, ""},
    {57, "6100", 24, "雑費"},
};

// Spare lines (blank caption) print the account's own name.
constexpr admin::ChartAccount kAccounts[] = {
    {"1110", "111", "現金", "1100", "1110", 'B', 1, 1, 810, Role::Cash, 0},
    {"1160", "116", "売掛金", "1100", "1130", 'B', 1, 6, 810, Role::Receivable, 0},
    {"1330", "133", "仮払消費税", "1100", "1300", 'B', 1, 0, 810, Role::InputTax, 0},
    {"1710", "171", "事業主貸", "1100", "1700", 'B', 1, 18, 810, Role::Drawings, 0},
    {"2120", "212", "買掛金", "2100", "2100", 'B', 3, 20, 810, Role::Payable, 0},
    {"2160", "216", "仮受消費税", "2100", "2100", 'B', 3, 0, 810, Role::OutputTax, 0},
    {"3110", "311", "事業主借", "2100", "3100", 'B', 3, 27, 810, Role::Contributions, 0},
    {"3120", "312", "元入金", "2100", "3100", 'B', 3, 28, 810, Role::OpeningCapital, 0},
    {"4110", "411", "売上高", "4100", "4100", 'P', 3, 30, 810, Role::Sales, 0},
    {"5210", "521", "仕入高", "5200", "5300", 'P', 1, 34, 810, Role::Purchases, 0},
    {"6130", "613", "水道光熱費", "6100", "6100", 'P', 1, 38, 810, Role::Expense, 0},
    {"6280", "628", "1年分ソフトウェア保守料金", "6100", "6100", 'P', 1, 53, 810, Role::Expense, 0},
    {"6290", "629", "R&D<試作>\"A\"'B'", "6100", "6100", 'P', 1, 54, 810, Role::Expense, 0},
    {"6390", "639", "雑費", "6100", "6100", 'P', 1, 57, 810, Role::Expense, 0},
    {"9910", "991", "諸口", "9900", "9900", 'B', 1, 0, 810, Role::Sundry, 0},
};

constexpr admin::SystemAccount kSystem[] = {
    {"現金", "1110"},     {"仮払消費税", "1330"}, {"仮受消費税", "2160"}, {"諸口", "9910"},
    {"事業主貸", "1710"}, {"事業主借", "3110"},   {"元入金", "3120"},
};

const admin::Chart kChart{admin::BooksKind::General, kAccounts, kLines, kSystem, 98};

}  // namespace

const admin::Chart& GoldenChart() { return kChart; }

GoldenBooks::GoldenBooks() : GoldenBooks(kChart) {}

GoldenBooks::GoldenBooks(const admin::Chart& chart) {
    books_.options.kind = chart.kind;
    books_.options.year = 2025;
    books_.options.empty = true;
    books_.chart = &chart;
    books_.kishu = EncodeDateOrZero(2025, 1, 1);
    books_.kimatu = EncodeDateOrZero(2025, 12, 31);
    admin::SettingsChoice choice;  // tax-inclusive by default, no rounding choices
    choice.nendo = 7;
    books_.basicSettings = admin::BasicSettingsTable(books_.options, choice);
    books_.clientSettings = admin::ClientSettingsTable(books_.options);
    const std::size_t n = chart.accounts.size();
    books_.opening.assign(n, Amount());
    books_.previousOpening.assign(n, Amount());
    books_.movements.assign(n, std::vector<admin::Movement>(17));
    books_.previousYear.assign(n, std::vector<admin::Movement>(17));
}

int GoldenBooks::index(const char* kcode) const {
    const int i = books_.chart->findCode(kcode);
    if (i < 0) throw std::logic_error(std::string("no account ") + kcode);
    return i;
}

void GoldenBooks::open(const char* kcode, std::int64_t yen) {
    books_.opening[static_cast<std::size_t>(index(kcode))] = Amount::fromYen(yen);
}

void GoldenBooks::post(int period, const char* debit, const char* credit, std::int64_t yen) {
    auto& d = books_.movements[static_cast<std::size_t>(index(debit))][static_cast<std::size_t>(period)];
    auto& c = books_.movements[static_cast<std::size_t>(index(credit))][static_cast<std::size_t>(period)];
    d.karNuk = d.karNuk + Amount::fromYen(yen);
    c.kasNuk = c.kasNuk + Amount::fromYen(yen);
}

void GoldenBooks::postMonthly(const char* debit, const char* credit, std::int64_t yen) {
    for (int m = 1; m <= 12; ++m) post(m + (m - 1) / 3, debit, credit, yen);
}

void GoldenBooks::taxTotal(int period, int kkubun, admin::Side side, std::int64_t net, std::int64_t tax) {
    admin::TaxTotal* total = nullptr;
    for (admin::TaxTotal& t : books_.taxTotals)
        if (t.period == period && t.kkubun == kkubun) total = &t;
    if (total == nullptr) {
        books_.taxTotals.push_back({});
        total = &books_.taxTotals.back();
        total->period = period;
        total->kkubun = kkubun;
    }
    (side == admin::kDebit ? total->karNuk : total->kasNuk) += Amount::fromYen(net);
    (side == admin::kDebit ? total->karTax : total->kasTax) += Amount::fromYen(tax);
}

void GoldenBooks::sale(int period, const char* debit, const char* credit, std::int64_t net,
                       std::int64_t tax) {
    post(period, debit, credit, net);
    books_.movements[static_cast<std::size_t>(index(debit))][static_cast<std::size_t>(period)].karNuk +=
        Amount::fromYen(tax);
    books_.movements[static_cast<std::size_t>(index(credit))][static_cast<std::size_t>(period)].kasTax +=
        Amount::fromYen(tax);
    taxTotal(period, 1, admin::kCredit, net, tax);
}

void GoldenBooks::purchase(int period, const char* debit, const char* credit, std::int64_t net,
                           std::int64_t tax) {
    post(period, debit, credit, net);
    books_.movements[static_cast<std::size_t>(index(debit))][static_cast<std::size_t>(period)].karTax +=
        Amount::fromYen(tax);
    books_.movements[static_cast<std::size_t>(index(credit))][static_cast<std::size_t>(period)].kasNuk +=
        Amount::fromYen(tax);
    taxTotal(period, 2, admin::kDebit, net, tax);
}

void GoldenBooks::startAt(int month) {
    books_.options.startMonth = month;
    setting("KAISINO", std::int64_t{month});
    setting("KAISI", admin::Timestamp{EncodeDateOrZero(books_.options.year, month, 1)});
}

void GoldenBooks::setting(const std::string& column, admin::Value value) {
    admin::Table& t = books_.basicSettings;
    for (std::size_t i = 0; i < t.columns.size(); ++i) {
        if (t.columns[i] == column) {
            t.rows.at(0)[i] = std::move(value);
            return;
        }
    }
    throw std::logic_error("no setting " + column);
}

void GoldenBooks::write(const std::filesystem::path& folder) const {
    admin::CreateUserDatabase(folder, books_);
}

void ExecuteOn(const std::filesystem::path& database, const std::vector<std::string>& statements) {
    db::Database db = db::Database::attach(database.string(), WithDefaultLogin<db::ConnectParams>());
    {
        db::Transaction tr(db);
        tr.start();
        for (const std::string& sql : statements) {
            db::Statement st(db, tr, sql);
            st.execute();
        }
        tr.commit();
    }
    db.detach();
}

}  // namespace karuneo::test
