#include "CopyToClipboard.h"

#include "Clipboard.h"
#include "Errors.h"

namespace ui {

void CopyToClipboard(const QString &text, QWidget &owner)
{
    switch (platform::WriteClipboardText(text, owner)) {
    case platform::ClipboardWrite::written:
        return;
    case platform::ClipboardWrite::notOpened:
        calc::Raise<calc::Exception>(calc::kCannotOpenClipboard);
    case platform::ClipboardWrite::notWritten:
        calc::Raise<calc::Exception>(calc::kCannotWriteClipboard);
    }
}

} // namespace ui
