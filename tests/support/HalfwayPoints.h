// Exact decimal expansions of the points halfway between neighbouring extended numbers, where
// correct rounding is hardest to get right, built from the exact expansions of ExactDecimal.h.
//   HalfwayAbove(0)       -> half the smallest subnormal, 2^-16446: 11,496 significant digits
//   HalfwayAbove(1)       -> 1 + 2^-64 = {"10000000000000000000542101086242752217003726400434970855712890625", -64}
//   HalfwayAbove(largest) -> the overflow threshold: from there on a value rounds to infinity
#pragma once

#include "ExactDecimal.h"

#include <string>

namespace exact {

// The point halfway between x and the next extended number above it; for the largest finite value,
// halfway between it and 2^16384. No trailing zeros in the digits.
// Precondition: x is finite, not negative and a canonical encoding.
Decimal HalfwayAbove(Bits x);

// a + b, exactly.
Decimal Sum(const Decimal &a, const Decimal &b);

// Adds one unit in the last digit, or takes one away, in place; the digit string keeps its length
// unless a carry runs out of the first digit. Precondition for Decrement: the digits are not all 0.
void Increment(std::string &digits);
void Decrement(std::string &digits);

} // namespace exact
