// The web page's own words, where the window has a sound, a menu or nothing at all: the sign of a
// refused character (the window beeps), the mark of a result an earlier run left, the confirmation
// of a copy, and what the page says of a link it opens with. UTF-8, kept here beside the window's
// texts so that the page's script holds none of its own.
#pragma once

#include "Telescope.h"

#include <string>
#include <string_view>
#include <vector>

namespace calc {

// Shown on an input that refused a typed character, the page's counterpart of the window's beep.
std::string_view RefusedCharacterText();

// Marks a result that the latest run did not write because it stopped at an error before it.
std::string_view PreviousRunText();

// Confirms that the results, or the link, are on the clipboard.
std::string_view CopyDoneText();

// What a screen reader names the button that opens a result's working:
//   edFRB -> "Как найдено: Фокусное расстояние объектива"
std::string WorkingButtonName(Field result);

// Whether a value of the page's link can go into an input: nothing but 0 to 3 ASCII digits, so
// that no digit is ever taken out of something else.
//   "7", "020", "" -> true;  "3.5", "1000", "7a", " 7", "-1", "\u0663" -> false
bool IsLinkValue(std::string_view value);

// What the page says of the parts of its link it could not use, each given as "name=value":
//   {"edDB=3.5", "edOSK=1000"} ->
//   "Из ссылки не взято: edDB=3.5, edOSK=1000 (в поле можно только от 0 до 3 цифр)"
//   {} -> ""
std::string LinkPartsNotUsedText(const std::vector<std::string> &parts);

} // namespace calc
