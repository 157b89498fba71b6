// The x87 unit's control word, status word and exception flags, and a compiler barrier: the few
// instructions that the arithmetic, the reading and the tests of both need around an operation.
// Internal to the core; the public face is ExtendedArithmetic.h.
#pragma once

#include "ExtendedArithmetic.h"

namespace calc::x87 {

// Status word exception flags.
inline constexpr unsigned short kInvalidFlag = 0x0001;    // IE, also set with SF on a register stack fault
inline constexpr unsigned short kDenormalFlag = 0x0002;   // DE
inline constexpr unsigned short kZeroDivideFlag = 0x0004; // ZE
inline constexpr unsigned short kOverflowFlag = 0x0008;   // OE
inline constexpr unsigned short kUnderflowFlag = 0x0010;  // UE
inline constexpr unsigned short kPrecisionFlag = 0x0020;  // PE
inline constexpr unsigned short kAllFlags = 0x003F;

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
inline void Pin(Extended &x) { asm volatile("" : "+m"(x)::"memory"); }

} // namespace calc::x87
