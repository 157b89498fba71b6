// Test fixture for modal windows: a test says which modal window it expects next and what to do with
// it (from inside the window's own event loop); any other modal window is recorded, closed, and
// fails the test at cleanup. Start() in init(), Finish() in cleanup().
#pragma once

#include "Application.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <deque>
#include <functional>

class ModalWatch {
public:
    using Action = std::function<void(QWidget *modal)>;

    ModalWatch()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    }

    void Start()
    {
        expected_.clear();
        problems_.clear();
        timer_.start();
    }

    // The next modal window to appear is handed to `action` once it is active. The action must
    // close it (the watch cannot tell a slow close from a stuck window).
    void Expect(Action action) { expected_.push_back(std::move(action)); }

    // Empty when every modal window was expected and every expected one appeared.
    QString Finish()
    {
        timer_.stop();
        if (!expected_.empty())
            problems_ << QStringLiteral("%1 expected modal window(s) never appeared").arg(expected_.size());
        expected_.clear();
        return problems_.join(QStringLiteral("; "));
    }

private:
    void Tick()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (busy_ || modal == nullptr || !modal->isVisible())
            return;
        busy_ = true;
        if (expected_.empty()) {
            problems_ << QStringLiteral("unexpected modal window \"%1\": %2")
                             .arg(modal->windowTitle(), TextOf(modal));
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        } else {
            Action action = std::move(expected_.front());
            expected_.pop_front();
            QPointer<QWidget> guard(modal);
            if (!QTest::qWaitForWindowActive(modal))
                problems_ << QStringLiteral("modal window \"%1\" never became active").arg(modal->windowTitle());
            if (guard)
                action(guard);
        }
        busy_ = false;
    }

    static QString TextOf(QWidget *modal)
    {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            return box->text();
        if (auto *label = modal->findChild<QLabel *>())
            return label->text();
        return {};
    }

    QTimer timer_;
    std::deque<Action> expected_;
    QStringList problems_;
    bool busy_ = false;
};

// Key presses as the window system delivers them: to the focused control of `window`, and not at all
// while another window is modal over it.
inline void PressKey(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(window->windowHandle(), key, modifiers);
}

// A test program whose application object is the program's own, so that its event delivery is the
// one under test.
#define TAPPLICATION_TEST_MAIN(TestClass)                                                          \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        app::TApplication app(argc, argv);                                                       \
        TestClass test;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
