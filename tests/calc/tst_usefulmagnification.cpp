// The exit pupil and the range of useful magnifications, to the character, from the texts of the
// objective diameter and the magnification; where the magnification lies, right at each limit too.
#include "ArithmeticState.h"
#include "ExtendedArithmetic.h"
#include "NumberText.h"
#include "TestSupport.h"
#include "UsefulMagnification.h"

#include <QTest>

using namespace calc;

namespace {

// Turns the verdict into a word so that it fits in the same QStringList as the figures. A verdict
// without a case here falls through to "?", which no row expects, so its row fails.
QString Verdict(UsefulMagnification::Verdict verdict)
{
    switch (verdict) {
    case UsefulMagnification::Verdict::within: return "within";
    case UsefulMagnification::Verdict::above: return "above";
    case UsefulMagnification::Verdict::below: return "below";
    }
    return "?";
}

} // namespace

// Each row of figures_data holds two input texts and a separator. figures() feeds them to
// FindUsefulMagnification and flattens the answer into six strings, so one comparison covers the
// figures and the verdict together.
class TestUsefulMagnification : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each data row, so no row depends on the arithmetic mode or
    // separator an earlier one left.
    void init()
    {
        InitArithmeticMode();
        SetDecimalSeparator('.');
    }
    // Runs after a failed row too, so a decimal comma does not outlast the row that set it.
    void cleanup() { SetDecimalSeparator('.'); }

    // The expected figures follow from the diameter in mm: exit pupil = diameter / magnification,
    // lowest = diameter / 7, highest = 2 * diameter. For 70 mm at 20 times that is 3.5, 10 and
    // 140.
    void figures_data()
    {
        QTest::addColumn<QString>("diameter");      // the field text of edDB, cm
        QTest::addColumn<QString>("magnification"); // the text of edUT
        QTest::addColumn<char>("separator");
        // "none", or: diameter in mm | magnification | exit pupil | lowest | highest | verdict
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("initial inputs: well within")
            << "7  " << "20" << '.' << QStringList{"70", "20", "3.5", "10", "140", "within"};
        QTest::newRow("exactly at the lowest: exit pupil 7 mm, within")
            << "7  " << "10" << '.' << QStringList{"70", "10", "7", "10", "140", "within"};
        // 70 / 9.99999999999999 is about 7.000000000000007, which 15 significant digits show as
        // 7.00000000000001.
        QTest::newRow("just below the lowest")
            << "7  " << "9.99999999999999" << '.'
            << QStringList{"70", "9.99999999999999", "7.00000000000001", "10", "140", "below"};
        QTest::newRow("exactly at the highest, twice the diameter in mm")
            << "5  " << "100" << '.' << QStringList{"50", "100", "0.5", "7.14285714285714", "100", "within"};
        QTest::newRow("just above the highest")
            << "5  " << "100.000000000001" << '.'
            << QStringList{"50", "100.000000000001", "0.499999999999995", "7.14285714285714", "100", "above"};
        QTest::newRow("well above: 4 cm at 100 times")
            << "4  " << "100" << '.' << QStringList{"40", "100", "0.4", "5.71428571428571", "80", "above"};
        // 40 / 7 = 5.714285714285714...: its text is rounded down, below the exact quotient. A
        // magnification whose text equals the limit's is within, as the user reads it.
        QTest::newRow("equal to a limit rounded down in its text: within")
            << "4  " << "5.71428571428571" << '.'
            << QStringList{"40", "5.71428571428571", "7.00000000000001", "5.71428571428571", "80", "within"};
        // The fifteenth digit here is a dropped zero: 5.71428571428570 against the limit's
        // 5.71428571428571.
        QTest::newRow("one unit in the last place below that limit")
            << "4  " << "5.7142857142857" << '.'
            << QStringList{"40", "5.7142857142857", "7.00000000000002", "5.71428571428571", "80", "below"};
        // 70 / 6.66666666666666 exceeds 10.5 only beyond the fifteenth digit, so the text is a
        // plain 10,5.
        QTest::newRow("decimal comma: read and written with it")
            << "7  " << "6,66666666666666" << ','
            << QStringList{"70", "6,66666666666666", "10,5", "10", "140", "below"};
        QTest::newRow("diameter in the middle place, default 70 cm")
            << " 5 " << "20" << '.' << QStringList{"50", "20", "2.5", "7.14285714285714", "100", "within"};
        // 9990 / 7 = 1427.142857142857..., which is rounded up in its last digit, unlike 40 / 7.
        QTest::newRow("large diameter: limits with many digits")
            << "999" << "20" << '.' << QStringList{"9990", "20", "499.5", "1427.14285714286", "19980", "below"};
        QTest::newRow("a tiny magnification is written in scientific notation")
            << "7  " << "1E-20" << '.' << QStringList{"70", "1E-20", "7E21", "10", "140", "below"};

        // A real answer has six strings, so this one-element list matches only when no result
        // comes back.
        const QStringList none{"none"};
        QTest::newRow("empty diameter") << "   " << "20" << '.' << none;
        // Blanks around the digits are accepted in the rows above; a blank between digits is not.
        QTest::newRow("diameter with a gap") << "1 3" << "20" << '.' << none;
        QTest::newRow("diameter 0: no telescope") << "0  " << "20" << '.' << none;
        QTest::newRow("empty magnification") << "7  " << "" << '.' << none;
        QTest::newRow("magnification 0") << "7  " << "0" << '.' << none;
        QTest::newRow("negative magnification") << "7  " << "-20" << '.' << none;
        QTest::newRow("magnification under the other separator") << "7  " << "6,5" << '.' << none;
        // 1E4932 still fits the 80-bit extended format, whose largest value is about 1.19E4932,
        // but ten times as much does not.
        QTest::newRow("diameter so large that millimetres overflow") << "1E4932" << "20" << '.' << none;
    }

    void figures()
    {
        QFETCH(QString, diameter);
        QFETCH(QString, magnification);
        QFETCH(char, separator);
        QFETCH(QStringList, expected);
        // Has to come before the call, because the separator governs both how the inputs are read
        // and how the figures are written.
        SetDecimalSeparator(separator);
        const auto useful = FindUsefulMagnification(diameter.toStdString(), magnification.toStdString());
        QStringList found{"none"};
        if (useful)
            found = QStringList{QString::fromStdString(useful->diameterMillimetres),
                                QString::fromStdString(useful->magnification),
                                QString::fromStdString(useful->exitPupil), QString::fromStdString(useful->lowest),
                                QString::fromStdString(useful->highest), Verdict(useful->verdict)};
        // QCOMPARE returns on a mismatch, so the two checks of the arithmetic state run only for
        // rows whose figures are right.
        QCOMPARE(found, expected);
        // Whatever it met, it leaves the arithmetic as it found it.
        QVERIFY(!testsupport::FaultsPending());
        QVERIFY(testsupport::ArithmeticModeIntact());
    }
};

QTEST_GUILESS_MAIN(TestUsefulMagnification)
#include "tst_usefulmagnification.moc"
