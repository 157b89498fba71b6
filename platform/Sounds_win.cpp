#include "Sounds.h"

#include <windows.h>

namespace platform {

void DefaultSound() { MessageBeep(MB_OK); }

void ErrorSound() { MessageBeep(MB_ICONHAND); }

} // namespace platform
