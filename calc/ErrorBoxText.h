// The text an error box shows for an error's message, in the window and on the web page alike.
#pragma once

#include <string>
#include <string_view>

namespace calc {

// A full stop is appended to a non-empty message whose last character code is above 0x2E, so that
// "!", "-", a blank or a control character at the end keep the text as it is. Compared as a byte:
// characters of the upper half of the code page count as above 0x2E too.
//   "Floating point division by zero" -> "Floating point division by zero."
//   "Done." -> "Done.",  "Stop!" -> "Stop!",  "" -> ""
std::string ErrorBoxText(std::string_view message);

} // namespace calc
