// A program that fails during start-up, for the fatal report's test: it reports an error outside any
// event loop, and a timer inside the report's box writes what the box shows to standard output and
// accepts it, so that the test reads the report and the exit code without a human.
//   fatal-report-probe calc-error | given-address | no-module | before-application | with-window
// with-window: the error of calc-error, with a main window shown first. The box's text is written
// in UTF-8, and its owner: "none", or "main" for the main window.
#include "Application.h"
#include "ErrorReport.h"
#include "Errors.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// Code of a system library: the C library on Linux, kernel32.dll on Windows.
const void *LibraryCode()
{
#ifdef _WIN32
    return reinterpret_cast<const void *>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetTickCount"));
#else
    return dlsym(RTLD_DEFAULT, "abort");
#endif
}

void WriteBoxAndAccept()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible())
        return;
    std::printf("caption=%s\n", qPrintable(box->windowTitle()));
    std::printf("icon=%s\n", box->icon() == QMessageBox::Critical ? "critical" : "other");
    std::printf("buttons=%d\n", static_cast<int>(box->buttons().size()));
    std::printf("ok=%s\n", box->button(QMessageBox::Ok) != nullptr ? "yes" : "no");
    std::printf("modality=%s\n", box->windowModality() == Qt::ApplicationModal ? "application" : "other");
    // The native owner, where the window system has one; else the parent widget.
#ifdef _WIN32
    const bool owned = GetWindow(reinterpret_cast<HWND>(box->winId()), GW_OWNER) != nullptr;
#else
    const bool owned = box->parentWidget() != nullptr;
#endif
    std::printf("owner=%s\n", owned ? "main" : "none");
    std::printf("text=%s", box->text().toUtf8().constData());
    std::fflush(stdout);
    box->button(QMessageBox::Ok)->click();
}

std::exception_ptr Failure(const char *mode, const void **address)
{
    try {
        if (std::strcmp(mode, "calc-error") == 0 || std::strcmp(mode, "with-window") == 0)
            calc::Raise<calc::EZeroDivide>("Floating point division by zero");
        if (std::strcmp(mode, "given-address") == 0) {
            *address = LibraryCode();
            throw std::runtime_error("start-up failed!");
        }
        static const auto heap = std::make_unique<int>(0);
        *address = heap.get();
        std::printf("address=%llx\n", static_cast<unsigned long long>(reinterpret_cast<quintptr>(*address)));
        throw calc::EConvertError("'' is not a valid floating point value");
    } catch (...) {
        return std::current_exception();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    const void *address = nullptr;
    const std::exception_ptr error = Failure(argv[1], &address);
    if (std::strcmp(argv[1], "before-application") == 0)
        app::ReportFatalError(error, address);

    app::TApplication app(argc, argv);
    QWidget mainWindow;
    if (std::strcmp(argv[1], "with-window") == 0) {
        mainWindow.show();
        mainWindow.activateWindow();
        QCoreApplication::processEvents();
    }
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, &WriteBoxAndAccept);
    watcher.start(10);
    app::ReportFatalError(error, address);
}
