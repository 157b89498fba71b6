// NumberToText and TextToNumber against the exact decimal reference (ExactDecimal.h), which expands
// values into all their decimal digits and shares no method with the conversions: over a million
// seeded random values written, the whole range and the places where rounding is hard, and a third
// of a million texts read, halfway cases, subnormals and the ends of the range among them.
#include "ArithmeticState.h"
#include "Errors.h"
#include "ExactDecimal.h"
#include "ExtendedArithmetic.h"
#include "ExtendedLiterals.h"
#include "NumberText.h"
#include "TestSupport.h"
#include "Wide.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using namespace calc;

namespace {

enum class Source {
    WholeRange,       // any sign, any normal exponent, any significand
    SpecialPatterns,  // zeros, subnormals, infinities, NaNs
    NearPowersOfTen,  // 10^k and a few neighbours on either side
    HalfwayAtKept,    // an 18-digit form ending in 5 after the kept digits, and neighbours
    TieAt18Digits,    // exactly halfway between two 18-digit decimals
    CarryToNewDigit,  // nines that round up into one more digit
    LayoutBoundaries, // near 0.0001 and 10^P, where fixed turns into scientific notation
};

using exact::Bits;

constexpr std::uint64_t kTenTo17 = 100000000000000000ULL;

// The value with its sign set, or left as it is.
Bits Signed(Bits value, bool negative)
{
    if (negative)
        value.signExponent |= exact::kSignBit;
    return value;
}

Bits Negated(Bits value)
{
    value.signExponent ^= exact::kSignBit;
    return value;
}

// The extended number nearest to a decimal literal with an optional sign, by the exact reference.
Bits Parse(const std::string &decimal)
{
    const bool negative = decimal[0] == '-';
    return Signed(testsupport::LiteralBits(negative ? decimal.substr(1) : decimal), negative);
}

// The extended number nearest to digits * 10^x.
Bits Nearest(const std::string &digits, int x) { return exact::NearestExtended(digits, x); }

// An integer below 2^64, exactly.
Bits OfInteger(std::uint64_t n) { return exact::NearestExtended(std::to_string(n), 0); }

std::string RandomDigits(std::mt19937_64 &random, int count)
{
    std::string digits(1, static_cast<char>('1' + random() % 9));
    while (static_cast<int>(digits.size()) < count)
        digits += static_cast<char>('0' + random() % 10);
    return digits;
}

// A few units in the last place either way. Precondition: value is positive and finite.
Bits Nudge(std::mt19937_64 &random, Bits value)
{
    const int steps = static_cast<int>(random() % 5) - 2;
    for (int i = 0; i < std::abs(steps); ++i)
        value = steps < 0 ? exact::NextBelow(value) : exact::NextAbove(value);
    return value;
}

// Decimal exponents: half of them where the calculation's numbers live, half anywhere that keeps a
// value of up to 20 digits inside the normal range.
int RandomExponent(std::mt19937_64 &random)
{
    if ((random() & 1) != 0)
        return static_cast<int>(random() % 121) - 60;
    return static_cast<int>(random() % 9800) - 4900;
}

Bits Draw(Source source, std::mt19937_64 &random)
{
    const bool negative = (random() & 1) != 0;
    switch (source) {
    case Source::WholeRange: {
        exact::Bits bits;
        bits.significand = random() | exact::kIntegerBit;
        bits.signExponent = static_cast<std::uint16_t>(1 + random() % (exact::kExponentMask - 1));
        return Signed(bits, negative);
    }
    case Source::SpecialPatterns: {
        exact::Bits bits;
        switch (random() % 4) {
        case 0: bits.significand = 0; break;                                       // zero
        case 1: bits.significand = random() >> (1 + random() % 63); break;         // subnormal
        case 2: bits.significand = exact::kIntegerBit; bits.signExponent = exact::kExponentMask; break;
        default: bits.significand = exact::kIntegerBit | (random() >> 1) | 1; bits.signExponent = exact::kExponentMask;
        }
        return Signed(bits, negative);
    }
    case Source::NearPowersOfTen:
        return Signed(Nudge(random, Nearest("1", (random() & 1) != 0 ? static_cast<int>(random() % 121) - 60
                                                                       : static_cast<int>(random() % 9863) - 4931)),
                      negative);
    case Source::HalfwayAtKept: {
        const int kept = (random() & 1) != 0 ? 15 : 2;
        return Signed(Nudge(random, Nearest(RandomDigits(random, kept) + "5", RandomExponent(random))), negative);
    }
    case Source::TieAt18Digits: {
        // q * 10 + 5 (19 digits, odd, below 2^64) and q * 100 + 50 (20 digits, twice an odd number
        // below 2^64) are exact extended numbers that lie halfway between two 18-digit decimals.
        const std::uint64_t q = kTenTo17 + random() % (9 * kTenTo17);
        if ((random() & 1) != 0)
            return Signed(OfInteger(q * 10 + 5), negative);
        const std::uint64_t small = kTenTo17 + random() % (26 * kTenTo17 / 10);
        Bits twice = OfInteger(small * 50 + 25);
        ++twice.signExponent; // times 2
        return Signed(twice, negative);
    }
    case Source::CarryToNewDigit: {
        static const int kept[] = {2, 15, 18};
        const int nines = kept[random() % 3];
        return Signed(Nudge(random, Nearest(std::string(static_cast<std::size_t>(nines), '9') + "5",
                                            RandomExponent(random))),
                      negative);
    }
    case Source::LayoutBoundaries: {
        static const char *const boundaries[] = {"1e-4", "9.5e-5", "99.5", "100", "9.5", "10",
                                                 "999999999999999.5", "1e15", "1e17", "1e18"};
        const Bits near = Parse(boundaries[random() % std::size(boundaries)]);
        return Signed(Nudge(random, near), negative);
    }
    }
    return {};
}

enum class ReadingSource {
    ExactClass,   // at most 19 digits, -27 <= X <= 27
    Halfway,      // n * 10^x exactly halfway between two extended numbers
    WideExponent, // at most 19 digits, X anywhere in the normal range
    RangeEnds     // at most 19 digits, near the largest value, the smallest normal and the subnormals
};

struct ReadingCase {
    std::string text;
    std::uint64_t n = 0; // the digits as one integer
    int x = 0;           // the value is n * 10^x
    bool negative = false;
};

// Writes n * 10^x as a text of the reading syntax in one of its many shapes: spaces around, a
// sign or none, leading zeros, the separator anywhere in the digits or absent, "E" or "e" with a
// sign or none and leading zeros.
ReadingCase Shape(std::mt19937_64 &random, std::uint64_t n, int x, char separator)
{
    ReadingCase c{{}, n, x, (random() % 3) == 0};
    std::string digits = n == 0 ? "" : std::to_string(n);
    digits.insert(0, random() % 4 == 0 ? random() % 3 : 0, '0');
    if (digits.empty())
        digits = "0";
    const std::size_t fraction = random() % (digits.size() + 1);
    std::string mantissa = digits;
    if (fraction > 0 || random() % 4 == 0)
        mantissa.insert(digits.size() - fraction, 1, separator);
    const int exponent = x + static_cast<int>(fraction);
    c.text.append(random() % 3, ' ');
    c.text += c.negative ? "-" : random() % 4 == 0 ? "+" : "";
    c.text += mantissa;
    if (exponent != 0 || random() % 4 == 0) {
        c.text += random() % 2 == 0 ? 'E' : 'e';
        c.text += exponent < 0 ? "-" : random() % 4 == 0 ? "+" : "";
        c.text.append(random() % 4 == 0 ? 1 : 0, '0');
        c.text += std::to_string(exponent < 0 ? -exponent : exponent);
    }
    c.text.append(random() % 3, ' ');
    return c;
}

ReadingCase DrawReading(ReadingSource source, std::mt19937_64 &random, char separator)
{
    const int length = 1 + static_cast<int>(random() % 19);
    std::uint64_t n = 0;
    for (int i = 0; i < length; ++i)
        n = n * 10 + random() % 10;
    switch (source) {
    case ReadingSource::ExactClass:
        return Shape(random, n, static_cast<int>(random() % 55) - 27, separator);
    case ReadingSource::WideExponent:
        return Shape(random, n | 1, static_cast<int>(random() % 9800) - 4900, separator);
    case ReadingSource::RangeEnds: {
        // The value's scientific exponent: 4931 or 4932 at the top (about half of those beyond the
        // largest value, 1.19e4932), -4933 to -4931 around the smallest normal (3.36e-4932), -4952
        // to -4934 down through the subnormals to below half the smallest (1.82e-4951).
        static const int tops[] = {4931, 4932, 4932, -4931, -4932, -4933};
        const int top = (random() % 4) != 0 ? tops[random() % std::size(tops)] : -4934 - static_cast<int>(random() % 19);
        const int size = static_cast<int>(std::to_string(n | 1).size());
        return Shape(random, n | 1, top - (size - 1), separator);
    }
    case ReadingSource::Halfway: {
        // An odd n with n * 5^x in [2^64, 2^65): n * 10^x = (n * 5^x) * 2^x needs 65 significant
        // bits, the last one set, so it lies halfway between two extended numbers.
        const int x = 1 + static_cast<int>(random() % 20);
        calc::Wide five = 1;
        for (int i = 0; i < x; ++i)
            five *= 5;
        const calc::Wide low = ((calc::Wide{1} << 64) + five - 1) / five;
        const calc::Wide high = (calc::Wide{1} << 65) / five; // exclusive
        std::uint64_t odd = static_cast<std::uint64_t>(low + random() % static_cast<std::uint64_t>(high - low));
        odd |= 1;
        if (calc::Wide{odd} * five >= calc::Wide{1} << 65)
            odd -= 2;
        return Shape(random, odd, x, separator);
    }
    }
    return {};
}

// 18 significant digits by the exact reference, and the fields, which tell -0 from 0.
QString DecimalText(Bits value)
{
    return QString::asprintf("%s (%04x:%016llx)", exact::GeneralText(value, 18, 0, '.').c_str(), value.signExponent,
                             static_cast<unsigned long long>(value.significand));
}

// Where long double is the x87's format (x86), the C library reads extended numbers too.
constexpr bool kLongDoubleIsX87 =
    std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384;
Bits ReadByCLibrary(const std::string &decimal)
{
    const long double value = std::strtold(decimal.c_str(), nullptr);
    unsigned char bytes[10] = {};
    std::memcpy(bytes, &value, std::min(sizeof value, sizeof bytes));
    Bits bits;
    std::memcpy(&bits.significand, bytes, 8);
    std::memcpy(&bits.signExponent, bytes + 8, 2);
    return bits;
}

struct Configuration {
    int precision;
    int digits;
};

} // namespace

Q_DECLARE_METATYPE(exact::Bits)
Q_DECLARE_METATYPE(Source)
Q_DECLARE_METATYPE(ReadingSource)

class TestDifferential : public QObject {
    Q_OBJECT

    quint64 totalCases_ = 0;

private slots:
    void init() { InitArithmeticMode(); }
    void cleanup() { SetDecimalSeparator('.'); }
    void cleanupTestCase() { qInfo("%llu conversions checked against the exact model", totalCases_); }

    void writingMatchesExactModel_data()
    {
        QTest::addColumn<Source>("source");
        QTest::addColumn<int>("count");
        QTest::addColumn<quint64>("stream");
        QTest::newRow("random patterns across the whole range") << Source::WholeRange << 200000 << quint64(1);
        QTest::newRow("zeros, subnormals, infinities and NaNs") << Source::SpecialPatterns << 20000 << quint64(2);
        QTest::newRow("powers of ten and their neighbours") << Source::NearPowersOfTen << 100000 << quint64(3);
        QTest::newRow("halfway at the last kept digit, and either side")
            << Source::HalfwayAtKept << 200000 << quint64(4);
        QTest::newRow("exact ties at the 18th digit go to even") << Source::TieAt18Digits << 250000 << quint64(5);
        QTest::newRow("nines that carry into a new digit") << Source::CarryToNewDigit << 100000 << quint64(6);
        QTest::newRow("fixed against scientific at 0.0001 and 10^P")
            << Source::LayoutBoundaries << 130000 << quint64(7);
    }

    // Each value is written at (15, 0) and (2, 4), the two forms the calculation uses, and at one
    // more (precision, exponent digits) pair that rotates through every allowed one; the separator
    // alternates between "." and ",".
    void writingMatchesExactModel()
    {
        QFETCH(Source, source);
        QFETCH(int, count);
        QFETCH(quint64, stream);
        count = std::max(1, static_cast<int>(count * testsupport::TestFraction()));

        std::mt19937_64 random(stream);
        int mismatches = 0;
        QString firstMismatches;
        for (int i = 0; i < count; ++i) {
            const Bits bits = Draw(source, random);
            const char separator = (i & 1) != 0 ? ',' : '.';
            SetDecimalSeparator(separator);
            const Configuration configurations[] = {{15, 0}, {2, 4}, {2 + i % 17, i % 5}};
            for (const Configuration &c : configurations) {
                const std::string expected = exact::GeneralText(bits, c.precision, c.digits, separator);
                const std::string actual = NumberToText(testsupport::FromBits(bits), c.precision, c.digits);
                ++totalCases_;
                if (actual == expected)
                    continue;
                if (++mismatches <= 10)
                    firstMismatches += QString::asprintf("\n  %04x:%016llx (%s) at (%d, %d): \"%s\", expected \"%s\"",
                                                         bits.signExponent,
                                                         static_cast<unsigned long long>(bits.significand),
                                                         qPrintable(DecimalText(bits)), c.precision, c.digits,
                                                         actual.c_str(), expected.c_str());
            }
            if (testsupport::FaultsPending() || !testsupport::ArithmeticModeIntact())
                QFAIL(qPrintable(QString::asprintf("floating-point state disturbed by %04x:%016llx", bits.signExponent,
                                                   static_cast<unsigned long long>(bits.significand))));
        }
        QVERIFY2(mismatches == 0, qPrintable(QString::number(mismatches) + " mismatches" + firstMismatches));
    }

    void readingMatchesExactModel_data()
    {
        QTest::addColumn<ReadingSource>("source");
        QTest::addColumn<int>("count");
        QTest::addColumn<quint64>("stream");
        QTest::newRow("up to 19 digits and |X| up to 27 read as the nearest")
            << ReadingSource::ExactClass << 300000 << quint64(21);
        QTest::newRow("exact halfway between two extended numbers goes to even")
            << ReadingSource::Halfway << 50000 << quint64(22);
        QTest::newRow("exponents across the range read as the nearest")
            << ReadingSource::WideExponent << 20000 << quint64(23);
        QTest::newRow("the ends of the range: overflow refused, subnormals and zero read as the nearest")
            << ReadingSource::RangeEnds << 20000 << quint64(24);
    }

    // Each text is read under its own separator, "." or "," in turn; the expected value comes from
    // the exact reference for n * 10^x, never from the code under test. A value the reference
    // rounds to infinity must be refused with the conversion error.
    void readingMatchesExactModel()
    {
        QFETCH(ReadingSource, source);
        QFETCH(int, count);
        QFETCH(quint64, stream);
        count = std::max(1, static_cast<int>(count * testsupport::TestFraction()));

        std::mt19937_64 random(stream);
        int mismatches = 0, checked = 0;
        QString firstMismatches;
        for (int i = 0; i < count; ++i) {
            const char separator = (i & 1) != 0 ? ',' : '.';
            const ReadingCase c = DrawReading(source, random, separator);
            const Bits magnitude = exact::NearestExtended(std::to_string(c.n), c.x);
            const bool beyondRange = magnitude.BiasedExponent() == exact::kExponentMask;
            const Bits expected = Signed(magnitude, c.negative);
            SetDecimalSeparator(separator);
            Bits actual;
            QString failure;
            bool refused = false;
            try {
                actual = testsupport::BitsOf(TextToNumber(c.text));
            } catch (const EConvertError &error) {
                refused = true;
                if (!beyondRange)
                    failure = QString::fromStdString(error.Message());
            }
            // Checked before a mismatch is formatted, which may leave flags of its own.
            if (testsupport::FaultsPending() || !testsupport::ArithmeticModeIntact())
                QFAIL(qPrintable("floating-point state disturbed by \"" + QString::fromStdString(c.text) + "\""));
            if (beyondRange && !refused)
                failure = DecimalText(actual) + ", expected the conversion error";
            else if (!refused && !(actual == expected))
                failure = DecimalText(actual) + ", expected " + DecimalText(expected);
            ++checked;
            ++totalCases_;
            if (!failure.isEmpty() && ++mismatches <= 10)
                firstMismatches += QString("\n  \"%1\" (%2 * 10^%3): %4")
                                       .arg(QString::fromLatin1(c.text.data(), qsizetype(c.text.size())))
                                       .arg(c.n)
                                       .arg(c.x)
                                       .arg(failure);
            InitArithmeticMode();
        }
        QVERIFY2(mismatches == 0, qPrintable(QString::number(mismatches) + " mismatches" + firstMismatches));
        QVERIFY(checked > count / 2);
    }

    // The model itself, on values whose text is known by hand, so that a fault in it cannot hide
    // the same fault in the code under test.
    void modelAgreesWithKnownTexts_data()
    {
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("at15");
        QTest::addColumn<QString>("at2");
        QTest::newRow("100 / 3 region") << "33.3333333333333333333" << "33.3333333333333" << "33";
        QTest::newRow("0.145 lies below but writes as a tie") << "0.145" << "0.145" << "0.15";
        QTest::newRow("99.5 turns scientific at precision 2") << "99.5" << "99.5" << "1E0002";
        QTest::newRow("just below 10^15 carries") << "999999999999999.5" << "1E15" << "1E0015";
        QTest::newRow("0.00001 is scientific") << "0.00001" << "1E-5" << "1E-0005";
        QTest::newRow("0.0001 stays fixed") << "0.0001" << "0.0001" << "0.0001";
        QTest::newRow("18 digits") << "123456789012345678" << "1.23456789012346E17" << "1.2E0017";
        QTest::newRow("tiny negative") << "-1.5e-300" << "-1.5E-300" << "-1.5E-0300";
        QTest::newRow("largest finite") << "1.18973149535723176502e4932" << "1.18973149535723E4932" << "1.2E4932";
        QTest::newRow("smallest normal") << "3.36210314311209350626e-4932" << "3.36210314311209E-4932" << "3.4E-4932";
        QTest::newRow("subnormal writes as 0") << "3.6e-4951" << "0" << "0";
        QTest::newRow("integer tie 10^18 + 5 goes to even") << "1000000000000000005" << "1E18" << "1E0018";
    }

    void modelAgreesWithKnownTexts()
    {
        QFETCH(QString, decimal);
        QFETCH(QString, at15);
        QFETCH(QString, at2);
        const Bits value = Parse(decimal.toStdString());
        QCOMPARE(QString::fromStdString(exact::GeneralText(value, 15, 0, '.')), at15);
        QCOMPARE(QString::fromStdString(exact::GeneralText(value, 2, 4, '.')), at2);
    }

    // Every digit of the expansion, against digits worked out apart (exact rational arithmetic);
    // the long ones by their first and last digits and their number.
    void modelExpandsExactly_data()
    {
        QTest::addColumn<Bits>("value");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<int>("count");
        QTest::addColumn<qint64>("exponent");
        QTest::newRow("0.375 is three digits") << Parse("0.375") << "375" << "375" << 3 << qint64(-3);
        QTest::newRow("2^64 - 1") << OfInteger(18446744073709551615ULL) << "18446744073709551615" << "18446744073709551615" << 20
                                  << qint64(0);
        QTest::newRow("10^27 is exact") << Parse("1e27") << "1" << "1" << 1 << qint64(27);
        QTest::newRow("0.1 carries its binary error")
            << Parse("0.1") << "1000000000000000000013552527156068805425093160010874271392822265625"
            << "1000000000000000000013552527156068805425093160010874271392822265625" << 67 << qint64(-67);
        QTest::newRow("2 / 3") << testsupport::BitsOf(Div(2, 3)) << "6666666666666666666847367028747584072334575466811656951904296875"
                               << "6666666666666666666847367028747584072334575466811656951904296875" << 64
                               << qint64(-64);
        QTest::newRow("largest value") << Bits{~std::uint64_t{0}, 0x7FFE} << "118973149535723176502126385303"
                                       << "41955208681198977024" << 4932 << qint64(1);
        QTest::newRow("smallest normal") << Bits{exact::kIntegerBit, 1} << "336210314311209350626267781732"
                                         << "39440250396728515625" << 11451 << qint64(-16382);
        QTest::newRow("smallest subnormal") << Bits{1, 0}
                                            << "364519953188247460252840593361" << "79953479766845703125" << 11495
                                            << qint64(-16445);
    }

    void modelExpandsExactly()
    {
        QFETCH(Bits, value);
        QFETCH(QString, head);
        QFETCH(QString, tail);
        QFETCH(int, count);
        QFETCH(qint64, exponent);
        const exact::Decimal decimal = exact::ExactDecimal(value);
        const QString digits = QString::fromStdString(decimal.digits);
        QCOMPARE(digits.left(head.size()), head);
        QCOMPARE(digits.right(tail.size()), tail);
        QCOMPARE(digits.size(), count);
        QCOMPARE(qint64(decimal.exponent), exponent);
        QCOMPARE(QString::fromStdString(exact::ExactDecimal(Negated(value)).digits), digits);
    }

    // The fields of each row are the C library's reading of the decimal on x86 (glibc's strtold,
    // correctly rounded), which modelReadsKnownValuesAsTheCLibrary checks there.
    void modelReadsKnownValues_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<Bits>("fields");
        QTest::newRow("2.1") << "21" << -1 << "2.1" << Bits{0x8666666666666666, 0x4000};
        QTest::newRow("33.3333333333333") << "333333333333333" << -13 << "33.3333333333333"
                                          << Bits{0x8555555555552FCE, 0x4004};
        // 2^65 + 18 lies halfway between 2^65 + 16 and 2^65 + 20, 2^65 + 38 between 2^65 + 36 and + 40.
        QTest::newRow("halfway, the even neighbour below") << "3689348814741910325" << 1 << "36893488147419103250"
                                                           << Bits{0x8000000000000004, 0x4040};
        QTest::newRow("halfway, the even neighbour above") << "3689348814741910327" << 1 << "36893488147419103270"
                                                           << Bits{0x800000000000000A, 0x4040};
        QTest::newRow("smallest normal region") << "336210314311209351" << -4949 << "3.36210314311209351e-4932"
                                                << Bits{0x800000000000000A, 0x0001};
        QTest::newRow("largest finite region") << "118973149535723176" << 4915 << "1.18973149535723176e4932"
                                               << Bits{0xFFFFFFFFFFFFFFB1, 0x7FFE};
        QTest::newRow("zeros around the digits") << "000120000" << -5 << "1.2" << Bits{0x999999999999999A, 0x3FFF};
        QTest::newRow("only zeros") << "000" << 4999 << "0" << Bits{0, 0};
        QTest::newRow("thirty digits") << "123456789012345678901234567890" << -20 << "1234567890.1234567890123456789"
                                       << Bits{0x932C05A43F35BA6F, 0x401D};
        QTest::newRow("just below the largest value plus half a unit")
            << "118973149535723176505" << 4912 << "1.18973149535723176505e4932" << Bits{0xFFFFFFFFFFFFFFFF, 0x7FFE};
        QTest::newRow("just above it, beyond the range")
            << "118973149535723176506" << 4912 << "1.18973149535723176506e4932" << Bits{0x8000000000000000, 0x7FFF};
        QTest::newRow("a subnormal") << "15" << -4941 << "1.5e-4940" << Bits{0x0000000994BB5593, 0};
        QTest::newRow("above half the smallest subnormal") << "2" << -4951 << "2e-4951" << Bits{1, 0};
        QTest::newRow("below half the smallest subnormal") << "18" << -4952 << "1.8e-4951" << Bits{0, 0};
        QTest::newRow("just below the smallest normal rounds up into it")
            << "3362103143112093506262" << -4953 << "3.362103143112093506262e-4932" << Bits{0x8000000000000000, 0x0001};
    }

    void modelReadsKnownValues()
    {
        QFETCH(QString, digits);
        QFETCH(int, x);
        QFETCH(Bits, fields);
        QCOMPARE(DecimalText(exact::NearestExtended(digits.toStdString(), x)), DecimalText(fields));
    }

    void modelReadsKnownValuesAsTheCLibrary_data() { modelReadsKnownValues_data(); }
    void modelReadsKnownValuesAsTheCLibrary()
    {
        if constexpr (!kLongDoubleIsX87)
            QSKIP("the C library's long double is not the x87's format here: it cannot read an extended number");
        QFETCH(QString, digits);
        QFETCH(int, x);
        QFETCH(QString, decimal);
        QCOMPARE(DecimalText(exact::NearestExtended(digits.toStdString(), x)),
                 DecimalText(ReadByCLibrary(decimal.toStdString())));
    }

    // Halfway between two subnormals: (2k + 1) * 2^-16446, written out in full from the smallest
    // subnormal's own 11495 digits (2^-16445 = 5^16445 * 10^-16445) times 5 * (2k + 1).
    void modelRoundsSubnormalTiesToEven_data()
    {
        QTest::addColumn<int>("halves");
        QTest::addColumn<int>("units");
        QTest::newRow("1.5 units go up to 2") << 3 << 2;
        QTest::newRow("2.5 units go down to 2") << 5 << 2;
        QTest::newRow("0.5 units go down to 0") << 1 << 0;
    }

    void modelRoundsSubnormalTiesToEven()
    {
        QFETCH(int, halves);
        QFETCH(int, units);
        const exact::Decimal smallest = exact::ExactDecimal(Bits{1, 0});
        std::string digits = smallest.digits;
        unsigned carry = 0;
        for (std::size_t i = digits.size(); i-- > 0;) {
            const unsigned product = static_cast<unsigned>(digits[i] - '0') * 5u * static_cast<unsigned>(halves) + carry;
            digits[i] = static_cast<char>('0' + product % 10);
            carry = product / 10;
        }
        digits.insert(0, std::to_string(carry));
        QCOMPARE(DecimalText(exact::NearestExtended(digits, smallest.exponent - 1)),
                 DecimalText(Bits{static_cast<std::uint64_t>(units), 0}));
    }

    void modelRoundsTiesAt18DigitsToEven_data()
    {
        QTest::addColumn<quint64>("integer");
        QTest::addColumn<quint64>("digits");
        QTest::newRow("odd kept digit rounds up") << quint64(1000000000000000015ULL) << quint64(100000000000000002ULL);
        QTest::newRow("even kept digit stays") << quint64(1000000000000000025ULL) << quint64(100000000000000002ULL);
        QTest::newRow("just above a tie rounds up") << quint64(1000000000000000026ULL) << quint64(100000000000000003ULL);
        QTest::newRow("nines carry into 10^18") << quint64(9999999999999999995ULL) << quint64(100000000000000000ULL);
    }

    void modelRoundsTiesAt18DigitsToEven()
    {
        QFETCH(quint64, integer);
        QFETCH(quint64, digits);
        const exact::Digits18 decimal = exact::EighteenDigits(OfInteger(integer));
        QCOMPARE(QString::fromStdString(decimal.digits), QString::number(digits));
        QCOMPARE(decimal.x, integer >= 9999999999999999950ULL ? 19 : 18);
    }
};

QTEST_GUILESS_MAIN(TestDifferential)
#include "tst_differential.moc"
