/*
 * Answers from the x87 unit's control and status words, masking the status word down to its
 * exception flags.
 */
#include "ArithmeticState.h"

#include "X87.h"

namespace testsupport {

bool ArithmeticIsX87() { return true; }

bool ArithmeticModeIntact() { return calc::x87::ControlWord() == calc::kArithmeticControlWord; }

unsigned ArithmeticFlags() { return calc::x87::StatusWord() & calc::x87::kAllFlags; }

} // namespace testsupport
