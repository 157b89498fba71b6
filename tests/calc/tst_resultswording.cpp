// The words around the results, as the window and the web page both show them: each working with
// its numbers put in, the useful magnifications with their sentence, and the copied text, to the
// character, in UTF-8 from 8-bit field texts.
#include "ExtendedArithmetic.h"
#include "NumberText.h"
#include "ResultsWording.h"

#include <QTest>

using namespace calc;

namespace {

// The texts shown around the results are compared to the character: workings, useful
// magnifications, the copied table, results with units and accessible names. Each row's strings
// are turned into bytes, passed to the function under test, and its UTF-8 answer is turned back
// into a QString for the comparison. Number texts of a working go in as one byte a character,
// while patterns, units and captions go in as UTF-8. The decimal separator is state shared by the
// whole program, so it is set back to a point around every row.
std::vector<std::string> Strings(const QStringList &list)
{
    // Latin-1 keeps a character such as 0xB7 as one byte. Converting straight with toStdString
    // would give the two UTF-8 bytes C2 B7, and the row on the 8-bit separator would no longer
    // test anything.
    std::vector<std::string> strings;
    for (const QString &s : list)
        strings.push_back(s.toLatin1().toStdString()); // field texts: one byte a character
    return strings;
}

QStringList FromUtf8(const std::vector<std::string> &lines)
{
    // The bytes are read as UTF-8, so a lone 8-bit byte left in a line would turn into a
    // replacement character and fail the comparison.
    QStringList list;
    for (const std::string &line : lines)
        list << QString::fromStdString(line);
    return list;
}

} // namespace

class TestResultsWording : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every data row, not once per slot, so a row that needs another
    // separator has to set it in the test body.
    void init()
    {
        InitArithmeticMode();
        SetDecimalSeparator('.');
    }
    // This runs after a failed row too, where QCOMPARE has already returned from the slot, so a
    // comma set by usefulLines cannot leak into the next test.
    void cleanup() { SetDecimalSeparator('.'); }

    void workingLine_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("numbers"); // 8-bit field texts, shown as Latin-1
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("line");

        QTest::newRow("focal length with its unit")
            << "F = %1 / %2 = %3" << QStringList{"100", "1", "100"} << "см" << "F = 100 / 1 = 100 см";
        QTest::newRow("magnification: no unit")
            << "M = %1 / %2 = %3" << QStringList{"100", "5", "20"} << "" << "M = 100 / 5 = 20";
        // The separator in force here is a point, yet the commas stay: numbers are put in as the
        // text they are, not formatted anew.
        QTest::newRow("comma separator kept as written")
            << "m = %1 · lg %2 + %3 = %4" << QStringList{"5", "20", "2,1", "8,6"} << "" << "m = 5 · lg 20 + 2,1 = 8,6";
        // The literal is split after \xB7 because a hex escape takes every hex digit that follows
        // and would swallow the 07.
        QTest::newRow("an 8-bit separator becomes its character")
            << "D / F = %1 / %2 = %3" << QStringList{"7", "100", QString::fromLatin1("0\xB7" "07")} << ""
            << QString::fromUtf8("D / F = 7 / 100 = 0·07");
        // Replacing %1 first would turn %10 into "a0"; the expected j shows that the longer place
        // number is read whole.
        QTest::newRow("ten numbers: %1 does not take the start of %10")
            << "%10 %1 %2" << QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"} << "" << "j a b";
        // Filling the places one after another would give "%2 %2" and then "x x". The expected "%2
        // x" holds only if text already put in is not searched again.
        QTest::newRow("a number holding a percent sign is not read again")
            << "%1 %2" << QStringList{"%2", "x"} << "" << "%2 x";
        // The second number, y, has no place in the pattern and is dropped without a trace, just
        // as %3 stays without a number.
        QTest::newRow("a place holder with no number stays")
            << "%1 %3" << QStringList{"x", "y"} << "" << "x %3";
    }
    void workingLine()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, numbers);
        QFETCH(QString, unit);
        QFETCH(QString, line);

        // The pattern's bytes are held in a named string that outlives the call, so working may
        // refer to them without owning them.
        const std::string utf8 = pattern.toStdString();
        const Working working{utf8, Strings(numbers)};
        QCOMPARE(QString::fromStdString(WorkingLine(working, unit.toStdString())), line);
    }

    void unitInWorking_data()
    {
        // The field travels as an int, which Qt's test tables can hold without Field being
        // registered as a metatype; the test casts it back.
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("endsWithUnit");
        QTest::newRow("objective focal length, cm") << int(Field::edFRB) << true;
        QTest::newRow("eyepiece focal length, cm") << int(Field::edFRK) << true;
        // Having a unit is not enough: times and magnitudes are left off the working, as in "M =
        // 100 / 5 = 20", while centimetres and arcseconds are written.
        QTest::newRow("magnification, times") << int(Field::edUT) << false;
        QTest::newRow("limiting magnitude, m") << int(Field::edPZV) << false;
        QTest::newRow("resolving power, arcseconds") << int(Field::edRST) << true;
        QTest::newRow("relative aperture, no unit") << int(Field::edOO) << false;
        QTest::newRow("light-gathering power, no unit") << int(Field::edSS) << false;
    }
    void unitInWorking()
    {
        QFETCH(int, field);
        QFETCH(bool, endsWithUnit);
        QCOMPARE(WorkingEndsWithUnit(static_cast<Field>(field)), endsWithUnit);
    }

    void usefulLines_data()
    {
        QTest::addColumn<QString>("diameter");
        QTest::addColumn<QString>("magnification");
        QTest::addColumn<char>("separator");
        QTest::addColumn<QStringList>("lines");

        // The diameter is given in centimetres and worked in millimetres: 7 becomes 70, the pupil
        // is 70 / 20 = 3.5, and 20 lies between 10 and 140, so no third line follows. The spaces
        // after the 7 must not reach the text.
        QTest::newRow("within: two lines, no sentence")
            << "7  " << "20" << '.'
            << QStringList{"Выходной зрачок: 70 / 20 = 3.5 мм", "Полезные увеличения: от 70 / 7 = 10 до 2 · 70 = 140"};
        // The upper end is 2 · 40 = 80, and 100 passes it. The lower end, 40 / 7, is written with
        // 15 significant digits.
        QTest::newRow("above: the sentence on dim images")
            << "4  " << "100" << '.'
            << QStringList{"Выходной зрачок: 40 / 100 = 0.4 мм",
                           "Полезные увеличения: от 40 / 7 = 5.71428571428571 до 2 · 40 = 80",
                           "Увеличение выше полезного: изображение тусклое и размытое, объектив не разрешает таких "
                           "мелких деталей."};
        // 9,5 is just under the lower end of 10. The comma must be understood in the input and
        // also used in the computed 7,36842105263158.
        QTest::newRow("below, under a comma: the sentence on lost light")
            << "7  " << "9,5" << ','
            << QStringList{"Выходной зрачок: 70 / 9,5 = 7,36842105263158 мм",
                           "Полезные увеличения: от 70 / 7 = 10 до 2 · 70 = 140",
                           "Увеличение ниже полезного: выходной зрачок шире зрачка глаза, и часть света теряется."};
    }
    void usefulLines()
    {
        QFETCH(QString, diameter);
        QFETCH(QString, magnification);
        QFETCH(char, separator);
        QFETCH(QStringList, lines);

        // This has to come before the search, which reads "9,5" under this separator, and before
        // the lines are written with it.
        SetDecimalSeparator(separator);
        const auto useful = FindUsefulMagnification(diameter.toStdString(), magnification.toStdString());
        // A failed check leaves the slot here, so the empty optional is never dereferenced below.
        QVERIFY(useful);
        QCOMPARE(FromUtf8(UsefulMagnificationLines(*useful)), lines);
    }

    void copiedText_data()
    {
        QTest::addColumn<QString>("magnification"); // empty: no useful range to tell
        QTest::addColumn<QString>("eyepieceDiameter"); // empty: no quantities of the telescope's build
        QTest::addColumn<QString>("text");

        // Columns are parted by tabs, and every line, the last one included, ends with a newline.
        // The title stands alone on the first line.
        const QString head = "Расчет параметров телескопа\n"
                             "Диаметр линзы объектива\t7\tсм\n"
                             "Увеличение телескопа\t20\tраз\n"
                             "Светосила\t0.0049\n";
        QTest::newRow("rows alone, a row without a unit has no tab after its text") << "" << "" << head;
        QTest::newRow("within: the three useful lines")
            << "20" << ""
            << head + "Выходной зрачок\t3.5\tмм\nНаименьшее полезное увеличение\t10\tраз\n"
                      "Наибольшее полезное увеличение\t140\tраз\n";
        // Here 70 / 9 = 7.77777777777778, and 9 is below 10, so the sentence is added. The row
        // above still says 20 because the rows are passed in ready-made and are not checked
        // against the useful range.
        QTest::newRow("outside: the sentence ends it")
            << "9" << ""
            << head + "Выходной зрачок\t7.77777777777778\tмм\nНаименьшее полезное увеличение\t10\tраз\n"
                      "Наибольшее полезное увеличение\t140\tраз\n"
                      "Увеличение ниже полезного: выходной зрачок шире зрачка глаза, и часть света теряется.\n";
        // With focal lengths 100 and 5 the length is 100 + 5 = 105 cm and the pupil distance 5 ·
        // 105 / 100 = 5.25 cm, shown as 52.5 mm. The field is 3 / 105 radians, which is
        // 1.63702227180235 degrees.
        QTest::newRow("the build's three lines come between the exit pupil and the useful range")
            << "20" << "3"
            << head + "Выходной зрачок\t3.5\tмм\nДлина телескопа\t105\tсм\nУдаление выходного зрачка\t52.5\tмм\n"
                      "Поле зрения\t1.63702227180235\t°\nНаименьшее полезное увеличение\t10\tраз\n"
                      "Наибольшее полезное увеличение\t140\tраз\n";
        // Only the field of view depends on the eyepiece's diameter, so 105 and 52.5 are the same
        // as in the row before.
        QTest::newRow("no field for an eyepiece of 0: its line is left out, the others stay")
            << "20" << "0"
            << head + "Выходной зрачок\t3.5\tмм\nДлина телескопа\t105\tсм\nУдаление выходного зрачка\t52.5\tмм\n"
                      "Наименьшее полезное увеличение\t10\tраз\nНаибольшее полезное увеличение\t140\tраз\n";
    }
    void copiedText()
    {
        QFETCH(QString, magnification);
        QFETCH(QString, eyepieceDiameter);
        QFETCH(QString, text);

        const std::vector<CopiedRow> rows{
            {"Диаметр линзы объектива", "7", "см"},
            {"Увеличение телескопа", "20", "раз"},
            {"Светосила", "0.0049", ""},
        };
        // Both optionals stay empty unless their column has text, and an empty one leaves its
        // lines out of the copy. "0" is text, so that row still gets quantities, only without a
        // field of view.
        std::optional<UsefulMagnification> useful;
        if (!magnification.isEmpty()) {
            useful = FindUsefulMagnification("7  ", magnification.toStdString());
            QVERIFY(useful);
        }
        std::optional<TelescopeQuantities> quantities;
        if (!eyepieceDiameter.isEmpty()) {
            // The texts of a run over the opening inputs, with this eyepiece.
            std::array<std::string, kFieldCount> texts{"7", eyepieceDiameter.toStdString(), "1", "20", "100", "5",
                                                       "20", "8.6", "2", "0.07", "0.0049"};
            quantities = FindTelescopeQuantities(texts, true, useful).quantities;
            QVERIFY(quantities);
        }
        QCOMPARE(QString::fromStdString(CopiedResultsText("Расчет параметров телескопа", rows, useful, quantities, "раз")),
                 text);
    }

    void resultWithUnit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("line");
        // The joining space belongs to the unit: with an empty unit the result must end at its
        // last digit, with no blank after it.
        QTest::newRow("a space before the unit") << "100" << "см" << "100 см";
        QTest::newRow("no unit: no space after the number") << "0.07" << "" << "0.07";
        QTest::newRow("a unit of several words whole") << "2" << "угловых секунд(-ы)" << "2 угловых секунд(-ы)";
        QTest::newRow("a long result whole") << "33.3333333333333" << "см" << "33.3333333333333 см";
    }
    void resultWithUnit()
    {
        QFETCH(QString, text);
        QFETCH(QString, unit);
        QFETCH(QString, line);
        QCOMPARE(QString::fromStdString(ResultWithUnit(text.toStdString(), unit.toStdString())), line);
    }

    void fieldAccessibleName_data()
    {
        // Only the unit is handed over with the field; the caption in the expected name has to
        // come from the field itself.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("name");
        QTest::newRow("caption, comma, unit") << int(Field::edDB) << "см" << "Диаметр линзы объектива, см";
        QTest::newRow("unit of several words kept whole")
            << int(Field::edRST) << "угловых секунд(-ы)" << "Разрешающая способность телескопа, угловых секунд(-ы)";
        QTest::newRow("no unit: no comma") << int(Field::edSS) << "" << "Светосила";
        QTest::newRow("last result, no unit") << int(Field::edOO) << "" << "Относительное отверстие";
    }
    void fieldAccessibleName()
    {
        QFETCH(int, field);
        QFETCH(QString, unit);
        QFETCH(QString, name);
        QCOMPARE(QString::fromStdString(FieldAccessibleName(static_cast<Field>(field), unit.toStdString())), name);
    }
};

QTEST_GUILESS_MAIN(TestResultsWording)
#include "tst_resultswording.moc"
