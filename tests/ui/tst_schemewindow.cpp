// The window of the telescope's drawing as its user meets it: the shapes where the drawing puts them,
// read from the window's pixels, at the main window's scale and in colours that read on the system's
// background; Esc, its owner, its description, its picture on the clipboard. The drawings here are
// made by hand, so that each probes one thing of the painting; the composed drawing of a real
// calculation is the main window's test (tst_telescopescheme).
#include "AppHooks.h"
#include "BuildSettings.h"
#include "ClassicLook.h"
#include "DrawingPainter.h"
#include "Errors.h"
#include "LayoutScaling.h"
#include "SchemeWindow.h"
#include "SystemClipboard.h"
#include "Unit1.h"
#include "WindowReports.h"
#include "WindowStartup.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#ifdef _WIN32
#include "HeldClipboard.h"
#include "SystemColours.h"
#include "SystemNotices.h"

#include <windows.h>
#endif

namespace {

using calc::DrawingRole;
using calc::ShapeKind;

calc::DrawingShape Line(DrawingRole role, int x1, int y1, int x2, int y2)
{
    calc::DrawingShape shape;
    shape.role = role;
    shape.kind = ShapeKind::Line;
    shape.points = {{x1, y1}, {x2, y2}};
    return shape;
}

calc::DrawingShape Text(int x, int y, calc::TextAnchor anchor, std::string text)
{
    calc::DrawingShape shape;
    shape.role = DrawingRole::Label;
    shape.kind = ShapeKind::Text;
    shape.points = {{x, y}};
    shape.anchor = anchor;
    shape.fontSize = 11;
    shape.text = std::move(text);
    return shape;
}

// Two lenses on an axis, a label under each, and a text alternative.
calc::TelescopeDrawing TwoLenses(int objective, int eyepiece)
{
    calc::TelescopeDrawing drawing;
    drawing.width = 320;
    drawing.height = 160;
    drawing.shapes = {
        Line(DrawingRole::Axis, 4, 80, 316, 80),
        Line(DrawingRole::Lens, objective, 20, objective, 140),
        Line(DrawingRole::Lens, eyepiece, 60, eyepiece, 100),
        Text(objective, 155, calc::TextAnchor::Middle, "объектив"),
    };
    drawing.description = "Two lenses at " + std::to_string(objective) + " and " + std::to_string(eyepiece) + ".";
    return drawing;
}

// One line of each role across the frame, each in a band of its own, for the colours.
calc::TelescopeDrawing EveryRole()
{
    calc::TelescopeDrawing drawing;
    drawing.width = 200;
    drawing.height = 20 * static_cast<int>(ui::kDrawingRoleCount);
    for (std::size_t i = 0; i < ui::kDrawingRoleCount; ++i) {
        const int y = 10 + 20 * static_cast<int>(i);
        calc::DrawingShape shape = Line(DrawingRole(i), 10, y, 190, y);
        drawing.shapes.push_back(shape);
    }
    return drawing;
}

// The column a drawing's x falls in at a scale: the point is the centre of its pixel at scale 1.
int ColumnOf(int x, double scale) { return static_cast<int>(std::floor((x + 0.5) * scale)); }

// The rows in [top, bottom] where the column has exactly the colour.
int RowsOfColour(const QImage &image, int column, int top, int bottom, QRgb colour)
{
    int count = 0;
    for (int y = top; y <= bottom; ++y)
        if ((image.pixel(column, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
            ++count;
    return count;
}

// WCAG's relative luminance and contrast ratio, for graphics on a background (at least 3:1 reads).
double Luminance(const QColor &colour)
{
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}
double Contrast(const QColor &a, const QColor &b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A palette as ui::ClassicPalette makes one, from a scheme's colours.
QPalette SchemePalette(QColor window, QColor text, QColor gray, QColor highlight, QColor link)
{
    QPalette palette(window);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, window);
        palette.setColor(group, QPalette::Text, group == QPalette::Disabled ? gray : text);
        palette.setColor(group, QPalette::Highlight, highlight);
        palette.setColor(group, QPalette::Link, link);
    }
    return palette;
}

} // namespace

class TestSchemeWindow : public QObject {
    Q_OBJECT

public:
    static void initMain() { ui::PrepareDisplay(); }

private:
    std::unique_ptr<TForm1> form;
    testsupport::WindowReports reports;

    SchemeWindow *NewWindow(int pixelsPerInch)
    {
        form = ui::CreateMainWindow(pixelsPerInch);
        return new SchemeWindow(*form);
    }

    QMenu *MenuOf(SchemeWindow *window) const { return window->findChild<QMenu *>(QStringLiteral("schemeMenu")); }

private slots:
    void initTestCase()
    {
        ui::ApplyClassicLook();
        ui::EnsureWindowFont(QString::fromUtf8(ui::kWindowFontFile));
    }

    void init()
    {
        reports.Listen();
    }

    void cleanup()
    {
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        QVERIFY2(QApplication::activeModalWidget() == nullptr, "an unexpected modal window is open");
        form.reset(); // and the scheme window it owns
        testsupport::WindowReports::Stop();
    }

    // Each lens in the column of its x, over its whole height, and nowhere near it beside; at the
    // stored scale and at the scale of a screen of 120 pixels per inch, as the main window scales.
    void lensesInTheirColumns_data()
    {
        QTest::addColumn<int>("pixelsPerInch");
        QTest::addColumn<int>("objective");
        QTest::addColumn<int>("eyepiece");
        QTest::newRow("96 ppi") << 96 << 40 << 250;
        QTest::newRow("96 ppi, the lenses elsewhere") << 96 << 17 << 300;
        QTest::newRow("120 ppi: scaled as the main window") << 120 << 40 << 250;
        QTest::newRow("144 ppi") << 144 << 61 << 199;
    }
    void lensesInTheirColumns()
    {
        QFETCH(int, pixelsPerInch);
        QFETCH(int, objective);
        QFETCH(int, eyepiece);
        SchemeWindow *window = NewWindow(pixelsPerInch);
        const double scale = ui::LayoutScale(*form);
        if (pixelsPerInch != 96)
            QVERIFY2(scale > 1, "the main window was not scaled for the screen");
        window->ShowDrawing(TwoLenses(objective, eyepiece));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->size(), QSize(std::ceil(320 * scale), std::ceil(160 * scale)));

        const QImage shown = window->grab().toImage();
        const QRgb lens = ui::DrawingColoursFor(window->palette(), false).Of(DrawingRole::Lens).rgb();
        const struct {
            const char *name;
            int x, top, bottom;
        } lenses[] = {{"objective", objective, 20, 140}, {"eyepiece", eyepiece, 60, 100}};
        for (const auto &l : lenses) {
            const int column = ColumnOf(l.x, scale);
            // The ends may be partly covered; the rest of the lens is all lens.
            const int top = static_cast<int>(std::ceil((l.top + 0.5) * scale)) + 1;
            const int bottom = static_cast<int>(std::floor((l.bottom + 0.5) * scale)) - 1;
            QVERIFY2(RowsOfColour(shown, column, top, bottom, lens) == bottom - top + 1, l.name);
            for (int beside : {column - 4, column + 4})
                QVERIFY2(RowsOfColour(shown, beside, top, bottom, lens) == 0, l.name);
        }
    }

    // Every role takes a colour that reads on the background (3:1, as graphics need), and no two
    // of the drawn parts that matter alike; under High Contrast only the scheme's own colours
    // appear, every pixel of them, since the user needs exactly those to read at all.
    void coloursReadOnTheBackground_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<bool>("highContrast");
        QTest::newRow("the classic scheme") << ui::ClassicPalette() << false;
        QTest::newRow("a dark scheme")
            << SchemePalette(QColor(32, 32, 32), QColor(230, 230, 230), QColor(140, 140, 140), QColor(0, 120, 215),
                             QColor(100, 160, 255))
            << false;
        QTest::newRow("High Contrast Black")
            << SchemePalette(Qt::black, Qt::white, QColor(63, 242, 63), QColor(26, 235, 255), QColor(255, 255, 0))
            << true;
        QTest::newRow("High Contrast White")
            << SchemePalette(Qt::white, Qt::black, QColor(96, 0, 0), QColor(55, 0, 110), QColor(0, 0, 159)) << true;
    }
    void coloursReadOnTheBackground()
    {
        QFETCH(QPalette, palette);
        QFETCH(bool, highContrast);
        const ui::DrawingColours colours = ui::DrawingColoursFor(palette, highContrast);
        QCOMPARE(colours.background, palette.color(QPalette::Base));
        QCOMPARE(colours.Of(DrawingRole::Label), palette.color(QPalette::Text));
        for (std::size_t i = 0; i < ui::kDrawingRoleCount; ++i)
            QVERIFY2(Contrast(colours.roles[i], colours.background) >= 3.0, qPrintable(QString("role %1").arg(i)));
        // The lens is told apart from the light that passes it.
        QVERIFY(colours.Of(DrawingRole::Lens) != colours.Of(DrawingRole::Beam));

        QImage image(ui::DrawingPixelSize(EveryRole(), 1), QImage::Format_RGB32);
        QPainter painter(&image);
        ui::DrawingPainter().Paint(painter, EveryRole(), colours, 1);
        painter.end();
        // Each role's line is where it was put, in its colour.
        for (std::size_t i = 0; i < ui::kDrawingRoleCount; ++i) {
            const int y = 10 + 20 * static_cast<int>(i);
            bool found = false;
            for (int x = 10; x <= 190 && !found; ++x)
                found = (image.pixel(x, y) & 0xFFFFFF) == (colours.roles[i].rgb() & 0xFFFFFF);
            QVERIFY2(found, qPrintable(QString("role %1 not in its colour on its row").arg(i)));
        }
        if (highContrast) {
            const std::set<QRgb> scheme = {palette.color(QPalette::Base).rgb(), palette.color(QPalette::Text).rgb(),
                                           palette.color(QPalette::Disabled, QPalette::Text).rgb(),
                                           palette.color(QPalette::Highlight).rgb(), palette.color(QPalette::Link).rgb()};
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (!scheme.count(image.pixel(x, y)))
                        QFAIL(qPrintable(QString("pixel (%1, %2) is %3, none of the scheme's colours")
                                             .arg(x)
                                             .arg(y)
                                             .arg(image.pixel(x, y), 8, 16)));
        }
    }

    // A text is placed by its anchor: starting at its point, centred on it or ending at it.
    void textAnchors_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("side"); // where the ink lies from the point: 1 right, 0 around, -1 left
        QTest::newRow("start") << int(calc::TextAnchor::Start) << 1;
        QTest::newRow("middle") << int(calc::TextAnchor::Middle) << 0;
        QTest::newRow("end") << int(calc::TextAnchor::End) << -1;
    }
    void textAnchors()
    {
        QFETCH(int, anchor);
        QFETCH(int, side);
        calc::TelescopeDrawing drawing;
        drawing.width = 300;
        drawing.height = 40;
        drawing.shapes = {Text(150, 25, calc::TextAnchor(anchor), "F = 100 см")};
        const ui::DrawingColours colours = ui::DrawingColoursFor(ui::ClassicPalette(), false);
        QImage image(300, 40, QImage::Format_RGB32);
        QPainter painter(&image);
        ui::DrawingPainter().Paint(painter, drawing, colours, 1);
        painter.end();
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixel(x, y) != colours.background.rgb()) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        QVERIFY2(first >= 0, "no text drawn");
        QVERIFY(last - first > 30);
        if (side > 0) {
            QVERIFY(first >= 150 && first <= 153);
        } else if (side < 0) {
            QVERIFY(last <= 151 && last >= 146);
        } else {
            QVERIFY(std::abs((first + last) / 2 - 150) <= 2);
        }
        // Its baseline at the point: nothing below the baseline but the descender-free text's
        // pixels' bottom row at the baseline.
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != colours.background.rgb())
                    bottom = y;
        QVERIFY2(bottom >= 24 && bottom <= 26, qPrintable(QString("the text ends at row %1").arg(bottom)));
    }

    // On Windows a text shows every column the system's own text drawing gives it: Qt's glyph cache
    // cut the first column off Tahoma's glyphs there at 16 pixels (a scale of 17/13).
    void textsAsTheSystemDrawsThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<double>("scale");
        QTest::newRow("16 px: 12 at 120 ppi") << QString("Поперек оси в 2 раза крупнее.") << 12 << 17.0 / 13;
        QTest::newRow("12 px") << QString("Fоб = 100 см") << 12 << 1.0;
        QTest::newRow("20 px") << QString("L = 105 см, e = 52.5 мм") << 15 << 17.0 / 13;
    }
    void textsAsTheSystemDrawsThem()
    {
#ifndef _WIN32
        QSKIP("Qt draws the texts here, as it draws the window's captions; there is no other reference");
#else
        QFETCH(QString, text);
        QFETCH(int, fontSize);
        QFETCH(double, scale);
        calc::TelescopeDrawing drawing;
        drawing.width = 400;
        drawing.height = 40;
        calc::DrawingShape shape = Text(10, 30, calc::TextAnchor::Start, text.toStdString());
        shape.fontSize = fontSize;
        drawing.shapes = {shape};
        const ui::DrawingColours colours = ui::DrawingColoursFor(ui::ClassicPalette(), false);
        QImage image(ui::DrawingPixelSize(drawing, scale), QImage::Format_RGB32);
        QPainter painter(&image);
        ui::DrawingPainter().Paint(painter, drawing, colours, scale);
        painter.end();

        // The system's own drawing of the text in the same font, black on white.
        const int pixels = static_cast<int>(std::lround(fontSize * scale));
        const std::wstring characters = text.toStdWString();
        HFONT font = CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
        HDC dc = CreateCompatibleDC(nullptr);
        const int width = image.width(), height = image.height();
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void *bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
        HGDIOBJ previousFont = SelectObject(dc, font);
        std::fill_n(static_cast<quint32 *>(bits), width * height, 0xFFFFFFFFu);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        ExtTextOutW(dc, 0, 0, 0, nullptr, characters.c_str(), static_cast<UINT>(characters.size()), nullptr);
        GdiFlush();
        const QImage reference = QImage(static_cast<uchar *>(bits), width, height, QImage::Format_RGB32).copy();
        SelectObject(dc, previousFont);
        SelectObject(dc, previousBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
        DeleteObject(font);

        // The columns that hold ink, from the first: the same in both.
        const auto inkedColumns = [](const QImage &picture, QRgb ground) {
            QList<int> columns;
            for (int x = 0; x < picture.width(); ++x)
                for (int y = 0; y < picture.height(); ++y)
                    if ((picture.pixel(x, y) & 0xFFFFFF) != (ground & 0xFFFFFF)) {
                        columns << x;
                        break;
                    }
            const int first = columns.isEmpty() ? 0 : columns.first();
            for (int &column : columns)
                column -= first;
            return columns;
        };
        const QList<int> shown = inkedColumns(image, colours.background.rgb());
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown, inkedColumns(reference, qRgb(255, 255, 255)));
#endif
    }

    void titledOwnedAndNotModal()
    {
        SchemeWindow *window = NewWindow(96);
        window->ShowDrawing(TwoLenses(40, 250));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->windowTitle(), QStringLiteral("Схема телескопа"));
        QVERIFY(window->isWindow());
        QCOMPARE(window->parentWidget(), form.get());
        QCOMPARE(window->windowModality(), Qt::NonModal);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        // The system keeps it with its owner (Windows: an owned window, one taskbar entry).
        QCOMPARE(window->windowHandle()->transientParent(), form->windowHandle());
        // The main window still takes keys and clicks while it is open.
        QVERIFY(form->isEnabled());
    }

    // Opened the first time over its owner, a step down and right of the owner's corner, and inside
    // the screen's available area: moved left or up as far as needed, never past its top-left.
    void opensOverItsOwnerInsideTheScreen_data()
    {
        QTest::addColumn<QPoint>("owner");  // where the owner's frame stands, from the area's corner
        QTest::addColumn<int>("width");     // the drawing's frame
        QTest::addColumn<bool>("stepped");  // down and right of the owner, or moved to fit
        QTest::newRow("room beside it") << QPoint(20, 20) << 320 << true;
        QTest::newRow("the owner near the right edge: moved left to fit") << QPoint(-1, 20) << 320 << false;
        QTest::newRow("the owner lower on the screen") << QPoint(20, 300) << 320 << true;
        QTest::newRow("wider than the area: at its left edge") << QPoint(20, 20) << 5000 << false;
    }
    void opensOverItsOwnerInsideTheScreen()
    {
        QFETCH(QPoint, owner);
        QFETCH(int, width);
        QFETCH(bool, stepped);
        SchemeWindow *window = NewWindow(96);
        const QRect area = form->screen()->availableGeometry();
        // -1: the owner's corner 200 pixels left of the area's right edge.
        const QPoint at(owner.x() < 0 ? area.right() - 200 : area.left() + owner.x(), area.top() + owner.y());
        form->move(at);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        calc::TelescopeDrawing drawing = TwoLenses(40, 250);
        drawing.width = width;
        window->ShowDrawing(drawing);
        window->Open();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect frame = window->frameGeometry();
        const QRect ownerFrame = form->frameGeometry();
        QVERIFY2(area.contains(frame.topLeft()), "its corner is off the screen's available area");
        QVERIFY(frame.top() > ownerFrame.top());
        if (stepped) {
            QVERIFY(frame.left() > ownerFrame.left());
            QVERIFY(area.contains(frame));
        } else if (width > area.width()) {
            QCOMPARE(frame.left(), area.left());
        } else {
            QCOMPARE(frame.right(), area.right()); // moved left just enough
        }
        // Opened again, it stays where the user left it.
        window->close();
        window->move(frame.topLeft() + QPoint(5, 5));
        window->Open();
        QCOMPARE(window->pos(), frame.topLeft() + QPoint(5, 5));
    }

    void escapeCloses_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Esc") << int(Qt::NoModifier) << true;
        QTest::newRow("Shift+Esc is not Esc") << int(Qt::ShiftModifier) << false;
    }
    void escapeCloses()
    {
        QFETCH(int, modifiers);
        QFETCH(bool, closes);
        SchemeWindow *window = NewWindow(96);
        window->ShowDrawing(TwoLenses(40, 250));
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_Escape, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(window->isVisible(), !closes);
        QVERIFY(form->findChild<SchemeWindow *>() == window); // closed, not destroyed
    }

    // What a screen reader says of it: its title as its name, the drawing's text alternative as
    // its description, the latest drawing's.
    void accessibleDescription()
    {
        SchemeWindow *window = NewWindow(96);
        window->ShowDrawing(TwoLenses(40, 250));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(window);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Схема телескопа"));
        QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("Two lenses at 40 and 250."));
        window->ShowDrawing(TwoLenses(30, 200));
        QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("Two lenses at 30 and 200."));
    }

    // A drawing of another frame gives the window its size; one of the same frame leaves a size
    // the user chose.
    void sizeFollowsTheFrame()
    {
        SchemeWindow *window = NewWindow(96);
        window->ShowDrawing(TwoLenses(40, 250));
        QCOMPARE(window->size(), QSize(320, 160));
        calc::TelescopeDrawing other = TwoLenses(40, 250);
        other.width = 400;
        other.height = 90;
        window->ShowDrawing(other);
        QCOMPARE(window->size(), QSize(400, 90));
        window->resize(500, 300);
        window->ShowDrawing(other);
        QCOMPARE(window->size(), QSize(500, 300));
        // Beyond the frame, the background.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QImage shown = window->grab().toImage();
        QCOMPARE(shown.pixelColor(450, 250), ui::DrawingColoursFor(window->palette(), false).background);
    }

    // The main window laid out for a screen of another scale: the drawing follows it.
    void followsTheMainWindowsScale()
    {
        SchemeWindow *window = NewWindow(96);
        window->ShowDrawing(TwoLenses(40, 250));
        QCOMPARE(window->size(), QSize(320, 160));
        ui::LayOutForScreen(*form, 144);
        const double scale = ui::LayoutScale(*form);
        QVERIFY(scale > 1.4);
        QCOMPARE(window->size(), QSize(std::ceil(320 * scale), std::ceil(160 * scale)));
        QCOMPARE(window->Picture().size(), window->size());
    }

    // Its menu, by mouse or keyboard, has the one item that copies the picture.
    void contextMenu_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("right button") << "mouse";
        QTest::newRow("context-menu key") << "menu";
        QTest::newRow("Shift+F10") << "shiftF10";
    }
    void contextMenu()
    {
        QFETCH(QString, how);
        SchemeWindow *window = NewWindow(96);
        window->ShowDrawing(TwoLenses(40, 250));
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        if (how == "mouse")
            QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, QPoint(100, 50));
        else if (how == "menu")
            QTest::keyClick(window, Qt::Key_Menu);
        else
            QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(MenuOf(window)->isVisible());
        QStringList items;
        for (QAction *action : MenuOf(window)->actions())
            items << action->text();
        QCOMPARE(items, QStringList{"Копировать рисунок"});
        if (how == "mouse")
            QCOMPARE(MenuOf(window)->y(), window->mapToGlobal(QPoint(100, 50)).y());
    }

    // The platform may announce the context-menu key both as a keyboard context-menu request and
    // as the key itself (X11 does; Windows does for Shift+F10): one menu all the same.
    void keyboardMenuRequestOpensOneMenu()
    {
        SchemeWindow *window = NewWindow(96);
        window->ShowDrawing(TwoLenses(40, 250));
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QSignalSpy shown(MenuOf(window), &QMenu::aboutToShow);
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5), window->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(window, &request);
        QVERIFY(request.isAccepted());
        QTRY_VERIFY(MenuOf(window)->isVisible());
        QTest::keyClick(window, Qt::Key_Menu);
        QCOMPARE(shown.count(), 1);
    }

    // The picture another program pastes is the drawing as the window shows it, pixel for pixel;
    // chosen from the keyboard, as the user does.
    void copyPicture_data()
    {
        QTest::addColumn<int>("pixelsPerInch");
        QTest::newRow("96 ppi") << 96;
        QTest::newRow("120 ppi") << 120;
    }
    void copyPicture()
    {
        QFETCH(int, pixelsPerInch);
        SchemeWindow *window = NewWindow(pixelsPerInch);
        window->ShowDrawing(TwoLenses(40, 250));
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(MenuOf(window)->isVisible());
        QTest::keyClick(MenuOf(window), Qt::Key_Down);
        QTest::keyClick(MenuOf(window), Qt::Key_Return);
        QTRY_VERIFY(!MenuOf(window)->isVisible());
        QVERIFY(reports.errors.empty());
        const QImage pasted = testsupport::SystemClipboardImage();
        QVERIFY2(!pasted.isNull(), "no picture on the clipboard");
        const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(pasted.size(), shown.size());
        QCOMPARE(pasted, shown);
    }

    // The user picks a dark scheme while the window is open (SetSysColors, as the display settings
    // do): wired as the program wires it, the window repaints on the scheme's window colour, its
    // labels in the scheme's text colour and its lenses in the colour that reads on dark. Read
    // from the window's pixels on the screen.
    void followsTheSystemColours()
    {
#ifndef _WIN32
        QSKIP("the colours here are the standard classic scheme, which never changes");
#else
        platform::SystemNoticeWatcher notices({});
        notices.OnColoursChanged(&ui::ApplySystemColours);
        calc::TelescopeDrawing drawing = TwoLenses(40, 250);
        drawing.shapes.push_back(Line(DrawingRole::Label, 100, 30, 200, 30));
        SchemeWindow *window = NewWindow(96);
        window->ShowDrawing(drawing);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        const int indices[] = {COLOR_WINDOW, COLOR_WINDOWTEXT};
        const COLORREF scheme[] = {RGB(20, 20, 40), RGB(250, 250, 210)};
        COLORREF saved[std::size(indices)];
        for (std::size_t i = 0; i < std::size(indices); ++i)
            saved[i] = GetSysColor(indices[i]);
        struct Restore {
            const int *indices;
            const COLORREF *colours;
            ~Restore()
            {
                SetSysColors(2, indices, colours);
                ui::ApplyClassicLook();
            }
        } restore{indices, saved};
        QVERIFY(SetSysColors(2, indices, scheme));

        const ui::DrawingColours dark = ui::DrawingColoursFor(ui::ClassicPalette(), false);
        QCOMPARE(dark.background, QColor(20, 20, 40));
        const QRgb lens = dark.Of(DrawingRole::Lens).rgb();
        QVERIFY2(Contrast(dark.Of(DrawingRole::Lens), dark.background) >= 3.0, "the lens does not read on dark");
        const auto shown = [&](QRect rect, QRgb wanted) {
            const QImage image =
                window->screen()->grabWindow(window->winId(), rect.x(), rect.y(), rect.width(), rect.height()).toImage();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if ((image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF))
                        return true;
            return false;
        };
        QTRY_VERIFY2(shown(QRect(5, 5, 1, 1), qRgb(20, 20, 40)), "the background");
        QTRY_VERIFY2(shown(QRect(120, 30, 60, 1), qRgb(250, 250, 210)), "a label's line");
        QTRY_VERIFY2(shown(QRect(40, 40, 1, 60), lens), "the objective");
#endif
    }

    // The user turns High Contrast on while the window is open: it repaints in the theme's own
    // colours alone, every pixel of it, texts included. Read from the window's pixels on the screen.
    void highContrastShowsOnlyTheThemesColours()
    {
#ifndef _WIN32
        QSKIP("High Contrast is a Windows setting");
#else
        platform::SystemNoticeWatcher notices({});
        notices.OnColoursChanged(&ui::ApplySystemColours);
        SchemeWindow *window = NewWindow(96);
        calc::TelescopeDrawing drawing = EveryRole();
        drawing.height += 40;
        drawing.shapes.push_back(Text(10, drawing.height - 10, calc::TextAnchor::Start, "Fоб = 100 см, поле 1.637°"));
        window->ShowDrawing(drawing);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        HIGHCONTRASTW saved = {};
        saved.cbSize = sizeof saved;
        QVERIFY(SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof saved, &saved, 0));
        const int indices[] = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_GRAYTEXT, COLOR_HIGHLIGHT, COLOR_HOTLIGHT};
        const COLORREF scheme[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(63, 242, 63), RGB(26, 235, 255),
                                   RGB(255, 255, 0)};
        COLORREF savedColours[std::size(indices)];
        for (std::size_t i = 0; i < std::size(indices); ++i)
            savedColours[i] = GetSysColor(indices[i]);
        struct Restore {
            HIGHCONTRASTW contrast;
            const int *indices;
            const COLORREF *colours;
            ~Restore()
            {
                contrast.lpszDefaultScheme = nullptr;
                SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof contrast, &contrast, SPIF_SENDCHANGE);
                SetSysColors(5, indices, colours);
                ui::ApplyClassicLook();
            }
        } restore{saved, indices, savedColours};
        HIGHCONTRASTW on = saved;
        on.dwFlags |= HCF_HIGHCONTRASTON;
        on.lpszDefaultScheme = nullptr;
        SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof on, &on, SPIF_SENDCHANGE);
        if (!platform::SystemColours().highContrast)
            QSKIP("this system does not turn High Contrast on for a program (Wine keeps no such setting)");
        QVERIFY(SetSysColors(5, indices, scheme));

        const std::set<QRgb> theme = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(63, 242, 63), qRgb(26, 235, 255),
                                      qRgb(255, 255, 0)};
        const auto onlyTheTheme = [&] {
            const QImage image = window->screen()->grabWindow(window->winId()).toImage();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (!theme.count(image.pixel(x, y) | 0xFF000000u))
                        return false;
            return true;
        };
        QTRY_VERIFY2(onlyTheTheme(), "a colour that is not the theme's");
#endif
    }

    // Another program holds the clipboard open: the error the text copy gives, "Cannot open
    // clipboard", and the clipboard keeps what it held.
    void copyPictureWhileAnotherProgramHoldsTheClipboard()
    {
#ifndef _WIN32
        QSKIP("no program can hold the clipboard open on this platform's window system");
#else
        SchemeWindow *window = NewWindow(96);
        window->ShowDrawing(TwoLenses(40, 250));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QGuiApplication::clipboard()->setText("before");
        {
            HeldClipboard held;
            QVERIFY2(held.Held(), "the other program could not open the clipboard");
            window->findChild<QAction *>(QStringLiteral("copyPicture"))->trigger();
            QCOMPARE(reports.errors, std::vector<std::string>{"Exception: Cannot open clipboard"});
        }
        QCOMPARE(testsupport::SystemClipboardText(), QStringLiteral("before"));
        QVERIFY(testsupport::SystemClipboardImage().isNull());
        reports.errors.clear();
        window->findChild<QAction *>(QStringLiteral("copyPicture"))->trigger();
        QVERIFY(reports.errors.empty());
        QCOMPARE(testsupport::SystemClipboardImage(), window->Picture());
#endif
    }
};

QTEST_MAIN(TestSchemeWindow)
#include "tst_schemewindow.moc"
