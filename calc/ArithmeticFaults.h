// The three faults an arithmetic operation can end in under the arithmetic mode, and the error each
// one raises, shared by both implementations so that they raise the same kinds with the same texts.
// An operation that meets more than one reports the first in the x87's order: an invalid operation
// before a zero divide before an overflow.
#pragma once

#include "Errors.h"

namespace calc {

enum ArithmeticFault : unsigned {
    kNoFault = 0,
    kInvalidOperation = 1,
    kZeroDivide = 2,
    kOverflow = 4,
};

// Raises the error of the first fault among `faults`; returns when there is none.
inline void RaiseFirstFault(unsigned faults)
{
    if (faults == kNoFault)
        return;
    if ((faults & kInvalidOperation) != 0)
        Raise<EInvalidOp>("Invalid floating point operation");
    if ((faults & kZeroDivide) != 0)
        Raise<EZeroDivide>("Floating point division by zero");
    Raise<EOverflow>("Floating point overflow");
}

} // namespace calc
