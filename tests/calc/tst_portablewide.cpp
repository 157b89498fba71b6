// The core's portable 128-bit integer against the compiler's unsigned __int128, where the target
// has both: every operation the core uses on a table of the cases where two-halves arithmetic goes
// wrong (carries and borrows between the halves, the ends of the range, the shifts across 64, the
// divisions whose digit estimates need correcting) and on seeded random pairs of every shape. On a
// target without the built-in type (32-bit x86 and ARM) those comparisons say so and skip, and the
// division is still held to its definition: a = q * b + r with r < b.
#include "PortableWide.h"

#include <QTest>

#include <array>
#include <cstdint>
#include <random>
#include <string>

using calc::PortableWide;

Q_DECLARE_METATYPE(PortableWide)

namespace {

// The header's own examples, worked out by the compiler: the type must serve constant expressions.
static_assert(PortableWide{~0ULL} * ~0ULL == PortableWide::FromHalves(~0ULL - 1, 1));
static_assert((PortableWide{1} << 64) / 3 == 0x5555555555555555 && (PortableWide{1} << 64) % 3 == 1);
static_assert(PortableWide{0} - 1 == PortableWide::FromHalves(~0ULL, ~0ULL) && PortableWide{-1} == PortableWide{0} - 1);
static_assert(PortableWide::FromHalves(1, 0) > PortableWide{~0ULL} && static_cast<std::uint64_t>(PortableWide{0} - 1) == ~0ULL);

constexpr std::uint64_t kAll = ~std::uint64_t{0};
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

PortableWide W(std::uint64_t high, std::uint64_t low) { return PortableWide::FromHalves(high, low); }

std::string Hex(PortableWide value)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 124; shift >= 0; shift -= 4) {
        text += kDigits[static_cast<unsigned>(value >> shift) & 0xF];
        if (shift == 64)
            text += '_';
    }
    return text;
}

// Where the compiler has the built-in type, the portable one is held to it.
#if TELESCOPE_HAS_INT128
// Every result of the pair, in one line, so that a mismatch names the operation and the operands.
struct Results {
    std::array<PortableWide, 10> values;
    int order;

    bool operator==(const Results &) const = default;
};

constexpr const char *kOperationNames[] = {"+", "-", "*", "/", "%", "&", "|", "^", "<<", ">>"};

std::string Describe(const Results &results)
{
    std::string text;
    for (std::size_t i = 0; i < results.values.size(); ++i)
        text += std::string(kOperationNames[i]) + " " + Hex(results.values[i]) + "\n";
    return text + "<=> " + std::to_string(results.order);
}

// The shift count the pair is shifted by: b's lowest seven bits, every count from 0 to 127.
int ShiftOf(PortableWide b) { return static_cast<int>(static_cast<unsigned>(b) & 127); }

Results OfPortable(PortableWide a, PortableWide b)
{
    const int shift = ShiftOf(b);
    const auto order = a <=> b;
    return {{a + b, a - b, a * b, b != 0 ? a / b : 0, b != 0 ? a % b : 0, a & b, a | b, a ^ b, a << shift, a >> shift},
            order < 0 ? -1 : order > 0 ? 1 : 0};
}

using BuiltIn = unsigned __int128;

BuiltIn ToBuiltIn(PortableWide value) { return BuiltIn{value.High()} << 64 | value.Low(); }
PortableWide FromBuiltIn(BuiltIn value)
{
    return PortableWide::FromHalves(static_cast<std::uint64_t>(value >> 64), static_cast<std::uint64_t>(value));
}

Results OfBuiltIn(PortableWide pa, PortableWide pb)
{
    const BuiltIn a = ToBuiltIn(pa), b = ToBuiltIn(pb);
    const int shift = ShiftOf(pb);
    Results results{{FromBuiltIn(a + b), FromBuiltIn(a - b), FromBuiltIn(a * b), FromBuiltIn(b != 0 ? a / b : 0),
                     FromBuiltIn(b != 0 ? a % b : 0), FromBuiltIn(a & b), FromBuiltIn(a | b), FromBuiltIn(a ^ b),
                     FromBuiltIn(a << shift), FromBuiltIn(a >> shift)},
                    a < b ? -1 : a > b ? 1 : 0};
    return results;
}
#endif

// Empty where the quotient and remainder of a / b are what they must be: a = q * b + r, r < b.
std::string DivisionFault(PortableWide a, PortableWide b)
{
    const PortableWide q = a / b, r = a % b;
    if (r >= b)
        return "remainder " + Hex(r) + " not below the divisor";
    // q * b + r = a with no wrap: q * b cannot pass a, and q <= a / b bounds it within 128 bits.
    if (q != 0 && b > (PortableWide{0} - 1) / q)
        return "quotient " + Hex(q) + " times the divisor passes 2^128";
    if (q * b + r != a)
        return "quotient " + Hex(q) + " and remainder " + Hex(r) + " do not give the dividend back";
    return {};
}

// 64-bit halves of the shapes that go wrong: zero, small, powers of two and their neighbours,
// runs of ones, uniform; the divisor's digit estimates are hardest for a top half just past a
// power of two and a dividend just below a multiple of it.
std::uint64_t RandomHalf(std::mt19937_64 &random)
{
    const std::uint64_t bits = random();
    const int count = static_cast<int>(random() % 64);
    switch (random() % 6) {
    case 0: return 0;
    case 1: return bits >> (63 - count); // a few bits at the bottom
    case 2: return (std::uint64_t{1} << count) + (random() % 3) - 1; // 2^k - 1, 2^k, 2^k + 1
    case 3: return kAll << count;
    case 4: return kAll >> count;
    default: return bits;
    }
}

} // namespace

class tst_PortableWide : public QObject {
    Q_OBJECT

private:
    void hardCases()
    {
        QTest::addColumn<PortableWide>("a");
        QTest::addColumn<PortableWide>("b");
        QTest::newRow("zero by one") << W(0, 0) << W(0, 1);
        QTest::newRow("one by the largest") << W(0, 1) << W(kAll, kAll);
        QTest::newRow("the largest by itself") << W(kAll, kAll) << W(kAll, kAll);
        QTest::newRow("the largest by one") << W(kAll, kAll) << W(0, 1);
        QTest::newRow("carry out of the low half") << W(0, kAll) << W(0, 1);
        QTest::newRow("carry through both halves") << W(kAll, kAll) << W(0, 1);
        QTest::newRow("borrow into the high half") << W(1, 0) << W(0, 1);
        QTest::newRow("64-bit squares overflow the low half") << W(0, kAll) << W(0, kAll);
        QTest::newRow("cross terms reach only the high half") << W(kAll, kAll) << W(kAll, kAll);
        QTest::newRow("2^127 by 2") << W(kTop, 0) << W(0, 2);
        QTest::newRow("high half below a 64-bit divisor") << W(0x1234, 0x5678) << W(0, 0xFFFFFFFFFFFF0000);
        QTest::newRow("high half equal to the divisor") << W(0xDEADBEEF, 7) << W(0, 0xDEADBEEF);
        QTest::newRow("high half above the divisor") << W(kAll, kAll) << W(0, 3);
        QTest::newRow("divisor of 32 bits") << W(kAll, 0) << W(0, 0xFFFFFFFF);
        QTest::newRow("divisor of 33 bits") << W(kAll, 0) << W(0, 0x100000001);
        QTest::newRow("divisor just above 2^63") << W(0x7FFFFFFFFFFFFFFF, 0xFFFFFFFF00000000) << W(0, 0x8000000000000001);
        QTest::newRow("divisor with a low digit of all ones") << W(0x7FFFFFFF, 0xFFFFFFFE00000000) << W(0, 0x80000000FFFFFFFF);
        QTest::newRow("first digit estimate corrected twice")
            << W(0xA31BFC2669AFAF01, 0xB01C57D6458DE429) << W(0, 0xAB47D90BFFFFFFFF);
        QTest::newRow("second digit estimate corrected twice")
            << W(0x00007FDA1A1D9591, 0xCF67F15A3D724DB1) << W(0, 0xDEF94CF6FFFFFFFF);
        QTest::newRow("quotient 2^64 - 1") << W(0xFFFFFFFFFFFFFFFE, 1) << W(0, kAll);
        QTest::newRow("divisor of 65 bits") << W(kAll, kAll) << W(1, 0);
        QTest::newRow("divisor of 65 bits, low half all ones") << W(kAll, kAll) << W(1, kAll);
        QTest::newRow("divisor with its top bit set") << W(kAll, kAll) << W(kTop, 1);
        QTest::newRow("dividend below a 128-bit divisor") << W(kTop, 0) << W(kTop, 1);
        QTest::newRow("equal 128-bit numbers") << W(0x0123456789ABCDEF, 0xFEDCBA9876543210)
                                               << W(0x0123456789ABCDEF, 0xFEDCBA9876543210);
        QTest::newRow("divisor of 128 bits, quotient 1") << W(0xFFFFFFFFFFFFFFFF, 0) << W(0x8000000000000000, kAll);
        QTest::newRow("divisor of 97 bits") << W(0x7FFFFFFFFFFFFFFF, kAll) << W(0x100000000, 1);
        QTest::newRow("divisor of 78 bits, quotient estimate one too low")
            << W(0x0000098D462C4EA0, 0xE36F837B19707512) << W(0x275C, 0x48840C169F64A1FC);
        QTest::newRow("shift by 63") << W(0x8000000000000001, 3) << W(0, 63);
        QTest::newRow("shift by 64") << W(0x8000000000000001, 3) << W(0, 64);
        QTest::newRow("shift by 65") << W(0x8000000000000001, 3) << W(0, 65);
        QTest::newRow("shift by 127") << W(kAll, kAll) << W(0, 127);
        QTest::newRow("shift by 0") << W(5, 6) << W(1, 128);
        QTest::newRow("high halves decide the order") << W(1, 0) << W(0, kAll);
        QTest::newRow("low halves decide the order") << W(7, 1) << W(7, 2);
    }

private slots:
    void againstBuiltIn_data() { hardCases(); }
    void againstBuiltIn()
    {
#if TELESCOPE_HAS_INT128
        QFETCH(PortableWide, a);
        QFETCH(PortableWide, b);
        QCOMPARE(Describe(OfPortable(a, b)), Describe(OfBuiltIn(a, b)));
        QCOMPARE(Describe(OfPortable(b, a)), Describe(OfBuiltIn(b, a)));
#else
        QSKIP("This target has no working unsigned __int128 to compare with");
#endif
    }

    void randomAgainstBuiltIn()
    {
#if TELESCOPE_HAS_INT128
        std::mt19937_64 random(20270103);
        for (int i = 0; i < 1000000; ++i) {
            const PortableWide a = W(RandomHalf(random), RandomHalf(random));
            const PortableWide b = W(RandomHalf(random), RandomHalf(random));
            const Results portable = OfPortable(a, b), builtIn = OfBuiltIn(a, b);
            if (portable != builtIn)
                QFAIL(qPrintable(QString::fromStdString("a = " + Hex(a) + ", b = " + Hex(b) + "\nportable:\n" +
                                                        Describe(portable) + "\nbuilt-in:\n" + Describe(builtIn))));
        }
#else
        QSKIP("This target has no working unsigned __int128 to compare with");
#endif
    }

    void divisionIdentity_data() { hardCases(); }
    void divisionIdentity()
    {
        QFETCH(PortableWide, a);
        QFETCH(PortableWide, b);
        QCOMPARE(DivisionFault(a, b), std::string());
        if (a != 0)
            QCOMPARE(DivisionFault(b, a), std::string());
    }

    void randomDivisionIdentity()
    {
        std::mt19937_64 random(20270104);
        for (int i = 0; i < 1000000; ++i) {
            const PortableWide a = W(RandomHalf(random), RandomHalf(random));
            PortableWide b = W(RandomHalf(random), RandomHalf(random));
            if (b == 0)
                b = 1;
            const std::string fault = DivisionFault(a, b);
            if (!fault.empty())
                QFAIL(qPrintable(QString::fromStdString(Hex(a) + " / " + Hex(b) + ": " + fault)));
        }
    }

    // The conversions as the built-in type has them: a negative integer wraps modulo 2^128, a
    // narrowing keeps the low bits, bool asks for any bit.
    void conversions()
    {
        QCOMPARE(Hex(PortableWide{-1}), Hex(W(kAll, kAll)));
        QCOMPARE(Hex(PortableWide{std::int64_t{-2}}), Hex(W(kAll, kAll - 1)));
        QCOMPARE(Hex(PortableWide{-1} + 2), Hex(W(0, 1)));
        QCOMPARE(static_cast<std::uint32_t>(W(1, 0x1234567887654321)), std::uint32_t{0x87654321});
        QCOMPARE(static_cast<std::uint64_t>(W(kAll, 42)), std::uint64_t{42});
        QVERIFY(static_cast<bool>(W(1, 0)));
        QVERIFY(!static_cast<bool>(W(0, 0)));
        PortableWide counter = W(0, kAll);
        QCOMPARE(Hex(++counter), Hex(W(1, 0)));
        QCOMPARE(Hex(--counter), Hex(W(0, kAll)));
    }
};

QTEST_GUILESS_MAIN(tst_PortableWide)
#include "tst_portablewide.moc"
