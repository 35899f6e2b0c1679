// Money, areas and quantities as a signed 64-bit count of 1/10000 units.
//
// Sums and differences are exact. Products and quotients are taken to the nearest 1/10000, halves
// away from zero. A result outside the 64-bit range, a division by zero and a double that is no
// finite number throw EAmountError: a figure of the books is never clipped or wrapped silently.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/core_error.h"

namespace karuneo {

class Amount {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Amount() = default;

    static constexpr Amount fromRaw(std::int64_t raw) { return Amount(raw); }
    static constexpr Amount fromYen(std::int64_t yen) { return Amount(Mul(yen, kScale)); }
    // A database NUMERIC/DECIMAL/BIGINT: `value` × 10^`scale` (scale is usually 0 to -4).
    // Finer scales are taken to the nearest 1/10000, halves away from zero.
    static Amount fromScaled(std::int64_t value, int scale);
    // Nearest 1/10000, halves away from zero.
    static Amount fromDouble(double value);
    // Decimal text: optional blanks, sign, digits, optional point and decimals.
    // More than four decimals round to the nearest 1/10000. Nothing else is accepted.
    static std::optional<Amount> parse(std::string_view text);

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return static_cast<double>(raw_) / kScale; }
    // The value as a database NUMERIC of the given scale (0 to -4).
    std::int64_t toScaled(int scale) const;
    constexpr bool isZero() const { return raw_ == 0; }

    // Shortest decimal text: "1234.5", "-3", "0".
    std::string toString() const;

    constexpr Amount operator-() const { return Amount(Sub(0, raw_)); }
    constexpr Amount& operator+=(Amount o) {
        raw_ = Add(raw_, o.raw_);
        return *this;
    }
    constexpr Amount& operator-=(Amount o) {
        raw_ = Sub(raw_, o.raw_);
        return *this;
    }
    friend constexpr Amount operator+(Amount a, Amount b) { return Amount(Add(a.raw_, b.raw_)); }
    friend constexpr Amount operator-(Amount a, Amount b) { return Amount(Sub(a.raw_, b.raw_)); }
    friend constexpr Amount operator*(Amount a, std::int64_t n) { return Amount(Mul(a.raw_, n)); }
    friend constexpr Amount operator*(std::int64_t n, Amount a) { return Amount(Mul(a.raw_, n)); }
    // Products are taken to the nearest 1/10000, halves away from zero.
    friend Amount operator*(Amount a, Amount b);
    friend Amount operator*(Amount a, double factor);
    // Quotient to the nearest 1/10000, halves away from zero; division by zero throws.
    friend Amount operator/(Amount a, Amount b);

    friend constexpr auto operator<=>(Amount, Amount) = default;
    friend constexpr bool operator==(Amount, Amount) = default;

private:
    constexpr explicit Amount(std::int64_t raw) : raw_(raw) {}
    [[noreturn]] static void Overflow();
    static constexpr std::int64_t Add(std::int64_t a, std::int64_t b) {
        std::int64_t r = 0;
        if (__builtin_add_overflow(a, b, &r)) Overflow();
        return r;
    }
    static constexpr std::int64_t Sub(std::int64_t a, std::int64_t b) {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(a, b, &r)) Overflow();
        return r;
    }
    static constexpr std::int64_t Mul(std::int64_t a, std::int64_t b) {
        std::int64_t r = 0;
        if (__builtin_mul_overflow(a, b, &r)) Overflow();
        return r;
    }
    std::int64_t raw_ = 0;
};

}  // namespace karuneo
