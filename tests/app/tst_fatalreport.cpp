// The fatal error report, in a real process: a program that fails outside its event loop shows the
// report and ends with exit code 1.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The probe program, FATAL_REPORT_PROBE being its path from this test's folder.
QString ProbePath()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral(FATAL_REPORT_PROBE));
}

// The probe under another file name, in a folder of its own for as long as the object lives.
class RenamedProbe {
public:
    explicit RenamedProbe(const QString &fileName)
    {
        if (fileName.isEmpty())
            path_ = ProbePath();
        else if (folder_.isValid() && QFile::copy(ProbePath(), folder_.filePath(fileName)))
            path_ = folder_.filePath(fileName);
    }
    QString Path() const { return path_; }

private:
    QTemporaryDir folder_;
    QString path_;
};

// The names the report gives the probe program and a system library, as patterns.
#ifdef _WIN32
const QString kProbe = QStringLiteral(R"(fatal-report-probe\.exe)");
const QString kLibrary = QStringLiteral(R"((?i:kernel32\.dll))");
const QString kCyrillicName = QStringLiteral("Телескоп.exe");
#else
const QString kProbe = QStringLiteral(R"(fatal-report-probe)");
const QString kLibrary = QStringLiteral(R"(libc\.so\.6)");
const QString kCyrillicName = QStringLiteral("Телескоп");
#endif

// The library that records the program's system sounds on its standard output; empty where the
// build has none.
QString SoundRecorder()
{
#ifdef SOUND_RECORDER
    return QStringLiteral(SOUND_RECORDER);
#else
    return QString();
#endif
}

} // namespace

class FatalReportTest : public QObject {
    Q_OBJECT

private slots:
    void failingProgramEndsWithTheReport_data()
    {
        QTest::addColumn<QString>("fileName"); // the probe's own when empty
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("inProbe");

        QTest::newRow("calc error, at the address where it was raised")
            << "" << "calc-error"
            << QStringLiteral(R"(Exception EZeroDivide in module )") + kProbe + R"( at ([0-9A-F]{8,})\.\n)"
               R"(Floating point division by zero\.\n)"
            << true;
        QTest::newRow("standard error at a given address in a library; \"!\" gains a full stop")
            << "" << "given-address"
            << QStringLiteral(R"(Exception std::runtime_error in module )") + kLibrary + R"( at ([0-9A-F]{8,})\.\n)"
               R"(start-up failed!\.\n)"
            << false;
        QTest::newRow("address in no module: the program, less 0x1000")
            << "" << "no-module"
            << QStringLiteral(R"(Exception EConvertError in module )") + kProbe + R"( at ([0-9A-F]{8,})\.\n)"
               R"('' is not a valid floating point value\.\n)"
            << false;
        QTest::newRow("program file named in Cyrillic: the name as the file is named")
            << kCyrillicName << "calc-error"
            << QStringLiteral(R"(Exception EZeroDivide in module )") + QRegularExpression::escape(kCyrillicName)
               + R"( at ([0-9A-F]{8,})\.\n)" R"(Floating point division by zero\.\n)"
            << false;
        QTest::newRow("a main window shown: the report still has no owner")
            << "" << "with-window"
            << QStringLiteral(R"(Exception EZeroDivide in module )") + kProbe + R"( at ([0-9A-F]{8,})\.\n)"
               R"(Floating point division by zero\.\n)"
            << true;
    }
    void failingProgramEndsWithTheReport()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, mode);
        QFETCH(QString, pattern);
        QFETCH(bool, inProbe);
        const RenamedProbe program(fileName);
        QVERIFY2(!program.Path().isEmpty(), "the probe could not be copied under its new name");
        QProcess probe;
#ifndef _WIN32
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        probe.setProcessEnvironment(environment);
#endif
        probe.start(program.Path(), {mode});
        QVERIFY(probe.waitForFinished(60000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 1);

        // Each line the probe prints ends in LF, in CR LF on Windows.
        const QString output = QString::fromUtf8(probe.readAllStandardOutput()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QVERIFY2(output.contains(QStringLiteral("caption=Application Error\n")), qPrintable(output));
        QVERIFY(output.contains(QStringLiteral("icon=critical\n")));
        QVERIFY(output.contains(QStringLiteral("buttons=1\nok=yes\n")));
        QVERIFY(output.contains(QStringLiteral("modality=application\n")));
        QVERIFY2(output.contains(QStringLiteral("owner=none\n")), "the fatal report has an owner");
        const QString text = output.section(QStringLiteral("text="), 1);
        const QRegularExpressionMatch match =
            QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$')).match(text);
        QVERIFY2(match.hasMatch(), qPrintable(text));
        const quint64 offset = match.captured(1).toULongLong(nullptr, 16);
        if (inProbe)
            QVERIFY(offset < quint64(QFileInfo(ProbePath()).size()));
        const QRegularExpressionMatch address =
            QRegularExpression(QStringLiteral("address=([0-9a-f]+)\n")).match(output);
        if (address.hasMatch())
            QCOMPARE(offset, address.captured(1).toULongLong(nullptr, 16) - 0x1000);
    }

    // The report comes with the error sound, as the error box does: requested as the box goes up,
    // before it is read and closed. Where no box can be shown, there is no sound either.
    void fatalReportGivesTheErrorSound_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("output"); // how standard output begins
        QTest::newRow("the box, with one sound before it is read")
            << "calc-error" << "sound\ncaption=Application Error\n";
        QTest::newRow("before the application object: standard error alone, no sound")
            << "before-application" << "";
    }
    void fatalReportGivesTheErrorSound()
    {
        QFETCH(QString, mode);
        QFETCH(QString, output);
        if (SoundRecorder().isEmpty())
            QSKIP("the sound is seen through a preloaded library, which this platform's build has none of");
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("LD_PRELOAD"), SoundRecorder());
        // Under AddressSanitizer its runtime would refuse to come second to the preloaded library.
        const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           (asan.isEmpty() ? asan : asan + ':') + QStringLiteral("verify_asan_link_order=0"));
        probe.setProcessEnvironment(environment);
        probe.start(ProbePath(), {mode});
        QVERIFY(probe.waitForFinished(60000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 1);
        const QString written = QString::fromLatin1(probe.readAllStandardOutput());
        QVERIFY2(written.startsWith(output), qPrintable(written));
        QCOMPARE(written.count(QStringLiteral("sound\n")), output.count(QStringLiteral("sound\n")));
    }

    // Before the application object exists no window can be shown: the report goes to standard error.
    void failureBeforeTheApplicationObject()
    {
        QProcess probe;
        probe.start(ProbePath(), {QStringLiteral("before-application")});
        QVERIFY(probe.waitForFinished(60000));
        QCOMPARE(probe.exitCode(), 1);
        const QString report = QString::fromLatin1(probe.readAllStandardError());
        QVERIFY2(QRegularExpression(QStringLiteral("^Exception EConvertError in module ") + kProbe
                                    + QStringLiteral(" at [0-9A-F]{8,}\\.\r\n'' is not a valid floating point "
                                                     "value\\.\r\n$"))
                     .match(report)
                     .hasMatch(),
                 qPrintable(report));
    }
};

QTEST_GUILESS_MAIN(FatalReportTest)
#include "tst_fatalreport.moc"
