#include "CaptionText.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>

namespace platform {

int CaptionTextWidth(const QFont &font, const QString &text) { return QFontMetrics(font).horizontalAdvance(text); }

void DrawCaptionText(QPainter &painter, const QRect &box, Qt::Alignment alignment, const QFont &font,
                     const QColor &colour, const QColor &, const QString &text)
{
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, int((alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop), text);
    painter.restore();
}

} // namespace platform
