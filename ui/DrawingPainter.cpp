/*
 * Paints a composed telescope drawing on a QPainter at a given scale, and chooses its colours from
 * a palette. DrawingPainter::Paint fills the background, then hands the shapes to a ShapePainter
 * that lives for that one call and looks up line style and colour by each shape's role. The
 * caption objects outlast the call in texts_: the nth text of a paint takes the nth of them.
 * Coordinates, pen widths, radii and font sizes are multiplied by the scale here rather than by a
 * painter transform.
 */
#include "DrawingPainter.h"

#include "CaptionText.h"
#include "ClassicLook.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <cassert>
#include <cmath>

namespace ui {
namespace {

using calc::DrawingRole;

// How each role's lines are drawn, in drawing units; a shape marked dashed is dashed whatever its
// role. One row per role, in the order of calc::DrawingRole.
struct RoleLine {
    // Read only by the check below; painting finds its row by index.
    DrawingRole role;
    double width;
    Qt::PenStyle style;
};

constexpr RoleLine kRoleLines[] = {
    {DrawingRole::Axis, 1, Qt::DashDotLine},
    {DrawingRole::Lens, 2, Qt::SolidLine},
    {DrawingRole::Beam, 1, Qt::SolidLine},
    {DrawingRole::ChiefRay, 1, Qt::SolidLine},
    {DrawingRole::Pupil, 2, Qt::SolidLine},
    {DrawingRole::Field, 1, Qt::SolidLine},
    {DrawingRole::Moon, 1, Qt::SolidLine},
    {DrawingRole::Label, 1, Qt::SolidLine},
};

// Evaluated at compile time. The count catches a missing row and the loop a misplaced one: with
// Lens moved to the top, row 0 would hold a role whose value is not 0 and the build would stop.
constexpr bool OneLinePerRole()
{
    if (std::size(kRoleLines) != kDrawingRoleCount)
        return false;
    for (std::size_t i = 0; i < std::size(kRoleLines); ++i)
        if (static_cast<std::size_t>(kRoleLines[i].role) != i)
            return false;
    return true;
}
static_assert(OneLinePerRole(), "one row per role, in the order of calc::DrawingRole");

// The colours of each role on a light and on a dark background, the hues alike: the lenses blue as
// glass is drawn, the light warm, the chief ray red, the pupil green.
struct RoleColours {
    QRgb light;
    QRgb dark;
};

// These rows carry no role value, so the assertion after them checks their number alone; their
// order has to be kept by hand.
constexpr RoleColours kRoleColours[] = {
    {qRgb(110, 110, 110), qRgb(160, 160, 160)}, // Axis
    {qRgb(0, 84, 166), qRgb(110, 170, 255)},    // Lens
    {qRgb(204, 102, 0), qRgb(255, 170, 70)},    // Beam
    {qRgb(176, 0, 64), qRgb(255, 110, 150)},    // ChiefRay
    {qRgb(0, 128, 64), qRgb(90, 220, 140)},     // Pupil
    {qRgb(96, 64, 168), qRgb(180, 150, 255)},   // Field
    {qRgb(140, 128, 80), qRgb(205, 195, 150)},  // Moon
    {qRgb(0, 0, 0), qRgb(255, 255, 255)},       // Label: the palette's text colour stands in
};
static_assert(std::size(kRoleColours) == kDrawingRoleCount, "one row per role, in the order of calc::DrawingRole");

constexpr QRgb kMoonFillLight = qRgb(238, 232, 200);
constexpr QRgb kMoonFillDark = qRgb(88, 84, 66);

// A background too dark for the light colours to read on.
bool IsDark(const QColor &background) { return background.lightness() < 128; }

class ShapePainter {
public:
    ShapePainter(QPainter &painter, const DrawingColours &colours, double scale,
                 std::vector<std::unique_ptr<platform::CaptionText>> &texts)
        : painter_(painter), colours_(colours), scale_(scale), texts_(texts)
    {
    }

    void Paint(const calc::DrawingShape &shape)
    {
        switch (shape.kind) {
        case calc::ShapeKind::Line:
            if (shape.points.size() >= 2) {
                SetLine(shape);
                painter_.drawLine(At(shape.points[0]), At(shape.points[1]));
            }
            return;
        case calc::ShapeKind::Polyline: {
            QPolygonF polygon;
            polygon.reserve(static_cast<qsizetype>(shape.points.size()));
            for (const calc::DrawingPoint &point : shape.points)
                polygon << At(point);
            SetLine(shape);
            if (shape.closed)
                painter_.drawPolygon(polygon);
            else
                painter_.drawPolyline(polygon);
            return;
        }
        case calc::ShapeKind::Circle:
            if (!shape.points.empty()) {
                SetLine(shape);
                // The fill has to follow SetLine, which clears the brush. A fill with alpha 0, as
                // high contrast sets, leaves the Moon an outline.
                if (shape.role == DrawingRole::Moon && colours_.moonFill.alpha() != 0)
                    painter_.setBrush(colours_.moonFill);
                painter_.drawEllipse(At(shape.points[0]), shape.radius * scale_, shape.radius * scale_);
            }
            return;
        case calc::ShapeKind::Arc:
            if (!shape.points.empty()) {
                SetLine(shape);
                const QPointF centre = At(shape.points[0]);
                const double r = shape.radius * scale_;
                // Qt takes the angles in sixteenths of a degree, counter-clockwise from three
                // o'clock, and they pass through unscaled: 1440 spans a quarter circle.
                painter_.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), shape.startAngle,
                                 shape.spanAngle);
            }
            return;
        case calc::ShapeKind::Text:
            if (!shape.points.empty())
                PaintText(shape);
            return;
        }
    }

private:
    // The centre of the pixel the drawing's point falls on at scale 1.
    QPointF At(calc::DrawingPoint point) const { return QPointF((point.x + 0.5) * scale_, (point.y + 0.5) * scale_); }

    void SetLine(const calc::DrawingShape &shape)
    {
        const RoleLine &line = kRoleLines[static_cast<std::size_t>(shape.role)];
        // A width of 2 at scale 1.5 gives a pen 3 wide. Qt measures dashes in pen widths, so the
        // pattern grows with the scale too; flat caps end a line exactly at its points.
        QPen pen(colours_.Of(shape.role), line.width * scale_, shape.dashed ? Qt::DashLine : line.style, Qt::FlatCap,
                 Qt::MiterJoin);
        painter_.setPen(pen);
        painter_.setBrush(Qt::NoBrush);
    }

    void PaintText(const calc::DrawingShape &shape)
    {
        // The list grows only when a drawing has more texts than any before it and never shrinks,
        // so a repaint of the same drawing finds each text's caption with what it kept from the
        // last time.
        if (textIndex_ == texts_.size())
            texts_.push_back(std::make_unique<platform::CaptionText>());
        platform::CaptionText &caption = *texts_[textIndex_++];

        QFont font(QString::fromLatin1(kWindowFontFamily));
        // Qt needs a pixel size above zero, hence the floor of 1 for small scales. A size of 11 at
        // scale 1.5 is 16.5 and rounds to 17.
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(shape.fontSize * scale_))));
        if (!colours_.antialiased)
            font.setStyleStrategy(QFont::NoAntialias);
        const QString text = QString::fromStdString(shape.text);
        const QFontMetrics metrics(font);
        const QPointF at = At(shape.points[0]);
        // The anchor is the text's; its width in this font is the painter's to measure, as an SVG
        // viewer measures for text-anchor.
        double left = at.x();
        if (shape.anchor != calc::TextAnchor::Start) {
            const int advance = metrics.horizontalAdvance(text);
            // With the point at 100.5 and an advance of 41, Middle starts the text at 80 and End
            // at 59.5; dividing by 2.0 keeps the half pixel until the rounding below.
            left -= shape.anchor == calc::TextAnchor::Middle ? advance / 2.0 : advance;
        }
        // The caption's box: its cell, the baseline at the point, and room for a glyph that draws
        // beyond its advance.
        const QRect box(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(at.y())) - metrics.ascent(),
                        caption.Width(font, text) + 1, metrics.height());
        caption.Draw(painter_, box, Qt::AlignLeft, font, colours_.Of(shape.role), colours_.background, text);
    }

    QPainter &painter_;
    const DrawingColours &colours_;
    double scale_;
    std::vector<std::unique_ptr<platform::CaptionText>> &texts_;
    std::size_t textIndex_ = 0;
};

} // namespace

DrawingColours DrawingColoursFor(const QPalette &palette, bool highContrast)
{
    DrawingColours colours;
    colours.background = palette.color(QPalette::Active, QPalette::Base);
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    if (highContrast) {
        const QColor light = palette.color(QPalette::Active, QPalette::Highlight);
        // Listed in role order, since roles is indexed by the role's value. Only palette colours
        // are used, so the drawing follows the user's contrast theme.
        colours.roles = {palette.color(QPalette::Disabled, QPalette::Text), // Axis
                         text,                                             // Lens
                         light,                                            // Beam
                         palette.color(QPalette::Active, QPalette::Link),  // ChiefRay
                         text,                                             // Pupil
                         light,                                            // Field
                         text,                                             // Moon
                         text};                                            // Label
        colours.moonFill = Qt::transparent;
        colours.antialiased = false;
        return colours;
    }
    const bool dark = IsDark(colours.background);
    for (std::size_t i = 0; i < kDrawingRoleCount; ++i)
        colours.roles[i] = QColor::fromRgb(dark ? kRoleColours[i].dark : kRoleColours[i].light);
    // Has to come after the loop, which put the table's placeholder black or white here.
    colours.roles[static_cast<std::size_t>(DrawingRole::Label)] = text;
    colours.moonFill = QColor::fromRgb(dark ? kMoonFillDark : kMoonFillLight);
    return colours;
}

QSize DrawingPixelSize(const calc::TelescopeDrawing &drawing, double scale)
{
    // Rounded up so that a partly covered last pixel belongs to the picture: 401 units at scale
    // 1.25 are 501.25 pixels and give 502.
    return QSize(static_cast<int>(std::ceil(drawing.width * scale)), static_cast<int>(std::ceil(drawing.height * scale)));
}

DrawingPainter::DrawingPainter() = default;
// Destroying the kept captions needs the complete CaptionText type, which this file includes.
DrawingPainter::~DrawingPainter() = default;

void DrawingPainter::Paint(QPainter &painter, const calc::TelescopeDrawing &drawing, const DrawingColours &colours,
                           double scale)
{
    assert(scale > 0);
    // The hints below and SetLine change the painter's rendering, pen and brush; the matching
    // restore gives the caller its own state back.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, colours.antialiased);
    painter.setRenderHint(QPainter::TextAntialiasing, colours.antialiased);
    painter.fillRect(QRect(QPoint(0, 0), DrawingPixelSize(drawing, scale)), colours.background);
    ShapePainter shapes(painter, colours, scale, texts_);
    // Later shapes cover earlier ones, so the list's order is the stacking order.
    for (const calc::DrawingShape &shape : drawing.shapes)
        shapes.Paint(shape);
    painter.restore();
}

} // namespace ui
