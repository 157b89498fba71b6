// What the code under test writes to standard error: the stream's file descriptor goes to a file of
// its own from construction until Text(), so that C stdio and direct writes are both caught.
//   testsupport::StandardErrorCapture capture;
//   std::fputs("one line\n", stderr);
//   capture.Text() -> "one line\n"
#pragma once

#include <cstdio>
#include <string>

namespace testsupport {

class StandardErrorCapture {
public:
    StandardErrorCapture();
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture &) = delete;
    StandardErrorCapture &operator=(const StandardErrorCapture &) = delete;

    // Gives standard error back and returns what was written to it meanwhile; "" on a later call.
    std::string Text();

private:
    void Restore();

    std::FILE *file_ = nullptr;
    int saved_ = -1;
};

} // namespace testsupport
