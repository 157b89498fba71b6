// Reading number text. The syntax is checked in one pass over the text; the value comes from the
// significant digits N and the decimal exponent X of the text, N * 10^X:
//  - up to 19 digits with |X| <= 27 (the numbers of the calculation): N is exact in a
//    64-bit integer and in an extended number, 10^|X| is an exact extended number, so one rounded
//    multiplication or division gives the extended number nearest to the text;
//  - anything else: the C library's reader under a "C" locale object of its own (never the global
//    locale), which rounds correctly, on a normalised copy of the significant digits.
#include "Errors.h"
#include "NumberText.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <locale.h>

namespace calc {
namespace {

constexpr int kMaxExactDigits = 19;   // 10^19 - 1 < 2^64
constexpr int kMaxExactPowerOfTen = 27; // 10^27 = 2^27 * 5^27 and 5^27 < 2^64: exact in 64 bits

// 10^0 .. 10^27, each one exact.
constexpr Extended kPowersOfTen[kMaxExactPowerOfTen + 1] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
    1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

constexpr std::uint64_t kIntegerPowersOfTen[kMaxExactDigits + 1] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
    1000000000000000000ULL,
    10000000000000000000ULL};

// The exponent's digits are taken until their running value reaches this.
constexpr int kExponentStop = 500;

// Where a value 0.d1d2... * 10^lead is certainly out of range: above kMaxLead it is at least
// 10^4933, beyond the largest extended number (about 1.19e4932); below kMinLead it is under
// 10^-4952, less than half the smallest subnormal (about 3.65e-4951), and rounds to zero.
// N, an integer of `lead` digits, is out of range from kMaxLead + 1 digits on.
constexpr std::int64_t kMaxLead = 4933;
constexpr std::int64_t kMinLead = -4951;

// x87 control word and flags: the reading runs under the arithmetic mode, whatever the caller has
// loaded, and leaves the caller's word and no flag of its own behind.
class ReadingMode {
public:
    ReadingMode()
    {
        asm volatile("fnstcw %0" : "=m"(saved_)::"memory");
        if (saved_ != kArithmeticControlWord) {
            const unsigned short word = kArithmeticControlWord;
            asm volatile("fldcw %0" ::"m"(word) : "memory");
        }
    }
    ~ReadingMode()
    {
        // Flags first: loading a word that unmasks a pending fault would fault at the next operation.
        // (DiscardArithmeticFaults() in place: a call costs as much as the rest of a short reading.)
        asm volatile("fnclex" ::: "memory");
        if (saved_ != kArithmeticControlWord)
            asm volatile("fldcw %0" ::"m"(saved_) : "memory");
    }
    ReadingMode(const ReadingMode &) = delete;
    ReadingMode &operator=(const ReadingMode &) = delete;

private:
    unsigned short saved_;
};

// Keeps the compiler from moving the computation of a value past the flag handling after it.
inline void Pin(Extended &x) { asm volatile("" : "+m"(x)::"memory"); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void RaiseNotANumber(std::string_view text)
{
    Raise<EConvertError>("'" + std::string(text) + "' is not a valid floating point value");
}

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

// The locale object of the C library's reader: "C", built once, never the global locale. The C
// library hands out its built-in "C" locale here without allocating, so this cannot fail.
locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Correctly rounded 0.d1d2...dn * 10^exponent for the significant digits [first, last] of the
// mantissa; infinity when it overflows. The digits are few: N, which holds them all, has at most
// 4933 digits, or the text has been rejected.
Extended ReadLong(const Mantissa &mantissa, std::size_t first, std::size_t last, std::int64_t exponent)
{
    std::string copy = "0.";
    copy.reserve(last - first + 32);
    mantissa.ForEachDigit(first, last, [&copy](char digit) { copy += digit; });
    copy += 'e';
    copy += std::to_string(exponent);

    const int savedErrno = errno;
    const Extended value = strtold_l(copy.c_str(), nullptr, CLocale());
    errno = savedErrno;
    return value;
}

} // namespace

Extended TextToNumber(std::string_view text)
{
    ReadingMode mode;
    const char separator = DecimalSeparator();
    const std::size_t size = text.size();
    std::size_t i = 0;

    while (i < size && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < size && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    Mantissa mantissa;
    const std::size_t wholeStart = i;
    while (i < size && IsDigit(text[i]))
        ++i;
    mantissa.whole = text.substr(wholeStart, i - wholeStart);
    bool hasSeparator = false;
    if (i < size && text[i] == separator) {
        hasSeparator = true;
        const std::size_t fractionStart = ++i;
        while (i < size && IsDigit(text[i]))
            ++i;
        mantissa.fraction = text.substr(fractionStart, i - fractionStart);
    }
    if (mantissa.whole.empty() && !hasSeparator)
        RaiseNotANumber(text);

    int exponentValue = 0;
    bool exponentNegative = false;
    if (i < size && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < size && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        while (i < size && IsDigit(text[i]) && exponentValue < kExponentStop)
            exponentValue = exponentValue * 10 + (text[i++] - '0');
    }
    while (i < size && text[i] == ' ')
        ++i;
    if (i != size)
        RaiseNotANumber(text);

    // Significant digits [first, last] of the mantissa; none means the value is zero.
    const std::size_t length = mantissa.Size();
    const std::size_t first = mantissa.FirstNonZero();
    if (first == length)
        return negative ? -0.0L : 0.0L;
    const std::size_t last = mantissa.LastNonZero();

    // The value is digits[first..last] * 10^exponent, and 0.digits[first..last] * 10^lead.
    const std::int64_t count = static_cast<std::int64_t>(last - first + 1);
    const std::int64_t exponent = (exponentNegative ? -exponentValue : exponentValue) -
                                  static_cast<std::int64_t>(mantissa.fraction.size()) +
                                  static_cast<std::int64_t>(length - 1 - last);
    const std::int64_t lead = exponent + count;

    // N itself, all the mantissa's digits as an integer, must be an extended number.
    const std::size_t wholeDigits = length - first;
    if (wholeDigits > static_cast<std::size_t>(kMaxLead))
        RaiseNotANumber(text);
    if (wholeDigits == static_cast<std::size_t>(kMaxLead) &&
        ReadLong(mantissa, first, last, kMaxLead) == std::numeric_limits<Extended>::infinity())
        RaiseNotANumber(text);

    Extended value;
    if (lead > kMaxLead) {
        RaiseNotANumber(text);
    } else if (lead < kMinLead) {
        value = 0;
    } else if (count <= kMaxExactDigits && exponent >= -kMaxExactPowerOfTen &&
               exponent <= kMaxExactPowerOfTen + (kMaxExactDigits - count)) {
        std::uint64_t n = 0;
        mantissa.ForEachDigit(first, last,
                              [&n](char digit) { n = n * 10 + static_cast<std::uint64_t>(digit - '0'); });
        int scale = static_cast<int>(exponent);
        if (scale > kMaxExactPowerOfTen) {
            // N * 10^(X - 27) still has at most 19 digits: exact as an integer, then one rounding.
            n *= kIntegerPowersOfTen[scale - kMaxExactPowerOfTen];
            scale = kMaxExactPowerOfTen;
        }
        value = static_cast<Extended>(n);
        value = scale >= 0 ? value * kPowersOfTen[scale] : value / kPowersOfTen[-scale];
        Pin(value);
    } else {
        value = ReadLong(mantissa, first, last, lead);
        if (value == std::numeric_limits<Extended>::infinity())
            RaiseNotANumber(text);
    }
    return negative ? -value : value;
}

} // namespace calc
