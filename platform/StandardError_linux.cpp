/*
 * Writes by length through stdio, so null bytes inside the text go out too.
 */
#include "StandardError.h"

#include <cstdio>

namespace platform {

void WriteStandardError(std::string_view bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fflush(stderr);
}

} // namespace platform
