/*
 * Measuring and painting go through one text_ with the label's current font and text, so a width
 * asked for between paints fits what the next paint draws.
 */
#include "Caption.h"

#include <QPainter>

Caption::Caption(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

int Caption::TextWidth() const { return text_.Width(font(), text()); }

void Caption::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &colours = palette();
    text_.Draw(painter, contentsRect(), alignment(), font(), colours.color(foregroundRole()),
               colours.color(backgroundRole()), text());
}
