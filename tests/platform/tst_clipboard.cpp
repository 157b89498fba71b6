// Putting text on the system clipboard: the line ends the platform's programs expect, and every way
// the write can fail said as it is, read as another program reads the clipboard. On Linux the test
// runs on an X server of its own, so that the text goes where other programs read it.
#include "Clipboard.h"
#include "SystemClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#ifdef _WIN32
#include "HeldClipboard.h"
#include "ImportHook.h"

#include <windows.h>
#else
#include "PrivateXDisplay.h"
#endif

Q_DECLARE_METATYPE(platform::ClipboardWrite)

namespace {

// Which system call of the write the test makes fail (Windows).
enum class Refusal { none, heldByAnotherProgram, noMemory, noLock, notTaken };

#ifdef _WIN32
HGLOBAL WINAPI FailAlloc(UINT, SIZE_T) { return nullptr; }
LPVOID WINAPI FailLock(HGLOBAL) { return nullptr; }
HANDLE WINAPI FailSetData(UINT, HANDLE) { return nullptr; }
#endif

} // namespace

Q_DECLARE_METATYPE(Refusal)

class ClipboardTest : public QObject {
    Q_OBJECT

public:
#ifndef _WIN32
    // Before the application object: it then connects to the private display.
    static void initMain() { Display(); }
    static const testsupport::PrivateXDisplay &Display()
    {
        static const testsupport::PrivateXDisplay display;
        return display;
    }
#endif

private slots:
    void lineEnds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("windows"); // as Windows programs read it
        QTest::newRow("LF ends each line") << "a\nb\n" << "a\r\nb\r\n";
        QTest::newRow("CR LF stays as it is") << "a\r\nb\r\n" << "a\r\nb\r\n";
        QTest::newRow("both in one text") << "a\r\nb\nc" << "a\r\nb\r\nc";
        QTest::newRow("an LF first") << "\nx" << "\r\nx";
        QTest::newRow("a lone CR is not a line end") << "a\rb" << "a\rb";
        QTest::newRow("no line at all") << "" << "";
        QTest::newRow("Cyrillic and a tab") << "Увеличение телескопа\t20\tраз\n" << "Увеличение телескопа\t20\tраз\r\n";
    }
    void lineEnds()
    {
        QFETCH(QString, text);
        QFETCH(QString, windows);
#ifndef _WIN32
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP(qPrintable(QStringLiteral("no X server, so no other program can read the clipboard: %1")
                                 .arg(QString::fromStdString(Display().Failure()))));
#endif
        QWidget owner;
        QCOMPARE(platform::WriteClipboardText(text, owner), platform::ClipboardWrite::written);
#ifdef _WIN32
        QCOMPARE(testsupport::SystemClipboardText(), windows);
#else
        QCOMPARE(testsupport::SystemClipboardText(), text); // the line ends as given
#endif
    }

    // Each failure is said as it is. One that comes after the clipboard was emptied leaves it
    // empty, never with the text it held before reported as written.
    void failures_data()
    {
        QTest::addColumn<Refusal>("refusal");
        QTest::addColumn<platform::ClipboardWrite>("result");
        QTest::addColumn<QString>("left"); // what another program reads afterwards
        QTest::newRow("another program holds it open: what it held stays")
            << Refusal::heldByAnotherProgram << platform::ClipboardWrite::notOpened << "before";
        QTest::newRow("no memory for the text: emptied")
            << Refusal::noMemory << platform::ClipboardWrite::notWritten << "<no Unicode text on the clipboard>";
        QTest::newRow("the memory cannot be locked: emptied")
            << Refusal::noLock << platform::ClipboardWrite::notWritten << "<no Unicode text on the clipboard>";
        QTest::newRow("the clipboard does not take the text: emptied")
            << Refusal::notTaken << platform::ClipboardWrite::notWritten << "<no Unicode text on the clipboard>";
    }
    void failures()
    {
#ifndef _WIN32
        QSKIP("X11 and Wayland have no clipboard lock and no system calls to refuse the text here");
#else
        QFETCH(Refusal, refusal);
        QFETCH(platform::ClipboardWrite, result);
        QFETCH(QString, left);
        QWidget owner;
        QCOMPARE(platform::WriteClipboardText(QStringLiteral("before"), owner), platform::ClipboardWrite::written);

        platform::ClipboardWrite written = platform::ClipboardWrite::written;
        if (refusal == Refusal::heldByAnotherProgram) {
            HeldClipboard held;
            QVERIFY2(held.Held(), "the other program could not open the clipboard");
            written = platform::WriteClipboardText(QStringLiteral("after"), owner);
        } else {
            std::unique_ptr<ImportHook> hook;
            if (refusal == Refusal::noMemory)
                hook = std::make_unique<ImportHook>("kernel32.dll", "GlobalAlloc", &FailAlloc);
            else if (refusal == Refusal::noLock)
                hook = std::make_unique<ImportHook>("kernel32.dll", "GlobalLock", &FailLock);
            else
                hook = std::make_unique<ImportHook>("user32.dll", "SetClipboardData", &FailSetData);
            QVERIFY2(hook->Installed(), "the program does not import the function the test makes fail");
            written = platform::WriteClipboardText(QStringLiteral("after"), owner);
        }
        QCOMPARE(written, result);
        QCOMPARE(testsupport::SystemClipboardText(), left);
        // The clipboard works again afterwards.
        QCOMPARE(platform::WriteClipboardText(QStringLiteral("again"), owner), platform::ClipboardWrite::written);
        QCOMPARE(testsupport::SystemClipboardText(), QStringLiteral("again"));
#endif
    }

    // A control inside a window owns the clipboard through its window: the control itself stays
    // a plain widget, drawn by its window, not a native window of its own.
    void childOwnerStaysNonNative()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *field = new QLineEdit(&window);
        layout->addWidget(field);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(platform::WriteClipboardText(QStringLiteral("from a control"), *field),
                 platform::ClipboardWrite::written);
        QCOMPARE(testsupport::SystemClipboardText(), QStringLiteral("from a control"));
        QVERIFY2(!field->testAttribute(Qt::WA_NativeWindow), "the control was made a native window");
        QCOMPARE(field->internalWinId(), WId(0));
    }
};

QTEST_MAIN(ClipboardTest)
#include "tst_clipboard.moc"
