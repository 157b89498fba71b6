#include "SchemeWindow.h"

#include "AppHooks.h"
#include "CopyToClipboard.h"
#include "LayoutScaling.h"
#include "SystemColours.h"
#include "WindowStartup.h"

#include <QAction>
#include <QMargins>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <cmath>

namespace {

const char *const kTitle = "Схема телескопа";
const char *const kCopyPicture = "Копировать рисунок";

// Gives the window system the window's title as it is. Qt appends the application's display name
// (the main window's title) to the title of every other window, "Схема телескопа — Расчет
// параметров телескопа", whenever it hands a title to the window system; with no display name it
// appends nothing. The window's native window must exist, so that Qt hands its title on no later.
void ShowTitleAsIs(QWidget &window)
{
    const QString displayName = QGuiApplication::applicationDisplayName();
    const bool named = displayName != QCoreApplication::applicationName();
    if (named)
        QGuiApplication::setApplicationDisplayName(QString());
    window.windowHandle()->setTitle(window.windowTitle());
    if (named)
        QGuiApplication::setApplicationDisplayName(displayName);
}

ui::DrawingColours ColoursOf(const QWidget &window)
{
    return ui::DrawingColoursFor(window.palette(), platform::SystemColours().highContrast);
}

} // namespace

SchemeWindow::SchemeWindow(QWidget &owner) : QWidget(&owner, Qt::Window), owner_(owner), scale_(ui::LayoutScale(owner))
{
    setObjectName(QStringLiteral("schemeWindow"));
    setWindowTitle(QString::fromUtf8(kTitle));
    setAccessibleName(windowTitle());
    // It paints every pixel of itself.
    setAttribute(Qt::WA_OpaquePaintEvent);

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("schemeMenu"));
    copyPicture_ = menu_->addAction(QString::fromUtf8(kCopyPicture));
    copyPicture_->setObjectName(QStringLiteral("copyPicture"));
    connect(copyPicture_, &QAction::triggered, this, &SchemeWindow::CopyPicture);

    // The owner is laid out again for a screen of another scale by setting its font.
    owner_.installEventFilter(this);
    FitToDrawing();
    winId();
    ShowTitleAsIs(*this);
}

SchemeWindow::~SchemeWindow() { owner_.removeEventFilter(this); }

void SchemeWindow::FitToDrawing() { resize(ui::DrawingPixelSize(drawing_, scale_).expandedTo(QSize(1, 1))); }

void SchemeWindow::ShowDrawing(calc::TelescopeDrawing drawing)
{
    const bool newFrame = drawing.width != drawing_.width || drawing.height != drawing_.height;
    drawing_ = std::move(drawing);
    setAccessibleDescription(QString::fromStdString(drawing_.description));
    if (newFrame)
        FitToDrawing();
    update();
}

void SchemeWindow::Open()
{
    if (!placed_) {
        placed_ = true;
        // The owner's frame stands in for this window's, which the window system makes only when
        // the window is first shown.
        const QRect ownerFrame = owner_.frameGeometry();
        const QMargins frame(owner_.geometry().left() - ownerFrame.left(), owner_.geometry().top() - ownerFrame.top(),
                             ownerFrame.right() - owner_.geometry().right(),
                             ownerFrame.bottom() - owner_.geometry().bottom());
        const int step = frame.top() > 0 ? frame.top() : static_cast<int>(std::lround(30 * scale_));
        const QScreen *screen = owner_.screen();
        const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(ownerFrame.topLeft(), size());
        const QPoint place = ui::WindowPlace(ownerFrame.topLeft() + QPoint(step, step), size().grownBy(frame), area);
        move(place);
    }
    show();
    raise();
    activateWindow();
}

QImage SchemeWindow::Picture() const
{
    QImage image(ui::DrawingPixelSize(drawing_, scale_).expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter painter(&image);
    painter_.Paint(painter, drawing_, ColoursOf(*this), scale_);
    return image;
}

void SchemeWindow::CopyPicture()
{
    ui::RunGuarded([this] { ui::CopyToClipboard(Picture(), *this); });
}

void SchemeWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const ui::DrawingColours colours = ColoursOf(*this);
    painter.fillRect(rect(), colours.background);
    painter_.Paint(painter, drawing_, colours, scale_);
}

void SchemeWindow::ShowMenu(QPoint globalPos)
{
    // The platform may announce one key press both as a key and as a context-menu request.
    if (menu_->isVisible())
        return;
    menu_->popup(globalPos);
}

void SchemeWindow::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        close();
        return;
    }
    if ((event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
        (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        ShowMenu(mapToGlobal(QPoint(0, 0)));
        return;
    }
    QWidget::keyPressEvent(event);
}

void SchemeWindow::contextMenuEvent(QContextMenuEvent *event)
{
    ShowMenu(event->reason() == QContextMenuEvent::Mouse ? event->globalPos() : mapToGlobal(QPoint(0, 0)));
    event->accept();
}

bool SchemeWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &owner_ && event->type() == QEvent::FontChange) {
        const double scale = ui::LayoutScale(owner_);
        if (scale != scale_) {
            scale_ = scale;
            FitToDrawing();
            update();
        }
    }
    return QWidget::eventFilter(watched, event);
}
