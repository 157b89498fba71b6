// The program's one way to put text or a picture on the clipboard: the results, the field's copy
// and cut, the modal message's Ctrl+C and the telescope's picture all go through it, so that each
// failure is reported alike.
#pragma once

#include <QString>

class QImage;
class QWidget;

namespace ui {

// Puts the text on the clipboard as the platform writes it (platform::WriteClipboardText, which
// gives each line the platform's line end) for the window of `owner`. Raises calc::Exception
// "Cannot open clipboard" when another program holds the clipboard (what it held stays), and
// "Cannot write to the clipboard" when it opened but did not take the text.
void CopyToClipboard(const QString &text, QWidget &owner);

// The same for a picture (platform::WriteClipboardImage), with the same errors.
void CopyToClipboard(const QImage &image, QWidget &owner);

} // namespace ui
