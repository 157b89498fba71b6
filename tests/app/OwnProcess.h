// Test fixture for a test that ends the application: a program ends once, so such a test runs in a
// process of its own. RUN_IN_OWN_PROCESS() at the top of the test runs this test program again on
// that test function and data row alone, and passes or fails with it; in that process the macro
// does nothing and the test goes on.
#pragma once

#include "ChildProcess.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTest>

inline constexpr char kOwnProcessVariable[] = "TELESCOPE_TEST_OWN_PROCESS";

inline bool InOwnProcess() { return qEnvironmentVariableIsSet(kOwnProcessVariable); }

// Runs the current test function and row in a new process; empty when it ran and passed, else
// what went wrong and the process's output.
inline QString RunCurrentTestInOwnProcess()
{
    QString test = QString::fromLatin1(QTest::currentTestFunction());
    if (const char *tag = QTest::currentDataTag())
        test += QLatin1Char(':') + QString::fromUtf8(tag);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kOwnProcessVariable), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    StartBuiltProgram(child, QCoreApplication::applicationFilePath(), {test});
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        return QStringLiteral("'%1' did not finish in its own process").arg(test);
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    // The child names what it ran: an unknown function or row must not pass as nothing run.
    const QString passed = QStringLiteral("::%1(%2)").arg(QString::fromLatin1(QTest::currentTestFunction()),
                                                          QString::fromUtf8(QTest::currentDataTag()));
    const bool ran = output.split(QLatin1Char('\n')).filter(QStringLiteral("PASS   : ")).filter(passed).size() == 1;
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || !ran)
        return QStringLiteral("'%1' failed in its own process:\n%2").arg(test, output);
    return {};
}

#define RUN_IN_OWN_PROCESS()                                                                       \
    do {                                                                                           \
        if (!InOwnProcess()) {                                                                     \
            const QString failure = RunCurrentTestInOwnProcess();                                  \
            QVERIFY2(failure.isEmpty(), qPrintable(failure));                                      \
            return;                                                                                \
        }                                                                                          \
    } while (false)
