// The correctly rounded reading of the digit strings that TextToNumber does not read exactly by
// itself (more than 19 significant digits, or far from 1). Which reader stands behind it goes with
// the arithmetic (calc/CMakeLists.txt): the C library's (platform/DecimalReader.h) beside the x87
// arithmetic, the core's own (DecimalReading.h) beside the software one; both are correctly
// rounded, so they give the same bits, and the software build is how the tests compare them on
// every text of the calculation.
#pragma once

#include "ExtendedArithmetic.h"

#include <cstdint>
#include <string_view>

namespace calc {

// digits * 10^exponent rounded to the nearest extended number, ties to the even significand:
// +infinity from just beyond the largest extended number on, 0 below half the smallest subnormal.
// Precondition: digits is not empty and holds only '0' to '9'.
//   ("5", -1) -> 0.5,  ("1", 5000) -> +infinity,  ("1", -5000) -> 0
Extended ReadLongDecimal(std::string_view digits, std::int64_t exponent);

} // namespace calc
