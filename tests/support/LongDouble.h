// The tests that compare with the x87 unit or with the C library's long double (x86 only) take and
// give extended numbers as long double too: there it is the x87 format, bit for bit, whichever
// implementation of the arithmetic the core computes in. Every other test writes its numbers in a
// way that holds on any processor (ExtendedLiterals.h).
//   Ext(0.5L) == TextToNumber("0.5"),  LongDoubleOf(Div(1, 4)) == 0.25L
#pragma once

#include "ExactDecimal.h"
#include "ExtendedArithmetic.h"
#include "HalfwayPoints.h"

#include <array>
#include <bit>
#include <limits>

namespace testsupport {

static_assert(std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384,
              "the tests read long double as the x87 80-bit format");

constexpr calc::extended80::Fields FieldsOfLongDouble(long double value)
{
    const auto bytes = std::bit_cast<std::array<unsigned char, sizeof(long double)>>(value);
    calc::extended80::Fields fields{0, 0};
    for (int i = 0; i < 8; ++i)
        fields.significand |= std::uint64_t{bytes[i]} << (8 * i);
    fields.signExponent = static_cast<std::uint16_t>(bytes[8] | bytes[9] << 8);
    return fields;
}

constexpr long double LongDoubleOfFields(calc::extended80::Fields fields)
{
    std::array<unsigned char, sizeof(long double)> bytes{};
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(fields.significand >> (8 * i));
    bytes[8] = static_cast<unsigned char>(fields.signExponent);
    bytes[9] = static_cast<unsigned char>(fields.signExponent >> 8);
    return std::bit_cast<long double>(bytes);
}

// The extended number with the bits of a long double.
constexpr calc::Extended Ext(long double value) { return calc::FromFields(FieldsOfLongDouble(value)); }

// The long double with the bits of an extended number.
constexpr long double LongDoubleOf(calc::Extended value) { return LongDoubleOfFields(calc::FieldsOf(value)); }

} // namespace testsupport

// The exact reference on long double values.
namespace exact {

inline Bits BitsOf(long double value)
{
    const calc::extended80::Fields fields = testsupport::FieldsOfLongDouble(value);
    return {fields.significand, fields.signExponent};
}
inline long double ValueOf(Bits bits) { return testsupport::LongDoubleOfFields({bits.significand, bits.signExponent}); }
inline Decimal ExactDecimal(long double value) { return ExactDecimal(BitsOf(value)); }
inline Digits18 EighteenDigits(long double value) { return EighteenDigits(BitsOf(value)); }
inline std::string GeneralText(long double value, int precision, int exponentDigits, char separator)
{
    return GeneralText(BitsOf(value), precision, exponentDigits, separator);
}
inline Decimal HalfwayAbove(long double x) { return HalfwayAbove(BitsOf(x)); }

} // namespace exact
