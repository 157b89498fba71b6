// NumberToText against an exact model built from the value's bits with big integers (ExactReference.h),
// over a million seeded random values: the whole range, and the places where rounding is hard.
#include "ExactReference.h"
#include "ExtendedArithmetic.h"
#include "NumberText.h"

#include <QTest>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

long double Parse(const std::string &decimal) { return std::strtold(decimal.c_str(), nullptr); }

std::string RandomDigits(std::mt19937_64 &random, int count)
{
    std::string digits(1, static_cast<char>('1' + random() % 9));
    while (static_cast<int>(digits.size()) < count)
        digits += static_cast<char>('0' + random() % 10);
    return digits;
}

// A few units in the last place either way.
long double Nudge(std::mt19937_64 &random, long double value)
{
    const int steps = static_cast<int>(random() % 5) - 2;
    const long double towards = steps < 0 ? 0.0L : HUGE_VALL;
    for (int i = 0; i < std::abs(steps); ++i)
        value = std::nextafterl(value, towards);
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

long double Draw(Source source, std::mt19937_64 &random)
{
    const bool negative = (random() & 1) != 0;
    const long double sign = negative ? -1.0L : 1.0L;
    switch (source) {
    case Source::WholeRange: {
        exact::Bits bits;
        bits.significand = random() | exact::kIntegerBit;
        bits.signExponent = static_cast<std::uint16_t>(1 + random() % (exact::kExponentMask - 1));
        if (negative)
            bits.signExponent |= exact::kSignBit;
        return exact::ValueOf(bits);
    }
    case Source::SpecialPatterns: {
        exact::Bits bits;
        switch (random() % 4) {
        case 0: bits.significand = 0; break;                                       // zero
        case 1: bits.significand = random() >> (1 + random() % 63); break;         // subnormal
        case 2: bits.significand = exact::kIntegerBit; bits.signExponent = exact::kExponentMask; break;
        default: bits.significand = exact::kIntegerBit | (random() >> 1) | 1; bits.signExponent = exact::kExponentMask;
        }
        if (negative)
            bits.signExponent |= exact::kSignBit;
        return exact::ValueOf(bits);
    }
    case Source::NearPowersOfTen:
        return sign * Nudge(random, Parse("1e" + std::to_string((random() & 1) != 0
                                                                    ? static_cast<int>(random() % 121) - 60
                                                                    : static_cast<int>(random() % 9863) - 4931)));
    case Source::HalfwayAtKept: {
        const int kept = (random() & 1) != 0 ? 15 : 2;
        const std::string text = RandomDigits(random, kept) + "5e" + std::to_string(RandomExponent(random));
        return sign * Nudge(random, Parse(text));
    }
    case Source::TieAt18Digits: {
        // q * 10 + 5 (19 digits, odd, below 2^64) and q * 100 + 50 (20 digits, twice an odd number
        // below 2^64) are exact extended numbers that lie halfway between two 18-digit decimals.
        const std::uint64_t q = exact::kTenTo17 + random() % (9 * exact::kTenTo17);
        if ((random() & 1) != 0)
            return sign * static_cast<long double>(q * 10 + 5);
        const std::uint64_t small = exact::kTenTo17 + random() % (26 * exact::kTenTo17 / 10);
        return sign * 2.0L * static_cast<long double>(small * 50 + 25);
    }
    case Source::CarryToNewDigit: {
        static const int kept[] = {2, 15, 18};
        const int nines = kept[random() % 3];
        const std::string text = std::string(static_cast<std::size_t>(nines), '9') + "5e" +
                                 std::to_string(RandomExponent(random));
        return sign * Nudge(random, Parse(text));
    }
    case Source::LayoutBoundaries: {
        static const char *const boundaries[] = {"1e-4", "9.5e-5", "99.5", "100", "9.5", "10",
                                                 "999999999999999.5", "1e15", "1e17", "1e18"};
        const long double near = Parse(boundaries[random() % std::size(boundaries)]);
        return sign * Nudge(random, near);
    }
    }
    return 0;
}

struct Configuration {
    int precision;
    int digits;
};

bool FaultsPending() { return std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW) != 0; }

} // namespace

Q_DECLARE_METATYPE(Source)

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
        QTest::addColumn<quint64>("seed");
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
        QFETCH(quint64, seed);

        std::mt19937_64 random(seed);
        int mismatches = 0;
        QString firstMismatches;
        for (int i = 0; i < count; ++i) {
            const long double value = Draw(source, random);
            const exact::Bits bits = exact::BitsOf(value);
            const char separator = (i & 1) != 0 ? ',' : '.';
            SetDecimalSeparator(separator);
            const Configuration configurations[] = {{15, 0}, {2, 4}, {2 + i % 17, i % 5}};
            for (const Configuration &c : configurations) {
                const std::string expected = exact::GeneralText(bits, c.precision, c.digits, separator);
                const std::string actual = NumberToText(value, c.precision, c.digits);
                ++totalCases_;
                if (actual == expected)
                    continue;
                if (++mismatches <= 10)
                    firstMismatches += QString::asprintf("\n  %04x:%016llx (%.21Lg) at (%d, %d): \"%s\", expected \"%s\"",
                                                         bits.signExponent,
                                                         static_cast<unsigned long long>(bits.significand), value,
                                                         c.precision, c.digits, actual.c_str(), expected.c_str());
            }
            if (FaultsPending() || ArithmeticControlWord() != kArithmeticControlWord)
                QFAIL(qPrintable(QString::asprintf("floating-point state disturbed by %04x:%016llx", bits.signExponent,
                                                   static_cast<unsigned long long>(bits.significand))));
        }
        QVERIFY2(mismatches == 0, qPrintable(QString::number(mismatches) + " mismatches" + firstMismatches));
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
        const exact::Bits bits = exact::BitsOf(Parse(decimal.toStdString()));
        QCOMPARE(QString::fromStdString(exact::GeneralText(bits, 15, 0, '.')), at15);
        QCOMPARE(QString::fromStdString(exact::GeneralText(bits, 2, 4, '.')), at2);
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
        const exact::Decimal18 decimal = exact::RoundTo18Digits(integer, 0);
        QCOMPARE(quint64(decimal.digits), digits);
        QCOMPARE(decimal.x, integer >= 9999999999999999950ULL ? 19 : 18);
    }
};

QTEST_GUILESS_MAIN(TestDifferential)
#include "tst_differential.moc"
