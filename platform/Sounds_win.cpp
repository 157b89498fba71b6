#include "Sounds.h"

#include <QAccessible>

#include <windows.h>

namespace platform {

void DefaultSound() { MessageBeep(MB_OK); }

void ErrorSound()
{
    // Qt's UI Automation, once a client has asked for it, stays on for the rest of the run.
    if (!QAccessible::isActive())
        MessageBeep(MB_ICONHAND);
}

} // namespace platform
