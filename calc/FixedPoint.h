// Unsigned multi-limb integers and fractions for the software logarithm (SoftwareLogarithm.cpp):
// just the operations it needs, all usable in constant expressions, so that its constants are
// worked out by the compiler from their series.
//
// Limbs<M> is an integer of M 64-bit limbs, the least significant first. Read as a fraction, its
// value is the integer / 2^(64 M), in [0, 1): one unit in its last place (ulp) is 2^(-64 M). Every
// operation that cannot be exact truncates, erring by less than one ulp towards zero.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "Wide.h"

namespace calc::software::fixed {

using calc::Wide;

template <std::size_t M>
using Limbs = std::array<std::uint64_t, M>;

template <std::size_t M>
constexpr bool IsZero(const Limbs<M> &a)
{
    for (std::uint64_t limb : a)
        if (limb != 0)
            return false;
    return true;
}

template <std::size_t M>
constexpr int Compare(const Limbs<M> &a, const Limbs<M> &b)
{
    for (std::size_t i = M; i-- > 0;)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

// a + b; the carry out of the top limb is returned.
template <std::size_t M>
constexpr bool AddTo(Limbs<M> &a, const Limbs<M> &b)
{
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < M; ++i) {
        const Wide sum = Wide{a[i]} + b[i] + carry;
        a[i] = static_cast<std::uint64_t>(sum);
        carry = static_cast<std::uint64_t>(sum >> 64);
    }
    return carry != 0;
}

// a - b. Precondition: a >= b.
template <std::size_t M>
constexpr void SubtractFrom(Limbs<M> &a, const Limbs<M> &b)
{
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < M; ++i) {
        const std::uint64_t difference = a[i] - b[i] - borrow;
        borrow = (a[i] < b[i] || (a[i] == b[i] && borrow != 0)) ? 1 : 0;
        a[i] = difference;
    }
}

// The fraction a * b, truncated: the top M limbs of the 2M-limb product.
template <std::size_t M>
constexpr Limbs<M> Multiply(const Limbs<M> &a, const Limbs<M> &b)
{
    std::array<std::uint64_t, 2 * M> product{};
    for (std::size_t i = 0; i < M; ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < M; ++j) {
            // a[i] * b[j] + product + carry <= (2^64 - 1)^2 + 2 (2^64 - 1) < 2^128
            const Wide term = Wide{a[i]} * b[j] + product[i + j] + carry;
            product[i + j] = static_cast<std::uint64_t>(term);
            carry = static_cast<std::uint64_t>(term >> 64);
        }
        product[i + M] = carry;
    }
    Limbs<M> result{};
    for (std::size_t i = 0; i < M; ++i)
        result[i] = product[i + M];
    return result;
}

// The integer a * factor, exactly: one limb longer.
template <std::size_t M>
constexpr Limbs<M + 1> MultiplyBy(const Limbs<M> &a, std::uint64_t factor)
{
    Limbs<M + 1> result{};
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < M; ++i) {
        const Wide term = Wide{a[i]} * factor + carry;
        result[i] = static_cast<std::uint64_t>(term);
        carry = static_cast<std::uint64_t>(term >> 64);
    }
    result[M] = carry;
    return result;
}

// The fraction a / divisor, truncated. Precondition: divisor > 0.
template <std::size_t M>
constexpr Limbs<M> DivideBy(const Limbs<M> &a, std::uint64_t divisor)
{
    Limbs<M> result{};
    std::uint64_t rest = 0;
    for (std::size_t i = M; i-- > 0;) {
        const Wide dividend = Wide{rest} << 64 | a[i];
        result[i] = static_cast<std::uint64_t>(dividend / divisor);
        rest = static_cast<std::uint64_t>(dividend % divisor);
    }
    return result;
}

// The fraction numerator / denominator, truncated, 32 bits a step so that a remainder of up to 96
// bits stays within 128. Precondition: numerator < denominator < 2^96.
template <std::size_t M>
constexpr Limbs<M> Ratio(Wide numerator, Wide denominator)
{
    Limbs<M> result{};
    Wide rest = numerator;
    for (std::size_t i = M; i-- > 0;) {
        for (int half = 1; half >= 0; --half) {
            const Wide dividend = rest << 32;
            result[i] |= static_cast<std::uint64_t>(dividend / denominator) << (32 * half);
            rest = dividend % denominator;
        }
    }
    return result;
}

// The fraction a / b, truncated, a bit at a time. Precondition: a < b.
template <std::size_t M>
constexpr Limbs<M> Quotient(const Limbs<M> &a, const Limbs<M> &b)
{
    Limbs<M> result{};
    Limbs<M> rest = a;
    for (std::size_t i = M * 64; i-- > 0;) {
        // rest < b, so 2 rest < 2 b: the bit shifted out of the top says rest >= b by itself.
        const bool overflow = (rest[M - 1] >> 63) != 0;
        for (std::size_t j = M; j-- > 1;)
            rest[j] = rest[j] << 1 | rest[j - 1] >> 63;
        rest[0] <<= 1;
        if (overflow || Compare(rest, b) >= 0) {
            SubtractFrom(rest, b); // wraps around correctly where the top bit overflowed
            result[i / 64] |= std::uint64_t{1} << (i % 64);
        }
    }
    return result;
}

// The fraction 1 / divisor, truncated. Precondition: divisor >= 2.
template <std::size_t M>
constexpr Limbs<M> Reciprocal(std::uint64_t divisor)
{
    Limbs<M> result{};
    std::uint64_t rest = 1;
    for (std::size_t i = M; i-- > 0;) {
        const Wide dividend = Wide{rest} << 64;
        result[i] = static_cast<std::uint64_t>(dividend / divisor);
        rest = static_cast<std::uint64_t>(dividend % divisor);
    }
    return result;
}

// The top M limbs of a longer fraction: the same value, truncated.
template <std::size_t M, std::size_t Longer>
constexpr Limbs<M> Truncated(const Limbs<Longer> &a)
{
    static_assert(M <= Longer);
    Limbs<M> result{};
    for (std::size_t i = 0; i < M; ++i)
        result[i] = a[i + Longer - M];
    return result;
}

// The number of bits up to the highest set one; 0 for zero.
template <std::size_t M>
constexpr int BitLength(const Limbs<M> &a)
{
    for (std::size_t i = M; i-- > 0;)
        if (a[i] != 0)
            return static_cast<int>(64 * i) + 64 - std::countl_zero(a[i]);
    return 0;
}

// The bit at `position` alone.
template <std::size_t M>
constexpr Limbs<M> Bit(int position)
{
    Limbs<M> result{};
    result[static_cast<std::size_t>(position / 64)] = std::uint64_t{1} << (position % 64);
    return result;
}

// a mod 2^count.
template <std::size_t M>
constexpr Limbs<M> LowBits(Limbs<M> a, int count)
{
    for (std::size_t i = 0; i < M; ++i) {
        const int from = static_cast<int>(64 * i);
        if (from >= count)
            a[i] = 0;
        else if (count - from < 64)
            a[i] &= (std::uint64_t{1} << (count - from)) - 1;
    }
    return a;
}

// The 64 bits of a from bit `low` up (bits beyond the top read as 0).
template <std::size_t M>
constexpr std::uint64_t Bits64(const Limbs<M> &a, int low)
{
    const std::size_t limb = static_cast<std::size_t>(low / 64);
    const int shift = low % 64;
    const std::uint64_t first = limb < M ? a[limb] : 0;
    const std::uint64_t second = limb + 1 < M ? a[limb + 1] : 0;
    return shift == 0 ? first : first >> shift | second << (64 - shift);
}

} // namespace calc::software::fixed
