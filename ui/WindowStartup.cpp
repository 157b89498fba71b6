#include "WindowStartup.h"

#include "LayoutScaling.h"
#include "Unit1.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>

#include <cmath>
#include <optional>

namespace ui {

namespace {

const char *const kHighDpiScaling = "QT_ENABLE_HIGHDPI_SCALING";
std::optional<QByteArray> savedHighDpiScaling;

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
    return screen != nullptr ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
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

void ShowMainWindow(TForm1 &form, int showState)
{
    form.move(form.property("storedPosition").toPoint());
    switch (showState) {
    case kShowMaximized:
        form.showMaximized();
        break;
    case kShowMinNoActive:
        form.setAttribute(Qt::WA_ShowWithoutActivating);
        form.showMinimized();
        break;
    default:
        form.showNormal();
        form.activateWindow();
        break;
    }
}

} // namespace ui
