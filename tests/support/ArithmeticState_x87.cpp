/*
 * Asks the unit afresh on every call, keeping no copy.
 */
#include "ArithmeticState.h"

#include "X87.h"

namespace testsupport {

bool ArithmeticIsX87() { return true; }

bool ArithmeticModeIntact() { return calc::x87::ControlWord() == calc::kArithmeticControlWord; }

unsigned ArithmeticFlags() { return calc::x87::StatusWord() & calc::x87::kAllFlags; }

unsigned short X87ControlWord() { return calc::x87::ControlWord(); }

void LoadX87ControlWord(unsigned short word)
{
    // A flag still set would fault at the next waiting x87 instruction once the new word unmasks
    // it.
    calc::x87::ClearFlags();
    calc::x87::LoadControlWord(word);
}

} // namespace testsupport
