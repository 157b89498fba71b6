// The system's warning sounds.
#pragma once

namespace platform {

// The default sound: a refused keystroke, a message copied to the clipboard.
//   Windows: MessageBeep(MB_OK). Linux: the display's bell.
void DefaultSound();

// The sound of an error box with the stop icon.
//   Windows: MessageBeep(MB_ICONHAND). Linux: the display's bell, which has only the one sound.
void ErrorSound();

} // namespace platform
