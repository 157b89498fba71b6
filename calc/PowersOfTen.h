// Exact powers of ten, shared by reading and writing number text.
#pragma once

#include "ExtendedArithmetic.h"

#include <array>
#include <cstdint>

namespace calc::powers {

// 10^0 .. 10^19 as 64-bit integers: 10^19 < 2^64 <= 10^20.
inline constexpr int kMaxIntegerPower = 19;
inline constexpr auto kInteger = [] {
    std::array<std::uint64_t, kMaxIntegerPower + 1> table{};
    table[0] = 1;
    for (int i = 1; i <= kMaxIntegerPower; ++i)
        table[i] = table[i - 1] * 10;
    return table;
}();

// 10^0 .. 10^27 as extended numbers, each exact: 10^k = 2^k * 5^k, and 5^27 < 2^64 fits the
// significand. Built from the integers and then by exact products, never by a rounded reading.
inline constexpr int kMaxExtendedPower = 27;
inline constexpr auto kExtended = [] {
    std::array<Extended, kMaxExtendedPower + 1> table{};
    for (int i = 0; i <= kMaxExtendedPower; ++i)
        table[i] = i <= kMaxIntegerPower ? static_cast<Extended>(kInteger[i]) : table[i - 1] * 10;
    return table;
}();
static_assert(kExtended[kMaxExtendedPower] == 1e27L && kExtended[kMaxIntegerPower] == 1e19L);

} // namespace calc::powers
