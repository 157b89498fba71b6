// The extended arithmetic on the x87 unit itself, where long double is its 80-bit format (GCC and
// Clang on x86, MinGW-w64). Every operation runs under the arithmetic mode, loaded into the unit's
// control word (kArithmeticControlWord, X87.h): round to nearest, 64-bit significand, every
// exception masked so that nothing traps. Faults are found by testing the status flags right after
// each operation, and turned into errors before the result is used; a fault leaves no status
// pending. ExtendedArithmetic.h describes what each function gives.
#pragma once

#include "Extended80.h"

#include <array>
#include <bit>
#include <limits>

namespace calc::x87 {

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64 && std::numeric_limits<Extended>::max_exponent == 16384,
              "long double must be the x87 80-bit format");

// Empties the x87 registers, clears every exception flag (x87 and SSE) and loads the mode.
void InitArithmeticMode();

Extended Add(Extended a, Extended b);
Extended Sub(Extended a, Extended b);
Extended Mul(Extended a, Extended b);
Extended Div(Extended a, Extended b);
// log10(2) * log2(x) in one x87 operation (FLDLG2, FYL2X), rounded once.
Extended Log10(Extended x);

// The ten bytes of a long double, from and to their fields; the six bytes after them are padding.
constexpr Extended FromFields(extended80::Fields fields)
{
    std::array<unsigned char, sizeof(Extended)> bytes{};
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(fields.significand >> (8 * i));
    bytes[8] = static_cast<unsigned char>(fields.signExponent);
    bytes[9] = static_cast<unsigned char>(fields.signExponent >> 8);
    return std::bit_cast<Extended>(bytes);
}

constexpr extended80::Fields FieldsOf(Extended value)
{
    const auto bytes = std::bit_cast<std::array<unsigned char, sizeof(Extended)>>(value);
    extended80::Fields fields{0, 0};
    for (int i = 0; i < 8; ++i)
        fields.significand |= std::uint64_t{bytes[i]} << (8 * i);
    fields.signExponent = static_cast<std::uint16_t>(bytes[8] | bytes[9] << 8);
    return fields;
}

// For the length of its scope, runs the unit under the arithmetic mode whatever control word the
// caller had loaded; leaves the caller's word and none of the scope's flags behind.
class ArithmeticModeGuard {
public:
    ArithmeticModeGuard();
    ~ArithmeticModeGuard();
    ArithmeticModeGuard(const ArithmeticModeGuard &) = delete;
    ArithmeticModeGuard &operator=(const ArithmeticModeGuard &) = delete;

private:
    const unsigned short saved_;
};

} // namespace calc::x87
