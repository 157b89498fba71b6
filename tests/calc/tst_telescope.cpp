// The telescope calculation on in-memory fields: results to the character, the order of messages,
// writes and errors, and the fields' state after each failure.
#include "ArithmeticState.h"
#include "Errors.h"
#include "ExtendedArithmetic.h"
#include "MemoryForm.h"
#include "NumberText.h"
#include "TestSupport.h"

#include <QTest>

#include <optional>

using namespace calc;
using testsupport::MemoryForm;

namespace {

// Reads each output field in the order of kOutputFields, so position 0 is the objective's focal
// length and position 6 the squared ratio. The expected lists in the data rows rely on this order.
// A field not yet written on a fresh form gives "".
QStringList Outputs(const MemoryForm &form)
{
    QStringList texts;
    for (Field field : kOutputFields)
        texts << QString::fromStdString(form.FieldText(field));
    return texts;
}

QStringList Messages(const MemoryForm &form)
{
    QStringList messages;
    for (const std::string &message : form.Messages())
        messages << QString::fromStdString(message);
    return messages;
}

// How one run ended: both strings empty for success, otherwise the exception's kind and its
// message text. The "kind" and "error" columns of run_data are compared with these two.
struct Outcome {
    QString kind;    // empty when the run succeeded
    QString message;
};

// Turns the calculation's own exceptions into an Outcome, so that a test can go on to inspect the
// fields the failed run left behind. An exception of another type is not caught here and ends the
// test.
Outcome Run(MemoryForm &form)
{
    try {
        Button1Click(form);
        return {};
    } catch (const Exception &error) {
        return {error.KindName(), QString::fromStdString(error.Message())};
    }
}

// Worked from the inputs 7, 3, 1 and 20: 100 / 1 = 100, 100 / 20 = 5, 100 / 5 = 20, 5 · lg 20 +
// 2.1 = 8.605 written as 8.6, 140 / (7 · 10) = 2, 7 / 100 = 0.07 and 0.07² = 0.0049.
const QStringList kInitialResults = {"100", "5", "20", "8.6", "2", "0.07", "0.0049"};

// The formula of each result's working, in the order of kOutputFields.
const QStringList kPatterns = {"F = %1 / %2 = %3",           "F = %1 / %2 = %3", "M = %1 / %2 = %3",
                               "m = %1 · lg %2 + %3 = %4",   "r = %1 / (%2 · %3) = %4",
                               "D / F = %1 / %2 = %3",       "(D / F)² = %1 / %2 · %3 / %4 = %5"};

// The numbers of each result's working, in the order of kOutputFields; an empty list for a result
// that has none.
using WorkingNumbers = QList<QStringList>;

// Collects the recorded numbers of each result in the order of kOutputFields, for comparison with
// the rows of workings_data.
WorkingNumbers NumbersOf(const MemoryForm &form)
{
    WorkingNumbers all;
    for (Field field : kOutputFields) {
        QStringList numbers;
        if (const auto &recorded = form.WorkingOf(field))
            for (const std::string &number : recorded->working.numbers)
                numbers << QString::fromStdString(number);
        // Appended even when nothing was recorded, so that each list keeps the index of its
        // result.
        all << numbers;
    }
    return all;
}

} // namespace

class TestTelescope : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row. The decimal separator is
    // global state that some tests leave at ",", so setting it here keeps the tests independent of
    // their order.
    void init()
    {
        InitArithmeticMode();
        SetDecimalSeparator('.');
    }

    void run_data()
    {
        // The four inputs are written through the masked field's text rules, as the window's fields
        // would hold them; "___" stands for a field without digits.
        QTest::addColumn<QString>("db");
        QTest::addColumn<QString>("dk");
        QTest::addColumn<QString>("osb");
        QTest::addColumn<QString>("osk");
        QTest::addColumn<QStringList>("outputs"); // after the run; "" = not written
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");

        const QStringList none;
        const QString zeroDivide = "Floating point division by zero";

        QTest::newRow("initial inputs") << "7" << "3" << "1" << "20" << kInitialResults << none << "" << "";
        // 100 / 3 is written as 33.3333333333333, and that text divided by 5 gives
        // 6.66666666666666; the unrounded quotient would end in 7. The squared ratio shows the
        // same effect: 7 / 33.3333333333333 squared ends in ...01 instead of being exactly 0.0441.
        QTest::newRow("objective power 3: magnification from the rounded focal length")
            << "7" << "3" << "3" << "20"
            << QStringList{"33.3333333333333", "5", "6.66666666666666", "6.2", "2", "0.21", "0.0441000000000001"}
            << none << "" << "";
        // The upper limit itself is accepted: 100 / 100 = 1, then 1 / 5 = 0.2. A magnification
        // below 1 makes the logarithm negative, 5 · lg 0.2 + 2.1 = -1.39, written as -1.4.
        QTest::newRow("objective power 100 is inside the range")
            << "7" << "3" << "100" << "20" << QStringList{"1", "5", "0.2", "-1.4", "2", "7", "49"} << none << ""
            << "";
        QTest::newRow("leading zeros and a digit in the middle place")
            << " 5 " << "3" << "001" << "020"
            << QStringList{"100", "5", "20", "8.6", "2.8", "0.05", "0.0025"} << none << "" << "";
        // The defaults do enter the results: 140 / (70 · 10) = 0.2, 70 / 100 = 0.7 and 0.7² =
        // 0.49. The messages come in the order objective, then eyepiece.
        QTest::newRow("empty diameters: warnings, then the defaults 70 and 30")
            << "" << "" << "1" << "20" << QStringList{"100", "5", "20", "8.6", "0.2", "0.7", "0.49"}
            << QStringList{"edDB = \"\"!", "edDK = \"\"!"} << "" << "";
        QTest::newRow("empty powers: the defaults 1 and 20, silently")
            << "7" << "3" << "   " << "" << kInitialResults << none << "" << "";
        QTest::newRow("all empty") << "" << "" << "" << ""
                                   << QStringList{"100", "5", "20", "8.6", "0.2", "0.7", "0.49"}
                                   << QStringList{"edDB = \"\"!", "edDK = \"\"!"} << "" << "";

        QTest::newRow("objective power 0: step 2 divides by zero, nothing written")
            << "7" << "3" << "0" << "20" << QStringList{"", "", "", "", "", "", ""} << none << "EZeroDivide"
            << zeroDivide;
        // Spaces around a number are dropped, but one between digits stays in the text and makes
        // the conversion fail; "1 3" must not be read as 13.
        QTest::newRow("objective power with a gap: conversion error, nothing written")
            << "7" << "3" << "1 3" << "20" << QStringList{"", "", "", "", "", "", ""} << none << "EConvertError"
            << "'1 3' is not a valid floating point value";
        QTest::newRow("objective power 101 is out of range, nothing written")
            << "7" << "3" << "101" << "20" << QStringList{"", "", "", "", "", "", ""} << none << "ERangeError"
            << "edOSB = 101 is outside the range from -100 to 100 diopters";
        QTest::newRow("objective power 150, trimmed in the message")
            << "7" << "3" << "150" << "20" << QStringList{"", "", "", "", "", "", ""} << none << "ERangeError"
            << "edOSB = 150 is outside the range from -100 to 100 diopters";
        // The eyepiece power is converted only after step 2 has written its result, so "100"
        // remains while the other six fields stay empty. The next two rows show the same for a
        // conversion error and a range error.
        QTest::newRow("eyepiece power 0: step 3 fails after the objective focal length")
            << "7" << "3" << "1" << "000" << QStringList{"100", "", "", "", "", "", ""} << none << "EZeroDivide"
            << zeroDivide;
        QTest::newRow("eyepiece power with a gap")
            << "7" << "3" << "1" << "2 0" << QStringList{"100", "", "", "", "", "", ""} << none
            << "EConvertError" << "'2 0' is not a valid floating point value";
        QTest::newRow("eyepiece power 999 is out of range")
            << "7" << "3" << "1" << "999" << QStringList{"100", "", "", "", "", "", ""} << none << "ERangeError"
            << "edOSK = 999 is outside the range from -100 to 100 diopters";
        // The objective diameter plays no part in the first four results. It first matters in 140
        // / (0 · 10), where the run stops.
        QTest::newRow("objective diameter 0: step 6 fails after four outputs")
            << "0" << "3" << "1" << "20" << QStringList{"100", "5", "20", "8.6", "", "", ""} << none
            << "EZeroDivide" << zeroDivide;
        // The diameter is converted as late as step 6, so a malformed one still lets four results
        // through, just as a zero does.
        QTest::newRow("objective diameter in the outer places only")
            << "1 3" << "3" << "1" << "20" << QStringList{"100", "5", "20", "8.6", "", "", ""} << none
            << "EConvertError" << "'1 3' is not a valid floating point value";
        // The same text "1 3" that fails as an objective diameter passes here without error or
        // message, and the results are those of the initial inputs.
        QTest::newRow("eyepiece diameter is never converted") << "7" << "1 3" << "1" << "20" << kInitialResults
                                                              << none << "" << "";
        // Empty diameters are dealt with before step 2, so the message is already recorded when
        // the division by zero ends the run.
        QTest::newRow("warning comes before the error of the same run")
            << "" << "3" << "0" << "20" << QStringList{"", "", "", "", "", "", ""} << QStringList{"edDB = \"\"!"}
            << "EZeroDivide" << zeroDivide;
        // A sign cannot be typed into a field, but the text setter takes it as it comes.
        QTest::newRow("negative magnification: log10 fails after the magnification")
            << "7" << "3" << "1" << "-20" << QStringList{"100", "-5", "-20", "", "", "", ""} << none
            << "EInvalidOp" << "Invalid floating point operation";
        // Two negative focal lengths, -2 and -5, give the positive magnification 0.4, so the
        // logarithm exists: 5 · lg 0.4 + 2.1 = 0.11. The ratio 7 / -2 = -3.5 keeps its sign and
        // its square 12.25 loses it.
        QTest::newRow("negative power inside the range")
            << "7" << "3" << "-50" << "-20" << QStringList{"-2", "-5", "0.4", "0.11", "2", "-3.5", "12.25"} << none
            << "" << "";
    }

    // The outcome is compared first, then the fields and messages, for failing rows as well: what
    // a run wrote before its error is part of the expected behaviour.
    void run()
    {
        QFETCH(QString, db);
        QFETCH(QString, dk);
        QFETCH(QString, osb);
        QFETCH(QString, osk);
        QFETCH(QStringList, outputs);
        QFETCH(QStringList, messages);
        QFETCH(QString, kind);
        QFETCH(QString, error);

        MemoryForm form;
        form.SetFieldText(Field::edDB, db.toStdString());
        form.SetFieldText(Field::edDK, dk.toStdString());
        form.SetFieldText(Field::edOSB, osb.toStdString());
        form.SetFieldText(Field::edOSK, osk.toStdString());

        const Outcome outcome = Run(form);
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(outcome.message, error);
        QCOMPARE(Outputs(form), outputs);
        QCOMPARE(Messages(form), messages);
        // Checked after failing runs too. An error must leave neither a pending arithmetic fault
        // nor a changed arithmetic mode to disturb later calculations.
        QVERIFY(!testsupport::FaultsPending());
        QVERIFY(testsupport::ArithmeticModeIntact());
    }

    // An empty input is filled in the field itself, not just inside the calculation, so after the
    // run the user sees the value that was used.
    void defaultsStayInTheInputs()
    {
        MemoryForm form;
        for (Field field : kInputFields)
            form.SetFieldText(field, "");
        // Called during the run, with the current message already in the list: a size of 1 means
        // the warning for edDB, otherwise that for edDK. A failing QCOMPARE returns only from this
        // lambda, though the test is still marked as failed.
        form.onMessage = [&](const std::string &) {
            // While a warning is shown, its field is still empty: the default comes after it.
            QCOMPARE(form.FieldText(form.Messages().size() == 1 ? Field::edDB : Field::edDK), std::string("   "));
        };
        QCOMPARE(Run(form).kind, QString());
        // The texts come back padded to the field's three places, hence the trailing space. The
        // two powers below receive their defaults likewise, but without a message.
        QCOMPARE(form.FieldText(Field::edDB), std::string("70 "));
        QCOMPARE(form.FieldText(Field::edDK), std::string("30 "));
        QCOMPARE(form.FieldText(Field::edOSB), std::string("1  "));
        QCOMPARE(form.FieldText(Field::edOSK), std::string("20 "));
    }

    // The calculation reads its own outputs back, so texts left by an earlier run must not affect
    // the next. Power 3 is used because its results are rounded, where a reused value could show.
    void secondRunGivesTheSameTexts()
    {
        MemoryForm form;
        form.SetFieldText(Field::edOSB, "3");
        Run(form);
        const QStringList first = Outputs(form);
        Run(form);
        QCOMPARE(Outputs(form), first);
    }

    void failedRunKeepsEarlierResultsAndTheNextRunIsClean()
    {
        MemoryForm form;
        // Runs on the inputs a new MemoryForm starts with, which give kInitialResults; the failed
        // runs below are measured against these texts.
        Run(form);
        form.SetFieldText(Field::edOSB, "1");
        form.SetFieldText(Field::edOSK, "0");
        QCOMPARE(Run(form).kind, QString("EZeroDivide"));
        QCOMPARE(Outputs(form), kInitialResults); // step 2 rewrote "100"; the rest stayed
        form.SetFieldText(Field::edOSB, "150");
        // The range error comes before step 2 writes anything, so even the first output keeps its
        // earlier text.
        QCOMPARE(Run(form).kind, QString("ERangeError"));
        QCOMPARE(Outputs(form), kInitialResults);

        form.SetFieldText(Field::edOSB, "3");
        form.SetFieldText(Field::edOSK, "20");
        QCOMPARE(Run(form).kind, QString());
        QCOMPARE(Outputs(form).first(), QString("33.3333333333333"));
    }

    // Each result's working names the texts its step read and wrote; a result the run did not write
    // has none.
    void workings_data()
    {
        QTest::addColumn<QString>("db");
        QTest::addColumn<QString>("osb");
        QTest::addColumn<QString>("osk");
        QTest::addColumn<char>("separator");
        // No column for the eyepiece diameter, as none of the formulas contains it. The last
        // number in each list is the result, the ones before it are what the step used.
        QTest::addColumn<WorkingNumbers>("numbers"); // for each result: those its formula shows

        const QStringList none;
        // The 5 that leads the magnitude's numbers is the formula's own factor, not the eyepiece's
        // focal length, which happens to be 5 here as well. In run_data's row with a focal length
        // of -5 the factor is still 5. Likewise 140 and 10 are constants of the resolution
        // formula.
        QTest::newRow("initial inputs")
            << "7" << "1" << "20" << '.'
            << WorkingNumbers{{"100", "1", "100"}, {"100", "20", "5"}, {"100", "5", "20"}, {"5", "20", "2.1", "8.6"},
                              {"140", "7", "10", "2"}, {"7", "100", "0.07"}, {"7", "100", "7", "100", "0.0049"}};
        QTest::newRow("objective power 3: the rounded focal length is what the magnification read")
            << "7" << "3" << "20" << '.'
            << WorkingNumbers{{"100", "3", "33.3333333333333"}, {"100", "20", "5"},
                              {"33.3333333333333", "5", "6.66666666666666"}, {"5", "6.66666666666666", "2.1", "6.2"},
                              {"140", "7", "10", "2"}, {"7", "33.3333333333333", "0.21"},
                              {"7", "33.3333333333333", "7", "33.3333333333333", "0.0441000000000001"}};
        // The working shows "001" and "020" as they stand in the fields, while the results
        // computed from them are plain 100 and 5. The diameter " 5 " appears as "5".
        QTest::newRow("inputs as read: leading zeros kept, spaces around trimmed")
            << " 5 " << "001" << "020" << '.'
            << WorkingNumbers{{"100", "001", "100"}, {"100", "020", "5"}, {"100", "5", "20"}, {"5", "20", "2.1", "8.6"},
                              {"140", "5", "10", "2.8"}, {"5", "100", "0.05"}, {"5", "100", "5", "100", "0.0025"}};
        QTest::newRow("the default put in for an empty diameter is what the steps read")
            << "" << "1" << "20" << '.'
            << WorkingNumbers{{"100", "1", "100"}, {"100", "20", "5"}, {"100", "5", "20"}, {"5", "20", "2.1", "8.6"},
                              {"140", "70", "10", "0.2"}, {"70", "100", "0.7"}, {"70", "100", "70", "100", "0.49"}};
        // The inputs are whole numbers, so the comma appears only in the results, in the values
        // read back from them and in the constant, shown as "2,1".
        QTest::newRow("decimal comma: the constant 2.1 and the results alike")
            << "7" << "3" << "20" << ','
            << WorkingNumbers{{"100", "3", "33,3333333333333"}, {"100", "20", "5"},
                              {"33,3333333333333", "5", "6,66666666666666"}, {"5", "6,66666666666666", "2,1", "6,2"},
                              {"140", "7", "10", "2"}, {"7", "33,3333333333333", "0,21"},
                              {"7", "33,3333333333333", "7", "33,3333333333333", "0,0441000000000001"}};
        QTest::newRow("objective diameter 0: the step that faults has no working, nor do the later ones")
            << "0" << "1" << "20" << '.'
            << WorkingNumbers{{"100", "1", "100"}, {"100", "20", "5"}, {"100", "5", "20"}, {"5", "20", "2.1", "8.6"},
                              none, none, none};
        QTest::newRow("eyepiece power 0: only the objective's focal length")
            << "7" << "1" << "0" << '.' << WorkingNumbers{{"100", "1", "100"}, none, none, none, none, none, none};
        // Seven empty lists, one for each output field, since the run ends before its first
        // result.
        QTest::newRow("objective power out of range: none")
            << "7" << "101" << "20" << '.' << WorkingNumbers(7, none);
        QTest::newRow("negative magnification: log10 fails, the magnification has its working")
            << "7" << "1" << "-20" << '.'
            << WorkingNumbers{{"100", "1", "100"}, {"100", "-20", "-5"}, {"100", "-5", "-20"}, none, none, none, none};
    }

    void workings()
    {
        QFETCH(QString, db);
        QFETCH(QString, osb);
        QFETCH(QString, osk);
        QFETCH(char, separator);
        QFETCH(WorkingNumbers, numbers);
        // Set before the run, because both the results and the constant in the working are written
        // with the separator in force at that moment.
        SetDecimalSeparator(separator);
        MemoryForm form;
        form.SetFieldText(Field::edDB, db.toStdString());
        form.SetFieldText(Field::edOSB, osb.toStdString());
        form.SetFieldText(Field::edOSK, osk.toStdString());
        // The outcome is ignored on purpose: several rows end in an error, and here only the
        // workings recorded up to that point count. The errors themselves are compared in run().
        Run(form);
        SetDecimalSeparator('.');
        QCOMPARE(NumbersOf(form), numbers);

        // Each working comes right after its result is written, in the order of the steps, with its
        // step's formula, and its last number is the text written.
        std::size_t order = 0;
        for (std::size_t i = 0; i < kOutputFields.size(); ++i) {
            const auto &recorded = form.WorkingOf(kOutputFields[i]);
            // A result the run never reached has no working to check. It does not advance the
            // order counter either, so the recorded ones must be numbered 0, 1, 2 without gaps.
            if (!recorded)
                continue;
            // The pattern is compared as UTF-8 with an explicit length, since it holds characters
            // such as "·" and "²".
            QCOMPARE(QString::fromUtf8(recorded->working.pattern.data(), qsizetype(recorded->working.pattern.size())),
                     kPatterns[qsizetype(i)]);
            QCOMPARE(recorded->order, order++);
            QCOMPARE(recorded->fieldText, form.FieldText(kOutputFields[i]));
            QCOMPARE(recorded->working.numbers.back(), form.FieldText(kOutputFields[i]));
        }
    }

    // Switches the separator between runs on one form, so that each run meets output texts written
    // by the one before, in the last case under the other separator.
    void runsUnderTheCurrentSeparator()
    {
        MemoryForm form;
        SetDecimalSeparator(',');
        QCOMPARE(Run(form).kind, QString());
        QCOMPARE(Outputs(form), (QStringList{"100", "5", "20", "8,6", "2", "0,07", "0,0049"}));

        form.SetFieldText(Field::edOSB, "3");
        QCOMPARE(Run(form).kind, QString());
        QCOMPARE(Outputs(form).mid(0, 4),
                 (QStringList{"33,3333333333333", "5", "6,66666666666666", "6,2"}));

        // Back to ".": the fields are written afresh before they are read again.
        SetDecimalSeparator('.');
        QCOMPARE(Run(form).kind, QString());
        QCOMPARE(Outputs(form).mid(0, 4), (QStringList{"33.3333333333333", "5", "6.66666666666666", "6.2"}));
    }

    void outputWrittenUnderAnotherSeparatorNoLongerReads()
    {
        // The calculation reads its own outputs back; one written under "," fails under ".".
        SetDecimalSeparator(',');
        MemoryForm form;
        // Power 3 is needed to get a fraction. The initial power 1 would give "100", which has no
        // separator and reads the same under both.
        form.SetFieldText(Field::edOSB, "3");
        Run(form);
        SetDecimalSeparator('.');
        try {
            TextToNumber(form.FieldText(Field::edFRB));
            // Reached only if the conversion accepts the comma, for instance by stopping at it and
            // returning 33.
            QFAIL("no error raised");
        } catch (const EConvertError &error) {
            QCOMPARE(QString::fromStdString(error.Message()),
                     QString("'33,3333333333333' is not a valid floating point value"));
        }
    }
};

// Runs the tests with a QCoreApplication, without a GUI; the form is held in memory. The moc file
// is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestTelescope)
#include "tst_telescope.moc"
