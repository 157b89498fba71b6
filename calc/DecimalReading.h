// Reading a decimal digit string correctly rounded to an extended number, in exact integer
// arithmetic: no floating point and no C library reader, so it gives the same bits on every target,
// whatever its long double is.
#pragma once

#include "Extended80.h"

#include <cstdint>
#include <string_view>

namespace calc {

// digits * 10^exponent, correctly rounded to nearest, ties to even, as the fields of a positive
// extended number: +infinity's fields from just beyond the largest finite value on, a subnormal or
// zero below the smallest normal (underflow gives no error).
// Precondition: digits is not empty and holds only '0' to '9' (leading/trailing zeros allowed).
//   ("5", -1) -> 0.5,  ("1", 5000) -> +infinity,  ("1", -5000) -> 0
//   ("000120", 0) -> 120,  ("2", -4951) -> the smallest subnormal (2^-16445 is about 3.6e-4951)
//   ("18", -4952) -> 0 (below half the smallest subnormal)
extended80::Fields ReadDecimalExactly(std::string_view digits, std::int64_t exponent);

} // namespace calc
