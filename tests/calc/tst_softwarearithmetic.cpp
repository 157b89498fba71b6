// The software arithmetic against the x87 unit, on the same operands: every result's 80 bits and
// every error, kind and text, compared. A full run draws 10^7 operand pairs for each of Add, Sub,
// Mul and Div: half of them uniform bit patterns, half from the cases where software arithmetic goes
// wrong (zeros, subnormals, the ends of the range, infinities, NaNs, results exactly halfway
// between two neighbours or at the overflow and underflow thresholds, long runs of ones or zeros,
// exact quotients). Each pair is also compared both ways with == < <= > >= !=, negated, and its
// bits converted as integers. The encodings the x87 no longer supports stay out of the comparison;
// what the software does with them is checked on its own, as SoftwareArithmetic.h describes it.
#include "ArithmeticOutcome.h"
#include "Errors.h"
#include "ExtendedQtTest.h"
#include "LongDouble.h"
#include "SoftwareArithmetic.h"
#include "TestSupport.h"
#include "Wide.h"
#include "X87Arithmetic.h"

#include <QTest>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

using namespace calc;
using namespace calc::extended80;

namespace {

enum class Operation { Add, Sub, Mul, Div };

enum class Source {
    Uniform,    // any sign, exponent field and significand of a supported encoding
    Special,    // zeros, subnormals, the smallest normal, the largest finite, infinities, NaNs
    Runs,       // significands of long runs of ones or zeros, few significant bits
    Halfway,    // the exact result halfway between two neighbours, or just off it
    Thresholds, // results at the overflow and underflow thresholds
    Exact,      // exact quotients and products, cancellation in sums
};

struct Pair {
    Fields a, b;
};

using Outcome = testsupport::ArithmeticOutcome;
using testsupport::Capture;
using testsupport::Describe;
using testsupport::Hex;

Outcome OnX87(Operation operation, Pair p)
{
    const long double a = x87::FromFields(p.a), b = x87::FromFields(p.b);
    return Capture([&] {
        switch (operation) {
        case Operation::Add: return x87::FieldsOf(x87::Add(a, b));
        case Operation::Sub: return x87::FieldsOf(x87::Sub(a, b));
        case Operation::Mul: return x87::FieldsOf(x87::Mul(a, b));
        case Operation::Div: return x87::FieldsOf(x87::Div(a, b));
        }
        return Fields{0, 0};
    });
}

Outcome InSoftware(Operation operation, Pair p)
{
    const software::Extended a = software::FromFields(p.a), b = software::FromFields(p.b);
    return Capture([&] {
        switch (operation) {
        case Operation::Add: return software::Add(a, b).Fields();
        case Operation::Sub: return software::Sub(a, b).Fields();
        case Operation::Mul: return software::Mul(a, b).Fields();
        case Operation::Div: return software::Div(a, b).Fields();
        }
        return Fields{0, 0};
    });
}

// The comparisons as six bits, in the order == != < <= > >=.
template <class Number>
unsigned Comparisons(Number a, Number b)
{
    return unsigned(a == b) | unsigned(a != b) << 1 | unsigned(a < b) << 2 | unsigned(a <= b) << 3 |
           unsigned(a > b) << 4 | unsigned(a >= b) << 5;
}

class Draw {
public:
    explicit Draw(std::uint64_t stream) : random_(stream) {}

    std::uint64_t Bits() { return random_(); }
    int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
    bool Coin() { return (random_() & 1) != 0; }

    std::uint16_t Sign() { return Coin() ? kSignMask : 0; }

    // A supported encoding from uniform bits: the integer bit follows the exponent field.
    Fields Pattern()
    {
        Fields f{Bits(), static_cast<std::uint16_t>(Bits())};
        if (f.ExponentField() == 0)
            f.significand &= ~kIntegerBit;
        else
            f.significand |= kIntegerBit;
        return f;
    }

    Fields Finite(int field) { return {Bits() | kIntegerBit, static_cast<std::uint16_t>(field | Sign())}; }

    Fields Special()
    {
        Fields f;
        switch (Below(10)) {
        case 0: f = kPositiveZero; break;
        case 1: f = {Bits() >> (1 + Below(63)), 0}; break; // subnormal (or zero)
        case 2: f = {~std::uint64_t{0} >> 1, 0}; break;    // largest subnormal
        case 3: f = Coin() ? kSmallestNormal : Fields{kIntegerBit | (Bits() >> (1 + Below(63))), 1}; break;
        case 4: f = Coin() ? kLargestFinite : Fields{~std::uint64_t{0} << Below(64), kMaxFiniteField}; break;
        case 5: f = kPositiveInfinity; break;
        case 6: f = {kIntegerBit | kQuietBit | (Bits() >> (2 + Below(62))), kExponentMask}; break; // quiet NaN
        case 7: f = {kIntegerBit | (Bits() >> (2 + Below(62))) | 1, kExponentMask}; break;         // signalling
        case 8: f = kDefaultNaN; break;
        default: f = kSmallestSubnormal;
        }
        return {f.significand, static_cast<std::uint16_t>(f.signExponent | Sign())};
    }

    // A significand of runs: ones from one bit to another among zeros, or the reverse, or a few
    // leading bits and nothing after.
    std::uint64_t RunSignificand()
    {
        const int from = Below(64), to = Below(64);
        const int low = std::min(from, to), high = std::max(from, to);
        const std::uint64_t run = (high == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (high + 1)) - 1) &
                                  ~((std::uint64_t{1} << low) - 1);
        switch (Below(3)) {
        case 0: return run | kIntegerBit;
        case 1: return ~run | kIntegerBit;
        default: {
            const int kept = 1 + Below(64);
            return (Bits() | kIntegerBit) & (kept == 64 ? ~std::uint64_t{0} : ~(~std::uint64_t{0} >> kept));
        }
        }
    }

    // A significand of `bits` significant bits, the last of them set, as an integer.
    std::uint64_t OddOfBits(int bits)
    {
        if (bits >= 64)
            return Bits() | kIntegerBit | 1;
        return ((Bits() & ((std::uint64_t{1} << bits) - 1)) | std::uint64_t{1} << (bits - 1)) | 1;
    }

    // Fields of integer * 2^power for an integer of up to 64 bits, normal or subnormal, exactly;
    // false where it is out of range or needs rounding.
    static bool Exactly(std::uint64_t integer, int power, bool negative, Fields &out)
    {
        const int shift = std::countl_zero(integer);
        int field = kExponentBias + kSignificandShift - shift + power;
        std::uint64_t significand = integer << shift;
        if (field > kMaxFiniteField)
            return false;
        if (field < kMinNormalField) {
            const int right = kMinNormalField - field;
            if (right >= 64 || (significand & ((std::uint64_t{1} << right) - 1)) != 0)
                return false;
            significand >>= right;
            field = 0;
        }
        out = {significand, static_cast<std::uint16_t>(field | (negative ? kSignMask : 0))};
        return true;
    }

    Pair Next(Operation operation, Source source)
    {
        switch (source) {
        case Source::Uniform: return {Pattern(), Pattern()};
        case Source::Special: return SpecialPair();
        case Source::Runs: return RunsPair(operation);
        case Source::Halfway: return HalfwayPair(operation);
        case Source::Thresholds: return ThresholdPair(operation);
        case Source::Exact: return ExactPair(operation);
        }
        return {};
    }

private:
    Pair SpecialPair()
    {
        const Fields special = Special();
        Fields other;
        switch (Below(3)) {
        case 0: other = Special(); break;
        case 1: other = Finite(kExponentBias - 40 + Below(80)); break;
        default: other = Pattern();
        }
        return Coin() ? Pair{special, other} : Pair{other, special};
    }

    Pair RunsPair(Operation operation)
    {
        // Sums need exponents close together for the runs to meet; products and quotients any
        // exponents that keep most results in range.
        const int spread = operation == Operation::Add || operation == Operation::Sub ? 70 : 8000;
        const int field = kExponentBias - spread / 2 + Below(spread);
        const int other = std::clamp(field - spread / 2 + Below(spread), 1, kMaxFiniteField);
        return {{RunSignificand(), static_cast<std::uint16_t>(field | Sign())},
                {RunSignificand(), static_cast<std::uint16_t>(other | Sign())}};
    }

    Pair HalfwayPair(Operation operation)
    {
        switch (operation) {
        case Operation::Add:
        case Operation::Sub: {
            // A sum S of 65 significant bits, the last set, split into a (S with its low j bits
            // cleared, at most 64 bits left) and b (those j bits): a + b = S lies halfway between
            // two neighbours. Sub gets -b.
            const calc::Wide sum = calc::Wide{Bits() | kIntegerBit} << 1 | 1;
            const int j = 1 + Below(64);
            const std::uint64_t high = static_cast<std::uint64_t>(sum >> j);
            const std::uint64_t low = static_cast<std::uint64_t>(sum & ((calc::Wide{1} << j) - 1));
            const int power = 200 + Below(kMaxFiniteField - 400) - kExponentBias - 64; // S * 2^power is normal
            const bool negative = Coin();
            Fields a{}, b{};
            if (!Exactly(high, power + j, negative, a) ||
                !Exactly(low, power, negative != (operation == Operation::Sub), b))
                return {Pattern(), Pattern()};
            return Coin() ? Pair{a, b} : Pair{b, a};
        }
        case Operation::Mul: {
            // Odd factors of k and 66 - k or 65 - k bits: a product of 65 or 64 bits, halfway or
            // exact, placed either in the normal range or so that its last bit falls just below a
            // subnormal's, where it lies halfway between two subnormals or one below.
            const int k = 1 + Below(64);
            const std::uint64_t x = OddOfBits(k), y = OddOfBits(std::max(1, std::min(64, 65 - k + Below(2))));
            const bool negative = Coin();
            int px, py;
            if (Coin()) {
                px = -Below(60);
                py = -Below(60);
            } else {
                // The product's last bit at 2^-16446, half the smallest subnormal, or just above.
                px = -8000 - Below(100);
                py = -16446 - px + Below(3);
            }
            Fields a{}, b{};
            if (!Exactly(x, px, negative, a) || !Exactly(y, py, Coin(), b))
                return {Pattern(), Pattern()};
            return {a, b};
        }
        case Operation::Div: {
            // A quotient cannot lie halfway in the normal range (its odd part would need more bits
            // than a dividend has), but it can among the subnormals: q = an odd number scaled so
            // that its last bit is half the smallest subnormal, a = q * b exactly. Or a dividend
            // rounded from a 65-bit q * b, whose quotient lies just off halfway.
            if (Coin()) {
                const int qBits = 1 + Below(32), bBits = 1 + Below(64 - qBits);
                const std::uint64_t q = OddOfBits(qBits), d = OddOfBits(bBits);
                const int pb = 1 + Below(200); // a's last bit then on the subnormals' grid or above
                Fields a{}, b{};
                if (!Exactly(q * d, -16446 + pb + Below(3), Coin(), a) || !Exactly(d, pb, Coin(), b))
                    return {Pattern(), Pattern()};
                return {a, b};
            }
            // q = 2^64 + qLow, so q * d = d * 2^64 + qLow * d: 128 or 129 bits, the top 64 kept.
            const std::uint64_t qLow = Bits() | 1, d = Bits() | kIntegerBit;
            const calc::Wide lowProduct = calc::Wide{qLow} * d;
            const calc::Wide product = (calc::Wide{d} << 64) + lowProduct;
            const bool carry = product < lowProduct;
            std::uint64_t top = carry ? kIntegerBit | static_cast<std::uint64_t>(product >> 65)
                                      : static_cast<std::uint64_t>(product >> 64);
            if (Coin() && top != ~std::uint64_t{0})
                ++top; // just above rather than just below
            const int field = kExponentBias - 100 + Below(200);
            return {{top, static_cast<std::uint16_t>(field | Sign())},
                    {d, static_cast<std::uint16_t>((field - Below(2)) | Sign())}};
        }
        }
        return {};
    }

    Pair ThresholdPair(Operation operation)
    {
        // Significands that are all ones, one bit, or random: all ones rounds up into the next
        // binade, into the largest value's successor or into the smallest normal.
        const auto significand = [&] {
            switch (Below(3)) {
            case 0: return ~std::uint64_t{0} << Below(3);
            case 1: return kIntegerBit;
            default: return Bits() | kIntegerBit;
            }
        };
        const bool atTop = Coin();
        switch (operation) {
        case Operation::Add:
        case Operation::Sub: {
            // Both near the largest value, or both near the smallest normal (and below it).
            const int field = atTop ? kMaxFiniteField - Below(3) : Below(3);
            const int other = atTop ? kMaxFiniteField - Below(70) : Below(3);
            Fields a{significand(), static_cast<std::uint16_t>(field | Sign())};
            Fields b{significand(), static_cast<std::uint16_t>(other | Sign())};
            if (a.ExponentField() == 0)
                a.significand >>= 1 + Below(3);
            if (b.ExponentField() == 0)
                b.significand >>= 1 + Below(3);
            return {a, b};
        }
        case Operation::Mul:
        case Operation::Div: {
            // The result's field, fa + fb - bias for a product and fa - fb + bias for a quotient,
            // at the largest finite one or just beyond, or from 1 down to 66 below it.
            const int result = atTop ? kMaxFiniteField - 1 + Below(4) : 1 - Below(68);
            const int fa = 1 + Below(kMaxFiniteField);
            const int fb = operation == Operation::Mul ? result - fa + kExponentBias : fa - result + kExponentBias;
            if (fb < 1 || fb > kMaxFiniteField)
                return ThresholdPair(operation);
            return {{significand(), static_cast<std::uint16_t>(fa | Sign())},
                    {significand(), static_cast<std::uint16_t>(fb | Sign())}};
        }
        }
        return {};
    }

    Pair ExactPair(Operation operation)
    {
        switch (operation) {
        case Operation::Add:
        case Operation::Sub: {
            // Near equal magnitudes of opposite effective signs: a few units apart, or in adjacent
            // binades, so that the difference cancels most bits; and equal ones, to +0.
            const Fields a = Finite(1 + Below(kMaxFiniteField));
            Fields b = a;
            switch (Below(3)) {
            case 0: b.significand = (a.significand + Bits() % 9 - 4) | kIntegerBit; break;
            case 1: b.signExponent = static_cast<std::uint16_t>(std::max(1, a.ExponentField() - 1) | (a.signExponent & kSignMask));
                    b.significand = ~std::uint64_t{0} - Bits() % 5; break;
            default: break;
            }
            // Opposite effective signs: for Add, b's sign turned; for Sub, kept.
            if (operation == Operation::Add)
                b.signExponent ^= kSignMask;
            return Coin() ? Pair{a, b} : Pair{b, a};
        }
        case Operation::Mul:
        case Operation::Div: {
            // For Div a = q * d exactly, so a / d = q; for Mul the factors q and d of at most 64
            // bits between them.
            const int qBits = 1 + Below(63);
            const std::uint64_t q = OddOfBits(qBits), d = OddOfBits(1 + Below(64 - qBits));
            const int pq = -qBits - 4000 + Below(8000), pd = -8000 + Below(16000);
            Fields fq{}, fd{}, fa{};
            if (!Exactly(q, pq, Coin(), fq) || !Exactly(d, pd, Coin(), fd) ||
                !Exactly(q * d, pq + pd, (fq.Negative() != fd.Negative()), fa))
                return {Pattern(), Pattern()};
            return operation == Operation::Mul ? Pair{fq, fd} : Pair{fa, fd};
        }
        }
        return {};
    }

    std::mt19937_64 random_;
};

// An encoding the x87 does not support as an operand.
bool Unsupported(Fields f)
{
    const int field = f.ExponentField();
    return (field != 0 && (f.significand & kIntegerBit) == 0) || (field == 0 && (f.significand & kIntegerBit) != 0);
}

} // namespace

Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(calc::extended80::Fields)
Q_DECLARE_METATYPE(Source)

class TestSoftwareArithmetic : public QObject {
    Q_OBJECT

    quint64 pairs_ = 0;

private slots:
    void init() { x87::InitArithmeticMode(); }
    void cleanupTestCase() { qInfo("%llu operand pairs compared with the x87", pairs_); }

    void sameAsX87_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<Source>("source");
        QTest::addColumn<int>("count");

        struct Row {
            Source source;
            const char *name;
            int count;
        };
        // 10^7 pairs an operation: half uniform, half from the hard cases.
        const Row rows[] = {
            {Source::Uniform, "uniform bit patterns", 5000000},
            {Source::Special, "zeros, subnormals, range ends, infinities, NaNs", 1000000},
            {Source::Runs, "significands of long runs of ones or zeros", 1000000},
            {Source::Halfway, "results halfway between neighbours or just off", 1000000},
            {Source::Thresholds, "results at the overflow and underflow thresholds", 1000000},
            {Source::Exact, "exact quotients and products, cancelling sums", 1000000},
        };
        const std::pair<Operation, const char *> operations[] = {
            {Operation::Add, "Add"}, {Operation::Sub, "Sub"}, {Operation::Mul, "Mul"}, {Operation::Div, "Div"}};
        for (const auto &[operation, name] : operations)
            for (const Row &row : rows)
                QTest::addRow("%s: %s", name, row.name) << operation << row.source << row.count;
    }

    // Each pair through both, then compared; the comparisons, negation and the conversion of
    // integers ride along on the same operands.
    void sameAsX87()
    {
        QFETCH(Operation, operation);
        QFETCH(Source, source);
        QFETCH(int, count);
        count = std::max(1, static_cast<int>(count * testsupport::TestFraction()));

        Draw draw(static_cast<std::uint64_t>(operation) * 16 + static_cast<std::uint64_t>(source) + 1);
        int mismatches = 0, compared = 0;
        QString first;
        const auto report = [&](const QString &line) {
            if (++mismatches <= 10)
                first += "\n  " + line;
        };
        for (int i = 0; i < count; ++i) {
            const Pair p = draw.Next(operation, source);
            if (Unsupported(p.a) || Unsupported(p.b))
                continue;
            ++compared;
            const Outcome x87 = OnX87(operation, p), software = InSoftware(operation, p);
            if (!(x87 == software))
                report(QString("%1 %2: x87 %3, software %4")
                           .arg(Hex(p.a), Hex(p.b), Describe(x87), Describe(software)));

            const unsigned x87Order = Comparisons(x87::FromFields(p.a), x87::FromFields(p.b));
            const unsigned softwareOrder = Comparisons(software::FromFields(p.a), software::FromFields(p.b));
            if (x87Order != softwareOrder)
                report(QString("%1 %2 compare as %3 on the x87, %4 in software")
                           .arg(Hex(p.a), Hex(p.b)).arg(x87Order, 6, 2, QChar('0')).arg(softwareOrder, 6, 2, QChar('0')));

            if (!(x87::FieldsOf(-x87::FromFields(p.a)) == (-software::FromFields(p.a)).Fields()))
                report("-" + Hex(p.a) + " differs");

            const std::int64_t integer = static_cast<std::int64_t>(p.a.significand) >> (p.b.significand % 64);
            const std::uint64_t unsignedInteger = p.b.significand >> (p.a.significand % 64);
            if (!(x87::FieldsOf(static_cast<long double>(integer)) == software::Extended(integer).Fields()) ||
                !(x87::FieldsOf(static_cast<long double>(unsignedInteger)) == software::Extended(unsignedInteger).Fields()))
                report(QString("the integers %1 and %2 convert differently").arg(integer).arg(unsignedInteger));
        }
        pairs_ += static_cast<quint64>(compared);
        QVERIFY2(mismatches == 0, qPrintable(QString::number(mismatches) + " mismatches" + first));
        QVERIFY(compared > count / 2);
    }

    // Cases worked out by hand: both implementations give them, so neither can agree with the
    // other on a wrong result of its own.
    void knownResults_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<Fields>("a");
        QTest::addColumn<Fields>("b");
        QTest::addColumn<QString>("expected"); // fields, or the error kind

        const Fields one{kIntegerBit, kExponentBias}, two{kIntegerBit, kExponentBias + 1};
        const Fields quiet{kIntegerBit | kQuietBit | 5, kExponentMask};
        const Fields quietLarger{kIntegerBit | kQuietBit | 9, kSignMask | kExponentMask};
        const Fields signalling{kIntegerBit | 7, kExponentMask};
        const Fields minusZero{0, kSignMask};
        QTest::newRow("1 + 2^-64 is a tie: stays 1") << Operation::Add << one << Fields{kIntegerBit, kExponentBias - 64} << Hex(one);
        QTest::newRow("1 + 3 * 2^-65 rounds up")
            << Operation::Add << one << Fields{0xC000000000000000, kExponentBias - 64} << Hex({kIntegerBit | 1, kExponentBias});
        QTest::newRow("x - x is +0") << Operation::Sub << two << two << Hex(kPositiveZero);
        QTest::newRow("-0 + -0 is -0") << Operation::Add << minusZero << minusZero << Hex(minusZero);
        QTest::newRow("-0 - +0 is -0") << Operation::Sub << minusZero << kPositiveZero << Hex(minusZero);
        QTest::newRow("smallest subnormal / 2 ties to 0") << Operation::Div << kSmallestSubnormal << two << Hex(kPositiveZero);
        QTest::newRow("3 smallest subnormals / 2 ties to 2")
            << Operation::Div << Fields{3, 0} << two << Hex({2, 0});
        QTest::newRow("largest subnormal * (1 + 2^-63) rounds into the smallest normal")
            << Operation::Mul << Fields{~std::uint64_t{0} >> 1, 0} << Fields{kIntegerBit | 1, kExponentBias}
            << Hex(kSmallestNormal);
        QTest::newRow("negative tiny product underflows to -0")
            << Operation::Mul << Fields{kIntegerBit, kSignMask | 100} << Fields{kIntegerBit, 100} << Hex(minusZero);
        QTest::newRow("quiet NaN + 1 is that NaN") << Operation::Add << quiet << one << Hex(quiet);
        QTest::newRow("of two quiet NaNs the larger significand") << Operation::Mul << quiet << quietLarger << Hex(quietLarger);
        QTest::newRow("equal NaN significands: the positive one")
            << Operation::Div << Fields{quiet.significand, kSignMask | kExponentMask} << quiet << Hex(quiet);
        QTest::newRow("1 - quiet NaN keeps its sign") << Operation::Sub << one << quietLarger << Hex(quietLarger);
        QTest::newRow("signalling NaN is invalid") << Operation::Add << signalling << one << "EInvalidOp";
        QTest::newRow("inf - inf is invalid") << Operation::Sub << kPositiveInfinity << kPositiveInfinity << "EInvalidOp";
        QTest::newRow("0 * inf is invalid") << Operation::Mul << minusZero << kPositiveInfinity << "EInvalidOp";
        QTest::newRow("0 / 0 is invalid") << Operation::Div << kPositiveZero << minusZero << "EInvalidOp";
        QTest::newRow("inf / inf is invalid") << Operation::Div << kPositiveInfinity << kPositiveInfinity << "EInvalidOp";
        QTest::newRow("1 / -0 divides by zero") << Operation::Div << one << minusZero << "EZeroDivide";
        QTest::newRow("inf / 0 is inf, no fault") << Operation::Div << kPositiveInfinity << minusZero
                                                  << Hex({kIntegerBit, kSignMask | kExponentMask});
        QTest::newRow("largest + largest overflows") << Operation::Add << kLargestFinite << kLargestFinite << "EOverflow";
        QTest::newRow("largest + half its unit rounds up to overflow")
            << Operation::Add << kLargestFinite << Fields{kIntegerBit, kMaxFiniteField - 64} << "EOverflow";
        QTest::newRow("largest + less than half its unit stays")
            << Operation::Add << kLargestFinite << Fields{~std::uint64_t{0}, kMaxFiniteField - 65} << Hex(kLargestFinite);
    }

    void knownResults()
    {
        QFETCH(Operation, operation);
        QFETCH(Fields, a);
        QFETCH(Fields, b);
        QFETCH(QString, expected);
        const Outcome x87 = OnX87(operation, {a, b}), software = InSoftware(operation, {a, b});
        QCOMPARE(x87.kind.isEmpty() ? Hex(x87.value) : x87.kind, expected);
        QCOMPARE(software.kind.isEmpty() ? Hex(software.value) : software.kind, expected);
        QCOMPARE(software.message, x87.message);
    }

    // The encodings the x87 no longer supports, which no field text can produce: the software's
    // own rules for them, as SoftwareArithmetic.h gives them.
    void unsupportedEncodings_data()
    {
        QTest::addColumn<Fields>("operand");
        QTest::addColumn<bool>("invalid"); // as an operand of + - * /; else read as the field-1 value
        QTest::newRow("unnormal 1") << Fields{kQuietBit, kExponentBias + 1} << true;
        QTest::newRow("unnormal zero significand") << Fields{0, kExponentBias} << true;
        QTest::newRow("pseudo-infinity") << Fields{0, kExponentMask} << true;
        QTest::newRow("pseudo-NaN") << Fields{5, kSignMask | kExponentMask} << true;
        QTest::newRow("pseudo-denormal") << Fields{kIntegerBit | 3, 0} << false;
    }

    void unsupportedEncodings()
    {
        QFETCH(Fields, operand);
        QFETCH(bool, invalid);
        const software::Extended x = software::FromFields(operand), one = 1;
        for (const auto &operation : {software::Add, software::Sub, software::Mul, software::Div}) {
            if (invalid) {
                QVERIFY_THROWS_EXCEPTION(EInvalidOp, operation(x, one));
                QVERIFY_THROWS_EXCEPTION(EInvalidOp, operation(one, x));
            } else {
                // Read as the same significand under field 1, and never given back as such.
                const software::Extended same = software::FromFields({operand.significand, kMinNormalField});
                QCOMPARE(operation(x, one).Fields(), operation(same, one).Fields());
                QCOMPARE(operation(one, x).Fields(), operation(one, same).Fields());
            }
        }
        if (invalid) {
            QVERIFY_THROWS_EXCEPTION(EInvalidOp, software::Log10(x));
            QCOMPARE(Comparisons(x, one), 0b000010u); // unordered: only != holds
            QCOMPARE(Comparisons(x, x), 0b000010u);
        } else {
            QVERIFY(x == software::FromFields({operand.significand, kMinNormalField}));
            QCOMPARE(software::Add(x, 0).Fields(), (Fields{operand.significand, kMinNormalField}));
        }
    }

    // The conversion of integers is exact and constant: the ends of each width.
    void integersConvertExactly_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<Fields>("expected");
        QTest::newRow("0") << qint64(0) << kPositiveZero;
        QTest::newRow("1") << qint64(1) << Fields{kIntegerBit, kExponentBias};
        QTest::newRow("-1") << qint64(-1) << Fields{kIntegerBit, kSignMask | kExponentBias};
        QTest::newRow("100") << qint64(100) << Fields{0xC800000000000000, kExponentBias + 6};
        QTest::newRow("most negative 64-bit") << std::numeric_limits<qint64>::min() << Fields{kIntegerBit, kSignMask | (kExponentBias + 63)};
        QTest::newRow("largest 64-bit") << std::numeric_limits<qint64>::max() << Fields{~std::uint64_t{0} << 1, kExponentBias + 62};
    }

    void integersConvertExactly()
    {
        QFETCH(qint64, value);
        QFETCH(Fields, expected);
        QCOMPARE(software::Extended(value).Fields(), expected);
        QCOMPARE(x87::FieldsOf(static_cast<long double>(value)), expected);
        static_assert(software::Extended(std::numeric_limits<std::uint64_t>::max()).Fields() ==
                      Fields{~std::uint64_t{0}, kExponentBias + 63});
    }
};

QTEST_GUILESS_MAIN(TestSoftwareArithmetic)
#include "tst_softwarearithmetic.moc"
