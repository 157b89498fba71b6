// The classic desktop look the window was laid out for: the "Windows" style without visual themes,
// the standard system colours, and the "Tahoma" window font.
#pragma once

#include <QPalette>
#include <QString>

namespace ui {

// Button face, window, 3D highlight and shadow, highlight and disabled text of the standard
// classic colour scheme. Disabled edit boxes keep the window colour behind their text.
QPalette ClassicPalette();

// Sets the "Windows" style and the classic palette for the whole application.
void ApplyClassicLook();

inline constexpr const char *kWindowFontFamily = "Tahoma";

// Makes "Tahoma" known to the application: when the system's font configuration lists no such
// family, the font file is registered with the application. Returns whether "Tahoma" is available
// afterwards; without it another font stands in and the layout scales to it.
bool EnsureWindowFont(const QString &fontFile);

} // namespace ui
