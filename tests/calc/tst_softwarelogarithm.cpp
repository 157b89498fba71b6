// The software logarithm against a reference of the test's own, MPFR: L = log10(2) rounded to 64
// bits, times log2(x) at 256 bits or more, rounded once to 64 bits where MPFR can tell the rounding
// for certain (Ziv's test again, with its own error bound), else at twice the bits. Over a million
// arguments (1 and its neighbours, just above and below 1, powers of ten and of two, the ends of
// the range, subnormals, uniform bit patterns, the calculation's magnifications) the software
// result must be that correctly rounded product every time. The x87's FYL2X, which is not correctly
// rounded, is measured against the same reference and the rate of its differences reported. The
// faults and special values are those of FYL2X on both.
#include "ArithmeticOutcome.h"
#include "Errors.h"
#include "ExtendedArithmetic.h"
#include "ExtendedQtTest.h"
#include "LongDouble.h"
#include "NumberText.h"
#include "SoftwareArithmetic.h"
#include "TestSupport.h"
#include "X87Arithmetic.h"

#include <QTest>

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace calc;
using namespace calc::extended80;

namespace {

enum class Source {
    NearOne,        // 1 and a few thousand neighbours either side
    CloseToOne,     // 1 +- 2^-k times a random significand, k from 1 to 63
    PowersOfTen,    // the extended numbers nearest to 10^k across the range, and their neighbours
    PowersOfTwo,    // every power of two, subnormal ones included, and their neighbours
    RangeEnds,      // the largest finite and smallest normal values, the subnormals
    Uniform,        // positive finite bit patterns
    Magnifications, // 0.01 to 10^4, where the calculation's magnifications lie
};

// The correctly rounded L * log2(x), L = log10(2) rounded to 64 bits, by MPFR; x positive finite.
class Reference {
public:
    Reference()
    {
        mpfr_inits2(64, log10Of2_, result_, static_cast<mpfr_ptr>(nullptr));
        mpfr_t two;
        mpfr_init2(two, 2);
        mpfr_set_ui(two, 2, MPFR_RNDN);
        mpfr_log10(log10Of2_, two, MPFR_RNDN);
        mpfr_clear(two);
    }
    ~Reference() { mpfr_clears(log10Of2_, result_, static_cast<mpfr_ptr>(nullptr)); }
    Reference(const Reference &) = delete;
    Reference &operator=(const Reference &) = delete;

    Fields Log10(Fields x)
    {
        const long double value = testsupport::LongDoubleOfFields(x);
        for (mpfr_prec_t precision = 256;; precision *= 2) {
            mpfr_t log2, product;
            mpfr_inits2(precision, log2, product, static_cast<mpfr_ptr>(nullptr));
            mpfr_set_ld(log2, value, MPFR_RNDN); // exact: 64 bits into 256
            const int inexactLog = mpfr_log2(log2, log2, MPFR_RNDN);
            const int inexactProduct = mpfr_mul(product, log2, log10Of2_, MPFR_RNDN);
            // Each of the two roundings errs by half an ulp at most, the product's by under two
            // together: precision - 2 bits are right. An exact product (x a power of two) rounds
            // as it is.
            const bool known = (inexactLog == 0 && inexactProduct == 0) ||
                               mpfr_can_round(product, precision - 2, MPFR_RNDN, MPFR_RNDZ, 64 + 1);
            if (known)
                mpfr_set(result_, product, MPFR_RNDN);
            mpfr_clears(log2, product, static_cast<mpfr_ptr>(nullptr));
            if (known)
                return testsupport::FieldsOfLongDouble(mpfr_get_ld(result_, MPFR_RNDN));
        }
    }

    Fields L() const { return testsupport::FieldsOfLongDouble(mpfr_get_ld(log10Of2_, MPFR_RNDN)); }

private:
    mpfr_t log10Of2_, result_;
};

using testsupport::Hex;

Fields Neighbour(Fields x, int steps)
{
    long double value = testsupport::LongDoubleOfFields(x);
    for (int i = 0; i < std::abs(steps); ++i)
        value = std::nextafterl(value, steps < 0 ? 0.0L : HUGE_VALL);
    return testsupport::FieldsOfLongDouble(value);
}

// The arguments of each source, in a fixed order, `count` of them.
std::vector<Fields> Arguments(Source source, int count, std::uint64_t stream)
{
    std::mt19937_64 random(stream);
    const Fields one{kIntegerBit, kExponentBias};
    std::vector<Fields> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    const auto add = [&](Fields f) {
        if (static_cast<int>(arguments.size()) < count && f.ExponentField() < kExponentMask && f.significand != 0 &&
            !f.Negative())
            arguments.push_back(f);
    };
    switch (source) {
    case Source::NearOne:
        add(one);
        for (int k = 1; static_cast<int>(arguments.size()) < count; ++k) {
            add(Neighbour(one, k));
            add(Neighbour(one, -k));
        }
        break;
    case Source::CloseToOne:
        while (static_cast<int>(arguments.size()) < count) {
            const int k = 1 + static_cast<int>(random() % 63);
            const std::uint64_t offset = (random() | kIntegerBit) >> k; // below 2^(63 - k)
            add((random() & 1) != 0 ? Fields{kIntegerBit + offset, kExponentBias}
                                    : Fields{~std::uint64_t{0} - (offset << 1 >> 1), kExponentBias - 1});
        }
        break;
    case Source::PowersOfTen:
        while (static_cast<int>(arguments.size()) < count) {
            for (int k = -4950; k <= 4932 && static_cast<int>(arguments.size()) < count; ++k) {
                const Fields power = testsupport::FieldsOfLongDouble(std::pow(10.0L, static_cast<long double>(k)));
                add(Neighbour(power, static_cast<int>(random() % 5) - 2));
            }
        }
        break;
    case Source::PowersOfTwo:
        while (static_cast<int>(arguments.size()) < count) {
            for (int e = -16445; e <= 16383 && static_cast<int>(arguments.size()) < count; ++e) {
                const Fields power = testsupport::FieldsOfLongDouble(std::ldexp(1.0L, e));
                add(power);
                add(Neighbour(power, (random() & 1) != 0 ? 1 : -1));
            }
        }
        break;
    case Source::RangeEnds:
        while (static_cast<int>(arguments.size()) < count) {
            switch (random() % 4) {
            case 0: add(Neighbour(kLargestFinite, -static_cast<int>(random() % 1000))); break;
            case 1: add(Neighbour(kSmallestNormal, static_cast<int>(random() % 2000) - 1000)); break;
            case 2: add({random() >> (1 + random() % 63), 0}); break; // subnormal
            default: add(Neighbour(kSmallestSubnormal, static_cast<int>(random() % 1000)));
            }
        }
        break;
    case Source::Uniform:
        while (static_cast<int>(arguments.size()) < count) {
            const std::uint16_t field = static_cast<std::uint16_t>(random() % kExponentMask);
            const std::uint64_t bits = random();
            add({field == 0 ? bits >> 1 : bits | kIntegerBit, field});
        }
        break;
    case Source::Magnifications:
        while (static_cast<int>(arguments.size()) < count)
            add({random() | kIntegerBit, static_cast<std::uint16_t>(kExponentBias - 7 + random() % 21)});
        break;
    }
    return arguments;
}

using Outcome = testsupport::ArithmeticOutcome;
using testsupport::Capture;

Outcome X87Log10(Fields x) { return Capture([&] { return x87::FieldsOf(x87::Log10(x87::FromFields(x))); }); }
Outcome SoftwareLog10(Fields x) { return Capture([&] { return software::Log10(software::FromFields(x)).Fields(); }); }

} // namespace

Q_DECLARE_METATYPE(Source)
Q_DECLARE_METATYPE(calc::extended80::Fields)

class TestSoftwareLogarithm : public QObject {
    Q_OBJECT

    Reference reference_;
    quint64 arguments_ = 0, x87Differences_ = 0;

private slots:
    void init() { x87::InitArithmeticMode(); }

    void cleanupTestCase()
    {
        if (arguments_ == 0)
            return;
        qInfo("%llu arguments: the software logarithm correctly rounded on all; the x87's FYL2X differs from the "
              "correctly rounded product on %llu (%.3f %%)",
              arguments_, x87Differences_, arguments_ == 0 ? 0.0 : 100.0 * double(x87Differences_) / double(arguments_));
    }

    // The reference's own L is the constant the x87 loads with FLDLG2, and the software's.
    void referenceConstantIsFldlg2()
    {
        QCOMPARE(Hex(reference_.L()), Hex({0x9A209A84FBCFF799, 0x3FFD}));
        long double loaded;
        asm("fldlg2" : "=t"(loaded));
        QCOMPARE(Hex(testsupport::FieldsOfLongDouble(loaded)), Hex(reference_.L()));
        // L * 1, through the exact path for powers of two: 2^1 and 2^-1 give +-L.
        QCOMPARE(Hex(software::Log10(2).Fields()), Hex(reference_.L()));
    }

    void correctlyRounded_data()
    {
        QTest::addColumn<Source>("source");
        QTest::addColumn<int>("count");
        QTest::newRow("1 and its neighbours") << Source::NearOne << 20000;
        QTest::newRow("just above and below 1") << Source::CloseToOne << 180000;
        QTest::newRow("powers of ten and their neighbours") << Source::PowersOfTen << 40000;
        QTest::newRow("powers of two and their neighbours") << Source::PowersOfTwo << 98000;
        QTest::newRow("the largest and smallest normal values, subnormals") << Source::RangeEnds << 60000;
        QTest::newRow("uniform bit patterns") << Source::Uniform << 450000;
        QTest::newRow("magnifications from 0.01 to 10^4") << Source::Magnifications << 160000;
    }

    void correctlyRounded()
    {
        QFETCH(Source, source);
        QFETCH(int, count);
        count = std::max(1, static_cast<int>(count * testsupport::TestFraction()));
        const std::vector<Fields> arguments = Arguments(source, count, static_cast<std::uint64_t>(source) + 31);

        int misses = 0, x87Differences = 0, x87Above = 0;
        QString first;
        for (const Fields x : arguments) {
            const Fields expected = reference_.Log10(x);
            const Outcome software = SoftwareLog10(x), x87 = X87Log10(x);
            if (!software.kind.isEmpty() || !(software.value == expected)) {
                if (++misses <= 10)
                    first += "\n  log10(" + Hex(x) + "): " + (software.kind.isEmpty() ? Hex(software.value) : software.kind) +
                             ", expected " + Hex(expected);
            }
            if (x87.kind.isEmpty() && !(x87.value == expected)) {
                ++x87Differences;
                const long double difference = testsupport::LongDoubleOfFields(x87.value) - testsupport::LongDoubleOfFields(expected);
                x87Above += (difference > 0) == !expected.Negative() ? 1 : 0;
            }
        }
        arguments_ += arguments.size();
        x87Differences_ += static_cast<quint64>(x87Differences);
        qInfo("%zu arguments; FYL2X differs on %d (%.3f %%), %d of them larger in magnitude", arguments.size(),
              x87Differences, 100.0 * x87Differences / double(arguments.size()), x87Above);
        QCOMPARE(static_cast<int>(arguments.size()), count);
        QVERIFY2(misses == 0, qPrintable(QString::number(misses) + " misses" + first));
    }

    // What FYL2X gives and raises for the arguments that are not positive finite numbers, and for
    // 1: both implementations alike.
    void specialArguments_data()
    {
        QTest::addColumn<Fields>("x");
        QTest::addColumn<QString>("expected"); // fields, or the error kind
        const Fields quiet{kIntegerBit | kQuietBit | 77, kExponentMask};
        QTest::newRow("1 is +0") << Fields{kIntegerBit, kExponentBias} << Hex(kPositiveZero);
        QTest::newRow("+inf is +inf") << kPositiveInfinity << Hex(kPositiveInfinity);
        QTest::newRow("+0 divides by zero") << kPositiveZero << "EZeroDivide";
        QTest::newRow("-0 divides by zero") << Fields{0, kSignMask} << "EZeroDivide";
        QTest::newRow("-1 is invalid") << Fields{kIntegerBit, kSignMask | kExponentBias} << "EInvalidOp";
        QTest::newRow("-inf is invalid") << Fields{kIntegerBit, kSignMask | kExponentMask} << "EInvalidOp";
        QTest::newRow("a negative subnormal is invalid") << Fields{5, kSignMask} << "EInvalidOp";
        QTest::newRow("a quiet NaN goes through") << quiet << Hex(quiet);
        QTest::newRow("a negative quiet NaN goes through")
            << Fields{quiet.significand, kSignMask | kExponentMask} << Hex({quiet.significand, kSignMask | kExponentMask});
        QTest::newRow("a signalling NaN is invalid") << Fields{kIntegerBit | 77, kExponentMask} << "EInvalidOp";
        QTest::newRow("8 = 2^3: L * 3 lies halfway, to even")
            << Fields{kIntegerBit, kExponentBias + 3} << Hex({0xE730E7C779B7F366, kExponentBias - 1});
    }

    void specialArguments()
    {
        QFETCH(Fields, x);
        QFETCH(QString, expected);
        const Outcome x87 = X87Log10(x), software = SoftwareLog10(x);
        QCOMPARE(software.kind.isEmpty() ? Hex(software.value) : software.kind, expected);
        QCOMPARE(x87.kind.isEmpty() ? Hex(x87.value) : x87.kind, expected);
        QCOMPARE(software.message, x87.message);
    }

    // Products worked out apart (exact decimal arithmetic): L * log2(1000) lies 0.547 units above
    // 3, so the result is 3 and a unit, not 3; L * log2(20) 0.615 units above the significand
    // ...DE6; and an argument where this machine's FYL2X was measured a unit off. What the x87
    // gives is reported, not required, since processors differ.
    void knownProducts_data()
    {
        QTest::addColumn<Fields>("x");
        QTest::addColumn<Fields>("expected");
        QTest::newRow("1000: 3 and a unit") << Fields{0xFA00000000000000, kExponentBias + 9}
                                            << Fields{0xC000000000000001, kExponentBias + 1};
        QTest::newRow("20: the calculation's first magnification")
            << Fields{0xA000000000000000, kExponentBias + 4} << Fields{0xA68826A13EF3FDE7, kExponentBias};
        QTest::newRow("a unit below FYL2X's result here")
            << Fields{0xDFB8B90000000000, 0x4032} << Fields{0xF9853BBCC936F368, 0x4002};
    }

    void knownProducts()
    {
        QFETCH(Fields, x);
        QFETCH(Fields, expected);
        QCOMPARE(Hex(reference_.Log10(x)), Hex(expected));
        QCOMPARE(Hex(SoftwareLog10(x).value), Hex(expected));
        qInfo("FYL2X gives %s", qPrintable(Hex(X87Log10(x).value)));
    }

    // The calculation's own logarithms: for every pair of optical powers from 1 to 100, under both
    // separators, the magnification as the calculation reads it back from its field, and the
    // limiting magnitude's text (5 lg M + 2.1 to two digits) from either logarithm. The texts must
    // agree; how many logarithms differ is reported.
    void limitingMagnitudeTextsAgree()
    {
        const auto t15 = [](Extended x) { return NumberToText(x, 15, 0); };
        const long double offset = testsupport::LongDoubleOfFields(NearestToRatio(21, 10));
        int logarithms = 0, differences = 0;
        for (const char separator : {'.', ','}) {
            SetDecimalSeparator(separator);
            for (int objective = 1; objective <= 100; ++objective) {
                const std::string objectiveFocal = t15(Div(100, objective));
                for (int eyepiece = 1; eyepiece <= 100; ++eyepiece) {
                    const std::string eyepieceFocal = t15(Div(100, eyepiece));
                    const Extended magnification =
                        TextToNumber(t15(Div(TextToNumber(objectiveFocal), TextToNumber(eyepieceFocal))));
                    const Fields m = FieldsOf(magnification);
                    const long double x87Log = x87::Log10(testsupport::LongDoubleOfFields(m));
                    const software::Extended softwareLog = software::Log10(software::FromFields(m));
                    ++logarithms;
                    differences += x87::FieldsOf(x87Log) == softwareLog.Fields() ? 0 : 1;
                    const std::string x87Text =
                        NumberToText(FromFields(x87::FieldsOf(x87::Add(x87::Mul(5, x87Log), offset))), 2, 4);
                    const std::string softwareText = NumberToText(
                        FromFields(software::Add(software::Mul(5, softwareLog), software::FromFields(NearestToRatio(21, 10)))
                                       .Fields()),
                        2, 4);
                    if (x87Text != softwareText)
                        QFAIL(qPrintable(QString("powers %1 and %2: %3 on the x87, %4 in software")
                                             .arg(objective)
                                             .arg(eyepiece)
                                             .arg(QString::fromStdString(x87Text), QString::fromStdString(softwareText))));
                }
            }
        }
        SetDecimalSeparator('.');
        qInfo("%d logarithms of magnifications: %d differ between FYL2X and the correctly rounded product, no "
              "limiting magnitude's text",
              logarithms, differences);
    }
};

QTEST_GUILESS_MAIN(TestSoftwareLogarithm)
#include "tst_softwarelogarithm.moc"
