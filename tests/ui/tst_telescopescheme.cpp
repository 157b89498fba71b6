// «Схема телескопа» from the main window: opened from the results menu by mouse and keyboard, made
// only then, showing the drawing the core composed for the latest calculation (its lenses and focus
// read from the window's pixels at the places the composed drawing gives) and following each new
// one, the plain sentence after a run that stopped at an error, and the main window as it was.
#include "AppHooks.h"
#include "BuildSettings.h"
#include "ClassicLook.h"
#include "DrawingPainter.h"
#include "Errors.h"
#include "LayoutScaling.h"
#include "NumberText.h"
#include "RunRecord.h"
#include "SchemeWindow.h"
#include "TelescopeDrawing.h"
#include "Unit1.h"
#include "WindowReports.h"
#include "WindowStartup.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The column and row a drawing's point falls in at a scale: the point is the centre of its pixel at
// scale 1.
int PixelOf(int coordinate, double scale) { return static_cast<int>(std::floor((coordinate + 0.5) * scale)); }

// How well a pixel reads as a blend of a colour over the background, as antialiasing leaves the
// edge of a line: the colour's share in it (1: the colour itself) and how far the pixel lies from
// that blend, in RGB units.
struct Blend {
    double share = 0;
    double off = 1e9;
};
Blend BlendOf(const QColor &pixel, const QColor &colour, const QColor &background)
{
    const double d[3] = {double(colour.red() - background.red()), double(colour.green() - background.green()),
                         double(colour.blue() - background.blue())};
    const double p[3] = {double(pixel.red() - background.red()), double(pixel.green() - background.green()),
                         double(pixel.blue() - background.blue())};
    const double length = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    if (length == 0)
        return {};
    Blend blend;
    blend.share = std::clamp((p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) / length, 0.0, 1.0);
    double off = 0;
    for (int i = 0; i < 3; ++i)
        off += (p[i] - blend.share * d[i]) * (p[i] - blend.share * d[i]);
    blend.off = std::sqrt(off);
    return blend;
}

// A pixel of a part: mostly its role's colour over the background, and no other role's colour
// fits it as well (a ray of another colour crossing it does not count).
bool Inked(const QImage &image, int x, int y, calc::DrawingRole role, const ui::DrawingColours &colours)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return false;
    const QColor pixel = image.pixelColor(x, y);
    const Blend own = BlendOf(pixel, colours.Of(role), colours.background);
    if (own.share < 0.4 || own.off > 24)
        return false;
    for (std::size_t other = 0; other < ui::kDrawingRoleCount; ++other) {
        if (colours.roles[other] == colours.Of(role))
            continue;
        const Blend blend = BlendOf(pixel, colours.roles[other], colours.background);
        if (blend.share >= 0.4 && blend.off < own.off)
            return false;
    }
    return true;
}

// A lens of the composed drawing: where it stands on the axis (the x of its tips, its topmost and
// bottommost points) and the rows of its tips.
struct LensPlace {
    int x = 0, top = 0, bottom = 0;
};

std::vector<LensPlace> LensesOf(const calc::TelescopeDrawing &drawing)
{
    std::vector<LensPlace> lenses;
    for (const calc::DrawingShape &shape : drawing.shapes) {
        if (shape.role != calc::DrawingRole::Lens || shape.points.size() < 2)
            continue;
        const auto [high, low] = std::minmax_element(shape.points.begin(), shape.points.end(),
                                                     [](auto a, auto b) { return a.y < b.y; });
        lenses.push_back({high->x, high->y, low->y});
    }
    return lenses;
}

bool HasColour(const QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
    return false;
}

} // namespace

class TestTelescopeScheme : public QObject {
    Q_OBJECT

public:
    static void initMain() { ui::PrepareDisplay(); }

private:
    std::unique_ptr<TForm1> form;
    testsupport::WindowReports reports;

    template <class T = QWidget> T *Control(const char *name) const
    {
        T *control = form->findChild<T *>(QString::fromLatin1(name));
        if (control == nullptr)
            qFatal("no control %s", name);
        return control;
    }
    QMenu *ResultsMenu() const { return Control<QMenu>("resultsMenu"); }
    SchemeWindow *Scheme() const { return form->findChild<SchemeWindow *>(); }

    void ShowAndActivate()
    {
        ui::ShowMainWindow(*form, ui::kShowDefault);
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    void Calculate(const char *db, const char *dk, const char *osb, const char *osk)
    {
        form->SetFieldText(calc::Field::edDB, db);
        form->SetFieldText(calc::Field::edDK, dk);
        form->SetFieldText(calc::Field::edOSB, osb);
        form->SetFieldText(calc::Field::edOSK, osk);
        QTest::keyClick(Control("Button1"), Qt::Key_Return);
    }

    // The user's way from the keyboard: the menu on the button, down to the second item, Enter.
    void OpenSchemeFromTheKeyboard(Qt::Key key = Qt::Key_F10, Qt::KeyboardModifiers modifiers = Qt::ShiftModifier)
    {
        QWidget *button = Control("Button1");
        button->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), button);
        QTest::keyClick(button, key, modifiers);
        QTRY_VERIFY(ResultsMenu()->isVisible());
        QTest::keyClick(ResultsMenu(), Qt::Key_Down);
        QTest::keyClick(ResultsMenu(), Qt::Key_Down);
        QTest::keyClick(ResultsMenu(), Qt::Key_Return);
        QTRY_VERIFY(!ResultsMenu()->isVisible());
        QVERIFY(Scheme() != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(Scheme()));
    }

    // The drawing the core composes for the latest calculation: what the window must show.
    calc::TelescopeDrawing Composed() const { return calc::ComposeTelescopeDrawing(form->LatestRun()); }

    QString Description() const
    {
        return QAccessible::queryAccessibleInterface(Scheme())->text(QAccessible::Description);
    }

    // Each lens of the composed drawing in its column of the window: its tips there, and its
    // outline halfway between tip and middle as far left of that column as right; the focus, a
    // small circle, with its top and bottom in its column.
    void CheckLensesAndFocus(const calc::TelescopeDrawing &drawing)
    {
        const std::vector<LensPlace> lenses = LensesOf(drawing);
        QCOMPARE(lenses.size(), std::size_t(2));
        const double scale = ui::LayoutScale(*form);
        const QImage shown = Scheme()->grab().toImage();
        const ui::DrawingColours colours = ui::DrawingColoursFor(Scheme()->palette(), false);
        for (const LensPlace &l : lenses) {
            const int column = PixelOf(l.x, scale);
            const QString where = QString("the lens at x %1, column %2").arg(l.x).arg(column);
            QVERIFY2(Inked(shown, column, PixelOf(l.top, scale), calc::DrawingRole::Lens, colours), qPrintable(where + ": no top"));
            QVERIFY2(Inked(shown, column, PixelOf(l.bottom, scale), calc::DrawingRole::Lens, colours),
                     qPrintable(where + ": no bottom"));
            if (l.bottom - l.top >= 16) {
                const int row = PixelOf(l.top + (l.bottom - l.top) / 4, scale);
                const int reach = static_cast<int>(20 * scale);
                int left = -1, right = -1;
                for (int x = column - reach; x <= column + reach; ++x)
                    if (Inked(shown, x, row, calc::DrawingRole::Lens, colours)) {
                        if (left < 0)
                            left = x;
                        right = x;
                    }
                QVERIFY2(left >= 0, qPrintable(where + ": no outline"));
                QVERIFY2(std::abs(left + right - 2 * column) <= 2,
                         qPrintable(where + QString(": its outline from %1 to %2").arg(left).arg(right)));
            }
        }

        const auto focus = std::find_if(drawing.shapes.begin(), drawing.shapes.end(), [](const calc::DrawingShape &s) {
            return s.role == calc::DrawingRole::Beam && s.kind == calc::ShapeKind::Circle;
        });
        QVERIFY2(focus != drawing.shapes.end(), "the composed drawing marks no focus");
        const int column = PixelOf(focus->points[0].x, scale);
        for (int y : {focus->points[0].y - focus->radius, focus->points[0].y + focus->radius})
            QVERIFY2(Inked(shown, column, PixelOf(y, scale), calc::DrawingRole::Beam, colours),
                     qPrintable(QString("the focus at x %1: nothing at column %2, row %3")
                                    .arg(focus->points[0].x)
                                    .arg(column)
                                    .arg(PixelOf(y, scale))));
    }

private slots:
    void initTestCase()
    {
        ui::ApplyClassicLook();
        ui::EnsureWindowFont(QString::fromUtf8(ui::kWindowFontFile));
        // As the program names itself (app/main.cpp): Qt appends the name to other windows' titles.
        QGuiApplication::setApplicationDisplayName(QString::fromUtf8(ui::kApplicationTitle));
    }

    void init()
    {
        calc::SetDecimalSeparator('.');
        reports.Listen();
        form = ui::CreateMainWindow(96);
    }

    void cleanup()
    {
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        QVERIFY2(QApplication::activeModalWidget() == nullptr, "an unexpected modal window is open");
        form.reset();
        testsupport::WindowReports::Stop();
    }

    // Start-up and calculations make nothing of it; only the menu item does.
    void madeOnlyWhenAskedFor()
    {
        QVERIFY(Scheme() == nullptr);
        ShowAndActivate();
        QTest::keyClick(Control("Button1"), Qt::Key_Return);
        QVERIFY(Scheme() == nullptr);
        const QWidgetList windows = QApplication::topLevelWidgets();
        QVERIFY(std::none_of(windows.begin(), windows.end(),
                             [](QWidget *w) { return qobject_cast<SchemeWindow *>(w) != nullptr; }));
        OpenSchemeFromTheKeyboard();
        QCOMPARE(Scheme()->windowTitle(), QStringLiteral("Схема телескопа"));
        // In front, to be looked at and closed with Esc.
        QVERIFY(QTest::qWaitForWindowActive(Scheme()));
    }

    // The title the system shows is «Схема телескопа» alone, without the program's name after it.
    void titleAsTheSystemShowsIt()
    {
#ifndef _WIN32
        QSKIP("the offscreen platform keeps no title of its own to read back");
#else
        ShowAndActivate();
        OpenSchemeFromTheKeyboard();
        wchar_t title[128] = {};
        GetWindowTextW(reinterpret_cast<HWND>(Scheme()->winId()), title, 128);
        QCOMPARE(QString::fromWCharArray(title), QStringLiteral("Схема телескопа"));
        GetWindowTextW(reinterpret_cast<HWND>(form->winId()), title, 128);
        QCOMPARE(QString::fromWCharArray(title), QStringLiteral("Расчет параметров телескопа"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Расчет параметров телескопа"));
#endif
    }

    // From the menu by mouse, by the context-menu key and by Shift+F10 on the button.
    void opensFromTheResultsMenu_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("right-click, then a click on the item") << "mouse";
        QTest::newRow("context-menu key, Down, Down, Enter") << "menu";
        QTest::newRow("Shift+F10, Down, Down, Enter") << "shiftF10";
    }
    void opensFromTheResultsMenu()
    {
        QFETCH(QString, how);
        ShowAndActivate();
        QTest::keyClick(Control("Button1"), Qt::Key_Return);
        if (how == "mouse") {
            QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, QPoint(20, 380));
            QTRY_VERIFY(ResultsMenu()->isVisible());
            QAction *item = Control<QAction>("showScheme");
            QTest::mouseClick(ResultsMenu(), Qt::LeftButton, {}, ResultsMenu()->actionGeometry(item).center());
            QTRY_VERIFY(Scheme() != nullptr && Scheme()->isVisible());
        } else if (how == "menu") {
            OpenSchemeFromTheKeyboard(Qt::Key_Menu, Qt::NoModifier);
        } else {
            OpenSchemeFromTheKeyboard();
        }
        QVERIFY(Scheme()->isVisible());
        QCOMPARE(Description(), QString::fromStdString(Composed().description));
        QVERIFY(reports.errors.empty());
    }

    // The lenses and the focus where the core put them, for inputs across the window's range.
    void lensesAtTheCoresPlaces_data()
    {
        QTest::addColumn<QStringList>("inputs"); // db, dk, osb, osk
        QTest::addColumn<int>("pixelsPerInch");
        QTest::newRow("the opening inputs") << QStringList{"7", "3", "1", "20"} << 96;
        QTest::newRow("the opening inputs at 120 ppi") << QStringList{"7", "3", "1", "20"} << 120;
        QTest::newRow("a short telescope") << QStringList{"5", "2", "10", "50"} << 96;
        QTest::newRow("magnification 100") << QStringList{"10", "2", "1", "100"} << 96;
        QTest::newRow("magnification below 1") << QStringList{"3", "4", "20", "10"} << 96;
        QTest::newRow("the widest lenses") << QStringList{"999", "999", "1", "1"} << 96;
        QTest::newRow("an eyepiece of diameter 0: no field") << QStringList{"7", "0", "1", "20"} << 96;
        QTest::newRow("the eyepiece's diameter not a number: no field") << QStringList{"7", "1 3", "1", "20"} << 96;
    }
    void lensesAtTheCoresPlaces()
    {
        QFETCH(QStringList, inputs);
        QFETCH(int, pixelsPerInch);
        form = ui::CreateMainWindow(pixelsPerInch);
        ShowAndActivate();
        Calculate(qPrintable(inputs[0]), qPrintable(inputs[1]), qPrintable(inputs[2]), qPrintable(inputs[3]));
        QVERIFY(reports.errors.empty());
        OpenSchemeFromTheKeyboard();
        const calc::TelescopeDrawing drawing = Composed();
        QVERIFY2(drawing.sentence.empty(), drawing.sentence.c_str());
        QCOMPARE(Scheme()->size(), ui::DrawingPixelSize(drawing, ui::LayoutScale(*form)));
        CheckLensesAndFocus(drawing);
    }

    // An open window follows each calculation; one opened later shows the latest.
    void followsEachCalculation()
    {
        ShowAndActivate();
        QTest::keyClick(Control("Button1"), Qt::Key_Return);
        OpenSchemeFromTheKeyboard();
        const QString first = Description();
        QCOMPARE(first, QString::fromStdString(Composed().description));

        // Typed into the main window while the scheme is open: it is not modal.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        Calculate("7", "3", "2", "20");
        QVERIFY(reports.errors.empty());
        QVERIFY(Scheme()->isVisible());
        QVERIFY(Description() != first);
        QCOMPARE(Description(), QString::fromStdString(Composed().description));
        CheckLensesAndFocus(Composed());

        Scheme()->close();
        Calculate("7", "3", "4", "20");
        OpenSchemeFromTheKeyboard();
        QCOMPARE(Description(), QString::fromStdString(Composed().description));
        CheckLensesAndFocus(Composed());
    }

    // A run that stopped at an error: its box, and nothing more; the window says in one plain
    // sentence why there is no drawing, and draws no lens.
    void sentenceAfterAnError_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::newRow("objective power 0") << QStringList{"7", "3", "0", "20"};
        QTest::newRow("eyepiece power 0") << QStringList{"7", "3", "1", "0"};
        QTest::newRow("objective diameter 0: the run stops at the relative aperture")
            << QStringList{"0", "3", "1", "20"};
    }
    void sentenceAfterAnError()
    {
        QFETCH(QStringList, inputs);
        ShowAndActivate();
        QTest::keyClick(Control("Button1"), Qt::Key_Return);
        OpenSchemeFromTheKeyboard();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        Calculate(qPrintable(inputs[0]), qPrintable(inputs[1]), qPrintable(inputs[2]), qPrintable(inputs[3]));
        QCOMPARE(reports.errors.size(), std::size_t(1)); // the run's own error box, no other
        const calc::TelescopeDrawing drawing = Composed();
        QVERIFY(!drawing.sentence.empty());
        QCOMPARE(Description(), QString::fromStdString(drawing.sentence));
        const QImage shown = Scheme()->grab().toImage();
        const ui::DrawingColours colours = ui::DrawingColoursFor(Scheme()->palette(), false);
        QVERIFY2(!HasColour(shown, colours.Of(calc::DrawingRole::Lens).rgb()), "a lens drawn without a telescope");
        QVERIFY2(HasColour(shown, colours.Of(calc::DrawingRole::Label).rgb()), "no sentence drawn");
    }

    // Opened before any calculation: the sentence why there is nothing to draw yet.
    void beforeAnyCalculation()
    {
        ShowAndActivate();
        OpenSchemeFromTheKeyboard();
        const calc::TelescopeDrawing drawing = Composed();
        QVERIFY(!drawing.sentence.empty());
        QCOMPARE(Description(), QString::fromStdString(drawing.sentence));
        QVERIFY(reports.errors.empty());
    }

    // Closing the main window ends the program with the scheme still open: the scheme is the main
    // window's, and no window of its own that keeps the program running.
    void closingTheMainWindowEndsTheProgram()
    {
        ShowAndActivate();
        OpenSchemeFromTheKeyboard();
        // The main loop runs as the program's does, and the main window is closed in it.
        QTimer::singleShot(0, form.get(), [this] { form->close(); });
        QTimer timeout;
        timeout.setSingleShot(true);
        connect(&timeout, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        timeout.start(5000);
        QVERIFY2(QApplication::exec() == 0, "the program went on running after its main window closed");
        QVERIFY(!form->isVisible());
    }

    // Closed again, the scheme leaves the main window as it was, pixel for pixel.
    void mainWindowUnchanged()
    {
        ShowAndActivate();
        QTest::keyClick(Control("Button1"), Qt::Key_Return);
        const QImage before = form->grab().toImage();
        const QSize size = form->size();
        OpenSchemeFromTheKeyboard();
        QTest::keyClick(Scheme(), Qt::Key_Escape);
        QVERIFY(!Scheme()->isVisible());
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(form->size(), size);
        QCOMPARE(form->grab().toImage(), before);
    }
};

QTEST_MAIN(TestTelescopeScheme)
#include "tst_telescopescheme.moc"
