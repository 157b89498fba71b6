// A push button drawn as the window's default button at all times: a one-pixel dark frame all
// round, the button's raised bevel inside it, whether it has the focus or not. Qt's "Windows" style
// leaves room for that frame only around auto-default buttons, which QPushButton makes of buttons
// inside dialogs alone, and its frame falls a pixel short on the right and at the bottom, under
// the bevel.
#pragma once

#include <QPushButton>

class DefaultButton : public QPushButton {
    Q_OBJECT
public:
    explicit DefaultButton(QWidget *parent = nullptr);

protected:
    // While isDefault(), the style draws the bevel one pixel inside the button's edges.
    void initStyleOption(QStyleOptionButton *option) const override;
    // ... and the frame goes into that pixel, in the palette's shadow colour (dark shadow).
    void paintEvent(QPaintEvent *event) override;
};
