#include "Unit1.h"

#include "BuildSettings.h"
#include "Captions.h"
#include "LayoutScaling.h"
#include "AppHooks.h"
#include "WebAddress.h"
#include "ui_Unit1.h"

#include <QKeyEvent>

TForm1 *Form1 = nullptr;

namespace {

QString FromFieldText(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TForm1::TForm1(QWidget *parent) : QWidget(parent), ui_(std::make_unique<Ui::TForm1>())
{
    ui_->setupUi(this);
    ui::ApplyStoredFonts(*this);

    for (MaskedDigitField *input : {ui_->edDB, ui_->edDK, ui_->edOSB, ui_->edOSK}) {
        input->SetText(input->property("storedText").toString().toStdString());
        input->installEventFilter(this);
    }
    ui_->Button1->installEventFilter(this);

    ui_->Label23->setText(QString::fromUtf8(ui::kCreditLine));
    ui_->Label24->setText(QString::fromUtf8(ui::kWebAddress));
    ui::DrawCaptionsThePlatformWay(*this);
    ui::FitSelfSizingLabels(*this);

    // Each result's unit is the caption right of its box; the two ratios have none.
    ui_->edFRB->SetUnit(ui_->Label8->text());
    ui_->edFRK->SetUnit(ui_->Label7->text());
    ui_->edUT->SetUnit(ui_->Label10->text());
    ui_->edPZV->SetUnit(ui_->Label16->text());
    ui_->edRST->SetUnit(ui_->Label18->text());

    connect(ui_->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui_->Label24, &LinkLabel::clicked, this, &TForm1::Label24Click);
    ui_->Button1->setFocus(); // the first control in tab order, focused when first activated
}

TForm1::~TForm1() = default;

std::string TForm1::FieldText(calc::Field field) const
{
    switch (field) {
    case calc::Field::edDB: return ui_->edDB->Text();
    case calc::Field::edDK: return ui_->edDK->Text();
    case calc::Field::edOSB: return ui_->edOSB->Text();
    case calc::Field::edOSK: return ui_->edOSK->Text();
    case calc::Field::edFRB: return ui_->edFRB->text().toLatin1().toStdString();
    case calc::Field::edFRK: return ui_->edFRK->text().toLatin1().toStdString();
    case calc::Field::edUT: return ui_->edUT->text().toLatin1().toStdString();
    case calc::Field::edPZV: return ui_->edPZV->text().toLatin1().toStdString();
    case calc::Field::edRST: return ui_->edRST->text().toLatin1().toStdString();
    case calc::Field::edOO: return ui_->edOO->text().toLatin1().toStdString();
    case calc::Field::edSS: return ui_->edSS->text().toLatin1().toStdString();
    }
    return {};
}

void TForm1::SetFieldText(calc::Field field, std::string_view text)
{
    switch (field) {
    case calc::Field::edDB: ui_->edDB->SetText(text); break;
    case calc::Field::edDK: ui_->edDK->SetText(text); break;
    case calc::Field::edOSB: ui_->edOSB->SetText(text); break;
    case calc::Field::edOSK: ui_->edOSK->SetText(text); break;
    case calc::Field::edFRB: ui_->edFRB->ShowText(FromFieldText(text)); break;
    case calc::Field::edFRK: ui_->edFRK->ShowText(FromFieldText(text)); break;
    case calc::Field::edUT: ui_->edUT->ShowText(FromFieldText(text)); break;
    case calc::Field::edPZV: ui_->edPZV->ShowText(FromFieldText(text)); break;
    case calc::Field::edRST: ui_->edRST->ShowText(FromFieldText(text)); break;
    case calc::Field::edOO: ui_->edOO->ShowText(FromFieldText(text)); break;
    case calc::Field::edSS: ui_->edSS->ShowText(FromFieldText(text)); break;
    }
}

void TForm1::ShowModalMessage(std::string_view text) { ui::ShowMessage(text); }

QString TForm1::LinkAddress()
{
    QString address = QString::fromUtf8(ui::kWebAddress);
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    return address;
}

void TForm1::Button1Click()
{
    ui::RunGuarded([this] { calc::Button1Click(*this); });
}

void TForm1::Label24Click()
{
    // Whether a browser opened is none of the window's business.
    ui::RunGuarded([this] { platform::OpenWebAddress(LinkAddress(), this); });
}

bool TForm1::HandleWindowKey(QWidget *focus, QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool arrow = event->key() == Qt::Key_Right || event->key() == Qt::Key_Down ||
                       event->key() == Qt::Key_Left || event->key() == Qt::Key_Up;
    if (modifiers & Qt::AltModifier) {
        // With Alt held the window acts on no key. Enter is still taken, or the focused button
        // would click itself; so are the arrows on the button, which claims none of them, or
        // QPushButton would move the focus by itself.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            return true;
        return arrow && focus == ui_->Button1;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Every key-down clicks, automatic repeat included; with Shift or Ctrl nothing happens,
        // and the focused button must not click itself either.
        if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier)))
            ui_->Button1->click();
        return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Up:
        // The inputs keep their arrows; on the button they move to the next or previous control.
        if (focus != ui_->Button1)
            return false;
        focusNextPrevChild(event->key() == Qt::Key_Right || event->key() == Qt::Key_Down);
        return true;
    default:
        return false;
    }
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress)
        return HandleWindowKey(qobject_cast<QWidget *>(watched), static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    // Keys that reach the window itself, when no control has the focus.
    if (!HandleWindowKey(nullptr, event))
        QWidget::keyPressEvent(event);
}
