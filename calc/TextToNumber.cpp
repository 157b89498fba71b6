// Reading number text in two stages. The scanner checks the syntax in one pass and finds the sign,
// the mantissa's digits and the exponent; the value stage turns the significant digits N and the
// decimal exponent X of the text into N * 10^X:
//  - up to 19 digits with |X| <= 27 (the numbers of the calculation): N is exact in a
//    64-bit integer and in an extended number, 10^|X| is an exact extended number, so one rounded
//    multiplication or division gives the extended number nearest to the text;
//  - anything else: a correctly rounded reader (ReadLongDecimal) on a copy of the significant digits.
#include "Errors.h"
#include "ExtendedArithmetic.h"
#include "LongDecimal.h"
#include "NumberText.h"
#include "PowersOfTen.h"

#include <cstdint>
#include <optional>

namespace calc {
namespace {

constexpr int kMaxExactDigits = powers::kMaxIntegerPower; // 10^19 - 1 < 2^64
constexpr int kMaxExactPowerOfTen = powers::kMaxExtendedPower;

// The exponent's digits are taken only until their running value reaches 500, and a digit left
// after that makes the text invalid ("1E5000"): the syntax of the conversion, which also keeps the
// running value small however long the exponent is written.
constexpr int kExponentStop = 500;

// Where a value 0.d1d2... * 10^lead is certainly out of range: above kMaxLead it is at least
// 10^4933, beyond the largest extended number (about 1.19e4932); below kMinLead it is under
// 10^-4952, less than half the smallest subnormal (about 3.65e-4951), and rounds to zero.
// N, an integer of `lead` digits, is out of range from kMaxLead + 1 digits on.
constexpr std::int64_t kMaxLead = 4933;
constexpr std::int64_t kMinLead = -4951;

constexpr Extended kInfinity = FromFields(extended80::kPositiveInfinity);

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The mantissa's digits as one sequence: those before the separator, then those after it.
struct Mantissa {
    std::string_view whole, fraction;

    std::size_t Size() const { return whole.size() + fraction.size(); }

    // Calls take(digit) for the digits [first, last] in their order, without a test per digit of
    // which part it lies in.
    template <class Take>
    void ForEachDigit(std::size_t first, std::size_t last, Take take) const
    {
        for (std::size_t i = first; i <= last && i < whole.size(); ++i)
            take(whole[i]);
        for (std::size_t i = first > whole.size() ? first - whole.size() : 0; i + whole.size() <= last; ++i)
            take(fraction[i]);
    }

    // Index of the first digit that is not 0; Size() when there is none.
    std::size_t FirstNonZero() const
    {
        const std::size_t inWhole = whole.find_first_not_of('0');
        if (inWhole != std::string_view::npos)
            return inWhole;
        const std::size_t inFraction = fraction.find_first_not_of('0');
        return whole.size() + (inFraction != std::string_view::npos ? inFraction : fraction.size());
    }

    // Index of the last digit that is not 0. Precondition: there is one.
    std::size_t LastNonZero() const
    {
        const std::size_t inFraction = fraction.find_last_not_of('0');
        if (inFraction != std::string_view::npos)
            return whole.size() + inFraction;
        return whole.find_last_not_of('0');
    }
};

// A text that has the syntax of a number, as written: "-12.50E3" -> {true, {"12", "50"}, 3}.
struct ScannedNumber {
    bool negative = false;
    Mantissa mantissa;
    int exponent = 0; // the exponent's value, negative after "-"
};

// Stage one, the syntax: spaces, an optional sign, the mantissa (digits, the separator, digits; at
// least a digit or the separator), an optional exponent, spaces. Nothing when the text breaks it.
std::optional<ScannedNumber> Scan(std::string_view text, char separator)
{
    ScannedNumber number;
    const std::size_t size = text.size();
    std::size_t i = 0;
    const auto digitsFrom = [&](std::size_t start) {
        while (i < size && IsDigit(text[i]))
            ++i;
        return text.substr(start, i - start);
    };

    while (i < size && text[i] == ' ')
        ++i;
    if (i < size && (text[i] == '+' || text[i] == '-'))
        number.negative = text[i++] == '-';
    number.mantissa.whole = digitsFrom(i);
    const bool hasSeparator = i < size && text[i] == separator;
    if (hasSeparator)
        number.mantissa.fraction = digitsFrom(++i);
    if (number.mantissa.whole.empty() && !hasSeparator)
        return std::nullopt;

    if (i < size && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < size && (text[i] == '+' || text[i] == '-'))
            exponentNegative = text[i++] == '-';
        while (i < size && IsDigit(text[i]) && number.exponent < kExponentStop)
            number.exponent = number.exponent * 10 + (text[i++] - '0');
        if (exponentNegative)
            number.exponent = -number.exponent;
    }
    while (i < size && text[i] == ' ')
        ++i;
    if (i != size)
        return std::nullopt;
    return number;
}

// The significant digits [first, last] of a mantissa and their decimal exponent: the magnitude
// is digits[first..last] * 10^exponent, or 0.digits[first..last] * 10^Lead().
struct Significant {
    const Mantissa &mantissa;
    std::size_t first, last;
    std::int64_t exponent;

    std::int64_t Count() const { return static_cast<std::int64_t>(last - first + 1); }
    std::int64_t Lead() const { return exponent + Count(); }
};

// The correctly rounded 0.digits * 10^lead of the significant digits; infinity when it overflows.
// The digits are few: N, which holds them all, has at most 4933 digits, or the text has been
// rejected.
Extended ReadLong(const Significant &digits, std::int64_t lead)
{
    std::string copy;
    copy.reserve(static_cast<std::size_t>(digits.Count()));
    digits.mantissa.ForEachDigit(digits.first, digits.last, [&copy](char digit) { copy += digit; });
    // 0.digits * 10^lead = digits * 10^(lead - count)
    return ReadLongDecimal(copy, lead - digits.Count());
}

bool IsExactCase(const Significant &digits)
{
    return digits.Count() <= kMaxExactDigits && digits.exponent >= -kMaxExactPowerOfTen &&
           digits.exponent <= kMaxExactPowerOfTen + (kMaxExactDigits - digits.Count());
}

// One rounded operation on exact operands. Precondition: IsExactCase(digits).
Extended ReadExact(const Significant &digits)
{
    std::uint64_t n = 0;
    digits.mantissa.ForEachDigit(digits.first, digits.last,
                                 [&n](char digit) { n = n * 10 + static_cast<std::uint64_t>(digit - '0'); });
    int scale = static_cast<int>(digits.exponent);
    if (scale > kMaxExactPowerOfTen) {
        // N * 10^(X - 27) still has at most 19 digits: exact as an integer, then one rounding.
        n *= powers::kInteger[static_cast<std::size_t>(scale - kMaxExactPowerOfTen)];
        scale = kMaxExactPowerOfTen;
    }
    // Both operands are exact and in range, so the operation can neither fault nor underflow.
    const Extended power = FromFields(powers::kExtendedFields[static_cast<std::size_t>(scale >= 0 ? scale : -scale)]);
    return scale >= 0 ? Mul(n, power) : Div(n, power);
}

// Stage two, the value of a scanned number; nothing when it exceeds the largest extended number.
std::optional<Extended> ValueOf(const ScannedNumber &number)
{
    const Mantissa &mantissa = number.mantissa;
    const std::size_t length = mantissa.Size();
    const std::size_t first = mantissa.FirstNonZero();
    if (first == length)
        return number.negative ? -Extended(0) : Extended(0);
    const std::size_t last = mantissa.LastNonZero();
    const Significant digits{mantissa, first, last,
                             number.exponent - static_cast<std::int64_t>(mantissa.fraction.size()) +
                                 static_cast<std::int64_t>(length - 1 - last)};

    // The value is N, all the mantissa's digits as one integer, scaled by 10^X: N itself must not
    // exceed the largest extended number, even where the exponent would bring it back into range.
    const std::size_t wholeDigits = length - first;
    if (wholeDigits > static_cast<std::size_t>(kMaxLead))
        return std::nullopt;
    if (wholeDigits == static_cast<std::size_t>(kMaxLead) &&
        ReadLong(digits, kMaxLead) == kInfinity)
        return std::nullopt;

    const std::int64_t lead = digits.Lead();
    if (lead > kMaxLead)
        return std::nullopt;
    Extended value(0); // below kMinLead
    if (lead >= kMinLead) {
        value = IsExactCase(digits) ? ReadExact(digits) : ReadLong(digits, lead);
        if (value == kInfinity)
            return std::nullopt;
    }
    return number.negative ? -value : value;
}

} // namespace

Extended TextToNumber(std::string_view text)
{
    // The reading runs under the arithmetic mode whatever the caller has set, and leaves no fault
    // flag of its own.
    const ArithmeticModeGuard mode;
    std::optional<Extended> value;
    if (const std::optional<ScannedNumber> number = Scan(text, DecimalSeparator()))
        value = ValueOf(*number);
    if (!value)
        Raise<EConvertError>("'" + std::string(text) + "' is not a valid floating point value");
    return *value;
}

} // namespace calc
