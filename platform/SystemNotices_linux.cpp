#include "SystemNotices.h"

#include "ProcessInfo.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

// The signal handler only writes to this pair; the main loop reads the other end.
int signalPipe[2] = {-1, -1};

void OnSessionEndSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

struct SystemNoticeWatcher::Private {};

SystemNoticeWatcher::SystemNoticeWatcher(std::function<void()>, QObject *parent)
    : QObject(parent), d_(std::make_unique<Private>())
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0) {
        // The program runs on, but the end of the session would kill it instead of closing it.
        const int error = errno;
        std::fprintf(stderr, "%s: cannot watch for SIGTERM and SIGHUP: %s\n", ProgramFileName().c_str(),
                     std::strerror(error));
        return;
    }
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [] {
        char byte;
        while (::read(signalPipe[0], &byte, 1) > 0) {
        }
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = OnSessionEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

// Neither the colours nor the scale of a screen change under a running program here.
void SystemNoticeWatcher::OnColoursChanged(std::function<void()>) {}

void SystemNoticeWatcher::OnScaleChanged(ClientSizeAt, ClientSizeAt) {}

SystemNoticeWatcher::~SystemNoticeWatcher()
{
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    for (int &fd : signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace platform
