/*
 * Simulates two fiscal years of a client's books. GenerateBooks makes one Plan, then runs a
 * YearWriter over the previous year from a made-up balance sheet, rolls its closing balances
 * forward, and runs a second YearWriter over the requested year. YearWriter keeps running balances
 * per chart account, each signed by the account's nature, and passes every month's entries, and
 * then the year-end entries, to a JournalSink. Aggregator adds those entries into per-account,
 * per-period movements; CurrentYear also counts them and forwards them to the caller's sink;
 * KeepJournal stores them all when the caller gives no sink.
 */
#include "admin/journal_generator.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "admin/generator_internal.h"
#include "admin/settings_rows.h"

namespace karuneo::admin {

// Debit/credit classes 1 and 4 are debit-natured, so the result is the change in the account's own
// direction: with dac 2, a debit of 100 and a credit of 300 give 200.
Amount ByNature(int dac, Amount debit, Amount credit) {
    return (dac == 1 || dac == 4) ? debit - credit : credit - debit;
}

// Rate in whole percent, chosen by date thresholds: a date before 1997-04-01 gives 3, one before
// 2014-04-01 gives 5, any later date gives 8.
int TaxRateOn(Date date) {
    if (date < EncodeDateOrZero(1997, 4, 1)) return 3;
    if (date < EncodeDateOrZero(2014, 4, 1)) return 5;
    return 8;
}

// Leaves a gap after each quarter: month 3 gives period 3, month 4 gives 5, and month 12 gives 15.
// Periods 4, 8 and 12 never receive a month, and the year-end postings use 16, so the per-period
// tables have 17 slots with slot 0 unused.
int PeriodOfMonth(int month) { return month + (month - 1) / 3; }

namespace detail {
namespace {

// Only these codes are split into net and tax by taxed(); code 810, which every plain line
// carries, is not among them.
bool IsTaxable(int code) {
    return code == 110 || (code >= 111 && code <= 116) || code == 210 || code == 310 || code == 410 ||
           (code >= 511 && code <= 533);
}
// Codes 100 to 499 count as the sales side: they pick the sales rounding mode and tax class 1 in
// the tax totals.
bool IsSalesKind(int code) { return code >= 100 && code < 500; }

// Whole-yen rounding of num / den (both positive) by a rounding mode: 0 truncates, 2 moves
// any fraction up, anything else rounds half up.
std::int64_t RoundDiv(std::int64_t num, std::int64_t den, int mode) {
    // Example: tax on a gross of 1000 at 8 % is 8000 / 108, giving q 74 and r 8. Mode 0 gives 74,
    // mode 2 gives 75, and the half-up rule gives 74 because 16 is less than 108.
    const std::int64_t q = num / den, r = num % den;
    if (mode == 0) return q;
    if (mode == 2) return q + (r > 0 ? 1 : 0);
    return q + (2 * r >= den ? 1 : 0);
}

// Anything below 1 becomes 1, so a drawn amount is never zero. Values below ten units are kept as
// they are, and larger ones are truncated to the unit: with unit 1000, 8765.4 gives 8765 and
// 12345.6 gives 12000.
std::int64_t RoundTo(double x, std::int64_t unit) {
    if (x < 1) return 1;
    const auto v = static_cast<std::int64_t>(x);
    return v < unit * 10 ? v : v / unit * unit;
}

// Tax rounding modes for sales-side codes (taxu) and for all other codes (taxh), taken from the
// chosen settings.
struct Modes {
    int taxu = 0;
    int taxh = 0;
};

// Simulates one fiscal year of the business and posts its journal.
class YearWriter {
public:
    // The journal goes to `sink` after each month and after the year-end postings.
    YearWriter(const Chart& chart, int year, const Plan& plan, Rng& rng, Modes modes, bool sole,
               std::vector<std::int64_t> opening, std::vector<std::int64_t> loanBalances, JournalSink& sink)
        : chart_(chart),
          year_(year),
          plan_(plan),
          rng_(rng),
          modes_(modes),
          sole_(sole),
          bal_(std::move(opening)),
          loans_(std::move(loanBalances)),
          sink_(sink) {
        // Per-item totals are sized to the plan so that the event handlers can add to them by
        // index; depreciation and loanEnd are filled only by yearEnd.
        facts.wages.assign(plan.people.size(), 0);
        facts.bonus.assign(plan.people.size(), 0);
        facts.withheld.assign(plan.people.size(), 0);
        facts.interest.assign(plan.loans.size(), 0);
        facts.leasePaid.assign(plan.leases.size(), 0);
        facts.rentReceived.assign(plan.properties.size(), 0);
        facts.feesPaid.assign(plan.fees.size(), 0);
        facts.feesWithheld.assign(plan.fees.size(), 0);
    }

    // Posts the whole year: random entries and recurring events month by month, then the year-end
    // postings in period 16.
    void run(int journalCount);

    // Filled while run() posts, and read by the caller once the year is done.
    YearFacts facts;
    // Indexed like the chart's accounts; each balance is positive in the account's own direction.
    const std::vector<std::int64_t>& balances() const { return bal_; }
    const std::vector<std::int64_t>& loanBalances() const { return loans_; }

private:
    // The kinds of random entry, each drawn from a template.
    enum class Kind {
        CashSale,
        CreditSale,
        Collection,
        CreditPurchase,
        CashPurchase,
        PayPayable,
        Expense,
        HouseholdUse,
        MiscIncome,
        KeyMoney,
        OtherIncome
    };
    // weight sets the kind's share of the random entries; budget is spread over the number of
    // entries of that kind expected in the year.
    struct Template {
        Kind kind;
        int weight;
        double budget;  // yen a year
    };
    // What happens on a day of the month; the index names the person, lease, loan, property,
    // fee payee or asset it concerns.
    enum class EventKind {
        Random,
        OfficerPay,
        Wages,
        Withholding,
        Lease,
        Loan,
        Property,
        Fee,
        Drawings,
        Asset
    };
    // order keeps events of the same day in the order monthEvents added them.
    struct Event {
        int day;
        int order;
        EventKind kind;
        int index;
    };

    // Returns -1 when the chart has no account with the role.
    int acc(Role role) const { return chart_.find(role); }
    const ChartAccount& account(int i) const { return chart_.accounts[static_cast<std::size_t>(i)]; }

    // Tax code 810 is not taxable, so the whole amount stays net with no tax split.
    JournalLine plain(int a, Side side, std::int64_t yen) const {
        JournalLine l;
        l.account = a;
        l.side = side;
        l.net = Amount::fromYen(yen);
        l.taxCode = 810;
        return l;
    }
    // A line whose amount includes its tax (tax-inclusive entry).
    JournalLine taxed(int a, Side side, std::int64_t gross, int code = 0) const {
        JournalLine l = plain(a, side, gross);
        l.taxCode = code ? code : account(a).taxCode;
        if (IsTaxable(l.taxCode)) {
            l.taxRate = TaxRateOn(date_);
            const std::int64_t tax = RoundDiv(gross * l.taxRate, 100 + l.taxRate,
                                              IsSalesKind(l.taxCode) ? modes_.taxu : modes_.taxh);
            l.tax = Amount::fromYen(tax);
            l.net = Amount::fromYen(gross - tax);
        }
        return l;
    }
    void post(std::string memo, std::vector<JournalLine> entryLines);
    // 0 when the chart lacks the role, so the callers that test a balance need no separate check.
    std::int64_t balance(Role role) const {
        const int a = acc(role);
        return a < 0 ? 0 : bal_[static_cast<std::size_t>(a)];
    }
    // Pays from cash or the ordinary deposit, topping the deposit up first when it runs short.
    // Without mayUseCash the deposit pays and no random draw is made, so that postings of that
    // kind leave the rest of the simulated year as it was.
    int payer(std::int64_t yen, bool mayUseCash = true);
    std::int64_t profit() const;

    // Hands the entries posted since the last call to the sink and forgets them.
    void flush();
    void monthEvents(int month, int randomCount, std::vector<Event>& events);
    void runEvent(const Event& e, int month);
    void payOfficer();
    void payWages(std::size_t i, int month);
    void payWithholding();
    void payLease(std::size_t i);
    void repayLoan(std::size_t i);
    void receiveRent(std::size_t i, int month);
    void payFee(std::size_t i);
    void drawings();
    void buyAsset(std::size_t i);
    void randomEntry(int month);
    void yearEnd();

    const Chart& chart_;
    int year_;
    const Plan& plan_;
    Rng& rng_;
    Modes modes_;
    bool sole_;
    std::vector<std::int64_t> bal_;
    std::vector<std::int64_t> loans_;
    JournalSink& sink_;
    std::vector<JournalEntry> entries_;  // posted since the last flush
    std::vector<JournalLine> lines_;
    int posted_ = 0;  // entries posted in the year so far
    std::vector<Template> templates_;
    int totalWeight_ = 0;
    int journalCount_ = 0;
    Date date_ = 0;
    int period_ = 1;
    std::int64_t withheldThisMonth_ = 0, withheldLastMonth_ = 0;
};

// Lines with neither net nor tax are dropped before they move any balance. Each line kept moves
// its account's balance up when its side matches the account's nature and down otherwise, so a
// 1000 debit to a debit-natured cash account adds 1000. firstLine points into the batch that the
// next flush() hands over.
void YearWriter::post(std::string memo, std::vector<JournalLine> entryLines) {
    Amount debit, credit;
    JournalEntry e;
    e.number = posted_ + 1;
    e.date = date_;
    e.period = period_;
    e.memo = std::move(memo);
    e.firstLine = static_cast<int>(lines_.size());
    for (const JournalLine& l : entryLines) {
        if (l.net.isZero() && l.tax.isZero()) continue;
        const Amount moved = l.net + l.tax;
        (l.side == kDebit ? debit : credit) += moved;
        // Truncates to whole yen; the amounts posted here are whole yen in any case.
        const std::int64_t yen = moved.raw() / Amount::kScale;
        const int dac = account(l.account).dac;
        const bool debitNature = dac == 1 || dac == 4;
        bal_[static_cast<std::size_t>(l.account)] += (l.side == kDebit) == debitNature ? yen : -yen;
        lines_.push_back(l);
        ++e.lineCount;
    }
    // Checked after zero lines are dropped, so an entry whose only interest line is zero still has
    // to balance on its remaining lines.
    if (debit != credit) throw std::logic_error("unbalanced generated entry: " + e.memo);
    // An entry in which every line was zero is not kept and does not use up an entry number.
    if (e.lineCount > 0) {
        entries_.push_back(std::move(e));
        ++posted_;
    }
}

// Clears the lines as well, so each batch's firstLine offsets start again at 0.
void YearWriter::flush() {
    sink_.Take(entries_, lines_);
    entries_.clear();
    lines_.clear();
}

// Cash pays only when cash is allowed, cash covers the amount, the amount is below 50000 and a
// coin flip succeeds; short-circuiting means the flip is drawn only when the first three
// conditions hold. A short deposit is topped up in its own entry, posted before the caller's
// entry. Example: paying 250000 from a deposit of 40000 brings in 200000 + 300000 = 500000, which
// leaves 540000.
int YearWriter::payer(std::int64_t yen, bool mayUseCash) {
    const int cash = acc(Role::Cash);
    const int bank = acc(Role::OrdinaryDeposit);
    if (mayUseCash && bal_[static_cast<std::size_t>(cash)] >= yen && yen < 50000 && rng_.chance(0.5))
        return cash;
    if (bal_[static_cast<std::size_t>(bank)] < yen) {
        const std::int64_t top = (yen - bal_[static_cast<std::size_t>(bank)]) / 100000 * 100000 + 300000;
        if (sole_)
            post("事業用資金の入金",
                 {plain(bank, kDebit, top), plain(acc(Role::Contributions), kCredit, top)});
        else
            post("運転資金借入", {plain(bank, kDebit, top), plain(acc(Role::Borrowings), kCredit, top)});
    }
    return bank;
}

// Profit as credit-natured P balances less debit-natured ones; the balances are already signed by
// nature.
std::int64_t YearWriter::profit() const {
    std::int64_t p = 0;
    for (std::size_t i = 0; i < chart_.accounts.size(); ++i) {
        const ChartAccount& a = chart_.accounts[i];
        if (a.bpflg != 'P') continue;
        p += (a.dac == 2 || a.dac == 3) ? bal_[i] : -bal_[i];
    }
    return p;
}

// The budgets are fractions of annual sales. The collection and payment budgets are 11/12 of the
// credit volume, so that about a month's worth stays outstanding at the end of the year.
void YearWriter::run(int journalCount) {
    journalCount_ = journalCount;
    const double s = static_cast<double>(plan_.annualSales);
    const BooksKind kind = chart_.kind;
    double expenseShare = 0.18, purchaseShare = 0.6;
    switch (kind) {
        case BooksKind::General:
            templates_ = {{Kind::CashSale, 30, 0.55 * s},
                          {Kind::CreditSale, 15, 0.43 * s},
                          {Kind::Collection, 10, 0.43 * s * 11 / 12},
                          {Kind::CreditPurchase, 12, 0.5 * purchaseShare * s},
                          {Kind::CashPurchase, 5, 0.1 * purchaseShare * s},
                          {Kind::PayPayable, 8, 0.5 * purchaseShare * s * 11 / 12},
                          {Kind::Expense, 25, expenseShare * s},
                          {Kind::HouseholdUse, 1, 0.012 * s},
                          {Kind::MiscIncome, 1, 0.006 * s}};
            break;
        case BooksKind::RealEstate:
            expenseShare = 0.15;
            templates_ = {{Kind::Expense, 70, expenseShare * s},
                          {Kind::KeyMoney, 8, 0.05 * s},
                          {Kind::OtherIncome, 22, 0.03 * s}};
            break;
        case BooksKind::Agriculture:
            expenseShare = 0.4;
            templates_ = {{Kind::CreditSale, 35, 0.85 * s},   {Kind::Collection, 15, 0.85 * s * 11 / 12},
                          {Kind::CashSale, 10, 0.13 * s},     {Kind::Expense, 40, expenseShare * s},
                          {Kind::HouseholdUse, 2, 0.015 * s}, {Kind::MiscIncome, 1, 0.02 * s}};
            break;
        case BooksKind::Corporate:
            expenseShare = 0.1;
            purchaseShare = 0.55;
            templates_ = {{Kind::CreditSale, 30, 0.95 * s},
                          {Kind::CashSale, 5, 0.05 * s},
                          {Kind::Collection, 15, 0.95 * s * 11 / 12},
                          {Kind::CreditPurchase, 20, purchaseShare * s},
                          {Kind::PayPayable, 12, purchaseShare * s * 11 / 12},
                          {Kind::Expense, 25, expenseShare * s},
                          {Kind::MiscIncome, 1, 0.003 * s}};
            break;
    }
    // Recomputed on every run because each run replaces the templates.
    totalWeight_ = 0;
    for (const Template& t : templates_) totalWeight_ += t.weight;

    // Agricultural sales follow the harvest; the other kinds are nearly flat with a busy December.
    static constexpr int kFarm[13] = {0, 2, 2, 3, 5, 6, 7, 9, 12, 16, 18, 12, 8};
    // Both month tables add up to 100, so a month receives weight per cent of the entries before
    // the remainder is shared out.
    static constexpr int kFlat[13] = {0, 8, 8, 9, 8, 8, 8, 9, 8, 8, 8, 8, 10};
    const int* weights = kind == BooksKind::Agriculture ? kFarm : kFlat;
    int totalMonthWeight = 0;
    for (int m = 1; m <= 12; ++m) totalMonthWeight += weights[m];
    int assigned = 0;
    std::vector<int> perMonth(13, 0);
    for (int m = 1; m <= 12; ++m) {
        // Example: 1001 entries over the flat weights give 80 per month of weight 8, 90 per month
        // of weight 9 and 100 for December, 1000 in all.
        perMonth[m] = journalCount * weights[m] / totalMonthWeight;
        assigned += perMonth[m];
    }
    // The entries left over by truncation go one each to January, February and so on, wrapping
    // after December; in the example above the one left over goes to January.
    for (int m = 1; assigned < journalCount; m = m % 12 + 1, ++assigned) ++perMonth[m];

    for (int m = 1; m <= 12; ++m) {
        std::vector<Event> events;
        monthEvents(m, perMonth[m], events);
        // Sorted by day, then by insertion order; random entries come first among the events of
        // the same day because monthEvents adds them first.
        std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
            return a.day != b.day ? a.day < b.day : a.order < b.order;
        });
        period_ = PeriodOfMonth(m);
        for (const Event& e : events) {
            date_ = EncodeDateOrZero(year_, m, e.day);
            runEvent(e, m);
        }
        // Withholding taken in a month is paid on the 10th of the next month, so December's
        // withholding is still owed at year end.
        withheldLastMonth_ = withheldThisMonth_;
        withheldThisMonth_ = 0;
        flush();
    }
    // Year-end adjustments go in period 16, dated December 31.
    period_ = 16;
    date_ = EncodeDateOrZero(year_, 12, 31);
    yearEnd();
    flush();
}

// All random days are drawn before any event runs, which fixes the order in which the generator
// uses its draws. The other events fall on fixed days: drawings on the 5th, withholding on the
// 10th, fees on the 15th of quarter-end months, loans on the 20th, pay on the 25th, leases on the
// 27th, and rent on the 28th or the last day of the month. Agriculture pays its leases only in
// December. An asset is bought on its acquisition date when that date lies in this year.
void YearWriter::monthEvents(int month, int randomCount, std::vector<Event>& events) {
    int order = 0;
    const int days = DaysInMonth(year_, month);
    for (int i = 0; i < randomCount; ++i)
        events.push_back({static_cast<int>(rng_.between(1, days)), order++, EventKind::Random, 0});
    for (std::size_t i = 0; i < plan_.people.size(); ++i)
        if (plan_.people[i].firstMonth <= month)
            events.push_back({25, order++, EventKind::Wages, static_cast<int>(i)});
    if (acc(Role::OfficerPay) >= 0) events.push_back({25, order++, EventKind::OfficerPay, 0});
    events.push_back({10, order++, EventKind::Withholding, 0});
    for (std::size_t i = 0; i < plan_.leases.size(); ++i)
        if (chart_.kind != BooksKind::Agriculture || month == 12)
            events.push_back({27, order++, EventKind::Lease, static_cast<int>(i)});
    for (std::size_t i = 0; i < plan_.loans.size(); ++i)
        events.push_back({20, order++, EventKind::Loan, static_cast<int>(i)});
    for (std::size_t i = 0; i < plan_.properties.size(); ++i)
        events.push_back({std::min(28, days), order++, EventKind::Property, static_cast<int>(i)});
    if (month % 3 == 0)
        for (std::size_t i = 0; i < plan_.fees.size(); ++i)
            events.push_back({15, order++, EventKind::Fee, static_cast<int>(i)});
    if (sole_) events.push_back({5, order++, EventKind::Drawings, 0});
    for (std::size_t i = 0; i < plan_.assets.size(); ++i) {
        const DateParts d = DecodeDate(plan_.assets[i].acquired);
        if (d.year == year_ && d.month == month)
            events.push_back({d.day, order++, EventKind::Asset, static_cast<int>(i)});
    }
}

void YearWriter::runEvent(const Event& e, int month) {
    // The index is meaningful only for the kinds that concern a plan item; Random, OfficerPay,
    // Withholding and Drawings ignore it.
    const auto i = static_cast<std::size_t>(e.index);
    switch (e.kind) {
        case EventKind::Random:
            randomEntry(month);
            break;
        case EventKind::OfficerPay:
            payOfficer();
            break;
        case EventKind::Wages:
            payWages(i, month);
            break;
        case EventKind::Withholding:
            payWithholding();
            break;
        case EventKind::Lease:
            payLease(i);
            break;
        case EventKind::Loan:
            repayLoan(i);
            break;
        case EventKind::Property:
            receiveRent(i, month);
            break;
        case EventKind::Fee:
            payFee(i);
            break;
        case EventKind::Drawings:
            drawings();
            break;
        case EventKind::Asset:
            buyAsset(i);
            break;
    }
}

void YearWriter::payOfficer() {
    // Monthly gross is a tenth of monthly sales, truncated to 10000. Example: sales of 60,000,000
    // give 500,000, withholding of 8 % truncated to 10 yen gives 40,000, and 460,000 is paid.
    const std::int64_t gross = plan_.annualSales / 120 / 10000 * 10000;
    const std::int64_t wh = gross * 8 / 100 / 10 * 10;
    withheldThisMonth_ += wh;
    post("役員報酬", {plain(acc(Role::OfficerPay), kDebit, gross), plain(acc(Role::Withholding), kCredit, wh),
                      plain(payer(gross - wh), kCredit, gross - wh)});
}

// Withholding is 3 % of the gross, truncated to 10 yen: 250,000 gives 7,500. Bonuses are paid in
// July and December on top of the month's pay.
void YearWriter::payWages(std::size_t i, int month) {
    const Person& p = plan_.people[i];
    const int expense = acc(p.family ? Role::FamilySalary : Role::Wages);
    auto pay = [&](std::int64_t gross, const char* memo) {
        const std::int64_t wh = gross * 3 / 100 / 10 * 10;
        withheldThisMonth_ += wh;
        facts.withheld[i] += wh;
        post(std::string(memo) + " " + p.name,
             {plain(expense, kDebit, gross), plain(acc(Role::Withholding), kCredit, wh),
              plain(payer(gross - wh), kCredit, gross - wh)});
    };
    pay(p.monthly, p.family ? "専従者給与" : "給料");
    facts.wages[i] += p.monthly;
    if (p.bonus > 0 && (month == 7 || month == 12)) {
        pay(p.bonus, "賞与");
        facts.bonus[i] += p.bonus;
    }
}

void YearWriter::payWithholding() {
    if (withheldLastMonth_ > 0)
        post("源泉所得税納付", {plain(acc(Role::Withholding), kDebit, withheldLastMonth_),
                                plain(payer(withheldLastMonth_), kCredit, withheldLastMonth_)});
}

void YearWriter::payLease(std::size_t i) {
    const Lease& l = plan_.leases[i];
    // Agriculture pays twelve months' rent in its single December payment.
    const std::int64_t amount = chart_.kind == BooksKind::Agriculture ? l.monthly * 12 : l.monthly;
    facts.leasePaid[i] += amount;
    post("賃借料 " + l.landlordName,
         {taxed(acc(Role::Rent), kDebit, amount), plain(payer(amount), kCredit, amount)});
}

// Interest is charged on the balance before this month's principal is taken, truncated to whole
// yen: 12,000,000 at 0.015 gives 15,000. Principal is capped by the balance, so once the loan is
// repaid every line is zero and post() records nothing.
void YearWriter::repayLoan(std::size_t i) {
    auto& balance = loans_[i];
    const Loan& l = plan_.loans[i];
    const std::int64_t interest =
        static_cast<std::int64_t>(static_cast<double>(balance) * l.annualRate / 12.0);
    const std::int64_t principal = std::min(l.monthlyPrincipal, balance);
    balance -= principal;
    facts.interest[i] += interest;
    post("借入金返済 " + l.lenderName,
         {plain(acc(Role::Borrowings), kDebit, principal), taxed(acc(Role::Interest), kDebit, interest),
          plain(payer(principal + interest), kCredit, principal + interest)});
}

// Rent goes straight into the ordinary deposit without payer(). Code 130 is not taxable, so only
// shop and parking lets, under code 110, have tax split out.
void YearWriter::receiveRent(std::size_t i, int month) {
    const int bank = acc(Role::OrdinaryDeposit);
    const Property& p = plan_.properties[i];
    facts.rentReceived[i] += p.monthly;
    facts.monthlySales[month] += p.monthly;
    post("家賃収入 " + p.youto, {plain(bank, kDebit, p.monthly),
                                 taxed(acc(Role::Sales), kCredit, p.monthly, p.taxable ? 110 : 130)});
}

void YearWriter::payFee(std::size_t i) {
    const FeePayee& f = plan_.fees[i];
    // Withholds 10.21 % truncated to whole yen: a quarterly fee of 150,000 gives 15,315.
    const std::int64_t wh = f.quarterly * 1021 / 10000;
    facts.feesPaid[i] += f.quarterly;
    facts.feesWithheld[i] += wh;
    withheldThisMonth_ += wh;
    post("顧問料 " + f.name,
         {taxed(acc(Role::Fees), kDebit, f.quarterly), plain(acc(Role::Withholding), kCredit, wh),
          plain(payer(f.quarterly - wh), kCredit, f.quarterly - wh)});
}

// The plan's monthly amount scaled by a random 0.8 to 1.2 and truncated to 1000 once it reaches
// 10000.
void YearWriter::drawings() {
    const std::int64_t amount =
        RoundTo(static_cast<double>(plan_.monthlyDrawings) * rng_.factor(0.8, 1.2), 1000);
    post("生活費", {plain(acc(Role::Drawings), kDebit, amount), plain(payer(amount), kCredit, amount)});
}

void YearWriter::buyAsset(std::size_t i) {
    const FixedAsset& a = plan_.assets[i];
    // For sole proprietors the cost includes tax. For companies the cost is the net amount and tax
    // is added on top at the date's rate, truncated: 1,000,000 at 8 % costs 1,080,000 in all. The
    // deposit always pays, so the purchase uses no random draw.
    JournalLine l = taxed(acc(a.account), kDebit, a.cost, 511);
    if (!sole_) {  // companies keep tax-exclusive books: the register holds the net cost
        l.net = Amount::fromYen(a.cost);
        l.tax = Amount::fromYen(a.cost * l.taxRate / 100);
    }
    const std::int64_t paid = (l.net + l.tax).raw() / Amount::kScale;
    post("購入 " + a.name, {l, plain(payer(paid, false), kCredit, paid)});
}

void YearWriter::randomEntry(int month) {
    // Walks the weights to pick a template. expected is at least 1, so a template's budget is
    // never divided by a fraction. Example: general books, sales of 60,000,000, 1000 entries and
    // cash-sale weight 30 of 107 give 280.37 expected entries, so about 117,700 per entry before
    // the 0.3 to 1.7 factor.
    int pick = static_cast<int>(rng_.between(0, totalWeight_ - 1));
    const Template* t = &templates_.front();
    for (const Template& c : templates_) {
        if (pick < c.weight) {
            t = &c;
            break;
        }
        pick -= c.weight;
    }
    const double expected = std::max(1.0, static_cast<double>(journalCount_) * t->weight / totalWeight_);
    const std::int64_t amount = RoundTo(t->budget / expected * rng_.factor(0.3, 1.7), 10);
    const int cash = acc(Role::Cash), bank = acc(Role::OrdinaryDeposit);
    const int receivable = acc(Role::Receivable), payable = acc(Role::Payable);
    Kind kind = t->kind;
    // A collection with nothing receivable becomes a credit sale, and a payment with nothing owed
    // becomes a credit purchase.
    if (kind == Kind::Collection && balance(Role::Receivable) <= 0) kind = Kind::CreditSale;
    if (kind == Kind::PayPayable && balance(Role::Payable) <= 0) kind = Kind::CreditPurchase;
    switch (kind) {
        case Kind::CashSale:
        case Kind::CreditSale: {
            // A credit sale falls back to a cash sale when the chart has no receivable account.
            const bool credit = kind == Kind::CreditSale && receivable >= 0;
            facts.monthlySales[month] += amount;
            post(credit ? "掛売上" : "現金売上", {plain(credit ? receivable : cash, kDebit, amount),
                                                  taxed(acc(Role::Sales), kCredit, amount)});
            // After a cash sale, cash above 300,000 is banked down to about 100,000 in thousands:
            // cash of 345,678 moves 245,000 and leaves 100,678.
            if (!credit && bal_[static_cast<std::size_t>(cash)] > 300000) {
                const std::int64_t move = (bal_[static_cast<std::size_t>(cash)] - 100000) / 1000 * 1000;
                post("預入", {plain(bank, kDebit, move), plain(cash, kCredit, move)});
            }
            break;
        }
        case Kind::Collection: {
            // About what was sold on credit, so that roughly a month's sales stay outstanding.
            const std::int64_t due = balance(Role::Receivable);
            // Capped at the receivable balance, so the balance never goes below zero.
            const std::int64_t got = std::min(due, amount);
            post("売掛金回収", {plain(bank, kDebit, got), plain(receivable, kCredit, got)});
            break;
        }
        case Kind::CreditPurchase:
        case Kind::CashPurchase: {
            const bool credit = kind == Kind::CreditPurchase && payable >= 0;
            facts.monthlyPurchases[month] += amount;
            post(credit ? "掛仕入" : "現金仕入", {taxed(acc(Role::Purchases), kDebit, amount),
                                                  plain(credit ? payable : payer(amount), kCredit, amount)});
            break;
        }
        case Kind::PayPayable: {
            const std::int64_t due = balance(Role::Payable);
            const std::int64_t paid = std::min(due, amount);
            post("買掛金支払", {plain(payable, kDebit, paid), plain(payer(paid), kCredit, paid)});
            break;
        }
        case Kind::Expense: {
            // Picks an expense account with probability proportional to its share, so an account
            // with share 30 is drawn three times as often as one with 10.
            int total = 0;
            for (const ChartAccount& a : chart_.accounts) total += a.role == Role::Expense ? a.share : 0;
            int p = static_cast<int>(rng_.between(0, total - 1));
            int chosen = 0;
            for (std::size_t i = 0; i < chart_.accounts.size(); ++i) {
                const ChartAccount& a = chart_.accounts[i];
                if (a.role != Role::Expense) continue;
                if (p < a.share) {
                    chosen = static_cast<int>(i);
                    break;
                }
                p -= a.share;
            }
            post(std::string(account(chosen).name),
                 {taxed(chosen, kDebit, amount), plain(payer(amount), kCredit, amount)});
            break;
        }
        case Kind::HouseholdUse:
            // Goods taken by the owner: the owner's drawings are debited and the household-use
            // income is credited with tax.
            facts.householdUse += amount;
            post("家事消費", {plain(acc(Role::Drawings), kDebit, amount),
                              taxed(acc(Role::HouseholdUse), kCredit, amount)});
            break;
        case Kind::MiscIncome:
            facts.miscIncome += amount;
            post("雑収入", {plain(bank, kDebit, amount), taxed(acc(Role::MiscIncome), kCredit, amount)});
            break;
        case Kind::KeyMoney: {
            // A coin flip decides whether the entry counts as a renewal fee or as key money in the
            // facts.
            const bool renewal = rng_.chance(0.5);
            (renewal ? facts.renewalFees : facts.keyMoney) += amount;
            post(renewal ? "更新料" : "礼金",
                 {plain(bank, kDebit, amount), taxed(acc(Role::KeyMoney), kCredit, amount)});
            break;
        }
        case Kind::OtherIncome:
            post("駐車場一時利用料",
                 {plain(cash, kDebit, amount), taxed(acc(Role::OtherIncome), kCredit, amount)});
            break;
    }
}

// Order matters: the stock, rearing, depreciation and reserve postings all come before corporate
// tax, which reads profit() after them. The whole stock balance moves to opening stock, and
// closing stock is 6 to 14 % of the year's purchases, or of its sales for agriculture, truncated
// to 1000.
void YearWriter::yearEnd() {
    const int inventory = acc(Role::Inventory);
    if (inventory >= 0 && acc(Role::OpeningStock) >= 0) {
        const std::int64_t opening = bal_[static_cast<std::size_t>(inventory)];
        facts.openingStock = opening;
        post("期首棚卸振替",
             {plain(acc(Role::OpeningStock), kDebit, opening), plain(inventory, kCredit, opening)});
        std::int64_t base = 0;
        for (int m = 1; m <= 12; ++m)
            base += chart_.kind == BooksKind::Agriculture ? facts.monthlySales[m] : facts.monthlyPurchases[m];
        const std::int64_t closing = RoundTo(static_cast<double>(base) * rng_.factor(0.06, 0.14), 1000);
        facts.closingStock = closing;
        post("期末棚卸",
             {plain(inventory, kDebit, closing), plain(acc(Role::ClosingStock), kCredit, closing)});
    }
    const int other = acc(Role::OtherStock);
    if (other >= 0 && acc(Role::OpeningOtherStock) >= 0) {
        const std::int64_t opening = bal_[static_cast<std::size_t>(other)];
        facts.openingOtherStock = opening;
        post("期首棚卸振替（農産物以外）",
             {plain(acc(Role::OpeningOtherStock), kDebit, opening), plain(other, kCredit, opening)});
        // Non-produce stock closes at a random 150,000 to 400,000 in thousands.
        const std::int64_t closing = rng_.between(150, 400) * 1000;
        facts.closingOtherStock = closing;
        post("期末棚卸（農産物以外）",
             {plain(other, kDebit, closing), plain(acc(Role::ClosingOtherStock), kCredit, closing)});
    }
    // Rearing costs of 50,000 to 200,000 are moved into the fruit-tree asset account.
    if (acc(Role::RearingTransfer) >= 0 && acc(Role::FruitTrees) >= 0) {
        facts.rearing = rng_.between(50, 200) * 1000;
        post("育成費用振替", {plain(acc(Role::FruitTrees), kDebit, facts.rearing),
                              plain(acc(Role::RearingTransfer), kCredit, facts.rearing)});
    }
    // Only the business share goes to depreciation expense; the rest is charged to the owner.
    // Example: 100,000 at a 70 % business ratio gives 70,000 and 30,000.
    facts.depreciation.clear();
    for (const FixedAsset& a : plan_.assets) {
        const Depreciation d = DepreciateInYear(a, year_);
        facts.depreciation.push_back(d);
        if (d.amount > 0) {
            const std::int64_t business = d.amount * a.businessRatio / 100;
            post("減価償却 " + a.name, {plain(acc(Role::Depreciation), kDebit, business),
                                        plain(acc(Role::Drawings), kDebit, d.amount - business),
                                        plain(acc(a.account), kCredit, d.amount)});
        }
        // What a retired asset still carried leaves the books through the owner's account:
        // its disposal is no part of the business income.
        if (d.retiredInYear && d.bookEnd > 0 && sole_)
            post("除却 " + a.name,
                 {plain(acc(Role::Drawings), kDebit, d.bookEnd), plain(acc(a.account), kCredit, d.bookEnd)});
    }
    // The whole reserve is reversed, then set again at 5.5 % of year-end receivables, with a
    // negative balance counted as 0: 2,000,000 gives 110,000.
    const int reserve = acc(Role::BadDebtReserve);
    if (reserve >= 0 && acc(Role::ReserveReversal) >= 0) {
        facts.reserveReversal = bal_[static_cast<std::size_t>(reserve)];
        post("貸倒引当金戻入", {plain(reserve, kDebit, facts.reserveReversal),
                                plain(acc(Role::ReserveReversal), kCredit, facts.reserveReversal)});
        facts.receivablesAtEnd = std::max<std::int64_t>(0, balance(Role::Receivable));
        facts.reserveTransfer = facts.receivablesAtEnd * 55 / 1000;
        post("貸倒引当金繰入", {plain(acc(Role::ReserveTransfer), kDebit, facts.reserveTransfer),
                                plain(reserve, kCredit, facts.reserveTransfer)});
    }
    if (acc(Role::CorporateTax) >= 0) {
        // 30 % of profit truncated to 100 yen, with a floor of 70,000: a profit of 5,000,000 gives
        // 1,500,000, and a loss gives 70,000.
        const std::int64_t tax = std::max<std::int64_t>(70000, profit() * 30 / 100 / 100 * 100);
        post("法人税等",
             {plain(acc(Role::CorporateTax), kDebit, tax), plain(acc(Role::TaxPayable), kCredit, tax)});
    }
    facts.loanEnd = loans_;
}

// The balance sheet at the start of the previous year, made up from the plan.
std::vector<std::int64_t> StartingBalances(const Chart& chart, const Plan& plan, int year, Rng& rng) {
    // set() adds to what is there and ignores roles missing from the chart, so the same code
    // serves every kind. The Leasehold draw is made only when the chart has that account, so the
    // rest of the draws depend on the chart.
    std::vector<std::int64_t> bal(chart.accounts.size(), 0);
    auto set = [&](Role role, std::int64_t yen) {
        const int a = chart.find(role);
        if (a >= 0) bal[static_cast<std::size_t>(a)] += yen;
    };
    const std::int64_t s = plan.annualSales;
    set(Role::Cash, rng.between(100, 300) * 1000);
    set(Role::OrdinaryDeposit, rng.between(1500, 4000) * 1000);
    set(Role::TimeDeposit, rng.between(10, 30) * 100000);
    set(Role::Receivable, s / 12 / 1000 * 1000);
    set(Role::Inventory, s / 15 / 1000 * 1000);
    set(Role::OtherStock, rng.between(100, 300) * 1000);
    set(Role::Payable, s / 20 / 1000 * 1000);
    set(Role::Land, plan.landValue);
    set(Role::Leasehold, chart.find(Role::Leasehold) >= 0 ? rng.between(20, 40) * 100000 : 0);
    // Only assets bought before the year open with a book value; assets bought in the year come in
    // through buyAsset.
    for (const FixedAsset& a : plan.assets) {
        const Depreciation d = DepreciateInYear(a, year);
        if (DecodeDate(a.acquired).year < year) set(a.account, d.bookStart);
    }
    for (const Loan& l : plan.loans) set(Role::Borrowings, l.balanceAtStart);
    for (const Property& p : plan.properties) set(Role::DepositsReceived, p.deposit);
    if (chart.find(Role::BadDebtReserve) >= 0) set(Role::BadDebtReserve, s / 12 / 1000 * 1000 * 55 / 1000);
    // Capital takes the difference.
    std::int64_t assets = 0, claims = 0;
    for (std::size_t i = 0; i < chart.accounts.size(); ++i) {
        const ChartAccount& a = chart.accounts[i];
        if (a.bpflg != 'B') continue;
        (a.dac == 1 || a.dac == 4 ? assets : claims) += bal[i];
    }
    // Net worth is raised to at least 1,000,000 through the deposit: assets of 5,000,000 against
    // claims of 4,500,000 add 500,000.
    if (assets - claims < 1'000'000) {
        set(Role::OrdinaryDeposit, 1'000'000 - (assets - claims));
        assets += 1'000'000 - (assets - claims);
    }
    if (chart.find(Role::OpeningCapital) >= 0) {
        set(Role::OpeningCapital, assets - claims);
    } else {
        // Companies hold a fixed capital stock of 10,000,000, and retained earnings take the rest,
        // which may be negative.
        const std::int64_t stock = 10'000'000;
        set(Role::CapitalStock, stock);
        set(Role::RetainedEarnings, assets - claims - stock);
    }
    return bal;
}

// The previous year's closing balances as the opening of the next: profit and the owner's
// drawings and contributions go into the capital.
std::vector<std::int64_t> RollForward(const Chart& chart, const std::vector<std::int64_t>& closing) {
    // P accounts close into profit. B accounts carry over unless their statement group is 9900;
    // those open at zero.
    std::vector<std::int64_t> open(closing.size(), 0);
    std::int64_t profit = 0;
    for (std::size_t i = 0; i < chart.accounts.size(); ++i) {
        const ChartAccount& a = chart.accounts[i];
        if (a.bpflg == 'P') {
            profit += (a.dac == 2 || a.dac == 3) ? closing[i] : -closing[i];
        } else if (a.groupm1 != "9900") {
            open[i] = closing[i];
        }
    }
    auto at = [&](Role r) -> std::int64_t& { return open[static_cast<std::size_t>(chart.find(r))]; };
    // For sole proprietors the owner's contributions and drawings close into the opening capital
    // together with the profit and start the year at zero.
    if (chart.find(Role::OpeningCapital) >= 0) {
        at(Role::OpeningCapital) += profit + at(Role::Contributions) - at(Role::Drawings);
        at(Role::Contributions) = 0;
        at(Role::Drawings) = 0;
    } else {
        at(Role::RetainedEarnings) += profit;
    }
    return open;
}

// Adds the journal up per account and period (and, for the current year, per period and tax
// class) as it comes, so that neither year's journal has to be kept.
class Aggregator : public JournalSink {
public:
    // `into` is filled as the journal comes; `taxTotals`, when given, by finishTaxTotals.
    Aggregator(const Chart& chart, std::vector<std::vector<Movement>>& into, bool withTax)
        : into_(into), withTax_(withTax), tax_(17 * 2) {
        // Each account gets 17 period slots indexed by period number. tax_ holds two slots per
        // period, at period * 2 for the sales side and at period * 2 + 1 for the rest.
        into_.assign(chart.accounts.size(), std::vector<Movement>(17));
    }

    void Take(const std::vector<JournalEntry>& entries, const std::vector<JournalLine>& lines) override {
        for (const JournalEntry& e : entries) {
            for (int k = 0; k < e.lineCount; ++k) {
                const JournalLine& l = lines[static_cast<std::size_t>(e.firstLine + k)];
                Movement& m = into_[static_cast<std::size_t>(l.account)][static_cast<std::size_t>(e.period)];
                (l.side == kDebit ? m.karNuk : m.kasNuk) += l.net;
                (l.side == kDebit ? m.karTax : m.kasTax) += l.tax;
                if (withTax_ && !l.tax.isZero()) {
                    TaxTotal& t =
                        tax_[static_cast<std::size_t>(e.period * 2 + (IsSalesKind(l.taxCode) ? 0 : 1))];
                    (l.side == kDebit ? t.karNuk : t.kasNuk) += l.net;
                    (l.side == kDebit ? t.karTax : t.kasTax) += l.tax;
                }
            }
        }
    }

    // Emits kkubun 1 for the sales side and 2 for the rest, skipping empty slots: period 5
    // purchases are read from slot 11.
    void finishTaxTotals(std::vector<TaxTotal>& taxTotals) const {
        taxTotals.clear();
        for (int p = 1; p <= 16; ++p)
            for (int c = 1; c <= 2; ++c) {
                TaxTotal t = tax_[static_cast<std::size_t>(p * 2 + c - 1)];
                if (t.karTax.isZero() && t.kasTax.isZero()) continue;
                t.period = p;
                t.kkubun = c;
                taxTotals.push_back(t);
            }
    }

private:
    std::vector<std::vector<Movement>>& into_;
    bool withTax_;
    std::vector<TaxTotal> tax_;
};

// The current year's journal: added up, counted, and passed on to the caller's sink.
class CurrentYear : public JournalSink {
public:
    // before_ is the period just before the start month: if StartMonthOf gives 4, PeriodOfMonth
    // gives 5, so entries of periods 5 to 16 count as coming from the start.
    CurrentYear(Books& books, JournalSink& next)
        : books_(books),
          totals_(*books.chart, books.movements, true),
          next_(next),
          before_(PeriodOfMonth(StartMonthOf(books.options)) - 1) {}

    // Totals and counts are taken before the batch goes on to the caller's sink.
    void Take(const std::vector<JournalEntry>& entries, const std::vector<JournalLine>& lines) override {
        totals_.Take(entries, lines);
        for (const JournalEntry& e : entries) {
            ++books_.entryCount;
            if (e.period > before_) ++books_.entriesFromStart;
        }
        next_.Take(entries, lines);
    }

    void finish() { totals_.finishTaxTotals(books_.taxTotals); }

private:
    Books& books_;
    Aggregator totals_;
    JournalSink& next_;
    int before_;
};

// Keeps the whole journal, for GenerateBooks without a sink of the caller's.
class KeepJournal : public JournalSink {
public:
    KeepJournal(std::vector<JournalEntry>& entries, std::vector<JournalLine>& lines)
        : entries_(entries), lines_(lines) {}
    void Take(const std::vector<JournalEntry>& entries, const std::vector<JournalLine>& lines) override {
        // Each batch's firstLine counts from the start of that batch, so it is shifted by the
        // number of lines already kept.
        const int offset = static_cast<int>(lines_.size());
        for (JournalEntry e : entries) {
            e.firstLine += offset;
            entries_.push_back(std::move(e));
        }
        lines_.insert(lines_.end(), lines.begin(), lines.end());
    }

private:
    std::vector<JournalEntry>& entries_;
    std::vector<JournalLine>& lines_;
};

}  // namespace
}  // namespace detail

Books GenerateBooks(const GenerateOptions& options) {
    std::vector<JournalEntry> entries;
    std::vector<JournalLine> lines;
    detail::KeepJournal keep(entries, lines);
    // The journal is kept in this overload's vectors and moved into the books once generation is
    // done.
    Books books = GenerateBooks(options, keep);
    books.entries = std::move(entries);
    books.lines = std::move(lines);
    return books;
}

Books GenerateBooks(const GenerateOptions& options, JournalSink& sink) {
    using namespace detail;
    Books books;
    books.options = options;
    books.chart = &ChartOf(options.kind, options.edgeCases);
    books.kishu = EncodeDateOrZero(options.year, 1, 1);
    books.kimatu = EncodeDateOrZero(options.year, 12, 31);
    const SettingsChoice choice = ChooseSettings(options);
    books.basicSettings = BasicSettingsTable(options, choice);
    books.clientSettings = ClientSettingsTable(options);
    const std::size_t n = books.chart->accounts.size();
    books.opening.assign(n, Amount());
    books.previousOpening.assign(n, Amount());
    books.movements.assign(n, std::vector<Movement>(17));
    books.previousYear.assign(n, std::vector<Movement>(17));
    // Empty books keep their settings and zeroed tables, with no plan or journal, so none of the
    // random draws are made.
    if (options.empty) return books;

    Rng rng(options.seed);
    const Plan plan = MakePlan(options, rng);
    const Modes modes{choice.taxuHasuu, choice.taxhHasuu};
    const bool sole = IsSoleProprietor(options.kind);
    const int count = std::max(0, options.journalCount);

    // The previous year is simulated from a made-up balance sheet and kept as totals only; its
    // closing balances open this year, so the two years join up.
    std::vector<std::int64_t> loanStart;
    for (const Loan& l : plan.loans) loanStart.push_back(l.balanceAtStart);
    // The previous year draws from its own generator, seeded from the same seed, so that the draws
    // of the current year do not depend on how many draws the previous year made. rng is used in a
    // fixed order: the plan, the current year, then the statement tables.
    Rng previousRng(options.seed ^ 0x9E3779B97F4A7C15ULL);
    std::vector<std::int64_t> start = StartingBalances(*books.chart, plan, options.year - 1, previousRng);
    for (std::size_t i = 0; i < n; ++i) books.previousOpening[i] = Amount::fromYen(start[i]);
    Aggregator previousTotals(*books.chart, books.previousYear, false);
    YearWriter previous(*books.chart, options.year - 1, plan, previousRng, modes, sole, start, loanStart,
                        previousTotals);
    previous.run(count);

    // Rolling forward joins the years: the current year opens on the previous year's closing
    // balances, and its loans continue from the previous year's closing loan balances.
    std::vector<std::int64_t> opening = RollForward(*books.chart, previous.balances());
    for (std::size_t i = 0; i < n; ++i) books.opening[i] = Amount::fromYen(opening[i]);
    CurrentYear currentJournal(books, sink);
    YearWriter current(*books.chart, options.year, plan, rng, modes, sole, opening, previous.loanBalances(),
                       currentJournal);
    current.run(count);
    // Must follow run(), because the tax totals are complete only once every batch has been added.
    currentJournal.finish();
    books.statementTables = MakeStatementTables(books, plan, current.facts, rng);
    return books;
}

// Convenience overload: every other option keeps its default.
Books GenerateBooks(BooksKind kind, int year, std::uint64_t seed, int journalCount, bool empty) {
    GenerateOptions o;
    o.kind = kind;
    o.year = year;
    o.seed = seed;
    o.journalCount = journalCount;
    o.empty = empty;
    return GenerateBooks(o);
}

}  // namespace karuneo::admin
