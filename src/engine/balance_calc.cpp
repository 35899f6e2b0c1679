/*
 * Computes a balance table's range values over a period range, taken from each line's period
 * arrays. pcBalanceSheet_Calcu clears the range values, works out each account line and its
 * breakdowns, and collects the lines into their totals. It then runs the cascade of total-to-total
 * steps with the capital section in between, names the profit totals, and sets the composition
 * ratios. Totals are addressed by code through TotalIndex. Each step reads values written by the
 * steps before it, so their order must stay as it is.
 */
#include "engine/balance_calc.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/tax.h"
#include "engine/total_layout.h"

namespace karuneo::engine {

namespace {

// The five range values that the cascade adds up.
struct Five {
    // RangeRatio is left out, so ratios are never summed.
    Amount open, debit, credit, close, prior;
};

Five Get(const TBALANCE& b) {
    return {b.RangeOpen, b.RangeDebit, b.RangeCredit, b.RangeClose, b.PriorAmount};
}

void Set(TBALANCE& b, const Five& f) {
    b.RangeOpen = f.open;
    b.RangeDebit = f.debit;
    b.RangeCredit = f.credit;
    b.RangeClose = f.close;
    b.PriorAmount = f.prior;
}

// A sign of -1 subtracts. For example, a close of 500 added with -1 to a close of 800 leaves 300.
Five Add(Five a, const Five& b, std::int64_t sign) {
    a.open += sign * b.open;
    a.debit += sign * b.debit;
    a.credit += sign * b.credit;
    a.close += sign * b.close;
    a.prior += sign * b.prior;
    return a;
}

// Going through at() throws out_of_range when TotalIndex gives an index past the table.
TBALANCE& Total(std::vector<TBALANCE>& lines, const char* code) { return lines.at(TotalIndex(code)); }

// Steps run in list order, so a step can read a target that an earlier step wrote. For a profit
// step, debit is zeroed and credit becomes close minus open: open 100 and close 250 give credit
// 150.
void RunSteps(std::vector<TBALANCE>& lines, const std::vector<TCascadeStep>& steps) {
    for (const TCascadeStep& step : steps) {
        Five sum{};
        for (const TCascadeTerm& t : step.terms) sum = Add(sum, Get(Total(lines, t.code)), t.sign);
        TBALANCE& target = Total(lines, step.target);
        if (step.profit) {
            sum.debit = Amount();
            sum.credit = sum.close - sum.open;
        }
        Set(target, sum);
    }
}

// Ratio of a part to a whole in percent with one decimal, per mille rounded half away from zero,
// limited to 9999.0 and -999.0.
Amount LimitRatio(Amount r) {
    if (r > Amount::fromYen(9999)) return Amount::fromYen(9999);
    if (r < Amount::fromYen(-999)) return Amount::fromYen(-999);
    return r;
}

Amount BreakdownRatio(Amount part, Amount whole) {
    if (whole.isZero()) return Amount();
    // For example, part 1234 of whole 10000 gives 123.4 per mille, 123 after rounding, and 12.3
    // percent after dividing the raw value by ten.
    const Amount perMille = (part * std::int64_t{1000}) / whole;  // to four decimals
    const Amount rounded = RoundAmount(kRoundHalfAway, perMille);
    return LimitRatio(Amount::fromRaw(rounded.raw() / 10));
}

// Both bounds are excluded, and codes compare as strings, so "1000" and "1900" themselves fail and
// "999" counts as above "1000".
bool Between(const std::string& g, const char* lower, const char* upper) { return g > lower && g < upper; }

// The capital section of sole-proprietor (and any non-corporate) data: income before the
// blue-return deduction is what makes assets equal liabilities plus capital.
void CapitalSoleProprietor(std::vector<TBALANCE>& lines) {
    Set(Total(lines, "3380"), Add(Get(Total(lines, "3310")), Get(Total(lines, "3330")), +1));
    // 3480 takes whatever of 1900 is left after 2800, 3180, 3280 and 3380. Its debit is zero and
    // its credit is its change over the range.
    Five rest = Get(Total(lines, "1900"));
    for (const char* c : {"2800", "3180", "3280", "3380"}) rest = Add(rest, Get(Total(lines, c)), -1);
    TBALANCE& t3480 = Total(lines, "3480");
    t3480.RangeOpen = rest.open;
    t3480.RangeClose = rest.close;
    t3480.PriorAmount = rest.prior;
    t3480.RangeDebit = Amount();
    t3480.RangeCredit = t3480.RangeClose - t3480.RangeOpen;
    Five s{};
    for (const char* c : {"3180", "3280", "3380", "3480"}) s = Add(s, Get(Total(lines, c)), +1);
    Set(Total(lines, "3800"), s);
}

// Without a 3340 line (index -1), only the sums from 3380 onward are rebuilt.
void CapitalCorporate(std::vector<TBALANCE>& lines, int line3340) {
    if (line3340 >= 0) {
        TBALANCE& l = lines[line3340];
        Five rest = Get(Total(lines, "1900"));
        for (const char* c : {"2800", "3180", "3280", "3310", "3330", "3480", "3580", "3680"})
            rest = Add(rest, Get(Total(lines, c)), -1);
        l.RangeOpen = rest.open;
        l.RangeClose = rest.close;
        l.PriorAmount = rest.prior;
        // The line keeps its own debit, so its credit is close - open + debit to stay consistent
        // by nature.
        l.RangeCredit = l.RangeClose - l.RangeOpen + l.RangeDebit;
        Set(Total(lines, "3330"), Add(Get(Total(lines, "3330")), Get(l), +1));
    }
    Set(Total(lines, "3380"), Add(Get(Total(lines, "3310")), Get(Total(lines, "3330")), +1));
    // 3480 starts from its own value and adds 3180, 3280 and 3380. It must be written before 3800
    // reads it.
    Five s = Get(Total(lines, "3480"));
    for (const char* c : {"3180", "3280", "3380"}) s = Add(s, Get(Total(lines, c)), +1);
    Set(Total(lines, "3480"), s);
    Five n{};
    for (const char* c : {"3480", "3580", "3680"}) n = Add(n, Get(Total(lines, c)), +1);
    Set(Total(lines, "3800"), n);
}

// Opening balances for books that start during the year, seen over the whole year.
// clang-format off
const struct { const char* lower; const char* upper; const char* total; } kOpeningRanges[] = {
    {"1000", "1900", "1900"}, {"1900", "2800", "2800"}, {"2800", "3180", "3180"}, {"3180", "3210", "3210"},
    {"3210", "3270", "3270"}, {"3270", "3280", "3280"}, {"3280", "3310", "3310"}, {"3310", "3330", "3330"},
    {"3380", "3480", "3480"}, {"3480", "3580", "3580"}, {"3580", "3680", "3680"}, {"3680", "3800", "3800"},
};
// clang-format on

void MidYearOpenings(std::vector<TBALANCE>& lines, int lastLine, const TCalcSettings& s, int line3340,
                     std::array<Amount, 17>* retainedEarnings) {
    // These openings are cleared so that the loop below rebuilds them from KISHU0 alone.
    for (const char* c : {"1900", "2800", "3180", "3210", "3270", "3280", "3310", "3330", "3480", "3580",
                          "3680", "3800", "3900"})
        Total(lines, c).RangeOpen = Amount();
    int drawings = -1, contributions = -1, capital = -1;
    for (int i = kFirstAccountLine; i <= lastLine; ++i) {
        TBALANCE& b = lines[i];
        const std::string& g = b.KMK.GROUPM2;
        if (!Between(g, "1000", "3800")) continue;
        b.RangeOpen = b.KISHU0;
        // Only the first range that holds the code counts. A code equal to a bound, or one between
        // "3330" and "3380", adds to no total.
        for (const auto& r : kOpeningRanges) {
            if (!Between(g, r.lower, r.upper)) continue;
            TBALANCE& t = Total(lines, r.total);
            t.RangeOpen += AddsToTotal(b.KMK.TAISHAKU) ? b.KISHU0 : -b.KISHU0;
            break;
        }
        // For non-corporate data, the last line that matches each GROUPM1/SUBREC pair is
        // remembered.
        if (s.dataType != 1) {
            if (b.KMK.GROUPM1 == "1100" && b.SUBREC == 24) drawings = i;
            if (b.KMK.GROUPM1 == "2100" && b.SUBREC == 22) contributions = i;
            if (b.KMK.GROUPM1 == "2100" && b.SUBREC == 23) capital = i;
        }
    }
    auto open = [&](const char* c) { return Total(lines, c).RangeOpen; };
    if (s.dataType != 1) {
        // For example, 1900 opening 1000, 2800 opening 600 and 3180 opening 150 give d = 250.
        const Amount d = open("1900") - (open("2800") + open("3180"));
        if (capital >= 0) {
            Amount v = lines[capital].RangeOpen + d;
            if (contributions >= 0) v += lines[contributions].RangeOpen;
            if (drawings >= 0) v -= lines[drawings].RangeOpen;
            // With capital 1000, d 200, contributions 50 and drawings 30, the capital opening
            // becomes 1220. The two other lines are then zeroed.
            lines[capital].RangeOpen = v;
        }
        if (drawings >= 0) lines[drawings].RangeOpen = Amount();
        if (contributions >= 0) lines[contributions].RangeOpen = Amount();
        return;
    }
    Total(lines, "3280").RangeOpen = open("3210") + open("3270");
    Amount l3340 = open("1900");
    for (const char* c : {"2800", "3180", "3280", "3310", "3330", "3480", "3580", "3680"}) l3340 -= open(c);
    if (line3340 >= 0) lines[line3340].RangeOpen = l3340;
    Total(lines, "3330").RangeOpen += l3340;
    Total(lines, "3380").RangeOpen = open("3310") + open("3330");
    // The 3480 opening keeps its own sum from the loop and adds the three section totals.
    Total(lines, "3480").RangeOpen = open("3480") + open("3180") + open("3280") + open("3380");
    Total(lines, "3800").RangeOpen = open("3480") + open("3580") + open("3680");
    if (retainedEarnings) retainedEarnings->fill(Amount());
    // 8400's credit becomes the 3340 line's change over the range.
    if (line3340 >= 0)
        Total(lines, "8400").RangeCredit = lines[line3340].RangeClose - lines[line3340].RangeOpen;
}

// The fixed period range of a kind of range; kinds -1, 0 and 7 keep the given periods.
void KindPeriods(int kind, int& from, int& to) {
    switch (kind) {
        case 1:
            from = 1, to = 4;
            break;
        case 2:
            from = 5, to = 8;
            break;
        case 3:
            from = 9, to = 12;
            break;
        case 4:
            from = 13, to = 16;
            break;
        case 5:
            from = 1, to = 8;
            break;
        case 6:
            from = 9, to = 16;
            break;
        default:
            break;
    }
}

// Totals 0 to 50 are cleared as well, because the collecting and cascade steps add onto them.
void ClearRangeValues(std::vector<TBALANCE>& lines, int lastLine) {
    for (int i = 0; i <= lastLine; ++i) {
        TBALANCE& b = lines[i];
        b.RangeOpen = b.RangeDebit = b.RangeCredit = b.RangeClose = b.RangeRatio = b.PriorAmount = Amount();
        for (THOJOUTIWAKE& h : b.HOJ) h.RangeOpen = h.RangeDebit = h.RangeCredit = h.RangeClose = Amount();
    }
}

// The opening balance of a line or breakdown (its books' opening plus the periods before `from`,
// by the nature of class `cls`) and the debits and credits of the range.
template <typename Line>
void RangeOfLine(Line& l, int cls, int zeroOpening, int from, int to) {
    // With from = 3, periods 1 and 2 are added to the opening by nature. The debit and credit
    // loops add to values that ClearRangeValues has zeroed first.
    l.RangeOpen = zeroOpening == 1 ? Amount() : l.KAISIZAN;
    for (int k = 1; k < from; ++k)
        l.RangeOpen += ByNature(cls, l.Kar[kCurrentBase + k], l.Kas[kCurrentBase + k]);
    for (int k = from; k <= to; ++k) {
        l.RangeDebit += l.Kar[kCurrentBase + k];
        l.RangeCredit += l.Kas[kCurrentBase + k];
    }
}

// Each account line and its breakdowns over the range, with the prior year's amount.
void AccountRanges(std::vector<TBALANCE>& lines, int lastLine, int zeroOpening, int kind, int from, int to) {
    for (int i = kFirstAccountLine; i <= lastLine; ++i) {
        TBALANCE& b = lines[i];
        const int cls = b.KMK.TAISHAKU;
        RangeOfLine(b, cls, zeroOpening, from, to);
        for (THOJOUTIWAKE& h : b.HOJ) RangeOfLine(h, cls, zeroOpening, from, to);
        // Otherwise, a "P" line's prior amount is the previous year's net over the same periods:
        // with from 5 and to 8 it is Net[21] to Net[24].
        if (kind == -1 || kind == 0 || kind == 1 || kind == 5 || b.KMK.BSPL != "P") {
            b.PriorAmount = b.Zan[kPreviousBase + to];
        } else {
            for (int k = from; k <= to; ++k) b.PriorAmount += b.Net[kPreviousBase + k];
        }
    }
}

// Profit-and-loss lines start from zero inside the year.
void ZeroProfitOpenings(std::vector<TBALANCE>& lines, int lastLine, int kind, int from, int kaisino) {
    bool zeroPl = kind == 2 || kind == 3 || kind == 4 || kind == 6;
    // With kind 7: kaisino 1 and from 3 zero the openings, while kaisino 4 and from 3 do not.
    if (kind == 7) zeroPl = (kaisino == 1 && from > 1) || (kaisino != 1 && kaisino < from);
    if (!zeroPl) return;
    for (int i = kFirstAccountLine; i <= lastLine; ++i)
        if (lines[i].KMK.BSPL == "P") lines[i].RangeOpen = Amount();
}

void ClosingsAndBreakdownRatios(std::vector<TBALANCE>& lines, int lastLine) {
    for (int i = kFirstAccountLine; i <= lastLine; ++i) {
        TBALANCE& b = lines[i];
        // Breakdowns use their line's class, and each breakdown's ratio is a share of the line's
        // closing.
        b.RangeClose = b.RangeOpen + ByNature(b.KMK.TAISHAKU, b.RangeDebit, b.RangeCredit);
        for (THOJOUTIWAKE& h : b.HOJ) {
            h.RangeClose = h.RangeOpen + ByNature(b.KMK.TAISHAKU, h.RangeDebit, h.RangeCredit);
            h.RangeRatio = BreakdownRatio(h.RangeClose, b.RangeClose);
        }
    }
}

// The retained-earnings carry line is computed from the totals, not from its own books: its
// amounts are cleared here. Returns its index (the last such line), or -1.
int ClearRetainedEarningsCarry(std::vector<TBALANCE>& lines, int lastLine) {
    // Every such line is cleared, but only the last one's index is returned.
    int line3340 = -1;
    for (int i = kFirstAccountLine; i <= lastLine; ++i) {
        TBALANCE& b = lines[i];
        if (b.KMK.GROUPM2 != "3340") continue;
        b.RangeOpen = b.RangeClose = b.PriorAmount = Amount();
        line3340 = i;
    }
    return line3340;
}

void CollectIntoTotals(std::vector<TBALANCE>& lines, int lastLine) {
    for (int i = kFirstAccountLine; i <= lastLine; ++i) {
        const TBALANCE& b = lines[i];
        // Debits and credits add without sign, while balances carry the line's sign. The total's
        // TAISHAKU ends up as that of the last line collected into it.
        const int t = CollectingTotalIndex(b.KMK.GROUPM2);
        if (t < 0) continue;
        TBALANCE& total = lines[t];
        total.TotalCount += 1;
        total.RangeDebit += b.RangeDebit;
        total.RangeCredit += b.RangeCredit;
        total.KMK.TAISHAKU = b.KMK.TAISHAKU;
        const std::int64_t sign = AddsToTotal(b.KMK.TAISHAKU) ? 1 : -1;
        total.RangeOpen += sign * b.RangeOpen;
        total.RangeClose += sign * b.RangeClose;
        total.PriorAmount += sign * b.PriorAmount;
    }
}

void Cascade(std::vector<TBALANCE>& lines, const TCalcSettings& settings, int line3340) {
    RunSteps(lines, CascadeBeforeCapital());
    if (settings.dataType == 1) {
        CapitalCorporate(lines, line3340);
    } else {
        CapitalSoleProprietor(lines);
    }
    RunSteps(lines, CascadeAfterCapital());
}

// The five totals' names are set from the requests after the namer has seen their closings.
void NameProfits(std::vector<TBALANCE>& lines, TProfitNamer& namer) {
    std::vector<TProfitNameRequest> requests;
    for (const char* c : {"5900", "6200", "7300", "8290", "8400"}) {
        const TBALANCE& t = Total(lines, c);
        requests.push_back({c, t.KMK.KNAME, t.RangeClose});
    }
    namer.NameProfits(requests);
    for (const TProfitNameRequest& r : requests) Total(lines, r.code.c_str()).KMK.KNAME = r.name;
}

// Each line's share of its section total: assets of 1900, liabilities and capital of 3900,
// profit and loss of 4800.
void CompositionRatios(std::vector<TBALANCE>& lines, int lastLine) {
    // The bases are read once before the loop, so the ratios use these closings even though the
    // loop covers the totals too.
    const Amount base1900 = Total(lines, "1900").RangeClose;
    const Amount base3900 = Total(lines, "3900").RangeClose;
    const Amount base4800 = Total(lines, "4800").RangeClose;
    for (int i = 0; i <= lastLine; ++i) {
        TBALANCE& b = lines[i];
        const std::string& g = b.KMK.GROUPM2;
        Amount base;
        if (Between(g, "1000", "1900")) {
            base = base1900;
        } else if (Between(g, "2000", "3900")) {
            base = base3900;
        } else if (g > "4000" && g <= "8400") {
            base = base4800;
        } else {
            continue;
        }
        if (base.isZero()) continue;
        // x is a fraction. For example, 1234 of 10000 gives 0.1234, which RoundPercent turns into
        // 12.3.
        const double x = static_cast<double>(static_cast<long double>(b.RangeClose.raw()) / base.raw());
        b.RangeRatio = LimitRatio(Amount::fromDouble(RoundPercent(x)));
    }
    for (const char* c : {"1900", "3900", "4800"}) Total(lines, c).RangeRatio = Amount::fromYen(100);
}

}  // namespace

// The half step moves away from zero: 0.1234 gives trunc(123.9)/10 = 12.3, and -0.1235 gives
// trunc(-124.0)/10 = -12.4.
double RoundPercent(double x) {
    const long double v = static_cast<long double>(x) * 1000;
    return static_cast<double>(x >= 0 ? std::trunc(v + 0.5L) / 10 : std::trunc(v - 0.5L) / 10);
}

std::string pcBalanceSheet_Calcu(std::vector<TBALANCE>& lines, int lastLine, int zeroOpening, int kind,
                                 int from, int to, const TCalcSettings& settings, TProfitNamer* namer,
                                 std::array<Amount, 17>* retainedEarnings) {
    // This throws before anything in the table is touched.
    if (settings.businessType) throw ENotSupported("医療法人データの集計には対応していません。");
    // lastLine 50 is accepted and means there are no account lines.
    if (lastLine >= static_cast<int>(lines.size()) || lastLine < kFirstAccountLine - 1) {
        throw std::out_of_range("pcBalanceSheet_Calcu: last line outside the balance table");
    }
    std::string notice;
    // The notice is built before KindPeriods because kind 0 keeps the given periods.
    if (from < 1 && kind == 0)
        notice = "期間番号は「1～16」です。 [" + std::to_string(from) + "-" + std::to_string(to) + "]";
    KindPeriods(kind, from, to);
    // The range values are cleared before the check, so even a rejected range leaves them at zero.
    ClearRangeValues(lines, lastLine);
    if (from < 1 || to > 16 || from > to) {
        if (from < 1 && kind == 0) return notice;  // the caller announces it; nothing to compute
        throw EEngineError("期間番号は「1～16」です。 [" + std::to_string(from) + "-" + std::to_string(to) +
                           "]");
    }

    AccountRanges(lines, lastLine, zeroOpening, kind, from, to);
    ZeroProfitOpenings(lines, lastLine, kind, from, settings.kaisino);
    ClosingsAndBreakdownRatios(lines, lastLine);
    const int line3340 = ClearRetainedEarningsCarry(lines, lastLine);
    CollectIntoTotals(lines, lastLine);
    if (settings.billsOffset) {
        for (int i : {48, 49}) lines[i].RangeClose = lines[i].Zan[kCurrentBase + to];
    }
    Cascade(lines, settings, line3340);
    if (namer != nullptr) NameProfits(lines, *namer);
    CompositionRatios(lines, lastLine);
    // Books that start during the year, seen over the whole year.
    if (settings.kaisino > 1 && (kind == -1 || kind == 7)) {
        // This runs after the ratios, which read only closings. It rewrites openings and may
        // replace 8400's credit.
        MidYearOpenings(lines, lastLine, settings, line3340, retainedEarnings);
    }
    return notice;
}

}  // namespace karuneo::engine
