// glibc: strtold_l rounds correctly in the current rounding mode, which the reading has set to
// nearest. It is called under a "C" locale object of its own, never the global locale, so that no
// setlocale() anywhere changes which character it takes for the point.
#include "CorrectlyRoundedReader.h"

#include <cerrno>
#include <cstdlib>
#include <locale.h>

namespace calc::detail {
namespace {

// Built once. glibc hands out its built-in "C" locale here without allocating, so this cannot fail.
locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

Extended ReadCorrectlyRounded(const std::string &normalised)
{
    const int savedErrno = errno; // ERANGE on overflow and underflow: the result says as much
    const Extended value = strtold_l(normalised.c_str(), nullptr, CLocale());
    errno = savedErrno;
    return value;
}

} // namespace calc::detail
