// The operating system's notices to a running program: the end of the desktop session, a change of
// the user's regional settings or colours, and a window's move to a screen of another scale.
#pragma once

#include <QObject>
#include <QSize>

#include <functional>
#include <memory>

class QWidget;

namespace platform {

// Watches for the notices from its construction to its destruction; create it after the
// application object. Nothing polls: the notices arrive through the main loop.
//  - The end of the desktop session ends the program with exit code 0 and no question asked.
//    Linux: SIGTERM, or SIGHUP when its terminal goes away, ends the main loop as a close of the
//    window does. When the watch cannot be set up (no descriptors left for its pipe), a line on
//    standard error says so, "<program>: cannot watch for SIGTERM and SIGHUP: <reason>", and
//    those signals keep their default effect. Windows: the system agrees to WM_QUERYENDSESSION (Qt answers it), and at
//    WM_ENDSESSION hides the program's windows and ends the process at once, since the system may
//    end it as soon as the notice is answered; a modal message open then is not returned to.
//  - settingsChanged runs when the system announces that its settings changed, also while a modal
//    message is open. Windows: WM_SETTINGCHANGE and the shell's "TaskbarCreated". Linux: nothing
//    announces a change of the regional settings to a running program, so it never runs.
//  - coloursChanged (OnColoursChanged) runs when the user's colour scheme may have changed.
//    Windows: WM_SYSCOLORCHANGE, WM_THEMECHANGED, and WM_SETTINGCHANGE for a switch of High
//    Contrast (SPI_SETHIGHCONTRAST). Linux: the colours never change (SystemColours.h): never.
//  - OnScaleChanged: a top-level window is to stand on a screen of another scale (it moved there,
//    or its screen's scale changed). `sizeAt` tells, without changing anything, the client size
//    the window would take at a resolution; `layOut` lays its contents out for the new resolution
//    and returns the client size they need. Either gives an invalid size for a window that is not
//    theirs, which the system then scales by its own rule. The window gets that client size at the
//    place the system chose for it, in one move: it is laid out once, not resized in steps.
//    Windows: WM_GETDPISCALEDSIZE asks sizeAt, so that the rectangle the system then suggests in
//    WM_DPICHANGED has the window's own size and a place on the screen the system chose;
//    WM_DPICHANGED calls layOut and hands Qt that rectangle with the laid-out size (the same, unless
//    the system skipped the question) before Qt moves the window there. A maximised window stays
//    so, and gets the new size for when it is restored. Both ask for the vertical resolution.
//    Linux: no such notice: never.
// A notice broadcast to the program reaches every top-level window: a handler may run once for
// each.
class SystemNoticeWatcher : public QObject {
    Q_OBJECT
public:
    explicit SystemNoticeWatcher(std::function<void()> settingsChanged, QObject *parent = nullptr);
    ~SystemNoticeWatcher() override;

    using ClientSizeAt = std::function<QSize(QWidget *window, int pixelsPerInch)>;
    void OnColoursChanged(std::function<void()> handler);
    void OnScaleChanged(ClientSizeAt sizeAt, ClientSizeAt layOut);

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

} // namespace platform
