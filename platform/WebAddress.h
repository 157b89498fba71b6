// Opening a web address in the user's browser.
#pragma once

#include <QString>

class QWidget;

namespace platform {

// Asks the desktop to open the address; whether a browser opened is not reported.
//   Windows: the shell's "open" on the address (ShellExecuteW), with `owner`'s window as the owner
//   of anything the shell shows, no parameters, no working folder, show command 5 (SW_SHOW).
//   Linux: Qt's desktop services (the desktop's handler of the address's scheme); owner unused.
void OpenWebAddress(const QString &address, QWidget *owner);

} // namespace platform
