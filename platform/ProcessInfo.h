// What the operating system tells a process about itself: how its launcher asked it to show its
// window, and which loaded module holds a code address.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The launch show states (the launcher's show commands) that the program tells apart; every other
// value shows its window normally.
inline constexpr int kShowMaximized = 3;
inline constexpr int kShowMinNoActive = 7;
inline constexpr int kShowDefault = 10;

// The show command the launcher wrote into the process's start-up information, when it marked that
// field as valid; kShowDefault otherwise.
//   Windows: STARTUPINFO's wShowWindow when STARTF_USESHOWWINDOW is set.
//   Linux: desktop launchers pass none, so always kShowDefault.
int LaunchShowState();

// File names are UTF-8 as the file system names them: "Телескоп.exe" whatever the code page.
// (Linux gives the bytes of the name, which are UTF-8 on every current desktop.)

// The file name (no folder) of the running program: "telescope-calc", "telescope-calc.exe".
std::string ProgramFileName();

// Where a code address lies: the file name (no folder) of the module that holds it and the offset
// from that module's start. An address in no module is given in the program's own file, less
// 0x1000, the distance of the first code section from the start of a program image.
struct CodeLocation {
    std::string moduleName;
    std::uintptr_t offset = 0;
};
CodeLocation LocateCode(const void *address);

} // namespace platform
