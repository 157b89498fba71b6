// The C library's correctly rounded reading of decimal text, for the long and the far-from-1
// numbers that the calculation core does not read exactly by itself.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// digits * 10^exponent rounded to the nearest extended number (ties to even): +infinity from just
// beyond the largest extended number on, 0 below half the smallest subnormal. Neither the C
// library's global locale nor errno is touched.
// Precondition: digits is not empty and holds only '0' to '9'.
//   ("5", -1) -> 0.5,  ("1", 5000) -> +infinity,  ("1", -5000) -> 0
long double ReadDecimal(std::string_view digits, std::int64_t exponent);

} // namespace platform
