// The chart of accounts of each kind of data set: accounts (KAMOKUMST), the statement lines they
// print on (EXTERKS), the total lines and their names (ACCTOTALNAME) and the system accounts
// (ACCDEF2). The tables live in chart_tables.cpp and read like the documents they describe.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "admin/books_kind.h"

namespace karuneo::admin {

// What the journal generator does with an account. Expense accounts with a share take part in
// the day-to-day expense postings; the other roles have postings of their own.
enum class Role {
    None,
    Cash,
    OrdinaryDeposit,
    CheckingDeposit,
    TimeDeposit,
    NotesReceivable,
    Receivable,
    Securities,
    Inventory,
    OtherStock,
    Prepaid,
    LoansReceivable,
    Building,
    BuildingFixtures,
    Structures,
    Machinery,
    Vehicles,
    Tools,
    FruitTrees,
    Land,
    Leasehold,
    InputTax,
    Drawings,
    NotesPayable,
    Payable,
    Borrowings,
    Accrued,
    AdvancesReceived,
    Withholding,
    DepositsReceived,
    OutputTax,
    BadDebtReserve,
    Contributions,
    OpeningCapital,
    CapitalStock,
    RetainedEarnings,
    Sales,
    HouseholdUse,
    MiscIncome,
    KeyMoney,
    OtherIncome,
    InterestIncome,
    OpeningStock,
    Purchases,
    ClosingStock,
    OpeningOtherStock,
    ClosingOtherStock,
    RearingTransfer,
    Expense,
    Depreciation,
    Wages,
    Interest,
    Rent,
    FamilySalary,
    ReserveTransfer,
    ReserveReversal,
    CorporateTax,
    TaxPayable,
    OfficerPay,
    Fees,
    Sundry,
    DiscountedNotes,
    EndorsedNotes,
};

// One row of KAMOKUMST.
struct ChartAccount {
    std::string_view kcode;
    std::string_view usercode;
    std::string_view name;
    std::string_view groupm1;  // statement group
    std::string_view groupm2;  // trial-balance group (decides the total it falls into)
    char bpflg;                // 'B' or 'P'
    int dac;                   // debit/credit class 1 to 4
    int ext1ks;                // EXTERKS.REC of the line it prints on; 0 for none
    int taxCode;               // consumption-tax code of its usual postings
    Role role;
    int share;  // per mille of the day-to-day expense budget (expenses only)
};

// One row of EXTERKS.
struct StatementLine {
    int rec;
    std::string_view kgroup;
    int subrec;
    std::string_view kname1;  // blank: the account's own name prints
};

// One row of ACCTOTALNAME.
struct TotalName {
    std::string_view kgroup;
    int arraynum;
    std::string_view plusname;
    std::string_view minusname;   // empty unless the total changes name when negative
    std::string_view kessanText;  // heading on the financial statements; empty when unused
};

// One row of ACCDEF2: a fixed system-account name and the account that plays it.
struct SystemAccount {
    std::string_view name;
    std::string_view kcode;
};

struct Chart {
    BooksKind kind;
    std::span<const ChartAccount> accounts;
    std::span<const StatementLine> lines;
    std::span<const SystemAccount> systemAccounts;
    // Statement lines at or above this number hold non-operating groups on the sole proprietor's
    // statements (the trial balance moves groups across it); 0 for corporate data.
    int nonOperatingFrom;

    // Index of the account with this role; -1 when the chart has none.
    int find(Role role) const;
    // Index of the account with this KCODE; -1 when absent.
    int findCode(std::string_view kcode) const;
    const StatementLine* line(int rec) const;
};

const Chart& ChartOf(BooksKind kind);
// With `edgeCases`, the sole proprietors' charts also hold accounts on the lines that the profit
// totals collect themselves (trial-balance groups 5850, 6190, 7290 and 8285), printed on spare
// lines of the statement, and the general chart a named spare manufacturing line.
const Chart& ChartOf(BooksKind kind, bool edgeCases);

// The total lines of the general layout with their names; sole proprietors and companies name
// the capital section differently.
std::vector<TotalName> TotalNamesOf(BooksKind kind);

}  // namespace karuneo::admin
