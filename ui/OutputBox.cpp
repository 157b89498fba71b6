#include "OutputBox.h"

OutputBox::OutputBox(QWidget *parent) : QLineEdit(parent)
{
    setTextMargins(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    setReadOnly(true);
    setDragEnabled(false);
}

void OutputBox::SetUnit(const QString &unit) { unit_ = unit; }

void OutputBox::ShowText(const QString &text)
{
    setText(text);
    setCursorPosition(0);
    // Qt shows a tooltip over a disabled widget too, so the box needs nothing more for that.
    if (text.isEmpty())
        setToolTip(QString());
    else
        setToolTip(unit_.isEmpty() ? text : text + QLatin1Char(' ') + unit_);
}

void OutputBox::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    setCursorPosition(0); // a new width must not scroll the text either
}
