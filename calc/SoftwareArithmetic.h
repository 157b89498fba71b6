// The extended arithmetic in portable C++, for processors without the x87 unit (ARM, WebAssembly),
// where long double is another format or none: integers only, the same bits as the x87 under the
// arithmetic mode in every operation, the same errors (ExtendedArithmetic.h says what each
// function gives). Its method is that of software floating point for the 80-bit format: the
// significand and the sign and exponent held apart, a 128-bit sum, product or quotient with a
// sticky bit, and one rounding routine that every operation ends in.
//
// What the x87 makes of operands no field text can produce:
//  - a pseudo-denormal (exponent field 0, integer bit set) is read as the x87 reads it, as if its
//    field were 1, and a result is never one;
//  - an unnormal, a pseudo-infinity or a pseudo-NaN (integer bit clear under a field from 1 to
//    0x7FFF) is an invalid operand, EInvalidOp, as on the x87 since the 80387; the comparisons take
//    it as unordered, like a NaN.
// The tests hold these apart from the comparison with the x87 (tst_softwarearithmetic).
#pragma once

#include "Extended80.h"

#include <array>
#include <bit>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace calc::software {

// An extended number: the significand, then the sign and exponent, where the x87 keeps them in
// memory (on a little-endian processor; all those it is meant for are), so that its first ten
// bytes are those of the x87's number.
class Extended {
public:
    Extended() = default;

    // Exact for every integer of up to 64 bits, as the x87's conversion is. Implicit, as for
    // long double, so that Mul(diameter, 10) reads the same on both implementations.
    template <std::integral Integer>
    constexpr Extended(Integer value) // NOLINT(google-explicit-constructor)
        : significand_(0), signExponent_(0)
    {
        const bool negative = value < 0;
        // The magnitude, modulo 2^64: exact, also for the most negative value.
        const std::uint64_t magnitude =
            negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        if (magnitude != 0) {
            const int shift = std::countl_zero(magnitude);
            significand_ = magnitude << shift;
            signExponent_ = static_cast<std::uint16_t>(extended80::kExponentBias + extended80::kSignificandShift - shift);
        }
        if (negative)
            signExponent_ |= extended80::kSignMask;
    }

    static constexpr Extended FromFields(extended80::Fields fields)
    {
        Extended value;
        value.significand_ = fields.significand;
        value.signExponent_ = fields.signExponent;
        return value;
    }
    constexpr extended80::Fields Fields() const { return {significand_, signExponent_}; }

    // The sign changed and nothing else, NaNs included, as FCHS does; never a fault.
    friend constexpr Extended operator-(Extended value)
    {
        value.signExponent_ ^= extended80::kSignMask;
        return value;
    }

    // IEEE comparisons, as the x87's: -0 equals +0, a NaN (or an operand the x87 does not support)
    // is unordered, so that every comparison with it is false but !=. Never a fault.
    friend bool operator==(Extended a, Extended b);
    friend bool operator<(Extended a, Extended b);
    friend bool operator<=(Extended a, Extended b);
    friend bool operator>(Extended a, Extended b) { return b < a; }
    friend bool operator>=(Extended a, Extended b) { return b <= a; }

private:
    std::uint64_t significand_;
    std::uint16_t signExponent_;
};

static_assert(std::endian::native == std::endian::little, "the x87's memory layout is little-endian");
// The x87's ten bytes, then the padding that the significand's alignment adds: 16 bytes in all
// where a 64-bit integer is aligned to 8 (x86-64, ARM), 12 on 32-bit x86, which aligns it to 4.
static_assert(std::is_trivially_copyable_v<Extended> && sizeof(Extended) >= 10);
// The significand's lowest byte first, the sign and exponent from the ninth byte on. (The builtin
// behind std::bit_cast, which the standard library of some WebAssembly toolchains lacks.)
static_assert(__builtin_bit_cast(std::array<unsigned char, sizeof(Extended)>,
                                 Extended::FromFields({0x0807060504030201, 0x0A09}))[0] == 0x01 &&
              __builtin_bit_cast(std::array<unsigned char, sizeof(Extended)>,
                                 Extended::FromFields({0x0807060504030201, 0x0A09}))[9] == 0x0A);

// Nothing to set up or keep: the software arithmetic has no mode that anything could change and
// no flag that an operation could leave behind. Both exist for the code above, which runs on
// either implementation.
inline void InitArithmeticMode() {}

class ArithmeticModeGuard {
public:
    // User-provided, so that a guard that does nothing is not taken for an unused variable.
    ArithmeticModeGuard() noexcept {}
    ~ArithmeticModeGuard() {}
    ArithmeticModeGuard(const ArithmeticModeGuard &) = delete;
    ArithmeticModeGuard &operator=(const ArithmeticModeGuard &) = delete;
};

Extended Add(Extended a, Extended b);
Extended Sub(Extended a, Extended b);
Extended Mul(Extended a, Extended b);
Extended Div(Extended a, Extended b);
// log10(2) rounded to the format, times log2(x), rounded once, correctly (SoftwareLogarithm.cpp).
Extended Log10(Extended x);

constexpr Extended FromFields(extended80::Fields fields) { return Extended::FromFields(fields); }
constexpr extended80::Fields FieldsOf(Extended value) { return value.Fields(); }

} // namespace calc::software
