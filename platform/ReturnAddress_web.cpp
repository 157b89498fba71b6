// The code address an error was raised at (calc::Raise, __builtin_return_address) means something
// to the desktop program's fatal error report; a page has no such report, and WebAssembly no code
// address to give. Emscripten lowers the builtin to this function, whose own version walks the
// JavaScript stack with a map of the whole module (-sUSE_OFFSET_CONVERTER) and aborts without it;
// defined here, every error is raised with no address (calc::Exception::RaiseAddress() null).
extern "C" void *emscripten_return_address(int /*level*/) { return nullptr; }
