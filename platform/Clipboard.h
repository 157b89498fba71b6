// The system clipboard as text or a picture, with the failures the program reports: another program holding the
// clipboard open, and a clipboard that would not take the text.
#pragma once

#include <QClipboard>
#include <QImage>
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

// How a write to the clipboard ended.
enum class ClipboardWrite {
    written,
    notOpened,  // another program holds the clipboard open; what it held is untouched
    notWritten, // the clipboard opened but did not take the text
};

// Puts the text on the clipboard in place of what it held, with the line ends the platform's
// programs expect, and says how it ended. `owner` is a widget of the program: the system records
// its window as the clipboard's owner.
//   Windows: CF_UNICODETEXT, every line ended by CR LF ("a\nb\r\n" -> "a\r\nb\r\n"); the system
//   makes CF_TEXT of it for 8-bit readers. The opening is tried as ReadClipboardText tries it. When
//   the text cannot be put there after the clipboard was emptied (no memory for it, or the system
//   refused it), the clipboard is left empty and the write is notWritten. The owner's own window is
//   never made native: the clipboard is opened for its top-level window.
//   Linux: Qt's clipboard, the line ends as given; notWritten when the clipboard does not hold the
//   text afterwards (the window system refused the selection).
ClipboardWrite WriteClipboardText(const QString &text, QWidget &owner);

// Puts the picture on the clipboard in place of what it held, opaque, as the platform's programs
// paste a picture, and says how it ended, as WriteClipboardText does.
//   Windows: CF_DIB, a bottom-up device-independent bitmap of 32 bits a pixel (BI_RGB, the alpha
//   byte 255), from which the system makes CF_BITMAP and CF_DIBV5 for the programs that ask for
//   those. The opening and the failures as for text: notOpened leaves what the clipboard held,
//   notWritten after it was emptied leaves it empty.
//   Linux: Qt's clipboard (image/png and the other image types Qt offers); notWritten when the
//   clipboard does not hold the picture afterwards.
// Precondition: the image is not null.
ClipboardWrite WriteClipboardImage(const QImage &image, QWidget &owner);

} // namespace platform
