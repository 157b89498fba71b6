#include "LayoutScaling.h"

#include "CaptionText.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRawFont>
#include <QVariant>
#include <QWidget>
#include <QtEndian>

#include <cassert>
#include <cmath>
#include <cstdlib>

namespace ui {
namespace {

const char *const kPixelsPerInch = "PixelsPerInch";
const char *const kTextHeight = "TextHeight";
const char *const kFontPixelHeight = "fontPixelHeight";
const char *const kAutoSize = "autoSize";
const char *const kLayoutScaled = "layoutScaled";
// The geometry a control had before the layout was first scaled, and the form's client size then.
const char *const kStoredGeometry = "storedGeometry";
const char *const kStoredClientSize = "storedClientSize";

// Offsets in the OS/2 table (big-endian): usWinAscent and usWinDescent, present in every version.
constexpr int kOs2WinAscent = 74;
constexpr int kOs2WinDescent = 76;
constexpr int kOs2MinimumSize = 78;

// An edit box is as high as its font's cell plus its sunken frame, two pixels on each side and two
// more of inner border.
constexpr int kEditFrameHeight = 8;

int IntProperty(const QWidget &widget, const char *name, int fallback)
{
    const QVariant value = widget.property(name);
    return value.isValid() ? value.toInt() : fallback;
}

bool HasOwnFont(const QWidget &widget) { return widget.property(kFontPixelHeight).isValid(); }

bool IsSelfSizingLabel(const QWidget &widget)
{
    if (qobject_cast<const QLabel *>(&widget) == nullptr)
        return false;
    const QVariant autoSize = widget.property(kAutoSize);
    return !autoSize.isValid() || autoSize.toBool();
}

void SetPixelHeight(QWidget &widget, int pixels)
{
    QFont font = widget.font();
    font.setPixelSize(pixels);
    widget.setFont(font);
}

void ScaleControl(QWidget &control, int h, int storedTextHeight, int pixelsPerInch)
{
    const QRect stored = control.geometry();
    const int left = ScaleRounded(stored.left(), h, storedTextHeight);
    const int top = ScaleRounded(stored.top(), h, storedTextHeight);
    const int width = ScaleRounded(stored.left() + stored.width(), h, storedTextHeight) - left;
    int height = ScaleRounded(stored.top() + stored.height(), h, storedTextHeight) - top;

    if (HasOwnFont(control)) {
        // The own font is stored in pixels but scaled in points, as the layout's platform does.
        const int storedPixels = control.property(kFontPixelHeight).toInt();
        const int points = ScaleRounded(storedPixels, kPointsPerInch, pixelsPerInch);
        const int scaledPoints = ScaleRounded(points, h, storedTextHeight);
        SetPixelHeight(control, ScaleRounded(scaledPoints, pixelsPerInch, kPointsPerInch));
    }
    if (qobject_cast<QLineEdit *>(&control) != nullptr)
        height = TextCellHeight(control.font()) + kEditFrameHeight;

    control.setGeometry(left, top, width, height);
    if (IsSelfSizingLabel(control))
        FitLabelToText(control);
}

// Every control inside the form at every depth: containers are plain widgets and frames; the
// children of a control (an edit box's own parts) are the control's business.
template <class Visit> void ForEachControl(QWidget &parent, const Visit &visit)
{
    for (QObject *child : parent.children()) {
        auto *control = qobject_cast<QWidget *>(child);
        if (control == nullptr || control->isWindow())
            continue;
        visit(*control);
        const QMetaObject *kind = control->metaObject();
        if (kind == &QWidget::staticMetaObject || kind == &QFrame::staticMetaObject)
            ForEachControl(*control, visit);
    }
}

// A control whose place a Qt layout keeps (the panel that fills the client area) has none stored.
bool PlacedByLayout(const QWidget &control)
{
    const QLayout *layout = control.parentWidget() != nullptr ? control.parentWidget()->layout() : nullptr;
    return layout != nullptr && layout->indexOf(&control) >= 0;
}

// The layout as stored (and its captions fitted) before any scaling: kept at the first scaling and
// put back before every later one, so that each starts from the stored layout, not from the last.
void RestoreStoredLayout(QWidget &form)
{
    if (!form.property(kStoredClientSize).isValid()) {
        form.setProperty(kStoredClientSize, form.size());
        ForEachControl(form, [](QWidget &control) {
            if (!PlacedByLayout(control))
                control.setProperty(kStoredGeometry, control.geometry());
        });
        return;
    }
    ApplyStoredFonts(form);
    ForEachControl(form, [](QWidget &control) {
        const QVariant stored = control.property(kStoredGeometry);
        if (stored.isValid())
            control.setGeometry(stored.toRect());
    });
    form.resize(form.property(kStoredClientSize).toSize());
}

} // namespace

int ScaleRounded(int value, int numerator, int denominator)
{
    assert(denominator > 0);
    const long long product = static_cast<long long>(value) * numerator;
    const long long magnitude = (std::llabs(product) * 2 + denominator) / (2LL * denominator);
    return static_cast<int>(product < 0 ? -magnitude : magnitude);
}

int TextCellHeight(const QFont &font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.isValid() ? raw.fontTable("OS/2") : QByteArray();
    if (os2.size() < kOs2MinimumSize || raw.unitsPerEm() <= 0)
        return QFontMetrics(font).height();
    const auto *table = reinterpret_cast<const uchar *>(os2.constData());
    const int ascent = qFromBigEndian<quint16>(table + kOs2WinAscent);
    const int descent = qFromBigEndian<quint16>(table + kOs2WinDescent);
    const int unitsPerEm = static_cast<int>(std::lround(raw.unitsPerEm()));
    const int pixels = static_cast<int>(std::lround(raw.pixelSize()));
    return ScaleRounded(ascent, pixels, unitsPerEm) + ScaleRounded(descent, pixels, unitsPerEm);
}

void ApplyStoredFonts(QWidget &form)
{
    if (HasOwnFont(form))
        SetPixelHeight(form, form.property(kFontPixelHeight).toInt());
    for (QWidget *control : form.findChildren<QWidget *>()) {
        if (HasOwnFont(*control))
            SetPixelHeight(*control, control->property(kFontPixelHeight).toInt());
    }
}

void FitLabelToText(QWidget &widget)
{
    auto *label = qobject_cast<QLabel *>(&widget);
    if (label == nullptr)
        return;
    label->resize(platform::CaptionTextWidth(label->font(), label->text()), TextCellHeight(label->font()));
}

void FitSelfSizingLabels(QWidget &form)
{
    for (QLabel *label : form.findChildren<QLabel *>()) {
        if (IsSelfSizingLabel(*label))
            FitLabelToText(*label);
    }
}

int ScaleStoredLayout(QWidget &form, int pixelsPerInch)
{
    assert(pixelsPerInch > 0);
    const int storedPixelsPerInch = IntProperty(form, kPixelsPerInch, kStoredPixelsPerInch);
    const int storedTextHeight = IntProperty(form, kTextHeight, kStoredTextHeight);
    const int storedFontPixels = IntProperty(form, kFontPixelHeight, form.font().pixelSize());

    RestoreStoredLayout(form);
    if (pixelsPerInch != storedPixelsPerInch)
        SetPixelHeight(form, ScaleRounded(storedFontPixels, pixelsPerInch, storedPixelsPerInch));

    const int h = TextCellHeight(form.font());
    form.setProperty(kLayoutScaled, h != storedTextHeight);
    if (h != storedTextHeight) {
        ForEachControl(form, [&](QWidget &control) { ScaleControl(control, h, storedTextHeight, pixelsPerInch); });
        // The client area as a control at (0, 0): its far edges scale like any other.
        form.resize(ScaleRounded(form.width(), h, storedTextHeight),
                    ScaleRounded(form.height(), h, storedTextHeight));
    }
    return h;
}

} // namespace ui
