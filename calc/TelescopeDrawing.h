// The drawing of the latest calculation, composed once here and only painted by the front ends: the
// window paints it with QPainter, the page turns it into SVG. It is data: shapes in a coordinate
// space of the drawing's own, each with the role a painter takes its colour and line style from, and
// texts already placed (from the width table of the font both front ends use), so that no front end
// computes a coordinate or a text of it.
//
// Coordinates are whole units, x to the right and y downwards, (0, 0) the frame's top left corner;
// one unit is one device-independent pixel when the drawing is shown at its own size, and a front end
// that shows it larger or smaller scales all of it alike. Being integers, they are the same bits on
// every processor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace calc {

struct RunRecord; // the latest calculation (RunRecord.h)

// What a shape stands for; each painter maps a role to its colours and line style, in light, dark
// and forced colours or High Contrast alike.
enum class DrawingRole : std::uint8_t {
    Axis,     // the optical axis (and its break marks where it is broken)
    Lens,     // the objective and the eyepiece
    Beam,     // the rays parallel to the axis, through the focus and out as the exit beam
    ChiefRay, // the ray through the objective's centre at the field's edge
    Pupil,    // the exit pupil
    Field,    // the eyepiece's field of view, in the side view and in the eyepiece view
    Moon,     // the full Moon at the field's angular scale
    Label,    // a text, and the thin lines that tie a label to what it measures
};

enum class ShapeKind : std::uint8_t {
    Line,     // points[0] to points[1]
    Polyline, // points in order; closed: back to points[0] too
    Circle,   // centre points[0], radius
    Arc,      // centre points[0], radius, from startAngle over spanAngle, in sixteenths of a degree,
              // counterclockwise as seen on the screen, 0 at three o'clock (QPainter's convention)
    Text,     // text at points[0] by its anchor, baseline at points[0].y
};

enum class TextAnchor : std::uint8_t { Start, Middle, End };

struct DrawingPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const DrawingPoint &, const DrawingPoint &) = default;
};

struct DrawingShape {
    DrawingRole role = DrawingRole::Axis;
    ShapeKind kind = ShapeKind::Line;
    std::vector<DrawingPoint> points;
    bool closed = false;          // Polyline
    bool dashed = false;          // a line drawn dashed (the broken part of an axis, a virtual ray)
    std::int32_t radius = 0;      // Circle, Arc
    std::int32_t startAngle = 0;  // Arc
    std::int32_t spanAngle = 0;   // Arc
    TextAnchor anchor = TextAnchor::Start; // Text
    std::int32_t fontSize = 0;    // Text: the font's pixel size, in drawing units
    std::string text;             // Text: UTF-8
};

struct TelescopeDrawing {
    std::int32_t width = 0;  // the frame, in drawing units; every shape lies inside it
    std::int32_t height = 0;
    std::vector<DrawingShape> shapes; // in painting order
    // What the drawing shows, for a screen reader, with the same numbers as its labels (UTF-8).
    std::string description;
    // When there is nothing to draw (the run stopped at an error, a focal length that is not
    // positive, no calculation yet): one plain sentence saying why; shapes are then only this
    // sentence as a Label text, and description is the sentence.
    std::string sentence;
};

// How the drawing is laid out: for a wide view (a window, a wide page) or a phone's narrow column,
// where the wide frame would shrink its labels past reading.
enum class DrawingArrangement : std::uint8_t {
    // 840 x 372: the side view on the left, its axis at y 150 from the objective at x 56 to the exit
    // pupil at x 600; the view in the eyepiece on the right, the field a circle of radius 72 about
    // (740, 150).
    Wide,
    // 340 x 548, for a column of about 340 CSS pixels, where the labels' 12 units come out at
    // about 12 pixels: the side view on top, its axis at y 124 from the objective at x 32 to the
    // exit pupil at x 320; the view in the eyepiece under it, the field a circle of radius 64
    // about (170, 418).
    Narrow,
};

// Composes the drawing of a calculation in the arrangement asked for. Never raises: whatever the
// record holds, the result is a drawing or a drawing of the sentence why there is none.
// Along the axis the drawing is to scale, except that a part (objective to focus, focus to
// eyepiece, eyepiece to pupil) that would crowd the others is drawn broken; across it the scale is
// that along it times or over 1, 2, 5, 10, ..., as its labels say. No label overlaps another, and
// none is crossed by a line, its own dimension line included.
//   opening inputs, wide -> objective 56, focus 549, eyepiece 574, pupil 600, unbroken, across x2;
//                           the Moon a circle of radius 23 in the field's 72 (31' of 98.2')
//   magnification 100, wide -> the objective's part broken: focus 152, eyepiece 375, across /10
//   a run stopped at an error -> only the record's sentence
TelescopeDrawing ComposeTelescopeDrawing(const RunRecord &record,
                                         DrawingArrangement arrangement = DrawingArrangement::Wide);

// Why a drawing is not sound, empty when it is: a shape that leaves the frame, a label with a
// character the font's width table lacks, two labels whose boxes (LabelFont.h) overlap, a line or
// shape that passes within 2 units of a label's box. Every drawing ComposeTelescopeDrawing makes is
// sound; it checks its own before it returns it.
std::string DrawingFault(const TelescopeDrawing &drawing);

} // namespace calc
