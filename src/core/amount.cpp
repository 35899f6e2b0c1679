/*
 * Implements the fixed-point operations that need rounding, range checks or text. Every
 * intermediate is held in __int128 and goes through checked64 before it becomes a raw value, so an
 * out-of-range result throws instead of wrapping. All rounding goes through divRound, or
 * std::round for doubles, so every operation takes halves away from zero.
 */
#include "core/amount.h"

#include <cmath>
#include <cstdlib>

namespace karuneo {

namespace {

// Divides, rounding halves away from zero.
__int128 divRound(__int128 num, __int128 den) {
    // Making the divisor positive first means the sign of num is the sign of the quotient, which
    // picks the direction of the rounding step.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) r = -r;
    // For example, divRound(-15, 10) truncates to -1 with remainder 5. 2×5 >= 10, so the result
    // moves away from zero to -2.
    if (2 * r >= den) q += (num < 0) ? -1 : 1;
    return q;
}

std::int64_t checked64(__int128 v) {
    if (v > INT64_MAX || v < INT64_MIN) throw EAmountError("amount out of range");
    return static_cast<std::int64_t>(v);
}

__int128 pow10(int n) {
    __int128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

}  // namespace

void Amount::Overflow() { throw EAmountError("amount out of range"); }

// For example, fromScaled(12345, -2) shifts by 2 and gives raw 1234500, that is 123.45.
// fromScaled(123456, -6) shifts by -2 and gives divRound(123456, 100) = 1235, that is 0.1235.
Amount Amount::fromScaled(std::int64_t value, int scale) {
    // raw = value * 10^(scale + 4)
    int shift = scale + 4;
    if (shift >= 0) {
        // 10^19 times any nonzero 64-bit value exceeds INT64_MAX, so only zero survives a shift
        // above 18.
        if (shift > 18) {
            if (value == 0) return Amount(0);
            Overflow();
        }
        return Amount(checked64(static_cast<__int128>(value) * pow10(shift)));
    }
    // Even INT64_MAX divided by 10^31 is far below one half, and stopping here keeps pow10 inside
    // __int128.
    if (shift < -30) return Amount(0);  // below 1/10000 by far: rounds to zero
    return Amount(checked64(divRound(value, pow10(-shift))));
}

Amount Amount::fromDouble(double value) {
    if (!std::isfinite(value)) throw EAmountError("amount from a value that is no finite number");
    double scaled = std::round(value * kScale);  // std::round: halves away from zero
    // 2^63 is exactly representable; every double below it converts without overflow.
    if (scaled >= 9223372036854775808.0 || scaled < -9223372036854775808.0) Overflow();
    return Amount(static_cast<std::int64_t>(scaled));
}

std::optional<Amount> Amount::parse(std::string_view text) {
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    __int128 whole = 0;
    __int128 frac = 0;
    int fracDigits = 0;
    bool anyDigit = false;
    bool seenPoint = false;
    int roundDigit = -1;  // first decimal beyond the fourth
    for (char c : text) {
        if (c == '.') {
            if (seenPoint) return std::nullopt;
            seenPoint = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        anyDigit = true;
        int d = c - '0';
        if (!seenPoint) {
            whole = whole * 10 + d;
            // Checking each step stops a long run of digits from overflowing the __int128.
            if (whole > static_cast<__int128>(INT64_MAX)) return std::nullopt;
        } else if (fracDigits < 4) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else if (roundDigit < 0) {
            roundDigit = d;
        }
    }
    if (!anyDigit) return std::nullopt;
    frac *= pow10(4 - fracDigits);
    // The round digit is added to the magnitude before the sign, so halves go away from zero.
    // "-1.23456" gives 12345 + 1 and then -12346. "1.5" pads 5 to 5000.
    __int128 raw = whole * kScale + frac + (roundDigit >= 5 ? 1 : 0);
    if (raw > static_cast<__int128>(INT64_MAX)) return std::nullopt;
    return Amount(static_cast<std::int64_t>(negative ? -raw : raw));
}

std::int64_t Amount::toScaled(int scale) const {
    int shift = -4 - scale;  // value = raw * 10^(-4 - scale)
    if (shift > 18 && raw_ != 0) Overflow();
    if (shift >= 0) return checked64(static_cast<__int128>(raw_) * pow10(shift));
    // For example, raw 12345 (1.2345) at scale -2 gives divRound(12345, 100) = 123, that is 1.23.
    return checked64(divRound(raw_, pow10(-shift)));
}

std::string Amount::toString() const {
    // Widening before negating lets INT64_MIN be negated.
    __int128 v = raw_;
    bool negative = v < 0;
    if (negative) v = -v;
    auto whole = static_cast<unsigned long long>(v / kScale);
    auto frac = static_cast<unsigned>(v % kScale);
    std::string s = negative ? "-" : "";
    s += std::to_string(whole);
    if (frac != 0) {
        // For example, raw 12345000 has fraction 5000. 15000 gives "5000", trailing zeros are
        // stripped and the text is "1234.5". A fraction of 50 gives "0050", then "005".
        std::string f = std::to_string(frac + kScale).substr(1);  // four digits
        while (!f.empty() && f.back() == '0') f.pop_back();
        s += '.';
        s += f;
    }
    return s;
}

Amount operator*(Amount a, Amount b) {
    // Two raws of 64 bits multiply inside __int128. For example, 1.5 × 2.5 is 15000 × 25000 /
    // 10000 = 37500, that is 3.75.
    return Amount(checked64(divRound(static_cast<__int128>(a.raw_) * b.raw_, Amount::kScale)));
}

// The product is formed in double, so it carries double precision, and a non-finite result throws
// through fromDouble.
Amount operator*(Amount a, double factor) { return Amount::fromDouble(a.toDouble() * factor); }

Amount operator/(Amount a, Amount b) {
    if (b.raw_ == 0) throw EAmountError("amount divided by zero");
    // The dividend is scaled up first. For example, 1 / 3 is 10000 × 10000 / 30000, which rounds
    // to 3333, that is 0.3333.
    return Amount(checked64(divRound(static_cast<__int128>(a.raw_) * Amount::kScale, b.raw_)));
}

}  // namespace karuneo
