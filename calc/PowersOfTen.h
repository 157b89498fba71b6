// Exact powers of ten, and of five (the odd part of a power of ten), shared by reading and writing
// number text.
#pragma once

#include "ExtendedArithmetic.h"

#include <array>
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

// 10^0 .. 10^27 as extended numbers, each exact: 10^k = 2^k * 5^k, and 5^k fits the 64-bit
// significand for k up to kMaxFivePower, no further. Built from the integers and then by exact
// products, never by a rounded reading.
inline constexpr int kMaxExtendedPower = kMaxFivePower;
inline constexpr auto kExtended = [] {
    std::array<Extended, kMaxExtendedPower + 1> table{};
    for (int i = 0; i <= kMaxExtendedPower; ++i)
        table[i] = i <= kMaxIntegerPower ? static_cast<Extended>(kInteger[i]) : table[i - 1] * 10;
    return table;
}();
static_assert(kExtended[kMaxExtendedPower] == 1e27L && kExtended[kMaxIntegerPower] == 1e19L);

} // namespace calc::powers
