// Linux only: a private X server (Xvfb) of one test program, so that the program runs on Qt's xcb
// platform where there is no display at all (CI) as well as on a desktop, and what it puts on the
// clipboard goes through an X server that another program can read it from (SystemClipboard.h).
// Made before the program's QApplication (from the test's initMain): it starts the server, waits
// until it takes connections, and points DISPLAY and QT_QPA_PLATFORM at it. The server ends with the
// object, and with the test program should that die first.
#pragma once

#include <csignal>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

class PrivateXDisplay {
public:
    PrivateXDisplay()
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            failure_ = "no pipe for Xvfb to name its display on";
            return;
        }
        const std::string displayFd = std::to_string(pipeEnds[1]);
        server_ = fork();
        if (server_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(pipeEnds[0]);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            // Xvfb picks a free display and writes its number to the pipe once it takes connections.
            execlp("Xvfb", "Xvfb", "-displayfd", displayFd.c_str(), "-nolisten", "tcp", "-screen", "0",
                   "1280x1024x24", "-dpi", "96", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(pipeEnds[1]);
        if (server_ < 0) {
            close(pipeEnds[0]);
            failure_ = "Xvfb cannot be started";
            return;
        }
        std::string number;
        pollfd named = {pipeEnds[0], POLLIN, 0};
        char c = 0;
        while (poll(&named, 1, 30000) == 1 && read(pipeEnds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipeEnds[0]);
        if (number.empty() || c != '\n') {
            failure_ = "Xvfb named no display (is it installed?)";
            Stop();
            return;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    ~PrivateXDisplay() { Stop(); }
    PrivateXDisplay(const PrivateXDisplay &) = delete;
    PrivateXDisplay &operator=(const PrivateXDisplay &) = delete;

    // Empty once the server runs and the program is pointed at it; else why it is not.
    const std::string &Failure() const { return failure_; }

private:
    void Stop()
    {
        if (server_ <= 0)
            return;
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
        server_ = -1;
    }

    pid_t server_ = -1;
    std::string failure_;
};

} // namespace testsupport
