// The unsigned 128-bit integer of the core's exact arithmetic: the compiler's own where it has one
// that multiplies, shifts and divides (64-bit GCC and Clang, Clang for wasm32), the core's
// portable one (PortableWide.h) elsewhere, 32-bit x86 and ARM among them. The build's configure
// check decides (calc/CMakeLists.txt, which also forces the portable one on request) and says so
// by TELESCOPE_NATIVE_WIDE; both give the same results.
#pragma once

#include "PortableWide.h"

namespace calc {

#if TELESCOPE_NATIVE_WIDE
using Wide = unsigned __int128;
#else
using Wide = PortableWide;
#endif

} // namespace calc
