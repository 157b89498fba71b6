// Placeholder start-up until the main window lands: a window that says so.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Расчет параметров телескопа: окно появится в следующей версии."));
    label.setWindowTitle(QStringLiteral("Расчет параметров телескопа"));
    label.show();
    return app.exec();
}
