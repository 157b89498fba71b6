#include "Messages.h"

#include "BuildSettings.h"
#include "CopyToClipboard.h"
#include "ErrorReport.h"
#include "MessageTexts.h"
#include "ModalScope.h"
#include "Sounds.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace app {
namespace {

// The average character width of a message is taken over these letters, the whole alphabet in
// both cases, and truncated.
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kLetterCount = sizeof kLetters - 1;
static_assert(kLetterCount == 52);

bool applicationEnding = false;
std::vector<QPointer<QDialog>> openMessages;

// Halves away from zero, the usual rounding of pixel sizes: 12.5 * 5 = 62.5 -> 63.
int RoundToPixels(double value) { return static_cast<int>(std::lround(value)); }

class TMessageForm : public QDialog {
public:
    TMessageForm(const QString &text, QWidget *owner) : QDialog(owner)
    {
        setObjectName(QStringLiteral("MessageForm"));
        setWindowTitle(ApplicationTitle());
        // A fixed dialog frame whose caption bar has a close button and nothing else.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                       | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
        setWindowModality(Qt::ApplicationModal);
        // Closing the main window while a message is open must still end the program.
        setAttribute(Qt::WA_QuitOnClose, false);
        setFont(QApplication::font("QMessageBox"));

        const QFontMetrics metrics(font());
        const int cw = metrics.horizontalAdvance(QLatin1String(kLetters)) / kLetterCount;
        const int ch = metrics.height();
        const int wrapWidth = QGuiApplication::primaryScreen()->geometry().width() / 2;
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        QSize textSize = metrics.boundingRect(QRect(0, 0, wrapWidth, 0), flags, text).size();
        // The label wraps the text again at the width found. Where glyph advances are fractional
        // (Windows) that width can fall short of its widest line, which then wraps once more.
        textSize.setHeight(metrics.boundingRect(QRect(0, 0, textSize.width(), 0), flags, text).height());

        const MessageLayout layout =
            ComputeMessageLayout(cw, ch, textSize, metrics.horizontalAdvance(QStringLiteral("OK")));

        label_ = new QLabel(this);
        label_->setTextFormat(Qt::PlainText);
        label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label_->setWordWrap(true);
        label_->setText(text);
        label_->setGeometry(layout.text);

        button_ = new QPushButton(QStringLiteral("OK"), this);
        button_->setDefault(true);
        button_->setGeometry(layout.button);
        button_->installEventFilter(this);
        connect(button_, &QPushButton::clicked, this, &QDialog::accept);

        setFixedSize(layout.client);
        // The frame is not known before the window is shown; the client area stands for it.
        move(CentredPosition(ScreenForBoxes()->geometry(), layout.client));
        button_->setFocus();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == button_ && event->type() == QEvent::KeyPress
            && HandleKey(static_cast<QKeyEvent *>(event)))
            return true;
        return QDialog::eventFilter(watched, event);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (!HandleKey(event))
            QDialog::keyPressEvent(event);
    }

private:
    // The button alone would take Enter with any modifier held; these keys are decided here.
    bool HandleKey(QKeyEvent *event)
    {
        const Qt::KeyboardModifiers held =
            event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (held == Qt::NoModifier)
                accept();
            return true;
        case Qt::Key_Escape:
            if (held == Qt::NoModifier)
                reject();
            return true;
        case Qt::Key_F4:
            // A window manager takes Alt+F4 itself; where none does, it still closes the window.
            if (held != Qt::AltModifier)
                return false;
            close();
            return true;
        case Qt::Key_C:
            if (held != Qt::ControlModifier)
                return false;
            platform::DefaultSound();
            // A failure is reported over the message, which stays open.
            try {
                ui::CopyToClipboard(MessageClipboardText(windowTitle(), label_->text()), *this);
            } catch (...) {
                ReportError(std::current_exception());
            }
            return true;
        default:
            return false;
        }
    }

    QLabel *label_ = nullptr;
    QPushButton *button_ = nullptr;
};

} // namespace

QString ApplicationTitle() { return QString::fromUtf8(ui::kApplicationTitle); }

MessageLayout ComputeMessageLayout(int cw, int ch, QSize textSize, int okTextWidth)
{
    const int marginX = 2 * cw;
    const int marginY = ch;
    const int space = RoundToPixels(10.0 * ch / 8.0);
    const int buttonHeight = RoundToPixels(14.0 * ch / 8.0);
    const int buttonWidth = std::max(RoundToPixels(12.5 * cw), okTextWidth + 8);

    MessageLayout layout;
    layout.client = QSize(std::max(textSize.width(), buttonWidth) + 2 * marginX,
                          textSize.height() + space + buttonHeight + 2 * marginY);
    layout.text = QRect(QPoint(marginX, marginY), textSize);
    layout.button = QRect((layout.client.width() - buttonWidth) / 2,
                          marginY + textSize.height() + space, buttonWidth, buttonHeight);
    return layout;
}

QPoint CentredPosition(const QRect &screen, QSize size)
{
    return {std::max(screen.left(), screen.left() + (screen.width() - size.width()) / 2),
            std::max(screen.top(), screen.top() + (screen.height() - size.height()) / 2)};
}

void ShowModalMessage(std::string_view text)
{
    if (applicationEnding)
        return;
    ModalScope restore;
    TMessageForm form(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())), DialogParent());
    openMessages.emplace_back(&form);
    form.exec();
    std::erase(openMessages, QPointer<QDialog>(&form));
}

void EndModalMessages()
{
    applicationEnding = true;
    for (const QPointer<QDialog> &message : std::vector(openMessages))
        if (message)
            message->reject();
}

bool ApplicationEnding() { return applicationEnding; }

} // namespace app
