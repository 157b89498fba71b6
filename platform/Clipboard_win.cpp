#include "Clipboard.h"

#include <QWidget>

#include <cstring>
#include <string>
#include <windows.h>

namespace platform {
namespace {

// OpenClipboard fails while another program has it open; such a program usually lets go within a
// few milliseconds.
constexpr int kOpenAttempts = 5;
constexpr DWORD kOpenPause = 20; // milliseconds

bool OpenTheClipboard(HWND owner)
{
    for (int attempt = 1; attempt <= kOpenAttempts; ++attempt) {
        if (OpenClipboard(owner))
            return true;
        if (attempt < kOpenAttempts)
            Sleep(kOpenPause);
    }
    return false;
}

} // namespace

std::optional<QString> ReadClipboardText(QClipboard::Mode mode)
{
    if (mode != QClipboard::Clipboard)
        return QString();
    if (!OpenTheClipboard(nullptr))
        return std::nullopt;
    QString text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto *characters = static_cast<const wchar_t *>(GlobalLock(data))) {
            // The text ends at its first NUL or at the end of its block, whichever comes first.
            const SIZE_T capacity = GlobalSize(data) / sizeof(wchar_t);
            SIZE_T length = 0;
            while (length < capacity && characters[length] != L'\0')
                ++length;
            text = QString::fromWCharArray(characters, static_cast<qsizetype>(length));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

bool WriteClipboardText(const QString &text, QWidget *owner)
{
    const HWND window = owner != nullptr ? reinterpret_cast<HWND>(owner->winId()) : nullptr;
    if (!OpenTheClipboard(window))
        return false;
    EmptyClipboard();
    const std::wstring characters = text.toStdWString();
    const SIZE_T bytes = (characters.size() + 1) * sizeof(wchar_t);
    // The system synthesises CF_TEXT and CF_OEMTEXT from the Unicode text for 8-bit readers.
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void *target = GlobalLock(block)) {
            std::memcpy(target, characters.c_str(), bytes);
            GlobalUnlock(block);
            if (SetClipboardData(CF_UNICODETEXT, block) == nullptr)
                GlobalFree(block); // the clipboard did not take it
        } else {
            GlobalFree(block);
        }
    }
    CloseClipboard();
    return true;
}

} // namespace platform
