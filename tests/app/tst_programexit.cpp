// The real program as a process: how it ends and with which exit code.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

// The program of this build; TELESCOPE_PROGRAM is its path from this test's folder.
QString ProgramPath()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral(TELESCOPE_PROGRAM));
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

// The environment of the program with no window system in sight: no X display, no Wayland
// socket (a runtime folder of its own, empty), no platform chosen, no desktop session named.
QProcessEnvironment WithoutDisplay(const QString &runtimeFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    environment.insert("XDG_RUNTIME_DIR", runtimeFolder);
    return environment;
}

// A display number no X server answers on here.
int FreeDisplayNumber()
{
    for (int number = 739; number < 800; ++number) {
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            return number;
    }
    return -1;
}

} // namespace

class TestProgramExit : public QObject {
    Q_OBJECT

private slots:
    void endsWithZero_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("platform");
        QTest::newRow("end of the desktop session (SIGTERM)") << QStringList() << SIGTERM << "offscreen";
        QTest::newRow("terminal gone (SIGHUP)") << QStringList() << SIGHUP << "offscreen";
        // Were the command line handed to Qt, an unknown platform plugin would abort the start.
        QTest::newRow("Qt's own options on the command line change nothing")
            << QStringList({"-platform", "no-such-platform", "-style", "fusion", "-reverse"}) << SIGTERM
            << "offscreen";
        QTest::newRow("other arguments are ignored") << QStringList({"--help", "file.txt"}) << SIGTERM << "offscreen";
        // The check for a display leaves a window system that is there alone.
        QTest::newRow("on a running X server") << QStringList() << SIGTERM << "xcb";
    }
    void endsWithZero()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, signal);
        QFETCH(QString, platform);
        if (!QFileInfo(ProgramPath()).isExecutable())
            QSKIP("the program is not built beside this test");

        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        QProcessEnvironment environment = WithoutDisplay(runtime.path());
        environment.insert("QT_QPA_PLATFORM", platform);
        QProcess server;
        const auto stopServer = qScopeGuard([&server] {
            if (server.state() != QProcess::NotRunning) {
                server.terminate();
                server.waitForFinished(20000);
            }
        });
        if (platform == "xcb") {
            const QString xvfb = QStandardPaths::findExecutable("Xvfb");
            if (xvfb.isEmpty())
                QSKIP("no Xvfb here to run an X server");
            // Xvfb picks a free display and writes its number once it takes connections.
            server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
            QVERIFY(server.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), 20000);
            const QByteArray number = server.readLine().trimmed();
            QVERIFY2(!number.isEmpty(), "Xvfb named no display");
            environment.insert("DISPLAY", ":" + QString::fromLatin1(number));
        }

        QProcess program;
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
        QVERIFY(!program.readAllStandardError().contains("cannot open a display"));
    }

    // Where no display can be opened the program says so in one line on standard error and ends
    // with its failure code, instead of Qt's abort (exit code 134 and a core dump).
    void noDisplayEndsWithOne_data()
    {
        QTest::addColumn<QStringList>("environment"); // NAME=value set on top of WithoutDisplay
        QTest::addColumn<QString>("facts");           // what the line says in its brackets
        const int free = FreeDisplayNumber();
        const QString freeDisplay = QStringLiteral(":%1").arg(free);
        QTest::newRow("no DISPLAY and no Wayland socket")
            << QStringList() << "DISPLAY is not set, WAYLAND_DISPLAY is not set";
        QTest::newRow("DISPLAY names a display no server answers on")
            << QStringList({"DISPLAY=" + freeDisplay})
            << "DISPLAY is \"" + freeDisplay + "\", WAYLAND_DISPLAY is not set";
        QTest::newRow("X11 asked for by name, no DISPLAY")
            << QStringList({"QT_QPA_PLATFORM=xcb"})
            << "QT_QPA_PLATFORM is \"xcb\", DISPLAY is not set, WAYLAND_DISPLAY is not set";
        QTest::newRow("a Wayland session with no socket")
            << QStringList({"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-gone"})
            << "DISPLAY is not set, WAYLAND_DISPLAY is \"wayland-gone\"";
    }
    void noDisplayEndsWithOne()
    {
        QFETCH(QStringList, environment);
        QFETCH(QString, facts);
        if (!QFileInfo(ProgramPath()).isExecutable())
            QSKIP("the program is not built beside this test");
        if (FreeDisplayNumber() < 0)
            QSKIP("every display number tried has an X server here");

        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        QProcessEnvironment variables = WithoutDisplay(runtime.path());
        for (const QString &setting : environment)
            variables.insert(setting.section('=', 0, 0), setting.section('=', 1));
        QProcess program;
        program.setProcessEnvironment(variables);
        program.start(ProgramPath(), {});
        QVERIFY(program.waitForFinished(20000));
        const QString error = QString::fromLocal8Bit(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit); // no abort, no core dump
        QVERIFY2(program.exitCode() == 1, qPrintable(error));
        QCOMPARE(error, "telescope-calc: cannot open a display for its window (" + facts + ")\n");
        QCOMPARE(program.readAllStandardOutput(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestProgramExit)
#include "tst_programexit.moc"
