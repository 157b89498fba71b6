// What the user sees, on both implementations of the arithmetic: every result text, message, error,
// working and useful magnification the window can show, exhaustively over the inputs that decide
// them (ResultsListing.cpp says which), under both separators. The same listing program is built
// over the x87 arithmetic and over the software one; both listings must be the same, line by line.
#include "ChildProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTest>

#include <algorithm>

namespace {

// RESULTS_LISTING_X87 and RESULTS_LISTING_SOFTWARE are the programs' paths from this test's folder.
QString ProgramPath(const char *relative)
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QString::fromUtf8(relative));
}

struct Listing {
    QList<QByteArray> lines;
    QString failure;
};

Listing Run(const char *relative)
{
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    StartBuiltProgram(program, ProgramPath(relative), {});
    Listing listing;
    // Read as it comes, so that the pipe never fills; a listing takes seconds, under the sanitizers
    // a minute or so.
    QByteArray output;
    while (program.state() != QProcess::NotRunning) {
        program.waitForReadyRead(1000);
        output += program.readAllStandardOutput();
    }
    output += program.readAllStandardOutput();
    if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
        listing.failure = QString("%1 ended with %2 (%3)").arg(relative).arg(program.exitCode()).arg(program.errorString());
    // Lines end in LF, or in CR LF where the C run-time writes text so (Windows).
    listing.lines = output.split('\n');
    for (QByteArray &line : listing.lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return listing;
}

} // namespace

class TestSoftwareResults : public QObject {
    Q_OBJECT
private slots:
    void sameTextsOnBoth()
    {
        const Listing x87 = Run(RESULTS_LISTING_X87);
        QVERIFY2(x87.failure.isEmpty(), qPrintable(x87.failure));
        const Listing software = Run(RESULTS_LISTING_SOFTWARE);
        QVERIFY2(software.failure.isEmpty(), qPrintable(software.failure));

        const qsizetype common = std::min(x87.lines.size(), software.lines.size());
        for (qsizetype i = 0; i < common; ++i)
            if (x87.lines[i] != software.lines[i])
                QFAIL(qPrintable(QString("line %1 differs:\n  x87:      %2\n  software: %3")
                                     .arg(i + 1)
                                     .arg(QString::fromUtf8(x87.lines[i]), QString::fromUtf8(software.lines[i]))));
        QCOMPARE(software.lines.size(), x87.lines.size());

        // The listing is what it says: the window's first calculation is in it, worked out.
        QVERIFY(x87.lines.contains("P . [7  ][1  ][20 ]|ok|100|5|20|8.6|F = %1 / %2 = %3 ; 100 ; 1 ; 100"
                                   "|F = %1 / %2 = %3 ; 100 ; 20 ; 5|M = %1 / %2 = %3 ; 100 ; 5 ; 20"
                                   "|m = %1 · lg %2 + %3 = %4 ; 5 ; 20 ; 2.1 ; 8.6"
                                   "|r = %1 / (%2 · %3) = %4 ; 140 ; 7 ; 10 ; 2|D / F = %1 / %2 = %3 ; 7 ; 100 ; 0.07"
                                   "|(D / F)² = %1 / %2 · %3 / %4 = %5 ; 7 ; 100 ; 7 ; 100 ; 0.0049"
                                   "|useful 70 20 3.5 10 140 0"));
        QVERIFY(x87.lines.contains("D , [0  ][3  ][20 ]|EZeroDivide: Floating point division by zero|||"));
        const auto startsWith = [&](const QByteArray &start) {
            return std::any_of(x87.lines.begin(), x87.lines.end(), [&](const QByteArray &line) { return line.startsWith(start); });
        };
        QVERIFY(startsWith("G . [7  ][1  ][20 ]||L = %1 + %2 = %3 см ; 100 ; 5 ; 105|"));
        qInfo("%lld lines the same on both", static_cast<long long>(x87.lines.size()));
    }
};

QTEST_GUILESS_MAIN(TestSoftwareResults)
#include "tst_softwareresults.moc"
