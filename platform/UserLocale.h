// The user's regional settings, as the operating system keeps them.
#pragma once

namespace platform {

// The decimal separator of the user's number format: the setting's one 8-bit character, or '.'
// when the setting is longer, empty or cannot be read.
//   Windows: the user's default locale (LOCALE_SDECIMAL), which the thread is switched to first.
//   Linux: the numeric locale of the process's environment (LC_ALL, LC_NUMERIC, LANG), never the
//   C library's global locale.
char UserDecimalSeparator();

} // namespace platform
