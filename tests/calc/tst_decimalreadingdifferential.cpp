// ReadDecimalExactly against the C library's correctly rounded reader (platform::ReadDecimal, glibc's
// strtold here, where long double is the x87 format): the 80 bits of both results compared over a
// seeded random sweep of hundreds of thousands of digit strings, short and long, over the whole
// exponent range, and above all where rounding is hard: halfway points between neighbouring
// extended numbers spelled out exactly, one unit in their last digit either side, with trailing
// zeros, and moved off them by digits beyond those the reader keeps; exact values; the overflow
// threshold, the subnormals and the normal/subnormal boundary; long runs of zeros and nines.
#include "DecimalReader.h"
#include "DecimalReading.h"
#include "ExactDecimal.h"
#include "HalfwayPoints.h"
#include "LongDouble.h"
#include "TestSupport.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

using exact::Decimal;

namespace {

enum class Source {
    ShortDigits,    // up to 19 digits, the exponent anywhere a value can land in or near the range
    LongDigits,     // 20 to 12,500 random digits: past the digits the reader keeps now and then
    Halfway,        // halfway points, exact, one unit off, with trailing zeros, nudged from far out
    ExactValues,    // every digit of an extended number, and one unit in the last digit off it
    RangeEnds,      // near the overflow threshold, the smallest subnormal and the smallest normal, and
                    // random digits at the scale of the largest value and of the subnormals
    RunsOfZerosAndNines, // 1000...0001, 999...9, 4999...9, 5000...0001 at any scale
};

constexpr long double kLargest = std::numeric_limits<long double>::max();
constexpr long double kSmallestNormal = 0x1p-16382L;

// The lead of a value: it lies in [10^(lead - 1), 10^lead). Values from 10^-4952 to 10^4934
// cover everything between "rounds to 0" and "rounds to infinity" with a margin each side.
constexpr int kLowestLead = -4952;
constexpr int kHighestLead = 4935;

std::string RandomDigits(std::mt19937_64 &random, std::size_t count)
{
    std::string digits(count, '0');
    for (char &digit : digits)
        digit = static_cast<char>('0' + random() % 10);
    return digits;
}

int Uniform(std::mt19937_64 &random, int low, int high) // both ends included
{
    return low + static_cast<int>(random() % static_cast<std::uint64_t>(high - low + 1));
}

// Half near 1, where the calculation's numbers are, half over the whole range.
int RandomLead(std::mt19937_64 &random)
{
    return (random() & 1) != 0 ? Uniform(random, -40, 40) : Uniform(random, kLowestLead, kHighestLead);
}

// The exponent that puts the digits' first one (zeros in front count too) at the given lead.
Decimal AtLead(std::string digits, int lead)
{
    const auto size = static_cast<std::int64_t>(digits.size());
    return {std::move(digits), lead - size};
}

// A random extended number >= 0: any normal number, one near 1, a subnormal, or one of the first
// two binades of normals, where the last bit weighs 2^-16445 and halfway points are longest.
long double RandomExtended(std::mt19937_64 &random)
{
    exact::Bits bits;
    bits.significand = random() | exact::kIntegerBit;
    switch (random() % 4) {
    case 0:
        bits.signExponent = static_cast<std::uint16_t>(Uniform(random, 1, exact::kExponentMask - 1));
        break;
    case 1:
        bits.signExponent = static_cast<std::uint16_t>(exact::kExponentBias + Uniform(random, -200, 200));
        break;
    case 2:
        // A subnormal, or zero now and then.
        bits.significand = (random() % 64) == 0 ? 0 : bits.significand >> (1 + random() % 63);
        break;
    default:
        bits.signExponent = static_cast<std::uint16_t>(Uniform(random, 1, 2));
    }
    return exact::ValueOf(bits);
}

// A few units in the last place either way, staying finite and not negative.
long double Nudge(std::mt19937_64 &random, long double x)
{
    const int steps = Uniform(random, -3, 3);
    for (int i = 0; i < std::abs(steps); ++i) {
        const long double next = std::nextafterl(x, steps < 0 ? 0.0L : kLargest);
        x = std::isfinite(next) ? next : x;
    }
    return x;
}

// What is done to an exact decimal d before it is read. Long runs go past the ~11,500 digits the
// reader keeps in a third of the cases.
Decimal Vary(std::mt19937_64 &random, Decimal d)
{
    const std::size_t run = (random() % 3) == 0 ? Uniform(random, 11400, 12500) : Uniform(random, 1, 40);
    switch (random() % 8) {
    case 0:
    case 1:
        return d; // exactly
    case 2:
        exact::Increment(d.digits);
        return d;
    case 3:
        exact::Decrement(d.digits);
        return d;
    case 4: // trailing zeros
        d.digits.append(run, '0');
        d.exponent -= static_cast<std::int64_t>(run);
        return d;
    case 5: // a little above: zeros, then a 1
        d.digits.append(run, '0');
        d.digits += '1';
        d.exponent -= static_cast<std::int64_t>(run) + 1;
        return d;
    case 6: // a little below: one less in the last digit, then nines
        exact::Decrement(d.digits);
        d.digits.append(run, '9');
        d.exponent -= static_cast<std::int64_t>(run);
        return d;
    default: // leading zeros
        d.digits.insert(0, run, '0');
        return d;
    }
}

Decimal Draw(Source source, std::mt19937_64 &random)
{
    switch (source) {
    case Source::ShortDigits:
        return AtLead(RandomDigits(random, Uniform(random, 1, 19)), RandomLead(random));
    case Source::LongDigits: {
        const std::size_t length = (random() % 8) == 0 ? Uniform(random, 600, 12500) : Uniform(random, 20, 600);
        return AtLead(RandomDigits(random, length), RandomLead(random));
    }
    case Source::Halfway: {
        long double x = RandomExtended(random);
        if (x == kLargest) // its halfway point above is the overflow threshold: fine, but rare here
            x = std::nextafterl(x, 0);
        return Vary(random, exact::HalfwayAbove(x));
    }
    case Source::ExactValues: {
        const long double x = RandomExtended(random);
        return x == 0 ? Decimal{"0", 0} : Vary(random, exact::ExactDecimal(x));
    }
    case Source::RangeEnds: {
        if ((random() % 3) == 0) {
            // Random digits at the top lead, where the largest value is, or among the subnormals.
            const int lead = (random() & 1) != 0 ? Uniform(random, 4932, 4934) : Uniform(random, -4952, -4930);
            const std::size_t length = (random() % 8) == 0 ? Uniform(random, 40, 12500) : Uniform(random, 1, 40);
            return AtLead(RandomDigits(random, length), lead);
        }
        const long double ends[] = {kLargest, 0x1p-16445L, 0.0L, kSmallestNormal, 2 * kSmallestNormal};
        const long double x = Nudge(random, ends[random() % std::size(ends)]);
        if ((random() & 1) != 0)
            return Vary(random, exact::HalfwayAbove(x));
        return x == 0 ? Decimal{"0", 0} : Vary(random, exact::ExactDecimal(x));
    }
    case Source::RunsOfZerosAndNines: {
        const std::size_t run = (random() % 4) == 0 ? Uniform(random, 1000, 13000) : Uniform(random, 1, 60);
        std::string digits;
        switch (random() % 4) {
        case 0: digits = "1" + std::string(run, '0') + "1"; break;
        case 1: digits = std::string(run, '9'); break;
        case 2: digits = "4" + std::string(run, '9'); break;
        default: digits = "5" + std::string(run, '0') + "1";
        }
        return AtLead(std::move(digits), RandomLead(random));
    }
    }
    return {};
}

QString Shown(const Decimal &d)
{
    const std::string head = d.digits.substr(0, 60);
    return QStringLiteral("%1%2 (%3 digits) E%4")
        .arg(QString::fromStdString(head), d.digits.size() > head.size() ? QStringLiteral("...") : QString())
        .arg(d.digits.size())
        .arg(d.exponent);
}

QString ShownFields(std::uint64_t significand, std::uint16_t signExponent)
{
    return QStringLiteral("%1:%2").arg(signExponent, 4, 16, QLatin1Char('0')).arg(significand, 16, 16, QLatin1Char('0'));
}

} // namespace

Q_DECLARE_METATYPE(Source)

class TestDecimalReadingDifferential : public QObject {
    Q_OBJECT

private slots:
    void sameBitsAsTheCLibrary_data();
    void sameBitsAsTheCLibrary();
};

void TestDecimalReadingDifferential::sameBitsAsTheCLibrary_data()
{
    QTest::addColumn<Source>("source");
    QTest::addColumn<int>("count");
    QTest::addColumn<quint64>("seed");
    QTest::newRow("short digit strings") << Source::ShortDigits << 200000 << quint64{1};
    QTest::newRow("long digit strings") << Source::LongDigits << 20000 << quint64{2};
    QTest::newRow("halfway points and their neighbours") << Source::Halfway << 40000 << quint64{3};
    QTest::newRow("exact values and their neighbours") << Source::ExactValues << 20000 << quint64{4};
    QTest::newRow("the ends of the range") << Source::RangeEnds << 20000 << quint64{5};
    QTest::newRow("runs of zeros and nines") << Source::RunsOfZerosAndNines << 20000 << quint64{6};
}

void TestDecimalReadingDifferential::sameBitsAsTheCLibrary()
{
    QFETCH(Source, source);
    QFETCH(int, count);
    QFETCH(quint64, seed);
    count = std::max(1, static_cast<int>(count * testsupport::TestFraction()));
    std::mt19937_64 random(seed);
    int mismatches = 0;
    for (int i = 0; i < count; ++i) {
        const Decimal d = Draw(source, random);
        const calc::extended80::Fields read = calc::ReadDecimalExactly(d.digits, d.exponent);
        const exact::Bits expected = exact::BitsOf(platform::ReadDecimal(d.digits, d.exponent));
        if (read.significand == expected.significand && read.signExponent == expected.signExponent)
            continue;
        if (++mismatches <= 5)
            qWarning().noquote() << "case" << i << Shown(d) << "read" << ShownFields(read.significand, read.signExponent)
                                 << "the C library" << ShownFields(expected.significand, expected.signExponent);
    }
    QCOMPARE(mismatches, 0);
}

QTEST_GUILESS_MAIN(TestDecimalReadingDifferential)
#include "tst_decimalreadingdifferential.moc"
