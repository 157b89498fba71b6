#include "UserLocale.h"

#include <emscripten/emscripten.h>

namespace {

// The browser's own number format for the user's preferred language (navigator.language, which
// Chromium's --accept-lang sets): the text between the whole and the fractional part of 1.5.
// 0 when there is no browser (nothing to ask) or the separator is not one character of code 1-255.
EM_JS(int, BrowserDecimalSeparator, (), {
    try {
        const language = (typeof navigator !== 'undefined' && navigator.language) || undefined;
        const part = new Intl.NumberFormat(language).formatToParts(1.5).find(p => p.type === "decimal");
        const text = part ? part.value : "";
        return text.length === 1 && text.charCodeAt(0) < 256 ? text.charCodeAt(0) : 0;
    } catch (e) {
        return 0;
    }
});

} // namespace

namespace platform {

char UserDecimalSeparator()
{
    const int separator = BrowserDecimalSeparator();
    return separator != 0 ? static_cast<char>(separator) : '.';
}

} // namespace platform
