// How wide and tall the drawing's labels are: the window's Tahoma, in which the window and the page
// both draw them, measured from its advance widths (LabelFontWidths.h, generated from the font file).
// A width is an upper bound of the drawn one, so that labels placed apart never touch on the screen.
#pragma once

#include <cstdint>
#include <string_view>

namespace calc {

// The labels' size, in pixels (drawing units): the one size the width table holds exactly.
int LabelPixels();
// Whether the table holds every character of the UTF-8 text; a label uses none other.
//   "F = 100 см" -> true,  "2ω" -> false (the font has no Greek)
bool LabelFontHas(std::string_view utf8);
// The text's advance at LabelPixels(), rounded up; a character not in the table counts as the widest.
int LabelWidth(std::string_view utf8);
// Above and below the baseline, at LabelPixels(), rounded up.
int LabelAscent();
int LabelDescent();

} // namespace calc
