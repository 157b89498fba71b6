// The text rules of a masked digit field of three places, each a digit or the blank "_".
// The shown text is what the field displays; the field text is what the program reads.
#pragma once

#include <string>
#include <string_view>

namespace calc {

inline constexpr char kMaskBlank = '_';
inline constexpr std::size_t kMaskPlaces = 3;

// The field text of a shown text: trailing blanks dropped, the other blanks turned into spaces,
// then padded with spaces to three characters.   "7__" -> "7  ", "1_3" -> "1 3", "" -> "   "
std::string FieldTextFromShown(std::string_view shown);

// The shown text a written value gives: padded with blanks or cut to three characters, every space
// turned into a blank.   "20" -> "20_", "4 5" -> "4_5", "12345" -> "123", "" -> "___"
std::string ShownTextFromValue(std::string_view value);

} // namespace calc
