/*
 * Hands text or a picture to the platform's clipboard writer and turns the outcome it returns into
 * the program's own exceptions, so that both overloads fail with the same two errors and return
 * quietly on success.
 */
#include "CopyToClipboard.h"

#include "Clipboard.h"
#include "Errors.h"

namespace ui {
namespace {

void RaiseUnlessWritten(platform::ClipboardWrite write)
{
    switch (write) {
    case platform::ClipboardWrite::written:
        return;
    case platform::ClipboardWrite::notOpened:
        calc::Raise<calc::Exception>(calc::kCannotOpenClipboard);
    case platform::ClipboardWrite::notWritten:
        calc::Raise<calc::Exception>(calc::kCannotWriteClipboard);
    }
}

} // namespace

void CopyToClipboard(const QString &text, QWidget &owner) { RaiseUnlessWritten(platform::WriteClipboardText(text, owner)); }

void CopyToClipboard(const QImage &image, QWidget &owner) { RaiseUnlessWritten(platform::WriteClipboardImage(image, owner)); }

} // namespace ui
