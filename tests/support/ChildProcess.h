// Starting a program of this build, or this test program again, as a child of a test. A cross
// build runs its tests through a wrapper: under an emulator (qemu-user), which the kernel would
// not start by itself for the target's programs (no binfmt registration is assumed), or with the
// target's libraries. There TELESCOPE_TEST_EMULATOR names the wrapper (cmake/QemuUser.cmake), and
// the child is started through it too. The wrapper replaces itself with the program, so the
// child's process id is the program's.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGlobal>

inline void StartBuiltProgram(QProcess &process, const QString &program, const QStringList &arguments)
{
    const QString emulator = qEnvironmentVariable("TELESCOPE_TEST_EMULATOR");
    if (emulator.isEmpty())
        process.start(program, arguments);
    else
        process.start(emulator, QStringList{program} + arguments);
}
