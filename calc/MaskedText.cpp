/*
 * Converts between the displayed text and the text the program reads, padding short results to
 * three characters.
 */
#include "MaskedText.h"

namespace calc {

std::string FieldTextFromShown(std::string_view shown)
{
    // With nothing but blanks the search returns npos, and npos + 1 wraps to 0, leaving an empty
    // string to pad.
    std::string text(shown.substr(0, shown.find_last_not_of(kMaskBlank) + 1));
    for (char &c : text)
        if (c == kMaskBlank)
            c = ' ';
    if (text.size() < kMaskPlaces)
        text.resize(kMaskPlaces, ' ');
    return text;
}

std::string ShownTextFromValue(std::string_view value)
{
    std::string shown(value.substr(0, kMaskPlaces));
    shown.resize(kMaskPlaces, kMaskBlank);
    for (char &c : shown)
        if (c == ' ')
            c = kMaskBlank;
    return shown;
}

} // namespace calc
