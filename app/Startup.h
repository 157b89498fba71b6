// Start-up pieces of the program that are not the window's: the launch show state and the end of
// the desktop session.
#pragma once

#include <QObject>

namespace app {

// The show command the launcher asked for. Desktop launchers on this platform pass none, so it is
// always "show default" (10).
int LaunchShowState();

// The end of the desktop session reaches a program as SIGTERM (or SIGHUP when its terminal goes
// away): the main loop then ends as after a close of the window, and the program exits with 0.
// The signal only writes to a pipe that the main loop watches, so nothing polls.
class SessionEndWatcher : public QObject {
    Q_OBJECT
public:
    explicit SessionEndWatcher(QObject *parent = nullptr);
    ~SessionEndWatcher() override;
};

} // namespace app
