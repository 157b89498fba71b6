// The texts that the modal message, the error box and the fatal error report show or copy, composed
// apart from the windows so that every rule can be checked without a display.
#pragma once

#include "ProcessInfo.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace app {

// What an error says about itself: the name of its kind and its message (8-bit text).
struct ErrorDescription {
    std::string kindName;
    std::string message;
};

// Any exception the program can meet:
//   calc::EZeroDivide("Floating point division by zero") -> {"EZeroDivide", "Floating point division by zero"}
//   std::bad_alloc                                       -> {"EOutOfMemory", "Out of memory"}
//   std::runtime_error("x")                              -> {"std::runtime_error", "x"}
//   throw 42                                             -> {"Exception", "Unknown exception of type int"}
// Precondition: error is not null.
ErrorDescription DescribeError(std::exception_ptr error);

// What a report says when composing its own text failed with `failure`. Only a failed allocation is
// "Out of memory"; any other failure says what it was:
//   std::bad_alloc                  -> {"EOutOfMemory", "Out of memory"}
//   std::runtime_error("no codec")  -> {"std::runtime_error", "The report could not be composed: no codec"}
// Never throws: when even that cannot be composed, memory has run out, and it says so (both of
// those texts fit in std::string's own buffer, so giving them allocates nothing).
ErrorDescription DescribeReportFailure(std::exception_ptr failure) noexcept;

// What goes to standard error for an error whose box could not be shown: the box's text, then
// what kept the box from showing, when something did:
//   (std::runtime_error("disk on fire"), null)     -> "disk on fire."
//   (std::runtime_error("disk on fire"), bad_alloc) -> "disk on fire. The error box could not be shown: Out of memory."
std::string UnshownErrorText(std::exception_ptr error, std::exception_ptr showFailure);

// The one encoding of what a report writes to standard error: UTF-8, each byte of the 8-bit text
// standing for the character of that code, as the boxes show it:
//   "100\xB5" -> "100\xC2\xB5" (100µ)
std::string Utf8FromEightBit(std::string_view text);

// The fatal report's rule: a full stop unless the message is empty or already ends in one.
//   "Stop!" -> "Stop!.",  "Done." -> "Done.",  "" -> ""
std::string FatalMessageText(std::string_view message);

// The caption of the error box: the title, at most 255 characters of it.
QString ErrorBoxCaption(const QString &title);

// What Ctrl+C on a modal message puts on the clipboard: seven lines, each ended by CR LF,
//   27 "-" / caption / 27 "-" / text / 27 "-" / "OK   " / 27 "-"
QString MessageClipboardText(const QString &caption, const QString &text);

// The fatal report's text, cut after 1023 characters (where: platform::LocateCode of the failing code):
//   "Exception EZeroDivide in module telescope-calc at 0001A2B0.\r\nFloating point division by zero.\r\n"
// The offset has at least 8 upper-case hexadecimal digits. The text is UTF-8, so that the module
// keeps its name as the file is named ("Телескоп.exe"); each byte of the 8-bit message and kind
// name stands for the character of that code, as the error box shows them.
std::string FatalReportText(const ErrorDescription &error, const platform::CodeLocation &where);

// The fatal report's text when composing FatalReportText failed with `failure` (described by
// DescribeReportFailure): the error's kind and message are kept, what went wrong follows. UTF-8 as
// FatalReportText:
//   {"EZeroDivide", "Floating point division by zero"}, {"EOutOfMemory", "Out of memory"}
//     -> "Exception EZeroDivide.\r\nFloating point division by zero. Out of memory.\r\n"
std::string FatalFallbackText(const ErrorDescription &error, const ErrorDescription &failure);

inline constexpr std::size_t kFatalReportLimit = 1023;
inline constexpr int kErrorBoxCaptionLimit = 255;

} // namespace app
