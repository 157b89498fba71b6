// The operating system's notices to a running program: the end of the desktop session and a change
// of the user's regional settings.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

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
class SystemNoticeWatcher : public QObject {
    Q_OBJECT
public:
    explicit SystemNoticeWatcher(std::function<void()> settingsChanged, QObject *parent = nullptr);
    ~SystemNoticeWatcher() override;

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

} // namespace platform
