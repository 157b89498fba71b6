// What the modal message and the error box undo when they close: the window that was active gets
// the activation back and the control that had the focus gets it back.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace shell {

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

} // namespace shell
