// The web page's own words: which values of its link go into an input, and what it says of the
// ones it leaves out.
#include "PageWording.h"

#include <QTest>

using namespace calc;

// Two functions that word the page's link are held here to tables of cases. Each slot ending in
// _data fills rows, and Qt Test runs the slot of the same name once for each row. One table gives
// raw bytes to IsLinkValue and expects a yes or no; the other gives name=value parts to
// LinkPartsNotUsedText and expects the exact Russian sentence. The rows share no state, so their
// order does not matter.
class TestPageWording : public QObject {
    Q_OBJECT
private slots:
    void linkValue_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("taken");

        QTest::newRow("one digit") << QByteArray("7") << true;
        QTest::newRow("three digits") << QByteArray("999") << true;
        QTest::newRow("leading zero kept") << QByteArray("020") << true;
        QTest::newRow("empty: the field left blank") << QByteArray("") << true;
        QTest::newRow("four digits: never cut to three") << QByteArray("1000") << false;
        QTest::newRow("decimal point: never 35") << QByteArray("3.5") << false;
        QTest::newRow("decimal comma") << QByteArray("3,5") << false;
        QTest::newRow("letters") << QByteArray("abc") << false;
        QTest::newRow("digit then letter") << QByteArray("7a") << false;
        QTest::newRow("leading space") << QByteArray(" 7") << false;
        QTest::newRow("inner space") << QByteArray("1 3") << false;
        QTest::newRow("sign") << QByteArray("-1") << false;
        // These two are two and three bytes long, within the length limit, so they must be refused
        // for their bytes and not for their length.
        QTest::newRow("Arabic-Indic three, UTF-8") << QByteArray("\xD9\xA3") << false;
        QTest::newRow("fullwidth one, UTF-8") << QByteArray("\xEF\xBC\x91") << false;
        // The explicit size of 3 keeps the NUL and the 2 after it; without it the array would end
        // at the NUL and hold "1", a value that is taken. The literal is split because \02 would
        // be read as one octal escape.
        QTest::newRow("NUL inside") << QByteArray("1\0" "2", 3) << false;
        // '/' is 0x2F and ':' is 0x3A, right beside '0' (0x30) and '9' (0x39), so a range check
        // off by one at either end fails here.
        QTest::newRow("byte just below 0") << QByteArray("/") << false;
        QTest::newRow("byte just above 9") << QByteArray(":") << false;
    }
    void linkValue()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, taken);
        QCOMPARE(IsLinkValue(std::string_view(value.constData(), static_cast<std::size_t>(value.size()))), taken);
    }

    void linkPartsNotUsed_data()
    {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("text");

        // With no parts the whole sentence must go, not just the list after its colon.
        QTest::newRow("none: nothing to say") << QStringList{} << QString();
        QTest::newRow("one part") << QStringList{"edDB=3.5"}
                                  << QString::fromUtf8("Из ссылки не взято: edDB=3.5 (в поле можно только от 0 до 3 цифр)");
        QTest::newRow("two parts, in the order given") << QStringList{"edOSK=1000", "edDB=x"}
            << QString::fromUtf8("Из ссылки не взято: edOSK=1000, edDB=x (в поле можно только от 0 до 3 цифр)");
    }
    void linkPartsNotUsed()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, text);
        std::vector<std::string> given;
        for (const QString &part : parts)
            given.push_back(part.toStdString());
        QCOMPARE(QString::fromStdString(LinkPartsNotUsedText(given)), text);
    }
};

QTEST_GUILESS_MAIN(TestPageWording)
#include "tst_pagewording.moc"
