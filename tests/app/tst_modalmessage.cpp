// The modal message: its looks, every way of closing it, copying it, its hold on the other windows,
// and how it gives way when the program is asked to end.
#include "Application.h"
#include "MessageTexts.h"
#include "Messages.h"
#include "ModalWatch.h"
#include "OwnProcess.h"
#include "SystemClipboard.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

#ifdef _WIN32
#include "HeldClipboard.h"

#include <windows.h>
#endif

using ModalAction = std::function<void(QWidget *modal)>;
// Makes the std::function type known to Qt's meta-type system, so that a data table can hold an
// action in a column and QFETCH can read it back. It has to stand at global scope, outside the
// unnamed namespace below.
Q_DECLARE_METATYPE(ModalAction)

namespace {

// Ten characters once the escaped quotes are resolved. The clipboard length checked in
// diameterWarningCopyIs164Characters depends on this length.
const QByteArray kDiameterWarning = "edDB = \"\"!";

// Gives null when there is no button. Only looks() checks for that; the other tests pass the
// result straight to the click.
QPushButton *ButtonOf(QWidget *modal) { return modal->findChild<QPushButton *>(); }

QString ClipboardText() { return testsupport::SystemClipboardText(); }

// Goes by object name and ignores visibility, so a message that was hidden but not destroyed still
// counts as left over.
bool MessageWindowsLeft()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](QWidget *w) { return w->objectName() == QLatin1String("MessageForm"); });
}

// Swallows the quit request after the application object has seen it, so that this test program
// keeps its event loops; the program proper lets it through and its main loop ends.
class QuitSwallower : public QObject {
protected:
    // Returning true stops the event at this filter. Other event types return false and go on to
    // their receiver.
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::Quit; }
};

// A window with two fields and a button, standing for the main window.
class HostWindow : public QWidget {
public:
    // The children belong to the window and go with it, so the raw pointers stay valid as long as
    // the host lives. The click handler can capture this without a context object for the same
    // reason.
    HostWindow()
    {
        auto *layout = new QVBoxLayout(this);
        first = new QLineEdit(this);
        second = new QLineEdit(this);
        button = new QPushButton(QStringLiteral("Go"), this);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    }
    QLineEdit *first;
    QLineEdit *second;
    QPushButton *button;
    int clicks = 0;
};

} // namespace

// Each test that expects a message first gives the watch a callback, then calls
// app::ShowModalMessage, which blocks until the message closes. The callback runs in between with
// the open message, acts on it and must see to it that it closes, or the call would not return.
// What it observes goes into locals captured by reference, and these are checked after the call,
// because a failed QVERIFY inside a lambda leaves only the lambda.
class ModalMessageTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // A known marker, set anew before each data row, lets copies() tell "nothing was copied"
        // from a leftover of an earlier test.
        QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
        watch_.Start();
    }
    void cleanup()
    {
        // QtTest runs cleanup() after a failed test as well, so the watch is finished in either
        // case. If it reports problems, the check for leftover windows is not reached.
        const QString problems = watch_.Finish();
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        QVERIFY(!MessageWindowsLeft());
    }

    void looks_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("objective diameter warning") << kDiameterWarning;
        QTest::newRow("eyepiece diameter warning") << QByteArray("edDK = \"\"!");
        // Five bytes that are not valid UTF-8, so a UTF-8 conversion would show something else.
        // The letter t is no hex digit and therefore ends the first escape.
        QTest::newRow("upper-half bytes shown one for one as Latin-1") << QByteArray("\xE9t\xE9 \xB0");
        // 45 characters repeated 40 times make 1800, far too long for a single line in half a
        // screen.
        QTest::newRow("long text wraps within half the screen")
            << QByteArray("The quick brown fox jumps over the lazy dog. ").repeated(40);
        QTest::newRow("empty text") << QByteArray();
    }
    void looks()
    {
        QFETCH(QByteArray, text);
        const QString shown = QString::fromLatin1(text);
        // Set on entry, so it proves only that the message appeared. The checks inside report
        // their own failures.
        bool checked = false;
        watch_.Expect([&](QWidget *modal) {
            checked = true;
            auto *label = modal->findChild<QLabel *>();
            QPushButton *button = ButtonOf(modal);
            QVERIFY(label != nullptr && button != nullptr);
            QCOMPARE(modal->windowTitle(), QStringLiteral("Расчет параметров телескопа"));
            QCOMPARE(modal->windowModality(), Qt::ApplicationModal);
            // Text and nothing else: no icon beside it, one button.
            QCOMPARE(modal->findChildren<QLabel *>().size(), 1);
            QCOMPARE(modal->findChildren<QPushButton *>().size(), 1);
            QCOMPARE(label->text(), shown);
            QVERIFY(label->pixmap().isNull());
            QCOMPARE(button->text(), QStringLiteral("OK"));
            QVERIFY(button->isDefault());
            QVERIFY(button->hasFocus());
            // Qt can hold a separate font for each widget class, so the label and the button could
            // differ from the box; hence three comparisons.
            const QFont boxFont = QApplication::font("QMessageBox");
            QCOMPARE(modal->font(), boxFont);
            QCOMPARE(label->font(), boxFont);
            QCOMPARE(button->font(), boxFont);
            // A fixed frame whose caption bar offers closing only.
            QCOMPARE(modal->minimumSize(), modal->maximumSize());
            const Qt::WindowFlags flags = modal->windowFlags();
            QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
            // Text at the top left, within half the primary screen; the button centred below it.
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            QVERIFY(label->width() <= screen.width() / 2);
            // QRect::bottom() is the last row inside the rectangle, so the strict comparison still
            // accepts a button that touches the label.
            QVERIFY(label->geometry().bottom() < button->geometry().top());
            // One pixel of tolerance absorbs integer rounding. In a window 200 wide, a button 75
            // wide at x = 62 spans 62 to 136; its centre is 99, while half the window is 100.
            QVERIFY(qAbs(button->geometry().center().x() - modal->width() / 2) <= 1);
            const QFontMetrics metrics(boxFont);
            // Wraps the text at the label's actual width and asks for the height that needs, so
            // text cut off at the bottom fails here.
            QVERIFY(label->height() >= metrics.boundingRect(label->rect(), Qt::TextWordWrap, shown).height());
            // The position is computed from the full screen geometry, not from the area left free
            // by taskbars.
            QCOMPARE(modal->pos(), app::CentredPosition(screen, modal->size()));
            QTest::mouseClick(button, Qt::LeftButton);
        });
        // The view only points into the byte array, which outlives the blocking call. The length
        // is passed explicitly, so the empty row gives an empty view.
        app::ShowModalMessage(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
        QVERIFY(checked);
    }

    void closes_data()
    {
        QTest::addColumn<ModalAction>("close");
        QTest::newRow("click on OK")
            << ModalAction([](QWidget *m) { QTest::mouseClick(ButtonOf(m), Qt::LeftButton); });
        QTest::newRow("Return") << ModalAction([](QWidget *m) { PressKey(m, Qt::Key_Return); });
        QTest::newRow("keypad Enter")
            << ModalAction([](QWidget *m) { PressKey(m, Qt::Key_Enter, Qt::KeypadModifier); });
        QTest::newRow("Esc") << ModalAction([](QWidget *m) { PressKey(m, Qt::Key_Escape); });
        QTest::newRow("Space on the button") << ModalAction([](QWidget *m) { PressKey(m, Qt::Key_Space); });
        // Closing goes through the native window object rather than QWidget::close(), which is
        // nearer to a click in the caption bar.
        QTest::newRow("close button") << ModalAction([](QWidget *m) { m->windowHandle()->close(); });
        QTest::newRow("Alt+F4") << ModalAction([](QWidget *m) { PressKey(m, Qt::Key_F4, Qt::AltModifier); });
    }
    void closes()
    {
        QFETCH(ModalAction, close);
        bool closed = false;
        watch_.Expect([&](QWidget *modal) {
            // Closing may destroy the message, so the raw pointer must not be used after the
            // action. The guard turns null in that case, and either null or hidden counts as
            // closed.
            QPointer<QWidget> guard(modal);
            close(modal);
            closed = guard.isNull() || !guard->isVisible();
        });
        // The temporary string lives until the end of the full expression, thus until the message
        // has closed.
        app::ShowModalMessage(kDiameterWarning.toStdString());
        QVERIFY2(closed, "the message was still open after the action");
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void keysThatDoNotClose_data()
    {
        // QtTest checks that the type of each value matches its column exactly, which is why the
        // rows cast the key to int and wrap the modifiers in Qt::KeyboardModifiers.
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Shift+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("Alt+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::AltModifier);
        QTest::newRow("Shift+keypad Enter")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::KeypadModifier);
        QTest::newRow("Shift+Esc") << int(Qt::Key_Escape) << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Esc") << int(Qt::Key_Escape) << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("Alt+Esc") << int(Qt::Key_Escape) << Qt::KeyboardModifiers(Qt::AltModifier);
        QTest::newRow("F4 without Alt") << int(Qt::Key_F4) << Qt::KeyboardModifiers(Qt::NoModifier);
        QTest::newRow("Ctrl+F4") << int(Qt::Key_F4) << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("Ctrl+C copies but stays open")
            << int(Qt::Key_C) << Qt::KeyboardModifiers(Qt::ControlModifier);
    }
    void keysThatDoNotClose()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        bool stayedOpen = false;
        watch_.Expect([&](QWidget *modal) {
            QPointer<QWidget> guard(modal);
            PressKey(modal, Qt::Key(key), modifiers);
            // Being visible is not enough: the message must also still be the active modal widget,
            // so that it keeps blocking the other windows.
            stayedOpen = guard && guard->isVisible() && QApplication::activeModalWidget() == guard;
            // The key was meant to leave the message open, so it is closed here to let
            // ShowModalMessage return. The guard covers the failing case in which it is already
            // gone.
            if (guard)
                QTest::mouseClick(ButtonOf(guard), Qt::LeftButton);
        });
        app::ShowModalMessage(kDiameterWarning.toStdString());
        QVERIFY(stayedOpen);
    }

    void copies_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("copies");
        QTest::newRow("Ctrl+C copies the diameter warning")
            << kDiameterWarning << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
        QTest::newRow("Ctrl+C copies Latin-1 text as shown")
            << QByteArray("\xE9t\xE9") << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
        QTest::newRow("Ctrl+Shift+C copies nothing")
            << kDiameterWarning << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << false;
        QTest::newRow("Ctrl+Alt+C copies nothing")
            << kDiameterWarning << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier) << false;
        QTest::newRow("C alone copies nothing") << kDiameterWarning << Qt::KeyboardModifiers() << false;
    }
    void copies()
    {
        QFETCH(QByteArray, text);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, copies);
        watch_.Expect([&](QWidget *modal) {
            PressKey(modal, Qt::Key_C, modifiers);
            // Esc closes the message whether or not anything was copied. The clipboard is read
            // only after that, so the text must outlive the window it came from.
            PressKey(modal, Qt::Key_Escape);
        });
        app::ShowModalMessage(text.toStdString());
        // Rows that must not copy expect the marker from init(), which also catches a clipboard
        // that was merely cleared.
        const QString expected = copies
            ? app::MessageClipboardText(app::ApplicationTitle(), QString::fromLatin1(text))
            : QStringLiteral("untouched");
        QCOMPARE(ClipboardText(), expected);
    }

    void diameterWarningCopyIs164Characters()
    {
        watch_.Expect([](QWidget *modal) {
            PressKey(modal, Qt::Key_C, Qt::ControlModifier);
            PressKey(modal, Qt::Key_Return);
        });
        app::ShowModalMessage(kDiameterWarning.toStdString());
        const QString copied = ClipboardText();
        // The sum is four rules of 27 dashes plus line end (4 × 29 = 116), the 27-character title
        // line (29), the ten-character text line (12) and the button line "OK", three spaces and
        // line end (7): 116 + 29 + 12 + 7 = 164.
        QCOMPARE(copied.size(), 164);
        const QString rule = QString(27, QLatin1Char('-')) + QStringLiteral("\r\n");
        QVERIFY(copied.startsWith(rule));
        QVERIFY(copied.endsWith(QStringLiteral("OK   \r\n") + rule));
    }

    // Another program holds the clipboard open: Ctrl+C gives its sound, then the error "Cannot open
    // clipboard" over the message, which stays open; once the clipboard is free it copies.
    void copyWhileAnotherProgramHoldsTheClipboard()
    {
#ifndef _WIN32
        QSKIP("no program can hold the clipboard open on this platform's window system");
#else
        HeldClipboard held;
        QVERIFY2(held.Held(), "the other program could not open the clipboard");
        QString error;
        bool stayedOpen = false;
        watch_.Expect([&](QWidget *modal) {
            // The error box comes up inside the key's handling: read and closed from a timer of
            // its own, as the watch is busy with the message meanwhile.
            QTimer closer;
            closer.setInterval(10);
            // Fires inside the error box's own event loop, while the first PressKey below has not
            // yet returned. Capturing locals by reference is sound because the timer is destroyed
            // before the lambda ends.
            QObject::connect(&closer, &QTimer::timeout, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                // Until the error box is up, the active modal widget is the message itself, so
                // such ticks are passed over and the next one tries again.
                if (box == nullptr || !box->isVisible() || box == modal)
                    return;
                error = box->text();
                // The clipboard is released before the box is closed, so it is already free when
                // the second Ctrl+C comes.
                held.Release();
                PressKey(box, Qt::Key_Return);
            });
            closer.start();
            PressKey(modal, Qt::Key_C, Qt::ControlModifier);
            // Reached only once the error box has closed. Without the stop, the timer could still
            // fire during the key presses that follow.
            closer.stop();
            stayedOpen = modal->isVisible();
            PressKey(modal, Qt::Key_C, Qt::ControlModifier); // the clipboard is free now
            PressKey(modal, Qt::Key_Escape);
        });
        app::ShowModalMessage(kDiameterWarning.toStdString());
        QCOMPARE(error, QStringLiteral("Cannot open clipboard."));
        QVERIFY2(stayedOpen, "the message closed with the error");
        QCOMPARE(ClipboardText(),
                 app::MessageClipboardText(app::ApplicationTitle(), QString::fromLatin1(kDiameterWarning)));
#endif
    }

    // The message is owned by the main window where the platform gives dialogs an owner: it shares
    // the window's taskbar entry and stays in front of it (platform/DialogOwner.h).
    void ownedByTheMainWindow_data()
    {
        QTest::addColumn<bool>("mainWindowShown");
        QTest::newRow("main window shown") << true;
        QTest::newRow("no window shown yet: no owner") << false;
    }
    void ownedByTheMainWindow()
    {
        QFETCH(bool, mainWindowShown);
        HostWindow host;
        if (mainWindowShown) {
            host.show();
            host.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&host));
        }
#ifdef _WIN32
        QWidget *const expectedParent = mainWindowShown ? &host : nullptr;
#else
        QWidget *const expectedParent = nullptr;
#endif
        // Starts as the host, so the row without a main window fails if the callback never runs.
        QWidget *parent = &host;
#ifdef _WIN32
        // Starts at a value that is not the expected 0. It also backs up the row with a shown
        // window, where the parent variable already starts out as expected.
        quintptr nativeOwner = 1;
#endif
        watch_.Expect([&](QWidget *modal) {
            parent = modal->parentWidget();
#ifdef _WIN32
            // Asks Windows for the owner, since a Qt parent alone does not prove that the native
            // owner was set.
            nativeOwner = reinterpret_cast<quintptr>(GetWindow(reinterpret_cast<HWND>(modal->winId()), GW_OWNER));
#endif
            PressKey(modal, Qt::Key_Escape);
        });
        app::ShowModalMessage(kDiameterWarning.toStdString());
        QCOMPARE(parent, expectedParent);
#ifdef _WIN32
        // host.winId() is evaluated only for a shown host, as calling it would otherwise create a
        // native window just for the comparison.
        QCOMPARE(nativeOwner, mainWindowShown ? quintptr(host.winId()) : quintptr(0));
#endif
    }

    // Other windows take no input while the message is open, and get activation and focus back.
    void holdsOtherWindowsAndRestoresFocus()
    {
        HostWindow host;
        host.show();
        host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        // The second field, because the first would get focus by default and would not prove that
        // focus was restored.
        host.second->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), host.second);

        bool held = false;
        watch_.Expect([&](QWidget *modal) {
            PressKey(&host, Qt::Key_X);
            // The click is sent to the host's window at the button's position, not to the button
            // widget, so that it takes the path on which Qt blocks input for modal windows.
            QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {},
                              host.button->mapTo(&host, host.button->rect().center()));
            held = host.second->text().isEmpty() && host.first->text().isEmpty() && host.clicks == 0;
            QTest::mouseClick(ButtonOf(modal), Qt::LeftButton);
        });
        app::ShowModalMessage(kDiameterWarning.toStdString());
        QVERIFY2(held, "the host window took input while the message was open");
        // Activation comes back from the window system with a delay, so this waits instead of
        // comparing once.
        QTRY_COMPARE(QApplication::activeWindow(), &host);
        QCOMPARE(QApplication::focusWidget(), host.second);
        PressKey(&host, Qt::Key_Y);
        // Exactly "y" shows two things: typing reaches the field again, and the earlier X was
        // dropped rather than held back and delivered late.
        QCOMPARE(host.second->text(), QStringLiteral("y"));
    }

    void givesWayToTheEnd_data()
    {
        QTest::addColumn<std::function<void(HostWindow &, QWidget &)>>("trigger");
        QTest::addColumn<bool>("ends");
        using Trigger = std::function<void(HostWindow &, QWidget &)>;
        QTest::newRow("quit request") << Trigger([](HostWindow &, QWidget &) {
            // sendEvent() does not take ownership, so the event can live on the stack. It is
            // handled before the call returns, which lets the test check for closing at once.
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        }) << true;
        QTest::newRow("main window closed") << Trigger([](HostWindow &host, QWidget &) { host.close(); })
                                            << true;
        QTest::newRow("main window closed by the window system")
            << Trigger([](HostWindow &host, QWidget &) { host.windowHandle()->close(); }) << true;
        QTest::newRow("a dialog closing is not the main window")
            << Trigger([](HostWindow &, QWidget &dialog) { dialog.close(); }) << false;
    }
    void givesWayToTheEnd()
    {
        // The ending state outlasts the message, as the second message below shows, so in a shared
        // process it would spoil the rows and tests that follow.
        RUN_IN_OWN_PROCESS();
        QFETCH(std::function<void(HostWindow &, QWidget &)>, trigger);
        QFETCH(bool, ends);
        QuitSwallower swallower;
        qApp->installEventFilter(&swallower);
        HostWindow host;
        host.show();
        // Has no parent and is a top-level window like the host, so the last row tests that
        // closing just any window does not end the program.
        QWidget dialog(nullptr, Qt::Dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        bool closedAtOnce = false;
        watch_.Expect([&](QWidget *modal) {
            QPointer<QWidget> guard(modal);
            trigger(host, dialog);
            // Read directly after the trigger, with no return to the event loop, so a message that
            // closes only later counts as still open.
            closedAtOnce = guard.isNull() || !guard->isVisible();
            // Needed where the message is meant to survive the trigger; otherwise the call below
            // would block.
            if (guard && guard->isVisible())
                QTest::mouseClick(ButtonOf(guard), Qt::LeftButton);
        });
        app::ShowModalMessage(kDiameterWarning.toStdString());
        QCOMPARE(closedAtOnce, ends);
        QCOMPARE(app::ApplicationEnding(), ends);
        if (ends) {
            // The handler runs on; its next message closes at once (the watch fails on any window).
            app::ShowModalMessage("edDK = \"\"!");
            QCOMPARE(QApplication::activeModalWidget(), nullptr);
        }
    }

    // The program's own path: the main loop runs, a handler's message is open and the program is
    // asked to quit. The message closes, the handler's next message closes at once, the loop ends.
    void quitFromTheMainLoopEndsTheHandlerAndTheLoop()
    {
        RUN_IN_OWN_PROCESS();
        int messagesReturned = 0;
        watch_.Expect([](QWidget *) { QCoreApplication::quit(); });
        // The zero timer delays the handler until exec() is running, since a quit asked for before
        // the loop starts would have no effect on it.
        QTimer::singleShot(0, [&] {
            app::ShowModalMessage(kDiameterWarning.toStdString());
            ++messagesReturned;
            // No second callback is registered, because this message must never show a window.
            app::ShowModalMessage("edDK = \"\"!");
            ++messagesReturned;
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        // A count of 2 after exec() has returned shows that the handler ran to its end and that
        // neither call stayed blocked.
        QCOMPARE(messagesReturned, 2);
        QVERIFY(app::ApplicationEnding());
        QVERIFY(!MessageWindowsLeft());
    }

private:
    // Shared by all tests and restarted for each one. The callbacks it is given refer to locals of
    // the test function, so they must not run after that function has returned.
    ModalWatch watch_;
};

// The test class is defined in a source file, so the moc output included below is needed to supply
// its Q_OBJECT code.
TAPPLICATION_TEST_MAIN(ModalMessageTest)
#include "tst_modalmessage.moc"
