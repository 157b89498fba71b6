// The labels' width table is the font's: generated again from the font file the window and the page
// draw with, it is the committed header byte for byte, so that neither a hand edit nor a new font
// leaves the labels placed by widths the screen does not have.
#include <QFile>
#include <QProcess>
#include <QTest>

class TestLabelFontWidths : public QObject {
    Q_OBJECT
private slots:
    void tableIsTheFonts()
    {
        const QString font = "/usr/share/wine/fonts/tahoma.ttf";
        if (!QFile::exists(font))
            QSKIP("Wine's Tahoma (fonts-wine) is not installed");
        QProcess probe;
        probe.start("/usr/bin/python3", {"-c", "import fontTools"});
        if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            QSKIP("python3-fonttools is not installed: the table cannot be generated here");

        QProcess generator;
        generator.start("/usr/bin/python3", {TELESCOPE_SOURCE_DIR "/scripts/make-label-widths.py", font});
        QVERIFY(generator.waitForFinished(60000));
        QCOMPARE(generator.exitCode(), 0);
        QFile committed(TELESCOPE_SOURCE_DIR "/calc/LabelFontWidths.h");
        QVERIFY(committed.open(QIODevice::ReadOnly));
        QCOMPARE(generator.readAllStandardOutput(), committed.readAll());
    }
};

QTEST_GUILESS_MAIN(TestLabelFontWidths)
#include "tst_labelfontwidths.moc"
