// What the arithmetic keeps between operations, as far as the tests look at it: on the x87 unit its
// control word and exception flags, which a conversion or a fault must leave as they were; the
// software arithmetic keeps nothing of the kind. Plain C++, for the fuzz targets too.
#pragma once

namespace testsupport {

// The core computes on the x87 unit itself (else in the software arithmetic).
bool ArithmeticIsX87();

// The mode is as InitArithmeticMode set it: on the x87 its control word. Always so in software,
// which has no mode that anything could change.
bool ArithmeticModeIntact();

// The x87's exception flags (all six) as the status word shows them; 0 in software, which has none.
unsigned ArithmeticFlags();

// The x87's control word, and a control word loaded into it with its exception flags cleared first,
// for the tests of what a conversion leaves behind. Precondition: ArithmeticIsX87() (else the
// program stops: the software arithmetic has no control word, and the processor may have no x87).
unsigned short X87ControlWord();
void LoadX87ControlWord(unsigned short word);

} // namespace testsupport
