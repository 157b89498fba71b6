// Putting text and pictures on the system clipboard: the line ends the platform's programs expect,
// the picture's pixels as they were, and every way the write can fail said as it is, read as
// another program reads the clipboard. On Linux the test runs on an X server of its own, so that
// what is written goes where other programs read it.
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

    // A picture comes back pixel for pixel, the right way up and not mirrored, whatever its width
    // (the rows of a bitmap are padded to four bytes on Windows: 24 bits a pixel would show it).
    void picture_data()
    {
        QTest::addColumn<QImage>("image");
        // Each corner its own colour, the rest grey: a picture turned over or mirrored shows.
        const auto corners = [](int width, int height, QImage::Format format) {
            QImage image(width, height, format);
            image.fill(qRgb(128, 128, 128));
            image.setPixel(0, 0, qRgb(255, 0, 0));
            image.setPixel(width - 1, 0, qRgb(0, 255, 0));
            image.setPixel(0, height - 1, qRgb(0, 0, 255));
            image.setPixel(width - 1, height - 1, qRgb(255, 255, 255));
            return image;
        };
        QTest::newRow("three by two: rows of an odd width") << corners(3, 2, QImage::Format_RGB32);
        QTest::newRow("one pixel") << corners(1, 1, QImage::Format_RGB32);
        QTest::newRow("wide and low") << corners(641, 3, QImage::Format_RGB32);
        QTest::newRow("high and narrow") << corners(2, 479, QImage::Format_RGB32);
        QTest::newRow("another pixel format") << corners(5, 4, QImage::Format_RGB888);
        QTest::newRow("with an alpha channel, all of it opaque") << corners(4, 3, QImage::Format_ARGB32);
    }
    void picture()
    {
        QFETCH(QImage, image);
        QWidget owner;
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QCOMPARE(platform::WriteClipboardImage(image, owner), platform::ClipboardWrite::written);
        const QImage read = testsupport::SystemClipboardImage();
        QVERIFY2(!read.isNull(), "another program finds no picture on the clipboard");
        QCOMPARE(read.size(), image.size());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (read.pixel(x, y) != (image.pixel(x, y) | 0xFF000000))
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2): %3 for %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(read.pixel(x, y), 8, 16)
                                         .arg(image.pixel(x, y), 8, 16)));
    }

    // A picture's write fails as a text's does, and says so alike.
    void pictureFailures_data() { failures_data(); }
    void pictureFailures()
    {
#ifndef _WIN32
        QSKIP("X11 and Wayland have no clipboard lock and no system calls to refuse the picture here");
#else
        QFETCH(Refusal, refusal);
        QFETCH(platform::ClipboardWrite, result);
        QFETCH(QString, left);
        QWidget owner;
        QImage picture(7, 5, QImage::Format_RGB32);
        picture.fill(qRgb(0, 84, 166));
        QCOMPARE(platform::WriteClipboardText(QStringLiteral("before"), owner), platform::ClipboardWrite::written);

        platform::ClipboardWrite written = platform::ClipboardWrite::written;
        if (refusal == Refusal::heldByAnotherProgram) {
            HeldClipboard held;
            QVERIFY2(held.Held(), "the other program could not open the clipboard");
            written = platform::WriteClipboardImage(picture, owner);
        } else {
            std::unique_ptr<ImportHook> hook;
            if (refusal == Refusal::noMemory)
                hook = std::make_unique<ImportHook>("kernel32.dll", "GlobalAlloc", &FailAlloc);
            else if (refusal == Refusal::noLock)
                hook = std::make_unique<ImportHook>("kernel32.dll", "GlobalLock", &FailLock);
            else
                hook = std::make_unique<ImportHook>("user32.dll", "SetClipboardData", &FailSetData);
            QVERIFY2(hook->Installed(), "the program does not import the function the test makes fail");
            written = platform::WriteClipboardImage(picture, owner);
        }
        QCOMPARE(written, result);
        QCOMPARE(testsupport::SystemClipboardText(), left);
        if (result != platform::ClipboardWrite::written)
            QVERIFY2(testsupport::SystemClipboardImage().isNull(), "a picture is on the clipboard after a failed write");
        QCOMPARE(platform::WriteClipboardImage(picture, owner), platform::ClipboardWrite::written);
        QCOMPARE(testsupport::SystemClipboardImage(), picture);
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
