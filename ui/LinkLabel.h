// A caption that reports a click: the left button pressed on it and released inside its box. A
// double-click counts once, for its first click. It never takes the focus, keeps the arrow pointer
// and draws its text in the palette's link colour.
#pragma once

#include "Caption.h"

class LinkLabel : public Caption {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool pressed_ = false;
};
