// Shared between the journal generator and the statement-table builder: the business facts of
// one generated client (its people, loan, leases, properties and fixed assets) and what one
// simulated year posted for each of them.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "admin/books.h"

namespace karuneo::admin::detail {

// Draws from std::mt19937_64, whose output sequence the standard fixes; the library's own
// distributions are avoided because their results differ between implementations.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : engine_(seed) {}
    // [0, 1) with 53 random bits.
    double uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    // Whole number in [lo, hi].
    std::int64_t between(std::int64_t lo, std::int64_t hi) {
        return lo + static_cast<std::int64_t>(uniform() * static_cast<double>(hi - lo + 1));
    }
    bool chance(double p) { return uniform() < p; }
    double factor(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    template <class T>
    const T& pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(between(0, static_cast<std::int64_t>(items.size()) - 1))];
    }

private:
    std::mt19937_64 engine_;
};

struct Person {
    std::string name;
    std::string relation;  // family employees only
    int age = 0;
    bool family = false;
    std::int64_t monthly = 0;  // yen
    std::int64_t bonus = 0;    // per bonus month (July, December)
    int firstMonth = 1;        // month of the fiscal year the person started (1 = whole year)
};

struct Loan {
    std::string lenderAddress, lenderName;
    std::int64_t balanceAtStart = 0;  // at the start of the previous year
    std::int64_t monthlyPrincipal = 0;
    double annualRate = 0.0;
};

struct Lease {
    std::string landlordAddress, landlordName, property1, property2;
    std::int64_t monthly = 0;
    std::int64_t keyMoney = 0;
    std::int64_t renewal = 0;
};

struct Property {
    std::string kubun, youto, location, tenant;
    int startYear = 0, startMonth = 1;  // contract start (Gregorian)
    int endYear = 0, endMonth = 12;
    std::int64_t area = 0;     // square metres
    std::int64_t monthly = 0;  // rent
    std::int64_t deposit = 0;
    bool taxable = false;  // shop and parking lets carry consumption tax
};

struct FeePayee {
    std::string address, name;
    std::int64_t quarterly = 0;
};

struct FixedAsset {
    std::string name;
    Role account = Role::Tools;
    int method = 1;  // 1 straight line, 2 declining balance, 3 equal instalments,
                     // 4 lump sum over 36 months, 5 small asset, 6 lease period
    Date acquired = 0;
    std::int64_t cost = 0;
    int life = 0;
    int businessRatio = 100;  // percent
    int quantity = 1;
    bool rate200 = false;  // 200 % declining balance chosen for an asset of the 250 % era
    Date retired = 0;      // retired within the generated year; 0 while in use
};

// Depreciation of one asset in one fiscal year (whole yen) and the book values around it.
struct Depreciation {
    std::int64_t bookStart = 0;  // at the start of the year (the cost when acquired in it)
    std::int64_t amount = 0;
    std::int64_t bookEnd = 0;
    int firstMonth = 1, lastMonth = 12;  // depreciation months of the fiscal year
    double rate = 0.0;
    std::int64_t base = 0;
    bool acquiredInYear = false;
    bool retiredInYear = false;    // depreciated up to lastMonth, then the rest (bookEnd) written off
    int regime = 0;                // 0 old rules, 250, 200
    std::int64_t revisedCost = 0;  // declining balance once the guarantee amount applies; else 0
};
// Follows the asset from its acquisition to `year` by the rules the depreciation schedule
// applies (rate tables, regimes, whole-yen truncation), so that the register's stored amounts
// are what the schedule computes.
Depreciation DepreciateInYear(const FixedAsset& asset, int year);

// `count` assets of every method and regime, with lives the rate tables carry, for the accounts
// the kind's chart has: some acquired in `year`, a few retired in it.
std::vector<FixedAsset> MakeManyAssets(BooksKind kind, int year, int count, Rng& rng);

struct Plan {
    std::vector<Person> people;
    std::vector<Loan> loans;
    std::vector<Lease> leases;
    std::vector<Property> properties;
    std::vector<FeePayee> fees;
    std::vector<FixedAsset> assets;
    std::int64_t annualSales = 0;
    std::int64_t landValue = 0;
    std::int64_t monthlyDrawings = 0;
};

// What one simulated year posted, for the schedules.
struct YearFacts {
    std::vector<std::int64_t> wages, bonus, withheld;  // per person
    std::vector<std::int64_t> interest, loanEnd;       // per loan
    std::vector<std::int64_t> leasePaid;               // per lease
    std::vector<std::int64_t> rentReceived;            // per property
    std::vector<std::int64_t> feesPaid, feesWithheld;  // per fee payee
    std::vector<Depreciation> depreciation;            // per asset
    std::int64_t keyMoney = 0, renewalFees = 0;
    std::int64_t monthlySales[13] = {};  // tax-inclusive, months 1..12
    std::int64_t monthlyPurchases[13] = {};
    std::int64_t householdUse = 0, miscIncome = 0;
    std::int64_t openingStock = 0, closingStock = 0;
    std::int64_t openingOtherStock = 0, closingOtherStock = 0;
    std::int64_t reserveReversal = 0, reserveTransfer = 0, receivablesAtEnd = 0;
    std::int64_t rearing = 0;
};

// The client's business facts. options.assetCount and options.propertyCount, when above 0, fix
// the length of the asset register and of the real-estate property list.
Plan MakePlan(const GenerateOptions& options, Rng& rng);

// The statement tables (AO_*) and the fixed-asset register (KS_SISAN) of the current year.
std::vector<Table> MakeStatementTables(const Books& books, const Plan& plan, const YearFacts& facts,
                                       Rng& rng);

}  // namespace karuneo::admin::detail
