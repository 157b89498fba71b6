// The arithmetic mode and its faults: each fault raises its kind with its text and leaves the
// status clean, so the next operation runs as if nothing had happened.
#include "Errors.h"
#include "ExtendedArithmetic.h"
#include "TestSupport.h"
#include "X87.h"

#include <QTest>

#include <functional>
#include <limits>

using namespace calc;

namespace {
using Operation = std::function<Extended()>;

const Extended kMax = std::numeric_limits<Extended>::max();
const Extended kMinSubnormal = std::numeric_limits<Extended>::denorm_min();
} // namespace

Q_DECLARE_METATYPE(Operation)

class TestArithmetic : public QObject {
    Q_OBJECT
private slots:
    void init() { InitArithmeticMode(); }

    void modeIsRoundToNearestExtendedAllMasked()
    {
        QCOMPARE(x87::ControlWord(), kArithmeticControlWord);
        // Ties go to the even significand: 1 + 2^-64 lies halfway between 1 and its successor.
        const Extended halfUlp = 0x1p-64L;
        QCOMPARE(Add(1, halfUlp), 1.0L);
        QCOMPARE(Add(1 + 0x1p-63L, halfUlp), 1 + 0x1p-62L);
        QCOMPARE(Div(1, 3) * 3, 1.0L);
    }

    void faults_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");

        const QString zeroDivide = "Floating point division by zero";
        const QString invalid = "Invalid floating point operation";
        const QString overflow = "Floating point overflow";
        QTest::newRow("100 / 0") << Operation([] { return Div(100, 0); }) << "EZeroDivide" << zeroDivide;
        QTest::newRow("-1 / -0") << Operation([] { return Div(-1, -0.0L); }) << "EZeroDivide" << zeroDivide;
        QTest::newRow("log10(0)") << Operation([] { return Log10(0); }) << "EZeroDivide" << zeroDivide;
        QTest::newRow("0 / 0") << Operation([] { return Div(0, 0); }) << "EInvalidOp" << invalid;
        QTest::newRow("log10(-1)") << Operation([] { return Log10(-1); }) << "EInvalidOp" << invalid;
        QTest::newRow("inf - inf")
            << Operation([] { return Sub(std::numeric_limits<Extended>::infinity(),
                                         std::numeric_limits<Extended>::infinity()); })
            << "EInvalidOp" << invalid;
        QTest::newRow("max * 2") << Operation([] { return Mul(kMax, 2); }) << "EOverflow" << overflow;
        QTest::newRow("max + max") << Operation([] { return Add(kMax, kMax); }) << "EOverflow" << overflow;
        QTest::newRow("max / 0.5") << Operation([] { return Div(kMax, 0.5L); }) << "EOverflow" << overflow;
    }

    void faults()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        try {
            operation();
            QFAIL("no error raised");
        } catch (const EMathError &error) {
            QCOMPARE(QString(error.KindName()), kind);
            QCOMPARE(QString::fromStdString(error.Message()), message);
            QVERIFY(error.RaiseAddress() != nullptr);
        }
        QVERIFY(!testsupport::FaultsPending());
        QCOMPARE(x87::ControlWord(), kArithmeticControlWord);
        QCOMPARE(Div(100, 4), 25.0L); // the next operation runs clean
    }

    void maskedConditionsRaiseNothing_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<double>("expected");
        QTest::newRow("product below the smallest subnormal is 0")
            << Operation([] { return Mul(kMinSubnormal, kMinSubnormal); }) << 0.0;
        QTest::newRow("subnormal operand is used as it is")
            << Operation([] { return Div(Mul(kMinSubnormal, 4), kMinSubnormal); }) << 4.0;
        QTest::newRow("inexact quotient is rounded") << Operation([] { return Mul(Div(1, 10), 10); }) << 1.0;
        QTest::newRow("log10(1) = 0") << Operation([] { return Log10(1); }) << 0.0;
        QTest::newRow("log10(+inf) = +inf")
            << Operation([] { return Log10(std::numeric_limits<Extended>::infinity()); })
            << std::numeric_limits<double>::infinity();
        QTest::newRow("log10(1000) = 3") << Operation([] { return Log10(1000); }) << 3.0;
    }

    void maskedConditionsRaiseNothing()
    {
        QFETCH(Operation, operation);
        QFETCH(double, expected);
        QCOMPARE(static_cast<double>(operation()), expected);
        QVERIFY(!testsupport::FaultsPending());
    }

    void logarithmIsOneRoundingOfTheExactValue()
    {
        // 5 * log10(20) + 2.1, to 18 digits 8.60514997831990598; the last bit decides the 15th digit.
        const Extended magnitude = Add(Mul(5, Log10(20)), 2.1L);
        QCOMPARE(QString::asprintf("%.14Le", magnitude), QString("8.60514997831991e+00"));
        QCOMPARE(Log10(100), 2.0L);
    }

    void errorKindsFormOneTree()
    {
        try {
            Div(1, 0);
        } catch (const Exception &error) {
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
