// A long run of consecutive calculations on one set of in-memory fields, the inputs drawn from every
// text a masked digit field can show. Each run is checked against what its inputs alone decide:
// which step fails and with which kind of error, which outputs it writes and which it leaves, and
// the same written texts every time the same inputs come back, whatever ran in between.
#include "ArithmeticState.h"
#include "Errors.h"
#include "ExtendedArithmetic.h"
#include "MaskedText.h"
#include "MemoryForm.h"
#include "NumberText.h"
#include "TestSupport.h"

#include <QTest>

#include <array>
#include <algorithm>
#include <map>
#include <optional>
#include <random>

using namespace calc;
using testsupport::MemoryForm;

namespace {

using Inputs = std::array<std::string, kInputFields.size()>; // shown texts, in the order of kInputFields

// What a field text of an input means to the calculation, worked out from its characters alone.
struct InputMeaning {
    bool empty = false;      // no digit at all
    bool spaceInside = false; // a space between two digits: not a number
    int value = 0;
};

InputMeaning Meaning(const std::string &fieldText)
{
    InputMeaning meaning;
    const auto first = fieldText.find_first_not_of(' ');
    meaning.empty = first == std::string::npos;
    if (meaning.empty)
        return meaning;
    const auto last = fieldText.find_last_not_of(' ');
    for (auto i = first; i <= last; ++i) {
        if (fieldText[i] == ' ')
            meaning.spaceInside = true;
        else
            meaning.value = meaning.value * 10 + (fieldText[i] - '0');
    }
    return meaning;
}

// The failing step and the outputs written before it, as the inputs decide them.
struct Expectation {
    QString kind;            // empty for a run that succeeds
    QString message;         // checked when not empty
    std::size_t written = 0; // leading entries of kOutputFields written by the run
    QStringList messages;    // modal messages, in order
};

Expectation Expect(const Inputs &shown)
{
    Expectation expected;
    const std::string db = FieldTextFromShown(shown[0]), dk = FieldTextFromShown(shown[1]);
    InputMeaning osb = Meaning(FieldTextFromShown(shown[2])), osk = Meaning(FieldTextFromShown(shown[3]));
    std::string osbText = FieldTextFromShown(shown[2]), oskText = FieldTextFromShown(shown[3]);
    if (osb.empty) {
        osbText = "1  ";
        osb = Meaning(osbText);
    }
    if (osk.empty) {
        oskText = "20 ";
        osk = Meaning(oskText);
    }
    std::string dbText = db;
    if (Meaning(db).empty) {
        expected.messages << "edDB = \"\"!";
        dbText = "70 ";
    }
    if (Meaning(dk).empty)
        expected.messages << "edDK = \"\"!";

    const auto power = [&](const InputMeaning &meaning, const std::string &text, std::size_t written) {
        if (meaning.spaceInside) {
            expected = {"EConvertError", QString::fromStdString("'" + text + "' is not a valid floating point value"),
                        written, expected.messages};
            return false;
        }
        if (meaning.value == 0) {
            expected = {"EZeroDivide", "Floating point division by zero", written, expected.messages};
            return false;
        }
        if (meaning.value > 100) {
            expected = {"ERangeError", {}, written, expected.messages};
            return false;
        }
        return true;
    };
    if (!power(osb, osbText, 0) || !power(osk, oskText, 1))
        return expected;
    const InputMeaning diameter = Meaning(dbText);
    if (diameter.spaceInside) {
        expected.kind = "EConvertError";
        expected.message = QString::fromStdString("'" + dbText + "' is not a valid floating point value");
        expected.written = 4;
    } else if (diameter.value == 0) {
        expected.kind = "EZeroDivide";
        expected.message = "Floating point division by zero";
        expected.written = 4;
    } else {
        expected.written = std::size(kOutputFields);
    }
    return expected;
}

QString Joined(const std::vector<std::string> &texts)
{
    QStringList list;
    for (const std::string &text : texts)
        list << QString::fromStdString(text);
    return list.join('|');
}

} // namespace

class TestSoak : public QObject {
    Q_OBJECT
private slots:
    void init() { InitArithmeticMode(); }
    void cleanup() { SetDecimalSeparator('.'); }

    void consecutiveRuns_data()
    {
        QTest::addColumn<int>("runs");
        QTest::addColumn<char>("separator");
        QTest::addColumn<quint64>("stream");
        QTest::newRow("100000 runs under the separator \".\"") << 100000 << '.' << quint64(11);
        QTest::newRow("20000 runs under the separator \",\"") << 20000 << ',' << quint64(12);
    }

    void consecutiveRuns()
    {
        QFETCH(int, runs);
        QFETCH(char, separator);
        QFETCH(quint64, stream);
        runs = std::max(1, static_cast<int>(runs * testsupport::TestFraction()));
        SetDecimalSeparator(separator);

        // A pool of input sets in which every shown text turns up once in every input; runs draw
        // from the pool, so that the same inputs come back after unrelated runs.
        const std::vector<std::string> texts = testsupport::AllShownTexts();
        std::mt19937_64 random(stream);
        std::vector<Inputs> pool(texts.size());
        for (std::size_t f = 0; f < kInputFields.size(); ++f) {
            std::vector<std::size_t> order(pool.size());
            for (std::size_t i = 0; i < order.size(); ++i)
                order[i] = i % texts.size();
            std::shuffle(order.begin(), order.end(), random);
            for (std::size_t i = 0; i < pool.size(); ++i)
                pool[i][f] = texts[order[i]];
        }

        std::map<Inputs, std::vector<std::string>> writtenBefore; // inputs -> the outputs that run wrote
        MemoryForm form;
        int repeats = 0, failures = 0;
        for (int run = 0; run < runs; ++run) {
            const Inputs &inputs = pool[random() % pool.size()];
            for (std::size_t f = 0; f < kInputFields.size(); ++f)
                form.SetFieldText(kInputFields[f], FieldTextFromShown(inputs[f]));
            std::vector<std::string> before;
            for (Field field : kOutputFields)
                before.push_back(form.FieldText(field));
            const std::size_t messagesBefore = form.Messages().size();

            const Expectation expected = Expect(inputs);
            QString kind, message;
            try {
                Button1Click(form);
            } catch (const Exception &error) {
                kind = error.KindName();
                message = QString::fromStdString(error.Message());
            }
            const auto where = [&] {
                return QString("run %1, inputs '%2' '%3' '%4' '%5'")
                    .arg(run)
                    .arg(QString::fromStdString(inputs[0]), QString::fromStdString(inputs[1]),
                         QString::fromStdString(inputs[2]), QString::fromStdString(inputs[3]));
            };
            QVERIFY2(!testsupport::FaultsPending(), qPrintable("fault left pending after " + where()));
            QVERIFY2(testsupport::ArithmeticModeIntact(), qPrintable("mode changed by " + where()));
            QVERIFY2(kind == expected.kind, qPrintable(where() + ": raised '" + kind + "', expected '" + expected.kind + "'"));
            if (!expected.message.isEmpty())
                QVERIFY2(message == expected.message, qPrintable(where() + ": message '" + message + "'"));
            failures += kind.isEmpty() ? 0 : 1;

            QStringList messages;
            for (std::size_t i = messagesBefore; i < form.Messages().size(); ++i)
                messages << QString::fromStdString(form.Messages()[i]);
            QVERIFY2(messages == expected.messages, qPrintable(where() + ": messages " + messages.join('|')));

            std::vector<std::string> written;
            for (std::size_t i = 0; i < std::size(kOutputFields); ++i) {
                const std::string text = form.FieldText(kOutputFields[i]);
                if (i < expected.written) {
                    QVERIFY2(!text.empty(), qPrintable(where() + ": output " + QString::number(i) + " not written"));
                    written.push_back(text);
                } else {
                    QVERIFY2(text == before[i], qPrintable(where() + ": output " + QString::number(i) + " changed"));
                }
            }
            const auto [entry, inserted] = writtenBefore.try_emplace(inputs, written);
            if (!inserted) {
                ++repeats;
                QVERIFY2(entry->second == written,
                         qPrintable(where() + ": wrote " + Joined(written) + ", earlier " + Joined(entry->second)));
            }
        }
        // The checks above mean something only if inputs did come back and both outcomes occurred.
        QVERIFY(repeats >= runs / 10);
        QVERIFY(failures > 0 && failures < runs);
    }
};

QTEST_GUILESS_MAIN(TestSoak)
#include "tst_soak.moc"
