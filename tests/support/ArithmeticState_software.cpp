/*
 * Answers the state queries with constants and ends the program on either control-word call,
 * touching no processor state.
 */
#include "ArithmeticState.h"

#include <cstdlib>

namespace testsupport {

bool ArithmeticIsX87() { return false; }

bool ArithmeticModeIntact() { return true; }

unsigned ArithmeticFlags() { return 0; }

unsigned short X87ControlWord() { std::abort(); }

void LoadX87ControlWord(unsigned short) { std::abort(); }

} // namespace testsupport
