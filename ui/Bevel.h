// A one-pixel outline of its box that reads as a slim raised bar: left and top edges in the 3D
// highlight colour, right and bottom edges in the shadow colour, the inside left to the parent.
#pragma once

#include <QWidget>

class Bevel : public QWidget {
    Q_OBJECT
public:
    explicit Bevel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
