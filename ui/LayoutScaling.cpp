#include "LayoutScaling.h"

#include "Caption.h"

#include <QFontMetrics>
#include <QFrame>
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
    if (qobject_cast<const Caption *>(&widget) == nullptr)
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

// The stored references of a form: the resolution and window font cell height the layout was
// made for, and the window font's stored pixel height. A form that carries no font height of its
// own has its font as stored until its first scaling, which keeps that height in the form
// (RememberStoredLayout): every later scaling starts from it, never from the font the last one set.
struct References {
    int pixelsPerInch;
    int textHeight;
    int fontPixels;
};

References ReferencesOf(const QWidget &form)
{
    const References stored = {IntProperty(form, kPixelsPerInch, kStoredPixelsPerInch),
                               IntProperty(form, kTextHeight, kStoredTextHeight),
                               IntProperty(form, kFontPixelHeight, form.font().pixelSize())};
    // A font given in points has no pixel height (-1) to scale from.
    assert(stored.fontPixels > 0);
    return stored;
}

// The window font's pixel height at a resolution: the stored one scaled by it.
int FormFontPixels(const References &stored, int pixelsPerInch)
{
    return pixelsPerInch == stored.pixelsPerInch ? stored.fontPixels
                                                 : ScaleRounded(stored.fontPixels, pixelsPerInch, stored.pixelsPerInch);
}

// The cell height H of the window font at a resolution, without touching the form.
int CellHeightAt(const QWidget &form, const References &stored, int pixelsPerInch)
{
    QFont font = form.font();
    font.setPixelSize(FormFontPixels(stored, pixelsPerInch));
    return TextCellHeight(font);
}

// Gives a control its font and place for the cell height h, from its stored font and geometry, each
// set once.
void PlaceControl(QWidget &control, int h, const References &stored, int pixelsPerInch)
{
    const bool scaled = h != stored.textHeight;
    if (HasOwnFont(control)) {
        // The own font is stored in pixels but scaled in points, as the layout's platform does.
        const int storedPixels = control.property(kFontPixelHeight).toInt();
        int pixels = storedPixels;
        if (scaled) {
            const int points = ScaleRounded(storedPixels, kPointsPerInch, pixelsPerInch);
            pixels = ScaleRounded(ScaleRounded(points, h, stored.textHeight), pixelsPerInch, kPointsPerInch);
        }
        if (control.font().pixelSize() != pixels)
            SetPixelHeight(control, pixels);
    }

    const QVariant storedGeometry = control.property(kStoredGeometry);
    if (!storedGeometry.isValid())
        return; // placed by a Qt layout
    QRect place = storedGeometry.toRect();
    if (scaled) {
        const int left = ScaleRounded(place.left(), h, stored.textHeight);
        const int top = ScaleRounded(place.top(), h, stored.textHeight);
        place = QRect(left, top, ScaleRounded(place.left() + place.width(), h, stored.textHeight) - left,
                      ScaleRounded(place.top() + place.height(), h, stored.textHeight) - top);
        if (qobject_cast<QLineEdit *>(&control) != nullptr)
            place.setHeight(TextCellHeight(control.font()) + kEditFrameHeight);
    }
    if (IsSelfSizingLabel(control))
        place.setSize(QSize(static_cast<Caption &>(control).TextWidth(), TextCellHeight(control.font())));
    control.setGeometry(place);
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

// The layout as stored (and its captions fitted), kept in the form at the first scaling, so that
// each scaling starts from it rather than from the last: the places, the client size, and the
// window font's height where the form carries none.
void RememberStoredLayout(QWidget &form)
{
    if (form.property(kStoredClientSize).isValid())
        return;
    form.setProperty(kStoredClientSize, form.size());
    if (!HasOwnFont(form))
        form.setProperty(kFontPixelHeight, ReferencesOf(form).fontPixels);
    ForEachControl(form, [](QWidget &control) {
        if (!PlacedByLayout(control))
            control.setProperty(kStoredGeometry, control.geometry());
    });
}

QSize StoredClientSize(const QWidget &form)
{
    const QVariant stored = form.property(kStoredClientSize);
    return stored.isValid() ? stored.toSize() : form.size();
}

QSize ClientSizeFor(const QWidget &form, int h, const References &stored)
{
    const QSize client = StoredClientSize(form);
    if (h == stored.textHeight)
        return client;
    // The client area as a control at (0, 0): its far edges scale like any other.
    return QSize(ScaleRounded(client.width(), h, stored.textHeight), ScaleRounded(client.height(), h, stored.textHeight));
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
    auto *caption = qobject_cast<Caption *>(&widget);
    if (caption == nullptr)
        return;
    caption->resize(caption->TextWidth(), TextCellHeight(caption->font()));
}

void FitSelfSizingLabels(QWidget &form)
{
    for (Caption *label : form.findChildren<Caption *>()) {
        if (IsSelfSizingLabel(*label))
            FitLabelToText(*label);
    }
}

QSize ScaledClientSize(const QWidget &form, int pixelsPerInch)
{
    assert(pixelsPerInch > 0);
    const References stored = ReferencesOf(form);
    return ClientSizeFor(form, CellHeightAt(form, stored, pixelsPerInch), stored);
}

QSize LayOutControls(QWidget &form, int pixelsPerInch)
{
    assert(pixelsPerInch > 0);
    RememberStoredLayout(form);
    const References stored = ReferencesOf(form);
    const int pixels = FormFontPixels(stored, pixelsPerInch);
    if (form.font().pixelSize() != pixels)
        SetPixelHeight(form, pixels);
    const int h = TextCellHeight(form.font());
    form.setProperty(kLayoutScaled, h != stored.textHeight);
    ForEachControl(form, [&](QWidget &control) { PlaceControl(control, h, stored, pixelsPerInch); });
    return ClientSizeFor(form, h, stored);
}

double LayoutScale(const QWidget &form)
{
    return static_cast<double>(TextCellHeight(form.font())) / ReferencesOf(form).textHeight;
}

int ScaleStoredLayout(QWidget &form, int pixelsPerInch)
{
    form.resize(LayOutControls(form, pixelsPerInch));
    return TextCellHeight(form.font());
}

} // namespace ui
