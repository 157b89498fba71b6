// The error box, for an error that ended the handling of one event, and the fatal error report, for
// an error that escaped everything else.
#pragma once

#include <exception>

namespace app {

// Shows the error's message (with a full stop, see calc::ErrorBoxText) under the application title in a
// critical box with one OK button, on the active window's screen, and returns once it is closed.
// Any mouse grab is released first; the active window and the focused control are restored after.
// Every kind of exception is shown, unknown ones included. Without widgets, or when the box itself
// fails, the text goes to standard error instead, with what kept the box from showing
// (UnshownErrorText). Nothing escapes from here.
void ReportError(std::exception_ptr error);

// Shows "Exception <kind> in module <file> at <offset>." and the message (see FatalReportText) in a
// critical box captioned "Application Error", with the error sound as the error box gives it, then
// ends the process with exit code 1. `address` is the code
// address where the error arose; when null, the one the error recorded when it was raised is used.
[[noreturn]] void ReportFatalError(std::exception_ptr error, const void *address);

} // namespace app
