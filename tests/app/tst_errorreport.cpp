// The error box as the application object raises it for whatever escapes an event handler, and the
// application object's other duty: rereading the decimal separator when the locale changes.
#include "Application.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Messages.h"
#include "ModalWatch.h"
#include "NumberText.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <new>
#include <stdexcept>

#ifdef _WIN32
#include "ImportHook.h"
#include "OwnProcess.h"

#include <QAccessible>
#include <QStringList>

#include <windows.h>
#endif

using Thrower = std::function<void()>;
Q_DECLARE_METATYPE(Thrower)

// Whether an exception thrown in an event handler can unwind through Qt's frames to the
// application object. 32-bit ARM unwinds by its EHABI tables, in which Debian's armhf Qt, built
// without exceptions, marks its functions as not to be unwound through: such an exception ends the
// program there (std::terminate). The window's handlers catch their own errors (ui/AppHooks.h);
// this safety net under them holds only where Qt's frames unwind.
constexpr bool kQtFramesUnwind =
#if defined(__arm__)
    false;
#else
    true;
#endif
constexpr char kNoUnwindThroughQt[] = "an exception cannot unwind through Debian's armhf Qt (EHABI tables)";

namespace {

// A window whose handler of a user event runs whatever the test gives it, and that counts the
// events it handled to the end.
class HandlerWindow : public QWidget {
public:
    HandlerWindow()
    {
        auto *layout = new QVBoxLayout(this);
        first = new QLineEdit(this);
        second = new QLineEdit(this);
        layout->addWidget(first);
        layout->addWidget(second);
    }

    Thrower handler;
    int handled = 0;
    QLineEdit *first;
    QLineEdit *second;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QWidget::event(event);
        if (handler)
            handler();
        ++handled;
        return true;
    }
};

struct BoxSeen {
    bool seen = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    Qt::WindowModality modality = Qt::NonModal;
    QWidget *grabber = nullptr;
    QWidget *parent = nullptr;
    quintptr nativeOwner = 0;
};

ModalWatch::Action ReadAndAccept(BoxSeen &seen)
{
    return [&seen](QWidget *modal) {
        seen.seen = true;
        seen.grabber = QWidget::mouseGrabber();
        seen.parent = modal->parentWidget();
#ifdef _WIN32
        seen.nativeOwner = reinterpret_cast<quintptr>(GetWindow(reinterpret_cast<HWND>(modal->winId()), GW_OWNER));
#endif
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen.caption = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            seen.modality = box->windowModality();
            for (QAbstractButton *button : box->buttons())
                seen.buttons << box->standardButton(button);
        }
        PressKey(modal, Qt::Key_Return);
    };
}

#ifdef _WIN32
// The stop sounds the program asks the system for, seen in its import table: MessageBeep with the
// stop icon's sound, and PlaySound of the system's "SystemHand", which Qt's UI Automation plays as
// it announces a critical box to an accessibility client.
QStringList stopSounds;

BOOL WINAPI RecordMessageBeep(UINT type)
{
    if (type == MB_ICONHAND)
        stopSounds << QStringLiteral("MessageBeep(MB_ICONHAND)");
    return TRUE;
}

BOOL WINAPI RecordPlaySound(LPCWSTR sound, HMODULE, DWORD)
{
    if (sound != nullptr && QString::fromWCharArray(sound) == QLatin1String("SystemHand"))
        stopSounds << QStringLiteral("PlaySound(SystemHand)");
    return TRUE;
}

// A sound file named for the stop event in the user's sound scheme, for the time of a test; Qt
// plays only an event that has one.
class StopSoundInScheme {
public:
    StopSoundInScheme()
    {
        RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr);
        DWORD size = sizeof saved_;
        hadValue_ = RegQueryValueExW(key_, nullptr, nullptr, nullptr, reinterpret_cast<BYTE *>(saved_), &size)
            == ERROR_SUCCESS;
        const wchar_t file[] = L"C:\\windows\\media\\stop.wav";
        RegSetValueExW(key_, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE *>(file), sizeof file);
    }
    ~StopSoundInScheme()
    {
        if (hadValue_)
            RegSetValueExW(key_, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE *>(saved_),
                           static_cast<DWORD>((wcslen(saved_) + 1) * sizeof(wchar_t)));
        else
            RegDeleteValueW(key_, nullptr);
        RegCloseKey(key_);
    }

private:
    static constexpr const wchar_t *kKey = L"AppEvents\\Schemes\\Apps\\.Default\\SystemHand\\.Current";
    HKEY key_ = nullptr;
    wchar_t saved_[MAX_PATH] = {};
    bool hadValue_ = false;
};
#endif

} // namespace

class ErrorReportTest : public QObject {
    Q_OBJECT

private:
    // A division by zero thrown from an event of the window; the box it raises is read into seen.
    void FailInside(HandlerWindow &window, BoxSeen &seen)
    {
        watch_.Expect(ReadAndAccept(seen));
        window.handler = [] { throw calc::EZeroDivide("Floating point division by zero"); };
        QEvent failing(QEvent::User);
        QCoreApplication::sendEvent(&window, &failing);
    }

private slots:
    void init() { watch_.Start(); }
    void cleanup()
    {
        const QString problems = watch_.Finish();
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    void errorFromHandlerReachesTheBox_data()
    {
        QTest::addColumn<Thrower>("thrower");
        QTest::addColumn<QString>("text");

        QTest::newRow("division by zero gains a full stop")
            << Thrower([] { calc::Raise<calc::EZeroDivide>("Floating point division by zero"); })
            << "Floating point division by zero.";
        QTest::newRow("conversion error")
            << Thrower([] { calc::Raise<calc::EConvertError>("'' is not a valid floating point value"); })
            << "'' is not a valid floating point value.";
        QTest::newRow("message with its full stop gets no second")
            << Thrower([] { throw calc::EOverflow("Floating point overflow."); }) << "Floating point overflow.";
        QTest::newRow("exclamation mark stays last")
            << Thrower([] { throw calc::Exception("edDB = \"\"!"); }) << "edDB = \"\"!";
        QTest::newRow("empty message gives an empty text")
            << Thrower([] { throw calc::EInvalidOp(""); }) << "";
        QTest::newRow("out of memory") << Thrower([] { throw std::bad_alloc(); }) << "Out of memory.";
        QTest::newRow("standard library error")
            << Thrower([] { throw std::runtime_error("disk on fire"); }) << "disk on fire.";
        QTest::newRow("exception of no known class")
            << Thrower([] { throw 42; }) << "Unknown exception of type int.";
    }
    void errorFromHandlerReachesTheBox()
    {
        if (!kQtFramesUnwind)
            QSKIP(kNoUnwindThroughQt);
        QFETCH(Thrower, thrower);
        QFETCH(QString, text);
        HandlerWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        BoxSeen seen;
        watch_.Expect(ReadAndAccept(seen));
        window.handler = thrower;
        QEvent failing(QEvent::User);
        QVERIFY(QCoreApplication::sendEvent(&window, &failing)); // counts as handled
        QVERIFY(seen.seen);
        QCOMPARE(seen.caption, QStringLiteral("Расчет параметров телескопа"));
        QCOMPARE(seen.text, text);
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
        QCOMPARE(seen.modality, Qt::ApplicationModal);
        QCOMPARE(window.handled, 0); // the failed handling was abandoned

        // The loop goes on with the next event.
        window.handler = nullptr;
        QCoreApplication::postEvent(&window, new QEvent(QEvent::User));
        QTRY_COMPARE(window.handled, 1);
    }

    // A posted event fails in the main loop's own delivery, not inside a call of ours.
    void errorFromPostedEventLetsTheLoopGoOn()
    {
        if (!kQtFramesUnwind)
            QSKIP(kNoUnwindThroughQt);
        HandlerWindow window;
        BoxSeen seen;
        watch_.Expect(ReadAndAccept(seen));
        int calls = 0;
        window.handler = [&calls] {
            if (++calls == 1)
                calc::Raise<calc::EZeroDivide>("Floating point division by zero");
        };
        QCoreApplication::postEvent(&window, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&window, new QEvent(QEvent::User));
        QTRY_COMPARE(window.handled, 1);
        QCOMPARE(calls, 2);
        QVERIFY(seen.seen);
        QCOMPARE(seen.text, QStringLiteral("Floating point division by zero."));
    }

    void mouseGrabIsReleasedFirst()
    {
        if (!kQtFramesUnwind)
            QSKIP(kNoUnwindThroughQt);
        HandlerWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.first->grabMouse();
        QCOMPARE(QWidget::mouseGrabber(), window.first);
        BoxSeen seen;
        seen.grabber = window.first;
        FailInside(window, seen);
        QVERIFY(seen.seen);
        QCOMPARE(seen.grabber, nullptr);
    }

    void activeWindowAndFocusComeBack()
    {
        if (!kQtFramesUnwind)
            QSKIP(kNoUnwindThroughQt);
        HandlerWindow window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.second->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), window.second);

        BoxSeen seen;
        FailInside(window, seen);
        QVERIFY(seen.seen);
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        QCOMPARE(QApplication::focusWidget(), window.second);
        PressKey(&window, Qt::Key_7);
        QCOMPARE(window.second->text(), QStringLiteral("7"));
    }

    // The box is owned by the main window where the platform gives dialogs an owner
    // (platform/DialogOwner.h): it shares the window's taskbar entry and stays in front of it.
    void boxIsOwnedByTheMainWindow()
    {
        if (!kQtFramesUnwind)
            QSKIP(kNoUnwindThroughQt);
        HandlerWindow window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        BoxSeen seen;
        FailInside(window, seen);
        QVERIFY(seen.seen);
#ifdef _WIN32
        QCOMPARE(seen.parent, &window);
        QCOMPARE(seen.nativeOwner, quintptr(window.winId()));
#else
        QCOMPARE(seen.parent, nullptr);
#endif
    }

    // One stop sound as the box goes up, whether or not an accessibility client (Narrator, a
    // screen reader) has turned on Qt's UI Automation, which then announces the box with a sound.
    void oneStopSound_data()
    {
        QTest::addColumn<bool>("screenReader");
        QTest::addColumn<QStringList>("sounds");
        QTest::newRow("no screen reader: the box's own sound")
            << false << QStringList{QStringLiteral("MessageBeep(MB_ICONHAND)")};
        QTest::newRow("screen reader: the announcement's sound alone")
            << true << QStringList{QStringLiteral("PlaySound(SystemHand)")};
    }
    void oneStopSound()
    {
#ifndef _WIN32
        QSKIP("the display's bell is the only sound here, and no accessibility layer adds one");
#else
        QFETCH(bool, screenReader);
        QFETCH(QStringList, sounds);
        // UI Automation stays on once a client has asked for it: each row in a process of its own.
        RUN_IN_OWN_PROCESS();
        ImportHook beep("user32.dll", "MessageBeep", &RecordMessageBeep);
        ImportHook play("winmm.dll", "PlaySoundW", &RecordPlaySound);
        QVERIFY2(beep.Installed() && play.Installed(), "the program imports no MessageBeep or PlaySoundW");
        StopSoundInScheme scheme;

        HandlerWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (screenReader) {
            // What a client's first request does: Qt's UI Automation comes on.
            SendMessageW(reinterpret_cast<HWND>(window.winId()), WM_GETOBJECT, 0, LPARAM(-25)); // UiaRootObjectId
            QVERIFY(QAccessible::isActive());
        }
        stopSounds.clear();
        BoxSeen seen;
        FailInside(window, seen);
        QVERIFY(seen.seen);
        QCOMPARE(stopSounds, sounds);
#endif
    }

    void nullErrorShowsNothing()
    {
        app::ReportError(nullptr); // the watch fails on any box
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void localeChangeRereadsSeparator_data()
    {
        QTest::addColumn<bool>("toApplication");
        QTest::addColumn<bool>("duringMessage");
        QTest::addColumn<char>("expected");
        QTest::newRow("sent to the application") << true << false << '.';
        QTest::newRow("sent to the application while a message is open") << true << true << '.';
        QTest::newRow("sent to a window only: not the application's notice") << false << false << ',';
    }
    void localeChangeRereadsSeparator()
    {
        QFETCH(bool, toApplication);
        QFETCH(bool, duringMessage);
        QFETCH(char, expected);
        // The C locale's separator is "."; start from another one so that a reread shows.
        const QByteArray savedLcAll = qgetenv("LC_ALL");
        qputenv("LC_ALL", "C");
        calc::SetDecimalSeparator(',');
        QWidget window;
        const auto sendChange = [&] {
            QEvent change(QEvent::LocaleChange);
            QCoreApplication::sendEvent(toApplication ? static_cast<QObject *>(qApp) : &window, &change);
        };
        char seen = 0;
        if (duringMessage) {
            watch_.Expect([&](QWidget *modal) {
                sendChange();
                seen = calc::DecimalSeparator();
                PressKey(modal, Qt::Key_Escape);
            });
            app::ShowModalMessage("edDB = \"\"!");
        } else {
            sendChange();
            seen = calc::DecimalSeparator();
        }
        qputenv("LC_ALL", savedLcAll);
        calc::SetDecimalSeparator('.');
        QCOMPARE(seen, expected);
    }

private:
    ModalWatch watch_;
};

TAPPLICATION_TEST_MAIN(ErrorReportTest)
#include "tst_errorreport.moc"
