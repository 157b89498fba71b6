// The window «Схема телескопа»: the drawing of the latest calculation, painted as the core composed
// it (DrawingPainter.h), at the main window's scale and in the system's colours. A window of its own,
// owned by the main window and not modal; Esc closes it. Its context menu (the right mouse button,
// the context-menu key, Shift+F10) copies the drawing as a picture. Screen readers get the drawing's
// text alternative as the window's description.
#pragma once

#include "DrawingPainter.h"
#include "TelescopeDrawing.h"

#include <QImage>
#include <QWidget>

class QAction;
class QMenu;

class SchemeWindow : public QWidget {
    Q_OBJECT
public:
    // Created hidden, with nothing drawn yet, as a window owned by `owner`, whose layout's scale
    // (ui::LayoutScale) it takes, now and whenever the owner is laid out again.
    explicit SchemeWindow(QWidget &owner);
    ~SchemeWindow() override;

    // Shows this drawing in place of the one before, its frame's top-left corner at the client
    // area's; the window takes the drawing's size at the scale when the frame differs from the
    // one before (a window made larger shows the background beyond it, one made smaller cuts it off).
    void ShowDrawing(calc::TelescopeDrawing drawing);

    // Shows the window in front and active. The first time it stands over its owner, down and to
    // the right of the owner's corner by the height of the owner's caption bar, moved as far as
    // needed to keep it inside the available area of the owner's screen (ui::WindowPlace).
    void Open();

    // The drawing as the window shows it: its frame at the window's scale, in the window's colours.
    QImage Picture() const;

public slots:
    // Puts Picture() on the clipboard; a failure is reported as the text copy's are.
    void CopyPicture();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The client size the drawing needs at the scale.
    void FitToDrawing();
    void ShowMenu(QPoint globalPos);

    QWidget &owner_;
    bool placed_ = false;
    calc::TelescopeDrawing drawing_;
    double scale_ = 1; // the owner's layout scale
    mutable ui::DrawingPainter painter_; // for the window and its picture alike
    QMenu *menu_;
    QAction *copyPicture_;
};
