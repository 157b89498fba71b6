// The operating system's notices to a running program: the end of the desktop session, a change of
// the user's regional settings or colours, and a window's move to a screen of another scale.
#pragma once

#include <QObject>
#include <QRect>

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
//  - scaleChanged (OnScaleChanged) runs when a top-level window now stands on a screen of another
//    scale, with that window, the new pixels per inch and the outer rectangle the system suggests
//    for it, after Qt has handled the notice and so put the window there. Windows: WM_DPICHANGED,
//    which a per-monitor aware program gets when its window moves to such a screen or the scale
//    of its screen is changed. Linux: no such notice: never.
// A notice broadcast to the program reaches every top-level window: a handler may run once for
// each.
class SystemNoticeWatcher : public QObject {
    Q_OBJECT
public:
    explicit SystemNoticeWatcher(std::function<void()> settingsChanged, QObject *parent = nullptr);
    ~SystemNoticeWatcher() override;

    using ScaleHandler = std::function<void(QWidget *window, int pixelsPerInch, const QRect &suggestedFrame)>;
    void OnColoursChanged(std::function<void()> handler);
    void OnScaleChanged(ScaleHandler handler);

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

} // namespace platform
