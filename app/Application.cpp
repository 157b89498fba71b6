/*
 * Puts one override of notify in the path of every event the application delivers. Locale and quit
 * events are acted on before delivery, an accepted close after it, and an exception from the
 * delivery is reported there. The aboutToQuit connection leads to EndModalMessages as well.
 */
#include "Application.h"

#include "ErrorReport.h"
#include "Messages.h"
#include "NumberText.h"

#include <QWidget>

#include <exception>

namespace app {
namespace {

bool IsMainWindow(const QObject *object)
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    // Dialogs are windows too, but their type is Qt::Dialog, so closing one does not count as
    // ending the program.
    return widget != nullptr && widget->isWindow() && widget->windowType() == Qt::Window;
}

} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    connect(this, &QCoreApplication::aboutToQuit, this, &EndModalMessages);
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    if (receiver == this) {
        if (event->type() == QEvent::LocaleChange)
            calc::RefreshDecimalSeparator();
        else if (event->type() == QEvent::Quit)
            EndModalMessages();
    }
    try {
        const bool handled = QApplication::notify(receiver, event);
        // Tested after delivery because the window's own close handler may still ignore the event.
        if (event->type() == QEvent::Close && event->isAccepted() && IsMainWindow(receiver))
            EndModalMessages();
        return handled;
    } catch (...) {
        // The safety net under the guarded handlers of the window: report, and go on.
        ReportError(std::current_exception());
        return true;
    }
}

} // namespace app
