/*
 * Parses the address into a QUrl and drops the result of openUrl.
 */
#include "WebAddress.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

void OpenWebAddress(const QString &address, QWidget *)
{
    QDesktopServices::openUrl(QUrl(address));
}

} // namespace platform
