// What the modal message and the error box share: where they show, and what they undo when they
// close (the window that was active gets the activation back, the control that had the focus too).
#pragma once

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace app {

// The screen a box is centred on: the primary one, or the active window's when that is elsewhere.
inline QScreen *ScreenForBoxes()
{
    if (const QWidget *active = QApplication::activeWindow(); active != nullptr && active->screen())
        return active->screen();
    return QGuiApplication::primaryScreen();
}

class ModalScope {
public:
    ModalScope() : active_(QApplication::activeWindow()), focus_(QApplication::focusWidget()) {}
    ~ModalScope()
    {
        if (active_ && active_->isVisible()) {
            active_->activateWindow();
            if (focus_ && focus_->window() == active_ && focus_->isVisible())
                focus_->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
    ModalScope(const ModalScope &) = delete;
    ModalScope &operator=(const ModalScope &) = delete;

private:
    // Either may be gone by the time the box closes.
    QPointer<QWidget> active_;
    QPointer<QWidget> focus_;
};

} // namespace app
