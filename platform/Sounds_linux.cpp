/*
 * Both sounds are Qt's one application beep, so an error sounds like a refused keystroke.
 */
#include "Sounds.h"

#include <QApplication>

namespace platform {

void DefaultSound() { QApplication::beep(); }

void ErrorSound() { QApplication::beep(); }

} // namespace platform
