/*
 * Composes the strings for the boxes, the clipboard and standard error without needing a window.
 * DescribeError reduces an exception to a kind and a message, and the other error texts are built
 * from such pairs. Those pairs stay 8-bit until a text is finally composed as UTF-8; converting
 * twice would garble every character outside ASCII.
 */
#include "MessageTexts.h"

#include "ErrorBoxText.h"
#include "Errors.h"

#include <cxxabi.h>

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
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. When it
    // fails, the mangled name is returned unchanged.
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

// The line that opens the clipboard copy and separates its parts.
const QString kRule = QString(27, QLatin1Char('-'));
const QString kLineEnd = QStringLiteral("\r\n");

// 8-bit text of the program: one byte one character, as everywhere it meets Qt.
QString FromEightBit(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

ErrorDescription DescribeError(std::exception_ptr error)
{
    assert(error);
    try {
        // An exception_ptr can only be examined by rethrowing it. The order of the handlers
        // matters: std::bad_alloc derives from std::exception and would otherwise be described by
        // its type name.
        std::rethrow_exception(error);
    } catch (const calc::Exception &e) {
        return {e.KindName(), e.Message()};
    } catch (const std::bad_alloc &) {
        return {"EOutOfMemory", "Out of memory"};
    } catch (const std::exception &e) {
        return {Demangled(typeid(e).name()), e.what()};
    } catch (...) {
        // A catch-all handler has no object to ask, so the C++ runtime supplies the type: for
        // throw 42 the mangled "i" becomes "int". The pointer can be null for an exception that
        // did not come from C++.
        const std::type_info *type = abi::__cxa_current_exception_type();
        return {"Exception", type ? "Unknown exception of type " + Demangled(type->name())
                                  : std::string("Unknown exception")};
    }
}

ErrorDescription DescribeReportFailure(std::exception_ptr failure) noexcept
{
    try {
        // A failed allocation leaves this empty handler for the return at the end, as does any
        // failure while the longer text is being composed.
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc &) {
    } catch (...) {
        try {
            ErrorDescription description = DescribeError(std::current_exception());
            description.message = "The report could not be composed: " + description.message;
            return description;
        } catch (...) {
        }
    }
    return {"EOutOfMemory", "Out of memory"};
}

std::string UnshownErrorText(std::exception_ptr error, std::exception_ptr showFailure)
{
    // The result is still 8-bit text; ReportError passes it through Utf8FromEightBit before
    // writing it.
    std::string text = calc::ErrorBoxText(DescribeError(error).message);
    if (showFailure)
        text += " The error box could not be shown: " + calc::ErrorBoxText(DescribeError(showFailure).message);
    return text;
}

std::string Utf8FromEightBit(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())).toStdString();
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

std::string FatalReportText(const ErrorDescription &error, const platform::CodeLocation &where)
{
    // Two hexadecimal digits for each byte of an address and the terminator: 17 characters where
    // addresses have 8 bytes. A smaller offset is padded with zeros, 0x1A2B0 giving "0001A2B0".
    char offset[2 * sizeof(std::uintptr_t) + 1];
    std::snprintf(offset, sizeof offset, "%08llX", static_cast<unsigned long long>(where.offset));
    const QString text = QLatin1String("Exception ") + FromEightBit(error.kindName) + QLatin1String(" in module ")
        + QString::fromStdString(where.moduleName) + QLatin1String(" at ") + QLatin1String(offset)
        + QLatin1String(".\r\n") + FromEightBit(FatalMessageText(error.message)) + QLatin1String("\r\n");
    // Cut between characters, never inside one: a character outside ASCII takes two or more bytes.
    QString cut = text.left(static_cast<qsizetype>(kFatalReportLimit));
    // The limit counts UTF-16 units, and a character beyond U+FFFF takes two. If unit 1023 is the
    // first half of such a pair, it is dropped and 1022 units remain. The UTF-8 result can be
    // longer than 1023 bytes.
    if (cut.size() == static_cast<qsizetype>(kFatalReportLimit) && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut.toStdString();
}

std::string FatalFallbackText(const ErrorDescription &error, const ErrorDescription &failure)
{
    // The space joins two sentences, so an empty error message leaves it out and the failure's
    // text starts the second line.
    return "Exception " + Utf8FromEightBit(error.kindName) + ".\r\n" + Utf8FromEightBit(FatalMessageText(error.message))
        + (error.message.empty() ? "" : " ") + Utf8FromEightBit(FatalMessageText(failure.message)) + "\r\n";
}

} // namespace app
