// The main window: its stored layout and the scaling of it, its keys, the calculation over its
// fields, the link, the result boxes and the menu that copies them, accessibility and the show states.
#include "BuildSettings.h"
#include "ClassicLook.h"
#include "Errors.h"
#include "LayoutScaling.h"
#include "NumberText.h"
#include "AppHooks.h"
#include "ChildProcess.h"
#include "Unit1.h"
#include "WindowReports.h"
#include "WindowStartup.h"

#include <QAbstractNativeEventFilter>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "SystemClipboard.h"

#ifdef _WIN32
#include "HeldClipboard.h"
#include "ImportHook.h"
#include "SystemNotices.h"

#include <windows.h>

#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4 // Windows 10, version 1703
#endif
#endif

namespace {

struct StoredControl {
    const char *name;
    int left, top, width, height;
};

// Every control on Panel1 as the layout stores it for 96 pixels per inch.
const StoredControl kStoredLayout[] = {
    {"Label1", 96, 40, 265, 25},    {"Label21", 456, 48, 265, 25}, {"Label22", 80, 176, 193, 25},
    {"Label3", 192, 80, 44, 13},    {"Label4", 272, 80, 87, 13},   {"Label6", 384, 80, 117, 13},
    {"Label5", 96, 112, 92, 13},    {"Label2", 96, 136, 79, 13},   {"edDB", 200, 104, 32, 21},
    {"edDK", 200, 128, 32, 21},     {"Label11", 240, 104, 11, 13}, {"Label12", 240, 128, 11, 13},
    {"edOSB", 272, 104, 32, 21},    {"edOSK", 272, 128, 32, 21},   {"Label13", 312, 112, 41, 13},
    {"Label14", 312, 136, 41, 13},  {"Bevel1", 368, 40, 9, 257},   {"edFRB", 384, 104, 41, 21},
    {"edFRK", 384, 128, 41, 21},    {"Label8", 432, 112, 11, 13},  {"Label7", 432, 136, 11, 13},
    {"Button1", 280, 176, 75, 25},  {"Label9", 384, 184, 121, 13}, {"edUT", 512, 176, 41, 21},
    {"Label10", 560, 184, 17, 13},  {"Label15", 384, 208, 276, 13}, {"edPZV", 672, 200, 41, 21},
    {"Label16", 720, 200, 8, 13},   {"Label17", 384, 232, 199, 13}, {"edRST", 672, 224, 41, 21},
    {"Label18", 720, 224, 102, 13}, {"Label19", 384, 256, 139, 13}, {"edOO", 672, 248, 41, 21},
    {"Label20", 384, 280, 58, 13},  {"edSS", 672, 272, 41, 21},    {"Label23", 296, 432, 100, 13},
    {"Label24", 400, 432, 153, 13},
};

// Labels whose text is a build setting: their place is stored, their size follows the text.
bool SizedByBuildSetting(const QString &name) { return name == "Label23" || name == "Label24"; }
bool IsHeading(const QString &name) { return name == "Label1" || name == "Label21" || name == "Label22"; }

// How the platform's own caption control shows a text in a font, which the window's captions must
// match: the first and the last column it draws (its text's top-left at (0, 0)) and the width it
// measures for the text. Windows: DrawTextW, with which the system's static text control draws and
// measures its text. Elsewhere: a QLabel, drawing itself, and the advance Qt lays its text out by.
struct ReferenceCaption {
    int first = -1;
    int last = -1;
    int measured = 0;
    // The width a caption needs: what the control measures, or more where it draws beyond that.
    int Width() const { return std::max(measured, last + 1); }
};

ReferenceCaption ReferenceCaptionOf(const QFont &font, const QString &text)
{
    const int room = 40;
    ReferenceCaption reference;
    QImage image;
#ifdef _WIN32
    const std::wstring characters = text.toStdWString();
    const std::wstring face = font.family().toStdWString();
    HFONT gdiFont = CreateFontW(-QFontInfo(font).pixelSize(), 0, 0, 0, static_cast<int>(font.weight()), font.italic(),
                                font.underline(), font.strikeOut(), DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face.c_str());
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previousFont = SelectObject(dc, gdiFont);
    const UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP;
    RECT measure = {0, 0, 0, 0};
    DrawTextW(dc, characters.c_str(), static_cast<int>(characters.size()), &measure, format | DT_CALCRECT);
    reference.measured = measure.right - measure.left;
    const int width = reference.measured + room;
    const int height = measure.bottom - measure.top + room;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
    image = QImage(static_cast<uchar *>(bits), width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT box = {0, 0, width, height};
    DrawTextW(dc, characters.c_str(), static_cast<int>(characters.size()), &box, format | DT_NOCLIP);
    GdiFlush();
    image = image.copy();
    SelectObject(dc, previousBitmap);
    DeleteObject(bitmap);
    SelectObject(dc, previousFont);
    DeleteDC(dc);
    DeleteObject(gdiFont);
#else
    QLabel label(text);
    label.setFont(font);
    label.setAutoFillBackground(true);
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(palette);
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The advance Qt's painter lays the glyphs out by, rounded to a pixel (a QLabel's size hint
    // rounds it up instead, for room around the text).
    reference.measured = qRound(QFontMetricsF(font).horizontalAdvance(text));
    label.resize(label.sizeHint() + QSize(room, room));
    image = label.grab().toImage();
#endif
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                if (reference.first < 0)
                    reference.first = x;
                reference.last = x;
                break;
            }
    return reference;
}

// The width a caption that sizes itself takes: as its text needs in the platform's own control.
int ReferenceWidth(const QLabel *label) { return ReferenceCaptionOf(label->font(), label->text()).Width(); }

// Captions whose stored box is a pixel narrower than their text in Tahoma at 11 px, and the width
// that text takes there. On Linux (FreeType): "см" 12 px in a box of 11, "m" 9 px in a box of 8. On
// Windows, whose renderer rounds its own way, the width the system's own control measures.
int FittedWidthAt96(const QString &name)
{
    const bool centimetres = name == "Label7" || name == "Label8" || name == "Label11" || name == "Label12";
    if (!centimetres && name != "Label16")
        return 0;
#ifdef _WIN32
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    return ReferenceCaptionOf(tahoma, centimetres ? QStringLiteral("см") : QStringLiteral("m")).measured;
#else
    return centimetres ? 12 : 9;
#endif
}

// Where the stored window's outer top-left corner goes.
const QPoint kStoredPlace(192, 124);

// round(value * h / 13) with halves away from zero, by the C library rather than the code under test.
int Reference(int value, int h) { return static_cast<int>(std::lround(value * h / 13.0)); }

bool TahomaPresent() { return QFontInfo(QFont(QString::fromLatin1(ui::kWindowFontFamily))).family() == "Tahoma"; }

// Records what the window hands to the desktop: on Windows the shell's request (ShellExecuteW,
// seen in the program's import table), elsewhere Qt's desktop services.
struct ShellRequest {
    QUrl url;
    quintptr owner = 0;
    QString verb;
    bool parameters = false;
    bool folder = false;
    int show = -1;
};

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder()
    {
#ifdef _WIN32
        recorder = this;
#else
        QDesktopServices::setUrlHandler(QUrl(TForm1::LinkAddress()).scheme(), this, "open");
#endif
    }
    ~UrlRecorder() override
    {
#ifdef _WIN32
        recorder = nullptr;
#else
        QDesktopServices::unsetUrlHandler(QUrl(TForm1::LinkAddress()).scheme());
#endif
    }
    bool Listening() const
    {
#ifdef _WIN32
        return hook_.Installed();
#else
        return true;
#endif
    }

    QList<ShellRequest> opened;
public slots:
    void open(const QUrl &url)
    {
        ShellRequest request;
        request.url = url;
        opened.append(request);
    }

private:
#ifdef _WIN32
    static inline UrlRecorder *recorder = nullptr;
    static HINSTANCE WINAPI ShellExecute(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters,
                                         LPCWSTR folder, INT show)
    {
        if (recorder != nullptr)
            recorder->opened.append({QUrl(QString::fromWCharArray(file)), reinterpret_cast<quintptr>(owner),
                                     verb ? QString::fromWCharArray(verb) : QString(), parameters != nullptr,
                                     folder != nullptr, show});
        return reinterpret_cast<HINSTANCE>(quintptr(33)); // above 32: done
    }
    ImportHook hook_{"shell32.dll", "ShellExecuteW", &ShellExecute};
#endif
};

// The pixels of a caption's text as the window shows it, with the caption in a box wide and high
// enough for all of it: the rectangle of every pixel that is not the panel's, in the caption's own
// coordinates. Read from the window's pixels on the screen (Windows: the window's device context),
// with nothing else in that box: every other control is hidden meanwhile.
QRect InkOf(QWidget *form, QLabel *label)
{
    const QSize fitted = label->size();
    const QRect box(label->pos(), fitted + QSize(40, 20));
    QList<QWidget *> hidden;
    for (QWidget *other : label->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (other != label && other->isVisible() && other->geometry().intersects(box)) {
            other->hide();
            hidden << other;
        }
    // A caption near the right edge needs a wider window to show beyond its box.
    const QPoint origin = label->mapTo(form, QPoint(0, 0));
    const QSize formSize = form->size();
    const QSize needed = formSize.expandedTo(QSize(origin.x() + box.width(), origin.y() + box.height()));
    if (needed != formSize) {
        form->resize(needed);
        if (!QTest::qWaitFor([&] { return form->size() == needed; }))
            qWarning("the window did not widen for %s: its pixels beyond the edge are not the caption's", qPrintable(label->objectName()));
    }
    label->resize(box.size());
    label->raise();
    label->repaint();
    const QImage image =
        form->screen()->grabWindow(form->winId(), origin.x(), origin.y(), box.width(), box.height()).toImage();
    label->resize(fitted);
    form->resize(formSize);
    for (QWidget *other : hidden)
        other->show();
    const QColor background = label->palette().color(label->backgroundRole());
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() != background.rgb())
                ink |= QRect(x, y, 1, 1);
    return ink;
}

#ifdef _WIN32
// Counts how often a window changes size: the system's WM_SIZE to its native window, and the
// resize events its widget gets.
class ResizeCounter : public QObject, public QAbstractNativeEventFilter {
public:
    explicit ResizeCounter(QWidget *window) : window_(window), hwnd_(reinterpret_cast<HWND>(window->winId()))
    {
        window_->installEventFilter(this);
        QCoreApplication::instance()->installNativeEventFilter(this);
        Reset();
    }
    ~ResizeCounter() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    void Reset()
    {
        windowSizes_ = formResizes_ = 0;
        sizeBefore_ = window_->size();
    }
    int WindowSizes() const { return windowSizes_; }
    int FormResizes() const { return formResizes_; }
    QSize SizeBefore() const { return sizeBefore_; }

    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->hwnd == hwnd_ && msg->message == WM_SIZE)
            ++windowSizes_;
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window_ && event->type() == QEvent::Resize)
            ++formResizes_;
        return false;
    }

private:
    QWidget *window_;
    HWND hwnd_;
    int windowSizes_ = 0;
    int formResizes_ = 0;
    QSize sizeBefore_;
};
#endif

} // namespace

class TestMainWindow : public QObject {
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

    void ShowAndActivate()
    {
        ui::ShowMainWindow(*form, ui::kShowDefault);
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    void SendKey(QWidget *target, int key, Qt::KeyboardModifiers modifiers, bool autoRepeat = false)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(target, &press);
        if (!autoRepeat) {
            QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), false);
            QApplication::sendEvent(target, &release);
        }
    }

    static calc::Field FieldNamed(const QString &name)
    {
        for (std::size_t i = 0; i < calc::kFieldCount; ++i)
            if (name == QLatin1String(calc::FieldName(calc::Field(i))))
                return calc::Field(i);
        qFatal("no field %s", qPrintable(name));
    }

    // The control of a field: the window's controls bear the fields' names.
    template <class T = QWidget> T *Control(calc::Field field) const
    {
        return Control<T>(std::string(calc::FieldName(field)).c_str());
    }

#ifdef _WIN32
    // The notices of another scale wired as the program wires them (app/main.cpp).
    void WireScaleNotices(platform::SystemNoticeWatcher &notices)
    {
        notices.OnScaleChanged(
            [this](QWidget *window, int ppi) { return window == form.get() ? ui::ClientSizeForScreen(*form, ppi) : QSize(); },
            [this](QWidget *window, int ppi) { return window == form.get() ? ui::LayOutForScreen(*form, ppi) : QSize(); });
    }
#endif

    QMenu *ResultsMenu() const { return Control<QMenu>("resultsMenu"); }
    QAction *CopyAction() const { return Control<QAction>("copyResults"); }

    // Shift+F10 on the calculate button, as the user opens the menu from the keyboard.
    void OpenResultsMenuFromButton()
    {
        QWidget *button = Control("Button1");
        button->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), button);
        QTest::keyClick(button, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(ResultsMenu()->isVisible());
    }

    void SetInputs(const QString &db, const QString &osb, const QString &osk)
    {
        form->SetFieldText(calc::Field::edDB, db.toStdString());
        form->SetFieldText(calc::Field::edOSB, osb.toStdString());
        form->SetFieldText(calc::Field::edOSK, osk.toStdString());
    }

    QStringList Outputs() const
    {
        QStringList texts;
        for (calc::Field field : calc::kOutputFields)
            texts << Control<QLineEdit>(field)->text();
        return texts;
    }

private slots:
    void initTestCase()
    {
        ui::ApplyClassicLook();
        ui::EnsureWindowFont(QString::fromUtf8(ui::kWindowFontFile));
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

    // --- stored layout ---------------------------------------------------------------------------

    void storedLayoutAt96_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("stored");
        for (const StoredControl &c : kStoredLayout)
            QTest::newRow(c.name) << QString::fromLatin1(c.name) << QRect(c.left, c.top, c.width, c.height);
    }
    void storedLayoutAt96()
    {
        QFETCH(QString, name);
        QFETCH(QRect, stored);
        if (!TahomaPresent())
            QSKIP("no Tahoma here: the layout scales to the stand-in font (see standInFontScales)");
        ShowAndActivate();
        const QWidget *control = Control(name.toLatin1().constData());
        QCOMPARE(control->parentWidget()->objectName(), QStringLiteral("Panel1"));
        const auto *label = qobject_cast<const QLabel *>(control);
        if (label != nullptr && !IsHeading(name)) {
            // Captions fit their whole text, one line high, from their stored left and top.
            QCOMPARE(control->pos(), stored.topLeft());
            QCOMPARE(control->height(), stored.height());
            QCOMPARE(control->width(), ReferenceWidth(label));
            if (FittedWidthAt96(name) != 0)
                QCOMPARE(control->width(), FittedWidthAt96(name));
        } else {
            QCOMPARE(control->geometry(), stored);
        }
    }

    void windowSettings()
    {
        ShowAndActivate();
        QCOMPARE(form->windowTitle(), QStringLiteral("Расчет параметров телескопа"));
        QCOMPARE(form->size(), QSize(854, 462));
        QCOMPARE(form->frameGeometry().topLeft(), QPoint(192, 124));
        QCOMPARE(Control("Panel1")->geometry(), form->rect());
        QCOMPARE(form->font().pixelSize(), 11);
        QCOMPARE(Control("Panel1")->focusPolicy(), Qt::NoFocus);
        QVERIFY(Control<QPushButton>("Button1")->isDefault());
        if (TahomaPresent())
            QCOMPARE(ui::TextCellHeight(form->font()), 13);
    }

    // The default button's dark frame, on the pixels drawn: the outermost ring of the button in the
    // dark shadow colour all round, the raised bevel (light top-left edge) inside it.
    void defaultButtonFrame_data()
    {
        QTest::addColumn<bool>("focused");
        QTest::newRow("button has the focus") << true;
        QTest::newRow("focus in an input") << false;
    }
    void defaultButtonFrame()
    {
        QFETCH(bool, focused);
        ShowAndActivate();
        auto *button = Control<QPushButton>("Button1");
        QWidget *focus = focused ? static_cast<QWidget *>(button) : Control("edDB");
        focus->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), focus);
        QCOMPARE(button->hasFocus(), focused);

        const QImage image = button->grab().toImage();
        const QPalette palette = ui::ClassicPalette();
        const QColor frame = palette.color(QPalette::Shadow);
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        QCOMPARE(image.size(), QSize(75, 25));
        for (int x = 0; x <= right; ++x) {
            QVERIFY2(image.pixelColor(x, 0) == frame, qPrintable(QString("top edge at x %1").arg(x)));
            QVERIFY2(image.pixelColor(x, bottom) == frame, qPrintable(QString("bottom edge at x %1").arg(x)));
        }
        for (int y = 0; y <= bottom; ++y) {
            QVERIFY2(image.pixelColor(0, y) == frame, qPrintable(QString("left edge at y %1").arg(y)));
            QVERIFY2(image.pixelColor(right, y) == frame, qPrintable(QString("right edge at y %1").arg(y)));
        }
        QCOMPARE(image.pixelColor(1, bottom / 2), palette.color(QPalette::Light));
        QCOMPARE(image.pixelColor(right / 2, 1), palette.color(QPalette::Light));
        QCOMPARE(image.pixelColor(right - 1, bottom / 2), palette.color(QPalette::Shadow));
    }

    void fontsAndTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<QString>("text");
        QTest::newRow("heading 1") << "Label1" << 19 << "1. Введите данные здесь:";
        QTest::newRow("heading 3") << "Label21" << 19 << "3. Смотрите результат:";
        QTest::newRow("heading 2") << "Label22" << 19 << "2. Нажмите сюда ->";
        QTest::newRow("caption in window font") << "Label15" << 11
                                                << "Предельная звездная величина, видимая в телескоп:";
        QTest::newRow("button caption") << "Button1" << 11 << "Рассчитать";
        QTest::newRow("link") << "Label24" << 11 << QString::fromUtf8(ui::kWebAddress);
        QTest::newRow("credit line") << "Label23" << 11 << QString::fromUtf8(ui::kCreditLine);
    }
    void fontsAndTexts()
    {
        QFETCH(QString, name);
        QFETCH(int, pixelSize);
        QFETCH(QString, text);
        QWidget *control = Control(name.toLatin1().constData());
        QCOMPARE(control->font().pixelSize(), pixelSize);
        QCOMPARE(control->font().family(), QStringLiteral("Tahoma"));
        const QVariant shown = control->property("text");
        QCOMPARE(shown.toString(), text);
        QVERIFY2(!text.contains(QLatin1Char('&')), "no caption has an access key");
        if (IsHeading(name))
            QCOMPARE(Control<QLabel>(name.toLatin1().constData())->alignment() & Qt::AlignHorizontal_Mask,
                     Qt::AlignHCenter);
    }

    void initialFieldTexts()
    {
        QCOMPARE(form->FieldText(calc::Field::edDB), std::string("7  "));
        QCOMPARE(form->FieldText(calc::Field::edDK), std::string("3  "));
        QCOMPARE(form->FieldText(calc::Field::edOSB), std::string("1  "));
        QCOMPARE(form->FieldText(calc::Field::edOSK), std::string("20 "));
        QCOMPARE(Outputs(), QStringList(7, QString()));
    }

    // --- scaling ---------------------------------------------------------------------------------

    void scaledLayout_data()
    {
        QTest::addColumn<int>("ppi");
        QTest::addColumn<int>("fontPixels");  // 11 * ppi / 96, halves away from zero
        QTest::addColumn<int>("cellHeight");  // Tahoma's Windows ascent + descent at that size
        QTest::addColumn<int>("headingPixels"); // 19 px: round(19*72/ppi) pt scaled by H/13, back in px
        QTest::addColumn<int>("linkPixels");    // the same for the 11 px link
        // 14.007 + 2.891 -> 14 + 3; headings 11 pt -> 14 pt -> 23 px; link 7 pt -> 9 pt -> 15 px
        QTest::newRow("120 ppi: 13.75 rounds to 14") << 120 << 14 << 17 << 23 << 15;
        // 17.008 + 3.511 -> 17 + 4; headings 9.5 -> 10 pt -> 16 pt -> 32 px; link 5.5 -> 6 -> 10 pt -> 20 px
        QTest::newRow("144 ppi: 16.5 rounds away to 17") << 144 << 17 << 21 << 32 << 20;
        // 13.006 + 2.685 -> 13 + 3; headings 12.4 -> 12 pt -> 15 pt -> 23 px; link 7.2 -> 7 -> 9 pt -> 14 px
        QTest::newRow("110 ppi: 12.6 rounds to 13") << 110 << 13 << 16 << 23 << 14;
    }
    void scaledLayout()
    {
        QFETCH(int, ppi);
        QFETCH(int, fontPixels);
        QFETCH(int, cellHeight);
        QFETCH(int, headingPixels);
        QFETCH(int, linkPixels);
        if (!TahomaPresent())
            QSKIP("the expected cell heights are Tahoma's; no Tahoma here");
        form = ui::CreateMainWindow(ppi);
        ShowAndActivate();

        QCOMPARE(form->font().pixelSize(), fontPixels);
        QCOMPARE(ui::TextCellHeight(form->font()), cellHeight);
        // The client area scales with the controls, so that none of them is cut off.
        QCOMPARE(form->size(), QSize(Reference(854, cellHeight), Reference(462, cellHeight)));
        QCOMPARE(Control("Panel1")->geometry(), form->rect());
        QCOMPARE(Control("Label1")->font().pixelSize(), headingPixels);
        QCOMPARE(Control("Label22")->font().pixelSize(), headingPixels);
        QCOMPARE(Control("Label24")->font().pixelSize(), linkPixels);

        for (const StoredControl &c : kStoredLayout) {
            const QString name = QString::fromLatin1(c.name);
            const QWidget *control = Control(c.name);
            const QRect expectedEdges(QPoint(Reference(c.left, cellHeight), Reference(c.top, cellHeight)),
                                      QPoint(Reference(c.left + c.width, cellHeight) - 1,
                                             Reference(c.top + c.height, cellHeight) - 1));
            QVERIFY2(control->pos() == expectedEdges.topLeft(), qPrintable(name));
            const int ownCellHeight = ui::TextCellHeight(control->font());
            if (qobject_cast<const QLineEdit *>(control) != nullptr) {
                QVERIFY2(control->width() == expectedEdges.width(), qPrintable(name));
                QVERIFY2(control->height() == cellHeight + 8, qPrintable(name));
            } else if (auto label = qobject_cast<const QLabel *>(control); label != nullptr && !IsHeading(name)) {
                // Self-sizing labels fit their text in the new font, one text line high.
                QVERIFY2(control->height() == ownCellHeight, qPrintable(name));
                QVERIFY2(control->width() == ReferenceWidth(label),
                         qPrintable(name));
            } else if (!SizedByBuildSetting(name)) {
                QVERIFY2(control->size() == expectedEdges.size(), qPrintable(name));
            }
            QVERIFY2(form->rect().contains(control->geometry()), qPrintable(name + " lies beyond the client area"));
        }
    }

    // Laid out again for a screen of another scale, the window is what it would have been had it
    // been created there: fonts, every control, and the client size it asks for.
    void layOutAgainForAnotherScale_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("96 to 144: onto a 150 % screen") << 96 << 144;
        QTest::newRow("144 to 96: from a 150 % laptop onto a 100 % monitor") << 144 << 96;
        QTest::newRow("120 to 144") << 120 << 144;
        QTest::newRow("144 to 120") << 144 << 120;
        QTest::newRow("96 to 96: nothing moves") << 96 << 96;
    }
    void layOutAgainForAnotherScale()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        if (!TahomaPresent())
            QSKIP("the layouts compared are Tahoma's; no Tahoma here");
        const std::unique_ptr<TForm1> reference = ui::CreateMainWindow(to);
        form = ui::CreateMainWindow(from);
        ShowAndActivate();
        const QSize before = form->size();
        QCOMPARE(ui::ClientSizeForScreen(*form, to), reference->size()); // asked, nothing changes
        QCOMPARE(form->size(), before);
        QCOMPARE(ui::LayOutForScreen(*form, to), reference->size());
        QCOMPARE(form->size(), before); // sized by whoever moves the window, not here
        form->resize(reference->size());
        QTRY_COMPARE(Control("Panel1")->geometry(), form->rect());
        QCOMPARE(form->font().pixelSize(), reference->font().pixelSize());
        for (const StoredControl &c : kStoredLayout) {
            const QWidget *control = Control(c.name);
            const QWidget *expected = reference->findChild<QWidget *>(QString::fromLatin1(c.name));
            QVERIFY2(control->geometry() == expected->geometry(),
                     qPrintable(QStringLiteral("%1: %2 x %3 at %4, %5 instead of %6 x %7 at %8, %9")
                                    .arg(c.name).arg(control->width()).arg(control->height()).arg(control->x())
                                    .arg(control->y()).arg(expected->width()).arg(expected->height())
                                    .arg(expected->x()).arg(expected->y())));
            QVERIFY2(control->font().pixelSize() == expected->font().pixelSize(), c.name);
            QVERIFY2(form->rect().contains(control->geometry()), qPrintable(QString(c.name) + " lies beyond the client area"));
        }
    }

    // The system's notice of a screen of another scale (Windows: WM_DPICHANGED, as the system sends
    // it to a per-monitor aware window), wired as the program wires it: the window is laid out
    // again and every control lies inside the client area. The rectangles here are the system's
    // own rule (the window scaled by the ratio of resolutions), as when it has not asked the window
    // for its size first: the window takes its own size at the suggested place.
    void scaleNoticeLaysTheWindowOutAgain_data()
    {
        QTest::addColumn<int>("ppi");
        QTest::addColumn<QRect>("suggested"); // the outer rectangle the system suggests
        QTest::addColumn<bool>("maximised");
        QTest::newRow("onto a 150 % screen") << 144 << QRect(300, 200, 1305, 750) << false;
        QTest::newRow("onto a 125 % screen") << 120 << QRect(100, 50, 1088, 625) << false;
        QTest::newRow("back to 100 %") << 96 << QRect(192, 124, 870, 500) << false;
        QTest::newRow("maximised, onto a 150 % screen: stays maximised") << 144 << QRect(0, 0, 1305, 750) << true;
    }
    void scaleNoticeLaysTheWindowOutAgain()
    {
#ifndef _WIN32
        QSKIP("no notice of a screen of another scale reaches a program here: its layout stays as it started");
#else
        QFETCH(int, ppi);
        QFETCH(QRect, suggested);
        QFETCH(bool, maximised);
        if (!TahomaPresent())
            QSKIP("the layouts compared are Tahoma's; no Tahoma here");
        platform::SystemNoticeWatcher notices({});
        WireScaleNotices(notices);
        const std::unique_ptr<TForm1> reference = ui::CreateMainWindow(ppi);
        // From the other end of the range: 144 where the notice brings 96, else 96.
        form = ui::CreateMainWindow(ppi == 96 ? 144 : 96);
        ui::ShowMainWindow(*form, maximised ? ui::kShowMaximized : ui::kShowDefault);
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const HWND hwnd = reinterpret_cast<HWND>(form->winId());

        RECT rect = {suggested.left(), suggested.top(), suggested.right() + 1, suggested.bottom() + 1};
        SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(ppi, ppi), reinterpret_cast<LPARAM>(&rect));
        QTRY_COMPARE(form->font().pixelSize(), reference->font().pixelSize());
        if (maximised) {
            QTRY_VERIFY(IsZoomed(hwnd));
            QTRY_COMPARE(Control("Panel1")->geometry(), form->rect());
            // Restored, it has the size of the new scale.
            ShowWindow(hwnd, SW_RESTORE);
            QTRY_VERIFY(!IsZoomed(hwnd));
            QTRY_COMPARE(form->size(), reference->size());
        } else {
            QTRY_COMPARE(form->size(), reference->size());
            // At the place the system suggests, in its own terms: the window's outer rectangle.
            RECT outer = {};
            GetWindowRect(hwnd, &outer);
            QCOMPARE(QPoint(outer.left, outer.top), suggested.topLeft());
        }
        RECT client = {};
        GetClientRect(hwnd, &client);
        QCOMPARE(QSize(client.right, client.bottom), reference->size());
        for (const StoredControl &c : kStoredLayout) {
            const QWidget *control = Control(c.name);
            QVERIFY2(control->geometry() == reference->findChild<QWidget *>(QString::fromLatin1(c.name))->geometry(),
                     c.name);
            QVERIFY2(form->rect().contains(control->geometry()), qPrintable(QString(c.name) + " lies beyond the client area"));
        }
#endif
    }

    // Two changes of scale, there and back, as Windows brings each to a per-monitor aware window:
    // first it asks the size the window wants at the new resolution (WM_GETDPISCALEDSIZE), then it
    // gives the rectangle it chose, of that size, on the new screen (WM_DPICHANGED). Each change
    // resizes the window once, with no step between, lays it out as if it had been created at that
    // scale, every control inside, and leaves it where the system put it, on that screen. (Wine has
    // no screens of different scales: the test sends what Windows would.)
    void scaleChangesThereAndBack_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QPoint>("there"); // where the system puts the window at `to`
        QTest::newRow("100 % to 150 % and back") << 96 << 144 << QPoint(300, 150);
        QTest::newRow("100 % to 125 % and back") << 96 << 120 << QPoint(40, 30);
        QTest::newRow("150 % to 100 % and back") << 144 << 96 << QPoint(500, 300);
    }
    void scaleChangesThereAndBack()
    {
#ifndef _WIN32
        QSKIP("no notice of a screen of another scale reaches a program here: its layout stays as it started");
#else
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QPoint, there);
        if (!TahomaPresent())
            QSKIP("the layouts compared are Tahoma's; no Tahoma here");
        platform::SystemNoticeWatcher notices({});
        WireScaleNotices(notices);
        form = ui::CreateMainWindow(from);
        ShowAndActivate();
        const HWND hwnd = reinterpret_cast<HWND>(form->winId());
        const QPoint back = form->frameGeometry().topLeft();
        ResizeCounter resizes(form.get());

        struct Change {
            int ppi;
            QPoint place;
        };
        for (const Change &change : {Change{to, there}, Change{from, back}}) {
            const std::unique_ptr<TForm1> reference = ui::CreateMainWindow(change.ppi);
            resizes.Reset();

            // The size the window asks for: its client size at the new scale, in the frame the
            // system draws at that resolution.
            RECT frame = {0, 0, reference->width(), reference->height()};
            AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                                     static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)), UINT(change.ppi));
            SIZE asked = {1, 1};
            QVERIFY(SendMessageW(hwnd, WM_GETDPISCALEDSIZE, WPARAM(change.ppi), reinterpret_cast<LPARAM>(&asked)));
            QCOMPARE(QSize(asked.cx, asked.cy), QSize(frame.right - frame.left, frame.bottom - frame.top));
            QCOMPARE(form->size(), resizes.SizeBefore()); // asking changed nothing

            RECT chosen = {change.place.x(), change.place.y(), change.place.x() + asked.cx, change.place.y() + asked.cy};
            const RECT given = chosen;
            SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(change.ppi, change.ppi), reinterpret_cast<LPARAM>(&chosen));
            QTRY_COMPARE(form->size(), reference->size());
            QTest::qWait(200); // a resize that came late would show by now
            const QString where = QStringLiteral("at %1 pixels per inch").arg(change.ppi);
            QVERIFY2(resizes.WindowSizes() == 1, qPrintable(QStringLiteral("%1: the window changed size %2 times")
                                                               .arg(where).arg(resizes.WindowSizes())));
            QVERIFY2(resizes.FormResizes() == 1, qPrintable(QStringLiteral("%1: the form was resized %2 times")
                                                               .arg(where).arg(resizes.FormResizes())));

            RECT outer = {};
            GetWindowRect(hwnd, &outer);
            QCOMPARE(QPoint(outer.left, outer.top), change.place);
            QCOMPARE(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONULL), MonitorFromRect(&given, MONITOR_DEFAULTTONULL));
            RECT client = {};
            GetClientRect(hwnd, &client);
            QCOMPARE(QSize(client.right, client.bottom), reference->size());
            QCOMPARE(form->font().pixelSize(), reference->font().pixelSize());
            for (const StoredControl &c : kStoredLayout) {
                const QWidget *control = Control(c.name);
                QVERIFY2(control->geometry() == reference->findChild<QWidget *>(QString::fromLatin1(c.name))->geometry(),
                         qPrintable(where + ": " + c.name));
                QVERIFY2(form->rect().contains(control->geometry()),
                         qPrintable(where + ": " + c.name + " lies beyond the client area"));
            }
        }
#endif
    }

    // Every caption that sizes itself to its text holds all of it, as the platform draws it: the
    // pixels the caption draws in a wider box stay inside its own.
    void captionsHoldTheirText_data()
    {
        QTest::addColumn<int>("ppi");
        QTest::newRow("96 ppi") << 96;
        QTest::newRow("120 ppi") << 120;
        QTest::newRow("144 ppi") << 144;
    }
    void captionsHoldTheirText()
    {
        QFETCH(int, ppi);
        form = ui::CreateMainWindow(ppi);
        ShowAndActivate();
        int captions = 0;
        for (QLabel *label : form->findChildren<QLabel *>()) {
            if (IsHeading(label->objectName()))
                continue;
            ++captions;
            const QRect ink = InkOf(form.get(), label);
            QVERIFY2(!ink.isEmpty(), qPrintable(label->objectName() + " draws nothing"));
            QVERIFY2(QRect(QPoint(0, 0), label->size()).contains(ink),
                     qPrintable(QStringLiteral("%1 \"%2\": its text covers x %3 to %4, y %5 to %6; its box is %7 x %8")
                                    .arg(label->objectName(), label->text()).arg(ink.left()).arg(ink.right())
                                    .arg(ink.top()).arg(ink.bottom()).arg(label->width()).arg(label->height())));
            // All of the text shows: as far as the platform's own caption control draws it.
            const ReferenceCaption platform = ReferenceCaptionOf(label->font(), label->text());
            QVERIFY2(ink.left() == platform.first && ink.right() == platform.last,
                     qPrintable(QStringLiteral("%1 \"%2\": the window shows its text over x %3 to %4, the platform draws "
                                               "it over x %5 to %6")
                                    .arg(label->objectName(), label->text()).arg(ink.left()).arg(ink.right())
                                    .arg(platform.first).arg(platform.last)));
        }
        int stored = 0;
        for (const StoredControl &c : kStoredLayout)
            stored += QByteArray(c.name).startsWith("Label") && !IsHeading(QString::fromLatin1(c.name));
        QCOMPARE(captions, stored); // every caption was looked at
    }

    void standInFontScales()
    {
        const bool removed = QFontDatabase::removeAllApplicationFonts();
        if (TahomaPresent())
            QSKIP("Tahoma is installed system-wide, so no stand-in font can be forced here");
        QVERIFY(removed);
        form = ui::CreateMainWindow(96);
        ShowAndActivate();
        const int h = ui::TextCellHeight(form->font());
        QVERIFY(QFontInfo(form->font()).family() != QStringLiteral("Tahoma"));
        for (const StoredControl &c : kStoredLayout) {
            const QWidget *control = Control(c.name);
            QVERIFY2(control->pos() == QPoint(Reference(c.left, h), Reference(c.top, h)), c.name);
        }
        QCOMPARE(Control("edDB")->height(), h + 8);
        QCOMPARE(form->size(), QSize(Reference(854, h), Reference(462, h)));
        ui::EnsureWindowFont(QString::fromUtf8(ui::kWindowFontFile));
        QVERIFY(TahomaPresent());
    }

    void roundingHalvesAwayFromZero_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("numerator");
        QTest::addColumn<int>("denominator");
        QTest::addColumn<int>("expected");
        QTest::newRow("exact") << 26 << 17 << 13 << 34;
        QTest::newRow("200*17/13 = 261.54 rounds up") << 200 << 17 << 13 << 262;
        QTest::newRow("exact half rounds up") << 1 << 1 << 2 << 1;
        QTest::newRow("exact half of a negative rounds down") << -1 << 1 << 2 << -1;
        QTest::newRow("just below half") << 6 << 1 << 13 << 0;
        QTest::newRow("just above half") << 7 << 1 << 13 << 1;
        QTest::newRow("font 11 at 144 ppi is 16.5") << 11 << 144 << 96 << 17;
        QTest::newRow("heading 19 px at 144 ppi is 9.5 pt") << 19 << 72 << 144 << 10;
        QTest::newRow("negative below half") << -6 << 1 << 13 << 0;
        QTest::newRow("large values do not overflow") << 2000000000 << 3 << 4 << 1500000000;
    }
    void roundingHalvesAwayFromZero()
    {
        QFETCH(int, value);
        QFETCH(int, numerator);
        QFETCH(int, denominator);
        QFETCH(int, expected);
        QCOMPARE(ui::ScaleRounded(value, numerator, denominator), expected);
    }

    // A child of this test with QT_FONT_DPI set and a screen of a given size: Qt's own scaling
    // being off, the screen reports that resolution in physical pixels, and the window is built and
    // shown for it as the program does.
    void screenResolutionFromFontDpi_data()
    {
        QTest::addColumn<int>("ppi");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QPoint>("place"); // the outer top-left the window is shown at
        // The offscreen platform frames a window with 2 px on every side: outer = client + 4 x 4.
        QTest::newRow("96 ppi: nothing scales, the stored place even on a small screen")
            << 96 << QSize(800, 600) << kStoredPlace;
        QTest::newRow("100 ppi: the font stays 11 px, H 13, nothing scales")
            << 100 << QSize(1920, 1080) << kStoredPlace;
        QTest::newRow("110 ppi: H 16, 1051 x 569 fits at the stored place")
            << 110 << QSize(1920, 1080) << kStoredPlace;
        QTest::newRow("120 ppi: H 17, 1117 x 604 fits at the stored place")
            << 120 << QSize(1920, 1080) << kStoredPlace;
        QTest::newRow("120 ppi on 1280 x 720: moved up and left just enough")
            << 120 << QSize(1280, 720) << QPoint(1280 - 1121, 720 - 608);
        QTest::newRow("144 ppi: H 21, 1380 x 746 fits at the stored place")
            << 144 << QSize(1920, 1080) << kStoredPlace;
        QTest::newRow("144 ppi on 1366 x 768: too wide, at the left edge, moved up")
            << 144 << QSize(1366, 768) << QPoint(0, 768 - 750);
        QTest::newRow("144 ppi on 1024 x 700: larger than the screen, at its top-left corner")
            << 144 << QSize(1024, 700) << QPoint(0, 0);
    }
    void screenResolutionFromFontDpi()
    {
        QFETCH(int, ppi);
        QFETCH(QSize, screen);
        QFETCH(QPoint, place);
#ifdef _WIN32
        QSKIP("needs Qt's offscreen platform, which this Windows build lacks, to give a screen its size and "
              "resolution; the scaled layout and the placement rule are checked in this process");
#endif
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile config(folder.filePath("screen.json"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QString(R"({"screens": [{"name": "probe", "x": 0, "y": 0, "width": %1, "height": %2}]})")
                         .arg(screen.width())
                         .arg(screen.height())
                         .toUtf8());
        config.close();

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName());
        environment.insert("QT_FONT_DPI", QString::number(ppi));
        environment.insert("TST_EXPECTED_PPI", QString::number(ppi));
        environment.insert("TST_EXPECTED_PLACE", QString("%1,%2").arg(place.x()).arg(place.y()));
        child.setProcessEnvironment(environment);
        StartBuiltProgram(child, QCoreApplication::applicationFilePath(), {"screenResolutionProbe"});
        QVERIFY(child.waitForFinished(30000));
        const QByteArray output = child.readAllStandardOutput() + child.readAllStandardError();
        QVERIFY2(child.exitCode() == 0, output.constData());
        QVERIFY2(output.contains("PASS   : TestMainWindow::screenResolutionProbe"), output.constData());
    }
    void screenResolutionProbe()
    {
        const int expected = qEnvironmentVariableIntValue("TST_EXPECTED_PPI");
        if (expected == 0)
            QSKIP("runs as the child of screenResolutionFromFontDpi");
        const QStringList place = qEnvironmentVariable("TST_EXPECTED_PLACE").split(',');
        QCOMPARE(place.size(), 2);
        QCOMPARE(ui::ScreenPixelsPerInch(), expected);
        QCOMPARE(form->devicePixelRatio(), 1.0);
        form = ui::CreateMainWindow(ui::ScreenPixelsPerInch());
        QCOMPARE(form->font().pixelSize(), ui::ScaleRounded(11, expected, 96));
        ShowAndActivate();

        // Against the C library's rounding, whatever font stands in: the client area scales by H/13.
        const int h = ui::TextCellHeight(form->font());
        QCOMPARE(form->size(), QSize(Reference(854, h), Reference(462, h)));
        QCOMPARE(Control("Panel1")->geometry(), form->rect());
        for (const StoredControl &c : kStoredLayout) {
            const QRect geometry = Control(c.name)->geometry();
            QVERIFY2(form->rect().contains(geometry), c.name);
            QVERIFY2(geometry.topLeft() == QPoint(Reference(c.left, h), Reference(c.top, h)), c.name);
        }
        QCOMPARE(form->frameGeometry().topLeft(), QPoint(place[0].toInt(), place[1].toInt()));
    }

    void windowPlace_data()
    {
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("place");
        const QRect fullHd(0, 0, 1920, 1080);
        QTest::newRow("fits: the stored place") << QSize(1125, 612) << fullHd << kStoredPlace;
        QTest::newRow("right edge exactly on the area's") << QSize(1728, 612) << fullHd << kStoredPlace;
        QTest::newRow("one pixel beyond the right edge") << QSize(1729, 612) << fullHd << QPoint(191, 124);
        QTest::newRow("bottom edge exactly on the area's") << QSize(870, 956) << fullHd << kStoredPlace;
        QTest::newRow("one pixel beyond the bottom edge") << QSize(870, 957) << fullHd << QPoint(192, 123);
        QTest::newRow("beyond both: up and left") << QSize(1125, 612) << QRect(0, 0, 1280, 720) << QPoint(155, 108);
        QTest::newRow("wider than the area: its left edge") << QSize(1388, 754) << QRect(0, 0, 1366, 768) << QPoint(0, 14);
        QTest::newRow("larger than the area: its corner") << QSize(2000, 1200) << fullHd << QPoint(0, 0);
        QTest::newRow("a panel on the left and top: never left of or above the area")
            << QSize(2000, 1200) << QRect(64, 32, 1856, 1048) << QPoint(64, 32);
        QTest::newRow("stored place left of the area: its left edge")
            << QSize(1125, 612) << QRect(250, 0, 1670, 1080) << QPoint(250, 124);
    }
    void windowPlace()
    {
        QFETCH(QSize, outer);
        QFETCH(QRect, area);
        QFETCH(QPoint, place);
        QCOMPARE(ui::WindowPlace(kStoredPlace, outer, area), place);
    }

    // --- keys ------------------------------------------------------------------------------------

    void tabOrder_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("to");
        const int none = Qt::NoModifier;
        QTest::newRow("Tab from the button") << "Button1" << int(Qt::Key_Tab) << none << "edDB";
        QTest::newRow("Tab objective diameter -> eyepiece diameter") << "edDB" << int(Qt::Key_Tab) << none << "edDK";
        QTest::newRow("Tab eyepiece diameter -> objective power") << "edDK" << int(Qt::Key_Tab) << none << "edOSB";
        QTest::newRow("Tab objective power -> eyepiece power") << "edOSB" << int(Qt::Key_Tab) << none << "edOSK";
        QTest::newRow("Tab wraps from the last input to the button") << "edOSK" << int(Qt::Key_Tab) << none << "Button1";
        QTest::newRow("Shift+Tab wraps from the button to the last input")
            << "Button1" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "edOSK";
        QTest::newRow("Shift+Tab back to the first input")
            << "edDK" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "edDB";
        QTest::newRow("Shift+Tab from the first input to the button")
            << "edDB" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "Button1";
        QTest::newRow("Ctrl+Tab does not move") << "Button1" << int(Qt::Key_Tab) << int(Qt::ControlModifier) << "Button1";
        QTest::newRow("Ctrl+Tab in an input does not move")
            << "edOSB" << int(Qt::Key_Tab) << int(Qt::ControlModifier) << "edOSB";
        QTest::newRow("Right on the button") << "Button1" << int(Qt::Key_Right) << none << "edDB";
        QTest::newRow("Down on the button") << "Button1" << int(Qt::Key_Down) << none << "edDB";
        QTest::newRow("Left on the button") << "Button1" << int(Qt::Key_Left) << none << "edOSK";
        QTest::newRow("Up on the button") << "Button1" << int(Qt::Key_Up) << none << "edOSK";
        QTest::newRow("Right inside an input stays there") << "edDK" << int(Qt::Key_Right) << none << "edDK";
        QTest::newRow("Esc on the button") << "Button1" << int(Qt::Key_Escape) << none << "Button1";
        QTest::newRow("F1 on the button") << "Button1" << int(Qt::Key_F1) << none << "Button1";
        QTest::newRow("Alt+letter of a caption") << "Button1" << int(Qt::Key_R) << int(Qt::AltModifier) << "Button1";
        // With Alt held the window moves nothing, and the button claims no arrow of its own.
        const int alt = Qt::AltModifier;
        QTest::newRow("Alt+Right on the button stays") << "Button1" << int(Qt::Key_Right) << alt << "Button1";
        QTest::newRow("Alt+Down on the button stays") << "Button1" << int(Qt::Key_Down) << alt << "Button1";
        QTest::newRow("Alt+Left on the button stays") << "Button1" << int(Qt::Key_Left) << alt << "Button1";
        QTest::newRow("Alt+Up on the button stays") << "Button1" << int(Qt::Key_Up) << alt << "Button1";
        QTest::newRow("Shift+Right on the button moves") << "Button1" << int(Qt::Key_Right) << int(Qt::ShiftModifier) << "edDB";
    }
    void tabOrder()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, to);
        ShowAndActivate();
        QWidget *start = Control(from.toLatin1().constData());
        start->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), start);
        QSignalSpy clicks(Control<QPushButton>("Button1"), &QPushButton::clicked);
        QTest::keyClick(start, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(QApplication::focusWidget()->objectName(), to);
        QCOMPARE(clicks.count(), 0);
    }

    void firstFocusIsTheButton()
    {
        ShowAndActivate();
        QTRY_COMPARE(QApplication::focusWidget(), Control("Button1"));
        for (calc::Field output : calc::kOutputFields) {
            QVERIFY2(!Control(output)->isEnabled(), calc::FieldName(output).data());
            QCOMPARE(Control(output)->focusPolicy(), Qt::NoFocus);
        }
        QCOMPARE(Control("Label24")->focusPolicy(), Qt::NoFocus);
    }

    void enterClicksTheButton_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("repeats"); // automatic repeats after the first key-down
        QTest::addColumn<int>("clicks");
        const int none = Qt::NoModifier;
        QTest::newRow("Enter on the button") << "Button1" << int(Qt::Key_Return) << none << 0 << 1;
        QTest::newRow("Enter in an input") << "edOSB" << int(Qt::Key_Return) << none << 0 << 1;
        QTest::newRow("keypad Enter in an input") << "edDK" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 0 << 1;
        QTest::newRow("held Enter clicks on every repeat") << "edDB" << int(Qt::Key_Return) << none << 3 << 4;
        QTest::newRow("Shift+Enter on the button") << "Button1" << int(Qt::Key_Return) << int(Qt::ShiftModifier) << 0 << 0;
        QTest::newRow("Ctrl+Enter in an input") << "edOSK" << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0 << 0;
        QTest::newRow("Alt+Enter on the button") << "Button1" << int(Qt::Key_Return) << int(Qt::AltModifier) << 0 << 0;
    }
    void enterClicksTheButton()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, repeats);
        QFETCH(int, clicks);
        ShowAndActivate();
        QWidget *target = Control(focus.toLatin1().constData());
        target->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), target);
        QSignalSpy spy(Control<QPushButton>("Button1"), &QPushButton::clicked);
        SendKey(target, key, Qt::KeyboardModifiers(modifiers));
        for (int i = 0; i < repeats; ++i)
            SendKey(target, key, Qt::KeyboardModifiers(modifiers), true);
        QCOMPARE(spy.count(), clicks);
        QCOMPARE(QApplication::focusWidget(), target);
        QCOMPARE(Outputs().first().isEmpty(), clicks == 0);
    }

    void spaceClicksOnRelease()
    {
        ShowAndActivate();
        QWidget *button = Control("Button1");
        QTRY_COMPARE(QApplication::focusWidget(), button);
        QSignalSpy spy(Control<QPushButton>("Button1"), &QPushButton::clicked);
        QTest::keyPress(button, Qt::Key_Space);
        QCOMPARE(spy.count(), 0);
        QTest::keyRelease(button, Qt::Key_Space);
        QCOMPARE(spy.count(), 1);
    }

    // --- the calculation over the window's fields ------------------------------------------------

    void calculationOnInitialTexts_data()
    {
        QTest::addColumn<bool>("bySpace");
        QTest::newRow("Enter") << false;
        QTest::newRow("Space on the button") << true;
    }
    void calculationOnInitialTexts()
    {
        QFETCH(bool, bySpace);
        ShowAndActivate();
        QWidget *button = Control("Button1");
        QTRY_COMPARE(QApplication::focusWidget(), button);
        QTest::keyClick(button, bySpace ? Qt::Key_Space : Qt::Key_Return);
        QCOMPARE(Outputs(), QStringList({"100", "5", "20", "8.6", "2", "0.07", "0.0049"}));
        QVERIFY(reports.messages.empty());
        QVERIFY(reports.errors.empty());
        // A result longer than its box shows its beginning.
        QCOMPARE(Control<QLineEdit>("edSS")->cursorPosition(), 0);
    }

    void calculationFailures_data()
    {
        QTest::addColumn<QString>("zeroPower"); // the input set to 0
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("outputs");
        QTest::newRow("objective power 0 divides by zero")
            << "edOSB" << "EZeroDivide: Floating point division by zero" << QStringList(7, QString());
        QTest::newRow("eyepiece power 0 after the objective's focal length")
            << "edOSK" << "EZeroDivide: Floating point division by zero"
            << (QStringList() << "100" << "" << "" << "" << "" << "" << "");
    }
    void calculationFailures()
    {
        QFETCH(QString, zeroPower);
        QFETCH(QString, error);
        QFETCH(QStringList, outputs);
        ShowAndActivate();
        const calc::Field power = zeroPower == "edOSB" ? calc::Field::edOSB : calc::Field::edOSK;
        form->SetFieldText(power, "0");
        QTest::keyClick(Control("Button1"), Qt::Key_Return);
        QCOMPARE(reports.errors, std::vector<std::string>{error.toStdString()});
        QCOMPARE(Outputs(), outputs);
        // The window goes on taking input: the next run computes normally.
        QVERIFY(form->isEnabled());
        form->SetFieldText(power, zeroPower == "edOSB" ? "1" : "20");
        QTest::keyClick(Control("edOSB"), Qt::Key_Return);
        QCOMPARE(reports.errors.size(), std::size_t(1));
        QCOMPARE(Outputs().first(), QStringLiteral("100"));
    }

    void emptyDiametersAreReported()
    {
        ShowAndActivate();
        form->SetFieldText(calc::Field::edDB, "");
        form->SetFieldText(calc::Field::edDK, "   ");
        QTest::keyClick(Control("Button1"), Qt::Key_Return);
        QCOMPARE(reports.messages, (std::vector<std::string>{"edDB = \"\"!", "edDK = \"\"!"}));
        QCOMPARE(form->FieldText(calc::Field::edDB), std::string("70 "));
        QCOMPARE(form->FieldText(calc::Field::edDK), std::string("30 "));
    }

    void resultBoxesShowTheirBeginning_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("small fraction") << "0.0049";
        QTest::newRow("fifteen digits") << "33.3333333333333";
        QTest::newRow("exponent") << "1.23456789012345E-5";
        QTest::newRow("empty") << "";
    }
    void resultBoxesShowTheirBeginning()
    {
        QFETCH(QString, text);
        ShowAndActivate();
        auto *box = Control<QLineEdit>("edFRB");
        form->SetFieldText(calc::Field::edFRB, text.toStdString());
        QCOMPARE(QString::fromStdString(form->FieldText(calc::Field::edFRB)), text);
        QCOMPARE(box->cursorPosition(), 0);
        // The box cannot be selected, not even by a double-click on a word.
        QTest::mouseDClick(box, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!box->hasSelectedText());
        QVERIFY(QApplication::focusWidget() != box);
        // Assistive technology reads the whole text, however little the box shows.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Value), text);
    }

    // The whole result with its unit on hover, since a box shows only its beginning, and under it
    // how the result was found; a result left from an earlier run keeps its first line only.
    void resultTooltips_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("afterRun");   // after a run on the initial inputs
        QTest::addColumn<QString>("workingAfterRun"); // the lines under the first
        QTest::addColumn<QString>("afterError"); // after a run that stopped at the eyepiece's focal length
        QTest::addColumn<QString>("workingAfterError"); // "" = none
        QTest::newRow("objective focal length, written again before the error")
            << "edFRB" << "100 см" << "F = 100 / 1 = 100 см" << "33.3333333333333 см"
            << "F = 100 / 3 = 33.3333333333333 см";
        QTest::newRow("eyepiece focal length, where the run stopped")
            << "edFRK" << "5 см" << "F = 100 / 20 = 5 см" << "5 см" << "";
        QTest::newRow("magnification, with what it means for the telescope")
            << "edUT" << "20 раз"
            << "M = 100 / 5 = 20\nВыходной зрачок: 70 / 20 = 3.5 мм\nПолезные увеличения: от 70 / 7 = 10 до 2 · 70 = 140"
            << "20 раз" << "";
        QTest::newRow("limiting magnitude") << "edPZV" << "8.6 m" << "m = 5 · lg 20 + 2.1 = 8.6" << "8.6 m" << "";
        QTest::newRow("resolving power")
            << "edRST" << "2 угловых секунд(-ы)" << "r = 140 / (7 · 10) = 2 угловых секунд(-ы)"
            << "2 угловых секунд(-ы)" << "";
        QTest::newRow("relative aperture: no unit") << "edOO" << "0.07" << "D / F = 7 / 100 = 0.07" << "0.07" << "";
        QTest::newRow("light-gathering power: no unit")
            << "edSS" << "0.0049" << "(D / F)² = 7 / 100 · 7 / 100 = 0.0049" << "0.0049" << "";
    }
    void resultTooltips()
    {
        QFETCH(QString, name);
        QFETCH(QString, afterRun);
        QFETCH(QString, workingAfterRun);
        QFETCH(QString, afterError);
        QFETCH(QString, workingAfterError);
        const auto joined = [](const QString &first, const QString &working) {
            return working.isEmpty() ? first : first + '\n' + working;
        };
        ShowAndActivate();
        auto *box = Control<QLineEdit>(name.toLatin1().constData());
        QVERIFY2(box->toolTip().isEmpty(), "an empty box has no tooltip");
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
        QVERIFY(accessible != nullptr);

        QTest::keyClick(Control("Button1"), Qt::Key_Return);
        QVERIFY(reports.errors.empty());
        QCOMPARE(box->toolTip(), joined(afterRun, workingAfterRun));
        // Screen readers read the same lines as the box's description.
        QCOMPARE(accessible->text(QAccessible::Description), box->toolTip());

        form->SetFieldText(calc::Field::edOSB, "3");
        form->SetFieldText(calc::Field::edOSK, "0");
        QTest::keyClick(Control("Button1"), Qt::Key_Return);
        QCOMPARE(reports.errors.size(), std::size_t(1));
        QCOMPARE(box->toolTip(), joined(afterError, workingAfterError));
        QCOMPARE(accessible->text(QAccessible::Description), box->toolTip());
        // What assistive technology reads stays the box's own name and text.
        QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
        QCOMPARE(accessible->text(QAccessible::Name), box->accessibleName());
        QCOMPARE(accessible->text(QAccessible::Value), box->text());

        // An emptied box has none again: a help request over it shows nothing.
        form->SetFieldText(FieldNamed(name), "");
        QVERIFY(box->toolTip().isEmpty());
        QVERIFY(accessible->text(QAccessible::Description).isEmpty());
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(box, &help);
        QVERIFY(!QToolTip::isVisible());
    }

    // Qt shows tooltips over disabled widgets; the mouse resting on the box, as the user does it.
    void tooltipShownOverTheDisabledBox()
    {
        ShowAndActivate();
        QTest::keyClick(Control("Button1"), Qt::Key_Return);
        auto *box = Control<QLineEdit>("edFRB");
        QVERIFY(!box->isEnabled());
        if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
            QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
        QTest::mouseMove(form->windowHandle(), box->mapTo(form.get(), QPoint(10, 8)));
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("100 см\nF = 100 / 1 = 100 см"));
        QToolTip::hideText();
    }

    // The magnification's tooltip: its working, then the exit pupil, the useful range and, outside
    // it, one sentence; a run that stopped before the diameter was read says nothing of them.
    void magnificationTooltip_data()
    {
        QTest::addColumn<QString>("db");
        QTest::addColumn<QString>("osb");
        QTest::addColumn<QString>("osk");
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("tooltip");
        const QString above = "Увеличение выше полезного: изображение тусклое и размытое, объектив не разрешает "
                              "таких мелких деталей.";
        const QString below = "Увеличение ниже полезного: выходной зрачок шире зрачка глаза, и часть света теряется.";

        QTest::newRow("above the useful range: the sentence")
            << "4" << "1" << "100" << '.'
            << "100 раз\nM = 100 / 1 = 100\nВыходной зрачок: 40 / 100 = 0.4 мм\n"
               "Полезные увеличения: от 40 / 7 = 5.71428571428571 до 2 · 40 = 80\n" + above;
        QTest::newRow("below the useful range: the other sentence")
            << "7" << "5" << "20" << '.'
            << "4 раз\nM = 20 / 5 = 4\nВыходной зрачок: 70 / 4 = 17.5 мм\n"
               "Полезные увеличения: от 70 / 7 = 10 до 2 · 70 = 140\n" + below;
        QTest::newRow("exactly at the lowest: exit pupil 7 mm, no sentence")
            << "7" << "2" << "20" << '.'
            << "10 раз\nM = 50 / 5 = 10\nВыходной зрачок: 70 / 10 = 7 мм\n"
               "Полезные увеличения: от 70 / 7 = 10 до 2 · 70 = 140";
        QTest::newRow("exactly at the highest: no sentence")
            << "5" << "1" << "100" << '.'
            << "100 раз\nM = 100 / 1 = 100\nВыходной зрачок: 50 / 100 = 0.5 мм\n"
               "Полезные увеличения: от 50 / 7 = 7.14285714285714 до 2 · 50 = 100";
        QTest::newRow("decimal comma throughout")
            << "7" << "3" << "20" << ','
            << "6,66666666666666 раз\nM = 33,3333333333333 / 5 = 6,66666666666666\n"
               "Выходной зрачок: 70 / 6,66666666666666 = 10,5 мм\n"
               "Полезные увеличения: от 70 / 7 = 10 до 2 · 70 = 140\n" + below;
        QTest::newRow("objective diameter 0: the run stops at step 6, no telescope to speak of")
            << "0" << "1" << "20" << '.' << "20 раз\nM = 100 / 5 = 20";
        QTest::newRow("objective diameter with a gap: not a number, nothing about it")
            << "1 3" << "1" << "20" << '.' << "20 раз\nM = 100 / 5 = 20";
        QTest::newRow("eyepiece power 0: the magnification is not written") << "7" << "1" << "0" << '.' << "";
    }
    void magnificationTooltip()
    {
        QFETCH(QString, db);
        QFETCH(QString, osb);
        QFETCH(QString, osk);
        QFETCH(char, separator);
        QFETCH(QString, tooltip);
        ShowAndActivate();
        calc::SetDecimalSeparator(separator);
        SetInputs(db, osb, osk);
        QTest::keyClick(Control("Button1"), Qt::Key_Return);
        calc::SetDecimalSeparator('.');
        auto *box = Control<QLineEdit>(calc::Field::edUT);
        QCOMPARE(box->toolTip(), tooltip);
        QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description), tooltip);
    }

    // --- the results menu ------------------------------------------------------------------------

    // A right-click anywhere outside the inputs opens the results menu, over disabled boxes too;
    // an input keeps its own menu.
    void resultsMenuByMouse_data()
    {
        QTest::addColumn<QString>("where"); // a control's name, or "panel" for a bare spot
        QTest::addColumn<bool>("afterRun");
        QTest::addColumn<bool>("results"); // false: the input's own menu opens instead
        QTest::newRow("bare panel") << "panel" << false << true;
        QTest::newRow("caption") << "Label9" << true << true;
        QTest::newRow("long caption") << "Label15" << false << true;
        QTest::newRow("heading") << "Label21" << false << true;
        QTest::newRow("unit caption") << "Label18" << true << true;
        QTest::newRow("bevel") << "Bevel1" << false << true;
        QTest::newRow("empty disabled result box") << "edFRB" << false << true;
        QTest::newRow("disabled result box with a result") << "edSS" << true << true;
        QTest::newRow("calculate button") << "Button1" << true << true;
        QTest::newRow("link") << "Label24" << false << true;
        QTest::newRow("input keeps its own menu") << "edDB" << true << false;
        QTest::newRow("another input keeps its own menu") << "edOSK" << false << false;
    }
    void resultsMenuByMouse()
    {
        QFETCH(QString, where);
        QFETCH(bool, afterRun);
        QFETCH(bool, results);
        ShowAndActivate();
        if (afterRun)
            QTest::keyClick(Control("Button1"), Qt::Key_Return);
        const QPoint at = where == "panel" ? QPoint(20, 380)
                                           : Control(where.toLatin1().constData())->mapTo(form.get(), QPoint(4, 4));
        QVERIFY2(where != "panel" || form->childAt(at) == Control("Panel1"), "the spot is bare panel");
        QSignalSpy shown(ResultsMenu(), &QMenu::aboutToShow);
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, at);
        if (results) {
            QTRY_VERIFY(ResultsMenu()->isVisible());
            QCOMPARE(shown.count(), 1);
            QCOMPARE(CopyAction()->isEnabled(), afterRun);
            // At the mouse's height (Qt may move it left to keep it on the screen).
            QCOMPARE(ResultsMenu()->y(), form->mapToGlobal(at).y());
        } else {
            auto *own = Control(where.toLatin1().constData())->findChild<QMenu *>("qt_edit_menu");
            QVERIFY(own != nullptr && own->isVisible());
            QVERIFY(!ResultsMenu()->isVisible());
            QCOMPARE(shown.count(), 0);
        }
        QVERIFY(reports.errors.empty());
    }

    // The context-menu key or Shift+F10 with the focus on the button; nothing else, nowhere else.
    void resultsMenuByKeys_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("opens");
        const int none = Qt::NoModifier;
        QTest::newRow("context-menu key on the button") << "Button1" << int(Qt::Key_Menu) << none << true;
        QTest::newRow("Shift+F10 on the button") << "Button1" << int(Qt::Key_F10) << int(Qt::ShiftModifier) << true;
        QTest::newRow("F10 alone") << "Button1" << int(Qt::Key_F10) << none << false;
        QTest::newRow("Ctrl+Shift+F10") << "Button1" << int(Qt::Key_F10) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                        << false;
        QTest::newRow("Alt with the context-menu key: the window acts on no key with Alt")
            << "Button1" << int(Qt::Key_Menu) << int(Qt::AltModifier) << false;
        QTest::newRow("Shift+F10 in an input: its own behaviour") << "edDB" << int(Qt::Key_F10) << int(Qt::ShiftModifier)
                                                                  << false;
        QTest::newRow("context-menu key in an input") << "edOSK" << int(Qt::Key_Menu) << none << false;
    }
    void resultsMenuByKeys()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, opens);
        ShowAndActivate();
        QWidget *target = Control(focus.toLatin1().constData());
        target->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), target);
        const QString before = focus == "Button1" ? QString() : Control<QLineEdit>(focus.toLatin1().constData())->text();
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(ResultsMenu()->isVisible(), opens);
        if (opens) // below the button, where the focus is
            QCOMPARE(ResultsMenu()->pos(), target->mapToGlobal(QPoint(0, target->height())));
        if (focus != "Button1")
            QCOMPARE(Control<QLineEdit>(focus.toLatin1().constData())->text(), before);
    }

    // The platform may announce the context-menu key as a keyboard context-menu request (X11 does,
    // before the key itself; Windows does for Shift+F10): one menu all the same.
    void keyboardMenuRequestOpensOneMenu()
    {
        ShowAndActivate();
        QWidget *button = Control("Button1");
        QTRY_COMPARE(QApplication::focusWidget(), button);
        QSignalSpy shown(ResultsMenu(), &QMenu::aboutToShow);
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(button, &request);
        QVERIFY(request.isAccepted());
        QTRY_VERIFY(ResultsMenu()->isVisible());
        QTest::keyClick(button, Qt::Key_Menu);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(ResultsMenu()->pos(), button->mapToGlobal(QPoint(0, button->height())));
    }

    // Disabled until a calculation has written results; a later run that writes none has nothing
    // to copy.
    void copyItemEnabled()
    {
        ShowAndActivate();
        OpenResultsMenuFromButton();
        QVERIFY(!CopyAction()->isEnabled());
        QGuiApplication::clipboard()->setText("kept");
        CopyAction()->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("kept"));
        ResultsMenu()->close();

        QTest::keyClick(Control("Button1"), Qt::Key_Return);
        OpenResultsMenuFromButton();
        QVERIFY(CopyAction()->isEnabled());
        ResultsMenu()->close();

        form->SetFieldText(calc::Field::edOSB, "0");
        QTest::keyClick(Control("Button1"), Qt::Key_Return);
        QCOMPARE(reports.errors.size(), std::size_t(1));
        OpenResultsMenuFromButton();
        QVERIFY(!CopyAction()->isEnabled());
    }

    // The menu's items, as assistive technology sees them: the copy, then the telescope's drawing.
    void copyItemAccessible()
    {
        ShowAndActivate();
        QTest::keyClick(Control("Button1"), Qt::Key_Return);
        OpenResultsMenuFromButton();
        QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(ResultsMenu());
        QVERIFY(menu != nullptr);
        QCOMPARE(menu->childCount(), 2);
        const QString names[] = {QStringLiteral("Копировать результаты"), QStringLiteral("Схема телескопа")};
        for (int i = 0; i < 2; ++i) {
            QAccessibleInterface *item = menu->child(i);
            QCOMPARE(item->role(), QAccessible::MenuItem);
            QCOMPARE(item->text(QAccessible::Name), names[i]);
            QVERIFY(!item->state().disabled);
        }
    }

    // What the clipboard gets: the title, the inputs the run read, one line per result it wrote
    // (caption, tab, the box's whole text, tab, unit), then the useful magnifications.
    void copiedText_data()
    {
        QTest::addColumn<QStringList>("earlier"); // inputs of an earlier run (db, osb, osk), or none
        QTest::addColumn<QStringList>("inputs");  // db, dk, osb, osk as the fields show them
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("text");
        const QString title = "Расчет параметров телескопа\n";
        const auto inputs = [](const char *db, const char *dk, const char *osb, const char *osk) {
            return QString("Диаметр линзы объектива\t%1\tсм\nДиаметр линзы окуляра\t%2\tсм\n"
                           "Оптическая сила линзы объектива\t%3\tдиоптр.\nОптическая сила линзы окуляра\t%4\tдиоптр.\n")
                .arg(db, dk, osb, osk);
        };
        // The lines of the first results, in the order they are written, one for each text given.
        const auto results = [](const QStringList &texts) {
            static const char *const lines[] = {
                "Фокусное расстояние объектива\t%1\tсм\n", "Фокусное расстояние окуляра\t%1\tсм\n",
                "Увеличение телескопа\t%1\tраз\n", "Предельная звездная величина\t%1\tm\n",
                "Разрешающая способность телескопа\t%1\tугловых секунд(-ы)\n", "Относительное отверстие\t%1\n",
                "Светосила\t%1\n"};
            QString text;
            for (int i = 0; i < texts.size(); ++i)
                text += QString(lines[i]).arg(texts[i]);
            return text;
        };
        // The exit pupil, the telescope's length, the exit pupil's distance and the field of view
        // (none given: no line), then the useful range.
        const auto useful = [](const char *pupil, const char *length, const char *distance, const char *field,
                               const char *lowest, const char *highest) {
            QString text = QString("Выходной зрачок\t%1\tмм\nДлина телескопа\t%2\tсм\n"
                                   "Удаление выходного зрачка\t%3\tмм\n")
                               .arg(pupil, length, distance);
            if (field != nullptr)
                text += QString("Поле зрения\t%1\t°\n").arg(field);
            return text + QString("Наименьшее полезное увеличение\t%1\tраз\nНаибольшее полезное увеличение\t%2\tраз\n")
                              .arg(lowest, highest);
        };
        const QString below = "Увеличение ниже полезного: выходной зрачок шире зрачка глаза, и часть света теряется.\n";

        QTest::newRow("initial inputs")
            << QStringList() << QStringList{"7", "3", "1", "20"} << '.'
            << title + inputs("7", "3", "1", "20") + results({"100", "5", "20", "8.6", "2", "0.07", "0.0049"}) +
                   useful("3.5", "105", "52.5", "1.63702227180235", "10", "140");
        QTest::newRow("whole fifteen-digit texts under a decimal comma, and the sentence")
            << QStringList() << QStringList{"7", "3", "3", "20"} << ','
            << title + inputs("7", "3", "3", "20") +
                   results({"33,3333333333333", "5", "6,66666666666666", "6,2", "2", "0,21", "0,0441000000000001"}) +
                   useful("10,5", "38,3333333333333", "57,5", "4,48401752711079", "10", "140") + below;
        QTest::newRow("empty inputs: the defaults the run put in, blanks dropped")
            << QStringList() << QStringList{"", "", "", ""} << '.'
            << title + inputs("70", "30", "1", "20") + results({"100", "5", "20", "8.6", "0.2", "0.7", "0.49"}) +
                   useful("35", "105", "52.5", "16.3702227180235", "100", "1400") + below;
        QTest::newRow("blanks between digits read as the space the calculation read, no field from such an eyepiece")
            << QStringList() << QStringList{"_5_", "1_3", "1", "20"} << '.'
            << title + inputs("5", "1 3", "1", "20") + results({"100", "5", "20", "8.6", "2.8", "0.05", "0.0025"}) +
                   useful("2.5", "105", "52.5", nullptr, "7.14285714285714", "100");
        QTest::newRow("stopped at step 6: the four results written, nothing about the telescope")
            << QStringList() << QStringList{"0", "3", "1", "20"} << '.'
            << title + inputs("0", "3", "1", "20") + results({"100", "5", "20", "8.6"});
        QTest::newRow("a later run stopped at step 3: what it wrote, not what an earlier run left")
            << QStringList{"7", "1", "20"} << QStringList{"7", "3", "3", "0"} << '.'
            << title + inputs("7", "3", "3", "0") + results({"33.3333333333333"});
    }
    void copiedText()
    {
        QFETCH(QStringList, earlier);
        QFETCH(QStringList, inputs);
        QFETCH(char, separator);
        QFETCH(QString, text);
        ShowAndActivate();
        calc::SetDecimalSeparator(separator);
        if (!earlier.isEmpty()) {
            SetInputs(earlier[0], earlier[1], earlier[2]);
            QTest::keyClick(Control("Button1"), Qt::Key_Return);
        }
        // "_" stands for a blank, which the text setter makes of a space.
        for (std::size_t i = 0; i < calc::kInputFields.size(); ++i)
            form->SetFieldText(calc::kInputFields[i], QString(inputs[int(i)]).replace('_', ' ').toStdString());
        QTest::keyClick(Control("Button1"), Qt::Key_Return);

        // From the keyboard: Shift+F10 on the button, Down to the item, Enter.
        QGuiApplication::clipboard()->setText("before");
        const std::size_t calculationErrors = reports.errors.size();
        OpenResultsMenuFromButton();
        QTest::keyClick(ResultsMenu(), Qt::Key_Down);
        QTest::keyClick(ResultsMenu(), Qt::Key_Return);
        QTRY_VERIFY(!ResultsMenu()->isVisible());
        calc::SetDecimalSeparator('.');
        // As another program reads it, each line ended as the platform's programs expect; line by
        // line, so that a difference names its line.
        QCOMPARE(testsupport::SystemClipboardText().split(testsupport::kClipboardLineEnd), text.split('\n'));
        QCOMPARE(form->CopiedText(), text);
        QCOMPARE(reports.errors.size(), calculationErrors); // the copy itself raised none
    }

    // Another program holds the clipboard open: the copy ends with the error "Cannot open
    // clipboard", as the message's copy does, and the clipboard keeps what it held; once the other
    // program lets go, the copy goes through.
    void copyResultsWhileAnotherProgramHoldsTheClipboard()
    {
#ifndef _WIN32
        QSKIP("no program can hold the clipboard open on this platform's window system");
#else
        ShowAndActivate();
        QTest::keyClick(Control("Button1"), Qt::Key_Return);
        QGuiApplication::clipboard()->setText("before");
        {
            HeldClipboard held;
            QVERIFY2(held.Held(), "the other program could not open the clipboard");
            OpenResultsMenuFromButton();
            CopyAction()->trigger();
            QCOMPARE(reports.errors, std::vector<std::string>{"Exception: Cannot open clipboard"});
        }
        QCOMPARE(testsupport::SystemClipboardText(), QStringLiteral("before"));
        reports.errors.clear();
        OpenResultsMenuFromButton();
        CopyAction()->trigger();
        QVERIFY(reports.errors.empty());
        QCOMPARE(testsupport::SystemClipboardText(), QString(form->CopiedText()).replace("\n", "\r\n"));
#endif
    }

    // The inputs copied are those the calculation read, not what has been typed since.
    void copiedInputsAreThoseTheRunRead()
    {
        ShowAndActivate();
        QTest::keyClick(Control("Button1"), Qt::Key_Return);
        form->SetFieldText(calc::Field::edDB, "9");
        QVERIFY(form->CopiedText().startsWith("Расчет параметров телескопа\nДиаметр линзы объектива\t7\tсм\n"));
        QVERIFY(form->CopiedText().contains("Относительное отверстие\t0.07\n"));
    }

    // --- colours ---------------------------------------------------------------------------------

    // The user picks other colours while the program runs (SetSysColors, as the display settings
    // do): the window, wired as the program wires it, repaints in them. Read from its pixels.
    void followsTheSystemColours()
    {
#ifndef _WIN32
        QSKIP("the colours here are the standard classic scheme, which never changes");
#else
        platform::SystemNoticeWatcher notices({});
        notices.OnColoursChanged(&ui::ApplySystemColours);
        ShowAndActivate();
        Control<QPushButton>("Button1")->click(); // text in the output boxes, in the disabled colour

        const int indices[] = {COLOR_BTNFACE, COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_GRAYTEXT, COLOR_BTNHIGHLIGHT,
                               COLOR_BTNSHADOW};
        const COLORREF scheme[] = {RGB(40, 40, 40), RGB(0, 0, 0), RGB(255, 255, 255),
                                   RGB(0, 255, 255), RGB(255, 0, 255), RGB(128, 128, 0)};
        COLORREF saved[std::size(indices)];
        for (std::size_t i = 0; i < std::size(indices); ++i)
            saved[i] = GetSysColor(indices[i]);
        // The colours in force before come back however the test ends, and the palette with them.
        struct Restore {
            int count;
            const int *indices;
            const COLORREF *colours;
            ~Restore()
            {
                SetSysColors(count, indices, colours);
                ui::ApplyClassicLook();
            }
        } restore{static_cast<int>(std::size(indices)), indices, saved};
        QVERIFY(SetSysColors(static_cast<int>(std::size(indices)), indices, scheme));

        const QWidget *bevel = Control("Bevel1");
        const QWidget *box = Control("edFRB");
        const struct {
            const char *part;
            QRect rect;
            COLORREF colour;
        } probes[] = {
            {"the panel", QRect(20, 20, 1, 1), scheme[0]},
            {"a caption's text", Control("Label15")->geometry(), scheme[2]},
            {"an output box's face, right of its text", QRect(box->geometry().right() - 5, box->y() + 6, 1, 1),
             scheme[1]},
            {"an output box's disabled text", box->geometry().adjusted(3, 3, -3, -3), scheme[3]},
            {"the bevel's lit left edge", QRect(bevel->x(), bevel->y() + bevel->height() / 2, 1, 1), scheme[4]},
            {"the bevel's shaded right edge", QRect(bevel->geometry().right(), bevel->y() + bevel->height() / 2, 1, 1),
             scheme[5]},
        };
        for (const auto &probe : probes) {
            const QRgb wanted = qRgb(GetRValue(probe.colour), GetGValue(probe.colour), GetBValue(probe.colour));
            const auto shown = [&] {
                const QImage image = form->screen()
                                         ->grabWindow(form->winId(), probe.rect.x(), probe.rect.y(), probe.rect.width(),
                                                      probe.rect.height())
                                         .toImage();
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        if ((image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF))
                            return true;
                return false;
            };
            QTRY_VERIFY2(shown(), probe.part);
        }
#endif
    }

    // --- the link --------------------------------------------------------------------------------

    void linkClick_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("opened");
        QTest::newRow("click") << "click" << 1;
        QTest::newRow("double-click opens once") << "double" << 1;
        QTest::newRow("released outside the label") << "outside" << 0;
        QTest::newRow("right button") << "right" << 0;
    }
    void linkClick()
    {
        QFETCH(QString, gesture);
        QFETCH(int, opened);
        ShowAndActivate();
        UrlRecorder recorder;
        QVERIFY2(recorder.Listening(), "the program does not import ShellExecuteW");
        QWidget *link = Control("Label24");
        // Through the window, as the platform delivers the mouse: a double-click arrives as press,
        // release, press, double-click and release.
        QWindow *window = form->windowHandle();
        const QPoint inside = link->mapTo(form.get(), QPoint(3, 3));
        const QPoint outside = link->mapTo(form.get(), QPoint(link->width() + 5, 3));
        if (gesture == "click") {
            QTest::mouseClick(window, Qt::LeftButton, {}, inside);
        } else if (gesture == "double") {
            QTest::mouseDClick(window, Qt::LeftButton, {}, inside);
        } else if (gesture == "outside") {
            QTest::mousePress(window, Qt::LeftButton, {}, inside);
            QTest::mouseRelease(window, Qt::LeftButton, {}, outside);
        } else {
            QTest::mouseClick(window, Qt::RightButton, {}, inside);
        }
        QCOMPARE(recorder.opened.size(), opened);
        for (const ShellRequest &request : recorder.opened) {
            QCOMPARE(request.url, QUrl(Control<QLabel>("Label24")->text() + "/"));
#ifdef _WIN32
            // "open", the main window as owner, no parameters or folder, show command 5.
            QCOMPARE(request.verb, QStringLiteral("open"));
            QCOMPARE(request.owner, quintptr(form->winId()));
            QVERIFY(!request.parameters);
            QVERIFY(!request.folder);
            QCOMPARE(request.show, 5);
#endif
        }
        QVERIFY(reports.errors.empty());
        QCOMPARE(link->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(QApplication::focusWidget(), Control("Button1"));
    }

    void linkLooks()
    {
        auto *link = Control<QLabel>("Label24");
        QVERIFY(link->font().underline());
        QCOMPARE(link->palette().color(link->foregroundRole()), QColor(Qt::blue));
        // On the pixels: the text in blue, on the panel.
        ShowAndActivate();
        const QImage image = link->grab().toImage();
        bool blue = false;
        for (int y = 0; y < image.height() && !blue; ++y)
            for (int x = 0; x < image.width() && !blue; ++x)
                blue = image.pixelColor(x, y) == QColor(Qt::blue);
        QVERIFY2(blue, "no pixel of the link's text is blue");
    }

    // --- accessibility ---------------------------------------------------------------------------

    void accessibleNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("accessible");
        QTest::newRow("edDB") << "edDB" << "Диаметр линзы объектива, см";
        QTest::newRow("edDK") << "edDK" << "Диаметр линзы окуляра, см";
        QTest::newRow("edOSB") << "edOSB" << "Оптическая сила линзы объектива, диоптр.";
        QTest::newRow("edOSK") << "edOSK" << "Оптическая сила линзы окуляра, диоптр.";
        QTest::newRow("edFRB") << "edFRB" << "Фокусное расстояние объектива, см";
        QTest::newRow("edFRK") << "edFRK" << "Фокусное расстояние окуляра, см";
        QTest::newRow("edUT") << "edUT" << "Увеличение телескопа, раз";
        QTest::newRow("edPZV") << "edPZV" << "Предельная звездная величина, m";
        QTest::newRow("edRST: the unit as its label shows it")
            << "edRST" << "Разрешающая способность телескопа, угловых секунд(-ы)";
        QTest::newRow("edOO") << "edOO" << "Относительное отверстие";
        QTest::newRow("edSS") << "edSS" << "Светосила";
        QTest::newRow("Button1") << "Button1" << "Рассчитать";
    }
    void accessibleNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, accessible);
        QAccessibleInterface *control = QAccessible::queryAccessibleInterface(Control(name.toLatin1().constData()));
        QVERIFY(control != nullptr);
        QCOMPARE(control->text(QAccessible::Name), accessible);
    }

    // --- show states and closing -----------------------------------------------------------------

    void showStates_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("windowState");
        QTest::newRow("show default") << ui::kShowDefault << int(Qt::WindowNoState);
        QTest::newRow("show normal (1) is shown normally") << 1 << int(Qt::WindowNoState);
        QTest::newRow("maximised") << ui::kShowMaximized << int(Qt::WindowMaximized);
        QTest::newRow("minimised without activating") << ui::kShowMinNoActive << int(Qt::WindowMinimized);
        QTest::newRow("minimised without activating, the native window made only as it shows")
            << -ui::kShowMinNoActive << int(Qt::WindowMinimized);
    }
    void showStates()
    {
        QFETCH(int, state);
        QFETCH(int, windowState);
        if (state < 0) {
            // A window whose system window does not exist yet: whatever is set on the widget
            // before it shows reaches the system window as it is made.
            state = -state;
            form = std::make_unique<TForm1>();
            QVERIFY(!form->testAttribute(Qt::WA_WState_Created));
        }
        ui::ShowMainWindow(*form, state);
#ifdef _WIN32
        if (state == ui::kShowMinNoActive) {
            const HWND hwnd = reinterpret_cast<HWND>(form->winId());
            QTRY_VERIFY(IsIconic(hwnd));
            QVERIFY2(GetForegroundWindow() != hwnd, "the window first shown minimised was activated");
        }
#endif
        QVERIFY(QTest::qWaitForWindowExposed(form.get()) || state == ui::kShowMinNoActive);
        QCOMPARE(int(form->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)), windowState);
        if (state == ui::kShowMinNoActive) {
            // Restored later: normal state at the stored place.
            form->setWindowState(Qt::WindowNoState);
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
            if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
                QSKIP("the offscreen platform forgets the place of a window first shown minimised; "
                      "run under xcb to check the restored place");
        }
        if (state == ui::kShowMaximized) {
            QTRY_COMPARE(Control("Panel1")->size(), form->size());
        } else {
            QCOMPARE(form->frameGeometry().topLeft(), QPoint(192, 124));
            QCOMPARE(form->size(), QSize(854, 462));
        }
        // The controls keep their places from the top-left corner whatever the window's size.
        QCOMPARE(Control("edSS")->pos(), QPoint(672, 272));
        QCOMPARE(Control("Button1")->pos(), QPoint(280, 176));
    }

    void resizingKeepsPlaces_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("enlarged") << QSize(1100, 700);
        QTest::newRow("shrunk: the right column is cut off") << QSize(500, 300);
        QTest::newRow("shrunk to almost nothing") << QSize(40, 20);
    }
    void resizingKeepsPlaces()
    {
        QFETCH(QSize, size);
        ShowAndActivate();
        std::vector<QRect> before;
        for (const StoredControl &c : kStoredLayout)
            before.push_back(Control(c.name)->geometry());
        form->resize(size);
        QTRY_COMPARE(Control("Panel1")->geometry(), QRect(QPoint(0, 0), size));
        for (std::size_t i = 0; i < before.size(); ++i)
            QVERIFY2(Control(kStoredLayout[i].name)->geometry() == before[i], kStoredLayout[i].name);
    }

    void bevelEdges()
    {
        ShowAndActivate();
        QWidget *bevel = Control("Bevel1");
        const QImage image = bevel->grab().toImage();
        const QPalette palette = ui::ClassicPalette();
        const QColor light = palette.color(QPalette::Light);
        const QColor shadow = palette.color(QPalette::Dark);
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        QCOMPARE(image.pixelColor(0, bottom / 2), light);
        QCOMPARE(image.pixelColor(right / 2, 0), light);
        QCOMPARE(image.pixelColor(right, bottom / 2), shadow);
        QCOMPARE(image.pixelColor(right / 2, bottom), shadow);
        // Its inside shows the panel.
        QCOMPARE(image.pixelColor(right / 2, bottom / 2), palette.color(QPalette::Window));
    }

    void closingEndsTheMainLoopWithZero()
    {
        ShowAndActivate();
        QTimer::singleShot(0, form.get(), &QWidget::close);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!form->isVisible());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
