#include "ExtendedArithmetic.h"

#include "Errors.h"

#include <cfenv>

namespace calc {
namespace {

// x87 status word exception flags.
constexpr unsigned short kInvalidFlag = 0x0001;   // IE, also set with SF on a register stack fault
constexpr unsigned short kZeroDivideFlag = 0x0004; // ZE
constexpr unsigned short kOverflowFlag = 0x0008;   // OE
constexpr unsigned short kFaultFlags = kInvalidFlag | kZeroDivideFlag | kOverflowFlag;

// Keeps the compiler from moving a value's computation across the flag handling around it.
inline void Pin(Extended &x) { asm volatile("" : "+m"(x)::"memory"); }

inline void ClearX87Flags() { asm volatile("fnclex" ::: "memory"); }

inline unsigned short X87StatusWord()
{
    unsigned short status;
    asm volatile("fnstsw %0" : "=am"(status)::"memory");
    return status;
}

// Turns a pending fault into its error. The mode is set up afresh first, so the error leaves no
// status behind. The x87 reports an invalid operation before a zero divide before an overflow.
void RaiseOnFault()
{
    const unsigned short status = X87StatusWord() & kFaultFlags;
    if (status == 0)
        return;
    InitArithmeticMode();
    if (status & kInvalidFlag)
        Raise<EInvalidOp>("Invalid floating point operation");
    if (status & kZeroDivideFlag)
        Raise<EZeroDivide>("Floating point division by zero");
    Raise<EOverflow>("Floating point overflow");
}

template <class Operation>
Extended Checked(Extended a, Extended b, Operation operation)
{
    ClearX87Flags();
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
    asm volatile("fninit" ::: "memory");
    std::feclearexcept(FE_ALL_EXCEPT);
    const unsigned short word = kArithmeticControlWord;
    asm volatile("fldcw %0" ::"m"(word) : "memory");
}

unsigned short ArithmeticControlWord()
{
    unsigned short word;
    asm volatile("fnstcw %0" : "=m"(word)::"memory");
    return word;
}

void DiscardArithmeticFaults() { ClearX87Flags(); }

Extended Add(Extended a, Extended b) { return Checked(a, b, [](Extended x, Extended y) { return x + y; }); }
Extended Sub(Extended a, Extended b) { return Checked(a, b, [](Extended x, Extended y) { return x - y; }); }
Extended Mul(Extended a, Extended b) { return Checked(a, b, [](Extended x, Extended y) { return x * y; }); }
Extended Div(Extended a, Extended b) { return Checked(a, b, [](Extended x, Extended y) { return x / y; }); }

Extended Log10(Extended x)
{
    ClearX87Flags();
    Pin(x);
    Extended result;
    // fldlg2 pushes log10(2); fxch puts x back on top; fyl2x leaves log10(2) * log2(x).
    asm volatile("fldlg2\n\tfxch %%st(1)\n\tfyl2x" : "=t"(result) : "0"(x) : "memory");
    Pin(result);
    RaiseOnFault();
    return result;
}

} // namespace calc
