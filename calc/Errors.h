// The error kinds of the calculation and the application. Errors are raised, never returned; each one
// carries its message text and the code address where it was raised, for the fatal error report.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace calc {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}

    const std::string &Message() const noexcept { return message_; }
    const char *what() const noexcept override { return message_.c_str(); }

    // The kind's own name, as the fatal error report prints it ("EZeroDivide").
    virtual const char *KindName() const noexcept { return "Exception"; }

    // Where the error was raised; null when it was thrown without Raise().
    const void *RaiseAddress() const noexcept { return raiseAddress_; }
    void SetRaiseAddress(const void *address) noexcept { raiseAddress_ = address; }

private:
    std::string message_;
    const void *raiseAddress_ = nullptr;
};

#define CALC_ERROR_KIND(Kind, Parent)                                                   \
    class Kind : public Parent {                                                        \
    public:                                                                             \
        using Parent::Parent;                                                           \
        const char *KindName() const noexcept override { return #Kind; }                \
    };

CALC_ERROR_KIND(EConvertError, Exception)  // a text that is not a number
CALC_ERROR_KIND(ERangeError, Exception)    // an optical power the calculation does not accept
CALC_ERROR_KIND(EExternal, Exception)      // a fault signalled by the processor
CALC_ERROR_KIND(EMathError, EExternal)
CALC_ERROR_KIND(EZeroDivide, EMathError)
CALC_ERROR_KIND(EInvalidOp, EMathError)
CALC_ERROR_KIND(EOverflow, EMathError)
CALC_ERROR_KIND(EUnderflow, EMathError)

#undef CALC_ERROR_KIND

// The clipboard's failures, as the window's error box and the page's error dialog both report them.
inline constexpr const char *kCannotOpenClipboard = "Cannot open clipboard";
inline constexpr const char *kCannotWriteClipboard = "Cannot write to the clipboard";

// Throws an error of kind E, recording the address of the code that called Raise.
// Kept out of line so that the return address names the raising code, not a copy of this template.
template <class E>
[[noreturn, gnu::noinline]] void Raise(std::string message)
{
    E error(std::move(message));
    error.SetRaiseAddress(__builtin_extract_return_addr(__builtin_return_address(0)));
    throw error;
}

} // namespace calc
