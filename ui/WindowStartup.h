// Creating the main window for the screen and showing it as the launcher asked.
#pragma once

#include "ProcessInfo.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <memory>

class TForm1;

namespace ui {

// The launch show states the window tells apart (platform::LaunchShowState).
using platform::kShowDefault;
using platform::kShowMaximized;
using platform::kShowMinNoActive;

// Qt must not scale the window by itself: the stored layout is scaled by its own rule to the
// screen's pixels per inch, which Qt reports only while its own high-resolution scaling is off.
// Call before the application object exists, and ReleaseDisplaySettings once it does, so that
// programs started from this one (the browser of the link) do not inherit the setting.
void PrepareDisplay();
void ReleaseDisplaySettings();

// The primary screen's logical pixels per inch in the vertical direction, rounded; without a screen,
// the layout's own (kStoredPixelsPerInch), which leaves it unscaled.
int ScreenPixelsPerInch();

// The window, created hidden from its stored layout and scaled for a screen of pixelsPerInch.
std::unique_ptr<TForm1> CreateMainWindow(int pixelsPerInch);

// The top-left corner of a window of outer size `outer` that belongs at `stored`: there, unless
// that puts part of it beyond the right or bottom edge of the available area `area`; then moved
// left or up just enough, but never left of or above the area's top-left corner (which a window
// larger than the area keeps, its far part off the area).
//   (192, 124), 1125 x 612, area 1920 x 1080 -> (192, 124)
//   (192, 124), 1125 x 612, area 1280 x 720  -> (155, 108)
//   (192, 124), 1388 x 754, area 1366 x 768  -> (0, 14)
QPoint WindowPlace(QPoint stored, QSize outer, const QRect &area);

// kShowMaximized shows it maximised, kShowMinNoActive minimised (a later restore shows it in normal state at its stored place),
// anything else in normal state at its stored place. A window whose layout was scaled (and with it
// the window) keeps inside the available area of its screen, as WindowPlace says.
void ShowMainWindow(TForm1 &form, int showState);

// Lays the window out again for a screen of pixelsPerInch, where the window is to stand (or whose
// scale changed): the font and every control by the start-up rule, as if created there
// (ScaleStoredLayout), each set once. Returns the client size the layout needs; the window itself
// is sized and placed by the system's notice (platform/SystemNotices.h), in one step with its move.
QSize LayOutForScreen(TForm1 &form, int pixelsPerInch);

// The client size LayOutForScreen would give for pixelsPerInch, the window left as it is.
QSize ClientSizeForScreen(const TForm1 &form, int pixelsPerInch);

} // namespace ui
