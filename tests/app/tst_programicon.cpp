// The window icon compiled into the program is the 32 x 32 image of the installed icon theme and of
// the Windows icon resource, pixel for pixel: scripts/make-icons.sh writes all three from one drawing,
// and a hand edit of one of them would show the program with another icon on another platform.
#include <QImage>
#include <QSet>
#include <QTest>

#include "MAINICON.xpm"

class ProgramIconTest : public QObject {
    Q_OBJECT
private slots:
    void compiledInIconIsTheThemeImage()
    {
        const QImage compiled = QImage(MAINICON).convertToFormat(QImage::Format_ARGB32);
        const QImage theme = QImage(QStringLiteral(":/theme-icon-32.png")).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(compiled.size(), QSize(32, 32));
        QCOMPARE(theme.size(), QSize(32, 32));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                QCOMPARE(compiled.pixel(x, y), theme.pixel(x, y));
    }

    void sixteenColoursOnATransparentBackground()
    {
        const QImage compiled = QImage(MAINICON).convertToFormat(QImage::Format_ARGB32);
        QSet<QRgb> colours;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                colours.insert(compiled.pixel(x, y));
        QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size())));
        for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
            QCOMPARE(qAlpha(compiled.pixel(corner)), 0);
    }
};

QTEST_GUILESS_MAIN(ProgramIconTest)
#include "tst_programicon.moc"
