// Extended numbers (the x87 80-bit format) and the one arithmetic mode every calculation runs under:
// round to nearest, 64-bit significand, every exception masked so nothing traps. Faults are found by
// testing the x87 status flags right after each operation, and turned into errors before the result
// of the operation is used:
//   Div(100, 0)     -> EZeroDivide "Floating point division by zero"
//   Div(0, 0)       -> EInvalidOp  "Invalid floating point operation"
//   Mul(1e4000L, 1e4000L) -> EOverflow "Floating point overflow"
//   Mul(1e-4000L, 1e-4000L) -> 0, no error (underflow is masked)
//   Log10(0) -> EZeroDivide, Log10(-1) -> EInvalidOp
// A fault leaves no status pending: the operation after an error starts clean.
#pragma once

#include <limits>

namespace calc {

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64, "Extended must be the x87 80-bit format");

// Empties the x87 registers, clears every exception flag (x87 and SSE) and loads the mode
// (kArithmeticControlWord, X87.h).
void InitArithmeticMode();

// The four operations, each one rounded operation that raises the error of its fault.
Extended Add(Extended a, Extended b);
Extended Sub(Extended a, Extended b);
Extended Mul(Extended a, Extended b);
Extended Div(Extended a, Extended b);

// The common logarithm as log10(2) * log2(x) in one x87 operation (FYL2X), rounded once.
// log10(1) = 0, log10(+inf) = +inf; 0 raises EZeroDivide, a negative x EInvalidOp.
Extended Log10(Extended x);

} // namespace calc
