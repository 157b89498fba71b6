// The build's choice of the extended arithmetic: the x87 unit's own (calc/CMakeLists.txt puts this
// folder on the include path of the core built with it).
#pragma once

#include "X87Arithmetic.h"

namespace calc {

using Extended = x87::Extended;
using x87::Add;
using x87::ArithmeticModeGuard;
using x87::Div;
using x87::FieldsOf;
using x87::FromFields;
using x87::InitArithmeticMode;
using x87::Log10;
using x87::Mul;
using x87::Sub;

} // namespace calc
