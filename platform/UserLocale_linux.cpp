#include "UserLocale.h"

#include <langinfo.h>
#include <locale.h>

namespace platform {

char UserDecimalSeparator()
{
    // A locale object of its own, so that neither the C library's global locale nor anyone's
    // setlocale() call decides what the user's settings say.
    locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr))
        return '.';
    const char *radix = nl_langinfo_l(RADIXCHAR, user);
    const char separator = (radix != nullptr && radix[0] != '\0' && radix[1] == '\0') ? radix[0] : '.';
    freelocale(user);
    return separator;
}

} // namespace platform
