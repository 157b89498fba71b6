// The window's captions drawn the platform's way (platform/CaptionText.h): on Windows by GDI, as
// the system draws its own static text, so that no glyph loses a pixel that Qt's glyph cache cuts
// off; elsewhere by Qt, as a QLabel draws itself. Their widths are measured the same way
// (FitLabelToText).
#pragma once

class QWidget;

namespace ui {

// From now on every label inside the form draws its text, on one line at the top of its box and
// with its own alignment, font, text colour and background, through platform::DrawCaptionText.
void DrawCaptionsThePlatformWay(QWidget &form);

} // namespace ui
