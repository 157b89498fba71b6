#include "ErrorReport.h"
#include "ErrorBoxText.h"

#include "Errors.h"
#include "MessageTexts.h"
#include "Messages.h"
#include "ModalScope.h"
#include "Sounds.h"
#include "StandardError.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace app {
namespace {

QString FromBytes(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

bool HaveWidgets() { return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr; }

// A critical box centred on a given screen rather than where the toolkit would put a box without a
// parent (under the mouse pointer).
class TErrorBox : public QMessageBox {
public:
    TErrorBox(const QString &caption, const QString &text, QScreen *screen, QWidget *owner)
        : QMessageBox(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner), screen_(screen)
    {
        setObjectName(QStringLiteral("ErrorBox"));
        setTextFormat(Qt::PlainText);
        setWindowModality(Qt::ApplicationModal);
        setAttribute(Qt::WA_QuitOnClose, false);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event); // sizes the box to its text
        if (screen_)
            move(CentredPosition(screen_->geometry(), frameGeometry().size()));
    }

private:
    QPointer<QScreen> screen_;
};

void ShowErrorBox(std::exception_ptr error)
{
    // A control that holds the mouse would otherwise keep it while the box is up.
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();

    const QString text = FromBytes(calc::ErrorBoxText(DescribeError(error).message));
    const QString caption = ErrorBoxCaption(ApplicationTitle());

    ModalScope restore;
    TErrorBox box(caption, text, ScreenForBoxes(), DialogParent());
    platform::ErrorSound(); // the stop sound that goes with the icon
    box.exec();
}

} // namespace

void ReportError(std::exception_ptr error)
{
    if (!error)
        return; // nothing was raised: nothing to report
    std::exception_ptr showFailure;
    try {
        if (HaveWidgets()) {
            ShowErrorBox(error);
            return;
        }
    } catch (...) {
        showFailure = std::current_exception(); // the box itself failed: standard error gets both
    }
    std::string text;
    const char *fullStop = "";
    try {
        // In the encoding every report writes, so that a character the box shows reads alike here.
        text = ApplicationTitle().toStdString() + ": " + Utf8FromEightBit(UnshownErrorText(error, showFailure));
    } catch (...) {
        text = DescribeReportFailure(std::current_exception()).message; // moved: allocates nothing
        fullStop = ".";
    }
    std::fprintf(stderr, "%s%s\n", text.c_str(), fullStop);
}

void ReportFatalError(std::exception_ptr error, const void *address)
{
    std::string text;
    ErrorDescription description{"Exception", ""};
    try {
        if (error) {
            description = DescribeError(error);
            if (address == nullptr) {
                try {
                    std::rethrow_exception(error);
                } catch (const calc::Exception &e) {
                    address = e.RaiseAddress();
                } catch (...) {
                }
            }
        }
        text = FatalReportText(description, platform::LocateCode(address));
    } catch (...) {
        // The error's own kind and message stay; what kept the full report from being composed
        // follows them.
        const ErrorDescription failure = DescribeReportFailure(std::current_exception());
        try {
            text = FatalFallbackText(description, failure);
        } catch (...) {
            text = "Exception EOutOfMemory.\r\nOut of memory.\r\n";
        }
    }

    if (HaveWidgets()) {
        // Some window systems get the application's display name appended to every caption; this
        // one must read "Application Error" alone, and the program ends right after.
        QGuiApplication::setApplicationDisplayName(QString());
        // The box breaks lines at LF; the CR of each CR LF would only show as a stray glyph.
        // The text is UTF-8 (FatalReportText), as standard error gets it below.
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Application Error"),
                        QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                        QMessageBox::Ok);
        box.setObjectName(QStringLiteral("FatalErrorBox"));
        box.setTextFormat(Qt::PlainText);
        box.setWindowModality(Qt::ApplicationModal);
        platform::ErrorSound(); // the stop sound that goes with the icon, as with the error box
        box.exec();
    } else {
        // No window can be shown before the application object exists.
        platform::WriteStandardError(text);
    }
    // Ends at once: destructors of a half-built program must not run.
    std::fflush(nullptr);
    std::_Exit(1);
}

} // namespace app
