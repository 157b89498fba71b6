#include "DefaultButton.h"

#include <QPainter>
#include <QStyleOptionButton>

DefaultButton::DefaultButton(QWidget *parent) : QPushButton(parent) {}

void DefaultButton::initStyleOption(QStyleOptionButton *option) const
{
    QPushButton::initStyleOption(option);
    // AutoDefaultButton only makes the style keep the frame's width free around the bevel; the
    // window's own key handling decides what Enter does, not QPushButton's auto-default logic.
    if (isDefault())
        option->features |= QStyleOptionButton::DefaultButton | QStyleOptionButton::AutoDefaultButton;
}

void DefaultButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    if (!isDefault())
        return;
    QPainter painter(this);
    const QColor frame = palette().color(QPalette::Shadow);
    const int w = width();
    const int h = height();
    painter.fillRect(0, 0, w, 1, frame);
    painter.fillRect(0, h - 1, w, 1, frame);
    painter.fillRect(0, 0, 1, h, frame);
    painter.fillRect(w - 1, 0, 1, h, frame);
}
