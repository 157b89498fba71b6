// Extended numbers (the x87 80-bit format, Extended80.h) and the one arithmetic mode every
// calculation runs under: round to nearest with ties to the even significand, a 64-bit
// significand, underflow giving the rounded subnormal or zero, and three faults that stop the
// operation with an error, found before its result is used:
//   Div(100, 0)     -> EZeroDivide "Floating point division by zero"
//   Div(0, 0)       -> EInvalidOp  "Invalid floating point operation"
//   Mul(largest, 2) -> EOverflow   "Floating point overflow"
//   Mul(smallest subnormal, smallest subnormal) -> 0, no error
//   Log10(0) -> EZeroDivide, Log10(-1) -> EInvalidOp
// A fault leaves nothing pending: the operation after an error starts clean.
//
// Two implementations give the same bits and the same errors: the x87 unit's own (X87Arithmetic.h),
// where long double is its format, and one in portable C++ (SoftwareArithmetic.h) for every other
// processor. The build chooses one (calc/CMakeLists.txt), and ChosenArithmetic.h names it here:
//   Extended                 the number: copied by value, compared with == < <= > >= (a NaN is
//                            unordered), negated with unary minus, built from any integer exactly
//   Add, Sub, Mul, Div       one rounded operation each, raising the error of its fault
//   Log10                    log10(2) rounded to the format, times log2(x), rounded once: 1 -> +0,
//                            +inf -> +inf; 0 raises EZeroDivide, a negative x EInvalidOp
//   FromFields, FieldsOf     the number from and to its fields (Extended80.h), constexpr
//   InitArithmeticMode       sets the mode up, at start-up and after a fault
//   ArithmeticModeGuard      runs its scope under the mode whatever the caller set, and leaves the
//                            caller's settings and no fault flag behind
#pragma once

#include "ChosenArithmetic.h"
