/*
 * Switches stderr to binary mode for one write, then restores the mode it had.
 */
#include "StandardError.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace platform {

void WriteStandardError(std::string_view bytes)
{
    // Text still buffered must leave under the old mode; the flush after the write likewise comes
    // before the mode is restored.
    std::fflush(stderr);
    const int mode = _setmode(_fileno(stderr), _O_BINARY);
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fflush(stderr);
    if (mode != -1)
        _setmode(_fileno(stderr), mode);
}

} // namespace platform
