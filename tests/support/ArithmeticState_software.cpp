/*
 * Constant answers for the software arithmetic; no call reads any state.
 */
#include "ArithmeticState.h"

namespace testsupport {

bool ArithmeticIsX87() { return false; }

bool ArithmeticModeIntact() { return true; }

unsigned ArithmeticFlags() { return 0; }

} // namespace testsupport
