#include "X87Arithmetic.h"

#include "ArithmeticFaults.h"
#include "X87.h"

#include <cfenv>

namespace calc::x87 {
namespace {

// Turns a pending fault into its error. The mode is set up afresh first, so the error leaves no
// status behind.
void RaiseOnFault()
{
    const unsigned short status = StatusWord();
    if ((status & (kInvalidFlag | kZeroDivideFlag | kOverflowFlag)) == 0)
        return;
    InitArithmeticMode();
    RaiseFirstFault(((status & kInvalidFlag) != 0 ? kInvalidOperation : kNoFault) |
                    ((status & kZeroDivideFlag) != 0 ? kZeroDivide : kNoFault) |
                    ((status & kOverflowFlag) != 0 ? kOverflow : kNoFault));
}

template <class Operation>
Extended Checked(Extended a, Extended b, Operation operation)
{
    ClearFlags();
    Pin(a);
    Pin(b);
    Extended result = operation(a, b);
    Pin(result);
    RaiseOnFault();
    return result;
}

} // namespace

void InitArithmeticMode()
{
    Reset();
    std::feclearexcept(FE_ALL_EXCEPT);
    LoadControlWord(kArithmeticControlWord);
}

Extended Add(Extended a, Extended b) { return Checked(a, b, [](Extended x, Extended y) { return x + y; }); }
Extended Sub(Extended a, Extended b) { return Checked(a, b, [](Extended x, Extended y) { return x - y; }); }
Extended Mul(Extended a, Extended b) { return Checked(a, b, [](Extended x, Extended y) { return x * y; }); }
Extended Div(Extended a, Extended b) { return Checked(a, b, [](Extended x, Extended y) { return x / y; }); }

Extended Log10(Extended x)
{
    ClearFlags();
    Pin(x);
    Extended result;
    // fldlg2 pushes log10(2); fxch puts x back on top; fyl2x leaves log10(2) * log2(x).
    asm volatile("fldlg2\n\tfxch %%st(1)\n\tfyl2x" : "=t"(result) : "0"(x) : "memory");
    Pin(result);
    RaiseOnFault();
    return result;
}

ArithmeticModeGuard::ArithmeticModeGuard() : saved_(ControlWord())
{
    if (saved_ != kArithmeticControlWord)
        LoadControlWord(kArithmeticControlWord);
}

ArithmeticModeGuard::~ArithmeticModeGuard()
{
    // Flags first: loading a word that unmasks a pending fault would fault at the next operation.
    ClearFlags();
    if (saved_ != kArithmeticControlWord)
        LoadControlWord(saved_);
}

} // namespace calc::x87
