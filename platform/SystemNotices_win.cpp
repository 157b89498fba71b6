#include "SystemNotices.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <windows.h>

namespace platform {
namespace {

QWidget *TopLevelWidgetOf(HWND hwnd)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->internalWinId() == reinterpret_cast<WId>(hwnd))
            return widget;
    return nullptr;
}

} // namespace

struct SystemNoticeWatcher::Private : QAbstractNativeEventFilter {
    QObject *owner = nullptr;
    std::function<void()> settingsChanged;
    std::function<void()> coloursChanged;
    ScaleHandler scaleChanged;
    // Sent by the shell to every top-level window when it starts anew; it may come with new settings.
    const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message == WM_SETTINGCHANGE || (taskbarCreated != 0 && msg->message == taskbarCreated)) {
            // Every top-level window gets its own copy of a broadcast; reading again is harmless.
            if (settingsChanged)
                settingsChanged();
            if (msg->message == WM_SETTINGCHANGE && msg->wParam == SPI_SETHIGHCONTRAST)
                Later([this] { CallColoursChanged(); });
        } else if (msg->message == WM_SYSCOLORCHANGE || msg->message == WM_THEMECHANGED) {
            Later([this] { CallColoursChanged(); });
        } else if (msg->message == WM_DPICHANGED) {
            // The vertical resolution, as the layout scales by; the rectangle is the new outer one.
            const int pixelsPerInch = HIWORD(msg->wParam);
            const RECT *suggested = reinterpret_cast<const RECT *>(msg->lParam);
            const QRect frame(QPoint(suggested->left, suggested->top), QPoint(suggested->right - 1, suggested->bottom - 1));
            QPointer<QWidget> window = TopLevelWidgetOf(msg->hwnd);
            // Qt moves the window to the suggested rectangle as it handles the notice, after this
            // filter, and its widgets learn of the new place and size in its next round of window
            // system events, which comes after the events posted before it: the handler is posted
            // twice, so that it runs after that round and starts from where the window is.
            Later([this, window, pixelsPerInch, frame] {
                Later([this, window, pixelsPerInch, frame] {
                    if (window && scaleChanged)
                        scaleChanged(window, pixelsPerInch, frame);
                });
            });
        } else if (msg->message == WM_ENDSESSION && msg->wParam != 0) {
            EndNow();
        }
        return false; // Qt goes on to handle the message as usual
    }

    template <class Call> void Later(Call call) { QMetaObject::invokeMethod(owner, call, Qt::QueuedConnection); }

    void CallColoursChanged()
    {
        if (coloursChanged)
            coloursChanged();
    }

    [[noreturn]] static void EndNow()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            window->hide();
        std::fflush(nullptr);
        std::_Exit(0);
    }
};

SystemNoticeWatcher::SystemNoticeWatcher(std::function<void()> settingsChanged, QObject *parent)
    : QObject(parent), d_(std::make_unique<Private>())
{
    d_->owner = this;
    d_->settingsChanged = std::move(settingsChanged);
    QCoreApplication::instance()->installNativeEventFilter(d_.get());
}

void SystemNoticeWatcher::OnColoursChanged(std::function<void()> handler) { d_->coloursChanged = std::move(handler); }

void SystemNoticeWatcher::OnScaleChanged(ScaleHandler handler) { d_->scaleChanged = std::move(handler); }

SystemNoticeWatcher::~SystemNoticeWatcher()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(d_.get());
}

} // namespace platform
