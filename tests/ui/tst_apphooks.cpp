// The window's fallback when the application layer cannot report an error: standard error gets the
// error, and when the installed reporter itself fails, the reporter's error after it, not in its
// place.
#include "AppHooks.h"
#include "StandardErrorCapture.h"

#include <QTest>

#include <new>
#include <stdexcept>

using Reporter = ui::ErrorReporter;
// QVariant must be able to hold a Reporter, since the data table stores its cells that way for
// QFETCH.
Q_DECLARE_METATYPE(Reporter)

class AppHooksTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after each row, failed ones included, so no row's reporter stays installed.
    void cleanup() { ui::SetErrorReporter({}); }

    void handlerErrorFallsBackToStandardError_data()
    {
        QTest::addColumn<Reporter>("reporter");
        QTest::addColumn<QByteArray>("written");

        QTest::newRow("no reporter: the error alone") << Reporter() << QByteArray("error: disk on fire\n");
        QTest::newRow("a reporter that shows it: nothing")
            << Reporter([](std::exception_ptr) {}) << QByteArray();
        QTest::newRow("reporter fails: its error after the first")
            << Reporter([](std::exception_ptr) { throw std::runtime_error("no screen"); })
            << QByteArray("error: disk on fire\nerror: reporting it failed: no screen\n");
        // The text after the last colon comes from what(), whose wording the standard leaves to
        // the library; libstdc++ gives "std::bad_alloc".
        QTest::newRow("reporter runs out of memory: the first is kept")
            << Reporter([](std::exception_ptr) { throw std::bad_alloc(); })
            << QByteArray("error: disk on fire\nerror: reporting it failed: std::bad_alloc\n");
        // An int carries no message and is no std::exception, so only a catch-all can stop it.
        QTest::newRow("reporter throws no exception class")
            << Reporter([](std::exception_ptr) { throw 42; })
            << QByteArray("error: disk on fire\nerror: reporting it failed: unknown error\n");
    }
    void handlerErrorFallsBackToStandardError()
    {
        QFETCH(Reporter, reporter);
        QFETCH(QByteArray, written);
        ui::SetErrorReporter(reporter);
        // Must exist before RunGuarded, or the fallback's output would be missed.
        testsupport::StandardErrorCapture capture;
        ui::RunGuarded([] { throw std::runtime_error("disk on fire"); });
        // Compares the whole output, so a missing, extra or reordered line fails the row.
        QCOMPARE(QByteArray::fromStdString(capture.Text()), written);
    }
};

// No application object is created, so the fallback is exercised without one.
QTEST_APPLESS_MAIN(AppHooksTest)
#include "tst_apphooks.moc"
