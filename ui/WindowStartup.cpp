#include "WindowStartup.h"

#include "LayoutScaling.h"
#include "Unit1.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QVariant>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <optional>

namespace ui {

namespace {

const char *const kHighDpiScaling = "QT_ENABLE_HIGHDPI_SCALING";
std::optional<QByteArray> savedHighDpiScaling;

// The frame of the stored layout: an outer 870 x 500 around the client area of 854 x 462.
const QMargins kStoredFrame(8, 30, 8, 8);

// The frame the window system gives the window. An X11 window manager frames a window only once it
// is mapped, and until then the platform reports none: the stored layout's frame stands in.
QMargins FrameOf(const QWidget &form)
{
    const QWindow *window = form.windowHandle();
    const QMargins reported = window != nullptr ? window->frameMargins() : QMargins();
    return reported.isNull() ? kStoredFrame : reported;
}

// The outer top-left the window gets in normal state.
QPoint NormalPlace(const QWidget &form)
{
    const QPoint stored = form.property("storedPosition").toPoint();
    if (!form.property("layoutScaled").toBool())
        return stored; // the stored layout as it is, and the stored place with it
    const QScreen *screen = QGuiApplication::screenAt(stored);
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return stored;
    const QMargins frame = FrameOf(form);
    const QSize outer = form.size().grownBy(frame);
    return WindowPlace(stored, outer, screen->availableGeometry());
}

} // namespace

void PrepareDisplay()
{
    if (qEnvironmentVariableIsSet(kHighDpiScaling))
        savedHighDpiScaling = qgetenv(kHighDpiScaling);
    qputenv(kHighDpiScaling, "0");
}

void ReleaseDisplaySettings()
{
    // Qt has read it while the application object was made.
    if (savedHighDpiScaling)
        qputenv(kHighDpiScaling, *savedHighDpiScaling);
    else
        qunsetenv(kHighDpiScaling);
}

int ScreenPixelsPerInch()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? static_cast<int>(std::lround(screen->logicalDotsPerInchY()))
                             : kStoredPixelsPerInch;
}

std::unique_ptr<TForm1> CreateMainWindow(int pixelsPerInch)
{
    auto form = std::make_unique<TForm1>();
    ScaleStoredLayout(*form, pixelsPerInch);
    // The window's system resources exist before it is first shown, so that it shows complete.
    form->ensurePolished();
    form->winId();
    return form;
}

QPoint WindowPlace(QPoint stored, QSize outer, const QRect &area)
{
    const int x = std::max(area.left(), std::min(stored.x(), area.left() + area.width() - outer.width()));
    const int y = std::max(area.top(), std::min(stored.y(), area.top() + area.height() - outer.height()));
    return QPoint(x, y);
}

void ShowMainWindow(TForm1 &form, int showState)
{
    form.move(NormalPlace(form));
    switch (showState) {
    case kShowMaximized:
        form.showMaximized();
        break;
    case kShowMinNoActive:
        // A window first shown minimised is not activated (Windows: SW_SHOWMINNOACTIVE). The
        // attribute Qt::WA_ShowWithoutActivating must stay off: had it been set before the native
        // window was made, Windows would show the window normally (SW_SHOWNOACTIVATE).
        form.showMinimized();
        break;
    default:
        form.showNormal();
        form.activateWindow();
        break;
    }
}

QSize LayOutForScreen(TForm1 &form, int pixelsPerInch) { return LayOutControls(form, pixelsPerInch); }

QSize ClientSizeForScreen(const TForm1 &form, int pixelsPerInch) { return ScaledClientSize(form, pixelsPerInch); }

} // namespace ui
