// A window of the main window's size (854 x 462) holding a panel with 24 labels, 4 + 7 edit boxes, a
// push button that has the focus and a bevel-sized frame: the same number and kinds of controls, with
// Qt's defaults.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(854, 462);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QFrame(&window);
    layout->addWidget(panel);
    for (int i = 0; i < 24; ++i)
        (new QLabel(QStringLiteral("Label %1").arg(i), panel))->setGeometry(10 + (i % 4) * 200, 20 + (i / 4) * 30, 150, 13);
    for (int i = 0; i < 11; ++i)
        (new QLineEdit(panel))->setGeometry(10 + i * 60, 300, 41, 21);
    auto *button = new QPushButton(QStringLiteral("Button"), panel);
    button->setGeometry(280, 176, 75, 25);
    button->setFocus(); // no caret blinking in an edit box: the settled picture stays still
    (new QFrame(panel))->setGeometry(368, 40, 9, 257);
    window.move(192, 124);
    window.show();
    return application.exec();
}
