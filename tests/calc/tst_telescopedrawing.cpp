// The telescope's drawing as data: where the lenses, the focus, the exit pupil and the field are put
// for inputs across the window's range, worked out by hand from the scale the drawing must take
// (the room along the axis over the lengths it shows), the labels with their numbers, the drawings
// of a sentence only, and a seeded sample of window inputs each drawn inside its frame, to scale,
// with no label over another and no line across a label, in the wide arrangement and the narrow.
#include "ExtendedArithmetic.h"
#include "LabelFont.h"
#include "MemoryForm.h"
#include "NumberText.h"
#include "RunRecord.h"
#include "TelescopeDrawing.h"

#include <QTest>

#include <cmath>
#include <random>

using namespace calc;

Q_DECLARE_METATYPE(calc::DrawingArrangement)
Q_DECLARE_METATYPE(calc::DrawingShape)

namespace {

constexpr std::array kArrangements = {DrawingArrangement::Wide, DrawingArrangement::Narrow};
const char *Name(DrawingArrangement arrangement) { return arrangement == DrawingArrangement::Wide ? "wide" : "narrow"; }

RunRecord Run(const QStringList &inputs)
{
    testsupport::MemoryForm form;
    for (std::size_t i = 0; i < kInputFields.size(); ++i)
        form.SetFieldText(kInputFields[i], inputs[int(i)].toStdString());
    return RecordRun(form);
}

std::vector<const DrawingShape *> Shapes(const TelescopeDrawing &drawing, DrawingRole role, ShapeKind kind)
{
    std::vector<const DrawingShape *> found;
    for (const DrawingShape &shape : drawing.shapes)
        if (shape.role == role && shape.kind == kind)
            found.push_back(&shape);
    return found;
}

QStringList Labels(const TelescopeDrawing &drawing)
{
    QStringList texts;
    for (const DrawingShape *shape : Shapes(drawing, DrawingRole::Label, ShapeKind::Text))
        texts << QString::fromStdString(shape->text);
    return texts;
}

// The places the side view shows, read from its shapes.
struct SideView {
    std::int32_t axisY = 0, objective = 0, focus = 0, eyepiece = 0, pupil = 0;
    std::int32_t objectiveHalf = 0, eyepieceHalf = 0, pupilHalf = 0;
    int breaks = 0; // break marks come in pairs of short axis lines across the axis
};

SideView Read(const TelescopeDrawing &drawing)
{
    SideView view;
    const auto axis = Shapes(drawing, DrawingRole::Axis, ShapeKind::Line);
    view.axisY = axis.at(0)->points[0].y;
    for (const DrawingShape *line : axis)
        if (line->points[0].y != line->points[1].y)
            ++view.breaks;
    view.breaks /= 2;
    const auto lenses = Shapes(drawing, DrawingRole::Lens, ShapeKind::Polyline);
    if (lenses.size() != 2)
        return view;
    view.objective = lenses[0]->points[0].x;
    view.objectiveHalf = view.axisY - lenses[0]->points[0].y;
    view.eyepiece = lenses[1]->points[0].x;
    view.eyepieceHalf = view.axisY - lenses[1]->points[0].y;
    view.focus = Shapes(drawing, DrawingRole::Beam, ShapeKind::Circle).at(0)->points[0].x;
    const DrawingShape *pupil = Shapes(drawing, DrawingRole::Pupil, ShapeKind::Line).at(0);
    view.pupil = pupil->points[0].x;
    view.pupilHalf = (pupil->points[1].y - pupil->points[0].y) / 2;
    return view;
}

std::int32_t Radius(const TelescopeDrawing &drawing, DrawingRole role)
{
    const auto circles = Shapes(drawing, role, ShapeKind::Circle);
    return circles.empty() ? 0 : circles[0]->radius;
}

bool HasLine(const TelescopeDrawing &drawing, DrawingRole role, std::int32_t fromX, std::int32_t toX)
{
    for (const DrawingShape *line : Shapes(drawing, role, ShapeKind::Line))
        if (line->points[0].x == fromX && line->points[1].x == toX && line->points[0].y == line->points[1].y)
            return true;
    return false;
}

struct Box {
    int left, top, right, bottom;
};

// Whether the segment touches the box, edges included: an end inside, or the segment crossing one
// of the box's sides (by the signs of cross products, in doubles; not the core's clipping).
bool Touches(DrawingPoint a, DrawingPoint b, const Box &box)
{
    const auto inside = [&](DrawingPoint p) {
        return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
    };
    if (inside(a) || inside(b))
        return true;
    const auto side = [](double ax, double ay, double bx, double by, double px, double py) {
        const double cross = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
        return cross > 0 ? 1 : cross < 0 ? -1 : 0;
    };
    const auto meet = [&](double cx, double cy, double dx, double dy) {
        const int s1 = side(a.x, a.y, b.x, b.y, cx, cy), s2 = side(a.x, a.y, b.x, b.y, dx, dy);
        const int s3 = side(cx, cy, dx, dy, a.x, a.y), s4 = side(cx, cy, dx, dy, b.x, b.y);
        if (s1 == 0 && s2 == 0) // along the side's line: do they overlap?
            return std::max(std::min(a.x, b.x), int(std::min(cx, dx))) <= std::min(std::max(a.x, b.x), int(std::max(cx, dx))) &&
                   std::max(std::min(a.y, b.y), int(std::min(cy, dy))) <= std::min(std::max(a.y, b.y), int(std::max(cy, dy)));
        return s1 * s2 <= 0 && s3 * s4 <= 0;
    };
    const double l = box.left, t = box.top, r = box.right, bo = box.bottom;
    return meet(l, t, r, t) || meet(r, t, r, bo) || meet(r, bo, l, bo) || meet(l, bo, l, t);
}

// Whether a shape that is not a text runs over the box: a line or a polygon's side touching it, a
// circle's disc reaching into it.
bool Over(const DrawingShape &shape, const Box &box)
{
    if (shape.kind == ShapeKind::Circle || shape.kind == ShapeKind::Arc) {
        const double x = std::clamp(double(shape.points[0].x), double(box.left), double(box.right));
        const double y = std::clamp(double(shape.points[0].y), double(box.top), double(box.bottom));
        return std::hypot(x - shape.points[0].x, y - shape.points[0].y) < shape.radius;
    }
    std::vector<DrawingPoint> points = shape.points;
    if (shape.closed)
        points.push_back(points.front());
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        if (Touches(points[i], points[i + 1], box))
            return true;
    return false;
}

// Checked here on its own terms, not by the core's check: every point of every shape in the frame,
// every label's box (from the font's widths) in the frame and clear of every other, and no line or
// shape within a unit of a label's box (strokes are drawn up to 3 units wide).
QString Unsound(const TelescopeDrawing &drawing)
{
    std::vector<Box> boxes;
    std::vector<std::string> texts;
    for (const DrawingShape &shape : drawing.shapes) {
        int left = 0, top = 0, right = 0, bottom = 0;
        if (shape.kind == ShapeKind::Text) {
            const int width = LabelWidth(shape.text);
            const DrawingPoint at = shape.points.at(0);
            left = shape.anchor == TextAnchor::Start ? at.x : shape.anchor == TextAnchor::End ? at.x - width : at.x - (width + 1) / 2;
            right = left + width;
            top = at.y - LabelAscent();
            bottom = at.y + LabelDescent();
            if (!LabelFontHas(shape.text))
                return "not in the font: " + QString::fromStdString(shape.text);
            for (const Box &other : boxes)
                if (left < other.right && other.left < right && top < other.bottom && other.top < bottom)
                    return "overlaps: " + QString::fromStdString(shape.text);
            boxes.push_back({left, top, right, bottom});
            texts.push_back(shape.text);
        } else if (shape.kind == ShapeKind::Circle || shape.kind == ShapeKind::Arc) {
            left = shape.points.at(0).x - shape.radius;
            right = shape.points.at(0).x + shape.radius;
            top = shape.points.at(0).y - shape.radius;
            bottom = shape.points.at(0).y + shape.radius;
        } else {
            left = top = std::numeric_limits<int>::max();
            right = bottom = std::numeric_limits<int>::min();
            for (const DrawingPoint &p : shape.points) {
                left = std::min(left, p.x);
                right = std::max(right, p.x);
                top = std::min(top, p.y);
                bottom = std::max(bottom, p.y);
            }
        }
        if (left < 0 || top < 0 || right > drawing.width || bottom > drawing.height)
            return "leaves the frame: role " + QString::number(int(shape.role)) + " " + QString::fromStdString(shape.text);
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box near = {boxes[i].left - 1, boxes[i].top - 1, boxes[i].right + 1, boxes[i].bottom + 1};
        for (const DrawingShape &shape : drawing.shapes)
            if (shape.kind != ShapeKind::Text && Over(shape, near))
                return "a line over a label: role " + QString::number(int(shape.role)) + " over " +
                       QString::fromStdString(texts[i]);
    }
    return {};
}

} // namespace

class TestTelescopeDrawing : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        InitArithmeticMode();
        SetDecimalSeparator('.');
    }
    void cleanup() { SetDecimalSeparator('.'); }

    // Wide: the axis has 544 units from the objective (at 56) to the exit pupil. Drawn unbroken, the
    // scale is 544 / (F_b + F_k + e) units a centimetre; a part that would come out under 20 units
    // makes the longest part 96 units long with a break in it, the others sharing the 448 left (and
    // if one is still too short, the two longest broken, the third taking 352). Across the axis the
    // scale is multiplied or divided by 1, 2, 5, 10, ... until the tallest of the lenses and the
    // exit beam is between 24 and 96 units high from the axis; nothing drawn is under 3.
    void places_data()
    {
        QTest::addColumn<DrawingArrangement>("arrangement");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QList<int>>("xs");      // objective, focus, eyepiece, pupil
        QTest::addColumn<QList<int>>("halves");  // objective, eyepiece, exit beam
        QTest::addColumn<int>("breaks");
        QTest::addColumn<int>("field"); // the field circle's radius, 0 for none
        QTest::addColumn<int>("moon");

        // 544 / 110.25 = 4.934 a cm: 100 cm -> 493.4, 5 -> 24.7, 5.25 -> 25.9; across x2: 7 cm -> 69.1.
        // The Moon: 72 · 31 / 98.22.
        QTest::newRow("wide: opening inputs: unbroken, across twice as large")
            << DrawingArrangement::Wide << QStringList{"7  ", "3  ", "1  ", "20 "} << QList<int>{56, 549, 574, 600} << QList<int>{35, 15, 3} << 0
            << 72 << 23;
        // 448 / 2.01 = 222.9 a cm: 1 cm -> 223, 1.01 -> 225; across /10: 3.5 cm -> 78.
        QTest::newRow("wide: magnification 100: the focus beside the eyepiece, the objective's part broken")
            << DrawingArrangement::Wide << QStringList{"7  ", "3  ", "1  ", "100"} << QList<int>{56, 152, 375, 600} << QList<int>{78, 33, 3} << 1
            << 72 << 22;
        // Breaking the 10100 cm to the pupil leaves 448 / 101 = 4.4 a cm, too short for the 1 cm of
        // the objective; so the 100 cm too: 352 a cm. The exit beam, 700 cm wide, decides across:
        // 350 · 352 / 2000 = 61.6.
        QTest::newRow("wide: magnification 1/100: the pupil far out, two parts broken, the exit beam the tallest")
            << DrawingArrangement::Wide << QStringList{"7  ", "3  ", "100", "1  "} << QList<int>{56, 408, 504, 600} << QList<int>{3, 3, 62} << 2
            << 72 << 22;
        // 544 / 400 = 1.36 a cm; across x10: 3.5 cm -> 47.6. The Moon: 72 · 31 / 51.57 = 43.3.
        QTest::newRow("wide: longest telescope: 1 and 1 diopter")
            << DrawingArrangement::Wide << QStringList{"7  ", "3  ", "1  ", "1  "} << QList<int>{56, 192, 328, 600} << QList<int>{48, 20, 48} << 0
            << 72 << 43;
        // 544 / 4 = 136 a cm; across /5: 3.5 cm -> 95.2. The Moon: 72 · 31 / 5157 = 0.43, kept at 1.
        QTest::newRow("wide: shortest telescope: 100 and 100 diopters, the Moon a dot in an 86 degree field")
            << DrawingArrangement::Wide << QStringList{"7  ", "3  ", "100", "100"} << QList<int>{56, 192, 328, 600} << QList<int>{95, 41, 95} << 0
            << 72 << 1;
        // 1.36 a cm, across /10: 499.5 cm -> 67.9.
        QTest::newRow("wide: largest diameters: across ten times smaller, no field past 90 degrees")
            << DrawingArrangement::Wide << QStringList{"999", "999", "1  ", "1  "} << QList<int>{56, 192, 328, 600} << QList<int>{68, 68, 68} << 0
            << 0 << 0;
        // 4.934 a cm, across x10: 0.5 cm -> 24.7.
        QTest::newRow("wide: smallest objective, eyepiece of 0: drawn at the least height, no field")
            << DrawingArrangement::Wide << QStringList{"1  ", "0  ", "1  ", "20 "} << QList<int>{56, 549, 574, 600} << QList<int>{25, 3, 3} << 0
            << 0 << 0;
        QTest::newRow("wide: eyepiece that is not a number: as one of 0")
            << DrawingArrangement::Wide << QStringList{"7  ", "1 3", "1  ", "20 "} << QList<int>{56, 549, 574, 600} << QList<int>{35, 3, 3} << 0
            << 0 << 0;

        // Narrow: 288 units from the objective (at 32) to the pupil; a part is drawn to scale from 12
        // units, a broken one is 72 long (two leave 144); across, the tallest between 25 and 64.
        // 288 / 110.25 = 2.612 a cm: 100 cm -> 261.2, 5 -> 13.06, 5.25 -> 13.7; across x5 (x2 gives
        // 18.3): 3.5 cm -> 45.7, 1.5 -> 19.6. The Moon: 64 · 31 / 98.22 = 20.2.
        QTest::newRow("narrow: opening inputs: unbroken, across five times as large")
            << DrawingArrangement::Narrow << QStringList{"7  ", "3  ", "1  ", "20 "} << QList<int>{32, 293, 306, 320}
            << QList<int>{46, 20, 3} << 0 << 64 << 20;
        // 216 / 2.01 = 107.46 a cm: 1 cm -> 107.5, 1.01 -> 108.5; across /10: 3.5 cm -> 37.6, 1.5 ->
        // 16.1. The field 3 / 101 rad = 102.1', the Moon 64 · 31 / 102.1 = 19.4.
        QTest::newRow("narrow: magnification 100: the objective's part broken")
            << DrawingArrangement::Narrow << QStringList{"7  ", "3  ", "1  ", "100"} << QList<int>{32, 104, 211, 320}
            << QList<int>{38, 16, 3} << 1 << 64 << 19;
        // One break leaves 216 / 101 = 2.1 a cm, too short for the 1 cm objective part; two leave
        // 144 a cm. The 700 cm exit beam across /1000: 350 · 0.144 = 50.4.
        QTest::newRow("narrow: magnification 1/100: two parts broken, the exit beam the tallest")
            << DrawingArrangement::Narrow << QStringList{"7  ", "3  ", "100", "1  "} << QList<int>{32, 176, 248, 320}
            << QList<int>{3, 3, 50} << 2 << 64 << 19;
        // 288 / 400 = 0.72 a cm; across x10: 3.5 cm -> 25.2, 1.5 -> 10.8. The Moon 64 · 31 / 51.57 = 38.5.
        QTest::newRow("narrow: longest telescope: 1 and 1 diopter")
            << DrawingArrangement::Narrow << QStringList{"7  ", "3  ", "1  ", "1  "} << QList<int>{32, 104, 176, 320}
            << QList<int>{25, 11, 25} << 0 << 64 << 38;
        // 288 / 4 = 72 a cm; across /5: 3.5 cm -> 50.4, 1.5 -> 21.6.
        QTest::newRow("narrow: shortest telescope: 100 and 100 diopters, the Moon a dot")
            << DrawingArrangement::Narrow << QStringList{"7  ", "3  ", "100", "100"} << QList<int>{32, 104, 176, 320}
            << QList<int>{50, 22, 50} << 0 << 64 << 1;
        // 0.72 a cm, across /10: 499.5 cm -> 35.96.
        QTest::newRow("narrow: largest diameters, no field")
            << DrawingArrangement::Narrow << QStringList{"999", "999", "1  ", "1  "} << QList<int>{32, 104, 176, 320}
            << QList<int>{36, 36, 36} << 0 << 0 << 0;
        // 2.612 a cm, across x20: 0.5 cm -> 26.1.
        QTest::newRow("narrow: smallest objective, eyepiece of 0")
            << DrawingArrangement::Narrow << QStringList{"1  ", "0  ", "1  ", "20 "} << QList<int>{32, 293, 306, 320}
            << QList<int>{26, 3, 3} << 0 << 0 << 0;
        QTest::newRow("narrow: eyepiece that is not a number")
            << DrawingArrangement::Narrow << QStringList{"7  ", "1 3", "1  ", "20 "} << QList<int>{32, 293, 306, 320}
            << QList<int>{46, 3, 3} << 0 << 0 << 0;
    }
    void places()
    {
        QFETCH(DrawingArrangement, arrangement);
        QFETCH(QStringList, inputs);
        QFETCH(QList<int>, xs);
        QFETCH(QList<int>, halves);
        QFETCH(int, breaks);
        QFETCH(int, field);
        QFETCH(int, moon);

        const TelescopeDrawing drawing = ComposeTelescopeDrawing(Run(inputs), arrangement);
        QVERIFY2(drawing.sentence.empty(), drawing.sentence.c_str());
        QCOMPARE(Unsound(drawing), QString());
        QCOMPARE(DrawingFault(drawing), std::string());
        const bool wide = arrangement == DrawingArrangement::Wide;
        QCOMPARE(drawing.width, wide ? 840 : 340);
        QCOMPARE(drawing.height, wide ? 372 : 548);
        const SideView view = Read(drawing);
        QCOMPARE((QList<int>{view.objective, view.focus, view.eyepiece, view.pupil}), xs);
        QCOMPARE((QList<int>{view.objectiveHalf, view.eyepieceHalf, view.pupilHalf}), halves);
        QCOMPARE(view.breaks, breaks);
        QCOMPARE(Radius(drawing, DrawingRole::Field), field);
        QCOMPARE(Radius(drawing, DrawingRole::Moon), moon);
        // The lengths measured between the places they name.
        QVERIFY(HasLine(drawing, DrawingRole::Label, view.objective, view.focus));
        QVERIFY(HasLine(drawing, DrawingRole::Label, view.focus, view.eyepiece));
        QVERIFY(HasLine(drawing, DrawingRole::Label, view.objective, view.eyepiece));
        QVERIFY(HasLine(drawing, DrawingRole::Label, view.eyepiece, view.pupil));
        // The beam meets at the focus: rays end and start there, on the axis.
        int meeting = 0;
        for (const DrawingShape *ray : Shapes(drawing, DrawingRole::Beam, ShapeKind::Line))
            for (const DrawingPoint &p : ray->points)
                meeting += p == DrawingPoint{view.focus, view.axisY};
        QCOMPARE(meeting, 4);
        // The chief rays of the field's two ends run from the objective's centre to the eyepiece's
        // rim, above and below.
        const auto chief = Shapes(drawing, DrawingRole::ChiefRay, ShapeKind::Line);
        if (field == 0) {
            QVERIFY(chief.empty());
        } else {
            int rims = 0;
            for (const DrawingShape *ray : chief)
                for (const DrawingPoint &p : ray->points)
                    rims += p.x == view.eyepiece && std::abs(p.y - view.axisY) == view.eyepieceHalf;
            QCOMPARE(rims, 4); // each of the two rays ends at a rim and goes on from it
        }
    }

    void labels_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<char>("separator");
        QTest::addColumn<QStringList>("labels"); // some of the labels, each exactly
        // The note of the scale across, in the narrow arrangement, where the tallest part is drawn
        // 25 to 64 units from the axis rather than 24 to 96: empty where the row names none.
        QTest::addColumn<QString>("narrowNote");
        QTest::newRow("opening inputs")
            << QStringList{"7  ", "3  ", "1  ", "20 "} << '.'
            << QStringList{"F", "Dоб = 7 см", "Dок = 3 см", "d = 3.5 мм", "поле зрения 1.637°", "Fоб = 100 см", "Fок = 5 см",
                           "e = 52.5 мм", "L = 105 см", "Поперек оси в 2 раза крупнее.", "Вид в окуляре",
                           "поле 1.637° = 98.22'"} << QString("Поперек оси в 5 раз крупнее.");
        QTest::newRow("four digits at most, under a decimal comma")
            << QStringList{"7  ", "3  ", "3  ", "20 "} << ','
            << QStringList{"Fоб = 33,33 см", "L = 38,33 см", "e = 57,5 мм", "d = 10,5 мм", "поле 4,484° = 269'"} << QString("");
        QTest::newRow("lengths of ten metres and more in metres")
            << QStringList{"7  ", "3  ", "100", "1  "} << '.'
            << QStringList{"e = 101 м", "d = 7000 мм", "Поперек оси в 2000 раз мельче; ось с разрывом."}
            << QString("Поперек оси в 1000 раз мельче; ось с разрывом.");
        QTest::newRow("an eyepiece that is not a number is said to be none, not 0")
            << QStringList{"7  ", "1 3", "1  ", "20 "} << '.' << QStringList{"Dок не число", "Dоб = 7 см"} << QString("");
        QTest::newRow("an eyepiece of 0")
            << QStringList{"7  ", "0  ", "1  ", "20 "} << '.' << QStringList{"Dок = 0 см", "Dоб = 7 см"} << QString("");
        // Found by the fuzz target: rays all about the focus, none of the first places free.
        QTest::newRow("an eyepiece wider than the objective and close to it: F in a gap between the rays")
            << QStringList{"5  ", "6  ", "56 ", "43 "} << '.' << QStringList{"F", "Dок = 6 см", "Fоб = 1.786 см"} << QString("");
        QTest::newRow("broken at magnification 100, across ten times smaller")
            << QStringList{"7  ", "3  ", "1  ", "100"} << '.'
            << QStringList{"Fок = 1 см", "e = 10.1 мм", "d = 0.7 мм", "Поперек оси в 10 раз мельче; ось с разрывом."}
            << QString("Поперек оси в 10 раз мельче; ось с разрывом.");
    }
    void labels()
    {
        QFETCH(QStringList, inputs);
        QFETCH(char, separator);
        QFETCH(QStringList, labels);
        QFETCH(QString, narrowNote);
        SetDecimalSeparator(separator);
        const RunRecord record = Run(inputs);
        for (const DrawingArrangement arrangement : kArrangements) {
            const TelescopeDrawing drawing = ComposeTelescopeDrawing(record, arrangement);
            const QStringList shown = Labels(drawing);
            QStringList expected = labels;
            if (arrangement == DrawingArrangement::Narrow) {
                expected.removeIf([](const QString &label) { return label.startsWith("Поперек"); });
                if (!narrowNote.isEmpty())
                    expected << narrowNote;
            }
            for (const QString &label : expected)
                QVERIFY2(shown.contains(label), qPrintable(QString(Name(arrangement)) + ": " + label +
                                                          " not among: " + shown.join(" | ")));
            // The text alternative tells the same numbers.
            const QString description = QString::fromStdString(drawing.description);
            for (const QString &label : labels)
                if (label.contains(" = ") && !label.startsWith("поле"))
                    QVERIFY2(description.contains(label.section(" = ", 1)), qPrintable(label));
        }
    }

    // The opening inputs: the Moon (31') fills about a third of the field's 98', in the drawing and
    // in what it says.
    void moonInTheOpeningField()
    {
        const TelescopeDrawing drawing = ComposeTelescopeDrawing(Run({"7  ", "3  ", "1  ", "20 "}));
        QVERIFY(QString::fromStdString(drawing.description).contains("32%"));
        QVERIFY(QString::fromStdString(drawing.description).contains("52.5 мм"));
        QVERIFY(QString::fromStdString(drawing.description).contains("105 см"));
    }

    // A field narrower than the Moon: all of the field is Moon, and the drawing says how much of
    // the Moon's width shows. 3 cm at L = 200 cm with... a field of 0.86 degrees is 51.6' > 31'; a
    // narrower one needs a smaller eyepiece: 1 cm at 200 cm is 17.2'.
    void fieldNarrowerThanTheMoon()
    {
        for (const DrawingArrangement arrangement : kArrangements) {
            const TelescopeDrawing drawing = ComposeTelescopeDrawing(Run({"7  ", "1  ", "1  ", "1  "}), arrangement);
            QCOMPARE(Unsound(drawing), QString());
            QCOMPARE(Radius(drawing, DrawingRole::Moon), Radius(drawing, DrawingRole::Field));
            QVERIFY(Labels(drawing).join(' ').contains("видно 55% поперечника Луны")); // 17.19 / 31
        }
    }

    // No drawing: one plain sentence, drawn alone, and the same as the text alternative.
    void sentenceOnly_data()
    {
        QTest::addColumn<QStringList>("inputs"); // none: no run at all
        QTest::newRow("no calculation yet") << QStringList();
        QTest::newRow("stopped at step 2") << QStringList{"7  ", "3  ", "0  ", "20 "};
        QTest::newRow("stopped at step 3") << QStringList{"7  ", "3  ", "1  ", "0  "};
        QTest::newRow("power above 100") << QStringList{"7  ", "3  ", "1  ", "101"};
        QTest::newRow("objective diameter 0") << QStringList{"0  ", "3  ", "1  ", "20 "};
        QTest::newRow("objective diameter not a number") << QStringList{"1 3", "3  ", "1  ", "20 "};
    }
    void sentenceOnly()
    {
        QFETCH(QStringList, inputs);
        const RunRecord record = inputs.isEmpty() ? RunRecord{} : Run(inputs);
        for (const DrawingArrangement arrangement : kArrangements) {
            const TelescopeDrawing drawing = ComposeTelescopeDrawing(record, arrangement);
            QVERIFY(!drawing.sentence.empty());
            QCOMPARE(drawing.description, drawing.sentence);
            if (record.ran)
                QCOMPARE(drawing.sentence, record.sentence);
            QCOMPARE(Unsound(drawing), QString());
            for (const DrawingShape &shape : drawing.shapes)
                QVERIFY(shape.role == DrawingRole::Label && shape.kind == ShapeKind::Text);
            QCOMPARE(Labels(drawing).join(' '), QString::fromStdString(drawing.sentence));
        }
    }

    // A record whose texts no run of the window leaves (a focal length that is not positive) gives
    // the sentence, never an error.
    void notPositiveFocalLength()
    {
        RunRecord record = Run({"7  ", "3  ", "1  ", "20 "});
        record.texts[static_cast<std::size_t>(Field::edFRB)] = "-100";
        const QuantitiesOrSentence found = FindTelescopeQuantities(record.texts, true, record.useful);
        record.quantities = found.quantities;
        record.sentence = found.sentence;
        const TelescopeDrawing drawing = ComposeTelescopeDrawing(record);
        QCOMPARE(drawing.sentence, found.sentence);
        QVERIFY(QString::fromStdString(drawing.sentence).contains("объектива"));
    }

    // The core's own check refuses a label that a line or shape runs over, as on the opening inputs
    // a tick ran through "Fок = 5 см": one label, 62 units wide, its box from (69, 37) to (131, 53)
    // (ascent 13, descent 3, baseline 50), and one shape by it.
    void faultOfALineOverALabel_data()
    {
        QTest::addColumn<DrawingShape>("shape");
        QTest::addColumn<bool>("fault");
        const auto line = [](DrawingRole role, DrawingPoint a, DrawingPoint b) {
            DrawingShape shape;
            shape.role = role;
            shape.kind = ShapeKind::Line;
            shape.points = {a, b};
            return shape;
        };
        const auto circle = [](DrawingPoint centre, int radius) {
            DrawingShape shape;
            shape.role = DrawingRole::Moon;
            shape.kind = ShapeKind::Circle;
            shape.points = {centre};
            shape.radius = radius;
            return shape;
        };
        QTest::newRow("a tick through the text") << line(DrawingRole::Label, {100, 46}, {100, 54}) << true;
        QTest::newRow("its own dimension line along the baseline") << line(DrawingRole::Label, {60, 50}, {140, 50}) << true;
        QTest::newRow("a ray across a corner only") << line(DrawingRole::Beam, {60, 50}, {75, 35}) << true;
        QTest::newRow("a line a unit above the box: within the strokes' reach") << line(DrawingRole::Axis, {0, 36}, {200, 36}) << true;
        QTest::newRow("a line under the text, clear of its descent") << line(DrawingRole::Label, {60, 56}, {140, 56}) << false;
        QTest::newRow("a tick beside the text") << line(DrawingRole::Label, {133, 46}, {133, 54}) << false;
        QTest::newRow("a steep ray passing the end") << line(DrawingRole::ChiefRay, {134, 0}, {140, 100}) << false;
        QTest::newRow("a disc reaching into the box") << circle({100, 70}, 18) << true;
        QTest::newRow("a disc clear below") << circle({100, 75}, 18) << false;
    }
    void faultOfALineOverALabel()
    {
        QFETCH(DrawingShape, shape);
        QFETCH(bool, fault);
        TelescopeDrawing drawing;
        drawing.width = 200;
        drawing.height = 100;
        DrawingShape label;
        label.role = DrawingRole::Label;
        label.kind = ShapeKind::Text;
        label.points = {{100, 50}};
        label.anchor = TextAnchor::Middle;
        label.fontSize = LabelPixels();
        label.text = "Fок = 5 см";
        QCOMPARE(LabelWidth(label.text), 62);
        QCOMPARE(LabelAscent(), 13);
        QCOMPARE(LabelDescent(), 3);
        drawing.shapes = {label, shape};
        QCOMPARE(!DrawingFault(drawing).empty(), fault);
        QCOMPARE(!Unsound(drawing).isEmpty(), fault);
    }

    // Window inputs at random (seeded): diameters 0 to 999 cm, powers 1 to 100 diopters and now and
    // then 0 or one above 100, now and then a blank inside a field. Each is drawn, in both
    // arrangements, or gives its sentence; a drawing is inside its frame with no label over another
    // and no line over a label, its places in order along the axis, and the parts drawn to scale
    // where the axis is not broken.
    void sampleOfWindowInputs()
    {
        std::mt19937_64 random(20270103);
        const auto digits = [&](int value) {
            std::string text = std::to_string(value);
            text.resize(3, ' ');
            if (random() % 50 == 0)
                text = std::to_string(1 + random() % 9) + " " + std::to_string(random() % 10);
            return QString::fromStdString(text);
        };
        int drawn = 0;
        for (int i = 0; i < 100'000; ++i) {
            const auto power = [&] {
                if (random() % 25 != 0)
                    return int(1 + random() % 100);
                return random() % 2 == 0 ? 0 : int(101 + random() % 20);
            };
            const QStringList inputs{digits(int(random() % 1000)), digits(int(random() % 1000)), digits(power()),
                                     digits(power())};
            const RunRecord record = Run(inputs);
            for (const DrawingArrangement arrangement : kArrangements) {
            const TelescopeDrawing drawing = ComposeTelescopeDrawing(record, arrangement);
            const QString where = QString(Name(arrangement)) + ": " + inputs.join('|');
            const QString unsound = Unsound(drawing);
            QVERIFY2(unsound.isEmpty(), qPrintable(where + ": " + unsound));
            QVERIFY2(DrawingFault(drawing).empty(), qPrintable(where));
            QVERIFY2(!drawing.description.empty(), qPrintable(where));
            QCOMPARE(drawing.sentence.empty(), record.quantities.has_value());
            if (!record.quantities)
                continue;
            drawn += arrangement == DrawingArrangement::Wide;
            const SideView view = Read(drawing);
            QVERIFY2(view.objective < view.focus && view.focus < view.eyepiece && view.eyepiece < view.pupil,
                     qPrintable(where));
            if (view.breaks == 0) {
                // Each part rounded on its own: within half a unit of its length at the scale.
                const double a = std::stod(record.texts[static_cast<std::size_t>(Field::edFRB)]);
                const double b = std::stod(record.texts[static_cast<std::size_t>(Field::edFRK)]);
                const double scale = double(view.pupil - view.objective) /
                                     (a + b + std::stod(record.quantities->exitPupilDistance.text) / 10);
                QVERIFY2(std::abs((view.focus - view.objective) - a * scale) <= 1.5, qPrintable(where));
                QVERIFY2(std::abs((view.eyepiece - view.focus) - b * scale) <= 1.5, qPrintable(where));
            }
            }
        }
        QVERIFY(drawn > 85'000); // errors only where a power is 0 or above 100 or a diameter 0 or blank
    }

    // The width table as the labels use it: UTF-8 read character by character, each character's
    // advance at 12 pixels the larger of the font's own bitmap at that size and its outline.
    void labelWidths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("inFont");
        QTest::newRow("empty") << "" << 0 << true;
        QTest::newRow("W: the bitmap's 12 over the outline's 10.8") << "W" << 12 << true;
        QTest::newRow("Ш: the outline's 11.3 rounded up, over the bitmap's 11") << "Ш" << 12 << true;
        QTest::newRow("two-byte letters add up") << "ШW" << 24 << true;
        QTest::newRow("degree sign, a two-byte Latin-1 character") << "°" << 6 << true;
        QTest::newRow("Greek is not in the font: counted as the widest") << "ω" << 12 << false;
    }
    void labelWidths()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(bool, inFont);
        QCOMPARE(LabelFontHas(text.toStdString()), inFont);
        if (inFont)
            QCOMPARE(LabelWidth(text.toStdString()), width);
        else
            QVERIFY(LabelWidth(text.toStdString()) >= width);
    }
};

QTEST_GUILESS_MAIN(TestTelescopeDrawing)
#include "tst_telescopedrawing.moc"
