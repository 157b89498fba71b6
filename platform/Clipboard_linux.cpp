#include "Clipboard.h"

#include <QGuiApplication>

#include <cassert>

namespace platform {

std::optional<QString> ReadClipboardText(QClipboard::Mode mode)
{
    return QGuiApplication::clipboard()->text(mode);
}

ClipboardWrite WriteClipboardText(const QString &text, QWidget &)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(text);
    // X11 and Wayland have no lock, but a selection the server did not hand over leaves the
    // clipboard as it was; Qt only logs that.
    return clipboard->text() == text ? ClipboardWrite::written : ClipboardWrite::notWritten;
}

ClipboardWrite WriteClipboardImage(const QImage &image, QWidget &)
{
    assert(!image.isNull());
    const QImage opaque = image.convertToFormat(QImage::Format_RGB32);
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setImage(opaque);
    return clipboard->image().convertToFormat(QImage::Format_RGB32) == opaque ? ClipboardWrite::written
                                                                              : ClipboardWrite::notWritten;
}

} // namespace platform
