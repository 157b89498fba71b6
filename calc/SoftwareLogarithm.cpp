// The common logarithm in software, as the x87's FLDLG2 then FYL2X define it: L = log10(2)
// rounded to the format, times log2(x), rounded once. Unlike FYL2X, whose result can lie a unit
// in the last place off, this one is the correctly rounded product.
//
// log2(x) is worked out in fixed point to far more bits than the result keeps: x = m * 2^e with
// m in [1/sqrt(2), sqrt(2)), log2(x) = e + (2 / ln 2) atanh(z) with z = (m - 1) / (m + 1), |z| below
// 0.1716, whose series gains over 5 bits a term. Multiplied by L exactly, the product is rounded
// to 64 bits once, unless the error bound of the fixed-point value reaches across the halfway
// point between two neighbours; then it is worked out again with more bits (Ziv's method). For a
// power of two, log2(x) is the integer e and the product L * e is rounded exactly.
#include "SoftwareArithmetic.h"

#include "ArithmeticFaults.h"
#include "FixedPoint.h"

#include <array>
#include <optional>

namespace calc::software {
namespace {

using namespace extended80;
using fixed::Limbs;
using fixed::Wide;

// The precisions of the fixed-point value, in 64-bit limbs: 192 bits, then 384, then 768.
constexpr std::size_t kFirstLimbs = 3;
constexpr std::size_t kSecondLimbs = 6;
constexpr std::size_t kLastLimbs = 12;
// The constants are worked out one limb beyond the last precision.
constexpr std::size_t kConstantLimbs = kLastLimbs + 1;

// atanh(1 / q) = sum over k of q^-(2k+1) / (2k+1), to M limbs, erring by fewer ulps than it has
// terms (each term truncated once, each power once more).
template <std::size_t M>
constexpr Limbs<M> InverseHyperbolicTangentOfReciprocal(std::uint64_t q)
{
    Limbs<M> power = fixed::Reciprocal<M>(q);
    Limbs<M> sum = power;
    for (std::uint64_t k = 1;; ++k) {
        power = fixed::DivideBy(power, q * q);
        if (fixed::IsZero(power))
            return sum;
        fixed::AddTo(sum, fixed::DivideBy(power, 2 * k + 1));
    }
}

// ln 2 = 2 atanh(1/3) and ln(5/4) = 2 atanh(1/9), halved.
constexpr Limbs<kConstantLimbs> kHalfLn2 = InverseHyperbolicTangentOfReciprocal<kConstantLimbs>(3);
constexpr Limbs<kConstantLimbs> kHalfLnFiveQuarters = InverseHyperbolicTangentOfReciprocal<kConstantLimbs>(9);

// 2 / ln 2, the factor from atanh(z) to log2(m), is 2.885...: held as a quarter of it, a fraction,
// 1/4 / (ln 2 / 2).
constexpr Limbs<kConstantLimbs> kQuarterOfTwoOverLn2 = [] {
    return fixed::Quotient(fixed::Bit<kConstantLimbs>(64 * kConstantLimbs - 2), kHalfLn2);
}();

// L, log10(2) rounded to nearest in the format, as FLDLG2 loads it under the arithmetic mode:
// log10(2) = ln 2 / ln 10 = ln 2 / (3 ln 2 + ln(5/4)) = (ln 2 / 4) / ((3 ln 2 + ln(5/4)) / 4),
// both fractions. It lies in [1/4, 1/2): its significand is the 64 bits after the first, rounded
// by the rest.
constexpr Fields kLog10Of2 = [] {
    const Limbs<kConstantLimbs> numerator = fixed::DivideBy(kHalfLn2, 2); // ln 2 / 4
    Limbs<kConstantLimbs> denominator = fixed::DivideBy(kHalfLnFiveQuarters, 2);
    for (int i = 0; i < 3; ++i)
        fixed::AddTo(denominator, numerator); // (3 ln 2 + ln(5/4)) / 4 = 0.5756...
    const Limbs<kConstantLimbs> quotient = fixed::Quotient(numerator, denominator);
    const int top = 64 * static_cast<int>(kConstantLimbs);
    std::uint64_t significand = fixed::Bits64(quotient, top - 2 - 63);
    const Limbs<kConstantLimbs> rest = fixed::LowBits(quotient, top - 2 - 63);
    const int order = fixed::Compare(rest, fixed::Bit<kConstantLimbs>(top - 2 - 64));
    if (order > 0 || (order == 0 && (significand & 1) != 0))
        ++significand; // cannot carry: log10(2) is not just below 1/2
    return Fields{significand, static_cast<std::uint16_t>(kExponentBias - 2)};
}();
// The constant of FLDLG2 as the x87 manuals give it.
static_assert(kLog10Of2 == Fields{0x9A209A84FBCFF799, 0x3FFD});

// The least 64-bit significand at or above sqrt(2) * 2^63: m = s / 2^63 is reduced to m / 2 from
// it on.
constexpr std::uint64_t kSqrt2Significand = [] {
    // The integer square root of 2^127 by Newton's method, from above.
    Wide root = Wide{1} << 64;
    for (;;) {
        const Wide next = (root + (Wide{1} << 127) / root) / 2;
        if (next >= root)
            return static_cast<std::uint64_t>(root) + 1; // sqrt(2^127) is not an integer
        root = next;
    }
}();
static_assert(kSqrt2Significand == 0xB504F333F9DE6485);

// The reciprocals 1/(2k+1) of the series at M limbs, for every term a precision can need: the
// series runs to K = ceil(64 M / 5) terms at most (below).
template <std::size_t M>
constexpr std::size_t MaxTerms()
{
    return (64 * M + 4) / 5;
}

template <std::size_t M>
using OddReciprocalTable = std::array<Limbs<M>, MaxTerms<M>() + 1>;

// Not constexpr, so that the table is worked out on first use and not by the compiler: the three
// tables come to 20 KB, which a constant table would carry in the program (and in the page's
// download), for a few microseconds of division once.
template <std::size_t M>
OddReciprocalTable<M> WorkOutOddReciprocals()
{
    OddReciprocalTable<M> table{};
    for (std::size_t k = 1; k < table.size(); ++k)
        table[k] = fixed::Reciprocal<M>(2 * k + 1);
    return table;
}

template <std::size_t M>
const OddReciprocalTable<M> &OddReciprocals()
{
    static const OddReciprocalTable<M> table = WorkOutOddReciprocals<M>();
    return table;
}

// |log2(x)| in fixed point with M limbs of fraction and one of integer, and its sign; x = m * 2^e
// is given by its unbiased exponent e and its significand s, m = s / 2^63, not a power of two.
// Error bound: below 32 ulps of the fraction. The z of the series errs by under 1 ulp, w = z^2 by
// under 1.35, the Horner sum by under 2.6, atanh(z) by under 4, and the product by the truncated
// 2 / ln 2 / 4 by under 4.1 ulps before its factor 4: under 17 in all.
template <std::size_t M>
struct Log2 {
    Limbs<M + 1> magnitude;
    bool negative;
};
constexpr unsigned kLog2ErrorUlps = 32;

template <std::size_t M>
Log2<M> BinaryLogarithm(int e, std::uint64_t s)
{
    // z = (m - 1) / (m + 1) = (s - 2^63) / (s + 2^63), or for m / 2 and e + 1 from sqrt(2) on,
    // (s - 2^64) / (s + 2^64): negative, and its magnitude taken.
    const bool reduce = s >= kSqrt2Significand;
    if (reduce)
        ++e;
    const Wide unit = reduce ? Wide{1} << 64 : Wide{kIntegerBit};
    const bool zNegative = reduce;
    const Limbs<M> z = fixed::Ratio<M>(reduce ? unit - s : s - unit, unit + s);
    const Limbs<M> w = fixed::Multiply(z, z);

    // The series atanh(z) = z (1 + w/3 + w^2/5 + ...) with w below 2^-b, b >= 5, to K terms past the
    // first: the rest, under w^(K+1) / (1 - w) < 2^-(b (K+1)) * 1.04, is then below an ulp.
    const int b = 64 * static_cast<int>(M) - fixed::BitLength(w);
    const std::size_t terms = static_cast<std::size_t>((64 * static_cast<int>(M) + b - 1) / b);
    const OddReciprocalTable<M> &reciprocals = OddReciprocals<M>();
    Limbs<M> sum = reciprocals[terms];
    for (std::size_t k = terms - 1; k >= 1; --k) {
        sum = fixed::Multiply(sum, w);
        fixed::AddTo(sum, reciprocals[k]);
    }
    Limbs<M> atanh = fixed::Multiply(fixed::Multiply(z, w), sum);
    fixed::AddTo(atanh, z);

    // |log2(m)| = 4 * (atanh(z) * (2 / ln 2) / 4), below 1/2.
    const Limbs<M> quarter = fixed::Multiply(atanh, fixed::Truncated<M>(kQuarterOfTwoOverLn2));
    Limbs<M + 1> fraction{};
    for (std::size_t i = 0; i < M; ++i)
        fraction[i] = quarter[i] << 2 | (i > 0 ? quarter[i - 1] >> 62 : 0);
    fraction[M] = quarter[M - 1] >> 62;

    // log2(x) = e + log2(m): the fraction added to |e| where both have one sign (or e is 0), else
    // taken from it (|e| >= 1 > |log2(m)|).
    Log2<M> result{};
    const unsigned magnitudeOfE = static_cast<unsigned>(e < 0 ? -e : e);
    result.magnitude[M] = magnitudeOfE;
    if (e == 0 || (e < 0) == zNegative) {
        fixed::AddTo(result.magnitude, fraction);
        result.negative = e == 0 ? zNegative : e < 0;
    } else {
        fixed::SubtractFrom(result.magnitude, fraction);
        result.negative = e < 0;
    }
    return result;
}

// L * log2(x) rounded to nearest, where the fixed-point log2(x) at M limbs decides it; nothing
// where its error bound reaches across a halfway point, unless `last` says to decide anyway.
template <std::size_t M>
std::optional<Fields> RoundedProduct(int e, std::uint64_t s, bool last = false)
{
    const Log2<M> log2 = BinaryLogarithm<M>(e, s);
    // value = product * 2^(-65 - 64 M): L is its significand * 2^-65, the logarithm's magnitude
    // the M + 1 limbs * 2^(-64 M).
    const Limbs<M + 2> product = fixed::MultiplyBy(log2.magnitude, kLog10Of2.significand);
    const int length = fixed::BitLength(product);
    const int dropped = length - kSignificandBits; // |log2 x| >= 2^-64 keeps this above 64 M - 66
    static_assert(64 * M - 66 > 70, "room below the kept bits for the error bound");
    std::uint64_t significand = fixed::Bits64(product, dropped);
    const Limbs<M + 2> rest = fixed::LowBits(product, dropped);

    // The error of the product: the logarithm's bound times L's significand, under 2^69.
    const Limbs<M + 2> half = fixed::Bit<M + 2>(dropped - 1);
    Limbs<M + 2> margin{};
    margin[1] = kLog2ErrorUlps; // kLog2ErrorUlps * 2^64 > kLog2ErrorUlps * L's significand
    Limbs<M + 2> low = half, high = half;
    fixed::SubtractFrom(low, margin);
    fixed::AddTo(high, margin);
    if (!last && fixed::Compare(rest, low) >= 0 && fixed::Compare(rest, high) <= 0)
        return std::nullopt;

    int field = kExponentBias + kSignificandShift + dropped - 65 - 64 * static_cast<int>(M);
    if (fixed::Compare(rest, half) > 0 && ++significand == 0) {
        significand = kIntegerBit;
        ++field;
    }
    return Fields{significand, static_cast<std::uint16_t>(field | (log2.negative ? kSignMask : 0))};
}

// L * e rounded to nearest, ties to even, exactly; e != 0. |e| <= 16445 keeps the product within
// 79 bits.
Fields ProductWithInteger(int e)
{
    const Wide product = Wide{kLog10Of2.significand} * static_cast<unsigned>(e < 0 ? -e : e);
    const int length = 128 - (static_cast<std::uint64_t>(product >> 64) != 0
                                  ? std::countl_zero(static_cast<std::uint64_t>(product >> 64))
                                  : 64 + std::countl_zero(static_cast<std::uint64_t>(product)));
    const int dropped = length - kSignificandBits; // 0 to 15
    std::uint64_t significand = static_cast<std::uint64_t>(product >> dropped);
    int field = kExponentBias + kSignificandShift + dropped - 65;
    if (dropped > 0) {
        const Wide rest = product & ((Wide{1} << dropped) - 1);
        const Wide half = Wide{1} << (dropped - 1);
        if ((rest > half || (rest == half && (significand & 1) != 0)) && ++significand == 0) {
            significand = kIntegerBit;
            ++field;
        }
    }
    return {significand, static_cast<std::uint16_t>(field | (e < 0 ? kSignMask : 0))};
}

Fields Log10Fields(Fields x, unsigned &faults)
{
    const int field = x.ExponentField();
    std::uint64_t s = x.significand;
    if (field == kExponentMask) {
        if ((s & kIntegerBit) == 0) { // pseudo-infinity or pseudo-NaN
            faults |= kInvalidOperation;
            return kDefaultNaN;
        }
        if (s != kIntegerBit) { // a NaN goes through, made quiet; a signalling one is invalid
            if ((s & kQuietBit) == 0)
                faults |= kInvalidOperation;
            return {s | kQuietBit, x.signExponent};
        }
        if (x.Negative()) { // log of -inf
            faults |= kInvalidOperation;
            return kDefaultNaN;
        }
        return kPositiveInfinity;
    }
    if (field != 0 && (s & kIntegerBit) == 0) { // unnormal
        faults |= kInvalidOperation;
        return kDefaultNaN;
    }
    if (s == 0) { // either zero
        faults |= kZeroDivide;
        return {kIntegerBit, static_cast<std::uint16_t>(kSignMask | kExponentMask)};
    }
    if (x.Negative()) {
        faults |= kInvalidOperation;
        return kDefaultNaN;
    }
    // x = (s / 2^63) * 2^e with the integer bit of s set.
    int e = (field == 0 ? kMinNormalField : field) - kExponentBias;
    const int shift = std::countl_zero(s);
    s <<= shift;
    e -= shift;
    if (s == kIntegerBit)
        return e == 0 ? kPositiveZero : ProductWithInteger(e);
    if (const std::optional<Fields> result = RoundedProduct<kFirstLimbs>(e, s))
        return *result;
    if (const std::optional<Fields> result = RoundedProduct<kSecondLimbs>(e, s))
        return *result;
    // At the last precision the value decides even within its error bound of a halfway point:
    // 2^69 of the product's units against a last place of at least 2^704 of them, so within 2^-635
    // of a unit in the last place. No argument is known to come near that.
    return *RoundedProduct<kLastLimbs>(e, s, true);
}

} // namespace

Extended Log10(Extended x)
{
    unsigned faults = kNoFault;
    const Fields result = Log10Fields(x.Fields(), faults);
    RaiseFirstFault(faults);
    return Extended::FromFields(result);
}

} // namespace calc::software
