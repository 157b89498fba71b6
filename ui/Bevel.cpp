#include "Bevel.h"

#include <QPainter>

Bevel::Bevel(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Bevel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect box = rect();
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    // Highlight first, shadow over it: the top-right and bottom-left corner pixels belong to the
    // shadow, as with a raised frame.
    painter.fillRect(box.left(), box.top(), box.width(), 1, light);
    painter.fillRect(box.left(), box.top(), 1, box.height(), light);
    painter.fillRect(box.right(), box.top(), 1, box.height(), shadow);
    painter.fillRect(box.left(), box.bottom(), box.width(), 1, shadow);
}
