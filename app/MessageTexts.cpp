#include "MessageTexts.h"

#include "Errors.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <typeinfo>

namespace app {
namespace {

std::string Demangled(const char *mangled)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

std::string FileNameOf(std::string_view path)
{
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ProgramFileName()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length > 0 && static_cast<std::size_t>(length) < sizeof path)
        return FileNameOf(std::string_view(path, static_cast<std::size_t>(length)));
    return program_invocation_short_name;
}

// The line that opens the clipboard copy and separates its parts.
const QString kRule = QString(27, QLatin1Char('-'));
const QString kLineEnd = QStringLiteral("\r\n");

} // namespace

ErrorDescription DescribeError(std::exception_ptr error)
{
    assert(error);
    try {
        std::rethrow_exception(error);
    } catch (const calc::Exception &e) {
        return {e.KindName(), e.Message()};
    } catch (const std::bad_alloc &) {
        return {"EOutOfMemory", "Out of memory"};
    } catch (const std::exception &e) {
        return {Demangled(typeid(e).name()), e.what()};
    } catch (...) {
        const std::type_info *type = abi::__cxa_current_exception_type();
        return {"Exception", type ? "Unknown exception of type " + Demangled(type->name())
                                  : std::string("Unknown exception")};
    }
}

std::string ErrorBoxText(std::string_view message)
{
    std::string text(message);
    // Compared as a byte: characters of the upper half of the code page count as above 0x2E too.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > 0x2E)
        text += '.';
    return text;
}

std::string FatalMessageText(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && text.back() != '.')
        text += '.';
    return text;
}

QString ErrorBoxCaption(const QString &title) { return title.left(kErrorBoxCaptionLimit); }

QString MessageClipboardText(const QString &caption, const QString &text)
{
    QString copy;
    for (const QString &line : {kRule, caption, kRule, text, kRule, QStringLiteral("OK   "), kRule})
        copy += line + kLineEnd;
    return copy;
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
    // 0x1000: the distance of the first code section from the start of a program image.
    return {ProgramFileName(), value - 0x1000};
}

std::string FatalReportText(const ErrorDescription &error, const CodeLocation &where)
{
    char offset[2 * sizeof(std::uintptr_t) + 1];
    std::snprintf(offset, sizeof offset, "%08llX", static_cast<unsigned long long>(where.offset));
    std::string text = "Exception " + error.kindName + " in module " + where.moduleName + " at "
        + offset + ".\r\n" + FatalMessageText(error.message) + "\r\n";
    if (text.size() > kFatalReportLimit)
        text.resize(kFatalReportLimit);
    return text;
}

} // namespace app
