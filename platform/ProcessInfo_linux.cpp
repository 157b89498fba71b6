/*
 * Answers from /proc and the dynamic loader. LocateCode names a module through dladdr and falls
 * back on ProgramFileName, which itself falls back on the C library's short program name.
 */
#include "ProcessInfo.h"

#include <dlfcn.h>
#include <errno.h>
#include <string_view>
#include <unistd.h>

namespace platform {
namespace {

std::string FileNameOf(std::string_view path)
{
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

int LaunchShowState() { return kShowDefault; }

std::string ProgramFileName()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    // readlink adds no terminating null and does not report a cut: a result that fills the buffer
    // may be a truncated path, so it is refused.
    if (length > 0 && static_cast<std::size_t>(length) < sizeof path)
        return FileNameOf(std::string_view(path, static_cast<std::size_t>(length)));
    return program_invocation_short_name;
}

CodeLocation LocateCode(const void *address)
{
    const auto value = reinterpret_cast<std::uintptr_t>(address);
    Dl_info info{};
    if (address != nullptr && dladdr(address, &info) != 0 && info.dli_fname != nullptr
        && info.dli_fbase != nullptr) {
        std::string name = FileNameOf(info.dli_fname);
        // The main program is reported by the loader under an empty name.
        if (name.empty())
            name = ProgramFileName();
        return {name, value - reinterpret_cast<std::uintptr_t>(info.dli_fbase)};
    }
    // The offset is counted as if the address lay in the program: 0x5000 gives 0x4000.
    return {ProgramFileName(), value - 0x1000};
}

} // namespace platform
