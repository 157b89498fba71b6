#include "ProcessInfo.h"

#include <windows.h>

#include <vector>

namespace platform {

static_assert(kShowMaximized == SW_SHOWMAXIMIZED && kShowMinNoActive == SW_SHOWMINNOACTIVE
              && kShowDefault == SW_SHOWDEFAULT, "the launch show states are the system's show commands");

namespace {

// The file name of a module, without its folder, in UTF-8: every character as the file is named,
// which the ANSI code page could not hold (a Cyrillic name on a Western system). nullptr stands for
// the program itself.
std::string ModuleFileName(HMODULE module)
{
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2); // cut off: try again with room for a long path
    }
    std::wstring name(path.begin(), path.end());
    const auto separator = name.find_last_of(L"\\/");
    if (separator != std::wstring::npos)
        name.erase(0, separator + 1);
    const int size = WideCharToMultiByte(CP_UTF8, 0, name.c_str(), static_cast<int>(name.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, name.c_str(), static_cast<int>(name.size()), bytes.data(), size, nullptr,
                        nullptr);
    return bytes;
}

} // namespace

int LaunchShowState()
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : kShowDefault;
}

std::string ProgramFileName() { return ModuleFileName(nullptr); }

CodeLocation LocateCode(const void *address)
{
    const auto value = reinterpret_cast<std::uintptr_t>(address);
    HMODULE module = nullptr;
    if (address != nullptr
        && GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              static_cast<LPCWSTR>(address), &module)
        && module != nullptr) {
        // A module's handle is the address it is loaded at.
        return {ModuleFileName(module), value - reinterpret_cast<std::uintptr_t>(module)};
    }
    return {ProgramFileName(), value - 0x1000};
}

} // namespace platform
