// Number text in both directions: the writing and reading tables under both separators, the exact
// syntax and its error message, the first rounding against the C library's correctly rounded printf,
// round trips read against the exact decimal reference, and the x87 state both conversions leave
// behind.
#include "ArithmeticState.h"
#include "Errors.h"
#include "ExactDecimal.h"
#include "ExtendedArithmetic.h"
#include "ExtendedLiterals.h"
#include "ExtendedQtTest.h"
#include "NumberText.h"
#include "X87.h" // the arithmetic mode's control word, for the rows of x87StateIsLeftClean

#include <QTest>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <locale.h>
#include <random>
#include <regex>
#include <string>

using namespace calc;
using namespace testsupport::literals;

namespace {

// The ends of the range and the NaNs, by their fields; the NaNs are those of the x87's long double.
struct Limits {
    // Each function builds its value from the bit fields, so no arithmetic or literal parsing
    // takes part in making the extreme values the conversions are tested with.
    static Extended max() { return FromFields(extended80::kLargestFinite); }
    static Extended min() { return FromFields(extended80::kSmallestNormal); }
    static Extended denorm_min() { return FromFields(extended80::kSmallestSubnormal); }
    static Extended infinity() { return FromFields(extended80::kPositiveInfinity); }
    // A NaN has all exponent bits set and a significand that is not just the integer bit. With the
    // quiet bit set as well it is a quiet NaN.
    static Extended quiet_NaN() { return FromFields({extended80::kIntegerBit | extended80::kQuietBit, extended80::kExponentMask}); }
    static Extended signaling_NaN()
    {
        // The shift binds tighter than the or, so the bit below the quiet bit is set and the quiet
        // bit stays clear. Some fraction bit has to be set, because the integer bit alone under
        // this exponent is infinity.
        return FromFields({extended80::kIntegerBit | extended80::kQuietBit >> 1, extended80::kExponentMask});
    }
};

// The extended number next below a positive finite x.
Extended NextBelow(Extended x)
{
    // Works on the fields, so the step is one unit in the last place with no rounding. For 1.0,
    // with significand 0x8000000000000000 and exponent field 0x3FFF, the result has significand
    // 0xFFFFFFFFFFFFFFFF and field 0x3FFE.
    extended80::Fields fields = FieldsOf(x);
    // At a power of two the significand is the integer bit alone, and subtracting 1 would clear
    // that bit and leave an invalid encoding. The number below has all significand bits set and an
    // exponent one lower.
    if (fields.significand == extended80::kIntegerBit && fields.ExponentField() > extended80::kMinNormalField)
        return FromFields({~std::uint64_t{0}, static_cast<std::uint16_t>(fields.signExponent - 1)});
    // Elsewhere the neighbour has the same exponent and a significand smaller by one.
    --fields.significand;
    return FromFields(fields);
}

// Where long double is the x87's format (x86), the C library's printf writes extended numbers too.
constexpr bool kLongDoubleIsX87 =
    std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384;
// The result means the same number only where kLongDoubleIsX87 holds. The function compiles
// elsewhere too, so a test that relies on it has to check that constant first.
long double LongDoubleOf(Extended value)
{
    // Starting from zero gives the padding bytes behind the ten value bytes a defined content.
    long double number = 0;
    // The minimum keeps the copy inside the destination where long double has only 8 bytes.
    std::memcpy(&number, &value, std::min(sizeof number, std::size_t{10}));
    return number;
}
using Conversion = std::function<std::string()>;

// Begins with the closing quote. The tests put "'" and the refused text in front, so for 1,5 the
// whole message is '1,5' is not a valid floating point value.
const std::string kErrorTail = "' is not a valid floating point value";

// The ten bytes of the value: tells -0 from 0 and one NaN from another.
bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }


// Changes a copy and replaces each point, so a malformed text such as "1..5" becomes "1,,5" and
// stays malformed in the same way under the other separator.
std::string WithSeparator(std::string text, char separator)
{
    for (char &c : text)
        if (c == '.')
            c = separator;
    return text;
}

// The ten bytes in hexadecimal, read without a floating-point instruction.
std::string BitsText(Extended value)
{
    // The bytes lie in memory with the lowest first, so they are printed from index 9 down to 0,
    // sign and exponent leading. 1.0 gives 3FFF8000000000000000.
    unsigned char bytes[sizeof(Extended)];
    std::memcpy(bytes, &value, sizeof bytes);
    // Ten bytes make 20 digits and a terminator. The size 3 in each snprintf call counts its
    // terminator, which the next call overwrites with its first digit.
    char text[24];
    for (int i = 0; i < 10; ++i)
        std::snprintf(text + 2 * i, 3, "%02X", bytes[9 - i]);
    return text;
}

// A reading as text: the bits of the value, or the message of the conversion error.
std::string ReadResult(const std::string &text)
{
    // Success and refusal both end as a string, so a reading and a writing can share the type
    // Conversion and be compared with one expected text.
    try {
        return BitsText(TextToNumber(text));
    } catch (const EConvertError &error) {
        return error.Message();
    }
}

// Every exception flag: invalid, denormal, zero divide, overflow, underflow, precision (none in
// the software arithmetic).
unsigned X87Flags() { return testsupport::ArithmeticFlags(); }

#ifdef _WIN32
// MinGW-w64's own printf, which knows the 80-bit format; it follows the C run-time's locale, which
// stays "C" here but inside globalLocaleChangesNothing.
std::string PrintfDigits(Extended value)
{
    // The longest output has a sign, 18 digits, a point and an exponent such as e-4932, about 26
    // characters, well within the buffer.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", LongDoubleOf(value));
    return buffer;
}
#else
// The locale object is created on the first call and kept until the process ends, so callers must
// not free it.
locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// The C library's correctly rounded 18 significant digits, under the "C" locale whatever the
// global one: "d.ddddddddddddddddde+X".
std::string PrintfDigits(Extended value)
{
    // uselocale changes the locale of the calling thread only. The previous one is put back before
    // returning, so a test that has set another locale is not disturbed.
    const locale_t previous = uselocale(CLocale());
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", LongDoubleOf(value));
    uselocale(previous);
    return buffer;
}
#endif

// The extended number nearest to a valid number text that uses `separator`, by the exact decimal
// reference: not the C library's reader, which the conversion itself calls for long texts.
Extended ReferenceRead(const std::string &text, char separator)
{
    // The text must already be known to be valid. For an empty or blank one no index would be
    // found, and the character accesses below rely on one.
    std::size_t i = text.find_first_not_of(' ');
    const bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-')
        ++i;
    // Digits are gathered as one integer without the separator, and each digit after the separator
    // lowers the power of ten by one. "12.5E3" gives digits 125 and exponent -1, then -1 + 3 = 2,
    // which is 125 * 10^2.
    std::string digits;
    std::int64_t exponent = 0;
    for (bool fraction = false; i < text.size() && text[i] != 'E' && text[i] != 'e' && text[i] != ' '; ++i) {
        if (text[i] == separator) {
            fraction = true;
            continue;
        }
        digits += text[i];
        exponent -= fraction ? 1 : 0;
    }
    // The loop stopped either at the exponent letter, at a trailing space or at the end. Only the
    // letter is followed by an exponent to add, and strtoll stops by itself at spaces behind it.
    if (i < text.size() && text[i] != ' ')
        exponent += std::strtoll(text.c_str() + i + 1, nullptr, 10); // "" and "+" give 0
    const Extended magnitude = testsupport::FromBits(exact::NearestExtended(digits, exponent));
    // The magnitude is rounded first and the sign applied afterwards, which is correct because
    // rounding to nearest is symmetric. It also keeps the sign of a zero, as in "-0".
    return negative ? -magnitude : magnitude;
}

// A written number as significant digits without trailing zeros and the scientific exponent,
// read from the text without any of the writer's code: "-0.0049" -> {"49", -3}.
struct Form {
    // Two texts with different layouts, fixed or scientific, give equal forms when they show the
    // same magnitude. The sign is not part of the form, so callers have to compare it separately.
    std::string digits;
    long exponent = 0;
    bool operator==(const Form &other) const = default;
};

// Needs a text with at least one nonzero digit, since a plain "0" has no first significant digit
// to find. "INF" and "NAN" do not fit either.
Form FormOfText(const std::string &text, char separator)
{
    Form form;
    // Only the capital E is looked for, because that is the letter the expected written texts use.
    // Without it the whole text is mantissa and the exponent starts at 0.
    std::size_t end = text.find('E');
    if (end != std::string::npos)
        form.exponent = std::strtol(text.c_str() + end + 1, nullptr, 10);
    else
        end = text.size();
    long beforeSeparator = 0;
    bool separatorSeen = false;
    // Collects the mantissa digits, leading zeros included, while counting those before the
    // separator. For "0.0049" this ends as "00049" with a count of 1.
    std::string all;
    for (std::size_t i = text[0] == '-' ? 1 : 0; i < end; ++i) {
        if (text[i] == separator)
            separatorSeen = true;
        else {
            all += text[i];
            if (!separatorSeen)
                ++beforeSeparator;
        }
    }
    // Cuts zeros at both ends. In "00049" the first nonzero digit is at index 3 and the last at 4,
    // which leaves "49"; "100" leaves "1".
    const std::size_t first = all.find_first_not_of('0');
    const std::size_t last = all.find_last_not_of('0');
    form.digits = all.substr(first, last - first + 1);
    // A digit's power of ten follows from its distance to the separator. For "0.0049" that is 1 -
    // 1 - 3 = -3, for "100" it is 3 - 1 - 0 = 2, and for "1.2E0017" it is 17 + 1 - 1 - 0 = 17.
    form.exponent += beforeSeparator - 1 - static_cast<long>(first);
    return form;
}

// Relies on the fixed shape of "%.17Le": an optional sign, one digit, a one-byte separator, 17
// digits, then e and the exponent.
Form FormOfPrintf(const std::string &printed)
{
    Form form;
    const std::size_t start = printed[0] == '-' ? 1 : 0;
    // Joins the leading digit and the 17 behind the separator, skipping the separator at start +
    // 1. Trailing zeros are then dropped, as FormOfText does, so that the two forms can be
    // compared.
    std::string all = printed.substr(start, 1) + printed.substr(start + 2, 17);
    form.digits = all.substr(0, all.find_last_not_of('0') + 1);
    form.exponent = std::strtol(printed.c_str() + printed.find('e') + 1, nullptr, 10);
    return form;
}

// A random finite normal value: every exponent field equally likely, or one near 1.
Extended RandomNormal(std::mt19937_64 &random, bool nearOne)
{
    // Setting the top bit makes the significand normal. Without it most draws with a clear top bit
    // would be unnormals, which are written as NAN.
    const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
    // Near 1 the field runs from 16303 to 16462, which is a binary exponent of -80 to 79.
    // Otherwise it runs from 1 to 32766, which leaves out field 0 for zeros and subnormals and
    // 0x7FFF for infinities and NaNs.
    const int field = nearOne ? 16383 - 80 + static_cast<int>(random() % 160)
                              : 1 + static_cast<int>(random() % 0x7FFE);
    // Draws again from the generator, after the significand and the exponent. The order of the
    // draws is part of what a fixed seed reproduces.
    const std::uint16_t sign = (random() & 1) ? 0x8000 : 0;
    return FromFields({significand, static_cast<std::uint16_t>(sign | field)});
}

} // namespace

// Qt Test stores table columns as QVariant, so the types used in addColumn and QFETCH that Qt does
// not know must be declared as metatypes.
Q_DECLARE_METATYPE(Extended)
Q_DECLARE_METATYPE(Conversion)
Q_DECLARE_METATYPE(std::string)

class TestNumberText : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function, and before each row of a data-driven one. The
    // arithmetic mode and the separator outlast a call, so without this a test would start with
    // what the previous one left.
    void init()
    {
        InitArithmeticMode();
        SetDecimalSeparator('.');
    }
    // Runs after a failed check too, so a test may return early without putting its separator
    // back.
    void cleanup() { SetDecimalSeparator('.'); }

    void writing_data()
    {
        // The values streamed into a row must match these columns in order and in type. Texts are
        // therefore wrapped in std::string, as a bare char pointer would be streamed as a QString.
        QTest::addColumn<Extended>("value");
        QTest::addColumn<int>("precision");
        QTest::addColumn<int>("digits");
        QTest::addColumn<std::string>("expected"); // with "." as the separator

        // One value with its two expected texts: at15 for precision 15 and exponent width 0, at2
        // for precision 2 and exponent width 4.
        struct Both {
            const char *name;
            Extended value;
            const char *at15;
            const char *at2;
        };
        // The two configurations of the calculation: precision 15 with no exponent digits, and
        // precision 2 with four.
        const Both table[] = {
            {"100 / 3", Div(100, 3), "33.3333333333333", "33"},
            {"7 / 100", Div(7, 100), "0.07", "0.07"},
            {"0.0049", 0.0049_x, "0.0049", "0.0049"},
            {"8.60515", 8.60515_x, "8.60515", "8.6"},
            {"5 log10(20) + 2.1", Add(Mul(5, Log10(20)), 2.1_x), "8.60514997831991", "8.6"},
            {"17.1", 17.1_x, "17.1", "17"},
            {"99.96 rounds into 100 at two digits", 99.96_x, "99.96", "1E0002"},
            {"0.00001", 0.00001_x, "1E-5", "1E-0005"},
            {"0.000001", 0.000001_x, "1E-6", "1E-0006"},
            {"18 digits", 123456789012345678.0_x, "1.23456789012346E17", "1.2E0017"},
            {"10^15 is scientific at 15", 1e15_x, "1E15", "1E0015"},
            {"zero", 0.0_x, "0", "0"},
            {"negative zero", -0.0_x, "0", "0"},
            {"0.0001 is fixed", 0.0001_x, "0.0001", "0.0001"},
            {"0.000049 is scientific", 0.000049_x, "4.9E-5", "4.9E-0005"},
            {"15 digits fixed", 123456789012345.0_x, "123456789012345", "1.2E0014"},
            {"rounds up into 10^15", 999999999999999.5_x, "1E15", "1E0015"},
            {"2 / 3", Div(2, 3), "0.666666666666667", "0.67"},
            {"negative", -4.405_x, "-4.405", "-4.4"},
            {"99.5 goes away from zero", 99.5_x, "99.5", "1E0002"},
            {"99.4", 99.4_x, "99.4", "99"},
            {"100", 100.0_x, "100", "1E0002"},
            {"123", 123.0_x, "123", "1.2E0002"},
            {"0.125 halfway", 0.125_x, "0.125", "0.13"},
            {"0.145 below halfway, halfway in 18 digits", 0.145_x, "0.145", "0.15"},
            {"0.5000000000000005 likewise", 0.5000000000000005_x, "0.500000000000001", "0.5"},
            {"10^100", 1e100_x, "1E100", "1E0100"},
            {"-1.5e-300", -1.5e-300_x, "-1.5E-300", "-1.5E-0300"},
            // The layout follows the value after both roundings.
            {"0.00009996 rounds up to 0.0001", 0.00009996_x, "9.996E-5", "0.0001"},
            {"just below 0.0001", NextBelow(0.0001_x), "0.0001", "0.0001"},
            {"largest value", Limits::max(), "1.18973149535723E4932", "1.2E4932"},
            {"smallest normal value", Limits::min(), "3.36210314311209E-4932", "3.4E-4932"},
            {"negative smallest normal", -Limits::min(), "-3.36210314311209E-4932", "-3.4E-4932"},
        };
        // Each entry becomes two rows, with the configuration added to the name so that a failure
        // shows which of the two texts was wrong.
        for (const Both &row : table) {
            QTest::addRow("%s, 15/0", row.name) << row.value << 15 << 0 << std::string(row.at15);
            QTest::addRow("%s, 2/4", row.name) << row.value << 2 << 4 << std::string(row.at2);
        }

        // The first rounding, seen whole at precision 18.
        QTest::newRow("largest below 1 carries into a 19th digit")
            << NextBelow(1.0_x) << 18 << 0 << std::string("1");
        // The value has 19 digits and is exact in a 64-bit significand. It lies midway between
        // ...00 and ...01 in the 18th digit, so the even 0 is kept.
        QTest::newRow("19-digit tie keeps the even digit")
            << 1000000000000000005.0_x << 18 << 0 << std::string("1E18");
        // Here the 18th digit is 1 and the dropped one is 5, so the tie goes up to the even 2.
        // Together with the row before, this tells ties to even from rounding half up or half
        // down.
        QTest::newRow("19-digit tie rounds an odd digit up")
            << 1000000000000000015.0_x << 18 << 0 << std::string("1.00000000000000002E18");
        QTest::newRow("just above a tie rounds up")
            << 1000000000000000006.0_x << 18 << 0 << std::string("1.00000000000000001E18");
        // 2^63 is 9223372036854775808. Its last digit, 8, is dropped and raises the 18th digit
        // from 0 to 1.
        QTest::newRow("2^63") << 0x1p63_x << 18 << 0 << std::string("9.22337203685477581E18");
        QTest::newRow("1 / 3 in 18 digits") << Div(1, 3) << 18 << 0 << std::string("0.333333333333333333");
        // The largest power of ten that has a fixed layout here: it has 18 digits, as many as the
        // precision. 10^18 in the rows above is already scientific.
        QTest::newRow("10^17 is fixed at 18") << 1e17_x << 18 << 0 << std::string("100000000000000000");
        // The value begins 1.18973149535723176502, so 18 digits round up to ...177 and the text
        // lies above the value itself. largestValueAtFullPrecisionIsRefused depends on this.
        QTest::newRow("largest value in 18 digits")
            << Limits::max() << 18 << 0 << std::string("1.18973149535723177E4932");
        QTest::newRow("smallest normal in 18 digits")
            << Limits::min() << 18 << 4 << std::string("3.36210314311209351E-4932");

        // Other precisions and exponent widths, and the clamping of both.
        QTest::newRow("precision 6, two exponent digits") << 1234567.0_x << 6 << 2 << std::string("1.23457E06");
        QTest::newRow("three exponent digits") << 1e-5_x << 2 << 3 << std::string("1E-005");
        // The width is a minimum filled with zeros, not a limit: the three digits of 100 are all
        // written.
        QTest::newRow("exponent longer than its width") << 1e100_x << 2 << 2 << std::string("1E100");
        QTest::newRow("precision 1 counts as 2") << Div(100, 3) << 1 << 0 << std::string("33");
        QTest::newRow("precision -7 counts as 2") << Div(100, 3) << -7 << 0 << std::string("33");
        // The extreme integers cover the ends of the parameter's type, where arithmetic on the
        // argument before it is limited could overflow.
        QTest::newRow("precision minimum int counts as 2")
            << Div(100, 3) << std::numeric_limits<int>::min() << 0 << std::string("33");
        // Precision goes to the nearer end of its range of 2 to 18.
        QTest::newRow("precision 19 counts as 18") << Div(100, 3) << 19 << 0 << std::string("33.3333333333333333");
        QTest::newRow("precision maximum int counts as 18")
            << Div(200, 3) << std::numeric_limits<int>::max() << 0 << std::string("66.6666666666666667");
        QTest::newRow("precision 2 is kept") << Div(100, 3) << 2 << 0 << std::string("33");
        QTest::newRow("precision 18 is kept") << Div(100, 3) << 18 << 0 << std::string("33.3333333333333333");
        QTest::newRow("exponent digits -1 count as 0") << 1e-5_x << 2 << -1 << std::string("1E-5");
        // Unlike precision, an exponent width outside 0 to 4 does not go to the nearer end: 5 acts
        // as 0, so the text is 1E-5 and not 1E-0005.
        QTest::newRow("exponent digits 5 count as 0") << 1e-5_x << 2 << 5 << std::string("1E-5");
        QTest::newRow("exponent digits minimum int count as 0")
            << 1e-5_x << 2 << std::numeric_limits<int>::min() << std::string("1E-5");
        QTest::newRow("exponent digits maximum int count as 0, not 4")
            << 1e-5_x << 2 << std::numeric_limits<int>::max() << std::string("1E-5");
        QTest::newRow("exponent digits 4 are kept") << 1e-5_x << 2 << 4 << std::string("1E-0005");
        QTest::newRow("exponent digits 0 are kept") << 1e100_x << 2 << 0 << std::string("1E100");

        // Values without digits.
        const Extended infinity = Limits::infinity();
        // An infinity keeps its sign in the text, while a NaN is written without one whatever its
        // sign bit.
        QTest::newRow("infinity") << infinity << 15 << 0 << std::string("INF");
        QTest::newRow("negative infinity") << -infinity << 2 << 4 << std::string("-INF");
        QTest::newRow("quiet NaN") << Limits::quiet_NaN() << 15 << 0 << std::string("NAN");
        QTest::newRow("negative NaN has no sign") << -Limits::quiet_NaN() << 15 << 0 << std::string("NAN");
        QTest::newRow("signalling NaN") << Limits::signaling_NaN() << 2 << 4 << std::string("NAN");
        // Encodings without the integer bit under a nonzero exponent are not valid numbers to the
        // x87. They are expected as NAN, not as infinity or as a finite number.
        QTest::newRow("pseudo-infinity (no integer bit)") << FromFields({0, 0x7FFF}) << 15 << 0 << std::string("NAN");
        QTest::newRow("unnormal (no integer bit, normal exponent)")
            << FromFields({0x4000000000000000, 0x3FFF}) << 15 << 0 << std::string("NAN");
        // Subnormals are written as a plain 0, without a sign for negative ones, although reading
        // does produce them. Such a value therefore does not survive a round trip through text.
        QTest::newRow("smallest subnormal") << Limits::denorm_min() << 18 << 0 << std::string("0");
        QTest::newRow("negative largest subnormal")
            << -FromFields({0x7FFFFFFFFFFFFFFF, 0}) << 15 << 0 << std::string("0");
        // The x87 gives this encoding the same value as the smallest normal number, yet 0 is
        // expected here: the exponent field of 0 decides, not the value.
        QTest::newRow("pseudo-subnormal (integer bit, exponent 0)")
            << FromFields({0x8000000000000000, 0}) << 15 << 0 << std::string("0");
    }

    void writing()
    {
        QFETCH(Extended, value);
        QFETCH(int, precision);
        QFETCH(int, digits);
        QFETCH(std::string, expected);
        // One expected text serves both separators, as only the point differs. Texts without one,
        // such as INF or 1E15, must come out the same twice.
        for (const char separator : {'.', ','}) {
            SetDecimalSeparator(separator);
            QCOMPARE(NumberToText(value, precision, digits), WithSeparator(expected, separator));
        }
    }

    void reading_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<char>("separator");
        QTest::addColumn<Extended>("expected");

        // Each row under both separators; the expected values are the compiler's correctly rounded
        // literals.
        auto both = [](const char *name, const std::string &text, Extended expected) {
            // The text is rewritten for the separator while the expected value stays the same, so
            // a row fails if the reader treats the two separators differently.
            for (const char separator : {'.', ','})
                QTest::addRow("%s [%c]", name, separator) << WithSeparator(text, separator) << separator << expected;
        };
        both("trailing spaces", "7  ", 7);
        both("leading space", " 20", 20);
        both("leading zeros", "007", 7);
        both("separator last", "5.", 5);
        both("separator first", ".5", 0.5_x);
        both("plus sign", "+.5", 0.5_x);
        both("separator alone", ".", 0);
        both("separator alone with exponent", ".E5", 0);
        both("all parts with spaces", "  -.5E-2  ", -0.005_x);
        both("small e", "1e3", 1000);
        both("exponent without digits", "1E", 1);
        both("exponent sign without digits", "1E+", 1);
        both("exponent minus without digits", "1e-", 1);
        both("a written result is read as shown", "33.3333333333333", 33.3333333333333_x);
        both("near the top of the range", "1E4932", 1E4932_x);
        both("far below the smallest subnormal", "1E-4999", 0);
        // Leading zeros do not use up the exponent's room, since it is limited by the value
        // reached so far and not by the number of digits.
        both("exponent with leading zeros stops at 450", "1E-00450", 1E-450_x);
        both("exponent 600", "1E600", 1E600_x);
        both("0.1", "0.1", 0.1_x);
        both("2^53 + 1 needs more than a double", "9007199254740993", 9007199254740993.0_x);
        // 10^27 is the largest power of ten an extended number holds exactly, as 5^27 =
        // 7450580596923828125 is below 2^64 and 5^28 is not. With an exact 19-digit integer, one
        // product or quotient rounds only once.
        both("19 digits and 10^27", "1234567890123456789E27", 1234567890123456789E27_x);
        both("19 digits and 10^-27", "1234567890123456789E-27", 1234567890123456789E-27_x);
        both("19 digits spread over the separator", "12345678.90123456789", 12345678.90123456789_x);
        both("product halfway, ties to even", "5E27", 5E27_x);
        both("10^45 from an exact integer power", "1E45", 1E45_x);
        both("10^46", "1E46", 1E46_x);
        both("2^64 - 1 exactly", "18446744073709551615", 18446744073709551615.0_x);
        // From 2^64 on, neighbouring extended numbers are 2 apart. This one lies midway between
        // 2^64 and 2^64 + 2 and goes to 2^64, whose significand is even.
        both("2^64 + 1 halfway, ties to even", "18446744073709551617", 18446744073709551617.0_x);
        both("more than 19 digits", "7.00000000000000000000000001", 7.00000000000000000000000001_x);
        both("trailing zeros beyond 19 digits", "1.50000000000000000000000000000", 1.5_x);
        both("largest value", "1.18973149535723176502e4932", Limits::max());
        // The limit for rounding down to the largest value is half a unit above it, between ...505
        // and ...506 in the last digit given. This row is just below it, and the ...506 row in
        // readingErrors_data is just above.
        both("just below overflow rounds to the largest", "1.18973149535723176505e4932", Limits::max());
        both("negative largest", "-1.18973149535723176502E4932", -Limits::max());
        both("smallest normal", "3.36210314311209350626e-4932", Limits::min());
        both("subnormal", "1.5E-4940", 1.5E-4940_x);
        both("smallest subnormal", "3.6451995318824746025e-4951", Limits::denorm_min());
        // Half the smallest subnormal is about 1.82E-4951. 2E-4951 lies above that and rounds up
        // to the subnormal, while 1.8E-4951 in the next row lies below and gives 0.
        both("above half the smallest subnormal", "2E-4951", Limits::denorm_min());
        both("below half the smallest subnormal", "1.8E-4951", 0);
        // N is the integer made of all digits without the separator. Here it is 10^4932, still
        // below the largest value of about 1.19 * 10^4932, so the text is accepted and the
        // exponent brings it back to 1.
        both("N of 4933 digits within range", "1" + std::string(4932, '0') + "E-4932", 1);
        both("a megabyte of leading zeros", std::string(1 << 20, '0') + "1", 1);
        both("a megabyte of spaces around", std::string(1 << 20, ' ') + "42" + std::string(1 << 20, ' '), 42);
        // N is just 1 here, so nothing is too large, and the huge negative power of ten from the
        // fraction digits gives 0 and not an error.
        both("a megabyte of fraction zeros", "0." + std::string(1 << 20, '0') + "1", 0);

        QTest::newRow("comma under ','") << std::string("3,5") << ',' << 3.5_x;
        QTest::newRow("any byte as separator") << std::string("3x5") << 'x' << 3.5_x;
    }

    void reading()
    {
        QFETCH(std::string, text);
        QFETCH(char, separator);
        QFETCH(Extended, expected);
        SetDecimalSeparator(separator);
        const Extended value = TextToNumber(text);
        // Compares bits and not values, because an ordinary comparison takes -0 and 0 as equal.
        // The message shows the bits for the same reason: two neighbouring numbers can look alike
        // in decimal.
        if (!SameBits(value, expected))
            QFAIL(qPrintable(QString::fromStdString("read " + BitsText(value) + ", expected " + BitsText(expected))));
    }

    void signOfZero_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<bool>("negative");
        QTest::newRow("-0") << std::string("-0") << true;
        QTest::newRow("-.") << std::string("-.") << true;
        QTest::newRow("+0") << std::string("+0") << false;
        // The magnitude is far below half the smallest subnormal and rounds to zero, but the sign
        // of the text is kept.
        QTest::newRow("negative underflow") << std::string("-1E-4960") << true;
        // A zero mantissa stays zero under the largest exponent the syntax lets through; the same
        // exponent after a 1 is an overflow.
        QTest::newRow("negative zero with exponent") << std::string("-0E4999") << true;
    }

    void signOfZero()
    {
        QFETCH(std::string, text);
        QFETCH(bool, negative);
        const Extended value = TextToNumber(text);
        // This holds for both zeros, so the sign is checked separately from the fields.
        QCOMPARE(value, Extended(0));
        QCOMPARE(FieldsOf(value).Negative(), negative);
    }

    void readingErrors_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<char>("separator");

        auto both = [](const char *name, const std::string &text) {
            for (const char separator : {'.', ','})
                QTest::addRow("%s [%c]", name, separator) << WithSeparator(text, separator) << separator;
        };
        // Syntax.
        both("empty", "");
        both("spaces only", "   ");
        both("sign alone", "-");
        both("plus alone", "+");
        both("exponent without mantissa", "E5");
        both("space after the sign", "- 5");
        both("space inside", "1 3");
        both("tab after", std::string("5\t"));
        both("tab before", std::string("\t5"));
        both("line break after", std::string("5\n"));
        both("no-break space after", std::string("5\xA0"));
        // The length is given because a plain literal would end at the NUL and leave the valid
        // text "5".
        both("NUL after", std::string("5\0", 2));
        both("two signs", "--5");
        both("plus minus", "+-5");
        both("sign after", "5-");
        both("two exponent signs", "1E+-5");
        both("two exponents", "1e5e5");
        both("two separators", "1..5");
        both("space inside the exponent", "1E 5");
        both("space then digits", "1e5 5");
        both("hexadecimal", "0x10");
        both("infinity word", "inf");
        both("NaN word", "nan");
        both("Arabic-Indic digit one", std::string("\xD9\xA1"));
        // Reading the exponent stops once it has reached 500, and a digit left over makes the text
        // invalid. 5000 goes 5, 50, 500 and leaves a 0, while 4999 goes 4, 49, 499, 4999 and is
        // used up, so it fails only by its range.
        both("exponent digits go on past 500", "1E5000");
        both("exponent digits go on past 500 after a zero", "1E05000");
        both("negative exponent digits go on past 500", "1E-5000");
        // Range.
        both("exponent 4999 overflows", "1E4999");
        both("2E4932 overflows", "2E4932");
        both("just above the largest value plus half a unit", "1.18973149535723176506e4932");
        both("N beyond the largest value", "1" + std::string(4933, '0'));
        // N has 4933 digits beginning with 2, about 2.2 * 10^4932, and exceeds the largest value.
        // The text is refused although the number is only about 0.222.
        both("N beyond the largest value although the number is small", "0." + std::string(4933, '2'));
        both("a megabyte of digits", std::string(1 << 20, '1'));

        // There is no digit grouping: under '.' a comma is just a wrong character.
        QTest::newRow("group separator") << std::string("1,000") << '.';
        QTest::newRow("comma under '.'") << std::string("3,5") << '.';
        QTest::newRow("point under ','") << std::string("3.5") << ',';
    }

    void readingErrors()
    {
        QFETCH(std::string, text);
        QFETCH(char, separator);
        SetDecimalSeparator(separator);
        try {
            TextToNumber(text);
            QFAIL("no error raised");
        } catch (const EConvertError &error) {
            // The message repeats the text unchanged, with its spaces, control characters and even
            // an embedded NUL, and at full length for the megabyte row.
            QCOMPARE(error.Message(), "'" + text + kErrorTail);
            QCOMPARE(QString(error.KindName()), QString("EConvertError"));
        }
        // A refused text must leave no exception flag either, overflow included.
        QCOMPARE(int(X87Flags()), 0);
    }

    // Random texts over a small alphabet, against a model of the syntax written independently of
    // the reader: a regular expression and the rule of the exponent's 500. With the digits 0 and 1
    // only, no value can leave the range, so the syntax alone decides.
    void syntaxAgainstModel()
    {
        // Group 1 is the mantissa, where a lone separator counts as valid, and group 3 holds the
        // exponent's digits, possibly none. The pattern has the point fixed in it, which fits the
        // separator set by init.
        const std::regex shape(R"( *[+-]?(\d+\.?\d*|\.\d*)([eE][+-]?(\d*))? *)");
        const char alphabet[] = {' ', '+', '-', '0', '1', '.', 'e', 'E', ',', '\t'};
        // The seed is fixed, so each run checks the same texts and a failure can be repeated.
        std::mt19937_64 random(20261215);
        int accepted = 0;
        for (int round = 0; round < 40000; ++round) {
            std::string text;
            const int length = static_cast<int>(random() % 9);
            for (int i = 0; i < length; ++i)
                text += alphabet[random() % sizeof alphabet];

            std::smatch match;
            bool valid = std::regex_match(text, match, shape);
            // Group 3 is unmatched when the text has no exponent at all, and then the shape alone
            // decides.
            if (valid && match[3].matched) {
                int exponent = 0;
                std::size_t taken = 0;
                const std::string digits = match[3].str();
                // Digits are taken while the value is below 500. "1111" is used up and accepted as
                // 1111, while "11111" stops at 1111 with one digit left and is invalid.
                while (taken < digits.size() && exponent < 500)
                    exponent = exponent * 10 + (digits[taken++] - '0');
                valid = taken == digits.size();
            }
            try {
                const Extended value = TextToNumber(text);
                // Both directions are checked: a text the reader accepts must be valid in the
                // model, and one it refuses must be invalid there.
                QVERIFY2(valid, text.c_str());
                QCOMPARE(value, ReferenceRead(text, '.'));
                ++accepted;
            } catch (const EConvertError &error) {
                QVERIFY2(!valid, text.c_str());
                QCOMPARE(error.Message(), "'" + text + kErrorTail);
            }
        }
        // Without this the test could pass with nearly all texts refused, and the comparison of
        // values would hardly run.
        QVERIFY(accepted > 1000); // the alphabet makes enough valid texts to mean something
    }

    // Any byte string is read or refused with the conversion error, nothing else.
    void arbitraryBytes()
    {
        std::mt19937_64 random(4951);
        for (int round = 0; round < 20000; ++round) {
            std::string text(random() % 40, '\0');
            // The cast keeps the low byte of each draw, so all 256 byte values can occur, NUL and
            // those above 127 included.
            for (char &c : text)
                c = static_cast<char>(random());
            // A successful reading is not judged here. An exception of another type is not caught
            // and so fails the test.
            try {
                TextToNumber(text);
            } catch (const EConvertError &error) {
                QCOMPARE(error.Message(), "'" + text + kErrorTail);
            }
            QCOMPARE(int(X87Flags()), 0);
        }
    }

    // The first rounding over the whole range against the C library's printf, which rounds the
    // exact binary value correctly to nearest, ties to even, under its default rounding mode.
    void firstRoundingAgainstPrintf_data()
    {
        QTest::addColumn<bool>("nearOne");
        QTest::addColumn<int>("count");
        QTest::newRow("every exponent") << false << 6000;
        QTest::newRow("exponents near 1") << true << 30000;
    }

    void firstRoundingAgainstPrintf()
    {
        // LongDoubleOf would give meaningless numbers on such a platform. QSKIP returns from the
        // function, so the loop below does not run.
        if constexpr (!kLongDoubleIsX87)
            QSKIP("the C library's long double is not the x87's format here: its printf cannot write an extended number");
        QFETCH(bool, nearOne);
        QFETCH(int, count);
        std::mt19937_64 random(nearOne ? 17 : 18);
        for (int i = 0; i < count; ++i) {
            const Extended value = RandomNormal(random, nearOne);
            const std::string printed = PrintfDigits(value);
            // With 18 digits the second rounding has nothing left to remove, so the text shows the
            // result of the first one directly.
            const std::string text = NumberToText(value, 18, 0);
            if (!(FormOfText(text, '.') == FormOfPrintf(printed)))
                QFAIL(qPrintable(QString("%1 written as %2").arg(printed.c_str(), text.c_str())));
            // The forms carry no sign, so it is compared here with the sign bit. The values are
            // normal, so none of them is a zero written without its sign.
            QCOMPARE(text[0] == '-', FieldsOf(value).Negative());
        }
    }

    // A text the writer made reads back as the number it shows (the nearest extended number to it),
    // and that number is written as the same text again. A text beyond the largest value (the
    // largest values rounded up) is refused, and then the text really lies beyond it.
    void writtenTextReadsBack_data()
    {
        QTest::addColumn<int>("precision");
        QTest::addColumn<int>("digits");
        QTest::addColumn<char>("separator");
        QTest::newRow("15/0 [.]") << 15 << 0 << '.';
        QTest::newRow("2/4 [,]") << 2 << 4 << ',';
        QTest::newRow("18/0 [,]") << 18 << 0 << ',';
        QTest::newRow("7/3 [.]") << 7 << 3 << '.';
    }

    void writtenTextReadsBack()
    {
        QFETCH(int, precision);
        QFETCH(int, digits);
        QFETCH(char, separator);
        SetDecimalSeparator(separator);
        // Each row gets its own seed from its two numbers, 150, 24, 180 and 73, so the
        // configurations are tried on different values.
        std::mt19937_64 random(static_cast<std::uint64_t>(precision * 10 + digits));
        for (int i = 0; i < 6000; ++i) {
            const Extended value = RandomNormal(random, i % 2 == 0);
            const std::string text = NumberToText(value, precision, digits);
            // Computed before the reading, because it is needed in both outcomes: as the expected
            // number, or to show that the refusal is justified.
            const Extended reference = ReferenceRead(text, separator);
            try {
                const Extended read = TextToNumber(text);
                if (!SameBits(read, reference))
                    QFAIL(qPrintable(QString("%1 read as %2").arg(text.c_str()).arg(BitsText(read).c_str())));
                // Reading rounds the short text to the nearest number, and writing that number
                // with the same settings must give the text again.
                QCOMPARE(NumberToText(read, precision, digits), text);
            } catch (const EConvertError &) {
                // An exponent field of all ones means the reference itself went to infinity. At
                // two digits the largest value is written as 1.2E4932, which is such a text, since
                // the largest value is about 1.1897E4932.
                QVERIFY2(FieldsOf(reference).ExponentField() == extended80::kExponentMask, text.c_str());
            }
        }
    }

    void largestValueAtFullPrecisionIsRefused()
    {
        // Its 18 digits round up past the largest value plus half a unit.
        const std::string text = NumberToText(Limits::max(), 18, 0);
        QVERIFY_THROWS_EXCEPTION(EConvertError, TextToNumber(text));
        // At 15 digits the text is rounded down to 1.18973149535723E4932, below the largest value,
        // so it can be read.
        QCOMPARE(TextToNumber(NumberToText(Limits::max(), 15, 0)), 1.18973149535723E4932_x);
    }

    void separatorChangesBetweenWritingAndReading()
    {
        SetDecimalSeparator(',');
        const std::string written = NumberToText(Div(100, 3), 15, 0);
        QCOMPARE(written, std::string("33,3333333333333"));
        QCOMPARE(TextToNumber(written), 33.3333333333333_x);
        // The text does not carry its separator, so what was just written and read becomes invalid
        // as soon as the setting changes.
        SetDecimalSeparator('.');
        try {
            TextToNumber(written);
            QFAIL("no error raised");
        } catch (const EConvertError &error) {
            QCOMPARE(error.Message(), std::string("'33,3333333333333' is not a valid floating point value"));
        }
        QCOMPARE(NumberToText(TextToNumber("33.3333333333333"), 15, 0), std::string("33.3333333333333"));
    }

    void trimming_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::string>("expected");
        QTest::newRow("tab and spaces around") << std::string("\t 7  ") << std::string("7");
        QTest::newRow("space inside stays") << std::string("1 3") << std::string("1 3");
        QTest::newRow("spaces only") << std::string("   ") << std::string();
        QTest::newRow("empty") << std::string() << std::string();
        // The literal has seven characters and the length of 8 takes in its terminating NUL, so a
        // NUL is trimmed at the end as well as at the start.
        QTest::newRow("control characters and NUL") << std::string("\0\x01\x1F 5\r\n", 8) << std::string("5");
        // The literal is split because the 7 would otherwise be taken as part of the hexadecimal
        // escape.
        QTest::newRow("no-break space stays") << std::string("\xA0" "7\xA0") << std::string("\xA0" "7\xA0");
        // Bytes from 0x80 on are negative where char is signed. A trim that compared them with the
        // space as plain char would remove letters like this one.
        QTest::newRow("Cyrillic letter stays") << std::string(" \xC0 ") << std::string("\xC0");
        QTest::newRow("DEL (127) stays") << std::string("\x7F" "5") << std::string("\x7F" "5");
    }

    void trimming()
    {
        QFETCH(std::string, text);
        QFETCH(std::string, expected);
        QCOMPARE(TrimText(text), expected);
    }

    void trimmedFieldTextReads()
    {
        // The reader itself refuses tabs and line breaks, so text with such characters around it
        // has to pass through TrimText first. A field with only spaces becomes empty and is still
        // refused.
        QCOMPARE(TextToNumber(TrimText("\t 12.5 \r\n")), 12.5_x);
        QVERIFY_THROWS_EXCEPTION(EConvertError, TextToNumber(TrimText("   ")));
    }

    // Both conversions leave no x87 flag of their own and the caller's control word, even when the
    // caller runs with faults unmasked (0x1372: a fault there would stop the test) or with a
    // shorter precision that would spoil the one rounded scaling. The result is turned into text
    // without floating-point instructions, so the flags seen afterwards are the conversion's.
    void x87StateIsLeftClean_data()
    {
        QTest::addColumn<unsigned short>("controlWord");
        QTest::addColumn<Conversion>("conversion");
        QTest::addColumn<std::string>("expected");

        // The lambdas capture by value, since they run later in the test function, when the
        // arguments given here no longer exist.
        auto read = [](std::string text) { return Conversion([text] { return ReadResult(text); }); };
        auto write = [](Extended value, int precision, int digits) {
            return Conversion([=] { return NumberToText(value, precision, digits); });
        };
        struct Case {
            const char *name;
            Conversion conversion;
            std::string expected;
        };
        const Case cases[] = {
            {"read a rounded quotient", read("33.3333333333333"), BitsText(33.3333333333333_x)},
            {"read a rounded product", read("123456789E25"), BitsText(123456789E25_x)},
            {"read through the long path", read("1.5E-300"), BitsText(1.5E-300_x)},
            {"read a subnormal", read("1.5E-4940"), BitsText(1.5E-4940_x)},
            {"read an underflow to 0", read("1E-4960"), BitsText(0.0_x)},
            {"refuse an overflow", read("1E4999"), "'1E4999" + kErrorTail},
            {"refuse a huge N", read(std::string(4934, '9')), "'" + std::string(4934, '9') + kErrorTail},
            {"refuse bad syntax", read("1,5"), "'1,5" + kErrorTail},
            {"write a common value", write(0.0049_x, 15, 0), "0.0049"},
            {"write the largest value", write(Limits::max(), 2, 4), "1.2E4932"},
            {"write the smallest normal", write(Limits::min(), 18, 0), "3.36210314311209351E-4932"},
            {"write a signalling NaN", write(Limits::signaling_NaN(), 15, 0), "NAN"},
            {"write a subnormal", write(Limits::denorm_min(), 15, 0), "0"},
        };
        // 0x1372 unmasks invalid operation, zero divide and overflow (bit 6 always reads as set);
        // 0x027F rounds to a 53-bit significand.
        const unsigned short words[] = {kArithmeticControlWord, 0x1372, 0x027F};
        // Pairs each conversion with each control word, 13 by 3, so 39 rows. The expected text
        // does not depend on the word.
        for (const Case &row : cases)
            for (const unsigned short word : words)
                QTest::addRow("%s, control word %04X", row.name, unsigned(word))
                    << word << row.conversion << row.expected;
    }

    void x87StateIsLeftClean()
    {
        if (!testsupport::ArithmeticIsX87())
            QSKIP("the software arithmetic has no control word or flags for a conversion to disturb");
        QFETCH(unsigned short, controlWord);
        QFETCH(Conversion, conversion);
        QFETCH(std::string, expected);
        // Loaded immediately before the conversion, with only the conversion running under the
        // foreign word until the state has been read.
        testsupport::LoadX87ControlWord(controlWord);
        const std::string result = conversion();
        // Flags and control word are saved before InitArithmeticMode sets the mode again, and
        // before any comparison, which could itself change the flags.
        const unsigned short flags = X87Flags();
        const unsigned short wordAfter = testsupport::X87ControlWord();
        // The normal mode is back before the checks, because a failing QCOMPARE returns at once
        // and would otherwise leave the foreign control word in force.
        InitArithmeticMode();
        QCOMPARE(result, expected);
        QCOMPARE(int(flags), 0);
        QCOMPARE(int(wordAfter), int(controlWord));
    }

    // The C library's global locale changes nothing: the conversions use only the separator given.
    void globalLocaleChangesNothing()
    {
        // A Russian locale, as the C library of each platform names it.
        if (std::setlocale(LC_ALL, "ru_RU.UTF-8") == nullptr && std::setlocale(LC_ALL, "Russian_Russia.1251") == nullptr)
            QSKIP("no Russian locale is installed here");
        // The destructor sets the "C" locale again on each way out, including the early return of
        // a failed check. Otherwise the Russian locale would stay in force for whatever runs
        // afterwards.
        struct Restore {
            ~Restore() { std::setlocale(LC_ALL, "C"); }
        } restore;
        // Makes sure the locale really uses a comma. If it used a point, the checks below would
        // pass without proving anything.
        QCOMPARE(std::string(std::localeconv()->decimal_point), std::string(","));
        QCOMPARE(TextToNumber("0.5"), 0.5_x);
        // The C library's own number functions take their decimal separator from this locale, so a
        // conversion that used them unguarded would stop at the point or write a comma.
        QCOMPARE(TextToNumber("1.5E300"), 1.5E300_x);
        QVERIFY_THROWS_EXCEPTION(EConvertError, TextToNumber("1,5"));
        QCOMPARE(NumberToText(0.5_x, 15, 0), std::string("0.5"));
        QCOMPARE(NumberToText(-1.5e-300_x, 2, 4), std::string("-1.5E-0300"));
        // Now the comma is accepted, although the locale is the same as when "1,5" was refused
        // above. Only the separator setting makes the difference.
        SetDecimalSeparator(',');
        QCOMPARE(TextToNumber("1,5E300"), 1.5E300_x);
        QCOMPARE(NumberToText(0.5_x, 15, 0), std::string("0,5"));
    }
};

// The tests need no window system, so this main function creates only a core application. The moc
// include has to follow because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
