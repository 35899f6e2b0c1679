/*
 * Holds the consumption-tax rules the engine applies: rounding fixed-point amounts to whole yen, a
 * table of tax codes with their group, name and flags, and the mapping between base codes and
 * per-business codes. It also gives the rate for a rate kind on a date and checks the tax codes
 * entered for an account. The code table is built on first use and kept for the process, and the
 * rate lookups depend on the rate table's newest-first order. CheckTaxCodeForAccount may correct
 * the codes it is given.
 */
#include "engine/tax.h"

#include <cstdint>
#include <deque>
#include <iterator>
#include <string>
#include <vector>

#include "core/text.h"
#include "engine/wareki.h"

namespace karuneo::engine {

namespace {

constexpr std::int64_t kYen = Amount::kScale;

Amount Round(int mode, Amount amount, bool roundUpAwayFromZero) {
    const std::int64_t raw = amount.raw();
    const std::int64_t whole = raw / kYen * kYen;  // truncated toward zero
    const bool fraction = whole != raw;
    // Example in yen: 2.4 truncates to 2 and rounds up to 3, and RoundYen rounds -2.4 up to -3.
    // Any mode other than truncate or up rounds half away from zero: 2.5 gives 3, -2.5 gives -3
    // and 2.4 gives 2.
    switch (mode) {
        case kRoundTruncate:
            return Amount::fromRaw(whole);
        case kRoundUp:
            if (!fraction) return Amount::fromRaw(whole);
            if (roundUpAwayFromZero && raw < 0) return Amount::fromRaw(whole - kYen);
            return Amount::fromRaw(whole + kYen);
        default: {
            const std::int64_t half = raw >= 0 ? raw + kYen / 2 : raw - kYen / 2;
            return Amount::fromRaw(half / kYen * kYen);
        }
    }
}

// One tax code. byBusiness rows carry kanni 2, the codes 110, 310, 610 and 630 carry kanni 1, and
// all others carry 0.
struct TaxRow {
    int code;
    const char* group;
    const char* name;
    int side;
    int kind;
    int kanni;
};

const char* const kSalesNonTaxable[] = {"免税売上", "非課税売上", "非課税売上（有価証券）",
                                        "非課税売上（輸出等）"};
const char* const kShu[] = {"第１種", "第２種", "第３種", "第４種", "第５種", "第６種"};

// The code table, built once in the order the codes are listed.
std::vector<TaxRow> BuildTable() {
    // A deque keeps earlier elements in place as it grows, so the c_str pointers stored in the
    // rows stay valid; because it is static, they outlive the call.
    static std::deque<std::string> names;  // keeps the composed names alive (stable addresses)
    auto keep = [&](std::string s) {
        names.push_back(std::move(s));
        return names.back().c_str();
    };
    std::vector<TaxRow> t;
    // Four codes ten apart: 120 gives 120, 130, 140 and 150.
    auto nonTaxable = [&](int first, const char* group, int side) {
        for (int i = 0; i < 4; ++i) t.push_back({first + 10 * i, group, kSalesNonTaxable[i], side, 0, 0});
    };
    // Six consecutive codes, one per business class 1 to 6: 111 gives 111 to 116.
    auto byBusiness = [&](int first, const char* group, const char* suffix, int side, int kind) {
        for (int i = 0; i < 6; ++i)
            t.push_back({first + i, group, keep(std::string(kShu[i]) + suffix), side, kind, 2});
    };
    auto triple = [&](int first, const char* group, const char* const names3[3], int side, int kind) {
        for (int i = 0; i < 3; ++i) t.push_back({first + i, group, names3[i], side, kind, 0});
    };
    // The sets of three, as stored (a few deviate from the common pattern).
    const char* shiire[3] = {"課税売上対応課税仕入", "共通売上対応課税仕入", "非課売上対応課税仕入"};
    const char* yunyu[3] = {"課税売上対応課税輸入", "共通売上対応課税輸入", "非課売上対応課税輸入"};
    const char* tanaoroshi5[3] = {"課税売上対応調整（棚卸）", "共通売上対応調整（棚卸）",
                                  "非課税売上対調整（棚卸）"};
    const char* tanaoroshi7[3] = {"課税売上対応調整（棚卸）", "共通売上対応調整（棚卸）",
                                  "非課売上対応調整（棚卸）"};
    const char* tokutei[3] = {"課税売上対応特定課税仕入", "共通売上対応特定課税仕入",
                              "非課売上対応特定課税仕入"};
    const char* shiireHenkan[3] = {"課税売上対応課税仕入返還", "共通売上対応課税仕入返還",
                                   "非課売上対応課税仕入返還"};
    const char* yunyuHenkan[3] = {"課税売上対応課税輸入返還", "共通売上対応課税輸入返還",
                                  "非課売上対応課税輸入返還"};
    const char* tokuteiHenkan[3] = {"課税売上対応特定仕入返還", "共通売上対応特定仕入返還",
                                    "非課売上対応特定仕入返還"};
    const char* yunyuKuni[3] = {"課税売上対応課税輸入(国)", "共通売上対応課税輸入(国)",
                                "非課売上対応課税輸入(国)"};
    const char* yunyuKuniHenkan[3] = {"課税売対課税輸入返還(国)", "共通売対課税輸入返還(国)",
                                      "非課売対課税輸入返還(国)"};

    // The codes are unique, so the order only decides how far GetTaxClass has to scan.
    t.push_back({110, "売上", "課税売上", 3, 1, 1});
    byBusiness(111, "売上", "課税売上", 3, 1);
    nonTaxable(120, "売上", 3);
    t.push_back({210, "貸倒回収", "課税売上", 3, 1, 0});
    nonTaxable(220, "貸倒回収", 3);
    t.push_back({310, "返還", "課税売上", 1, 1, 1});
    byBusiness(311, "返還", "課税返還", 1, 1);
    nonTaxable(320, "返還", 1);
    t.push_back({410, "貸倒", "課税売上", 1, 1, 0});
    nonTaxable(420, "貸倒", 1);
    triple(511, "仕入", shiire, 1, 2);
    triple(521, "仕入", yunyu, 1, 2);
    triple(531, "仕入", tanaoroshi5, 1, 2);
    t.push_back({540, "仕入", "非課税仕入", 1, 0, 0});
    triple(551, "仕入", tokutei, 1, 2);
    triple(561, "仕入", shiireHenkan, 3, 2);
    triple(571, "仕入", yunyuHenkan, 3, 2);
    triple(581, "仕入", tokuteiHenkan, 3, 2);
    t.push_back({610, "仮受", "売上", 3, 0, 1});
    byBusiness(611, "仮受", "課税売上", 3, 0);
    t.push_back({620, "仮受", "貸倒回収", 3, 0, 0});
    t.push_back({630, "仮受", "返還", 1, 0, 1});
    byBusiness(631, "仮受", "課税返還", 1, 0);
    t.push_back({640, "仮受", "貸倒", 1, 0, 0});
    triple(711, "仮払", shiire, 1, 0);
    triple(721, "仮払", yunyu, 1, 0);
    triple(724, "仮払", yunyuKuni, 1, 0);
    triple(731, "仮払", tanaoroshi7, 1, 0);
    triple(761, "仮払", shiireHenkan, 3, 0);
    triple(771, "仮払", yunyuHenkan, 3, 0);
    triple(774, "仮払", yunyuKuniHenkan, 3, 0);
    t.push_back({810, "課税対象外", "課税対象外・不課税", 0, 0, 0});
    t.push_back({910, "区分未定", "区分未定　　　　　　", 0, 0, 0});
    return t;
}

const std::vector<TaxRow>& Table() {
    // Built on the first call; a function-local static is initialised once even with several
    // threads.
    static const std::vector<TaxRow> table = BuildTable();
    return table;
}

bool InRange(int code, int first, int last) { return code >= first && code <= last; }

Date Day(int y, int m, int d) { return EncodeDateOrZero(y, m, d); }

}  // namespace

Amount RoundAmount(int mode, Amount amount) { return Round(mode, amount, false); }
Amount RoundYen(int mode, Amount amount) { return Round(mode, amount, true); }

TTaxClass GetTaxClass(int code) {
    for (const TaxRow& r : Table()) {
        if (r.code != code) continue;
        return TTaxClass{r.group, PadRightCut(r.name, 24), r.side, r.kind, r.kanni, true};
    }
    // An unknown code is marked not found, with kanni 9.
    return TTaxClass{"Error" + std::string(15, ' '), " ", 0, 0, 9, false};
}

int NormalizeTaxCode(int code, bool simplified, int businessClass) {
    static const int kBases[] = {110, 310, 610, 630};
    for (int base : kBases) {
        if (simplified) {
            // Simplified taxation spreads a base code over the business classes: 310 with class 2
            // gives 312, and a class outside 1 to 6 keeps the code.
            if (code == base && businessClass >= 1 && businessClass <= 6) return base + businessClass;
        } else if (InRange(code, base + 1, base + 6)) {
            // Principle taxation folds a per-business code back to its base: 613 gives 610.
            return base;
        }
    }
    return code;
}

namespace {

// The consumption-tax rates by rate kind, newest first. Kinds 1 and 2 are valid from the start of
// their rate on; the later kinds also need data of version 6.1 or later, whose journal can hold
// them. Kind 0, and any kind the table does not know, asks for the standard rate in force.
struct RateRow {
    int kind;
    int percent;
    int year, month, day;  // first day of the rate
    bool standard;         // the general rate of its time (the reduced rate is not)
    bool needsNewData;
};
// clang-format off
constexpr RateRow kRates[] = {
    {4, 10, 2019, 10, 1, true,  true},
    {5,  8, 2019, 10, 1, false, true},  // reduced rate
    {3,  8, 2014,  4, 1, true,  true},
    {2,  5, 1997,  4, 1, true,  false},
    {1,  3, 1989,  4, 1, true,  false},
};
// clang-format on

bool IsNewData(TDataVersion v) { return !(v.major < 6 || (v.major == 6 && v.minor == 0)); }

bool Valid(const RateRow& r, Date date, TDataVersion v) {
    // Both conditions must hold: the date is on or after the rate's first day, and, for the later
    // kinds, the data's major version is above 6, or 6 with a nonzero minor.
    return date >= Day(r.year, r.month, r.day) && (!r.needsNewData || IsNewData(v));
}

const RateRow* RowOfKind(int kind) {
    for (const RateRow& r : kRates)
        if (r.kind == kind) return &r;
    return nullptr;
}

// The standard rate in force on a date; 3 % before any rate began.
const RateRow& StandardOn(Date date, TDataVersion v) {
    for (const RateRow& r : kRates)
        if (r.standard && Valid(r, date, v)) return r;
    // kRates is newest first, so the first standard row in force is the current one; the last row
    // is the oldest rate.
    return kRates[std::size(kRates) - 1];
}

}  // namespace

int EffectiveRateKind(int rateKind, Date date, TDataVersion version) {
    // Kinds 0 and 1, and any negative kind, pass unchanged.
    if (rateKind <= 1) return rateKind;
    // Before the 8 % rate (or on data that cannot hold it) only the first two kinds exist, and
    // kind 0 gives the same 5 % as kind 2.
    if (!(IsNewData(version) && date >= Day(2014, 4, 1))) return 0;
    const RateRow* row = RowOfKind(rateKind);
    // A known kind whose rate has not started falls back to 0. A kind missing from kRates is kept,
    // and GetTaxRate then finds no row for it and takes the standard rate.
    return row == nullptr || Valid(*row, date, version) ? rateKind : 0;
}

Amount GetTaxRate(int rateKind, Date date, TDataVersion version) {
    // Before the first day of the 5 % rate, every kind gives 3 %.
    if (date < Day(1997, 4, 1)) return Amount::fromYen(3);
    const RateRow* row = RowOfKind(EffectiveRateKind(rateKind, date, version));
    // Example: kind 5 on data that can hold it, after the 8 % rate began but before the reduced
    // rate, becomes kind 0 and gets the standard 8 %; kind 2 at that time keeps its row and gets 5
    // %.
    if (row == nullptr) row = &StandardOn(date, version);
    return Amount::fromYen(row->percent);
}

bool CheckTaxCodeForAccount(std::string& message, const std::string& accountCode, int& taxCode,
                            int& counterTaxCode, Date date, Amount rate, const TTaxCheckContext& context) {
    message.clear();
    // An empty account setting disables the matching check.
    const bool onInputTax = !context.inputTaxAccount.empty() && accountCode == context.inputTaxAccount;
    const bool onOutputTax = !context.outputTaxAccount.empty() && accountCode == context.outputTaxAccount;
    if (onInputTax) {
        const int c = taxCode;
        const bool ok = InRange(c, 711, 713) || InRange(c, 721, 726) || InRange(c, 731, 733) ||
                        InRange(c, 761, 763) || InRange(c, 771, 776) || c == 810 || c == 910;
        if (!ok) {
            message = "仮払消費税の税コードは[700番台,810,910]を使用してください。";
            return false;
        }
    }
    if (onOutputTax) {
        const int c = taxCode;
        const bool byBusiness = InRange(c, 611, 616) || InRange(c, 631, 636);
        // Under principle taxation, the base codes pass, a per-business code passes with only a
        // warning message, and anything else fails.
        if (!context.simplified) {
            if (c == 610 || c == 620 || c == 630 || c == 640 || c == 810 || c == 910) {
            } else if (byBusiness) {
                message = "注意：原則課税が選択されています。";
            } else {
                message = "仮受消費税の税コードは[600番台,810,910]を使用してください。";
                return false;
            }
        } else {
            // Under simplified taxation it is the other way round: a base sales or return code
            // warns, and per-business codes pass.
            if (c == 610 || c == 630) {
                message = "注意：簡易課税が選択されています。";
            } else if (!(byBusiness || c == 620 || c == 640 || c == 810 || c == 910)) {
                message = "仮受消費税の税コードは[600番台,810,910]を使用してください。";
                return false;
            }
        }
    }
    // This runs after the warnings above, so a failure here replaces a warning message; the
    // counter code is reset to 810 for the caller.
    if ((onInputTax || onOutputTax) && counterTaxCode != 810 && counterTaxCode != 910) {
        message = "仮受消費税、仮払消費税の相手税コードは[810,910]を使用してください。";
        counterTaxCode = 810;
        return false;
    }
    if (!context.sundryAccount.empty() && accountCode == context.sundryAccount && taxCode != 810 &&
        taxCode != 910) {
        message = "諸口の消費税コードは、[810,910]を使用してください。";
        // The sundry account's code is also reset to 810 for the caller.
        taxCode = 810;
        return false;
    }
    if (InRange(taxCode, 551, 553) || InRange(taxCode, 581, 583)) {
        const Date from = Day(2015, 10, 1);
        if (date < from) {
            message = "特定課税仕入れ用の消費税コード[551,552,553,581,582,583]では[" +
                      FormatDateSlash("yyyy/mm/dd", kEraSignCompact, from) +
                      "]より前の取引を登録できません。";
            return false;
        }
        // The standard rates since these codes exist: 8 % from 2015-10-01, 10 % from 2019-10-01.
        if (rate != Amount::fromYen(8) && rate != Amount::fromYen(10)) {
            message = "特定課税仕入れ用の消費税コード[551,552,553,581,582,583]では税率[" +
                      std::to_string(RoundYen(kRoundHalfAway, rate).raw() / Amount::kScale) +
                      "%]は使用できません。";
            return false;
        }
    }
    // A true result may still carry a warning in message.
    return true;
}

}  // namespace karuneo::engine
