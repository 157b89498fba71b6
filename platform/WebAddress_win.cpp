/*
 * Hands the address to the Windows shell and ignores its result.
 */
#include "WebAddress.h"

#include <QWidget>

#include <string>
#include <windows.h>

namespace platform {

void OpenWebAddress(const QString &address, QWidget *owner)
{
    // The owner may be a child control, so window() climbs to its top-level widget; a null owner
    // gives the shell no window.
    const HWND window = owner != nullptr ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
    const std::wstring file = address.toStdWString();
    ShellExecuteW(window, L"open", file.c_str(), nullptr, nullptr, SW_SHOW);
}

} // namespace platform
