// A small exact unsigned big integer for the decimal conversions of extended numbers: fixed capacity,
// no allocation, only the operations those conversions need.
#pragma once

#include "PowersOfTen.h"
#include "Wide.h"

#include <cassert>
#include <cstdint>

namespace calc::detail {

// Capacity is the number of 64-bit limbs. Usable in constant expressions too: no limb above the
// size is read before it is written.
template <int Capacity>
class BigUnsigned {
public:
    static constexpr int kCapacity = Capacity;

    constexpr explicit BigUnsigned(std::uint64_t value) : size_(value != 0 ? 1 : 0) { limbs_[0] = value; }

    constexpr bool IsZero() const { return size_ == 0; }

    constexpr int BitLength() const
    {
        return size_ == 0 ? 0 : 64 * size_ - __builtin_clzll(limbs_[size_ - 1]);
    }

    constexpr void MultiplyBy(std::uint64_t factor) { MultiplyAdd(factor, 0); }

    // *this * factor + addend, in one pass: the step of building a number from groups of digits.
    constexpr void MultiplyAdd(std::uint64_t factor, std::uint64_t addend)
    {
        if (factor == 0) {
            limbs_[0] = addend;
            size_ = addend != 0 ? 1 : 0;
            return;
        }
        std::uint64_t carry = addend;
        for (int i = 0; i < size_; ++i) {
            // limb * factor + carry <= (2^64 - 1)^2 + 2^64 - 1 < 2^128
            const Wide product = Wide{limbs_[i]} * factor + carry;
            limbs_[i] = static_cast<std::uint64_t>(product);
            carry = static_cast<std::uint64_t>(product >> 64);
        }
        if (carry != 0)
            Push(carry);
    }

    constexpr void MultiplyByPowerOfFive(int exponent)
    {
        assert(exponent >= 0);
        // In steps of the largest power of five below 2^64, then one of the rest.
        constexpr int kStep = powers::kMaxFivePower;
        for (; exponent >= kStep; exponent -= kStep)
            MultiplyBy(powers::kFive[kStep]);
        MultiplyBy(powers::kFive[static_cast<std::size_t>(exponent)]);
    }

    constexpr void ShiftLeft(int bits)
    {
        assert(bits >= 0);
        if (size_ == 0 || bits == 0)
            return;
        const int whole = bits / 64, part = bits % 64;
        assert(size_ + whole + 1 <= kCapacity);
        if (part != 0) {
            const std::uint64_t top = limbs_[size_ - 1] >> (64 - part);
            for (int i = size_ - 1; i > 0; --i)
                limbs_[i + whole] = (limbs_[i] << part) | (limbs_[i - 1] >> (64 - part));
            limbs_[whole] = limbs_[0] << part;
            size_ += whole;
            if (top != 0)
                limbs_[size_++] = top;
        } else {
            for (int i = size_ - 1; i >= 0; --i)
                limbs_[i + whole] = limbs_[i];
            size_ += whole;
        }
        for (int i = 0; i < whole; ++i)
            limbs_[i] = 0;
    }

    // Bit `index` (0 is the lowest); 0 above the highest set bit. Precondition: index >= 0.
    constexpr bool Bit(int index) const
    {
        assert(index >= 0);
        return index / 64 < size_ && ((limbs_[index / 64] >> (index % 64)) & 1) != 0;
    }

    // Whether any of the bits below `index` is set. Precondition: index >= 0.
    constexpr bool AnyBitBelow(int index) const
    {
        assert(index >= 0);
        const int whole = index / 64 < size_ ? index / 64 : size_;
        for (int i = 0; i < whole; ++i)
            if (limbs_[i] != 0)
                return true;
        const int part = index % 64;
        return whole < size_ && part != 0 && (limbs_[whole] << (64 - part)) != 0;
    }

    // Precondition: *this >= other.
    constexpr void Subtract(const BigUnsigned &other)
    {
        assert(Compare(*this, other) >= 0);
        std::uint64_t borrow = 0;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t rhs = i < other.size_ ? other.limbs_[i] : 0;
            const std::uint64_t difference = limbs_[i] - rhs - borrow;
            borrow = (limbs_[i] < rhs || (limbs_[i] == rhs && borrow != 0)) ? 1 : 0;
            limbs_[i] = difference;
        }
        assert(borrow == 0);
        while (size_ > 0 && limbs_[size_ - 1] == 0)
            --size_;
    }

    // The 64 bits below the highest set bit, that bit included, and their place: the number lies in
    // [top * 2^shift, (top + 1) * 2^shift). shift is negative for numbers of fewer than 64 bits.
    // Precondition: not zero.
    constexpr std::uint64_t Top64(int &shift) const
    {
        assert(size_ > 0);
        const int length = BitLength();
        shift = length - 64;
        if (length <= 64)
            return limbs_[0] << (64 - length);
        const int limb = shift / 64, part = shift % 64;
        std::uint64_t top = limbs_[limb] >> part;
        if (part != 0)
            top |= limbs_[limb + 1] << (64 - part);
        return top;
    }

    static constexpr int Compare(const BigUnsigned &a, const BigUnsigned &b)
    {
        if (a.size_ != b.size_)
            return a.size_ < b.size_ ? -1 : 1;
        for (int i = a.size_ - 1; i >= 0; --i)
            if (a.limbs_[i] != b.limbs_[i])
                return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        return 0;
    }

private:
    constexpr void Push(std::uint64_t limb)
    {
        assert(size_ < kCapacity);
        limbs_[size_++] = limb;
    }

    int size_;
    std::uint64_t limbs_[kCapacity];
};

// floor(dividend / divisor), leaving the remainder in dividend.
// Precondition: the quotient is below 2^64, the divisor is not zero.
template <int Capacity>
std::uint64_t DivideSmallQuotient(BigUnsigned<Capacity> &dividend, const BigUnsigned<Capacity> &divisor)
{
    using Big = BigUnsigned<Capacity>;
    assert(!divisor.IsZero());
    if (Big::Compare(dividend, divisor) < 0)
        return 0;
    // With a = ta * 2^sa + (less than 2^sa) and b likewise, a / b lies between ta / (tb + 1) and
    // (ta + 1) / tb times 2^(sa - sb); both tops are at least 2^63 and the quotient below 2^64, so the
    // estimate floor(ta / tb * 2^(sa - sb)) is within a few units of the quotient. The loops below
    // correct it whatever it is.
    int shiftA = 0, shiftB = 0;
    const std::uint64_t topA = dividend.Top64(shiftA), topB = divisor.Top64(shiftB);
    const int scale = shiftA - shiftB; // 0 <= scale <= 64 for a quotient in [1, 2^64)
    assert(scale >= 0 && scale <= 64);
    const Wide ratio = (Wide{topA} << 64) / topB; // < 2^65
    const Wide estimate = ratio >> (64 - scale);
    std::uint64_t quotient = estimate > UINT64_MAX ? UINT64_MAX : static_cast<std::uint64_t>(estimate);

    Big product(divisor);
    product.MultiplyBy(quotient);
    while (Big::Compare(product, dividend) > 0) {
        product.Subtract(divisor);
        --quotient;
    }
    dividend.Subtract(product);
    while (Big::Compare(dividend, divisor) >= 0) {
        dividend.Subtract(divisor);
        ++quotient;
    }
    return quotient;
}

// The number of bits of 5^n, 0 <= n <= 10000, counted on 5^n itself, made at compile time.
consteval int BitLengthOfPowerOfFive(int n)
{
    BigUnsigned<365> power(1); // 5^10000 < 2^23220 < 2^(64 * 365)
    power.MultiplyByPowerOfFive(n);
    return power.BitLength();
}
static_assert(BitLengthOfPowerOfFive(0) == 1 && BitLengthOfPowerOfFive(1) == 3 && BitLengthOfPowerOfFive(27) == 63 &&
              BitLengthOfPowerOfFive(28) == 66);

} // namespace calc::detail
