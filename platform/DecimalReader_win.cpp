#include "DecimalReader.h"

#include <cerrno>
#include <string>

// MinGW-w64's own reader of the 80-bit format (the C run-time's strtold reads only doubles).
extern "C" long double __mingw_strtold(const char *text, char **end);

namespace platform {

long double ReadDecimal(std::string_view digits, std::int64_t exponent)
{
    // The reader takes its decimal point from the C run-time's locale: a text without one reads
    // the same under every locale.
    std::string text(digits);
    text += 'e';
    text += std::to_string(exponent);
    const int savedErrno = errno;
    const long double value = __mingw_strtold(text.c_str(), nullptr);
    errno = savedErrno;
    return value;
}

} // namespace platform
