#include "SystemNotices.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <windows.h>

namespace platform {

struct SystemNoticeWatcher::Private : QAbstractNativeEventFilter {
    std::function<void()> settingsChanged;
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
        } else if (msg->message == WM_ENDSESSION && msg->wParam != 0) {
            EndNow();
        }
        return false; // Qt goes on to handle the message as usual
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
    d_->settingsChanged = std::move(settingsChanged);
    QCoreApplication::instance()->installNativeEventFilter(d_.get());
}

SystemNoticeWatcher::~SystemNoticeWatcher()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(d_.get());
}

} // namespace platform
