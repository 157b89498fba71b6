// What the process learns about itself from the operating system: the launch show state and where
// a code address lies, each checked against an account that does not go through the code under test.
#include "ChildProcess.h"
#include "ProcessInfo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <memory>

#ifdef _WIN32
#include <windows.h>
#else
#include <QFile>
#include <dlfcn.h>
#endif

namespace {

// The parent passes this as the only argument and main answers it before any test runs, so both
// sides must use the same constant.
const char *const kPrintShowState = "--print-launch-show-state";

// The expected answer for one address: the file that holds it and the address its offset is
// counted from. An empty fileName means that no account was found, which locateCode reports as a
// failure.
struct Module {
    QString fileName;
    quintptr base = 0;
};

#ifdef _WIN32
// A module found by its name, whose handle is its load address.
Module ModuleNamed(const wchar_t *name)
{
    // A null name gives the handle of the program itself. The call adds no reference to the
    // module, so there is nothing to release.
    HMODULE module = GetModuleHandleW(name);
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(module, path, MAX_PATH);
    return {QFileInfo(QString::fromWCharArray(path)).fileName(), reinterpret_cast<quintptr>(module)};
}
#else
// The mapped file of /proc/self/maps that holds the address, and the lowest address it is mapped at.
Module MappingOf(const void *address)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    const auto value = reinterpret_cast<quintptr>(address);
    QList<QPair<quintptr, QString>> starts;
    QString holder;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Anonymous mappings have no sixth field, and names such as [heap] or [stack] do not start
        // with a slash. Neither is a file, so an address in them finds no holder.
        if (fields.size() < 6 || !fields[5].startsWith('/'))
            continue;
        const QList<QByteArray> range = fields[0].split('-');
        const quintptr start = range[0].toULongLong(nullptr, 16);
        const quintptr end = range[1].toULongLong(nullptr, 16);
        starts.append({start, QString::fromLocal8Bit(fields[5])});
        // The end of a range is exclusive: an address equal to it belongs to the next mapping.
        if (value >= start && value < end)
            holder = QString::fromLocal8Bit(fields[5]);
    }
    if (holder.isEmpty())
        return {};
    // One file is mapped in several pieces, and code is often not in the first. With pieces at
    // 0x1000 and 0x2000, address 0x2010 has base 0x1000 and offset 0x1010. The base starts at the
    // largest value so that the first piece found lowers it.
    Module module{QFileInfo(holder).fileName(), ~quintptr(0)};
    for (const auto &[start, path] : starts)
        if (path == holder)
            module.base = std::min(module.base, start);
    return module;
}
#endif

int AFunctionOfThisProgram() { return 42; }

// This program started again as a child, with the show command of the launcher, if any; it prints
// the launch show state it read.
int ChildShowState(int showCommand)
{
    QProcess child;
#ifdef _WIN32
    if (showCommand >= 0) {
        child.setCreateProcessArgumentsModifier([showCommand](QProcess::CreateProcessArguments *arguments) {
            // Windows ignores wShowWindow unless this flag is set.
            arguments->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
            arguments->startupInfo->wShowWindow = static_cast<WORD>(showCommand);
        });
    }
#else
    Q_UNUSED(showCommand);
#endif
    StartBuiltProgram(child, QCoreApplication::applicationFilePath(), {QString::fromLatin1(kPrintShowState)});
    // No row expects -1, so a child that hangs or fails cannot pass for a show state.
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toInt();
}

} // namespace

// Lets QTest keep a Module in a data column. The macro has to stand outside every namespace.
Q_DECLARE_METATYPE(Module)

class ProcessInfoTest : public QObject {
    Q_OBJECT

private slots:
    void launchShowState_data()
    {
        QTest::addColumn<int>("showCommand");
        QTest::addColumn<int>("expected");
        // A negative command leaves the child's start settings untouched.
        QTest::newRow("no show command: show default") << -1 << 10;
#ifdef _WIN32
        QTest::newRow("maximised") << 3 << 3;
        QTest::newRow("minimised without activating") << 7 << 7;
        QTest::newRow("normal") << 1 << 1;
#endif
    }
    void launchShowState()
    {
        QFETCH(int, showCommand);
        QFETCH(int, expected);
        QCOMPARE(ChildShowState(showCommand), expected);
    }

    void locateCode_data()
    {
        QTest::addColumn<const void *>("address");
        QTest::addColumn<Module>("expected");

#ifdef _WIN32
        QTest::newRow("function of this program")
            << reinterpret_cast<const void *>(&AFunctionOfThisProgram) << ModuleNamed(nullptr);
        const void *systemCode = reinterpret_cast<const void *>(
            GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetTickCount"));
        QTest::newRow("function of a system library") << systemCode << ModuleNamed(L"kernel32.dll");
#else
        const auto *ownCode = reinterpret_cast<const void *>(&AFunctionOfThisProgram);
        QTest::newRow("function of this program") << ownCode << MappingOf(ownCode);
        // Looked up at run time, because &abort may give a stub inside the program instead of the
        // library's own code.
        const void *abortCode = dlsym(RTLD_DEFAULT, "abort");
        QTest::newRow("function of the C library") << abortCode << MappingOf(abortCode);
#endif
        // Outside every module: named as the program, the offset counted from 0x1000.
        const Module program{QFileInfo(QCoreApplication::applicationFilePath()).fileName(), 0x1000};
        // Static, so that the memory is still allocated when locateCode runs, after this function
        // has returned.
        static const std::unique_ptr<int> heap = std::make_unique<int>(0);
        QTest::newRow("heap data lies in no module") << static_cast<const void *>(heap.get()) << program;
        // The expected offset wraps round: 0 - 0x1000 is 0xFFFFFFFFFFFFF000 with 64-bit addresses.
        QTest::newRow("null address lies in no module") << static_cast<const void *>(nullptr) << program;
    }
    void locateCode()
    {
        QFETCH(const void *, address);
        QFETCH(Module, expected);
        QVERIFY2(!expected.fileName.isEmpty(), "no independent account of the address");
        const platform::CodeLocation where = platform::LocateCode(address);
        QCOMPARE(QString::fromStdString(where.moduleName), expected.fileName);
        QCOMPARE(where.offset, reinterpret_cast<quintptr>(address) - expected.base);
    }

    void programFileName()
    {
        QCOMPARE(QString::fromStdString(platform::ProgramFileName()),
                 QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    }
};

int main(int argc, char *argv[])
{
    // Has to come before the tests: a child that ran them would start children of its own. The
    // number is all it prints, since the parent converts its whole output.
    if (argc == 2 && std::strcmp(argv[1], kPrintShowState) == 0) {
        std::printf("%d\n", platform::LaunchShowState());
        return 0;
    }
    QCoreApplication application(argc, argv);
    ProcessInfoTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_processinfo.moc"
