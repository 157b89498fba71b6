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

using Thrower = std::function<void()>;
Q_DECLARE_METATYPE(Thrower)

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
};

ModalWatch::Action ReadAndAccept(BoxSeen &seen)
{
    return [&seen](QWidget *modal) {
        seen.seen = true;
        seen.grabber = QWidget::mouseGrabber();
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

} // namespace

class ErrorReportTest : public QObject {
    Q_OBJECT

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
        HandlerWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.first->grabMouse();
        QCOMPARE(QWidget::mouseGrabber(), window.first);
        BoxSeen seen;
        seen.grabber = window.first;
        watch_.Expect(ReadAndAccept(seen));
        window.handler = [] { throw calc::EZeroDivide("Floating point division by zero"); };
        QEvent failing(QEvent::User);
        QCoreApplication::sendEvent(&window, &failing);
        QVERIFY(seen.seen);
        QCOMPARE(seen.grabber, nullptr);
    }

    void activeWindowAndFocusComeBack()
    {
        HandlerWindow window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.second->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), window.second);

        BoxSeen seen;
        watch_.Expect(ReadAndAccept(seen));
        window.handler = [] { throw calc::EZeroDivide("Floating point division by zero"); };
        QEvent failing(QEvent::User);
        QCoreApplication::sendEvent(&window, &failing);
        QVERIFY(seen.seen);
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        QCOMPARE(QApplication::focusWidget(), window.second);
        PressKey(&window, Qt::Key_7);
        QCOMPARE(window.second->text(), QStringLiteral("7"));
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
