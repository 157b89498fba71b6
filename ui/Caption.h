// A caption of the window: one line of plain text, drawn and measured the platform's way
// (platform/CaptionText.h): on Windows by GDI, as the system draws its own static text, so that no
// glyph loses a pixel that Qt's glyph cache cuts off; elsewhere by Qt, as a QLabel draws itself. It
// has no word wrap, rich text or access key, whatever is set on it: a caption of this window has
// none of them.
#pragma once

#include "CaptionText.h"

#include <QLabel>

class Caption : public QLabel {
    Q_OBJECT
public:
    explicit Caption(QWidget *parent = nullptr);

    // The width its text takes as drawn: the advance, or more where a glyph draws beyond it.
    int TextWidth() const;

protected:
    // The text at the top of the box, with the label's alignment, font, text colour and background.
    void paintEvent(QPaintEvent *event) override;

private:
    // What drawing and measuring made for the latest font and text, kept between paints.
    mutable platform::CaptionText text_;
};
