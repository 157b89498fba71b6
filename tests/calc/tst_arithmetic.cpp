// The arithmetic mode and its faults: each fault raises its kind with its text and leaves the
// status clean, so the next operation runs as if nothing had happened. On whichever implementation
// the core computes in.
#include "ArithmeticState.h"
#include "Errors.h"
#include "ExtendedArithmetic.h"
#include "ExactDecimal.h"
#include "ExtendedLiterals.h"
#include "ExtendedQtTest.h"
#include "PowersOfTen.h"
#include "TestSupport.h"

#include <QTest>

#include <cmath>
#include <cstdio>
#include <functional>

using namespace calc;
using namespace testsupport::literals;

namespace {
using Operation = std::function<Extended()>;

// These bounds are built from bit fields at compile time, so making the largest value or the
// infinity runs no arithmetic that could itself raise a fault.
constexpr Extended kMax = FromFields(extended80::kLargestFinite);
constexpr Extended kMinSubnormal = FromFields(extended80::kSmallestSubnormal);
constexpr Extended kInfinity = FromFields(extended80::kPositiveInfinity);
} // namespace

// Qt needs these declarations at global scope, ahead of the first addColumn or QFETCH that carries
// the type through a data table.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(calc::Extended)
Q_DECLARE_METATYPE(calc::extended80::Fields)

class TestArithmetic : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so a row starts
    // from a freshly loaded mode whatever the row before it did.
    void init() { InitArithmeticMode(); }

    void modeIsLoaded()
    {
        // QSKIP reports the test as skipped and leaves the function, so the check of the mode runs
        // on x87 only.
        if (!testsupport::ArithmeticIsX87())
            QSKIP("the software arithmetic has no control word: its mode is in its code");
        QVERIFY(testsupport::ArithmeticModeIntact());
    }

    void modeIsRoundToNearestExtended()
    {
        // Ties go to the even significand: 1 + 2^-64 lies halfway between 1 and its successor.
        const Extended halfUlp = 0x1p-64_x;
        // The lower neighbour, 1, has the even significand, so the tie goes down.
        QCOMPARE(Add(1, halfUlp), Extended(1));
        // Here the lower neighbour, 1 + 2^-63, ends in an odd bit, so the tie goes up to 1 +
        // 2^-62. Rounding that merely dropped the tail would pass the line above and fail this
        // one.
        QCOMPARE(Add(0x1.0000000000000002p0_x, halfUlp), 0x1.0000000000000004p0_x);
        // 1/3 rounded to 64 bits, times 3, is 1 + 2^-65 exactly before rounding: 1 to nearest.
        QCOMPARE(Mul(Div(1, 3), 3), Extended(1));
    }

    void faults_data()
    {
        // Each row holds a callable, not a result: the calculation has to run inside the try block
        // of faults(), since running it while the table is built would throw there.
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");

        const QString zeroDivide = "Floating point division by zero";
        const QString invalid = "Invalid floating point operation";
        const QString overflow = "Floating point overflow";
        QTest::newRow("100 / 0") << Operation([] { return Div(100, 0); }) << "EZeroDivide" << zeroDivide;
        // The zero is made an Extended before it is negated, because an integer 0 has no negative
        // form and the sign would be lost.
        QTest::newRow("-1 / -0") << Operation([] { return Div(-1, -Extended(0)); }) << "EZeroDivide" << zeroDivide;
        QTest::newRow("log10(0)") << Operation([] { return Log10(0); }) << "EZeroDivide" << zeroDivide;
        QTest::newRow("0 / 0") << Operation([] { return Div(0, 0); }) << "EInvalidOp" << invalid;
        QTest::newRow("log10(-1)") << Operation([] { return Log10(-1); }) << "EInvalidOp" << invalid;
        // Neither operand is finite, so this counts as an invalid operation and not as an
        // overflow.
        QTest::newRow("inf - inf")
            << Operation([] { return Sub(kInfinity, kInfinity); })
            << "EInvalidOp" << invalid;
        QTest::newRow("max * 2") << Operation([] { return Mul(kMax, 2); }) << "EOverflow" << overflow;
        QTest::newRow("max + max") << Operation([] { return Add(kMax, kMax); }) << "EOverflow" << overflow;
        QTest::newRow("max / 0.5") << Operation([] { return Div(kMax, 0.5_x); }) << "EOverflow" << overflow;
    }

    void faults()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        try {
            operation();
            // Reached only if the operation returned normally. An exception outside the EMathError
            // branch is not caught here either.
            QFAIL("no error raised");
        } catch (const EMathError &error) {
            QCOMPARE(QString(error.KindName()), kind);
            QCOMPARE(QString::fromStdString(error.Message()), message);
            QVERIFY(error.RaiseAddress() != nullptr);
        }
        // Asked before the division below, because on x87 an unmasked fault left pending would
        // surface at a later floating-point instruction, away from its cause.
        QVERIFY(!testsupport::FaultsPending());
        QVERIFY(testsupport::ArithmeticModeIntact());
        QCOMPARE(Div(100, 4), Extended(25)); // the next operation runs clean
    }

    void maskedConditionsRaiseNothing_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<Extended>("expected");
        // The exact product is 2^-32890, far below the smallest subnormal 2^-16445, so it rounds
        // to zero.
        QTest::newRow("product below the smallest subnormal is 0")
            << Operation([] { return Mul(kMinSubnormal, kMinSubnormal); }) << Extended(0);
        // Both the dividend, 2^-16443, and the divisor are subnormal. If such operands were taken
        // as zero, this would be 0 / 0 and raise EInvalidOp.
        QTest::newRow("subnormal operand is used as it is")
            << Operation([] { return Div(Mul(kMinSubnormal, 4), kMinSubnormal); }) << Extended(4);
        // The nearest number to 1/10 is slightly too large; ten times it is 1 + 2^-66, less than
        // half a unit above 1, so the product rounds back to 1.
        QTest::newRow("inexact quotient is rounded") << Operation([] { return Mul(Div(1, 10), 10); }) << Extended(1);
        QTest::newRow("log10(1) = 0") << Operation([] { return Log10(1); }) << Extended(0);
        QTest::newRow("log10(+inf) = +inf") << Operation([] { return Log10(kInfinity); }) << kInfinity;
        // log10(2) rounded to the format, L, times log2(10^k) lies within half a unit of k for
        // these; for 1000 it lies 0.547 units above 3.
        QTest::newRow("log10(10) = 1") << Operation([] { return Log10(10); }) << Extended(1);
        // The significand 0xC000000000000001 with exponent 1 is 3 + 2^-62, the next number above
        // 3.
        QTest::newRow("log10(1000) = 3 and a unit")
            << Operation([] { return Log10(1000); }) << FromFields({0xC000000000000001, extended80::kExponentBias + 1});
        QTest::newRow("log10(10000) = 4") << Operation([] { return Log10(10000); }) << Extended(4);
    }

    void maskedConditionsRaiseNothing()
    {
        QFETCH(Operation, operation);
        QFETCH(Extended, expected);
        QCOMPARE(operation(), expected);
        // Rounding and underflow must not count as pending faults, or the rows for 1/10 and the
        // tiny product would fail here.
        QVERIFY(!testsupport::FaultsPending());
    }

    void logarithmIsOneRoundingOfTheExactValue()
    {
        // 5 * log10(20) + 2.1, to 18 digits 8.60514997831990598; the last bit decides the 15th digit.
        const Extended magnitude = Add(Mul(5, Log10(20)), 2.1_x);
        // The digits after the fifteenth are 598, so the text ends in 991 and not 990.
        QCOMPARE(exact::GeneralText(testsupport::BitsOf(magnitude), 15, 0, '.'), std::string("8.60514997831991"));
        QCOMPARE(Log10(100), Extended(2));
    }

    // The constants the core builds from fields are the numbers nearest to the same decimal literals
    // (as the exact reference reads them) or the same quotients (as the arithmetic rounds them): a
    // fraction rounded to nearest, and exact powers of ten.
    void constantsAreTheNearestNumbers_data()
    {
        QTest::addColumn<calc::extended80::Fields>("built");
        QTest::addColumn<calc::extended80::Fields>("literal");
        using calc::extended80::NearestToRatio;
        QTest::newRow("2.1, the limiting magnitude's constant") << NearestToRatio(21, 10) << FieldsOf(2.1_x);
        QTest::newRow("0.1 rounds up") << NearestToRatio(1, 10) << FieldsOf(0.1_x);
        QTest::newRow("100 / 3") << NearestToRatio(100, 3) << FieldsOf(Div(100, 3));
        QTest::newRow("2 / 3, a tie-free round up") << NearestToRatio(2, 3) << FieldsOf(Div(2, 3));
        QTest::newRow("2^64 - 1, exact") << NearestToRatio(~0ULL, 1) << FieldsOf(18446744073709551615.0_x);
        QTest::newRow("2^-62, exact") << NearestToRatio(1, 1ULL << 62) << FieldsOf(0x1p-62_x);
        QTest::newRow("10^0") << powers::kExtendedFields[0] << FieldsOf(1.0_x);
        QTest::newRow("10^19, the last below 2^64") << powers::kExtendedFields[19] << FieldsOf(1e19_x);
        QTest::newRow("10^20") << powers::kExtendedFields[20] << FieldsOf(1e20_x);
        // 10^27 is 5^27 times a power of two, and 5^27 fits in 64 bits; 5^28 needs 66.
        QTest::newRow("10^27, the last exact") << powers::kExtendedFields[27] << FieldsOf(1e27_x);
    }

    void constantsAreTheNearestNumbers()
    {
        QFETCH(calc::extended80::Fields, built);
        QFETCH(calc::extended80::Fields, literal);
        // Significand and exponent are compared apart, bit for bit, so a failure shows which of
        // them differs.
        QCOMPARE(built.significand, literal.significand);
        QCOMPARE(built.signExponent, literal.signExponent);
    }

    void errorKindsFormOneTree()
    {
        try {
            Div(1, 0);
        } catch (const Exception &error) {
            // Caught as the base class by reference, the object keeps its real type, so the casts
            // can show that a zero divide is an EExternal but not an EInvalidOp.
            QVERIFY(dynamic_cast<const EExternal *>(&error) != nullptr);
            QVERIFY(dynamic_cast<const EZeroDivide *>(&error) != nullptr);
            QVERIFY(dynamic_cast<const EInvalidOp *>(&error) == nullptr);
            return;
        }
        QFAIL("no error raised");
    }
};

QTEST_GUILESS_MAIN(TestArithmetic)
#include "tst_arithmetic.moc"
