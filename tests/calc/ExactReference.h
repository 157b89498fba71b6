// An exact, independent model of number text both ways, for checking the real conversions against:
// the 18-digit decimal form and the general form of an extended number, and the extended number
// nearest to a decimal n * 10^x. Big integers built from the bits, no floating-point arithmetic on
// the values at all. Slow compared with the code under test, and kept simple on purpose.
#pragma once

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace exact {

static_assert(std::numeric_limits<long double>::digits == 64, "the model reads the x87 80-bit format");

// The fields of an x87 extended number, as stored in its ten bytes.
inline constexpr std::uint16_t kSignBit = 0x8000;
inline constexpr std::uint16_t kExponentMask = 0x7FFF;
inline constexpr int kExponentBias = 16383;
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

struct Bits {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;

    bool Negative() const { return (signExponent & kSignBit) != 0; }
    int BiasedExponent() const { return signExponent & kExponentMask; }
};

inline Bits BitsOf(long double value)
{
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &value, sizeof value);
    Bits bits;
    std::memcpy(&bits.significand, bytes, 8);
    std::memcpy(&bits.signExponent, bytes + 8, 2);
    return bits;
}

inline long double ValueOf(Bits bits)
{
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &bits.significand, 8);
    std::memcpy(bytes + 8, &bits.signExponent, 2);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Unsigned big integer, 64-bit limbs, least significant first, no leading zero limbs.
class Big {
public:
    Big() = default;
    explicit Big(std::uint64_t value)
    {
        if (value != 0)
            limbs_.push_back(value);
    }

    bool IsZero() const { return limbs_.empty(); }

    Big &ShiftLeft(unsigned bits)
    {
        if (limbs_.empty() || bits == 0)
            return *this;
        const unsigned whole = bits / 64, part = bits % 64;
        limbs_.insert(limbs_.begin(), whole, 0);
        if (part != 0) {
            std::uint64_t carry = 0;
            for (std::size_t i = whole; i < limbs_.size(); ++i) {
                const std::uint64_t limb = limbs_[i];
                limbs_[i] = (limb << part) | carry;
                carry = limb >> (64 - part);
            }
            if (carry != 0)
                limbs_.push_back(carry);
        }
        return *this;
    }

    // Any 64-bit factor: each limb product plus carry fits in 128 bits.
    Big &MultiplySmall(std::uint64_t factor)
    {
        if (factor == 0) {
            limbs_.clear();
            return *this;
        }
        std::uint64_t carry = 0;
        for (std::uint64_t &limb : limbs_) {
            const unsigned __int128 product = static_cast<unsigned __int128>(limb) * factor + carry;
            limb = static_cast<std::uint64_t>(product);
            carry = static_cast<std::uint64_t>(product >> 64);
        }
        if (carry != 0)
            limbs_.push_back(carry);
        return *this;
    }

    // Precondition: *this >= other.
    Big &Subtract(const Big &other)
    {
        assert(Compare(*this, other) >= 0);
        std::uint64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            const std::uint64_t rhs = i < other.limbs_.size() ? other.limbs_[i] : 0;
            const unsigned __int128 difference =
                static_cast<unsigned __int128>(limbs_[i]) - rhs - borrow;
            limbs_[i] = static_cast<std::uint64_t>(difference);
            borrow = static_cast<std::uint64_t>(difference >> 64) != 0 ? 1 : 0;
        }
        Trim();
        return *this;
    }

    std::size_t BitLength() const
    {
        if (limbs_.empty())
            return 0;
        return 64 * limbs_.size() - static_cast<std::size_t>(__builtin_clzll(limbs_.back()));
    }

    // The top 64 bits, with the highest set bit at bit 63, and how far they were shifted down:
    // *this lies in [top * 2^shift, (top + 1) * 2^shift).
    std::uint64_t Top64(int &shift) const
    {
        assert(!IsZero());
        const std::size_t length = BitLength();
        shift = static_cast<int>(length) - 64;
        if (length < 64)
            return limbs_[0] << (64 - length);
        const std::size_t low = length - 64; // bit index of the lowest bit kept
        const std::size_t limb = low / 64, part = low % 64;
        std::uint64_t top = limbs_[limb] >> part;
        if (part != 0 && limb + 1 < limbs_.size())
            top |= limbs_[limb + 1] << (64 - part);
        return top;
    }

    static int Compare(const Big &a, const Big &b)
    {
        if (a.limbs_.size() != b.limbs_.size())
            return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t i = a.limbs_.size(); i-- > 0;)
            if (a.limbs_[i] != b.limbs_[i])
                return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        return 0;
    }

private:
    void Trim()
    {
        while (!limbs_.empty() && limbs_.back() == 0)
            limbs_.pop_back();
    }

    std::vector<std::uint64_t> limbs_;
};

// 5^0 .. 5^n, built once.
inline const Big &PowerOfFive(int n)
{
    static std::vector<Big> table = [] {
        std::vector<Big> powers{Big(1)};
        for (int i = 1; i <= 5000; ++i)
            powers.push_back(Big(powers.back()).MultiplySmall(5));
        return powers;
    }();
    assert(n >= 0 && static_cast<std::size_t>(n) < table.size());
    return table[static_cast<std::size_t>(n)];
}

// floor(a / b) for a quotient known to be below 2^64, with the remainder left in a; a may have at
// most 64 bits more than b.
// The quotient is estimated from the top bits of both (off by at most a few units) and corrected.
inline std::uint64_t DivideSmallQuotient(Big &a, const Big &b)
{
    if (Big::Compare(a, b) < 0)
        return 0;
    int shiftA = 0, shiftB = 0;
    const std::uint64_t topA = a.Top64(shiftA), topB = b.Top64(shiftB);
    // a/b ~ (topA / topB) * 2^(shiftA - shiftB); (topA << 63) / topB ~ (topA / topB) * 2^63.
    const int down = 63 - (shiftA - shiftB);
    assert(down >= -1);
    const unsigned __int128 scaled = (static_cast<unsigned __int128>(topA) << 63) / topB;
    const unsigned __int128 estimate = down < 0 ? scaled << 1 : down >= 128 ? 0 : scaled >> down;
    std::uint64_t quotient = estimate > UINT64_MAX ? UINT64_MAX : static_cast<std::uint64_t>(estimate);
    // Truncating both tops can make the estimate a few units high, never more than that.
    Big product(b);
    product.MultiplySmall(quotient);
    while (Big::Compare(product, a) > 0) {
        product.Subtract(b);
        --quotient;
    }
    a.Subtract(product);
    while (Big::Compare(a, b) >= 0) {
        a.Subtract(b);
        ++quotient;
    }
    return quotient;
}

inline constexpr std::uint64_t kTenTo17 = 100000000000000000ULL;
inline constexpr std::uint64_t kTenTo18 = 1000000000000000000ULL;

// A positive finite magnitude rounded to 18 significant digits, ties to even:
// magnitude ~ digits * 10^(x - 17), with 10^17 <= digits < 10^18.
struct Decimal18 {
    std::uint64_t digits = 0;
    int x = 0; // the scientific exponent of the rounded value
};

// magnitude = significand * 2^binaryExponent, significand != 0.
inline Decimal18 RoundTo18Digits(std::uint64_t significand, int binaryExponent)
{
    assert(significand != 0);
    const int bitLength = 64 - __builtin_clzll(significand);
    // log10(2) ~ 0.30103; the estimate may be one off, and the loop below corrects it.
    int x = static_cast<int>(std::floor((binaryExponent + bitLength - 1) * 0.30102999566398120));
    for (;;) {
        const int q = x - 17; // digits = magnitude / 10^q = significand * 2^(e - q) / 5^q
        Big numerator(significand), shifted;
        const Big one(1), *denominator = &one; // shared with the table where it needs no shift
        if (q >= 0)
            denominator = &PowerOfFive(q);
        else
            numerator = Big(PowerOfFive(-q)).MultiplySmall(significand);
        const int twos = binaryExponent - q;
        if (twos >= 0) {
            numerator.ShiftLeft(static_cast<unsigned>(twos));
        } else {
            shifted = *denominator;
            shifted.ShiftLeft(static_cast<unsigned>(-twos));
            denominator = &shifted;
        }

        // A quotient far out of range means the estimate of x is off: step it and try again.
        if (static_cast<long>(numerator.BitLength()) - static_cast<long>(denominator->BitLength()) > 62) {
            ++x;
            continue;
        }
        Big &remainder = numerator; // rebuilt on the next try, so it can be used up here
        std::uint64_t digits = DivideSmallQuotient(remainder, *denominator);
        if (digits >= kTenTo18) {
            ++x;
            continue;
        }
        if (digits < kTenTo17) {
            --x;
            continue;
        }
        remainder.ShiftLeft(1);
        const int half = Big::Compare(remainder, *denominator);
        if (half > 0 || (half == 0 && (digits & 1) != 0))
            ++digits;
        if (digits == kTenTo18) {
            digits = kTenTo17;
            ++x;
        }
        return {digits, x};
    }
}

// The decimal form after the second rounding: the 18 digits cut to `precision`, halfway and above
// going away from zero, trailing zeros dropped. Magnitude = 0.digits * 10^(x + 1).
struct DecimalForm {
    std::string digits;
    int x = 0;
};

inline DecimalForm RoundToPrecision(Decimal18 value, int precision)
{
    assert(precision >= 2 && precision <= 18);
    DecimalForm form{std::to_string(value.digits), value.x};
    assert(form.digits.size() == 18);
    const bool up = form.digits[static_cast<std::size_t>(precision)] >= '5';
    form.digits.resize(static_cast<std::size_t>(precision));
    if (up) {
        std::size_t i = form.digits.size();
        while (i > 0 && form.digits[i - 1] == '9')
            form.digits[--i] = '0';
        if (i == 0) {
            form.digits = "1";
            ++form.x;
        } else {
            ++form.digits[i - 1];
        }
    }
    form.digits.erase(form.digits.find_last_not_of('0') + 1);
    return form;
}

// The general form, written from the decimal form alone.
inline std::string Layout(bool negative, const DecimalForm &form, int precision, int exponentDigits,
                          char separator)
{
    const std::string &d = form.digits;
    const int x = form.x;
    std::string text = negative ? "-" : "";
    if (x >= -4 && x <= precision - 1) {
        if (x >= 0) {
            const std::size_t whole = static_cast<std::size_t>(x) + 1;
            text += d.substr(0, whole);
            if (d.size() < whole)
                text.append(whole - d.size(), '0');
            if (d.size() > whole)
                text += separator + d.substr(whole);
        } else {
            text += '0';
            text += separator;
            text.append(static_cast<std::size_t>(-x - 1), '0');
            text += d;
        }
    } else {
        text += d[0];
        if (d.size() > 1)
            text += separator + d.substr(1);
        text += 'E';
        if (x < 0)
            text += '-';
        std::string exponent = std::to_string(x < 0 ? -x : x);
        if (exponent.size() < static_cast<std::size_t>(exponentDigits))
            exponent.insert(0, static_cast<std::size_t>(exponentDigits) - exponent.size(), '0');
        text += exponent;
    }
    return text;
}

// What the general form of `bits` must be, precision and exponent digits already in range.
// Only canonical encodings: a normal number carries its integer bit, a subnormal or zero does not.
inline std::string GeneralText(Bits bits, int precision, int exponentDigits, char separator)
{
    const int biased = bits.BiasedExponent();
    if (biased == kExponentMask) {
        if (bits.significand == kIntegerBit)
            return bits.Negative() ? "-INF" : "INF";
        return "NAN";
    }
    if (biased == 0)
        return "0"; // zero and the subnormal numbers
    assert((bits.significand & kIntegerBit) != 0);
    const Decimal18 decimal = RoundTo18Digits(bits.significand, biased - kExponentBias - 63);
    return Layout(bits.Negative(), RoundToPrecision(decimal, precision), precision, exponentDigits,
                  separator);
}

// The extended number nearest to n * 10^x, ties to the even significand, for a result in the normal
// range: n * 5^x * 2^x is brought to a quotient of exactly 64 bits, whose remainder decides the
// rounding. Returns false when the result is not a normal number.
inline bool NearestExtended(std::uint64_t n, int x, long double &result)
{
    if (n == 0) {
        result = 0;
        return true;
    }
    Big numerator(n), denominator(1);
    if (x >= 0)
        numerator = Big(PowerOfFive(x)).MultiplySmall(n);
    else
        denominator = PowerOfFive(-x);
    // value = numerator / denominator * 2^x; find k with 2^63 <= numerator * 2^k / denominator < 2^64.
    int k = 63 - (static_cast<int>(numerator.BitLength()) - static_cast<int>(denominator.BitLength()));
    for (;;) {
        Big a(numerator), b(denominator);
        if (k >= 0)
            a.ShiftLeft(static_cast<unsigned>(k));
        else
            b.ShiftLeft(static_cast<unsigned>(-k));
        // k starts where the quotient has 63 or 64 bits, and goes up by one at most.
        if (a.BitLength() > b.BitLength() + 64) {
            --k;
            continue;
        }
        std::uint64_t q = DivideSmallQuotient(a, b);
        if (q < kIntegerBit) {
            ++k;
            continue;
        }
        a.ShiftLeft(1);
        const int half = Big::Compare(a, b);
        int exponent = x - k; // value ~ q * 2^exponent
        if (half > 0 || (half == 0 && (q & 1) != 0)) {
            if (++q == 0) { // carried out of 64 bits
                q = kIntegerBit;
                ++exponent;
            }
        }
        const int biased = exponent + 63 + kExponentBias;
        if (biased < 1 || biased >= kExponentMask)
            return false;
        result = ValueOf(Bits{q, static_cast<std::uint16_t>(biased)});
        return true;
    }
}

} // namespace exact
