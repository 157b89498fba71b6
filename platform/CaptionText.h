// A caption's one line of text as the platform's own controls draw it, and the width it takes.
#pragma once

#include <QString>
#include <Qt>

#include <memory>

class QColor;
class QFont;
class QPainter;
class QRect;

namespace platform {

// Measures and draws the text of one caption. It keeps what it made for the latest font and text
// (Windows: the GDI font, a device context to measure in, the width and the drawn pixels), so that
// a caption that paints again with nothing changed makes nothing anew.
class CaptionText {
public:
    CaptionText();
    ~CaptionText();
    CaptionText(const CaptionText &) = delete;
    CaptionText &operator=(const CaptionText &) = delete;

    // The width in pixels that Draw takes for the text in the font: the advance of the text, or
    // more where a glyph is drawn beyond it.
    //   Windows: GDI's advance (GetTextExtentPoint32W) and the last pixel GDI draws. Wine's Tahoma
    //   at 14 px draws "m", 11 pixels of advance, over pixels 1 to 11.
    //   Linux: Qt's advance (QFontMetrics::horizontalAdvance), which Qt's drawing keeps within.
    int Width(const QFont &font, const QString &text);

    // Draws the text on one line into `box`, at its top, aligned left, centred or right as
    // `alignment` says, in `colour` on `background`.
    //   Windows: GDI draws it (ExtTextOutW) on the background colour as the system's own static
    //   text is drawn (unsmoothed for a font with QFont::NoAntialias), and the painter draws the
    //   pixels GDI changed; the others stay transparent. Qt's own glyph cache sizes each glyph's image by the glyph's outline metrics
    //   (GetGlyphOutline) and cuts off what GDI draws beyond them: under Wine the last stem of "m"
    //   in Tahoma at 14 px.
    //   Linux: the painter draws it with Qt, as a QLabel does.
    void Draw(QPainter &painter, const QRect &box, Qt::Alignment alignment, const QFont &font, const QColor &colour,
              const QColor &background, const QString &text);

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

} // namespace platform
