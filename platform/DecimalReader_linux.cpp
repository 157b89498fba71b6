#include "DecimalReader.h"

#include <cerrno>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace platform {
namespace {

// The reader's locale object: "C", built once, never the global locale. The C library hands out its
// built-in "C" locale here without allocating, so this cannot fail.
locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

long double ReadDecimal(std::string_view digits, std::int64_t exponent)
{
    // No decimal point in the text, so no locale's idea of one can matter.
    std::string text(digits);
    text += 'e';
    text += std::to_string(exponent);
    const int savedErrno = errno;
    const long double value = strtold_l(text.c_str(), nullptr, CLocale());
    errno = savedErrno;
    return value;
}

} // namespace platform
