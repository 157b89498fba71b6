#include "Clipboard.h"

#include <QWidget>

#include <cassert>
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

// Every line ended by CR LF, as Windows programs read text: a lone LF gains its CR.
QString WithCrLf(const QString &text)
{
    QString result;
    result.reserve(text.size() + text.count(QLatin1Char('\n')));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n') && (i == 0 || text[i - 1] != QLatin1Char('\r')))
            result += QLatin1Char('\r');
        result += text[i];
    }
    return result;
}

// Hands the text, NUL included, to the opened and emptied clipboard; false when a block for it
// cannot be had or the clipboard does not take it (the block is then freed here).
bool PutUnicodeText(const std::wstring &characters)
{
    const SIZE_T bytes = (characters.size() + 1) * sizeof(wchar_t);
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (block == nullptr)
        return false;
    void *target = GlobalLock(block);
    if (target == nullptr) {
        GlobalFree(block);
        return false;
    }
    std::memcpy(target, characters.c_str(), bytes);
    GlobalUnlock(block);
    if (SetClipboardData(CF_UNICODETEXT, block) == nullptr) {
        GlobalFree(block);
        return false;
    }
    return true; // the clipboard owns the block now
}

// Hands the picture as a device-independent bitmap to the opened and emptied clipboard: the header
// and the rows bottom-up, 32 bits a pixel in the order blue, green, red and an unused byte, which is
// how Format_RGB32 lies in memory on a little-endian processor (its unused byte 255). False as for
// PutUnicodeText.
bool PutBitmap(const QImage &image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    const SIZE_T rowBytes = static_cast<SIZE_T>(pixels.width()) * 4;
    const SIZE_T bytes = sizeof(BITMAPINFOHEADER) + rowBytes * static_cast<SIZE_T>(pixels.height());
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (block == nullptr)
        return false;
    auto *target = static_cast<unsigned char *>(GlobalLock(block));
    if (target == nullptr) {
        GlobalFree(block);
        return false;
    }
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = pixels.width();
    header.biHeight = pixels.height(); // positive: the bottom row first
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(rowBytes * static_cast<SIZE_T>(pixels.height()));
    std::memcpy(target, &header, sizeof header);
    unsigned char *row = target + sizeof header;
    for (int y = pixels.height() - 1; y >= 0; --y, row += rowBytes)
        std::memcpy(row, pixels.constScanLine(y), rowBytes);
    GlobalUnlock(block);
    if (SetClipboardData(CF_DIB, block) == nullptr) {
        GlobalFree(block);
        return false;
    }
    return true; // the clipboard owns the block now
}

// Opens the clipboard for the owner's top-level window, empties it and lets `put` fill it.
template <class Put> ClipboardWrite WriteClipboard(QWidget &owner, const Put &put)
{
    // The top-level window: asking a child for its handle would make it a native window of its own.
    const HWND window = reinterpret_cast<HWND>(owner.window()->winId());
    if (!OpenTheClipboard(window))
        return ClipboardWrite::notOpened;
    const bool written = EmptyClipboard() && put();
    CloseClipboard();
    return written ? ClipboardWrite::written : ClipboardWrite::notWritten;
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

ClipboardWrite WriteClipboardText(const QString &text, QWidget &owner)
{
    return WriteClipboard(owner, [&] { return PutUnicodeText(WithCrLf(text).toStdWString()); });
}

ClipboardWrite WriteClipboardImage(const QImage &image, QWidget &owner)
{
    assert(!image.isNull());
    return WriteClipboard(owner, [&] { return PutBitmap(image); });
}

} // namespace platform
