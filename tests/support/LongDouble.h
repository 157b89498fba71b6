// Tests write extended numbers as long double literals (0.0049L, 1e-5L) and take them from the C
// library (strtold, nextafterl) and from the exact decimal reference: where long double is the x87
// format (x86-64, where the tests run), such a value is an extended number bit for bit, whichever
// implementation of the arithmetic the core computes in.
//   Ext(0.5L) == TextToNumber("0.5"),  LongDoubleOf(Div(1, 4)) == 0.25L
#pragma once

#include "ExtendedArithmetic.h"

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
