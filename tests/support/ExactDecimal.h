// Exact decimal arithmetic on extended numbers (the x87 80-bit format), to check the number text
// conversions against a method that shares neither their algorithm nor their code, and does not
// call the C library's conversions either.
//
// Writing: m * 2^e is expanded into every one of its decimal digits, as the integer m * 2^e, or for
// e < 0 as m * 5^-e with the point -e places from the right (a halving is a multiplication by 5 and
// one more place). Reading: digits * 10^X is multiplied by the power of two 2^t that brings its
// integer part into [2^63, 2^64), expanded in decimal the same way, and that integer part is the
// significand. Rounding in both directions is decided by looking at the digits that follow.
// The numbers are held in decimal, nine digits to a group; no floating-point arithmetic touches a
// value (reading estimates its binary exponent in floating point, then checks it exactly).
//
// Numbers are taken and given as the fields of the 80-bit format, never as long double, so that the
// reference runs alike on every processor, whatever its long double is.
//   ExactDecimal(bits of 0.375)          -> {"375", -3}
//   EighteenDigits(bits of 0.1)          -> {"100000000000000000", -1}  (0.1 is 0.1000000000000000000013...)
//   GeneralText(bits of 0.145, 2, 4, '.') -> "0.15"   (its 18 digits are 145000000000000000)
//   NearestExtended("21", -1)            -> the bits of the extended number nearest to 2.1
//   NearestExtended("1", 5000)           -> +infinity;  NearestExtended("1", -5000) -> 0
//
// Slow beside the conversions under test (a few microseconds a value far from 1). Not thread-safe:
// the tables of powers grow on first use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace exact {

// The fields of an extended number, as the x87 stores them in its first ten bytes.
inline constexpr std::uint16_t kSignBit = 0x8000;
inline constexpr std::uint16_t kExponentMask = 0x7FFF;
inline constexpr int kExponentBias = 16383;
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

struct Bits {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;

    bool Negative() const { return (signExponent & kSignBit) != 0; }
    int BiasedExponent() const { return signExponent & kExponentMask; }
    bool operator==(const Bits &) const = default;
};

// The next extended number above a finite, non-negative, canonical x, towards +infinity; and the
// next below a positive one, towards 0.
Bits NextAbove(Bits x);
Bits NextBelow(Bits x);

// A decimal number: digits * 10^exponent.
struct Decimal {
    std::string digits; // no leading zero; empty for zero
    std::int64_t exponent = 0;
};

// Every decimal digit of the magnitude of a finite value, trailing zeros dropped:
// 0.375 -> {"375", -3}, 1024 -> {"1024", 0}, 0 -> {"", 0}.
// Precondition: finite, and a canonical encoding (a normal number carries its integer bit).
Decimal ExactDecimal(Bits value);

// The magnitude written with exactly 18 significant digits, nearest, ties to the even last digit,
// and its scientific exponent: magnitude ~ d1.d2...d18 * 10^x. A carry into a 19th digit gives
// 1 and 17 zeros, one exponent higher. Precondition: finite, not zero, not subnormal, canonical.
struct Digits18 {
    std::string digits; // exactly 18
    int x = 0;
};
Digits18 EighteenDigits(Bits value);

// The general form of number text: "0" for zeros and subnormals, "INF", "-INF", "NAN", or the 18
// digits cut to `precision` (halves away from zero), in fixed notation for -4 <= x <= precision - 1
// and in scientific notation with at least `exponentDigits` exponent digits otherwise.
// Precondition: 2 <= precision <= 18, 0 <= exponentDigits <= 4, a canonical encoding.
//   (100/3, 15, 0, '.') -> "33.3333333333333",  (0.00001, 2, 4, ',') -> "1E-0005"
std::string GeneralText(Bits value, int precision, int exponentDigits, char separator);

// The extended number nearest to digits * 10^exponent, ties to the even significand: a subnormal
// number or 0 where it is that small, +infinity where it rounds beyond the largest extended number.
// Precondition: digits holds only '0' to '9' (leading and trailing zeros allowed; none at all is 0).
//   ("21", -1) -> 2.1,  ("118973149535723176502", 4912) -> the largest value,  ("2", -4951) -> the
//   smallest subnormal
Bits NearestExtended(std::string_view digits, std::int64_t exponent);

} // namespace exact
