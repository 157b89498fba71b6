#include "CaptionText.h"

#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <optional>
#include <string>
#include <windows.h>

namespace platform {
namespace {

COLORREF ColourRef(const QColor &colour) { return RGB(colour.red(), colour.green(), colour.blue()); }

// The GDI font of a Qt font: the same face, pixel height, weight and decorations, and no smoothing
// where the Qt font asks for none (QFont::NoAntialias).
HFONT GdiFont(const QFont &font)
{
    const int pixels = QFontInfo(font).pixelSize();
    const std::wstring face = font.family().toStdWString();
    const DWORD quality = (font.styleStrategy() & QFont::NoAntialias) ? NONANTIALIASED_QUALITY : DEFAULT_QUALITY;
    return CreateFontW(-pixels, 0, 0, 0, static_cast<int>(font.weight()), font.italic(), font.underline(),
                       font.strikeOut(), DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, quality,
                       DEFAULT_PITCH, face.c_str());
}

// A 32-bit bitmap that GDI draws into and Qt reads, top row first, filled with one colour.
class GdiCanvas {
public:
    GdiCanvas(int width, int height, COLORREF fill) : width_(width), height_(height)
    {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void **>(&bits_), nullptr, 0);
        if (bitmap_ == nullptr)
            return;
        previous_ = SelectObject(dc_, bitmap_);
        const DWORD pixel = 0xFF000000u | (GetRValue(fill) << 16) | (GetGValue(fill) << 8) | GetBValue(fill);
        std::fill(bits_, bits_ + static_cast<std::size_t>(width) * static_cast<std::size_t>(height), pixel);
    }
    ~GdiCanvas()
    {
        if (bitmap_ != nullptr) {
            SelectObject(dc_, previous_);
            DeleteObject(bitmap_);
        }
        DeleteDC(dc_);
    }
    GdiCanvas(const GdiCanvas &) = delete;
    GdiCanvas &operator=(const GdiCanvas &) = delete;

    bool Valid() const { return bitmap_ != nullptr; }
    HDC Dc() const { return dc_; }
    // The pixels GDI drew, opaque, on a transparent ground: the pixels still of the fill colour
    // show what lies under them, as under a transparent static control, so that a caption that
    // runs into the next one covers none of its text. (GDI leaves the alpha byte of what it draws
    // as it likes: it is not read.)
    QImage DrawnPixels(COLORREF fill) const
    {
        GdiFlush();
        const DWORD ground = (GetRValue(fill) << 16) | (GetGValue(fill) << 8) | GetBValue(fill);
        QImage image(width_, height_, QImage::Format_ARGB32);
        for (int y = 0; y < height_; ++y) {
            const DWORD *source = bits_ + static_cast<std::size_t>(y) * width_;
            auto *target = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < width_; ++x) {
                const DWORD colour = source[x] & 0xFFFFFFu;
                target[x] = colour == ground ? 0u : 0xFF000000u | colour;
            }
        }
        return image;
    }
    // The rightmost column with a pixel other than `fill`, or -1.
    int LastColumnOtherThan(COLORREF fill) const
    {
        GdiFlush();
        const DWORD pixel = (GetRValue(fill) << 16) | (GetGValue(fill) << 8) | GetBValue(fill);
        for (int x = width_ - 1; x >= 0; --x)
            for (int y = 0; y < height_; ++y)
                if ((bits_[static_cast<std::size_t>(y) * width_ + x] & 0xFFFFFFu) != pixel)
                    return x;
        return -1;
    }

private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    DWORD *bits_ = nullptr;
};

// Draws the text with its cell's top-left corner at (x, 0); returns the advance and cell height.
SIZE DrawTextAt(HDC dc, HFONT font, int x, COLORREF colour, const std::wstring &text)
{
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent = {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    ExtTextOutW(dc, x, 0, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    SelectObject(dc, previous);
    return extent;
}

} // namespace

struct CaptionText::Private {
    // Kept for the caption's life: a device context to measure in, and the GDI font of the latest
    // Qt font, made again only when the font changes.
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = nullptr;
    QFont fontOf;

    // The latest measure, and the latest drawing with everything it was drawn from.
    QString measured;
    int width = -1;
    struct Drawing {
        QString text;
        QSize size;
        int x = 0;
        COLORREF colour = 0;
        COLORREF background = 0;
        QImage pixels;
    };
    std::optional<Drawing> drawing;

    ~Private()
    {
        if (font != nullptr)
            DeleteObject(font);
        DeleteDC(dc);
    }

    HFONT FontFor(const QFont &qtFont)
    {
        if (font == nullptr || !(qtFont == fontOf)) {
            if (font != nullptr)
                DeleteObject(font);
            font = GdiFont(qtFont);
            fontOf = qtFont;
            width = -1;
            drawing.reset();
        }
        return font;
    }

    SIZE Extent(const std::wstring &text)
    {
        const HGDIOBJ previous = SelectObject(dc, font);
        SIZE extent = {};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        SelectObject(dc, previous);
        return extent;
    }
};

CaptionText::CaptionText() : d_(std::make_unique<Private>()) {}
CaptionText::~CaptionText() = default;

int CaptionText::Width(const QFont &font, const QString &text)
{
    const HFONT gdiFont = d_->FontFor(font);
    if (d_->width >= 0 && d_->measured == text)
        return d_->width;
    const std::wstring characters = text.toStdWString();
    const SIZE extent = d_->Extent(characters);
    // Room on the right for whatever a glyph draws beyond the advance.
    const int room = std::max<int>(extent.cy, 8);
    int width = extent.cx;
    const GdiCanvas canvas(extent.cx + room, std::max<int>(extent.cy, 1), RGB(255, 255, 255));
    if (canvas.Valid()) {
        DrawTextAt(canvas.Dc(), gdiFont, 0, RGB(0, 0, 0), characters);
        width = std::max(width, canvas.LastColumnOtherThan(RGB(255, 255, 255)) + 1);
    }
    d_->measured = text;
    d_->width = width;
    return width;
}

void CaptionText::Draw(QPainter &painter, const QRect &box, Qt::Alignment alignment, const QFont &font,
                       const QColor &colour, const QColor &background, const QString &text)
{
    if (box.isEmpty())
        return;
    const HFONT gdiFont = d_->FontFor(font);
    const std::wstring characters = text.toStdWString();
    int x = 0;
    if (alignment & (Qt::AlignHCenter | Qt::AlignRight)) {
        const int advance = static_cast<int>(d_->Extent(characters).cx);
        x = (alignment & Qt::AlignHCenter) ? (box.width() - advance) / 2 : box.width() - advance;
    }
    const Private::Drawing wanted{text, box.size(), x, ColourRef(colour), ColourRef(background), {}};
    const Private::Drawing *kept = d_->drawing ? &*d_->drawing : nullptr;
    if (kept == nullptr || kept->text != wanted.text || kept->size != wanted.size || kept->x != wanted.x
        || kept->colour != wanted.colour || kept->background != wanted.background) {
        // Drawn on the background's colour, so that the edges of antialiased glyphs blend into it.
        const GdiCanvas canvas(box.width(), box.height(), wanted.background);
        if (!canvas.Valid())
            return;
        DrawTextAt(canvas.Dc(), gdiFont, x, wanted.colour, characters);
        d_->drawing = wanted;
        d_->drawing->pixels = canvas.DrawnPixels(wanted.background);
    }
    painter.drawImage(box.topLeft(), d_->drawing->pixels);
}

} // namespace platform
