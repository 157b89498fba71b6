#include "Unit1.h"

#include "BuildSettings.h"
#include "CopyToClipboard.h"
#include "LayoutScaling.h"
#include "AppHooks.h"
#include "NumberText.h"
#include "ResultsText.h"
#include "ResultsWording.h"
#include "SchemeWindow.h"
#include "TelescopeDrawing.h"
#include "WebAddress.h"
#include "ui_Unit1.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace {

// Where each field is on the window: its box (an input or a result) and the label that shows its
// unit (none for the two ratios). The caption is the core's (calc::FieldCaption), shared with the
// web page. Every way between a field and the window goes through this table.
struct FieldPlace {
    calc::Field field;
    MaskedDigitField *Ui_TForm1::*input; // exactly one of input and output is set
    OutputBox *Ui_TForm1::*output;
    Caption *Ui_TForm1::*unit;
};

using enum calc::Field;
using U = Ui_TForm1;

constexpr FieldPlace kFieldPlaces[] = {
    {edDB, &U::edDB, nullptr, &U::Label11},
    {edDK, &U::edDK, nullptr, &U::Label12},
    {edOSB, &U::edOSB, nullptr, &U::Label13},
    {edOSK, &U::edOSK, nullptr, &U::Label14},
    {edFRB, nullptr, &U::edFRB, &U::Label8},
    {edFRK, nullptr, &U::edFRK, &U::Label7},
    {edUT, nullptr, &U::edUT, &U::Label10},
    {edPZV, nullptr, &U::edPZV, &U::Label16},
    {edRST, nullptr, &U::edRST, &U::Label18},
    {edOO, nullptr, &U::edOO, nullptr},
    {edSS, nullptr, &U::edSS, nullptr},
};

constexpr bool WellFormed()
{
    if (std::size(kFieldPlaces) != calc::kFieldCount)
        return false;
    for (std::size_t i = 0; i < std::size(kFieldPlaces); ++i) {
        const FieldPlace &place = kFieldPlaces[i];
        if (static_cast<std::size_t>(place.field) != i || (place.input == nullptr) == (place.output == nullptr))
            return false;
    }
    return true;
}
static_assert(WellFormed(), "one row per field, in the order of calc::Field, each with one box");

const FieldPlace &PlaceOf(calc::Field field) { return kFieldPlaces[static_cast<std::size_t>(field)]; }

} // namespace

TForm1::TForm1(QWidget *parent) : QWidget(parent), ui_(std::make_unique<Ui::TForm1>())
{
    ui_->setupUi(this);
    setWindowTitle(QString::fromUtf8(ui::kApplicationTitle));
    ui::ApplyStoredFonts(*this);

    for (const FieldPlace &place : kFieldPlaces) {
        const QString unit = place.unit != nullptr ? (ui_.get()->*place.unit)->text() : QString();
        QWidget *box = nullptr;
        if (place.input != nullptr) {
            MaskedDigitField *input = ui_.get()->*place.input;
            input->SetText(calc::InitialText(place.field));
            input->installEventFilter(this);
            box = input;
        } else {
            // The tooltip names the unit shown right of the box.
            (ui_.get()->*place.output)->SetUnit(unit);
            box = ui_.get()->*place.output;
        }
        // What a screen reader names the box: the caption and the unit as the window shows them.
        box->setAccessibleName(QString::fromStdString(calc::FieldAccessibleName(place.field, unit.toStdString())));
    }
    ui_->Button1->installEventFilter(this);

    ui_->Label23->setText(QString::fromUtf8(ui::kCreditLine));
    ui_->Label24->setText(QString::fromUtf8(ui::kWebAddress));
    ui::FitSelfSizingLabels(*this);

    resultsMenu_ = new QMenu(this);
    resultsMenu_->setObjectName(QStringLiteral("resultsMenu"));
    copyResults_ = ui_->copyResults; // the menu's entries, kept in the stored form
    showScheme_ = ui_->showScheme;
    resultsMenu_->addAction(copyResults_);
    resultsMenu_->addAction(showScheme_);
    copyResults_->setEnabled(false);
    connect(copyResults_, &QAction::triggered, this, &TForm1::CopyResults);
    connect(showScheme_, &QAction::triggered, this, &TForm1::ShowScheme);

    connect(ui_->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui_->Label24, &LinkLabel::clicked, this, &TForm1::Label24Click);
    ui_->Button1->setFocus(); // the first control in tab order, focused when first activated
}

TForm1::~TForm1() = default;

std::string TForm1::FieldText(calc::Field field) const
{
    const FieldPlace &place = PlaceOf(field);
    if (place.input != nullptr)
        return (ui_.get()->*place.input)->Text();
    return (ui_.get()->*place.output)->text().toLatin1().toStdString();
}

void TForm1::SetFieldText(calc::Field field, std::string_view text)
{
    const FieldPlace &place = PlaceOf(field);
    if (place.input != nullptr)
        (ui_.get()->*place.input)->SetText(text);
    else
        (ui_.get()->*place.output)->ShowText(ui::FromFieldText(text));
}

void TForm1::ShowModalMessage(std::string_view text) { ui::ShowMessage(text); }

QString TForm1::WorkingText(calc::Field result, const calc::Working &working) const
{
    const FieldPlace &place = PlaceOf(result);
    return ui::WorkingLine(working, calc::WorkingEndsWithUnit(result) ? (ui_.get()->*place.unit)->text() : QString());
}

void TForm1::RecordWorking(calc::Field result, calc::Working working)
{
    (ui_.get()->*PlaceOf(result).output)->ShowWorking({WorkingText(result, working)});
}

void TForm1::ExplainMagnification()
{
    const std::optional<calc::Working> &working = latestRun_.workings[static_cast<std::size_t>(calc::Field::edUT)];
    if (!working || !latestRun_.useful)
        return;
    QStringList lines{WorkingText(calc::Field::edUT, *working)};
    lines += ui::UsefulMagnificationLines(*latestRun_.useful);
    (ui_.get()->*PlaceOf(calc::Field::edUT).output)->ShowWorking(lines);
}

QString TForm1::CopiedText() const
{
    if (!latestRun_.WroteAny())
        return {};
    QList<ui::CopiedRow> rows;
    for (const FieldPlace &place : kFieldPlaces) {
        const auto index = static_cast<std::size_t>(place.field);
        const QString unit = place.unit != nullptr ? (ui_.get()->*place.unit)->text() : QString();
        // The inputs as the calculation read them, and only the results it wrote.
        if (place.input != nullptr || latestRun_.Wrote(place.field))
            rows.append({QString::fromUtf8(calc::FieldCaption(place.field)), ui::FromFieldText(latestRun_.texts[index]), unit});
    }
    return ui::CopiedResultsText(windowTitle(), rows, latestRun_.useful, latestRun_.quantities, ui_->Label10->text());
}

void TForm1::CopyResults()
{
    const QString text = CopiedText();
    if (!text.isEmpty())
        ui::RunGuarded([&] { ui::CopyToClipboard(text, *this); });
}

void TForm1::ShowResultsMenu(QPoint globalPos)
{
    // The platform may announce one key press both as a key and as a context-menu request.
    if (resultsMenu_->isVisible())
        return;
    copyResults_->setEnabled(!CopiedText().isEmpty());
    resultsMenu_->popup(globalPos);
}

QPoint TForm1::KeyboardMenuPlace() const
{
    const QWidget *button = ui_->Button1;
    return button->mapToGlobal(QPoint(0, button->height()));
}

void TForm1::contextMenuEvent(QContextMenuEvent *event)
{
    // Every request outside the inputs ends here: captions, the bevel and the panel leave it to
    // their parent, and Qt passes it on from a disabled box as it does all input there. The
    // inputs keep their own menu.
    ShowResultsMenu(event->reason() == QContextMenuEvent::Mouse ? event->globalPos() : KeyboardMenuPlace());
    event->accept();
}

QString TForm1::LinkAddress()
{
    QString address = QString::fromUtf8(ui::kWebAddress);
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    return address;
}

void TForm1::Button1Click()
{
    // The boxes keep what earlier calculations wrote, but only what this one writes is explained
    // and copied: a result left from before would not follow from the inputs it is shown with.
    latestRun_ = {};
    for (const FieldPlace &place : kFieldPlaces)
        if (place.output != nullptr)
            (ui_.get()->*place.output)->ForgetWorking();

    ui::RunGuarded([this] {
        latestRun_ = calc::RecordRun(*this);
        if (latestRun_.error)
            std::rethrow_exception(latestRun_.error);
    });
    ExplainMagnification();
    // An open window follows each calculation; a closed one is shown the latest when it opens.
    if (scheme_ != nullptr && scheme_->isVisible())
        ui::RunGuarded([this] { scheme_->ShowDrawing(calc::ComposeTelescopeDrawing(latestRun_)); });
}

void TForm1::ShowScheme()
{
    ui::RunGuarded([this] {
        if (scheme_ == nullptr)
            scheme_ = new SchemeWindow(*this);
        scheme_->ShowDrawing(calc::ComposeTelescopeDrawing(latestRun_));
        scheme_->Open();
    });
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
    case Qt::Key_Menu:
    case Qt::Key_F10:
        // The results menu from the keyboard, on the button; the inputs keep these keys.
        if (focus != ui_->Button1 || (event->key() == Qt::Key_F10 && modifiers != Qt::ShiftModifier))
            return false;
        ShowResultsMenu(KeyboardMenuPlace());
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
