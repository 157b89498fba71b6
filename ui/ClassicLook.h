// The classic desktop look the window was laid out for: the "Windows" style without visual themes,
// the system's colours, and the "Tahoma" window font.
#pragma once

#include <QPalette>
#include <QString>

namespace ui {

// The palette of the system's colour scheme (platform/SystemColours.h): button face, window and
// window text, 3D highlight and shadows, highlight and disabled text. Disabled edit boxes keep the
// window colour behind their text. Links are blue, or the scheme's hyperlink colour under High
// Contrast, where blue may not read on the theme's background.
//   Linux: the standard classic scheme. Windows: the user's scheme as it is now.
QPalette ClassicPalette();

// Sets the "Windows" style and the system's palette for the whole application.
void ApplyClassicLook();

// Takes the system's colours again after they changed: every window repaints in them. Nothing
// happens when they are the ones in force.
void ApplySystemColours();

inline constexpr const char *kWindowFontFamily = "Tahoma";

// Makes "Tahoma" known to the application: when the system's font configuration lists no such
// family, the font file is registered with the application. Returns whether "Tahoma" is available
// afterwards; without it another font stands in and the layout scales to it.
bool EnsureWindowFont(const QString &fontFile);

} // namespace ui
