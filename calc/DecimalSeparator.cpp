#include "NumberText.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <locale.h>

namespace calc {
namespace {

// Process-wide; read and changed on the one user-interface thread only.
char separator = '.';

} // namespace

char DecimalSeparator() { return separator; }

void SetDecimalSeparator(char newSeparator) { separator = newSeparator; }

void RefreshDecimalSeparator()
{
    // A locale object of its own, so that neither the C library's global locale nor anyone's
    // setlocale() call decides what the user's settings say.
    locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr)) {
        separator = '.';
        return;
    }
    const char *radix = nl_langinfo_l(RADIXCHAR, user);
    separator = (radix != nullptr && radix[0] != '\0' && radix[1] == '\0') ? radix[0] : '.';
    freelocale(user);
}

} // namespace calc
