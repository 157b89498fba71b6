// Preloaded into every program of a cross build that runs under qemu-user (cmake/QemuUser.cmake),
// never into the product. qemu-user 7.2 answers waitid(P_PIDFD, ...) as the kernel does, so Qt's
// QProcess takes pidfds for available, but it refuses clone(CLONE_PIDFD) with EINVAL (qemu 8.0
// added it): every QProcess::start() would fail. Answering that probe as a kernel without pidfds
// does (EINVAL) makes Qt start its children the classic way, by fork and SIGCHLD, which qemu runs.
#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#ifndef P_PIDFD
#define P_PIDFD 3
#endif

extern "C" long syscall(long number, ...)
{
    va_list list;
    va_start(list, number);
    long arguments[6];
    for (long &argument : arguments)
        argument = va_arg(list, long);
    va_end(list);
    if (number == SYS_waitid && arguments[0] == P_PIDFD) {
        errno = EINVAL;
        return -1;
    }
    using Syscall = long (*)(long, ...);
    static const auto next = reinterpret_cast<Syscall>(dlsym(RTLD_NEXT, "syscall"));
    return next(number, arguments[0], arguments[1], arguments[2], arguments[3], arguments[4], arguments[5]);
}
