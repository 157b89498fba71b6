// The system's warning sounds.
#pragma once

namespace platform {

// The default sound: a refused keystroke, a message copied to the clipboard.
//   Windows: MessageBeep(MB_OK). Linux: the display's bell.
void DefaultSound();

// The sound of an error box with the stop icon (a critical QMessageBox), requested as it goes up:
// the box gives it once, whether or not a screen reader is running.
//   Windows: MessageBeep(MB_ICONHAND), unless an accessibility client (Narrator, a screen reader)
//   has turned on Qt's UI Automation: Qt itself then plays that same system sound ("SystemHand")
//   as it announces the critical box to the client, and one more would make two.
//   Linux: the display's bell, which has only the one sound; nothing announces the box with one.
void ErrorSound();

} // namespace platform
