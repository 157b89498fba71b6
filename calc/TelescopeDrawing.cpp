#include "TelescopeDrawing.h"

#include "Errors.h"
#include "ExtendedArithmetic.h"
#include "LabelFont.h"
#include "NumberText.h"
#include "ResultsWording.h"
#include "RunRecord.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace calc {
namespace {

// The frame and its parts, in drawing units. The side view takes the left, the view in the eyepiece
// the right; label rows lie above and below the lenses, never across them.
constexpr std::int32_t kWidth = 840;
constexpr std::int32_t kHeight = 372;
constexpr std::int32_t kMargin = 4;
constexpr std::int32_t kSideRight = 628;     // the side view's labels end here
constexpr std::int32_t kAxisY = 150;
constexpr std::int32_t kBeamIn = 40;         // the incoming beam, before the objective
constexpr std::int32_t kObjectiveX = 16 + kBeamIn;
constexpr std::int32_t kAxisRoom = 544;      // objective to exit pupil
constexpr std::int32_t kBeamOut = 24;        // the beam and the chief ray beyond the pupil
static_assert(kObjectiveX + kAxisRoom + kBeamOut <= kSideRight);
constexpr std::int32_t kLargestHalfHeight = 96; // of the taller lens
constexpr std::int32_t kSmallestHalfHeight = 24; // of the taller lens, where the scale across may grow
constexpr std::int32_t kThinnest = 3;           // a lens, a beam or a pupil is drawn at least this high
// A part of the axis is drawn to scale when it comes out at least this long; a part far longer than
// the others is drawn this long instead, broken in its middle by a gap of twice kBreakHalfGap.
constexpr std::int32_t kShortestPart = 20;
constexpr std::int32_t kBrokenPart = 96;
constexpr std::int32_t kBreakHalfGap = 4;
constexpr std::int32_t kLensBulge = 4;
constexpr std::int32_t kFocusRadius = 3;
constexpr std::array<std::int32_t, 2> kTopRows = {20, 36};                   // baselines
// The first row's line: its text clear of the tallest lens and beam.
constexpr std::int32_t kDimensionTop = kAxisY + kLargestHalfHeight + 18;
constexpr std::int32_t kDimensionRowHeight = 22;
constexpr int kDimensionRows = 4;
constexpr std::int32_t kScaleBaseline = kHeight - 8;
static_assert(kDimensionTop + (kDimensionRows - 1) * kDimensionRowHeight + 4 < kScaleBaseline - 12);
// The view in the eyepiece.
constexpr std::int32_t kViewX = 740;
constexpr std::int32_t kViewRadius = 72;
constexpr std::int32_t kViewTitleBaseline = 64;
constexpr std::int32_t kViewCaptionBaseline = kAxisY + kViewRadius + 22;
constexpr std::int32_t kLineHeight = 16;
static_assert(kViewX + kViewRadius < kWidth - kMargin && kViewX - kViewRadius > kSideRight);
// The widest line centred under the view that stays within it.
constexpr std::int32_t kViewLine = 2 * std::min(kViewX - kSideRight, kWidth - kMargin - kViewX);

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
AxisMap MapAxis(Extended objectiveFocal, Extended eyepieceFocal, Extended pupilDistance)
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
        map.scale = Div(Extended(kAxisRoom - breaking * kBrokenPart), unbroken);
        bool fits = true;
        for (int i = 0; i < 3; ++i) {
            const Extended drawn = Mul(lengths[i], map.scale);
            fits = fits && (broken[i] ? drawn > Extended(kBrokenPart) : !(drawn < Extended(kShortestPart)));
        }
        if (fits)
            break;
    }

    // The windows: before the objective, each part (one window, or two about its break), beyond
    // the pupil.
    const Extended beamIn = Div(Extended(kBeamIn), map.scale);
    const Extended beamOut = Div(Extended(kBeamOut), map.scale);
    std::array<std::int32_t, 4> places{kObjectiveX};
    Extended z = 0;
    map.windows.push_back({Sub(0, beamIn), 0, kObjectiveX - kBeamIn});
    for (int i = 0; i < 3; ++i) {
        const Extended end = Add(z, lengths[i]);
        if (broken[i]) {
            const std::int32_t side = kBrokenPart / 2 - kBreakHalfGap;
            const Extended sideLength = Div(Extended(side), map.scale);
            map.windows.push_back({z, Add(z, sideLength), places[i]});
            map.windows.push_back({Sub(end, sideLength), end, places[i] + kBrokenPart - side});
            map.breaks.push_back(places[i] + kBrokenPart / 2);
            places[i + 1] = places[i] + kBrokenPart;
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
// way that brings the taller lens between kSmallestHalfHeight and kLargestHalfHeight.
struct CrossScale {
    std::int32_t enlarged = 1, reduced = 1; // one of them is 1
    Extended Apply(Extended x) const { return Div(Mul(x, Extended(enlarged)), Extended(reduced)); }
};

CrossScale ChooseCrossScale(Extended tallest)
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
    if (tallest > Extended(kLargestHalfHeight)) {
        while (step < 500'000'000 && Div(tallest, Extended(step)) > Extended(kLargestHalfHeight))
            step = next(step);
        scale.reduced = step;
    } else if (tallest < Extended(kSmallestHalfHeight)) {
        while (step < 500'000'000 && Mul(tallest, Extended(step)) < Extended(kSmallestHalfHeight))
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

    Composer(std::int32_t width, std::int32_t height)
    {
        drawing.width = width;
        drawing.height = height;
    }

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

    // Places the text at the first of the places where it stays inside [left, right] and the frame
    // and meets no label placed before; false when none is free.
    bool Place(std::string text, TextAnchor anchor, const std::vector<DrawingPoint> &places, std::int32_t left,
               std::int32_t right)
    {
        DrawingShape shape = Shape(DrawingRole::Label, ShapeKind::Text, {});
        shape.anchor = anchor;
        shape.fontSize = LabelPixels();
        shape.text = std::move(text);
        const std::int32_t width = LabelWidth(shape.text);
        for (const DrawingPoint &at : places) {
            shape.points = {at};
            const Box box = TextBox(shape, width);
            if (box.left < std::max(left, kMargin) || box.right > std::min(right, drawing.width - kMargin) ||
                box.top < 0 || box.bottom > drawing.height)
                continue;
            if (std::any_of(placed_.begin(), placed_.end(), [&](const Box &other) { return other.Meets(box); }))
                continue;
            placed_.push_back(box);
            drawing.shapes.push_back(std::move(shape));
            return true;
        }
        return false;
    }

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
TelescopeDrawing SentenceDrawing(std::string_view sentence)
{
    const std::vector<std::string> lines = Composer::Wrap(sentence, kWidth - 2 * 8);
    Composer composer(kWidth, 8 + static_cast<std::int32_t>(lines.size()) * kLineHeight + 8);
    std::int32_t baseline = 8 + LabelAscent();
    for (const std::string &line : lines) {
        composer.Put(line, TextAnchor::Start, {8, baseline}, 0, kWidth);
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
        composer.Line(role, {axis.X(window, from), kAxisY - height(from)}, {axis.X(window, to), kAxisY - height(to)});
    }
}

void Lens(Composer &composer, std::int32_t x, std::int32_t half)
{
    const std::int32_t bulge = std::min(kLensBulge, half);
    composer.Polyline(DrawingRole::Lens,
                      {{x, kAxisY - half}, {x + bulge, kAxisY}, {x, kAxisY + half}, {x - bulge, kAxisY}}, true);
}

// A dimension line under the side view with its text, in the first row where the text is free.
void Dimension(Composer &composer, std::int32_t from, std::int32_t to, const std::string &text)
{
    for (int row = 0; row < kDimensionRows; ++row) {
        const std::int32_t line = kDimensionTop + row * kDimensionRowHeight;
        const std::int32_t baseline = line - 3;
        const std::int32_t middle = (from + to) / 2;
        const std::int32_t x = Composer::Inside(text, TextAnchor::Middle, middle, kMargin, kSideRight);
        if (composer.Place(text, TextAnchor::Middle, {{x, baseline}}, kMargin, kSideRight)) {
            composer.Line(DrawingRole::Label, {from, line}, {to, line});
            composer.Line(DrawingRole::Label, {from, line - 4}, {from, line + 4});
            composer.Line(DrawingRole::Label, {to, line - 4}, {to, line + 4});
            return;
        }
    }
    composer.complete = false; // four dimensions, four rows: never for a window's run
}

// A label over a lens or the pupil: centred above it, in the first row free.
void Above(Composer &composer, std::int32_t x, const std::string &text)
{
    const std::int32_t width = LabelWidth(text);
    std::vector<DrawingPoint> places;
    for (std::int32_t row : kTopRows)
        places.push_back({Composer::Inside(width, TextAnchor::Middle, x, kMargin, kSideRight), row});
    for (std::int32_t row : kTopRows) // else as near as it is free, to the right
        for (std::int32_t shift = 8; shift <= kSideRight; shift += 8)
            places.push_back({Composer::Inside(width, TextAnchor::Middle, x + shift, kMargin, kSideRight), row});
    if (!composer.Place(text, TextAnchor::Middle, places, kMargin, kSideRight))
        composer.complete = false;
}

std::string Percent(Extended part, Extended whole)
{
    return std::to_string(Round(Div(Mul(part, Extended(100)), whole))) + "%";
}

TelescopeDrawing Compose(const RunRecord &record)
{
    if (!record.ran)
        return SentenceDrawing(kNoRun);
    if (!record.quantities)
        return SentenceDrawing(record.sentence);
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
        return SentenceDrawing(kOutOfRange);

    const AxisMap axis = MapAxis(figures.objectiveFocal, figures.eyepieceFocal, figures.pupilDistance);
    // The tallest of the lenses and the exit beam, which outgrows them below a magnification of 1.
    const Extended tallest = Mul(
        Div(std::max({figures.objectiveDiameter, figures.eyepieceDiameter, figures.exitPupil}), 2), axis.scale);
    const CrossScale cross = ChooseCrossScale(tallest);
    const std::int32_t objectiveHalf = Across(axis, cross, Div(figures.objectiveDiameter, 2));
    const std::int32_t eyepieceHalf = Across(axis, cross, Div(figures.eyepieceDiameter, 2));
    const std::int32_t beamHalf = Across(axis, cross, Div(figures.exitPupil, 2));

    Composer composer(kWidth, kHeight);
    // The axis, window by window, and its break marks.
    for (const Window &window : axis.windows)
        composer.Line(DrawingRole::Axis, {axis.X(window, window.zStart), kAxisY}, {axis.X(window, window.zEnd), kAxisY});
    for (std::int32_t x : axis.breaks) {
        composer.Line(DrawingRole::Axis, {x - kBreakHalfGap - 2, kAxisY + 6}, {x - kBreakHalfGap + 2, kAxisY - 6});
        composer.Line(DrawingRole::Axis, {x + kBreakHalfGap - 2, kAxisY + 6}, {x + kBreakHalfGap + 2, kAxisY - 6});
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
    composer.Circle(DrawingRole::Beam, {axis.focus, kAxisY}, kFocusRadius);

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
    composer.Line(DrawingRole::Pupil, {axis.pupil, kAxisY - beamHalf}, {axis.pupil, kAxisY + beamHalf});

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
        for (std::int32_t dy : {LabelAscent() + 6, -8, LabelAscent() + 22, -24})
            places.push_back({axis.focus, kAxisY + dy});
        if (!composer.Place("F", TextAnchor::Middle, places, kMargin, kSideRight))
            composer.complete = false;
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
        composer.Put(scaleNote, TextAnchor::Start, {kMargin + 12, kScaleBaseline}, kMargin, kSideRight);
    }

    // The view in the eyepiece: the field as a circle, the Moon to the same angular scale.
    composer.Put("Вид в окуляре", TextAnchor::Middle, {kViewX, kViewTitleBaseline}, kSideRight, kWidth);
    std::string fieldDescription, moonDescription;
    if (quantities.field) {
        const Extended arcminutes = V(quantities.field->arcminutes.text);
        const Extended degrees = V(quantities.field->degrees.text);
        composer.Circle(DrawingRole::Field, {kViewX, kAxisY}, kViewRadius);
        const std::string fieldText = "поле " + Short(degrees) + "° = " + Short(arcminutes) + "'";
        std::string moonText;
        if (!(arcminutes < Extended(kMoonArcminutes))) {
            const std::int32_t moonRadius =
                std::max(std::int32_t{1}, Round(Div(Mul(Extended(kViewRadius), Extended(kMoonArcminutes)), arcminutes)));
            composer.Circle(DrawingRole::Moon, {kViewX, kAxisY}, moonRadius);
            const std::string share = Percent(Extended(kMoonArcminutes), arcminutes);
            moonText = "Луна " + std::string(kMoonText) + ": " + share + " поперечника поля";
            moonDescription = "полная Луна (" + std::string(kMoonWords) + ") помещается в поле и занимает " + share +
                              " его поперечника.";
        } else {
            // The field lies within the Moon's disc: all of it is Moon.
            composer.Circle(DrawingRole::Moon, {kViewX, kAxisY}, kViewRadius);
            const std::string share = Percent(arcminutes, Extended(kMoonArcminutes));
            moonText = "видно " + share + " поперечника Луны";
            moonDescription = "полная Луна (" + std::string(kMoonWords) + ") в поле не помещается: видно " + share +
                              " ее поперечника.";
        }
        composer.Put(fieldText, TextAnchor::Middle, {kViewX, kViewCaptionBaseline}, kSideRight, kWidth);
        const std::vector<std::string> moonLines = Composer::Wrap(moonText, kViewLine);
        std::int32_t baseline = kViewCaptionBaseline + kLineHeight;
        for (const std::string &line : moonLines) {
            composer.Put(line, TextAnchor::Middle, {kViewX, baseline}, kSideRight, kWidth);
            baseline += kLineHeight;
        }
        fieldDescription = "Главный луч идет через центр объектива к краю окуляра: поле зрения " + Short(degrees) +
                           "° (" + Short(arcminutes) + "′).";
    } else {
        std::int32_t baseline = kViewTitleBaseline + 2 * kLineHeight;
        for (const std::string &line : Composer::Wrap(quantities.fieldSentence, kViewLine)) {
            composer.Put(line, TextAnchor::Middle, {kViewX, baseline}, kSideRight, kWidth);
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
        return SentenceDrawing(kUnsound);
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
    return {};
}

TelescopeDrawing ComposeTelescopeDrawing(const RunRecord &record)
{
    try {
        // Every record of a window's run draws soundly (the tests hold it to that over the whole
        // range); this guards against texts from elsewhere.
        TelescopeDrawing drawing = Compose(record);
        if (DrawingFault(drawing).empty())
            return drawing;
    } catch (const Exception &) {
        // Texts no run of the window leaves (a magnification that does not follow from the focal
        // lengths, say): no drawing rather than an error the user did not cause.
    }
    return SentenceDrawing(kUnsound);
}

} // namespace calc
