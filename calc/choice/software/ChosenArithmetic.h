// The build's choice of the extended arithmetic: the one in portable C++ (calc/CMakeLists.txt puts
// this folder on the include path of the core built with it).
#pragma once

#include "SoftwareArithmetic.h"

namespace calc {

using Extended = software::Extended;
using software::Add;
using software::ArithmeticModeGuard;
using software::Div;
using software::FieldsOf;
using software::FromFields;
using software::InitArithmeticMode;
using software::Log10;
using software::Mul;
using software::Sub;

} // namespace calc
