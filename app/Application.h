// The application object: a QApplication that reports whatever escapes an event handler instead of
// ending the program, rereads the decimal separator when the locale changes, and closes open modal
// messages when the program is asked to end.
#pragma once

#include <QApplication>

namespace app {

class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);

    // An exception out of the delivery of `event` goes to ReportError; the event then counts as
    // handled and the loop goes on. A QEvent::LocaleChange to the application object refreshes the
    // decimal separator first; a quit request or an accepted close of the main window (a top-level
    // window that is not a dialog) ends the open modal messages.
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace app
