// The clipboard as another program reads it, for the tests of what the program copies.
#pragma once

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

#ifdef _WIN32
#include <windows.h>
#endif

namespace testsupport {

// The line end that ends each line the program copies, as the platform's programs expect it.
#ifdef _WIN32
inline const QString kClipboardLineEnd = QStringLiteral("\r\n");
#else
inline const QString kClipboardLineEnd = QStringLiteral("\n");
#endif

// The clipboard's text. Windows: the Unicode text as it is, CR LF included (Qt would hand its own
// copy back, or turn CR LF into LF); a text that names the failure when it cannot be read.
// Elsewhere: Qt's clipboard, which is what other programs are given.
inline QString SystemClipboardText()
{
#ifdef _WIN32
    if (!OpenClipboard(nullptr))
        return QStringLiteral("<the clipboard cannot be opened>");
    QString text = QStringLiteral("<no Unicode text on the clipboard>");
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto *characters = static_cast<const wchar_t *>(GlobalLock(data))) {
            text = QString::fromWCharArray(characters);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
#else
    return QGuiApplication::clipboard()->text();
#endif
}

} // namespace testsupport
