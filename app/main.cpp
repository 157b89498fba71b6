// The program: prepares the process, creates the application and its one window, scales the window
// to the screen, shows it and runs the main loop until the window is closed.
#include "AppHooks.h"
#include "Application.h"
#include "BuildSettings.h"
#include "ClassicLook.h"
#include "DisplayOpening.h"
#include "ErrorReport.h"
#include "ExtendedArithmetic.h"
#include "Messages.h"
#include "NumberText.h"
#include "ProcessInfo.h"
#include "SystemNotices.h"
#include "Unit1.h"
#include "WindowStartup.h"

#include <QIcon>
#include <QPixmap>

// The program icon as XPM: Qt reads it without an image reader, so setting it at start-up costs no
// image plugin or file type lookup.
#include "MAINICON.xpm"

#include <exception>
#include <memory>

int main(int, char *argv[])
{
    calc::InitArithmeticMode();
    calc::RefreshDecimalSeparator();
    const int showState = platform::LaunchShowState();
    ui::PrepareDisplay();

    // The program takes no command line: Qt is given the program's name only, so that its own
    // options (-style, -platform, ...) change nothing either.
    static int qtArgc = 1;
    static char *qtArgv[] = {argv[0], nullptr};
    app::DisplayOpening opening(argv[0]); // no display: one line and exit code 1, not Qt's abort
    app::TApplication application(qtArgc, qtArgv);
    opening.Opened();
    ui::ReleaseDisplaySettings();
    const int pixelsPerInch = ui::ScreenPixelsPerInch();
    application.setWindowIcon(QIcon(QPixmap(MAINICON)));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(ui::kApplicationId));
    ui::ApplyClassicLook();
    ui::EnsureWindowFont(QString::fromUtf8(ui::kWindowFontFile));
    ui::SetMessagePresenter(&app::ShowModalMessage);
    ui::SetErrorReporter(&app::ReportError);
    platform::SystemNoticeWatcher systemNotices(&calc::RefreshDecimalSeparator);

    QGuiApplication::setApplicationDisplayName(app::ApplicationTitle());

    std::unique_ptr<TForm1> form;
    try {
        form = ui::CreateMainWindow(pixelsPerInch);
    } catch (...) {
        app::ReportFatalError(std::current_exception(), nullptr); // ends the process with 1
    }
    // The window follows the system's colours, and a screen of another scale, while it runs.
    systemNotices.OnColoursChanged(&ui::ApplySystemColours);
    systemNotices.OnScaleChanged(
        [&form](QWidget *window, int newPixelsPerInch) {
            return window == form.get() ? ui::ClientSizeForScreen(*form, newPixelsPerInch) : QSize();
        },
        [&form](QWidget *window, int newPixelsPerInch) {
            return window == form.get() ? ui::LayOutForScreen(*form, newPixelsPerInch) : QSize();
        });

    ui::ShowMainWindow(*form, showState);
    return application.exec();
}
