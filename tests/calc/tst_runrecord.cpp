// The record of a run: what the form was told as the run went, kept once for the window, the page,
// the copied text and the drawing; the error that stopped the run kept to be reported, never lost
// and never raised out of the recording.
#include "Errors.h"
#include "ExtendedArithmetic.h"
#include "MemoryForm.h"
#include "NumberText.h"
#include "RunRecord.h"

#include <QTest>

using namespace calc;

Q_DECLARE_METATYPE(calc::Field)

namespace {

QStringList Written(const RunRecord &record)
{
    QStringList names;
    for (Field result : kOutputFields)
        if (record.Wrote(result))
            names << QString::fromLatin1(FieldName(result).data(), int(FieldName(result).size()));
    return names;
}

} // namespace

class TestRunRecord : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        InitArithmeticMode();
        SetDecimalSeparator('.');
    }

    void record_data()
    {
        QTest::addColumn<QStringList>("inputs"); // edDB, edDK, edOSB, edOSK field texts
        QTest::addColumn<QStringList>("read");   // the inputs as the record keeps them
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QString>("error"); // empty: ran to its end
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("useful");
        QTest::addColumn<bool>("quantities");
        const QStringList all{"edFRB", "edFRK", "edUT", "edPZV", "edRST", "edOO", "edSS"};

        QTest::newRow("opening inputs: everything")
            << QStringList{"7  ", "3  ", "1  ", "20 "} << QStringList{"7", "3", "1", "20"} << all << "" << QStringList()
            << true << true;
        QTest::newRow("empty inputs: the defaults as read, the two messages told to the form")
            << QStringList{"   ", "   ", "   ", "   "} << QStringList{"70", "30", "1", "20"} << all << ""
            << QStringList{"edDB = \"\"!", "edDK = \"\"!"} << true << true;
        QTest::newRow("blanks inside a diameter: read as the text the run read")
            << QStringList{" 5 ", "1 3", "1  ", "20 "} << QStringList{"5", "1 3", "1", "20"} << all << ""
            << QStringList() << true << true;
        QTest::newRow("stopped at step 2: nothing written")
            << QStringList{"7  ", "3  ", "0  ", "20 "} << QStringList{"7", "3", "0", "20"} << QStringList() << "Floating point division by zero"
            << QStringList() << false << false;
        QTest::newRow("stopped at step 3: the objective's focal length only")
            << QStringList{"7  ", "3  ", "1  ", "0  "} << QStringList{"7", "3", "1", "0"} << QStringList{"edFRB"}
            << "Floating point division by zero" << QStringList() << false << false;
        QTest::newRow("stopped at step 6 by a diameter that is not a number: nothing to explain the magnification by")
            << QStringList{"1 3", "3  ", "1  ", "20 "} << QStringList{"1 3", "3", "1", "20"}
            << QStringList{"edFRB", "edFRK", "edUT", "edPZV"} << "'1 3' is not a valid floating point value" << QStringList()
            << false << false;
        QTest::newRow("stopped at step 6 by a diameter of 0: no useful range for no objective")
            << QStringList{"0  ", "3  ", "1  ", "20 "} << QStringList{"0", "3", "1", "20"}
            << QStringList{"edFRB", "edFRK", "edUT", "edPZV"} << "Floating point division by zero" << QStringList()
            << false << false;
    }
    void record()
    {
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, read);
        QFETCH(QStringList, written);
        QFETCH(QString, error);
        QFETCH(QStringList, messages);
        QFETCH(bool, useful);
        QFETCH(bool, quantities);

        testsupport::MemoryForm form;
        for (std::size_t i = 0; i < kInputFields.size(); ++i)
            form.SetFieldText(kInputFields[i], inputs[int(i)].toStdString());
        const RunRecord record = RecordRun(form);

        QVERIFY(record.ran);
        for (std::size_t i = 0; i < kInputFields.size(); ++i)
            QCOMPARE(QString::fromStdString(record.texts[static_cast<std::size_t>(kInputFields[i])]), read[int(i)]);
        QCOMPARE(Written(record), written);
        QCOMPARE(record.WroteAny(), !written.isEmpty());
        // The form was told every working, and the record holds the same, with the text it wrote.
        for (Field result : kOutputFields) {
            const auto &told = form.WorkingOf(result);
            const auto &kept = record.workings[static_cast<std::size_t>(result)];
            QCOMPARE(kept.has_value(), told.has_value());
            if (kept) {
                QCOMPARE(kept->pattern, told->working.pattern);
                QCOMPARE(kept->numbers, told->working.numbers);
                QCOMPARE(record.texts[static_cast<std::size_t>(result)], form.FieldText(result));
            } else {
                QVERIFY(record.texts[static_cast<std::size_t>(result)].empty());
            }
        }
        QCOMPARE(QString::fromStdString(record.errorMessage), error);
        QCOMPARE(bool(record.error), !error.isEmpty());
        if (record.error) {
            // Kept as the error it was, for the caller to report.
            try {
                std::rethrow_exception(record.error);
            } catch (const Exception &e) {
                QCOMPARE(QString::fromStdString(e.Message()), error);
            }
        }
        QStringList shown;
        for (const std::string &message : form.Messages())
            shown << QString::fromStdString(message);
        QCOMPARE(shown, messages);
        QCOMPARE(record.useful.has_value(), useful);
        QCOMPARE(record.quantities.has_value(), quantities);
        QCOMPARE(record.sentence.empty(), quantities);
    }

    // An error that is not the calculation's (the form failing under it) is kept too, without a
    // message of the calculation's.
    void foreignErrorKept()
    {
        struct FailingForm : testsupport::MemoryForm {
            void ShowModalMessage(std::string_view) override { throw std::runtime_error("no display"); }
        } form;
        form.SetFieldText(Field::edDB, "   ");
        const RunRecord record = RecordRun(form);
        QVERIFY(record.error);
        QVERIFY(record.errorMessage.empty());
        QVERIFY(!record.WroteAny());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, std::rethrow_exception(record.error));
    }

    // A run keeps nothing of the run before it: a result an earlier run left is neither written
    // nor read back into this record.
    void earlierResultsAreNotThisRuns()
    {
        testsupport::MemoryForm form;
        QVERIFY(RecordRun(form).quantities);
        form.SetFieldText(Field::edOSK, "0  ");
        const RunRecord second = RecordRun(form);
        QCOMPARE(Written(second), QStringList{"edFRB"});
        QVERIFY(second.texts[static_cast<std::size_t>(Field::edUT)].empty());
        QCOMPARE(form.FieldText(Field::edUT), std::string("20")); // still shown in its box
        QVERIFY(!second.useful && !second.quantities);
    }
};

QTEST_GUILESS_MAIN(TestRunRecord)
#include "tst_runrecord.moc"
