// The application object: a QApplication that reports whatever escapes an event handler instead of
// ending the program, rereads the decimal separator where the platform announces a change of the
// regional settings, and closes open modal messages when the program is asked to end.
//
// On Linux nothing announces such a change to a running program: the separator comes from the
// process's own environment (LC_ALL, LC_NUMERIC, LANG), read at start-up, and no one can change
// that from outside. A change of the regional settings takes effect at the program's next start.
#pragma once

#include <QApplication>

namespace app {

class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);

    // An exception out of the delivery of `event` goes to ReportError; the event then counts as
    // handled and the loop goes on. A QEvent::LocaleChange to the application object, the notice of
    // new regional settings on platforms that give one (none does on Linux, see above), refreshes
    // the decimal separator first; a quit request or an accepted close of the main window (a
    // top-level window that is not a dialog) ends the open modal messages.
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace app
