// The process's standard error stream, for text that must reach it byte for byte.
#pragma once

#include <string_view>

namespace platform {

// Writes the bytes as they are and flushes: a CR LF stays CR LF (Windows would otherwise turn each
// LF of a text stream into one more CR LF).
void WriteStandardError(std::string_view bytes);

} // namespace platform
