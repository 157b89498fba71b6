// The modal message: a small window of our own with the text and an "OK" button, which the caller
// waits for. Also the application title that captions it and the error box.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <string_view>

namespace app {

// The build's TELESCOPE_TITLE: the taskbar entry, the main window and every box carry it.
QString ApplicationTitle();

// Shows `text` (8-bit, one byte one character, shown as Latin-1) under the application title and
// returns once the user has closed it: by the button, Enter or Esc without Shift/Ctrl/Alt, Space on
// the button, the close button or Alt+F4. Ctrl+C beeps and copies the message (MessageClipboardText).
// The program's other windows take no input meanwhile; afterwards the window that was active and its
// focused control get it back. Once the application is ending the message closes at once.
void ShowModalMessage(std::string_view text);

// Where the parts of a modal message go, in units of its font: cw is the average width of "A".."Z"
// and "a".."z" (their total width / 52, truncated), ch their height.
//   margins 2cw across and ch down; 10/8 ch between text and button; the button 14/8 ch high and
//   max(12.5 cw, width of "OK" + 8) wide, centred below the text; each value rounded to pixels.
struct MessageLayout {
    QRect text;
    QRect button;
    QSize client;
};
MessageLayout ComputeMessageLayout(int cw, int ch, QSize textSize, int okTextWidth);

// The top-left corner that centres `size` on `screen`, kept inside the screen's top-left corner.
QPoint CentredPosition(const QRect &screen, QSize size);

// The application is ending (a quit request, or the main window closed): every open modal message
// closes at once, as if cancelled, and any later one closes at once too.
void EndModalMessages();
// Test seam: whether EndModalMessages has run.
bool ApplicationEnding();

} // namespace app
