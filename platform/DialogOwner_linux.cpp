/*
 * Leaves every dialog without a parent, whatever main window is passed in.
 */
#include "DialogOwner.h"

namespace platform {

QWidget *DialogOwner(QWidget *) { return nullptr; }

} // namespace platform
