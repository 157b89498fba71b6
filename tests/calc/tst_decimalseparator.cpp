// The decimal separator comes from the user's numeric locale settings in the environment, not from
// the C library's global locale, and falls back to "." when the locale cannot be had.
#include "NumberText.h"

#include <QTest>

#include <clocale>
#include <cstdlib>
#include <locale.h>

using namespace calc;

namespace {

// Asks the C library to build a locale object holding just the numeric category. A null result
// means the name cannot be loaded. The object is freed at once and never installed, so the probe
// leaves the global locale alone.
bool LocaleExists(const char *name)
{
    locale_t locale = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return false;
    freelocale(locale);
    return true;
}

// A null value removes the variable, while an empty but non-null one would set it to an empty
// string. The last argument of setenv lets a new value replace an existing one.
void SetOrUnset(const char *variable, const QByteArray &value)
{
    if (value.isNull())
        unsetenv(variable);
    else
        setenv(variable, value.constData(), 1);
}

} // namespace

class TestDecimalSeparator : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each data row. The environment and the separator outlive a row, so
    // without it one row's settings would leak into the next.
    void cleanup()
    {
        unsetenv("LC_NUMERIC");
        unsetenv("LANG");
        setenv("LC_ALL", "C.UTF-8", 1);
        SetDecimalSeparator('.');
    }

    void readFromTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcNumeric");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<char>("expected");

        // Default-constructed, hence null, which SetOrUnset turns into unsetenv.
        const QByteArray unset;
        QTest::newRow("C locale") << QByteArray("C") << unset << unset << '.';
        QTest::newRow("Russian locale gives a comma") << QByteArray("ru_RU.UTF-8") << unset << unset << ',';
        QTest::newRow("LC_NUMERIC decides when LC_ALL is unset")
            << unset << QByteArray("ru_RU.UTF-8") << QByteArray("C") << ',';
        QTest::newRow("LANG decides when nothing else is set") << unset << unset << QByteArray("ru_RU.UTF-8") << ',';
        QTest::newRow("LC_ALL overrides LC_NUMERIC")
            << QByteArray("C") << QByteArray("ru_RU.UTF-8") << unset << '.';
        QTest::newRow("a locale that does not exist gives the default")
            << QByteArray("xx_NOWHERE.UTF-8") << unset << unset << '.';
    }

    void readFromTheEnvironment()
    {
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcNumeric);
        QFETCH(QByteArray, lang);
        QFETCH(char, expected);
        if (!LocaleExists("ru_RU.UTF-8"))
            QSKIP("the locale ru_RU.UTF-8 is not generated on this machine (scripts/install-deps.sh makes it)");

        SetOrUnset("LC_ALL", lcAll);
        SetOrUnset("LC_NUMERIC", lcNumeric);
        SetOrUnset("LANG", lang);
        // A marker that no row expects: if the refresh left the separator untouched, even the rows
        // expecting '.' would fail.
        SetDecimalSeparator('?');
        RefreshDecimalSeparator();
        QCOMPARE(DecimalSeparator(), expected);
    }

    void globalLocaleChangesNothing()
    {
        if (!LocaleExists("ru_RU.UTF-8"))
            QSKIP("the locale ru_RU.UTF-8 is not generated on this machine (scripts/install-deps.sh makes it)");
        // What a Qt application does at start-up: the global locale follows a Russian environment.
        setenv("LC_ALL", "C", 1);
        QVERIFY(std::setlocale(LC_ALL, "ru_RU.UTF-8") != nullptr);
        RefreshDecimalSeparator();
        const char separator = DecimalSeparator();
        // Both conversions run while the global locale still uses a comma, so a dependence on it
        // would show in the text.
        const std::string written = NumberToText(TextToNumber("0.5"), 15, 0);
        // Restored before the comparisons, because a failing QCOMPARE returns at once and
        // cleanup() does not reset the global locale.
        std::setlocale(LC_ALL, "C");
        QCOMPARE(separator, '.');
        QCOMPARE(written, std::string("0.5"));
    }
};

QTEST_GUILESS_MAIN(TestDecimalSeparator)
#include "tst_decimalseparator.moc"
