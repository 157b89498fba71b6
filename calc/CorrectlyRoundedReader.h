// The correctly rounded reading of a long digit string, the one piece of reading that comes from
// the platform's C library. Internal to the core: TextToNumber.cpp hands it the significant digits
// of a text once the quick exact path does not apply, and each platform's build supplies the file
// that implements it (CorrectlyRoundedReader.cpp on glibc).
#pragma once

#include "ExtendedArithmetic.h"

#include <string>

namespace calc::detail {

// The extended number nearest to 0.<digits> * 10^<exponent>, ties to even, for a normalised text
// "0.<digits>e<exponent>": one or more decimal digits, the first of them not 0, then an optional
// "-" and the decimal digits of the exponent. Infinity when that exceeds the largest extended
// number; a subnormal number or 0 when it is that small. Leaves errno and the global locale as
// they were; the x87 flags it raises are the caller's to clear.
//   "0.5e1" -> 5,   "0.1e-4949" -> the subnormal nearest 10^-4950,   "0.2e4933" -> infinity
Extended ReadCorrectlyRounded(const std::string &normalised);

} // namespace calc::detail
