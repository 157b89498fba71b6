// Number text: how field text becomes an extended number and back, under the process-wide decimal
// separator. Every function takes any byte string; none keeps state of its own.
#pragma once

#include "ExtendedArithmetic.h"

#include <string>
#include <string_view>

namespace calc {

// Reads a number: spaces, an optional sign, digits with an optional decimal separator, an optional
// exponent, spaces. Raises EConvertError "'<text>' is not a valid floating point value" otherwise.
//   "7  " -> 7,  ".5" -> 0.5,  "  -.5E-2  " -> -0.005,  "1E" -> 1,  "1E-4999" -> 0
//   "" -> error,  "1 3" -> error,  "1E5000" -> error,  "3,5" under the separator "." -> error
Extended TextToNumber(std::string_view text);

// Writes a number in the general form with `precision` significant digits (2 to 18) and at least
// `digits` exponent digits (0 to 4) in scientific notation:
//   (100/3, 15, 0) -> "33.3333333333333",  (0.00001, 15, 0) -> "1E-5",  (99.96, 2, 4) -> "1E0002"
// Arguments out of range are taken in, never refused, and nothing fails: a precision below 2 counts
// as 2 and one above 18 as 18; exponent digits below 0 or above 4 count as 0, not as the nearer end:
//   (100/3, 1, 0) -> "33",  (100/3, INT_MIN, 0) -> "33",  (100/3, 19, 0) -> "33.3333333333333333"
//   (0.00001, 2, -1) -> "1E-5",  (0.00001, 2, 5) -> "1E-5",  (0.00001, 2, 4) -> "1E-0005"
std::string NumberToText(Extended value, int precision, int digits);

// Removes the characters of codes 0 to 32 at both ends: "\t 7 " -> "7", "1 3" -> "1 3", "   " -> "".
std::string TrimText(std::string_view text);

// The decimal separator used by both conversions; "." until set.
char DecimalSeparator();
// Test seam: sets the separator itself, where the program reads it from the user's settings
// (RefreshDecimalSeparator).
void SetDecimalSeparator(char separator);

// Reads the separator from the user's regional settings: the setting's character when it is one
// byte, else "." (platform::UserDecimalSeparator).
void RefreshDecimalSeparator();

} // namespace calc
