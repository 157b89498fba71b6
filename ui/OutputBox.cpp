#include "OutputBox.h"

OutputBox::OutputBox(QWidget *parent) : QLineEdit(parent)
{
    setTextMargins(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    setReadOnly(true);
    setDragEnabled(false);
}

void OutputBox::ShowText(const QString &text)
{
    setText(text);
    setCursorPosition(0);
}

void OutputBox::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    setCursorPosition(0); // a new width must not scroll the text either
}
