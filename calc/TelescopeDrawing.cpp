#include "TelescopeDrawing.h"

#include "Errors.h"
#include "ExtendedArithmetic.h"
#include "LabelFont.h"
#include "LabelFontWidths.h"
#include "NumberText.h"
#include "ResultsWording.h"
#include "RunRecord.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace calc {
namespace {

// The frame and its parts, in drawing units, for each arrangement. Label rows lie above and below
// the lenses, never across them; a label keeps kClearance from every line (strokes are up to 3
// units wide), its own dimension's line too, under which its descenders end that far above.
constexpr std::int32_t kMargin = 4;
constexpr std::int32_t kClearance = 2;
constexpr std::int32_t kThinnest = 3;           // a lens, a beam or a pupil is drawn at least this high
// A part of the axis is drawn to scale when it comes out at least Layout::shortestPart long; a part
// far longer than the others is drawn Layout::brokenPart long instead, broken in its middle by a
// gap of twice kBreakHalfGap.
constexpr std::int32_t kBreakHalfGap = 4;
constexpr std::int32_t kLensBulge = 4;
constexpr std::int32_t kFocusRadius = 3;
constexpr std::int32_t kLineHeight = 16;
constexpr std::int32_t kDimensionRowHeight = 24;
constexpr std::int32_t kDimensionTick = 4;      // above and below the line
constexpr std::int32_t kDimensionGap = 5;       // the line to its text's baseline
constexpr int kDimensionRows = 4;

struct Layout {
    std::int32_t width, height;
    std::int32_t sideRight;      // the side view's labels end here
    std::int32_t axisY;
    std::int32_t beamIn;         // the incoming beam, before the objective
    std::int32_t objectiveX;
    std::int32_t axisRoom;       // objective to exit pupil
    std::int32_t beamOut;        // the beam and the chief ray beyond the pupil
    std::int32_t largestHalf;    // of the tallest lens or beam
    std::int32_t smallestHalf;   // of the tallest, where the scale across may grow
    std::int32_t shortestPart;
    std::int32_t brokenPart;
    std::array<std::int32_t, 3> topRows; // baselines of the labels above the lenses
    int topRowCount;
    std::int32_t scaleBaseline;  // the note of the scale
    int scaleLines;              // its lines at most
    // The view in the eyepiece: the field a circle about (viewX, viewY), its labels within
    // [viewLeft, viewRight].
    std::int32_t viewX, viewY, viewRadius, viewTitleBaseline, viewLeft, viewRight;

    // The first row's line: its text clear of the tallest lens and beam.
    constexpr std::int32_t DimensionTop() const
    {
        return axisY + largestHalf + kClearance + LabelAscentPixels() + kDimensionGap;
    }
    constexpr std::int32_t ViewCaptionBaseline() const { return viewY + viewRadius + 22; }
    // The widest line centred under the view that stays within it.
    constexpr std::int32_t ViewLine() const { return 2 * std::min(viewX - viewLeft, viewRight - viewX); }
    // LabelAscent(), as the checks below need it at compile time.
    static constexpr std::int32_t LabelAscentPixels()
    {
        return (labelfont::kAscentUnits * labelfont::kTablePixels + labelfont::kUnitsPerEm - 1) / labelfont::kUnitsPerEm;
    }
};

// One frame 840 x 372: the side view on the left, the view in the eyepiece on the right.
constexpr Layout kWide = {
    .width = 840, .height = 372, .sideRight = 628, .axisY = 150, .beamIn = 40, .objectiveX = 56,
    .axisRoom = 544, .beamOut = 24, .largestHalf = 96, .smallestHalf = 24, .shortestPart = 20, .brokenPart = 96,
    .topRows = {20, 36, 0}, .topRowCount = 2, .scaleBaseline = 364, .scaleLines = 1,
    .viewX = 740, .viewY = 150, .viewRadius = 72, .viewTitleBaseline = 64, .viewLeft = 628, .viewRight = 836,
};
// A frame 340 wide, for a phone's column of about as many CSS pixels, so that the labels come out
// at about their own 12 pixels: the side view on top, the view in the eyepiece under it.
constexpr Layout kNarrow = {
    .width = 340, .height = 548, .sideRight = 336, .axisY = 124, .beamIn = 24, .objectiveX = 32,
    .axisRoom = 288, .beamOut = 16, .largestHalf = 64, .smallestHalf = 25, .shortestPart = 12, .brokenPart = 72,
    .topRows = {20, 36, 52}, .topRowCount = 3, .scaleBaseline = 304, .scaleLines = 2,
    .viewX = 170, .viewY = 418, .viewRadius = 64, .viewTitleBaseline = 346, .viewLeft = 4, .viewRight = 336,
};

constexpr bool Consistent(const Layout &l)
{
    const std::int32_t lastRowLine = l.DimensionTop() + (kDimensionRows - 1) * kDimensionRowHeight;
    return l.objectiveX - l.beamIn >= 8 && l.objectiveX + l.axisRoom + l.beamOut <= l.sideRight &&
           l.sideRight <= l.width - kMargin &&
           // the top rows clear of the tallest lens
           l.topRows[l.topRowCount - 1] + 3 + kClearance < l.axisY - l.largestHalf &&
           // a step of the scale across (at most x2.5) from under the smallest never passes the largest
           l.smallestHalf * 5 <= l.largestHalf * 2 &&
           // two parts broken leave the third room
           l.axisRoom - 2 * l.brokenPart > 4 * l.shortestPart &&
           // the note of the scale under the dimensions' last row, its second line in the frame
           lastRowLine + kDimensionTick + kClearance < l.scaleBaseline - Layout::LabelAscentPixels() &&
           l.scaleBaseline + (l.scaleLines - 1) * kLineHeight + 3 <= l.height &&
           // the view's title above its circle, its circle and caption lines inside the frame
           l.viewTitleBaseline + 3 + kClearance < l.viewY - l.viewRadius &&
           l.viewX - l.viewRadius > l.viewLeft && l.viewX + l.viewRadius < l.viewRight &&
           l.viewRight <= l.width - kMargin && l.ViewCaptionBaseline() + 2 * kLineHeight + 3 <= l.height;
}
static_assert(Consistent(kWide) && Consistent(kNarrow));
static_assert(kDimensionGap - (labelfont::kDescentUnits * labelfont::kTablePixels + labelfont::kUnitsPerEm - 1) /
                                  labelfont::kUnitsPerEm >= kClearance);
// In the wide frame the view lies beside the side view, in the narrow one under the scale's note.
static_assert(kWide.viewLeft >= kWide.sideRight && kWide.viewY - kWide.viewRadius > kWide.viewTitleBaseline);
static_assert(kNarrow.viewTitleBaseline - Layout::LabelAscentPixels() > kNarrow.scaleBaseline + kLineHeight + 3);

// The full Moon's apparent diameter, in minutes of arc.
constexpr int kMoonArcminutes = 31;
// Minutes of arc: the apostrophe on the drawing, as the window's Tahoma has no prime (′); the prime
// in the text alternative, which no font of ours draws.
constexpr std::string_view kMoonText = "31'";
constexpr std::string_view kMoonWords = "31′";

constexpr std::string_view kNoRun = "Схемы нет: расчета еще не было.";
constexpr std::string_view kUnsound = "Схемы нет: ее не удалось разместить в рамке.";
constexpr std::string_view kOutOfRange = "Схемы нет: таких размеров в ней не показать.";
// The lengths a drawing shows, in cm: all that the window's inputs give (from a 0.01 cm exit beam,
// 1 cm at 100 diopters, to the 99 900 cm exit beam of a 999 cm objective at a magnification of
// 1/100) with room to spare, and no more, so that every coordinate stays far within its integer.
constexpr Extended kShortestLength = FromFields(extended80::NearestToRatio(1, 1000));
constexpr Extended kLongestLength = 10'000'000;

// x rounded to the nearest whole number, halves away from zero, from its fields, so that no
// conversion of the processor's decides a coordinate. Beyond ±2^30 it gives ±2^30, which lies
// outside every frame, so that the drawing's check refuses it.
std::int32_t Round(Extended x)
{
    constexpr int kLargestExponent = 30;
    const extended80::Fields fields = FieldsOf(x);
    const int exponent = fields.ExponentField() - extended80::kExponentBias; // x = significand · 2^(exponent − 63)
    std::int64_t whole = 0;
    if (exponent == -1) {
        whole = 1; // [0.5, 1)
    } else if (exponent >= kLargestExponent) {
        whole = std::int64_t{1} << kLargestExponent;
    } else if (exponent >= 0) {
        const int shift = extended80::kSignificandShift - exponent;
        whole = static_cast<std::int64_t>((fields.significand >> shift) + ((fields.significand >> (shift - 1)) & 1));
    }
    if (fields.significand == 0)
        whole = 0;
    return static_cast<std::int32_t>(fields.Negative() ? -whole : whole);
}

Extended V(std::string_view text) { return TextToNumber(TrimText(text)); }

// A label's number: rounded to four digits, as a glance at a drawing needs.
std::string Short(Extended x) { return Utf8FromFieldText(NumberToText(x, 4, 0)); }
std::string Centimetres(std::string_view text) { return Short(V(text)) + " см"; }
// Millimetres up to 9999, metres beyond, so that four digits always tell the length.
std::string Millimetres(Extended millimetres)
{
    if (millimetres < 10000)
        return Short(millimetres) + " мм";
    return Short(Div(millimetres, 1000)) + " м";
}

struct Box {
    std::int32_t left, top, right, bottom;
    bool Meets(const Box &other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

// The box a text takes, `width` wide (its LabelWidth).
Box TextBox(const DrawingShape &text, std::int32_t width)
{
    const DrawingPoint at = text.points.at(0);
    const std::int32_t left = text.anchor == TextAnchor::Start    ? at.x
                              : text.anchor == TextAnchor::Middle ? at.x - (width + 1) / 2
                                                                  : at.x - width;
    return {left, at.y - LabelAscent(), left + width, at.y + LabelDescent()};
}

// The box a label keeps free of lines: its text's box and kClearance about it.
Box Kept(const Box &box)
{
    return {box.left - kClearance, box.top - kClearance, box.right + kClearance, box.bottom + kClearance};
}

// Whether the segment from a to b passes inside the box (its edges excluded): whether some t in
// [0, 1] has left < x(t) < right and top < y(t) < bottom, x(t) = a.x + t · (b.x − a.x). Each bound
// allows an open interval of t, kept as a fraction with a positive denominator; the segment enters
// where the intervals and [0, 1] share a point. Whole numbers only, far within 64 bits.
bool SegmentEnters(DrawingPoint a, DrawingPoint b, const Box &box)
{
    std::int64_t lowNum = 0, lowDen = 1, highNum = 1, highDen = 1;
    const auto bound = [&](std::int64_t from, std::int64_t delta, std::int64_t low, std::int64_t high) {
        if (delta == 0)
            return low < from && from < high;
        std::int64_t after = low - from, before = high - from; // t > after / delta, t < before / delta
        if (delta < 0) {
            delta = -delta;
            after = from - high;
            before = from - low;
        }
        if (after * lowDen > lowNum * delta)
            lowNum = after, lowDen = delta;
        if (before * highDen < highNum * delta)
            highNum = before, highDen = delta;
        return true;
    };
    if (!bound(a.x, std::int64_t{b.x} - a.x, box.left, box.right) || !bound(a.y, std::int64_t{b.y} - a.y, box.top, box.bottom))
        return false;
    return lowNum * highDen < highNum * lowDen;
}

// Whether a shape that is not a text passes inside the box. A circle or an arc counts as its whole
// disc (the Moon is painted filled, and an arc never lies near a label).
bool Crosses(const DrawingShape &shape, const Box &box)
{
    switch (shape.kind) {
    case ShapeKind::Text:
        return false;
    case ShapeKind::Line:
    case ShapeKind::Polyline:
        for (std::size_t i = 0; i + 1 < shape.points.size(); ++i)
            if (SegmentEnters(shape.points[i], shape.points[i + 1], box))
                return true;
        return shape.closed && shape.points.size() > 2 && SegmentEnters(shape.points.back(), shape.points.front(), box);
    case ShapeKind::Circle:
    case ShapeKind::Arc: {
        const DrawingPoint c = shape.points.at(0);
        const std::int64_t dx = c.x - std::clamp(c.x, box.left, box.right);
        const std::int64_t dy = c.y - std::clamp(c.y, box.top, box.bottom);
        const std::int64_t r = shape.radius;
        return box.left < box.right && box.top < box.bottom && dx * dx + dy * dy < r * r;
    }
    }
    return false;
}

// One piece of the axis drawn to scale: the distances z from zStart to zEnd (cm from the objective)
// at x = xStart + (z − zStart) · scale.
struct Window {
    Extended zStart, zEnd;
    std::int32_t xStart;
};

// The axis as drawn: its windows in order, and the places where it is broken.
struct AxisMap {
    Extended scale = 0; // drawing units a centimetre along the axis
    std::vector<Window> windows;
    std::vector<std::int32_t> breaks; // the middle of each gap
    std::int32_t objective = 0, focus = 0, eyepiece = 0, pupil = 0;
    bool anyBroken = false;

    std::int32_t X(const Window &window, Extended z) const
    {
        return window.xStart + Round(Mul(Sub(z, window.zStart), scale));
    }
};

// Chooses the scale along the axis and the parts to break: none if every part comes out long
// enough; else the longest part broken; else the two longest. With two broken, the third takes all
// the room left, so the last choice always holds.
AxisMap MapAxis(const Layout &layout, Extended objectiveFocal, Extended eyepieceFocal, Extended pupilDistance)
{
    const std::array<Extended, 3> lengths = {objectiveFocal, eyepieceFocal, pupilDistance};
    std::array<int, 3> byLength = {0, 1, 2};
    std::sort(byLength.begin(), byLength.end(), [&](int i, int j) { return lengths[i] > lengths[j]; });

    AxisMap map;
    std::array<bool, 3> broken{};
    for (int breaking = 0; breaking <= 2; ++breaking) {
        broken = {};
        Extended unbroken = 0;
        for (int k = 0; k < 3; ++k) {
            broken[byLength[k]] = k < breaking;
            if (k >= breaking)
                unbroken = Add(unbroken, lengths[byLength[k]]);
        }
        map.scale = Div(Extended(layout.axisRoom - breaking * layout.brokenPart), unbroken);
        bool fits = true;
        for (int i = 0; i < 3; ++i) {
            const Extended drawn = Mul(lengths[i], map.scale);
            fits = fits && (broken[i] ? drawn > Extended(layout.brokenPart) : !(drawn < Extended(layout.shortestPart)));
        }
        if (fits)
            break;
    }

    // The windows: before the objective, each part (one window, or two about its break), beyond
    // the pupil.
    const Extended beamIn = Div(Extended(layout.beamIn), map.scale);
    const Extended beamOut = Div(Extended(layout.beamOut), map.scale);
    std::array<std::int32_t, 4> places{layout.objectiveX};
    Extended z = 0;
    map.windows.push_back({Sub(0, beamIn), 0, layout.objectiveX - layout.beamIn});
    for (int i = 0; i < 3; ++i) {
        const Extended end = Add(z, lengths[i]);
        if (broken[i]) {
            const std::int32_t side = layout.brokenPart / 2 - kBreakHalfGap;
            const Extended sideLength = Div(Extended(side), map.scale);
            map.windows.push_back({z, Add(z, sideLength), places[i]});
            map.windows.push_back({Sub(end, sideLength), end, places[i] + layout.brokenPart - side});
            map.breaks.push_back(places[i] + layout.brokenPart / 2);
            places[i + 1] = places[i] + layout.brokenPart;
            map.anyBroken = true;
        } else {
            places[i + 1] = places[i] + Round(Mul(lengths[i], map.scale));
            map.windows.push_back({z, end, places[i]});
        }
        z = end;
    }
    map.windows.push_back({z, Add(z, beamOut), places[3]});
    // Neighbouring windows drawn to scale meet: one window each, so that the lines run on.
    std::vector<Window> merged;
    for (const Window &window : map.windows) {
        if (!merged.empty() && merged.back().zEnd == window.zStart &&
            map.X(merged.back(), window.zStart) == window.xStart)
            merged.back().zEnd = window.zEnd;
        else
            merged.push_back(window);
    }
    map.windows = std::move(merged);
    map.objective = places[0];
    map.focus = places[1];
    map.eyepiece = places[2];
    map.pupil = places[3];
    return map;
}

// The scale across the axis relative to the one along it: 1, or a step of 1, 2, 5, 10, ... either
// way that brings the taller lens between the layout's smallest and largest half heights.
struct CrossScale {
    std::int32_t enlarged = 1, reduced = 1; // one of them is 1
    Extended Apply(Extended x) const { return Div(Mul(x, Extended(enlarged)), Extended(reduced)); }
};

CrossScale ChooseCrossScale(const Layout &layout, Extended tallest)
{
    CrossScale scale;
    // The steps 1, 2, 5, 10, 20, 50, ... up to 5 · 10^8, more than the widest beam needs.
    std::int32_t step = 1;
    const auto next = [](std::int32_t value) {
        const std::int32_t lead = value;
        std::int32_t power = 1;
        while (power * 10 <= lead)
            power *= 10;
        return lead / power == 2 ? value / 2 * 5 : value * 2;
    };
    if (tallest > Extended(layout.largestHalf)) {
        while (step < 500'000'000 && Div(tallest, Extended(step)) > Extended(layout.largestHalf))
            step = next(step);
        scale.reduced = step;
    } else if (tallest < Extended(layout.smallestHalf)) {
        while (step < 500'000'000 && Mul(tallest, Extended(step)) < Extended(layout.smallestHalf))
            step = next(step);
        scale.enlarged = step;
    }
    return scale;
}

// "раз" or "раза" after a count, as Russian has it: 2, 3, 4, 22 раза; 5, 12, 20 раз.
std::string Times(std::int32_t count)
{
    const bool few = count % 10 >= 2 && count % 10 <= 4 && !(count % 100 >= 12 && count % 100 <= 14);
    return std::to_string(count) + (few ? " раза" : " раз");
}

DrawingShape Shape(DrawingRole role, ShapeKind kind, std::vector<DrawingPoint> points)
{
    DrawingShape shape;
    shape.role = role;
    shape.kind = kind;
    shape.points = std::move(points);
    return shape;
}

class Composer {
public:
    TelescopeDrawing drawing;
    const Layout &layout;

    Composer(const Layout &layout, std::int32_t height) : layout(layout)
    {
        drawing.width = layout.width;
        drawing.height = height;
    }
    explicit Composer(const Layout &layout) : Composer(layout, layout.height) {}

    void Line(DrawingRole role, DrawingPoint from, DrawingPoint to, bool dashed = false)
    {
        DrawingShape shape = Shape(role, ShapeKind::Line, {from, to});
        shape.dashed = dashed;
        drawing.shapes.push_back(std::move(shape));
    }
    void Polyline(DrawingRole role, std::vector<DrawingPoint> points, bool closed)
    {
        DrawingShape shape = Shape(role, ShapeKind::Polyline, std::move(points));
        shape.closed = closed;
        drawing.shapes.push_back(std::move(shape));
    }
    void Circle(DrawingRole role, DrawingPoint centre, std::int32_t radius)
    {
        DrawingShape shape = Shape(role, ShapeKind::Circle, {centre});
        shape.radius = radius;
        drawing.shapes.push_back(std::move(shape));
    }

    // False once a label found no place: the drawing would lack it. The layout leaves a place for
    // every label a window's run makes (the tests hold it to that); this guards against the texts
    // of other records.
    bool complete = true;

    // Places the text in a place of its own in the layout.
    void Put(std::string text, TextAnchor anchor, DrawingPoint at, std::int32_t left, std::int32_t right)
    {
        if (!Place(std::move(text), anchor, {at}, left, right))
            complete = false;
    }

    // Places the text at the first of the places where it is free (Free); false when none is.
    bool Place(std::string text, TextAnchor anchor, const std::vector<DrawingPoint> &places, std::int32_t left,
               std::int32_t right)
    {
        DrawingShape shape = Label(std::move(text), anchor);
        for (const DrawingPoint &at : places) {
            shape.points = {at};
            if (Free(shape, left, right)) {
                Commit(std::move(shape));
                return true;
            }
        }
        return false;
    }

    static DrawingShape Label(std::string text, TextAnchor anchor)
    {
        DrawingShape shape = Shape(DrawingRole::Label, ShapeKind::Text, {});
        shape.anchor = anchor;
        shape.fontSize = LabelPixels();
        shape.text = std::move(text);
        return shape;
    }
    // Whether the text, where it stands, stays inside [left, right] and the frame, meets no label
    // placed before and no line drawn before.
    bool Free(const DrawingShape &text, std::int32_t left, std::int32_t right) const
    {
        const Box box = TextBox(text, LabelWidth(text.text));
        if (box.left < std::max(left, kMargin) || box.right > std::min(right, drawing.width - kMargin) || box.top < 0 ||
            box.bottom > drawing.height)
            return false;
        if (std::any_of(placed_.begin(), placed_.end(), [&](const Box &other) { return other.Meets(box); }))
            return false;
        const Box kept = Kept(box);
        return std::none_of(drawing.shapes.begin(), drawing.shapes.end(),
                            [&](const DrawingShape &shape) { return Crosses(shape, kept); });
    }
    // Whether a line would pass no label placed so far.
    bool Clears(const DrawingShape &line) const
    {
        return std::none_of(placed_.begin(), placed_.end(), [&](const Box &box) { return Crosses(line, Kept(box)); });
    }
    void Commit(DrawingShape text)
    {
        placed_.push_back(TextBox(text, LabelWidth(text.text)));
        drawing.shapes.push_back(std::move(text));
    }

    // The room a dimension takes in its row, its line, ticks and text; another dimension's text
    // never stands over it, where it would read as that one's.
    std::vector<Box> dimensions;

    // The text at x (by its anchor) or, where that leaves [left, right], moved just inside it.
    static std::int32_t Inside(std::string_view text, TextAnchor anchor, std::int32_t x, std::int32_t left,
                               std::int32_t right)
    {
        return Inside(LabelWidth(text), anchor, x, left, right);
    }
    static std::int32_t Inside(std::int32_t width, TextAnchor anchor, std::int32_t x, std::int32_t left,
                               std::int32_t right)
    {
        const std::int32_t before = anchor == TextAnchor::Start ? 0 : anchor == TextAnchor::Middle ? (width + 1) / 2 : width;
        return std::clamp(x, left + before, std::max(left + before, right - (width - before)));
    }

    // Lines of at most `width` across, broken between words.
    static std::vector<std::string> Wrap(std::string_view text, std::int32_t width)
    {
        std::vector<std::string> lines;
        std::string line;
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find(' ', start);
            if (end == std::string_view::npos)
                end = text.size();
            const std::string_view word = text.substr(start, end - start);
            std::string longer = line.empty() ? std::string(word) : line + ' ' + std::string(word);
            if (!line.empty() && LabelWidth(longer) > width) {
                lines.push_back(std::move(line));
                line = std::string(word);
            } else {
                line = std::move(longer);
            }
            start = end + 1;
        }
        if (!line.empty())
            lines.push_back(std::move(line));
        return lines;
    }

private:
    std::vector<Box> placed_;
};

// The sentence alone, in a frame just large enough for it.
TelescopeDrawing SentenceDrawing(const Layout &layout, std::string_view sentence)
{
    const std::vector<std::string> lines = Composer::Wrap(sentence, layout.width - 2 * 8);
    Composer composer(layout, 8 + static_cast<std::int32_t>(lines.size()) * kLineHeight + 8);
    std::int32_t baseline = 8 + LabelAscent();
    for (const std::string &line : lines) {
        composer.Put(line, TextAnchor::Start, {8, baseline}, 0, layout.width);
        baseline += kLineHeight;
    }
    composer.drawing.sentence = std::string(sentence);
    composer.drawing.description = std::string(sentence);
    return std::move(composer.drawing);
}

// What the drawing shows, as numbers read back from the record's texts.
struct Figures {
    Extended objectiveDiameter, eyepieceDiameter; // cm
    Extended objectiveFocal, eyepieceFocal, length; // cm
    Extended pupilDistance;                         // cm
    Extended exitPupil;                             // cm
    std::string objectiveDiameterText, eyepieceDiameterText, objectiveFocalText, eyepieceFocalText, lengthText;
    std::string pupilDistanceText, exitPupilText; // millimetres or metres
};

// The height across the axis, in drawing units, of a real height in cm: at least kThinnest.
std::int32_t Across(const AxisMap &axis, const CrossScale &cross, Extended centimetres)
{
    return std::max(kThinnest, Round(cross.Apply(Mul(centimetres, axis.scale))));
}

// A straight stretch of a ray, from (zFrom, hFrom) to (zTo, hTo), heights in drawing units above
// the axis, drawn where the axis is: one line for each window it crosses.
void Ray(Composer &composer, const AxisMap &axis, DrawingRole role, Extended zFrom, std::int32_t hFrom, Extended zTo,
         std::int32_t hTo)
{
    const Extended run = Sub(zTo, zFrom);
    const auto height = [&](Extended z) {
        return hFrom + Round(Div(Mul(Sub(z, zFrom), Extended(hTo - hFrom)), run));
    };
    for (const Window &window : axis.windows) {
        const Extended from = std::max(window.zStart, zFrom);
        const Extended to = std::min(window.zEnd, zTo);
        if (!(from < to))
            continue;
        const std::int32_t axisY = composer.layout.axisY;
        composer.Line(role, {axis.X(window, from), axisY - height(from)}, {axis.X(window, to), axisY - height(to)});
    }
}

void Lens(Composer &composer, std::int32_t x, std::int32_t half)
{
    const std::int32_t bulge = std::min(kLensBulge, half);
    const std::int32_t y = composer.layout.axisY;
    composer.Polyline(DrawingRole::Lens, {{x, y - half}, {x + bulge, y}, {x, y + half}, {x - bulge, y}}, true);
}

// A dimension line under the side view with its text, in the first row where both are free: the
// text over the line between its ticks where it fits there, else just beyond the farther tick or
// before the nearer one. No tick or line of it crosses a label, nor its own text.
void Dimension(Composer &composer, std::int32_t from, std::int32_t to, const std::string &text)
{
    const Layout &layout = composer.layout;
    for (int row = 0; row < kDimensionRows; ++row) {
        const std::int32_t line = layout.DimensionTop() + row * kDimensionRowHeight;
        const std::int32_t baseline = line - kDimensionGap;
        std::vector<DrawingShape> lines = {
            Shape(DrawingRole::Label, ShapeKind::Line, {{from, line}, {to, line}}),
            Shape(DrawingRole::Label, ShapeKind::Line, {{from, line - kDimensionTick}, {from, line + kDimensionTick}}),
            Shape(DrawingRole::Label, ShapeKind::Line, {{to, line - kDimensionTick}, {to, line + kDimensionTick}}),
        };
        if (!std::all_of(lines.begin(), lines.end(), [&](const DrawingShape &l) { return composer.Clears(l); }))
            continue;
        const std::array<std::pair<TextAnchor, std::int32_t>, 3> places = {{
            {TextAnchor::Middle, Composer::Inside(text, TextAnchor::Middle, (from + to) / 2, kMargin, layout.sideRight)},
            {TextAnchor::Start, to + kDimensionTick + kClearance + 1},
            {TextAnchor::End, from - kDimensionTick - kClearance - 1},
        }};
        for (const auto &[anchor, x] : places) {
            DrawingShape label = Composer::Label(text, anchor);
            label.points = {{x, baseline}};
            if (!composer.Free(label, kMargin, layout.sideRight))
                continue;
            const Box box = TextBox(label, LabelWidth(text));
            if (std::any_of(lines.begin(), lines.end(), [&](const DrawingShape &l) { return Crosses(l, Kept(box)); }))
                continue;
            const Box room = {std::min(from, box.left), box.top, std::max(to, box.right), line + kDimensionTick};
            if (std::any_of(composer.dimensions.begin(), composer.dimensions.end(),
                            [&](const Box &other) { return other.Meets(room); }))
                continue;
            composer.Commit(std::move(label));
            for (DrawingShape &l : lines)
                composer.drawing.shapes.push_back(std::move(l));
            composer.dimensions.push_back(room);
            return;
        }
    }
    composer.complete = false; // four dimensions, four rows: never for a window's run
}

// A label over a lens or the pupil: centred above it, in the first row free.
void Above(Composer &composer, std::int32_t x, const std::string &text)
{
    const Layout &layout = composer.layout;
    const std::int32_t width = LabelWidth(text);
    const auto rows = std::span(layout.topRows).first(static_cast<std::size_t>(layout.topRowCount));
    std::vector<DrawingPoint> places;
    for (std::int32_t row : rows)
        places.push_back({Composer::Inside(width, TextAnchor::Middle, x, kMargin, layout.sideRight), row});
    for (std::int32_t row : rows) // else as near as it is free, to the right, then to the left
        for (std::int32_t shift : {8, -8})
            for (std::int32_t moved = shift; std::abs(moved) <= layout.sideRight; moved += shift)
                places.push_back({Composer::Inside(width, TextAnchor::Middle, x + moved, kMargin, layout.sideRight), row});
    if (!composer.Place(text, TextAnchor::Middle, places, kMargin, layout.sideRight))
        composer.complete = false;
}

std::string Percent(Extended part, Extended whole)
{
    return std::to_string(Round(Div(Mul(part, Extended(100)), whole))) + "%";
}

TelescopeDrawing Compose(const RunRecord &record, const Layout &layout)
{
    if (!record.ran)
        return SentenceDrawing(layout, kNoRun);
    if (!record.quantities)
        return SentenceDrawing(layout, record.sentence);
    const TelescopeQuantities &quantities = *record.quantities;
    const auto text = [&](Field field) -> const std::string & { return record.texts[static_cast<std::size_t>(field)]; };

    Figures figures;
    figures.objectiveDiameter = V(text(Field::edDB));
    figures.objectiveFocal = V(text(Field::edFRB));
    figures.eyepieceFocal = V(text(Field::edFRK));
    figures.length = V(quantities.length.text);
    const Extended pupilMillimetres = V(quantities.exitPupilDistance.text);
    figures.pupilDistance = Div(pupilMillimetres, kMillimetresPerCentimetre);
    // The exit beam as the magnification's explanation shows it; D_b / M where it gives none.
    const Extended beamMillimetres = record.useful ? V(record.useful->exitPupil)
                                                   : Div(Mul(figures.objectiveDiameter, kMillimetresPerCentimetre),
                                                         V(text(Field::edUT)));
    figures.exitPupil = Div(beamMillimetres, kMillimetresPerCentimetre);
    // An eyepiece diameter that is not a number is drawn as a lens of no height, and said to be none.
    bool eyepieceUnreadable = false;
    try {
        figures.eyepieceDiameter = V(text(Field::edDK));
    } catch (const EConvertError &) {
        figures.eyepieceDiameter = 0;
        eyepieceUnreadable = true;
    }

    const auto drawable = [](Extended centimetres) {
        return !(centimetres < kShortestLength) && !(centimetres > kLongestLength);
    };
    if (!drawable(figures.objectiveFocal) || !drawable(figures.eyepieceFocal) || !drawable(figures.pupilDistance) ||
        !drawable(figures.objectiveDiameter) || !drawable(figures.exitPupil) ||
        !(figures.eyepieceDiameter == 0 || drawable(figures.eyepieceDiameter)))
        return SentenceDrawing(layout, kOutOfRange);

    const AxisMap axis = MapAxis(layout, figures.objectiveFocal, figures.eyepieceFocal, figures.pupilDistance);
    // The tallest of the lenses and the exit beam, which outgrows them below a magnification of 1.
    const Extended tallest = Mul(
        Div(std::max({figures.objectiveDiameter, figures.eyepieceDiameter, figures.exitPupil}), 2), axis.scale);
    const CrossScale cross = ChooseCrossScale(layout, tallest);
    const std::int32_t objectiveHalf = Across(axis, cross, Div(figures.objectiveDiameter, 2));
    const std::int32_t eyepieceHalf = Across(axis, cross, Div(figures.eyepieceDiameter, 2));
    const std::int32_t beamHalf = Across(axis, cross, Div(figures.exitPupil, 2));

    Composer composer(layout);
    const std::int32_t axisY = layout.axisY;
    // The axis, window by window, and its break marks.
    for (const Window &window : axis.windows)
        composer.Line(DrawingRole::Axis, {axis.X(window, window.zStart), axisY}, {axis.X(window, window.zEnd), axisY});
    for (std::int32_t x : axis.breaks) {
        composer.Line(DrawingRole::Axis, {x - kBreakHalfGap - 2, axisY + 6}, {x - kBreakHalfGap + 2, axisY - 6});
        composer.Line(DrawingRole::Axis, {x + kBreakHalfGap - 2, axisY + 6}, {x + kBreakHalfGap + 2, axisY - 6});
    }

    // The beam from a point on the axis far away: parallel to the axis, through the objective's rim
    // to the focus, and out of the eyepiece as wide as the exit pupil, on beyond the pupil.
    const Extended in = axis.windows.front().zStart;
    const Extended out = axis.windows.back().zEnd;
    const Extended focus = figures.objectiveFocal;
    const Extended eyepiece = figures.length;
    for (const int side : {1, -1}) {
        Ray(composer, axis, DrawingRole::Beam, in, side * objectiveHalf, 0, side * objectiveHalf);
        Ray(composer, axis, DrawingRole::Beam, 0, side * objectiveHalf, focus, 0);
        Ray(composer, axis, DrawingRole::Beam, focus, 0, eyepiece, -side * beamHalf);
        Ray(composer, axis, DrawingRole::Beam, eyepiece, -side * beamHalf, out, -side * beamHalf);
    }
    composer.Circle(DrawingRole::Beam, {axis.focus, axisY}, kFocusRadius);

    // The chief rays of the field's two edges: through the objective's centre to the eyepiece's
    // rim, and on through the centre of the exit pupil.
    const Extended pupil = Add(eyepiece, figures.pupilDistance);
    if (quantities.field) {
        for (const int side : {1, -1}) {
            Ray(composer, axis, DrawingRole::ChiefRay, 0, 0, eyepiece, side * eyepieceHalf);
            // On through the pupil's centre, and beyond it as far as the beam goes but no further
            // than e, so that it ends no farther from the axis than the eyepiece's rim.
            const Extended end = std::min(out, Add(pupil, figures.pupilDistance));
            const std::int32_t beyond =
                Round(Div(Mul(Sub(end, pupil), Extended(-side * eyepieceHalf)), figures.pupilDistance));
            Ray(composer, axis, DrawingRole::ChiefRay, eyepiece, side * eyepieceHalf, end, beyond);
        }
    }
    Lens(composer, axis.objective, objectiveHalf);
    Lens(composer, axis.eyepiece, eyepieceHalf);
    composer.Line(DrawingRole::Pupil, {axis.pupil, axisY - beamHalf}, {axis.pupil, axisY + beamHalf});

    // Labels: the focus by its point, the diameters and the exit beam above, the lengths below.
    figures.objectiveDiameterText = Centimetres(text(Field::edDB));
    figures.eyepieceDiameterText = eyepieceUnreadable ? std::string() : Centimetres(text(Field::edDK));
    figures.objectiveFocalText = Centimetres(text(Field::edFRB));
    figures.eyepieceFocalText = Centimetres(text(Field::edFRK));
    figures.lengthText = Centimetres(quantities.length.text);
    figures.pupilDistanceText = Millimetres(pupilMillimetres);
    figures.exitPupilText = Millimetres(beamMillimetres);
    {
        std::vector<DrawingPoint> places;
        // Under the focus, else over it, farther out where rays pass, then a little aside.
        for (std::int32_t dy : {LabelAscent() + 6, -8, LabelAscent() + 22, -24, LabelAscent() + 38, -40})
            for (std::int32_t dx : {0, -8, 8})
                places.push_back({axis.focus + dx, axisY + dy});
        if (!composer.Place("F", TextAnchor::Middle, places, kMargin, layout.sideRight)) {
            // Where rays and lenses crowd the focus all about (an eyepiece wider than the
            // objective, close to it): the nearest gap between them, within the lenses' height, so
            // that the label rows above and below stay free.
            places.clear();
            for (std::int32_t dy = -(layout.largestHalf - LabelAscent() - 6); dy <= layout.largestHalf - 6; dy += 4)
                for (std::int32_t dx = -32; dx <= 32; dx += 4)
                    places.push_back({dx, dy});
            std::stable_sort(places.begin(), places.end(), [](DrawingPoint a, DrawingPoint b) {
                return a.x * a.x + a.y * a.y < b.x * b.x + b.y * b.y;
            });
            for (DrawingPoint &place : places)
                place = {axis.focus + place.x, axisY + place.y};
            if (!composer.Place("F", TextAnchor::Middle, places, kMargin, layout.sideRight))
                composer.complete = false;
        }
    }
    Above(composer, axis.objective, "Dоб = " + figures.objectiveDiameterText);
    Above(composer, axis.eyepiece, eyepieceUnreadable ? std::string("Dок не число") : "Dок = " + figures.eyepieceDiameterText);
    Above(composer, axis.pupil, "d = " + figures.exitPupilText);
    if (quantities.field) { // between the chief rays of its two edges
        const std::string degrees = Short(V(quantities.field->degrees.text));
        Above(composer, (axis.objective + axis.eyepiece) / 2, "поле зрения " + degrees + "°");
    }
    Dimension(composer, axis.objective, axis.focus, "Fоб = " + figures.objectiveFocalText);
    Dimension(composer, axis.focus, axis.eyepiece, "Fок = " + figures.eyepieceFocalText);
    Dimension(composer, axis.eyepiece, axis.pupil, "e = " + figures.pupilDistanceText);
    Dimension(composer, axis.objective, axis.eyepiece, "L = " + figures.lengthText);

    // What the scale is where it is not the same both ways, and where the axis is broken.
    std::string scaleNote;
    if (cross.enlarged > 1)
        scaleNote = "Поперек оси в " + Times(cross.enlarged) + " крупнее";
    else if (cross.reduced > 1)
        scaleNote = "Поперек оси в " + Times(cross.reduced) + " мельче";
    if (axis.anyBroken)
        scaleNote += scaleNote.empty() ? "Ось с разрывом" : "; ось с разрывом";
    if (!scaleNote.empty()) {
        scaleNote += '.';
        const std::vector<std::string> lines = Composer::Wrap(scaleNote, layout.sideRight - kMargin - 12);
        if (lines.size() > static_cast<std::size_t>(layout.scaleLines))
            composer.complete = false;
        std::int32_t baseline = layout.scaleBaseline;
        for (const std::string &line : lines) {
            composer.Put(line, TextAnchor::Start, {kMargin + 12, baseline}, kMargin, layout.sideRight);
            baseline += kLineHeight;
        }
    }

    // The view in the eyepiece: the field as a circle, the Moon to the same angular scale.
    const DrawingPoint view = {layout.viewX, layout.viewY};
    const std::int32_t viewLine = layout.ViewLine();
    composer.Put("Вид в окуляре", TextAnchor::Middle, {layout.viewX, layout.viewTitleBaseline}, layout.viewLeft,
                 layout.viewRight);
    std::string fieldDescription, moonDescription;
    if (quantities.field) {
        const Extended arcminutes = V(quantities.field->arcminutes.text);
        const Extended degrees = V(quantities.field->degrees.text);
        composer.Circle(DrawingRole::Field, view, layout.viewRadius);
        const std::string fieldText = "поле " + Short(degrees) + "° = " + Short(arcminutes) + "'";
        std::string moonText;
        if (!(arcminutes < Extended(kMoonArcminutes))) {
            const std::int32_t moonRadius =
                std::max(std::int32_t{1}, Round(Div(Mul(Extended(layout.viewRadius), Extended(kMoonArcminutes)), arcminutes)));
            composer.Circle(DrawingRole::Moon, view, moonRadius);
            const std::string share = Percent(Extended(kMoonArcminutes), arcminutes);
            moonText = "Луна " + std::string(kMoonText) + ": " + share + " поперечника поля";
            moonDescription = "полная Луна (" + std::string(kMoonWords) + ") помещается в поле и занимает " + share +
                              " его поперечника.";
        } else {
            // The field lies within the Moon's disc: all of it is Moon.
            composer.Circle(DrawingRole::Moon, view, layout.viewRadius);
            const std::string share = Percent(arcminutes, Extended(kMoonArcminutes));
            moonText = "видно " + share + " поперечника Луны";
            moonDescription = "полная Луна (" + std::string(kMoonWords) + ") в поле не помещается: видно " + share +
                              " ее поперечника.";
        }
        composer.Put(fieldText, TextAnchor::Middle, {layout.viewX, layout.ViewCaptionBaseline()}, layout.viewLeft,
                     layout.viewRight);
        const std::vector<std::string> moonLines = Composer::Wrap(moonText, viewLine);
        std::int32_t baseline = layout.ViewCaptionBaseline() + kLineHeight;
        for (const std::string &line : moonLines) {
            composer.Put(line, TextAnchor::Middle, {layout.viewX, baseline}, layout.viewLeft, layout.viewRight);
            baseline += kLineHeight;
        }
        fieldDescription = "Главный луч идет через центр объектива к краю окуляра: поле зрения " + Short(degrees) +
                           "° (" + Short(arcminutes) + "′).";
    } else {
        std::int32_t baseline = layout.viewTitleBaseline + 2 * kLineHeight;
        for (const std::string &line : Composer::Wrap(quantities.fieldSentence, viewLine)) {
            composer.Put(line, TextAnchor::Middle, {layout.viewX, baseline}, layout.viewLeft, layout.viewRight);
            baseline += kLineHeight;
        }
        fieldDescription = quantities.fieldSentence;
    }

    std::string description = "Схема телескопа. Объектив диаметром " + figures.objectiveDiameterText +
                              (eyepieceUnreadable ? std::string(" и окуляр, диаметр которого не число,")
                                                  : " и окуляр диаметром " + figures.eyepieceDiameterText) +
                              " на расстоянии L = " +
                              figures.lengthText + " друг от друга. Лучи, параллельные оси, сходятся в фокусе F в " +
                              figures.objectiveFocalText + " за объективом (Fоб), в " + figures.eyepieceFocalText +
                              " перед окуляром (Fок), и выходят из окуляра пучком шириной d = " + figures.exitPupilText +
                              ". Выходной зрачок, куда ставят глаз, в e = " + figures.pupilDistanceText +
                              " за окуляром. " + fieldDescription;
    if (!moonDescription.empty())
        (description += " В окуляре: ") += moonDescription;
    if (!scaleNote.empty())
        (description += ' ') += scaleNote;
    composer.drawing.description = std::move(description);
    if (!composer.complete)
        return SentenceDrawing(layout, kUnsound);
    return std::move(composer.drawing);
}

} // namespace

std::string DrawingFault(const TelescopeDrawing &drawing)
{
    const auto inside = [&](std::int64_t x, std::int64_t y) {
        return x >= 0 && y >= 0 && x <= drawing.width && y <= drawing.height;
    };
    std::vector<std::pair<Box, const DrawingShape *>> labels;
    for (const DrawingShape &shape : drawing.shapes) {
        if (shape.points.empty())
            return "a shape without a point";
        switch (shape.kind) {
        case ShapeKind::Line:
        case ShapeKind::Polyline:
            if (shape.kind == ShapeKind::Line && shape.points.size() != 2)
                return "a line without its two ends";
            for (const DrawingPoint &point : shape.points)
                if (!inside(point.x, point.y))
                    return "a line leaves the frame";
            break;
        case ShapeKind::Circle:
        case ShapeKind::Arc: {
            const DrawingPoint centre = shape.points[0];
            if (shape.radius < 0 || !inside(centre.x - shape.radius, centre.y - shape.radius) ||
                !inside(centre.x + shape.radius, centre.y + shape.radius))
                return "a circle leaves the frame";
            break;
        }
        case ShapeKind::Text: {
            if (!LabelFontHas(shape.text))
                return "a label with a character the font lacks: " + shape.text;
            const Box box = TextBox(shape, LabelWidth(shape.text));
            if (!inside(box.left, box.top) || !inside(box.right, box.bottom))
                return "a label leaves the frame: " + shape.text;
            for (const auto &[other, text] : labels)
                if (other.Meets(box))
                    return "two labels overlap: " + text->text + " | " + shape.text;
            labels.emplace_back(box, &shape);
            break;
        }
        }
    }
    // Every label clear of every line and shape, its own dimension line too.
    for (const auto &[box, text] : labels)
        for (const DrawingShape &shape : drawing.shapes)
            if (Crosses(shape, Kept(box)))
                return "a line crosses a label: " + text->text;
    return {};
}

TelescopeDrawing ComposeTelescopeDrawing(const RunRecord &record, DrawingArrangement arrangement)
{
    const Layout &layout = arrangement == DrawingArrangement::Narrow ? kNarrow : kWide;
    try {
        // Every record of a window's run draws soundly (the tests hold it to that over the whole
        // range); this guards against texts from elsewhere.
        TelescopeDrawing drawing = Compose(record, layout);
        if (DrawingFault(drawing).empty())
            return drawing;
    } catch (const Exception &) {
        // Texts no run of the window leaves (a magnification that does not follow from the focal
        // lengths, say): no drawing rather than an error the user did not cause.
    }
    return SentenceDrawing(layout, kUnsound);
}

} // namespace calc
