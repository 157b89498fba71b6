// Which window owns the program's modal messages and error boxes.
#pragma once

class QWidget;

namespace platform {

// The parent to give a dialog of the main window.
//   Windows: the main window. An owned window shares its owner's taskbar button and Alt+Tab entry
//   and stays in front of it; an unowned one gets an entry of its own and can fall behind.
//   Linux: none, as the dialogs have always had: Qt makes a parentless dialog transient for the
//   whole application (its client leader), which already keeps it in front of the main window and
//   out of the taskbar.
QWidget *DialogOwner(QWidget *mainWindow);

} // namespace platform
