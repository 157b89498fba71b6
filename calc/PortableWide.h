// An unsigned 128-bit integer in two 64-bit halves, for targets whose compiler has no working
// unsigned __int128 (32-bit x86 and ARM): the operations the core's exact arithmetic uses, with
// the same results, wrapping modulo 2^128 as the built-in type does, and usable in constant
// expressions. Wide.h chooses between it and the built-in type.
//   PortableWide{~0ULL} * ~0ULL           -> 2^128 - 2^65 + 1
//   (PortableWide{1} << 64) / 3          -> 0x5555555555555555, remainder 1
//   PortableWide{0} - 1                  -> 2^128 - 1
//   static_cast<std::uint64_t>(w)        -> w mod 2^64, as for the built-in type
// Preconditions as for the built-in type: a shift count in [0, 128), a divisor other than 0.
#pragma once

#include <bit>
#include <cassert>
#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace calc {

class PortableWide {
public:
    constexpr PortableWide() = default;

    // Implicit, as the conversions to the built-in type are, so that w * 2, w == 0 and
    // Wide{uint64} read the same on both. A negative value is taken modulo 2^128.
    template <std::integral Integer>
    constexpr PortableWide(Integer value) // NOLINT(google-explicit-constructor)
        : high_(0), low_(static_cast<std::uint64_t>(value))
    {
        if constexpr (std::is_signed_v<Integer>)
            high_ = value < 0 ? ~std::uint64_t{0} : 0;
    }

    static constexpr PortableWide FromHalves(std::uint64_t high, std::uint64_t low)
    {
        PortableWide value;
        value.high_ = high;
        value.low_ = low;
        return value;
    }
    constexpr std::uint64_t High() const { return high_; }
    constexpr std::uint64_t Low() const { return low_; }

    // To a narrower integer: the low bits, as the built-in type converts; to bool, whether not 0.
    template <std::integral Integer>
    constexpr explicit operator Integer() const
    {
        if constexpr (std::is_same_v<Integer, bool>)
            return (high_ | low_) != 0;
        else
            return static_cast<Integer>(low_);
    }

    // The whole 128-bit product of two 64-bit numbers, from four 32 x 32-bit products.
    static constexpr PortableWide Product(std::uint64_t a, std::uint64_t b)
    {
        constexpr std::uint64_t kLow32 = 0xFFFFFFFF;
        const std::uint64_t a0 = a & kLow32, a1 = a >> 32, b0 = b & kLow32, b1 = b >> 32;
        const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        // The sum of the three parts of bits 32 to 63 stays below 3 * 2^32: it carries into the top.
        const std::uint64_t middle = (p00 >> 32) + (p01 & kLow32) + (p10 & kLow32);
        return FromHalves(p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), middle << 32 | (p00 & kLow32));
    }

    friend constexpr PortableWide operator+(PortableWide a, PortableWide b)
    {
        const std::uint64_t low = a.low_ + b.low_;
        return FromHalves(a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low);
    }
    friend constexpr PortableWide operator-(PortableWide a, PortableWide b)
    {
        return FromHalves(a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_);
    }
    // The low 128 bits of the product: the cross terms reach only the upper half.
    friend constexpr PortableWide operator*(PortableWide a, PortableWide b)
    {
        PortableWide product = Product(a.low_, b.low_);
        product.high_ += a.high_ * b.low_ + a.low_ * b.high_;
        return product;
    }
    friend constexpr PortableWide operator/(PortableWide a, PortableWide b)
    {
        PortableWide remainder;
        return Divide(a, b, remainder);
    }
    friend constexpr PortableWide operator%(PortableWide a, PortableWide b)
    {
        PortableWide remainder;
        Divide(a, b, remainder);
        return remainder;
    }

    friend constexpr PortableWide operator&(PortableWide a, PortableWide b)
    {
        return FromHalves(a.high_ & b.high_, a.low_ & b.low_);
    }
    friend constexpr PortableWide operator|(PortableWide a, PortableWide b)
    {
        return FromHalves(a.high_ | b.high_, a.low_ | b.low_);
    }
    friend constexpr PortableWide operator^(PortableWide a, PortableWide b)
    {
        return FromHalves(a.high_ ^ b.high_, a.low_ ^ b.low_);
    }
    friend constexpr PortableWide operator~(PortableWide a) { return FromHalves(~a.high_, ~a.low_); }

    friend constexpr PortableWide operator<<(PortableWide a, int shift)
    {
        assert(shift >= 0 && shift < 128);
        if (shift == 0)
            return a;
        if (shift >= 64)
            return FromHalves(a.low_ << (shift - 64), 0);
        return FromHalves(a.high_ << shift | a.low_ >> (64 - shift), a.low_ << shift);
    }
    friend constexpr PortableWide operator>>(PortableWide a, int shift)
    {
        assert(shift >= 0 && shift < 128);
        if (shift == 0)
            return a;
        if (shift >= 64)
            return FromHalves(0, a.high_ >> (shift - 64));
        return FromHalves(a.high_ >> shift, a.low_ >> shift | a.high_ << (64 - shift));
    }

    friend constexpr bool operator==(PortableWide a, PortableWide b) = default;
    friend constexpr std::strong_ordering operator<=>(PortableWide a, PortableWide b)
    {
        return a.high_ != b.high_ ? a.high_ <=> b.high_ : a.low_ <=> b.low_;
    }

    constexpr PortableWide &operator+=(PortableWide b) { return *this = *this + b; }
    constexpr PortableWide &operator-=(PortableWide b) { return *this = *this - b; }
    constexpr PortableWide &operator*=(PortableWide b) { return *this = *this * b; }
    constexpr PortableWide &operator/=(PortableWide b) { return *this = *this / b; }
    constexpr PortableWide &operator%=(PortableWide b) { return *this = *this % b; }
    constexpr PortableWide &operator&=(PortableWide b) { return *this = *this & b; }
    constexpr PortableWide &operator|=(PortableWide b) { return *this = *this | b; }
    constexpr PortableWide &operator^=(PortableWide b) { return *this = *this ^ b; }
    constexpr PortableWide &operator<<=(int shift) { return *this = *this << shift; }
    constexpr PortableWide &operator>>=(int shift) { return *this = *this >> shift; }
    constexpr PortableWide &operator++() { return *this += 1; }
    constexpr PortableWide &operator--() { return *this -= 1; }

private:
    // (high * 2^64 + low) / divisor in 64-bit arithmetic, by two steps of long division in base
    // 2^32 with the divisor normalized, each digit estimated from the top digits and corrected at
    // most twice (Knuth's algorithm D). Precondition: high < divisor, so the quotient fits 64 bits.
    static constexpr std::uint64_t DivideNarrow(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                                                std::uint64_t &remainder)
    {
        assert(high < divisor);
        constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
        const int shift = std::countl_zero(divisor);
        divisor <<= shift;
        const std::uint64_t d1 = divisor >> 32, d0 = divisor & (kBase - 1);
        const std::uint64_t top = shift == 0 ? high : high << shift | low >> (64 - shift);
        const std::uint64_t rest = low << shift;
        const std::uint64_t n1 = rest >> 32, n0 = rest & (kBase - 1);

        std::uint64_t q1 = top / d1, estimateRest = top - q1 * d1;
        while (q1 >= kBase || q1 * d0 > (estimateRest << 32 | n1)) {
            --q1;
            estimateRest += d1;
            if (estimateRest >= kBase)
                break;
        }
        // (top:n1) - q1 * divisor, below the divisor: the 64 bits modulo 2^64 are exact.
        const std::uint64_t middle = (top << 32 | n1) - q1 * divisor;
        std::uint64_t q0 = middle / d1;
        estimateRest = middle - q0 * d1;
        while (q0 >= kBase || q0 * d0 > (estimateRest << 32 | n0)) {
            --q0;
            estimateRest += d1;
            if (estimateRest >= kBase)
                break;
        }
        remainder = ((middle << 32 | n0) - q0 * divisor) >> shift;
        return q1 << 32 | q0;
    }

    // The quotient, and the remainder left in `remainder`. Precondition: divisor != 0.
    static constexpr PortableWide Divide(PortableWide dividend, PortableWide divisor, PortableWide &remainder)
    {
        assert(divisor != 0);
        std::uint64_t narrowRemainder = 0;
        if (divisor.high_ == 0) {
            // The upper half first where it is not already below the divisor, then the rest.
            const std::uint64_t quotientHigh = dividend.high_ / divisor.low_;
            const std::uint64_t quotientLow =
                DivideNarrow(dividend.high_ % divisor.low_, dividend.low_, divisor.low_, narrowRemainder);
            remainder = narrowRemainder;
            return FromHalves(quotientHigh, quotientLow);
        }
        // A divisor of 65 bits or more: the quotient fits 64 bits. It is estimated from the
        // divisor's top 64 bits (normalized) and half the dividend, which makes the estimate at
        // most one too large once shifted back and reduced by one; one comparison then settles it
        // (Hacker's Delight, 9-5).
        const int shift = std::countl_zero(divisor.high_);
        const std::uint64_t divisorTop = (divisor << shift).high_;
        const PortableWide half = dividend >> 1;
        const std::uint64_t estimate = DivideNarrow(half.high_, half.low_, divisorTop, narrowRemainder);
        std::uint64_t quotient = static_cast<std::uint64_t>((PortableWide{estimate} << shift) >> 63);
        if (quotient != 0)
            --quotient;
        remainder = dividend - PortableWide{quotient} * divisor;
        if (remainder >= divisor) {
            ++quotient;
            remainder -= divisor;
        }
        return quotient;
    }

    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

} // namespace calc
