#include "SystemNotices.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <windows.h>

#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4 // Windows 10, version 1703
#endif

namespace platform {
namespace {

QWidget *TopLevelWidgetOf(HWND hwnd)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->internalWinId() == reinterpret_cast<WId>(hwnd))
            return widget;
    return nullptr;
}

// The outer size of a window with the given client size, its frame as the system draws it at a
// resolution.
SIZE OuterSize(HWND hwnd, QSize client, UINT pixelsPerInch)
{
    RECT rect = {0, 0, client.width(), client.height()};
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    if (!AdjustWindowRectExForDpi(&rect, style, FALSE, exStyle, pixelsPerInch))
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

} // namespace

struct SystemNoticeWatcher::Private : QAbstractNativeEventFilter {
    QObject *owner = nullptr;
    std::function<void()> settingsChanged;
    std::function<void()> coloursChanged;
    ClientSizeAt sizeAt;
    ClientSizeAt layOut;
    // Sent by the shell to every top-level window when it starts anew; it may come with new settings.
    const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override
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
        } else if (msg->message == WM_GETDPISCALEDSIZE) {
            // Asked before WM_DPICHANGED, so that the rectangle it brings has the window's own size.
            // Qt would answer with the size scaled by the ratio of resolutions, not by the layout's rule.
            QWidget *window = TopLevelWidgetOf(msg->hwnd);
            const QSize client = window != nullptr && sizeAt ? sizeAt(window, static_cast<int>(msg->wParam)) : QSize();
            if (client.isValid()) {
                *reinterpret_cast<SIZE *>(msg->lParam) =
                    OuterSize(msg->hwnd, client, static_cast<UINT>(msg->wParam));
                *result = TRUE;
                return true;
            }
        } else if (msg->message == WM_DPICHANGED) {
            QWidget *window = TopLevelWidgetOf(msg->hwnd);
            const QSize client = window != nullptr && layOut ? layOut(window, HIWORD(msg->wParam)) : QSize();
            if (client.isValid()) {
                // The window's frame is already the new resolution's when this comes.
                const SIZE outer = OuterSize(msg->hwnd, client, GetDpiForWindow(msg->hwnd));
                if (IsZoomed(msg->hwnd)) {
                    // It stays maximised where the system puts it; restored, it has the new size.
                    WINDOWPLACEMENT placement = {};
                    placement.length = sizeof placement;
                    if (GetWindowPlacement(msg->hwnd, &placement)) {
                        placement.rcNormalPosition.right = placement.rcNormalPosition.left + outer.cx;
                        placement.rcNormalPosition.bottom = placement.rcNormalPosition.top + outer.cy;
                        SetWindowPlacement(msg->hwnd, &placement);
                    }
                } else {
                    // Qt moves and sizes the window to this rectangle as it handles the notice, after
                    // this filter: at the place the system chose, with the size the layout needs.
                    auto *suggested = reinterpret_cast<RECT *>(msg->lParam);
                    suggested->right = suggested->left + outer.cx;
                    suggested->bottom = suggested->top + outer.cy;
                }
            }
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

void SystemNoticeWatcher::OnScaleChanged(ClientSizeAt sizeAt, ClientSizeAt layOut)
{
    d_->sizeAt = std::move(sizeAt);
    d_->layOut = std::move(layOut);
}

SystemNoticeWatcher::~SystemNoticeWatcher()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(d_.get());
}

} // namespace platform
