// Writing an extended number in the general form. The value is first rounded exactly to 18
// significant digits from its binary form, with integer arithmetic only, so the conversion neither
// depends on the x87 state nor changes it; the 18 digits are then cut to the precision.
#include "BigUnsigned.h"
#include "Extended80.h"
#include "NumberText.h"
#include "PowersOfTen.h"
#include "Wide.h"

#include <cassert>
#include <cstdint>
#include <vector>

namespace calc {
namespace {

using namespace extended80;

constexpr int kFormDigits = 18;
constexpr std::uint64_t kTenTo17 = powers::kInteger[17];
constexpr std::uint64_t kTenTo18 = powers::kInteger[18];

// The argument policy, in one place: an argument out of range is taken in, never refused. A
// precision outside 2..18 counts as the nearer end; exponent digits outside 0..4 count as 0.
constexpr int kMinPrecision = 2;
constexpr int kMaxExponentDigits = 4;

struct Arguments {
    int precision;
    int exponentDigits;
};

constexpr Arguments InRange(int precision, int exponentDigits)
{
    return {precision < kMinPrecision ? kMinPrecision : precision > kFormDigits ? kFormDigits : precision,
            exponentDigits < 0 || exponentDigits > kMaxExponentDigits ? 0 : exponentDigits};
}

// The divisions by 10^q for |q| up to this one run in 128-bit integers: 5^|q| fits 64 bits.
constexpr int kMaxSmallDivisionExponent = powers::kMaxFivePower;

// Where a remainder lies against half of its divisor.
enum class Rest { Zero, BelowHalf, Half, AboveHalf };

Rest CompareWithHalf(Wide remainder, Wide divisor)
{
    // Both below 2^127 here, so doubling cannot overflow.
    if (remainder == 0)
        return Rest::Zero;
    const Wide twice = remainder * 2;
    return twice < divisor ? Rest::BelowHalf : twice == divisor ? Rest::Half : Rest::AboveHalf;
}

// floor(log10(2^n)), exact for |n| <= 16500 (checked against exact powers over that range):
// 1292913986 = floor(log10(2) * 2^32).
constexpr int FloorLog10OfPowerOfTwo(int n)
{
    assert(n >= -16500 && n <= 16500);
    return static_cast<int>((static_cast<std::int64_t>(n) * 1292913986) >> 32);
}

// The exponents q of the divisions by 10^q: RoundTo18Digits takes q = x - 17 with x estimated from
// the binade of a normal value, 2^-16382 (the smallest normal value) to 2^16383.
constexpr int kMinQuotientExponent =
    FloorLog10OfPowerOfTwo(kMinNormalField - kExponentBias) - (kFormDigits - 1); // -4949
constexpr int kMaxQuotientExponent =
    FloorLog10OfPowerOfTwo(kMaxFiniteField - kExponentBias) - (kFormDigits - 1); // 4914
// The largest |q| of any division, and so the largest power of five, 5^|q|, either side of one needs.
constexpr int kMaxDivisionExponent = -kMinQuotientExponent > kMaxQuotientExponent ? -kMinQuotientExponent
                                                                                   : kMaxQuotientExponent;

// The largest number a division builds is a significand times that power, m * 5^4949 with
// m < 2^64; a product of the divisor and a quotient estimate, a few units above a quotient of at
// least 10^17, stays below twice it (the bit added below); and ShiftLeft wants one limb beyond its
// result for the bits it moves up.
constexpr int kLargestBits = kSignificandBits + detail::BitLengthOfPowerOfFive(kMaxDivisionExponent) + 1;
using Big = detail::BigUnsigned<(kLargestBits + 63) / 64 + 1>;

struct Quotient {
    std::uint64_t value; // floor(v / 10^q)
    Rest rest;           // the remainder against 10^q / 2
};

// v = m * 2^e divided by 10^q, for |q| <= 27, exactly in 128-bit integers. The quotient is known to
// lie in [10^17, 10^19), which bounds every intermediate below.
static_assert(Wide{powers::kInteger[19]} * powers::kFive[kMaxSmallDivisionExponent] <
                  Wide{1} << 126,
              "10^19 * 5^27, the largest dividend of a division by 5^q, is below 2^126");
Quotient DivideSmall(std::uint64_t m, int e, int q)
{
    const int s = e - q; // v / 10^q = m * 2^s / 5^q
    if (q <= 0) {
        const Wide scaled = Wide{m} * powers::kFive[static_cast<std::size_t>(-q)];
        if (s >= 0) {
            // scaled >= m >= 2^63 and the quotient is below 10^19 < 2^64: no room for a shift.
            assert(s == 0);
            return {static_cast<std::uint64_t>(scaled), Rest::Zero};
        }
        // scaled < 2^127 and the quotient >= 2^56, so -s <= 71.
        const int shift = -s;
        const Wide divisor = Wide{1} << shift;
        return {static_cast<std::uint64_t>(scaled >> shift), CompareWithHalf(scaled & (divisor - 1), divisor)};
    }
    const std::uint64_t five = powers::kFive[static_cast<std::size_t>(q)];
    if (s >= 0) {
        // The dividend is below 10^19 * 5^27 < 2^126.
        const Wide dividend = Wide{m} << s;
        return {static_cast<std::uint64_t>(dividend / five), CompareWithHalf(dividend % five, five)};
    }
    // v >= 10^(q + 17) with v < 2^(e + 64) gives -s < 8: the divisor stays below 2^71.
    const Wide divisor = Wide{five} << -s;
    return {static_cast<std::uint64_t>(m / divisor), CompareWithHalf(m % divisor, divisor)};
}

// 5^n for 0 <= n <= kMaxDivisionExponent, from a table of every (8 * 27)th power built on first
// use: at most eight multiplications by 5^27 then, instead of one for every 27 of n.
Big PowerOfFive(int n)
{
    constexpr int kStep = 8 * powers::kMaxFivePower;
    constexpr int kEntries = kMaxDivisionExponent / kStep + 1;
    static const std::vector<Big> table = [] {
        std::vector<Big> powers;
        powers.reserve(kEntries);
        powers.emplace_back(1);
        for (int i = 1; i < kEntries; ++i) {
            powers.push_back(powers.back());
            powers.back().MultiplyByPowerOfFive(kStep);
        }
        return powers;
    }();
    assert(n >= 0 && n <= kMaxDivisionExponent);
    Big power = table[static_cast<std::size_t>(n / kStep)];
    power.MultiplyByPowerOfFive(n % kStep);
    return power;
}

// The same for any q, with big integers: v / 10^q = (m * 5^-q * 2^s) / (5^q * 2^-s).
Quotient DivideLarge(std::uint64_t m, int e, int q)
{
    const int s = e - q;
    Big dividend = PowerOfFive(q < 0 ? -q : 0);
    dividend.MultiplyBy(m);
    const Big divisor = [&] {
        Big power = PowerOfFive(q > 0 ? q : 0);
        if (s < 0)
            power.ShiftLeft(-s);
        return power;
    }();
    if (s > 0)
        dividend.ShiftLeft(s);
    const std::uint64_t value = detail::DivideSmallQuotient(dividend, divisor);
    if (dividend.IsZero())
        return {value, Rest::Zero};
    dividend.ShiftLeft(1);
    const int order = Big::Compare(dividend, divisor);
    return {value, order < 0 ? Rest::BelowHalf : order == 0 ? Rest::Half : Rest::AboveHalf};
}

struct DecimalForm {
    std::uint64_t digits; // n significant digits; once cut to the precision, the last one is not 0
    int count;            // n
    int exponent;         // the scientific exponent x: magnitude = d1.d2...dn * 10^x
};

// The first rounding: a positive finite normal value m * 2^e, m >= 2^63, to exactly 18 significant
// digits, nearest, ties to the even digit.
DecimalForm RoundTo18Digits(std::uint64_t m, int e)
{
    assert(m >= kIntegerBit);
    // 2^(e+63) <= v < 2^(e+64), so k is floor(log10 v) or one less, and v / 10^(k-17) has 18 or 19
    // digits before the point.
    int exponent = FloorLog10OfPowerOfTwo(e + kSignificandShift);
    const int q = exponent - (kFormDigits - 1);
    Quotient quotient = (q >= -kMaxSmallDivisionExponent && q <= kMaxSmallDivisionExponent) ? DivideSmall(m, e, q)
                                                                                   : DivideLarge(m, e, q);
    assert(quotient.value >= kTenTo17 && quotient.value < 10 * kTenTo18);
    if (quotient.value >= kTenTo18) {
        // One digit too many: it joins the remainder, which is then judged against half a unit
        // of the new last place.
        const unsigned digit = static_cast<unsigned>(quotient.value % 10);
        const bool restZero = quotient.rest == Rest::Zero;
        quotient.value /= 10;
        if (digit > 5 || (digit == 5 && !restZero))
            quotient.rest = Rest::AboveHalf;
        else if (digit == 5)
            quotient.rest = Rest::Half;
        else
            quotient.rest = (digit == 0 && restZero) ? Rest::Zero : Rest::BelowHalf;
        ++exponent;
    }
    std::uint64_t digits = quotient.value;
    if (quotient.rest == Rest::AboveHalf || (quotient.rest == Rest::Half && digits % 2 != 0))
        ++digits;
    if (digits == kTenTo18) {
        digits = kTenTo17;
        ++exponent;
    }
    return {digits, kFormDigits, exponent};
}

// The second rounding: the 18 digits cut to `precision`, half away from zero on the digit after the
// cut; then the trailing zeros go.
DecimalForm CutToPrecision(DecimalForm form, int precision)
{
    assert(form.count == kFormDigits && precision >= 2 && precision <= kFormDigits);
    const int dropped = kFormDigits - precision;
    std::uint64_t kept = form.digits / powers::kInteger[dropped];
    if (dropped > 0 && form.digits / powers::kInteger[dropped - 1] % 10 >= 5)
        ++kept;
    int count = precision;
    if (kept == powers::kInteger[precision]) {
        kept = 1;
        count = 1;
        ++form.exponent;
    }
    while (kept % 10 == 0) {
        kept /= 10;
        --count;
    }
    return {kept, count, form.exponent};
}

char *WriteDigits(char *out, std::uint64_t digits, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    return out + count;
}

std::string Layout(bool negative, DecimalForm form, int precision, int exponentDigits)
{
    char digits[kFormDigits];
    WriteDigits(digits, form.digits, form.count);
    const char separator = DecimalSeparator();

    char text[32]; // at most 26: "-", 18 digits, the separator, "E-" and 4 exponent digits
    char *out = text;
    if (negative)
        *out++ = '-';
    const int x = form.exponent;
    if (x >= -4 && x <= precision - 1) {
        if (x >= 0) {
            const int whole = x + 1;
            for (int i = 0; i < whole; ++i)
                *out++ = i < form.count ? digits[i] : '0';
            if (form.count > whole) {
                *out++ = separator;
                for (int i = whole; i < form.count; ++i)
                    *out++ = digits[i];
            }
        } else {
            *out++ = '0';
            *out++ = separator;
            for (int i = 0; i < -x - 1; ++i)
                *out++ = '0';
            for (int i = 0; i < form.count; ++i)
                *out++ = digits[i];
        }
    } else {
        *out++ = digits[0];
        if (form.count > 1) {
            *out++ = separator;
            for (int i = 1; i < form.count; ++i)
                *out++ = digits[i];
        }
        *out++ = 'E';
        if (x < 0)
            *out++ = '-';
        const unsigned magnitude = static_cast<unsigned>(x < 0 ? -x : x); // at most 4951
        int length = 1;
        while (length < 4 && magnitude >= powers::kInteger[length])
            ++length;
        if (length < exponentDigits)
            length = exponentDigits;
        out = WriteDigits(out, magnitude, length);
    }
    return std::string(text, static_cast<std::size_t>(out - text));
}

} // namespace

std::string NumberToText(Extended value, int precision, int digits)
{
    const Arguments arguments = InRange(precision, digits);

    const Fields fields = FieldsOf(value);
    const int field = fields.ExponentField();
    if (field == kExponentMask) {
        if (fields.significand == kIntegerBit)
            return fields.Negative() ? "-INF" : "INF";
        return "NAN";
    }
    // Zeros, subnormals and pseudo-subnormals (field 0 with the integer bit set) all read "0".
    if (field < kMinNormalField)
        return "0";
    // An unnormal (integer bit clear in a normal field) is an invalid operand to the x87, which
    // makes a NaN of it; it is written as one.
    if ((fields.significand & kIntegerBit) == 0)
        return "NAN";

    const int e = field - kExponentBias - kSignificandShift;
    const DecimalForm form = CutToPrecision(RoundTo18Digits(fields.significand, e), arguments.precision);
    return Layout(fields.Negative(), form, arguments.precision, arguments.exponentDigits);
}

} // namespace calc
