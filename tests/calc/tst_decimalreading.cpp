// ReadDecimalExactly on the cases that decide correct rounding: the ends of the range, the
// subnormals, halfway points spelled out in all their digits and one unit in the last digit either
// side, digits beyond those the reader keeps, and exponents at the ends of their type. Every
// expectation is an extended number written as a literal or built by the exact reference.
#include "DecimalReading.h"
#include "ExactDecimal.h"
#include "HalfwayPoints.h"
#include "ExtendedLiterals.h"

#include <QTest>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using exact::Decimal;

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(exact::Bits)

namespace {

using exact::Bits;

// A literal as the fields of the nearest extended number (ExtendedLiterals.h).
Bits operator""_b(const char *literal) { return testsupport::LiteralBits(literal); }

constexpr Bits kLargest{~std::uint64_t{0}, 0x7FFE};
constexpr Bits kSmallestSubnormal{1, 0};
constexpr Bits kSmallestNormal{exact::kIntegerBit, 1};
constexpr Bits kZero{0, 0};

Decimal Exact(Bits x) { return exact::ExactDecimal(x); }

Decimal PlusOneInLastDigit(Decimal d)
{
    exact::Increment(d.digits);
    return d;
}

Decimal MinusOneInLastDigit(Decimal d)
{
    exact::Decrement(d.digits);
    return d;
}

// The same value with `count` zeros more at the end.
Decimal WithZeros(Decimal d, std::size_t count)
{
    d.digits.append(count, '0');
    d.exponent -= static_cast<std::int64_t>(count);
    return d;
}

// A little above d: `zeros` zeros, then a 1, after its digits.
Decimal JustAbove(Decimal d, std::size_t zeros)
{
    d.digits.append(zeros, '0');
    d.digits += '1';
    d.exponent -= static_cast<std::int64_t>(zeros) + 1;
    return d;
}

// A little below d: its last digit one less, then `nines` nines.
Decimal JustBelow(Decimal d, std::size_t nines)
{
    exact::Decrement(d.digits);
    d.digits.append(nines, '9');
    d.exponent -= static_cast<std::int64_t>(nines);
    return d;
}

QString Describe(Bits bits)
{
    return QStringLiteral("significand %1, sign and exponent %2")
        .arg(bits.significand, 16, 16, QLatin1Char('0'))
        .arg(bits.signExponent, 4, 16, QLatin1Char('0'));
}

} // namespace

class TestDecimalReading : public QObject {
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
};

void TestDecimalReading::reads_data()
{
    QTest::addColumn<std::string>("digits");
    QTest::addColumn<qint64>("exponent");
    QTest::addColumn<Bits>("expected");

    const auto row = [](const char *name, const Decimal &d, Bits expected) {
        QTest::newRow(name) << d.digits << static_cast<qint64>(d.exponent) << expected;
    };
    constexpr Bits inf{exact::kIntegerBit, exact::kExponentMask};
    constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
    // The reader keeps some eleven and a half thousand significant digits; these go past them.
    constexpr std::size_t kPastKept = 12000;

    // Plain values and the shapes of the digit string.
    row("a half", {"5", -1}, 0.5_b);
    row("leading zeros mean nothing", {"0000005", -1}, 0.5_b);
    row("trailing zeros scale the value", {"120000", -4}, 12.0_b);
    row("zero", {"0", 0}, kZero);
    row("zeros with a huge exponent stay zero", {"0000", kInt64Max}, kZero);
    row("zeros with a hugely negative exponent", {"0", kInt64Min}, kZero);
    row("one tenth rounds down", {"1", -1}, 0.1_b);
    row("2^64 - 1 needs 64 bits and is exact", {"18446744073709551615", 0}, 18446744073709551615.0_b);
    row("twenty digits, exact as a product of powers of two", {"36893488147419103232", 0}, 0x1p65_b);

    // The exponent's own range: no overflow of the sum of exponent and length.
    row("exponent at the top of its type", {"1", kInt64Max}, inf);
    row("exponent at the bottom of its type", {"1", kInt64Min}, kZero);
    row("many digits, exponent at the bottom of its type", {std::string(5000, '7'), kInt64Min}, kZero);
    row("1E5000", {"1", 5000}, inf);
    row("1E-5000", {"1", -5000}, kZero);

    // Halfway between integers of 65 bits: ties go to the even significand.
    row("2^64 + 1 ties down to 2^64", {"18446744073709551617", 0}, 0x1p64_b);
    row("2^64 + 3 ties up to 2^64 + 4", {"18446744073709551619", 0}, 0x1.0000000000000004p64_b);
    row("2^64 + 1 and a 1 beyond the kept digits rounds up", JustAbove({"18446744073709551617", 0}, kPastKept),
        0x1.0000000000000002p64_b);
    row("2^64 + 1 less a little, beyond the kept digits", JustBelow({"18446744073709551617", 0}, kPastKept),
        0x1p64_b);
    row("1 + 2^-64 ties to 1", exact::HalfwayAbove(1.0_b), 1.0_b);
    row("1 + 2^-64 and one unit in the last digit more", PlusOneInLastDigit(exact::HalfwayAbove(1.0_b)),
        0x1.0000000000000002p0_b);
    row("twenty thousand nines after the point round to 1", {std::string(20000, '9'), -20000}, 1.0_b);
    row("a 1 after twenty thousand zeros stays 1", JustAbove({"1", 0}, 20000), 1.0_b);

    // The top of the range.
    const Decimal threshold = exact::HalfwayAbove(kLargest);
    row("the largest value, all its digits", Exact(kLargest), kLargest);
    row("the overflow threshold ties to infinity", threshold, inf);
    row("one unit in the last digit below the threshold", MinusOneInLastDigit(threshold), kLargest);
    row("a little below the threshold, beyond the kept digits", JustBelow(threshold, kPastKept), kLargest);
    row("the threshold with trailing zeros past the kept digits", WithZeros(threshold, kPastKept), inf);
    row("10^4932 is finite", {"1", 4932}, 1e4932_b);
    row("2 * 10^4932 overflows", {"2", 4932}, inf);
    row("4933 nines: the integer below 10^4933", {std::string(4933, '9'), 0}, inf);

    // The subnormals and the bottom of the normal range.
    const Decimal halfSmallest = exact::HalfwayAbove(kZero);
    row("the smallest subnormal, all its digits", Exact(kSmallestSubnormal), kSmallestSubnormal);
    row("2E-4951 rounds to the smallest subnormal", {"2", -4951}, kSmallestSubnormal);
    row("1.9E-4951 is above half the smallest subnormal", {"19", -4952}, kSmallestSubnormal);
    row("1.8E-4951 is below half the smallest subnormal", {"18", -4952}, kZero);
    row("half the smallest subnormal ties to zero", halfSmallest, kZero);
    row("half the smallest subnormal and one unit more", PlusOneInLastDigit(halfSmallest), kSmallestSubnormal);
    row("half the smallest subnormal and a 1 beyond the kept digits", JustAbove(halfSmallest, kPastKept),
        kSmallestSubnormal);
    row("half the smallest subnormal, trailing zeros past the kept digits", WithZeros(halfSmallest, kPastKept),
        kZero);
    row("three halves of the smallest subnormal tie up to two", exact::HalfwayAbove(kSmallestSubnormal),
        Bits{2, 0});
    row("five halves of the smallest subnormal tie down to two", exact::HalfwayAbove(Bits{2, 0}),
        Bits{2, 0});
    constexpr Bits largestSubnormal{~std::uint64_t{0} >> 1, 0};
    const Decimal intoNormal = exact::HalfwayAbove(largestSubnormal);
    row("the largest subnormal, all its digits", Exact(largestSubnormal), largestSubnormal);
    row("the smallest normal, all its digits", Exact(kSmallestNormal), kSmallestNormal);
    row("halfway from the largest subnormal ties up into the normals", intoNormal, kSmallestNormal);
    row("one unit below halfway into the normals", MinusOneInLastDigit(intoNormal), largestSubnormal);
    row("a little below halfway into the normals, beyond the kept digits", JustBelow(intoNormal, kPastKept),
        largestSubnormal);
    // The longest halfway points: odd multiples of 2^-16446 with 65 bits, at the top of the first
    // binade of normals, below 2^-16381.
    constexpr Bits topOfFirstBinade{~std::uint64_t{0}, 1};
    constexpr Bits twiceSmallestNormal{exact::kIntegerBit, 2};
    const Decimal longest = exact::HalfwayAbove(topOfFirstBinade);
    row("the longest halfway point ties up into the second binade", longest, twiceSmallestNormal);
    row("one unit below the longest halfway point", MinusOneInLastDigit(longest), topOfFirstBinade);
    row("the longest halfway point and a 1 beyond the kept digits", JustAbove(longest, kPastKept),
        twiceSmallestNormal);
    constexpr Bits belowTop{~std::uint64_t{0} - 1, 1};
    row("a long halfway point ties to the even neighbour below", exact::HalfwayAbove(belowTop), belowTop);
    row("a long halfway point and one unit more", PlusOneInLastDigit(exact::HalfwayAbove(belowTop)),
        topOfFirstBinade);
}

void TestDecimalReading::reads()
{
    QFETCH(std::string, digits);
    QFETCH(qint64, exponent);
    QFETCH(Bits, expected);
    QCOMPARE(Describe(testsupport::BitsOfFields(calc::ReadDecimalExactly(digits, exponent))), Describe(expected));
}

QTEST_GUILESS_MAIN(TestDecimalReading)
#include "tst_decimalreading.moc"
