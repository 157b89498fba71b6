// Creating the main window for the screen and showing it as the launcher asked.
#pragma once

#include <memory>

class TForm1;

namespace ui {

// Launch show states the window distinguishes; every other value shows it normally.
inline constexpr int kShowMaximized = 3;
inline constexpr int kShowMinNoActive = 7;
inline constexpr int kShowDefault = 10;

// Qt must not scale the window by itself: the stored layout is scaled by its own rule to the
// screen's pixels per inch, which Qt reports only while its own high-resolution scaling is off.
// Call before the application object exists, and ReleaseDisplaySettings once it does, so that
// programs started from this one (the browser of the link) do not inherit the setting.
void PrepareDisplay();
void ReleaseDisplaySettings();

// The primary screen's logical pixels per inch in the vertical direction, rounded.
int ScreenPixelsPerInch();

// The window, created hidden from its stored layout and scaled for a screen of pixelsPerInch.
std::unique_ptr<TForm1> CreateMainWindow(int pixelsPerInch);

// 3 shows it maximised, 7 minimised (a later restore shows it in normal state at its stored place),
// anything else in normal state at its stored place.
void ShowMainWindow(TForm1 &form, int showState);

} // namespace ui
