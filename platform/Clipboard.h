// The system clipboard as text, with the one failure the program reports: another program holding
// the clipboard open.
#pragma once

#include <QClipboard>
#include <QString>

#include <optional>

class QWidget;

namespace platform {

// The clipboard's text (empty when it holds none), or nullopt when the clipboard cannot be opened.
//   Windows: OpenClipboard and CF_UNICODETEXT; another program that holds the clipboard open makes
//   it fail. The attempt is repeated for about a tenth of a second, since a program that peeks at
//   the clipboard holds it for a moment only. There is no selection clipboard: empty.
//   Linux: Qt's clipboard in the given mode; X11 and Wayland have no lock to fail on.
std::optional<QString> ReadClipboardText(QClipboard::Mode mode);

// Puts the text on the clipboard, replacing what it held; false when the clipboard cannot be
// opened (as ReadClipboardText). `owner` is a window of the program, which the system records as
// the clipboard's owner.
bool WriteClipboardText(const QString &text, QWidget *owner);

} // namespace platform
