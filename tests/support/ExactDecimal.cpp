#include "ExactDecimal.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <vector>

namespace exact {
namespace {

constexpr Bits kZero{0, 0};
constexpr Bits kInfinity{kIntegerBit, kExponentMask};

constexpr std::uint32_t kGroupBase = 1000000000; // 10^9
constexpr int kGroupDigits = 9;

// Appends a group's digits, with leading zeros up to `width`.
void AppendGroup(std::string &text, std::uint32_t group, int width)
{
    char digits[kGroupDigits];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + group % 10);
        group /= 10;
    } while (group != 0);
    text.append(static_cast<std::size_t>(std::max(0, width - count)), '0');
    while (count > 0)
        text += digits[--count];
}

// A non-negative integer written in decimal: groups of nine digits, the least significant group
// first, no zero group on top (zero has no group at all).
class DecimalInteger {
public:
    DecimalInteger() = default;
    explicit DecimalInteger(std::uint64_t value)
    {
        for (; value != 0; value /= kGroupBase)
            groups_.push_back(static_cast<std::uint32_t>(value % kGroupBase));
    }

    // Precondition: only '0' to '9'.
    static DecimalInteger FromDigits(std::string_view digits)
    {
        DecimalInteger number;
        for (std::size_t end = digits.size(); end > 0;) {
            const std::size_t begin = end > kGroupDigits ? end - kGroupDigits : 0;
            std::uint32_t group = 0;
            for (std::size_t i = begin; i < end; ++i) {
                assert(digits[i] >= '0' && digits[i] <= '9');
                group = group * 10 + static_cast<std::uint32_t>(digits[i] - '0');
            }
            number.groups_.push_back(group);
            end = begin;
        }
        number.Trim();
        return number;
    }

    bool IsZero() const { return groups_.empty(); }

    // A group (below 10^9) times a factor below 2^32, plus a carry below 2^33, stays below 2^63.
    void MultiplySmall(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (std::uint32_t &group : groups_) {
            const std::uint64_t product = std::uint64_t{group} * factor + carry;
            group = static_cast<std::uint32_t>(product % kGroupBase);
            carry = product / kGroupBase;
        }
        for (; carry != 0; carry /= kGroupBase)
            groups_.push_back(static_cast<std::uint32_t>(carry % kGroupBase));
        Trim();
    }

    // Long multiplication, as on paper with 10^9 for 10: each step adds a product below 10^18 to
    // a group and a carry, both below 2^31, which stays far below 2^64.
    DecimalInteger Times(const DecimalInteger &other) const
    {
        DecimalInteger product;
        if (IsZero() || other.IsZero())
            return product;
        product.groups_.assign(groups_.size() + other.groups_.size(), 0);
        for (std::size_t i = 0; i < groups_.size(); ++i) {
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < other.groups_.size(); ++j) {
                const std::uint64_t sum =
                    product.groups_[i + j] + std::uint64_t{groups_[i]} * other.groups_[j] + carry;
                product.groups_[i + j] = static_cast<std::uint32_t>(sum % kGroupBase);
                carry = sum / kGroupBase;
            }
            for (std::size_t k = i + other.groups_.size(); carry != 0; ++k) {
                const std::uint64_t sum = product.groups_[k] + carry;
                product.groups_[k] = static_cast<std::uint32_t>(sum % kGroupBase);
                carry = sum / kGroupBase;
            }
        }
        product.Trim();
        return product;
    }

    std::int64_t DigitCount() const
    {
        if (groups_.empty())
            return 0;
        std::string top;
        AppendGroup(top, groups_.back(), 0);
        return static_cast<std::int64_t>(top.size()) + kGroupDigits * static_cast<std::int64_t>(groups_.size() - 1);
    }

    // The first `count` digits, from the most significant one, and whether any digit after them
    // is not zero. Precondition: 0 < count <= DigitCount().
    std::string Leading(std::int64_t count, bool &restNonZero) const
    {
        assert(count > 0 && count <= DigitCount());
        std::string text;
        AppendGroup(text, groups_.back(), 0);
        std::size_t below = groups_.size() - 1; // the groups under those in the text
        while (static_cast<std::int64_t>(text.size()) < count) {
            --below;
            AppendGroup(text, groups_[below], kGroupDigits);
        }
        const std::size_t kept = static_cast<std::size_t>(count);
        restNonZero = text.find_first_not_of('0', kept) != std::string::npos ||
                      std::any_of(groups_.begin(), groups_.begin() + static_cast<std::ptrdiff_t>(below),
                                  [](std::uint32_t group) { return group != 0; });
        text.resize(kept);
        return text;
    }

    std::string AllDigits() const
    {
        bool unused = false;
        return IsZero() ? std::string() : Leading(DigitCount(), unused);
    }

private:
    void Trim()
    {
        while (!groups_.empty() && groups_.back() == 0)
            groups_.pop_back();
    }

    std::vector<std::uint32_t> groups_;
};

// number * base^n, base 2 or 5. Every 16th power is made once, by repeated small multiplications,
// and kept; the at most 15 factors left go into the number first, which is usually the shorter
// one, in at most two small multiplications (2^31 and 5^13 are the largest powers below 2^32).
DecimalInteger TimesPower(const DecimalInteger &number, std::uint32_t base, int n)
{
    assert((base == 2 || base == 5) && n >= 0);
    const int largestSmall = base == 2 ? 31 : 13;
    const auto multiplyByPower = [&](DecimalInteger &target, int exponent) {
        while (exponent > 0) {
            const int step = std::min(exponent, largestSmall);
            std::uint32_t factor = 1;
            for (int i = 0; i < step; ++i)
                factor *= base;
            target.MultiplySmall(factor);
            exponent -= step;
        }
    };
    constexpr int kStride = 16;
    static std::vector<DecimalInteger> twos{DecimalInteger(1)}, fives{DecimalInteger(1)};
    std::vector<DecimalInteger> &table = base == 2 ? twos : fives;
    const std::size_t entry = static_cast<std::size_t>(n / kStride);
    while (table.size() <= entry) {
        DecimalInteger next = table.back();
        multiplyByPower(next, kStride);
        table.push_back(std::move(next));
    }
    DecimalInteger rest = number;
    multiplyByPower(rest, n % kStride);
    return rest.Times(table[entry]);
}

// Adds one unit in the last place of a digit string; false when every digit was 9 (all are 0 now).
bool Increment(std::string &digits)
{
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return true;
        }
        digits[i] = '0';
    }
    return false;
}

// significand * 2^e of a finite value: 2^-16445 is the unit of both the subnormals and the
// smallest binade of normal numbers.
int BinaryExponent(const Bits &bits) { return std::max(bits.BiasedExponent(), 1) - kExponentBias - 63; }

// The exact magnitude as a decimal integer and a power of ten: m * 2^e, or for e < 0 the same
// number as m * 5^-e / 10^-e.
struct Expansion {
    DecimalInteger digits;
    std::int64_t exponent = 0; // magnitude = digits * 10^exponent
};

Expansion Expand(const Bits &bits)
{
    const DecimalInteger significand(bits.significand);
    const int e = BinaryExponent(bits);
    if (e >= 0)
        return {TimesPower(significand, 2, e), 0};
    return {TimesPower(significand, 5, -e), e};
}

[[maybe_unused]] bool Canonical(const Bits &bits)
{
    const bool integerBit = (bits.significand & kIntegerBit) != 0;
    return bits.BiasedExponent() == 0 ? !integerBit : integerBit;
}

enum class Rest { Zero, BelowHalf, Half, AboveHalf };

// What digits * 10^shift has before its point, when that is below 2^64, and where the part after
// the point lies against one half.
struct Split {
    bool tooLarge = false;
    std::uint64_t integer = 0;
    Rest rest = Rest::Zero;
};

Split SplitAtPoint(const DecimalInteger &digits, std::int64_t shift)
{
    const std::int64_t count = digits.DigitCount();
    const std::int64_t whole = count + shift; // digits before the point
    Split split;
    if (whole > 20) { // at least 10^20 > 2^64
        split.tooLarge = true;
        return split;
    }
    std::string integer;
    char firstFraction = '0';
    bool restNonZero = false;
    if (shift >= 0) {
        integer = digits.Leading(count, restNonZero) + std::string(static_cast<std::size_t>(shift), '0');
    } else if (whole >= 0) {
        const std::string lead = digits.Leading(whole + 1, restNonZero);
        integer = lead.substr(0, static_cast<std::size_t>(whole));
        firstFraction = lead.back();
    } else {
        restNonZero = true; // zeros first, then the digits
    }
    constexpr std::string_view kLargest = "18446744073709551615"; // 2^64 - 1
    if (integer.size() == kLargest.size() && integer > kLargest) {
        split.tooLarge = true;
        return split;
    }
    for (char digit : integer)
        split.integer = split.integer * 10 + static_cast<std::uint64_t>(digit - '0');
    if (firstFraction > '5' || (firstFraction == '5' && restNonZero))
        split.rest = Rest::AboveHalf;
    else if (firstFraction == '5')
        split.rest = Rest::Half;
    else
        split.rest = firstFraction == '0' && !restNonZero ? Rest::Zero : Rest::BelowHalf;
    return split;
}

} // namespace

Bits NextAbove(Bits x)
{
    assert(!x.Negative() && x.BiasedExponent() != kExponentMask && Canonical(x));
    // Up through the subnormals the significand counts on into the integer bit, which makes the
    // smallest normal; within a binade it counts on, and past its top the next binade begins.
    if (x.BiasedExponent() == 0)
        return ++x.significand == kIntegerBit ? Bits{kIntegerBit, 1} : x;
    if (++x.significand == 0)
        return Bits{kIntegerBit, static_cast<std::uint16_t>(x.signExponent + 1)};
    return x;
}

Bits NextBelow(Bits x)
{
    assert(!x.Negative() && x.BiasedExponent() != kExponentMask && Canonical(x) && !(x == kZero));
    // At the bottom of a binade the significand turns all ones one binade down; from the smallest
    // normal down that is the largest subnormal, whose integer bit is clear.
    if (x.BiasedExponent() == 0 || x.significand != kIntegerBit) {
        --x.significand;
        return x;
    }
    if (x.BiasedExponent() == 1)
        return Bits{~std::uint64_t{0} >> 1, 0};
    return Bits{~std::uint64_t{0}, static_cast<std::uint16_t>(x.signExponent - 1)};
}

Decimal ExactDecimal(Bits bits)
{
    assert(bits.BiasedExponent() != kExponentMask && Canonical(bits));
    const Expansion expansion = Expand(bits);
    Decimal decimal{expansion.digits.AllDigits(), expansion.exponent};
    const std::size_t last = decimal.digits.find_last_not_of('0');
    if (last == std::string::npos)
        return {};
    decimal.exponent += static_cast<std::int64_t>(decimal.digits.size() - 1 - last);
    decimal.digits.resize(last + 1);
    return decimal;
}

Digits18 EighteenDigits(Bits bits)
{
    assert(bits.BiasedExponent() != 0 && bits.BiasedExponent() != kExponentMask && Canonical(bits));
    const Expansion expansion = Expand(bits);
    const std::int64_t count = expansion.digits.DigitCount();
    bool restNonZero = false;
    // 19 digits: the 18 kept and the one that decides; a shorter number is exact, zeros follow it.
    std::string nineteen = expansion.digits.Leading(std::min<std::int64_t>(count, 19), restNonZero);
    nineteen.resize(19, '0');
    Digits18 form{nineteen.substr(0, 18), static_cast<int>(count - 1 + expansion.exponent)};
    const char next = nineteen[18];
    const bool oddLast = (form.digits.back() - '0') % 2 != 0;
    if (next > '5' || (next == '5' && (restNonZero || oddLast))) {
        if (!Increment(form.digits)) {
            form.digits = "1" + std::string(17, '0');
            ++form.x;
        }
    }
    return form;
}

std::string GeneralText(Bits bits, int precision, int exponentDigits, char separator)
{
    assert(precision >= 2 && precision <= 18 && exponentDigits >= 0 && exponentDigits <= 4);
    assert(Canonical(bits) || bits.BiasedExponent() == kExponentMask);
    if (bits.BiasedExponent() == kExponentMask) {
        if (bits.significand == kIntegerBit)
            return bits.Negative() ? "-INF" : "INF";
        return "NAN";
    }
    if (bits.BiasedExponent() == 0)
        return "0";

    // The last value's 18 digits are kept: a value is often written in several forms in a row.
    static Bits last{0, 0};
    static Digits18 form;
    if (form.digits.empty() || bits.significand != last.significand ||
        (bits.signExponent & kExponentMask) != (last.signExponent & kExponentMask)) {
        form = EighteenDigits(bits);
        last = bits;
    }

    // The second rounding: the digit after the cut decides alone, halves going away from zero.
    const std::size_t kept = static_cast<std::size_t>(precision);
    std::string digits = form.digits.substr(0, kept);
    int x = form.x;
    if (form.digits[kept] >= '5' && !Increment(digits)) {
        digits = "1";
        ++x;
    }
    digits.erase(digits.find_last_not_of('0') + 1);

    std::string text = bits.Negative() ? "-" : "";
    if (x >= -4 && x <= precision - 1) {
        // The point goes after x + 1 digits; zeros fill in on whichever side is short.
        const std::int64_t before = x + 1;
        std::string whole = "0", fraction = digits;
        if (before <= 0) {
            fraction.insert(0, static_cast<std::size_t>(-before), '0');
        } else {
            whole = digits.substr(0, std::min(digits.size(), static_cast<std::size_t>(before)));
            whole.resize(static_cast<std::size_t>(before), '0');
            fraction = digits.size() > whole.size() ? digits.substr(whole.size()) : "";
        }
        text += whole;
        if (!fraction.empty())
            text += separator + fraction;
    } else {
        std::string exponent = std::to_string(x < 0 ? -x : x);
        if (static_cast<int>(exponent.size()) < exponentDigits)
            exponent.insert(0, static_cast<std::size_t>(exponentDigits) - exponent.size(), '0');
        text += digits[0];
        if (digits.size() > 1)
            text += separator + digits.substr(1);
        text += x < 0 ? "E-" : "E";
        text += exponent;
    }
    return text;
}

Bits NearestExtended(std::string_view text, std::int64_t exponent)
{
    // The significant digits: leading zeros mean nothing, trailing ones move into the exponent.
    const std::size_t first = text.find_first_not_of('0');
    if (first == std::string_view::npos)
        return kZero;
    const std::size_t last = text.find_last_not_of('0');
    const std::string_view digits = text.substr(first, last - first + 1);
    exponent += static_cast<std::int64_t>(text.size() - 1 - last);
    const std::int64_t size = static_cast<std::int64_t>(digits.size());

    // The value lies in [10^(lead - 1), 10^lead). From 10^4933 on it is beyond the largest value
    // (about 1.19 * 10^4932); below 10^-4952 it is less than half the smallest subnormal (about
    // 3.65 * 10^-4951). Both far enough out to need no exact look.
    const std::int64_t lead = exponent + size;
    if (lead > 4934)
        return kInfinity;
    if (lead < -4952)
        return kZero;

    // floor(log2(value)), estimated from the first 17 digits; the loop below checks it exactly and
    // moves it where the estimate falls on the wrong side of a power of two.
    const std::int64_t used = std::min<std::int64_t>(size, 17);
    double leading = 0;
    for (std::int64_t i = 0; i < used; ++i)
        leading = leading * 10 + (digits[static_cast<std::size_t>(i)] - '0');
    int k = static_cast<int>(std::floor(std::log2(leading) + static_cast<double>(exponent + size - used) * std::log2(10.0)));

    const DecimalInteger n = DecimalInteger::FromDigits(digits);
    constexpr int kMinNormalExponent = 1 - kExponentBias; // 2^-16382, the smallest normal value
    constexpr int kSubnormalUnit = kExponentBias - 1 + 63; // a subnormal counts units of 2^-16445
    for (int tries = 0;; ++tries) {
        assert(tries < 6);
        const bool subnormal = k < kMinNormalExponent;
        // value * 2^t, whose integer part is the significand: in [2^63, 2^64) for a normal value.
        const int t = subnormal ? kSubnormalUnit : 63 - k;
        const Split split = t >= 0 ? SplitAtPoint(TimesPower(n, 2, t), exponent)
                                   : SplitAtPoint(TimesPower(n, 5, -t), exponent + t); // 2^t = 5^-t / 10^-t
        if (subnormal && (split.tooLarge || split.integer >= kIntegerBit)) {
            k = kMinNormalExponent;
            continue;
        }
        if (!subnormal && split.tooLarge) {
            ++k;
            continue;
        }
        if (!subnormal && split.integer < kIntegerBit) {
            --k;
            continue;
        }
        std::uint64_t significand = split.integer;
        const bool up = split.rest == Rest::AboveHalf || (split.rest == Rest::Half && (significand & 1) != 0);
        int field = subnormal ? 0 : k + kExponentBias;
        if (up && ++significand == 0) { // a carry out of 64 bits: the next binade
            significand = kIntegerBit;
            ++field;
        }
        if (subnormal && significand == kIntegerBit)
            field = 1; // rounded up into the smallest normal value
        if (field >= kExponentMask)
            return kInfinity;
        return Bits{significand, static_cast<std::uint16_t>(field)};
    }
}

} // namespace exact
