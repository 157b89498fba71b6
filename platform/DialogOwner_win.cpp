/*
 * Hands the main window straight back, so a null one gives an unowned dialog.
 */
#include "DialogOwner.h"

namespace platform {

QWidget *DialogOwner(QWidget *mainWindow) { return mainWindow; }

} // namespace platform
