#include "UserLocale.h"

#include <windows.h>

namespace platform {

char UserDecimalSeparator()
{
    // Follow the user's current choice, also after the settings changed while the program runs.
    SetThreadLocale(LOCALE_USER_DEFAULT);
    char separator[8] = {};
    // The length includes the terminating null: 2 is one character.
    const int length = GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator);
    return length == 2 ? separator[0] : '.';
}

} // namespace platform
