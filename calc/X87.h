// The x87 unit's control word, status word and exception flags, and a compiler barrier: the few
// instructions that the x87 arithmetic and its tests need around an operation. Internal to the x87
// implementation (X87Arithmetic.h); the public face is ExtendedArithmetic.h.
#pragma once

namespace calc::x87 {

// Status word exception flags.
inline constexpr unsigned short kInvalidFlag = 0x0001;    // IE, also set with SF on a register stack fault
inline constexpr unsigned short kDenormalFlag = 0x0002;   // DE
inline constexpr unsigned short kZeroDivideFlag = 0x0004; // ZE
inline constexpr unsigned short kOverflowFlag = 0x0008;   // OE
inline constexpr unsigned short kUnderflowFlag = 0x0010;  // UE
inline constexpr unsigned short kPrecisionFlag = 0x0020;  // PE
inline constexpr unsigned short kAllFlags =
    kInvalidFlag | kDenormalFlag | kZeroDivideFlag | kOverflowFlag | kUnderflowFlag | kPrecisionFlag;

// Control word fields. Its six exception masks lie at the bits of the status word's flags above:
// a set bit masks that exception.
inline constexpr unsigned short kAllExceptionMasks = kAllFlags;
inline constexpr unsigned short kPrecision64Bits = 0x0300; // PC = 11: every result rounded to a 64-bit significand
inline constexpr unsigned short kRoundToNearest = 0x0000;  // RC = 00: to nearest, ties to even
inline constexpr unsigned short kReservedBit6 = 0x0040;    // reads as set, whatever was loaded

inline unsigned short ControlWord()
{
    unsigned short word;
    asm volatile("fnstcw %0" : "=m"(word)::"memory");
    return word;
}

inline void LoadControlWord(unsigned short word) { asm volatile("fldcw %0" ::"m"(word) : "memory"); }

inline unsigned short StatusWord()
{
    unsigned short status;
    asm volatile("fnstsw %0" : "=am"(status)::"memory");
    return status;
}

// Clears the exception flags without raising anything.
inline void ClearFlags() { asm volatile("fnclex" ::: "memory"); }

// Empties the registers and loads the power-on control word (every exception masked).
inline void Reset() { asm volatile("fninit" ::: "memory"); }

// Keeps the compiler from moving a value's computation across the flag handling around it.
inline void Pin(long double &x) { asm volatile("" : "+m"(x)::"memory"); }

} // namespace calc::x87

namespace calc {

// The control word of the arithmetic mode (X87Arithmetic.h), as the unit reads it back: every
// exception masked, faults being found from the flags after each operation.
inline constexpr unsigned short kArithmeticControlWord =
    x87::kPrecision64Bits | x87::kRoundToNearest | x87::kAllExceptionMasks | x87::kReservedBit6;

} // namespace calc
