// Reading digits * 10^exponent exactly. With N the significant digits as an integer and X the
// decimal exponent, the value N * 10^X is
//  - for X >= 0 the integer N * 5^X * 2^X: its top 64 bits are the significand, the bits below
//    decide the rounding;
//  - for X < 0 the quotient N / 5^-X times 2^X: N is scaled by a power of two so that the integer
//    quotient has 64 bits (fewer for a subnormal, whose last bit weighs 2^-16445), and the
//    remainder against half the divisor decides the rounding.
// Only the first kKeptDigits significant digits enter N. No halfway point between two extended
// numbers has that many significant digits, so the digits left out (not all zeros once trailing
// zeros are dropped) only move the value off a halfway point or an exact value that the kept digits
// spell, upwards, and never past another one.
#include "DecimalReading.h"

#include "BigUnsigned.h"
#include "PowersOfTen.h"

#include <cassert>
#include <cstddef>

namespace calc {
namespace {

using namespace extended80;

// Upper bounds of the logarithms that size the numbers below, as numerators over kLogScale, so
// that every bound is worked out in integers at compile time:
// log10(2) = 0.3010299956..., log10(5) = 0.6989700043..., log2(10) = 3.3219280948...,
// log2(5) = 2.3219280948...
constexpr std::int64_t kLogScale = 1000000;
constexpr std::int64_t kLog10Of2 = 301030;
constexpr std::int64_t kLog10Of5 = 698971;
constexpr std::int64_t kLog2Of10 = 3321929;
constexpr std::int64_t kLog2Of5 = kLog2Of10 - kLogScale;
// Checks that would catch a mistyped constant: log10(2) + log10(5) = 1 and log10(2) * log2(10) = 1,
// so upper bounds of them add up, and multiply, to more than 1.
static_assert(kLog10Of2 + kLog10Of5 > kLogScale && kLog10Of2 * kLog2Of10 > kLogScale * kLogScale);
// 5^10000, counted exactly, has no more bits than the bound says.
static_assert(detail::BitLengthOfPowerOfFive(10000) <= 10000 * kLog2Of5 / kLogScale + 1);

constexpr std::int64_t CeilDivide(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }

// The value v = 0.d1d2... * 10^lead of the significant digits lies in [10^(lead - 1), 10^lead).
// Everything from 2^(kMaxFiniteField - kExponentBias + 1) = 2^16384 on rounds to +infinity, and
// 2^16384 <= 10^kMaxLead: from lead kMaxLead + 1 on, v is +infinity.
constexpr std::int64_t kInfinityPower = kMaxFiniteField - kExponentBias + 1;
constexpr std::int64_t kMaxLead = CeilDivide(kInfinityPower * kLog10Of2, kLogScale);
static_assert(kMaxLead == 4933);
// Half the smallest subnormal, 2^(kLowestBitExponent - 1) = 2^-16446, is at least 10^-c with
// c = ceil(16446 log10(2)): below lead kMinLead = 1 - c, v < 10^-c and rounds to 0.
constexpr std::int64_t kHalfSubnormalPower = 1 - kLowestBitExponent;
constexpr std::int64_t kMinLead = 1 - CeilDivide(kHalfSubnormalPower * kLog10Of2, kLogScale);
static_assert(kMinLead == -4950);

// A halfway point is M * 2^E with M odd and below 2^(kSignificandBits + 1), E >= kLowestBitExponent
// - 1. For E < 0 its significant digits are those of M * 5^-E, at most
// floor(log10(M) + -E * log10(5)) + 1 of them, the most at the lowest E; for E >= 0 it is an
// integer below 2^16384, of at most kMaxLead digits. The bound is reached: (2^65 - 1) * 2^-16446,
// halfway between the top of the first binade of normals and the next number, has 11,515 digits.
constexpr std::int64_t kMaxHalfwayDigits =
    ((kSignificandBits + 1) * kLog10Of2 + kHalfSubnormalPower * kLog10Of5) / kLogScale + 1;
static_assert(kMaxHalfwayDigits > kMaxLead && kMaxHalfwayDigits == 11515);
// The digits kept: more than any halfway point has (see the head of this file), and a margin.
constexpr std::int64_t kKeptDigits = kMaxHalfwayDigits + 5;
static_assert(kKeptDigits > kMaxHalfwayDigits && kKeptDigits == 11520);

// Sizes of the integers. N < 10^kKeptDigits. For X < 0, -X = count - lead is at most
// kKeptDigits - kMinLead, and the dividend is the divisor 5^-X times a quotient below 2^64, or N
// itself where N is the larger; for X >= 0, N * 5^X <= N * 10^X < 10^kMaxLead.
constexpr std::int64_t kMaxNBits = CeilDivide(kKeptDigits * kLog2Of10, kLogScale);
constexpr std::int64_t kMaxFivePower = kKeptDigits - kMinLead;
constexpr std::int64_t kMaxDivisorBits = kMaxFivePower * kLog2Of5 / kLogScale + 1;
constexpr std::int64_t kMaxDividendBits = kMaxDivisorBits + kSignificandBits > kMaxNBits
                                              ? kMaxDivisorBits + kSignificandBits
                                              : kMaxNBits;
static_assert(CeilDivide(kMaxLead * kLog2Of10, kLogScale) < kMaxDividendBits);
// Doubling a remainder adds a bit; ShiftLeft wants one limb beyond its result, and the product in
// DivideSmallQuotient of the divisor and an estimate a few units high one more.
constexpr int kLimbs = static_cast<int>(CeilDivide(kMaxDividendBits + 1, 64)) + 2;
using Big = detail::BigUnsigned<kLimbs>;
static_assert(kLimbs == 601);

// Where the exact value lies beyond the significand it was cut to, in units of its last bit.
enum class Rest { Zero, BelowHalf, Half, AboveHalf };

// The fields of significand * 2^lowestBit rounded by `rest`, to nearest with ties to even. The
// value left out beyond the kept digits (`beyondKept`) lies above what the kept digits spell but
// below the next halfway point: it turns a halfway case into one above half.
// Precondition: the significand is normalised (bit 63 set), or lowestBit is kLowestBitExponent.
Fields Round(std::uint64_t significand, std::int64_t lowestBit, Rest rest, bool beyondKept)
{
    assert((significand & kIntegerBit) != 0 || lowestBit == kLowestBitExponent);
    assert(lowestBit >= kLowestBitExponent);
    if (beyondKept && rest == Rest::Half)
        rest = Rest::AboveHalf;
    const bool up = rest == Rest::AboveHalf || (rest == Rest::Half && (significand & 1) != 0);
    if (up && ++significand == 0) { // carried out of 64 bits: the next binade
        significand = kIntegerBit;
        ++lowestBit;
    }
    if ((significand & kIntegerBit) == 0) // a subnormal or zero; rounded up into 2^63 it is normal
        return Fields{significand, 0};
    const std::int64_t field = lowestBit + kSignificandShift + kExponentBias;
    if (field > kMaxFiniteField)
        return kPositiveInfinity;
    return Fields{significand, static_cast<std::uint16_t>(field)};
}

// The digits as one integer, nineteen at a time. Precondition: fewer than kKeptDigits + 1 digits.
void BuildInteger(Big &n, std::string_view digits)
{
    constexpr std::size_t kGroup = powers::kMaxIntegerPower; // 10^19 < 2^64
    std::size_t length = digits.size() % kGroup;
    if (length == 0)
        length = kGroup;
    for (std::size_t begin = 0; begin < digits.size(); begin += length, length = kGroup) {
        std::uint64_t group = 0;
        for (std::size_t i = begin; i < begin + length; ++i)
            group = group * 10 + static_cast<std::uint64_t>(digits[i] - '0');
        n.MultiplyAdd(powers::kInteger[length], group);
    }
}

// n * 2^lowestBit, an integer value (lowestBit >= 0).
Fields RoundInteger(const Big &n, std::int64_t lowestBit, bool beyondKept)
{
    int shift = 0;
    const std::uint64_t top = n.Top64(shift);
    Rest rest = Rest::Zero;
    if (shift > 0) {
        const bool half = n.Bit(shift - 1), below = n.AnyBitBelow(shift - 1);
        rest = half ? (below ? Rest::AboveHalf : Rest::Half) : (below ? Rest::BelowHalf : Rest::Zero);
    }
    return Round(top, lowestBit + shift, rest, beyondKept);
}

// n / 5^fivePower * 2^-fivePower.
Fields RoundQuotient(Big &n, std::int64_t fivePower, bool beyondKept)
{
    Big divisor(1);
    divisor.MultiplyByPowerOfFive(static_cast<int>(fivePower));
    // With n * 2^s as the dividend, the quotient lies in (2^62, 2^64) for s = 63 + bits(divisor) -
    // bits(n), and its last bit weighs 2^(-s - fivePower); no less than 2^kLowestBitExponent.
    std::int64_t scale = kSignificandShift + divisor.BitLength() - n.BitLength();
    const std::int64_t maxScale = -kLowestBitExponent - fivePower;
    if (scale > maxScale)
        scale = maxScale;
    if (scale >= 0)
        n.ShiftLeft(static_cast<int>(scale));
    else
        divisor.ShiftLeft(static_cast<int>(-scale));
    std::uint64_t quotient = detail::DivideSmallQuotient(n, divisor); // n is the remainder now
    // One more bit of quotient while it has fewer than 64 and may have them: the long division's
    // next step on the doubled remainder.
    if ((quotient & kIntegerBit) == 0 && scale < maxScale) {
        n.ShiftLeft(1);
        quotient <<= 1;
        if (Big::Compare(n, divisor) >= 0) {
            n.Subtract(divisor);
            quotient |= 1;
        }
        ++scale;
    }
    assert((quotient & kIntegerBit) != 0 || scale == maxScale);
    Rest rest = Rest::Zero;
    if (!n.IsZero()) {
        n.ShiftLeft(1);
        const int order = Big::Compare(n, divisor);
        rest = order < 0 ? Rest::BelowHalf : order == 0 ? Rest::Half : Rest::AboveHalf;
    }
    return Round(quotient, -scale - fivePower, rest, beyondKept);
}

} // namespace

Fields ReadDecimalExactly(std::string_view digits, std::int64_t exponent)
{
    assert(!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos);
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos)
        return kPositiveZero;
    digits.remove_prefix(first);
    // The lead is at least exponent + 1; the test first keeps the sum from overflowing.
    if (exponent >= kMaxLead)
        return kPositiveInfinity;
    const std::int64_t lead = exponent + static_cast<std::int64_t>(digits.size());
    if (lead > kMaxLead)
        return kPositiveInfinity;
    if (lead < kMinLead)
        return kPositiveZero;

    // The significant digits end at the last non-zero one; beyond kKeptDigits of them the rest is
    // therefore not zero.
    digits = digits.substr(0, digits.find_last_not_of('0') + 1);
    const bool beyondKept = digits.size() > static_cast<std::size_t>(kKeptDigits);
    if (beyondKept)
        digits = digits.substr(0, static_cast<std::size_t>(kKeptDigits));
    const std::int64_t scale = lead - static_cast<std::int64_t>(digits.size()); // value = N * 10^scale

    Big n(0);
    BuildInteger(n, digits);
    if (scale >= 0) {
        n.MultiplyByPowerOfFive(static_cast<int>(scale));
        return RoundInteger(n, scale, beyondKept);
    }
    return RoundQuotient(n, -scale, beyondKept);
}

} // namespace calc
