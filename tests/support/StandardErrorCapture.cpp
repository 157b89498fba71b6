/*
 * Descriptor 2 points at a temporary file while saved_ keeps a duplicate of the original;
 * restoring sets saved_ to -1, so later calls do nothing.
 */
#include "StandardErrorCapture.h"

#include <stdexcept>
#include <unistd.h>

namespace testsupport {

StandardErrorCapture::StandardErrorCapture()
{
    // Text buffered earlier must go to the old target first, or it would land in the capture.
    std::fflush(stderr);
    file_ = std::tmpfile();
    saved_ = ::dup(2);
    if (file_ == nullptr || saved_ < 0 || ::dup2(::fileno(file_), 2) < 0)
        throw std::runtime_error("cannot redirect standard error");
}

StandardErrorCapture::~StandardErrorCapture()
{
    Restore();
    if (file_ != nullptr)
        std::fclose(file_);
}

void StandardErrorCapture::Restore()
{
    if (saved_ < 0)
        return;
    // Flushed before the switch back, or buffered text would miss the file.
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
}

std::string StandardErrorCapture::Text()
{
    if (saved_ < 0)
        return {};
    Restore();
    std::string text;
    // The writes moved the offset that file_ shares with descriptor 2.
    std::rewind(file_);
    char buffer[512];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file_)) > 0)
        text.append(buffer, read);
    return text;
}

} // namespace testsupport
