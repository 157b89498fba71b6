/*
 * Measures and draws a caption's line directly through Qt, so neither call depends on an earlier
 * one.
 */
#include "CaptionText.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>

namespace platform {

// Qt keeps its glyphs and metrics itself: nothing to keep here.
struct CaptionText::Private {};

CaptionText::CaptionText() = default;
CaptionText::~CaptionText() = default;

int CaptionText::Width(const QFont &font, const QString &text) { return QFontMetrics(font).horizontalAdvance(text); }

void CaptionText::Draw(QPainter &painter, const QRect &box, Qt::Alignment alignment, const QFont &font,
                       const QColor &colour, const QColor &, const QString &text)
{
    // Keeps the caller's font and pen from being changed for later painting.
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    // Vertical flags are masked out: Qt::AlignCenter becomes Qt::AlignHCenter | Qt::AlignTop.
    painter.drawText(box, int((alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop), text);
    painter.restore();
}

} // namespace platform
