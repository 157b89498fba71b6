#include "Clipboard.h"

#include <QGuiApplication>

namespace platform {

std::optional<QString> ReadClipboardText(QClipboard::Mode mode)
{
    return QGuiApplication::clipboard()->text(mode);
}

bool WriteClipboardText(const QString &text, QWidget *)
{
    QGuiApplication::clipboard()->setText(text);
    return true;
}

} // namespace platform
