// What the modal message and the error box share: where they show, which window owns them, and
// what they undo when they close (the window that was active gets the activation back, the control
// that had the focus too).
#pragma once

#include "DialogOwner.h"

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

// The main window: a visible top-level window that is not a dialog, the active one if it is such.
inline QWidget *MainWindow()
{
    QWidget *active = QApplication::activeWindow();
    if (active != nullptr && active->windowType() == Qt::Window)
        return active;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->windowType() == Qt::Window && window->isVisible())
            return window;
    return nullptr;
}

// The parent of a modal message or an error box: the main window where the platform lets it own
// them (platform/DialogOwner.h), else none.
inline QWidget *DialogParent() { return platform::DialogOwner(MainWindow()); }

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
