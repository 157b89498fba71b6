// What the window and its fields need of the application layer (app/), installed by it at start-up
// so that the window does not depend on it: the modal message, and the report of an error that
// escapes an event handler. No exception may unwind through Qt's own frames, so every handler of ours
// that can fail runs inside RunGuarded at its connection.
#pragma once

#include <exception>
#include <functional>
#include <string_view>

namespace ui {

// Shows a modal message and returns once the user has closed it.
using MessagePresenter = std::function<void(std::string_view text)>;
// Shows an error that ended an event handler and returns once the user has closed the report.
using ErrorReporter = std::function<void(std::exception_ptr error)>;

void SetMessagePresenter(MessagePresenter presenter);
void SetErrorReporter(ErrorReporter reporter);

// Without a presenter installed the message is written to standard error and the caller goes on.
void ShowMessage(std::string_view text);
// Without a reporter installed the error is written to standard error, and so is it when the
// reporter fails, followed by the reporter's own error:
//   error: Floating point division by zero
//   error: reporting it failed: std::bad_alloc
void ReportHandlerError(std::exception_ptr error) noexcept;

// Runs an event handler; an error that escapes it goes to the error reporter and the handling of
// the event is abandoned.
template <class Handler>
void RunGuarded(Handler &&handler) noexcept
{
    try {
        handler();
    } catch (...) {
        ReportHandlerError(std::current_exception());
    }
}

} // namespace ui
