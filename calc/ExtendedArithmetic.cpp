#include "ExtendedArithmetic.h"

#include "Errors.h"
#include "X87.h"

#include <cfenv>

namespace calc {
namespace {

constexpr unsigned short kFaultFlags = x87::kInvalidFlag | x87::kZeroDivideFlag | x87::kOverflowFlag;

// Turns a pending fault into its error. The mode is set up afresh first, so the error leaves no
// status behind. The x87 reports an invalid operation before a zero divide before an overflow.
void RaiseOnFault()
{
    const unsigned short status = x87::StatusWord() & kFaultFlags;
    if (status == 0)
        return;
    InitArithmeticMode();
    if (status & x87::kInvalidFlag)
        Raise<EInvalidOp>("Invalid floating point operation");
    if (status & x87::kZeroDivideFlag)
        Raise<EZeroDivide>("Floating point division by zero");
    Raise<EOverflow>("Floating point overflow");
}

template <class Operation>
Extended Checked(Extended a, Extended b, Operation operation)
{
    x87::ClearFlags();
    x87::Pin(a);
    x87::Pin(b);
    Extended result = operation(a, b);
    x87::Pin(result);
    RaiseOnFault();
    return result;
}

} // namespace

void InitArithmeticMode()
{
    x87::Reset();
    std::feclearexcept(FE_ALL_EXCEPT);
    x87::LoadControlWord(kArithmeticControlWord);
}

Extended Add(Extended a, Extended b) { return Checked(a, b, [](Extended x, Extended y) { return x + y; }); }
Extended Sub(Extended a, Extended b) { return Checked(a, b, [](Extended x, Extended y) { return x - y; }); }
Extended Mul(Extended a, Extended b) { return Checked(a, b, [](Extended x, Extended y) { return x * y; }); }
Extended Div(Extended a, Extended b) { return Checked(a, b, [](Extended x, Extended y) { return x / y; }); }

Extended Log10(Extended x)
{
    x87::ClearFlags();
    x87::Pin(x);
    Extended result;
    // fldlg2 pushes log10(2); fxch puts x back on top; fyl2x leaves log10(2) * log2(x).
    asm volatile("fldlg2\n\tfxch %%st(1)\n\tfyl2x" : "=t"(result) : "0"(x) : "memory");
    x87::Pin(result);
    RaiseOnFault();
    return result;
}

} // namespace calc
