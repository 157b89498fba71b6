// Exact powers of ten, and of five (the odd part of a power of ten), shared by reading and writing
// number text.
#pragma once

#include "Extended80.h"

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

namespace calc::powers {

// The largest n with base^n below 2^64.
constexpr int LargestPowerIn64Bits(std::uint64_t base)
{
    int n = 0;
    for (std::uint64_t power = 1; power <= std::numeric_limits<std::uint64_t>::max() / base; power *= base)
        ++n;
    return n;
}

template <std::uint64_t Base, int Count>
constexpr std::array<std::uint64_t, Count + 1> PowerTable()
{
    std::array<std::uint64_t, Count + 1> table{};
    table[0] = 1;
    for (int i = 1; i <= Count; ++i)
        table[i] = table[i - 1] * Base;
    return table;
}

// 10^0 .. 10^19 as 64-bit integers: 10^19 < 2^64 <= 10^20.
inline constexpr int kMaxIntegerPower = LargestPowerIn64Bits(10);
inline constexpr auto kInteger = PowerTable<10, kMaxIntegerPower>();

// 5^0 .. 5^27 as 64-bit integers: 5^27 < 2^64 <= 5^28.
inline constexpr int kMaxFivePower = LargestPowerIn64Bits(5);
inline constexpr auto kFive = PowerTable<5, kMaxFivePower>();

// 10^0 .. 10^27 as the fields of extended numbers, each exact: 10^k = 5^k * 2^k, and 5^k fits the
// 64-bit significand for k up to kMaxFivePower, no further. Its significand is 5^k shifted up to
// the integer bit; the shift lowers the exponent as much, and 2^k raises it by k.
inline constexpr int kMaxExtendedPower = kMaxFivePower;
inline constexpr auto kExtendedFields = [] {
    std::array<extended80::Fields, kMaxExtendedPower + 1> table{};
    for (int k = 0; k <= kMaxExtendedPower; ++k) {
        const int shift = std::countl_zero(kFive[k]);
        table[k] = {kFive[k] << shift,
                    static_cast<std::uint16_t>(extended80::kExponentBias + extended80::kSignificandShift + k - shift)};
    }
    return table;
}();
static_assert(kExtendedFields[kMaxIntegerPower] == extended80::NearestToRatio(kInteger[kMaxIntegerPower], 1));
static_assert(kExtendedFields[1] == extended80::Fields{0xA000000000000000, extended80::kExponentBias + 3});
// 10^27 = 5^27 * 2^27, with 5^27 = 0x6765C793FA10079D (63 bits).
static_assert(kExtendedFields[kMaxExtendedPower] ==
              extended80::Fields{0x6765C793FA10079DULL << 1, extended80::kExponentBias + 63 + 27 - 1});

} // namespace calc::powers
