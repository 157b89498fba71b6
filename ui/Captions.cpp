/*
 * Takes over the painting of plain QLabel objects from outside, without a subclass: one event
 * filter, shared by the form's labels, catches their paint events and draws from each label's own
 * properties.
 */
#include "Captions.h"

#include "CaptionText.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace ui {
namespace {

// Paints a label's text in place of the label.
class CaptionPainter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *label = qobject_cast<QLabel *>(watched);
        if (label == nullptr || event->type() != QEvent::Paint)
            return QObject::eventFilter(watched, event);
        QPainter painter(label);
        const QPalette &palette = label->palette();
        platform::DrawCaptionText(painter, label->contentsRect(), label->alignment(), label->font(),
                                  palette.color(label->foregroundRole()), palette.color(label->backgroundRole()),
                                  label->text());
        // Stops the event here; passed on, it would let QLabel paint its text a second time over
        // this one.
        return true;
    }
};

} // namespace

void DrawCaptionsThePlatformWay(QWidget &form)
{
    // The form owns the filter. Only labels that exist at this call get it.
    auto *painter = new CaptionPainter(&form);
    for (QLabel *label : form.findChildren<QLabel *>())
        label->installEventFilter(painter);
}

} // namespace ui
