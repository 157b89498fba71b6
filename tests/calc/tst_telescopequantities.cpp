// The telescope's length, the exit pupil's distance and the field of view, to the character, from
// window inputs run through the calculation: the expected texts were worked out apart from the
// core, in 60-digit decimal arithmetic from the shown results (each rounded to 15 digits as the
// window shows it), and agree with it to the last digit. Then where no quantity is made, and why.
#include "ExtendedArithmetic.h"
#include "MemoryForm.h"
#include "NumberText.h"
#include "ResultsWording.h"
#include "RunRecord.h"
#include "TelescopeQuantities.h"

#include <QTest>

#include <cstring>
#include <limits>

using namespace calc;

namespace {

RunRecord Run(const QStringList &inputs)
{
    testsupport::MemoryForm form;
    for (std::size_t i = 0; i < kInputFields.size(); ++i)
        form.SetFieldText(kInputFields[i], inputs[int(i)].toStdString());
    return RecordRun(form);
}

QString Text(const std::optional<Quantity> &quantity)
{
    return quantity ? QString::fromStdString(quantity->text) : QString();
}

} // namespace

class TestTelescopeQuantities : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        InitArithmeticMode();
        SetDecimalSeparator('.');
    }
    void cleanup() { SetDecimalSeparator('.'); }

    void quantities_data()
    {
        QTest::addColumn<QStringList>("inputs"); // edDB, edDK, edOSB, edOSK field texts
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("length");     // cm
        QTest::addColumn<QString>("distance");   // mm
        QTest::addColumn<QString>("degrees");    // empty: no field
        QTest::addColumn<QString>("arcminutes");
        QTest::addColumn<QString>("fullLight");  // empty: none
        QTest::addColumn<QString>("apparent");   // empty: none

        QTest::newRow("opening inputs: 105 cm, the eye 52.5 mm behind, 98 minutes beside the Moon's 31")
            << QStringList{"7  ", "3  ", "1  ", "20 "} << '.' << "105" << "52.5" << "1.63702227180235"
            << "98.221336308141" << "1.44603634009208" << "32.740445436047";
        QTest::newRow("from the fifteen-digit texts, under a decimal comma")
            << QStringList{"7  ", "3  ", "3  ", "20 "} << ',' << "38,3333333333333" << "57,5" << "4,48401752711079"
            << "269,041051626647" << "2,91461139262202" << "29,8934501807386";
        QTest::newRow("quotients that do not end: 100/7 and 100/3 cm")
            << QStringList{"7  ", "3  ", "7  ", "3  "} << '.' << "47.6190476190476" << "1111.11111111111"
            << "3.60963410932419" << "216.578046559451" << "" << "1.54698604685323";
        QTest::newRow("defaults put in: 70 and 30 cm, the apparent field past 90 degrees")
            << QStringList{"   ", "   ", "   ", "   "} << '.' << "105" << "52.5" << "16.3702227180235"
            << "982.21336308141" << "14.4603634009208" << "";
        QTest::newRow("shortest telescope: 100 and 100 diopters, 86 degrees, just under a right angle")
            << QStringList{"7  ", "3  ", "100", "100"} << '.' << "2" << "20" << "85.9436692696235"
            << "5156.62015617741" << "" << "85.9436692696235";
        QTest::newRow("longest telescope: 1 and 1 diopter")
            << QStringList{"7  ", "3  ", "1  ", "1  "} << '.' << "200" << "2000" << "0.859436692696235"
            << "51.5662015617741" << "" << "0.859436692696235";
        QTest::newRow("magnification 100: the eye 10.1 mm behind, the apparent field past 90")
            << QStringList{"7  ", "3  ", "1  ", "100"} << '.' << "101" << "10.1" << "1.70185483702225"
            << "102.111290221335" << "1.66214489082506" << "";
        QTest::newRow("magnification 1/100: the pupil a kilometre out, the exit beam wider than the eyepiece")
            << QStringList{"7  ", "3  ", "100", "1  "} << '.' << "101" << "101000" << "1.70185483702225"
            << "102.111290221335" << "" << "0.0170185483702225";
        QTest::newRow("eyepiece of 0: length and distance, no field")
            << QStringList{"7  ", "0  ", "1  ", "20 "} << '.' << "105" << "52.5" << "" << "" << "" << "";
        QTest::newRow("eyepiece text that is not a number: no error, no field")
            << QStringList{"7  ", "1 3", "1  ", "20 "} << '.' << "105" << "52.5" << "" << "" << "" << "";
        QTest::newRow("eyepiece twice the length: 115 degrees would pass a right angle")
            << QStringList{"7  ", "4  ", "100", "100"} << '.' << "2" << "20" << "" << "" << "" << "";
        QTest::newRow("largest diameters on the longest telescope: still far past 90 degrees")
            << QStringList{"999", "999", "1  ", "1  "} << '.' << "200" << "2000" << "" << "" << "" << "";
    }
    void quantities()
    {
        QFETCH(QStringList, inputs);
        QFETCH(char, separator);
        QFETCH(QString, length);
        QFETCH(QString, distance);
        QFETCH(QString, degrees);
        QFETCH(QString, arcminutes);
        QFETCH(QString, fullLight);
        QFETCH(QString, apparent);
        SetDecimalSeparator(separator);

        const RunRecord record = Run(inputs);
        QVERIFY(!record.error);
        QVERIFY2(record.quantities, record.sentence.c_str());
        QVERIFY(record.sentence.empty());
        const TelescopeQuantities &quantities = *record.quantities;
        QCOMPARE(QString::fromStdString(quantities.length.text), length);
        QCOMPARE(QString::fromStdString(quantities.exitPupilDistance.text), distance);
        QCOMPARE(quantities.field.has_value(), !degrees.isEmpty());
        // No field, and then one plain sentence why; a field, and then no such sentence.
        QCOMPARE(quantities.fieldSentence.empty(), quantities.field.has_value());
        if (!quantities.field)
            return;
        const FieldOfView &field = *quantities.field;
        QCOMPARE(QString::fromStdString(field.degrees.text), degrees);
        QCOMPARE(QString::fromStdString(field.arcminutes.text), arcminutes);
        QCOMPARE(Text(field.fullLight), fullLight);
        QCOMPARE(Text(field.apparent), apparent);
        // A sentence for each part of the field not given.
        QCOMPARE(field.sentences.size(), std::size_t(fullLight.isEmpty()) + std::size_t(apparent.isEmpty()));
    }

    // Every number in a working is a text the user sees: the shown results, the constants, and the
    // quantity as written, under the current separator.
    void workings_data()
    {
        QTest::addColumn<char>("separator");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("opening inputs")
            << '.'
            << QStringList{"L = 100 + 5 = 105 см", "e = 5 · 105 / 100 см = 52.5 мм",
                           "2ω = 3 / 105 · 180° / π = 1.63702227180235°", "2ω = 1.63702227180235° · 60 = 98.221336308141′",
                           "2ω₀ = (3 см − 3.5 мм) / 105 см · 180° / π = 1.44603634009208°",
                           "2ω′ = 20 · 1.63702227180235° = 32.740445436047°"};
        QTest::newRow("under a decimal comma the numbers are the comma texts")
            << ','
            << QStringList{"L = 100 + 5 = 105 см", "e = 5 · 105 / 100 см = 52,5 мм",
                           "2ω = 3 / 105 · 180° / π = 1,63702227180235°", "2ω = 1,63702227180235° · 60 = 98,221336308141′",
                           "2ω₀ = (3 см − 3,5 мм) / 105 см · 180° / π = 1,44603634009208°",
                           "2ω′ = 20 · 1,63702227180235° = 32,740445436047°"};
    }
    void workings()
    {
        QFETCH(char, separator);
        QFETCH(QStringList, lines);
        SetDecimalSeparator(separator);
        const RunRecord record = Run({"7  ", "3  ", "1  ", "20 "});
        QVERIFY(record.quantities && record.quantities->field);
        const TelescopeQuantities &q = *record.quantities;
        const FieldOfView &field = *q.field;
        QStringList shown;
        for (const Working *working : {&q.length.working, &q.exitPupilDistance.working, &field.degrees.working,
                                       &field.arcminutes.working, &field.fullLight->working, &field.apparent->working})
            shown << QString::fromStdString(WorkingLine(*working, ""));
        QCOMPARE(shown, lines);
    }

    // Runs that make no quantity, each with the one sentence why, and no error of their own.
    void none_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::newRow("objective power 0: stopped at step 2") << QStringList{"7  ", "3  ", "0  ", "20 "};
        QTest::newRow("eyepiece power 0: stopped at step 3") << QStringList{"7  ", "3  ", "1  ", "0  "};
        QTest::newRow("power above 100") << QStringList{"7  ", "3  ", "101", "20 "};
        QTest::newRow("objective diameter 0: four results written, then stopped")
            << QStringList{"0  ", "3  ", "1  ", "20 "};
        QTest::newRow("objective diameter not a number") << QStringList{"1 3", "3  ", "1  ", "20 "};
    }
    void none()
    {
        QFETCH(QStringList, inputs);
        const RunRecord record = Run(inputs);
        QVERIFY(record.error);
        QVERIFY(!record.quantities);
        QVERIFY(!record.sentence.empty());
    }

    // Texts no window run leaves, straight to the function: a focal length that is not positive has
    // no focus between the lenses, and is refused with its own sentence, for either lens.
    void notPositive_data()
    {
        QTest::addColumn<QString>("objective");
        QTest::addColumn<QString>("eyepiece");
        QTest::addColumn<QString>("magnification");
        QTest::addColumn<QString>("lens"); // the word the sentence names the lens by
        QTest::newRow("both negative: all seven written, magnification positive") << "-100" << "-5" << "20" << "объектива";
        QTest::newRow("objective negative") << "-100" << "5" << "-20" << "объектива";
        QTest::newRow("eyepiece negative") << "100" << "-5" << "-20" << "окуляра";
        QTest::newRow("objective zero") << "0" << "5" << "0" << "объектива";
    }
    void notPositive()
    {
        QFETCH(QString, objective);
        QFETCH(QString, eyepiece);
        QFETCH(QString, magnification);
        QFETCH(QString, lens);
        const std::array<std::string, kFieldCount> texts{
            "7", "3", "1", "20", objective.toStdString(), eyepiece.toStdString(), magnification.toStdString(),
            "8.6", "2", "0.07", "0.0049"};
        const QuantitiesOrSentence found = FindTelescopeQuantities(texts, true, std::nullopt);
        QVERIFY(!found.quantities);
        QVERIFY2(QString::fromStdString(found.sentence).contains(lens), found.sentence.c_str());
    }

    // Results that are not all written make nothing, whatever the texts say.
    void notAllWritten()
    {
        const std::array<std::string, kFieldCount> texts{"7", "3", "1", "20", "100", "5", "20", "8.6", "2", "0.07", "0.0049"};
        QVERIFY(FindTelescopeQuantities(texts, true, FindUsefulMagnification("7", "20")).quantities);
        const QuantitiesOrSentence found = FindTelescopeQuantities(texts, false, FindUsefulMagnification("7", "20"));
        QVERIFY(!found.quantities);
        QVERIFY(!found.sentence.empty());
    }

    // The angles are turned into degrees with the extended number nearest to π: held to the
    // compiler's own reading of π's digits where long double is that format.
    void nearestToPi()
    {
        if constexpr (std::numeric_limits<long double>::digits != 64) {
            QSKIP("long double is not the 80-bit format here: no independent reading of pi to compare with");
        } else {
            const long double pi = 3.14159265358979323846264338327950288419716939937510L;
            std::array<unsigned char, sizeof(long double)> bytes{};
            std::memcpy(bytes.data(), &pi, sizeof pi);
            std::uint64_t significand = 0;
            std::memcpy(&significand, bytes.data(), sizeof significand);
            std::uint16_t signExponent = 0;
            std::memcpy(&signExponent, bytes.data() + 8, sizeof signExponent);
            QCOMPARE(significand, extended80::kNearestToPi.significand);
            QCOMPARE(signExponent, extended80::kNearestToPi.signExponent);
        }
    }
};

QTEST_GUILESS_MAIN(TestTelescopeQuantities)
#include "tst_telescopequantities.moc"
