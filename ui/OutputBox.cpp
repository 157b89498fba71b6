#include "OutputBox.h"

#include "ResultsText.h"

OutputBox::OutputBox(QWidget *parent) : QLineEdit(parent)
{
    setTextMargins(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    setReadOnly(true);
    setDragEnabled(false);
}

void OutputBox::SetUnit(const QString &unit) { unit_ = unit; }

void OutputBox::ShowText(const QString &text)
{
    setText(text);
    setCursorPosition(0);
    working_.clear();
    ShowHelp();
}

void OutputBox::ShowWorking(const QStringList &lines)
{
    working_ = lines;
    ShowHelp();
}

void OutputBox::ForgetWorking() { ShowWorking({}); }

void OutputBox::ShowHelp()
{
    // Qt shows a tooltip over a disabled widget too, so the box needs nothing more for that.
    QString help;
    if (!text().isEmpty()) {
        QStringList lines{ui::ResultWithUnit(text(), unit_)};
        help = (lines + working_).join(QLatin1Char('\n'));
    }
    setToolTip(help);
    // Set, not left to Qt's fallback on the tooltip, so that screen readers hear of the change.
    setAccessibleDescription(help);
}

void OutputBox::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    setCursorPosition(0); // a new width must not scroll the text either
}
