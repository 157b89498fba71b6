// Paints the telescope's drawing (calc::TelescopeDrawing) with QPainter: the shapes exactly where the
// core put them, at a scale, each in the colour and line style of its role. It knows nothing of what
// the drawing means and computes no coordinate of its own beyond the scale.
#pragma once

#include "TelescopeDrawing.h"

#include <QColor>
#include <QSize>

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

class QPainter;
class QPalette;

namespace platform {
class CaptionText;
}

namespace ui {

inline constexpr std::size_t kDrawingRoleCount = static_cast<std::size_t>(calc::DrawingRole::Label) + 1;

// The colours a drawing is painted in: its background and one colour for each role.
struct DrawingColours {
    QColor background;
    std::array<QColor, kDrawingRoleCount> roles;
    QColor moonFill;         // the Moon's face inside its outline; transparent for none
    bool antialiased = true; // off under High Contrast, so that only the scheme's colours show

    const QColor &Of(calc::DrawingRole role) const { return roles[static_cast<std::size_t>(role)]; }
};

// The colours for a palette (ui::ClassicPalette, the system's scheme):
//  - High Contrast: the scheme's own colours only, on its window colour: the lenses, the pupil and
//    the labels in its text colour, the light (beam, field) in its highlight colour, the chief ray
//    in its hyperlink colour, the axis in its disabled-text colour; no fills, no antialiasing;
//  - a light window colour (the classic scheme): colours that read on white;
//  - a dark window colour: lighter ones of the same hues, that read on it.
// The labels always take the palette's text colour, on the palette's window colour.
DrawingColours DrawingColoursFor(const QPalette &palette, bool highContrast);

// The size in device pixels a drawing takes at a scale: its frame, each side rounded up.
//   320 x 200 at 1 -> 320 x 200; at 1.3077 (a cell height of 17 for 13) -> 419 x 262
QSize DrawingPixelSize(const calc::TelescopeDrawing &drawing, double scale);

// Paints drawings. It keeps what the platform made for each text of the latest drawing (Windows: the
// pixels GDI drew, platform/CaptionText.h), so that painting the same drawing again makes none anew.
class DrawingPainter {
public:
    DrawingPainter();
    ~DrawingPainter();
    DrawingPainter(const DrawingPainter &) = delete;
    DrawingPainter &operator=(const DrawingPainter &) = delete;

    // Paints the drawing with its frame's top-left corner at the painter's origin, the frame filled
    // with the background first. A drawing unit is `scale` device pixels; a point (x, y) of the
    // drawing lies at the centre of pixel (x, y) at scale 1, so that a one-unit line there fills
    // that pixel's column or row and no other. Texts are in the window font ("Tahoma") at their size
    // times the scale, anchored at their point by their start, middle or end, on whole pixels, and
    // drawn as the window's captions are (platform::CaptionText): on Windows by GDI, as the system
    // draws its own text, since Qt's glyph cache cuts pixels off some glyphs of the font there.
    // Precondition: scale > 0.
    void Paint(QPainter &painter, const calc::TelescopeDrawing &drawing, const DrawingColours &colours, double scale);

private:
    std::vector<std::unique_ptr<platform::CaptionText>> texts_; // one for each text, in order
};

} // namespace ui
