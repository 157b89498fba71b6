// The real program as a process: how it ends and with which exit code.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

// The program built beside this test: <build>/app/telescope-calc for <build>/tests/app/<test>.
QString ProgramPath()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../../app/telescope-calc");
}

// Whether the process has its own handler for the signal, from the caught-signals mask in /proc:
// once it has, the main loop is about to run and the signal no longer ends it the default way.
bool CatchesSignal(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (mask & (1ULL << (signal - 1))) != 0;
        }
    }
    return false;
}

} // namespace

class TestProgramExit : public QObject {
    Q_OBJECT

private slots:
    void endsWithZero_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("signal");
        QTest::newRow("end of the desktop session (SIGTERM)") << QStringList() << SIGTERM;
        QTest::newRow("terminal gone (SIGHUP)") << QStringList() << SIGHUP;
        // Were the command line handed to Qt, an unknown platform plugin would abort the start.
        QTest::newRow("Qt's own options on the command line change nothing")
            << QStringList({"-platform", "no-such-platform", "-style", "fusion", "-reverse"}) << SIGTERM;
        QTest::newRow("other arguments are ignored") << QStringList({"--help", "file.txt"}) << SIGTERM;
    }
    void endsWithZero()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, signal);
        if (!QFileInfo(ProgramPath()).isExecutable())
            QSKIP("the program is not built beside this test");

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(environment);
        program.start(ProgramPath(), arguments);
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(CatchesSignal(program.processId(), signal), 20000);
        QCOMPARE(program.state(), QProcess::Running);

        ::kill(static_cast<pid_t>(program.processId()), signal);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(program.readAllStandardOutput(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestProgramExit)
#include "tst_programexit.moc"
