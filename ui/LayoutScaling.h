// The stored layout of a form and its adaptation to the screen. The layout was made on a platform
// that measures a font by its cell height (the Windows ascent plus descent of the font's OS/2 table)
// and keeps its references as dynamic properties of the form:
//   PixelsPerInch 96, TextHeight 13 (cell height of the window font), fontPixelHeight 11;
// a control with a font of its own carries its own fontPixelHeight (19 for a heading), and a label
// with autoSize false keeps its box instead of fitting its text.
#pragma once

#include <QFont>
#include <QSize>

class QWidget;

namespace ui {

// The layout's references for a form that carries none of its own, and the points in an inch, by
// which font sizes turn from pixels to points and back.
inline constexpr int kStoredPixelsPerInch = 96;
inline constexpr int kStoredTextHeight = 13;
inline constexpr int kPointsPerInch = 72;

// value * numerator / denominator rounded to the nearest whole number, halves away from zero:
//   (6, 13, 2) -> 39,  (1, 1, 2) -> 1 (0.5),  (-1, 1, 2) -> -1,  (3, 7, 4) -> 5 (5.25)
// Precondition: denominator > 0.
int ScaleRounded(int value, int numerator, int denominator);

// The font's character cell height in pixels, as the layout's platform measures it: the Windows
// ascent and descent of the OS/2 table scaled to the font's pixel size, each rounded. "Tahoma" at
// 11 px: 2049 and 423 of 2048 units give 11 + 2 = 13. Falls back to Qt's own line height for a
// font without that table.
int TextCellHeight(const QFont &font);

// Gives the form and every control with a fontPixelHeight property its stored font size in pixels.
void ApplyStoredFonts(QWidget &form);

// Resizes a caption (Caption.h) to its text in its font: the text's width as the platform draws it
// and the font's cell height. Any other widget stays as it is.
void FitLabelToText(QWidget &label);

// Fits every label inside the form that sizes itself to its text (autoSize not false), from its
// stored left and top. The stored sizes are those of the layout's platform, which can be a pixel
// short in this one: "см" is 12 px wide in Tahoma at 11 px, its stored box 11.
void FitSelfSizingLabels(QWidget &form);

// Scales the stored layout for a screen of pixelsPerInch: the window font follows the resolution,
// and when its cell height H then differs from the stored TextHeight, every control inside the
// form is scaled by H / TextHeight (edges that met still meet, edit boxes take the height of their
// font, own fonts scale in points, self-sizing labels fit their text). The form's own size, its
// client area, scales with them by the same rule, so that nothing ends up beyond it, and the form
// gets the property layoutScaled true; at H == TextHeight nothing changes. Returns H.
//   H 17: 854 x 462 -> 1117 x 604 (1116.8 and 604.2 rounded)
// Each call scales the layout as it was before the first (kept in the form), so that the window
// can be laid out again for a screen of another scale: 144, then 96 gives the stored layout back,
// and 144 twice is 144 once. A form without a fontPixelHeight of its own keeps its font's height
// at the first call as the stored one.
// Precondition: the form carries fontPixelHeight, or its font is given in pixels.
int ScaleStoredLayout(QWidget &form, int pixelsPerInch);

// ScaleStoredLayout without the form's own size: every font and control set once, straight from the
// stored layout; returns the client size the layout needs, which whoever sizes the window gives it.
QSize LayOutControls(QWidget &form, int pixelsPerInch);

// The client size ScaleStoredLayout would give the form for pixelsPerInch, the form left as it is.
QSize ScaledClientSize(const QWidget &form, int pixelsPerInch);

// The factor by which the form's layout is scaled now: the cell height of its font as it stands
// over its stored TextHeight (H / TextHeight above), for what the form shows beside its stored
// controls to scale alike. 1 for the stored layout; 17 / 13 after ScaleStoredLayout at 120.
double LayoutScale(const QWidget &form);

} // namespace ui
