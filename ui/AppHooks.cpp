#include "AppHooks.h"

#include <cstdio>
#include <string>
#include <utility>

namespace ui {
namespace {

MessagePresenter messagePresenter;
ErrorReporter errorReporter;

// Writes the error's own text after the prefix, without allocating (memory may be what ran out).
// The text is written inside the handler: rethrow_exception may hand over a copy of the error,
// which is gone once the handler ends.
void WriteError(const char *prefix, std::exception_ptr error) noexcept
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s%s\n", prefix, e.what());
    } catch (...) {
        std::fprintf(stderr, "%sunknown error\n", prefix);
    }
}

} // namespace

void SetMessagePresenter(MessagePresenter presenter) { messagePresenter = std::move(presenter); }
void SetErrorReporter(ErrorReporter reporter) { errorReporter = std::move(reporter); }

void ShowMessage(std::string_view text)
{
    if (messagePresenter)
        messagePresenter(text);
    else
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void ReportHandlerError(std::exception_ptr error) noexcept
{
    std::exception_ptr reporterFailure;
    try {
        if (errorReporter) {
            errorReporter(error);
            return;
        }
    } catch (...) {
        reporterFailure = std::current_exception(); // standard error gets both
    }
    WriteError("error: ", error);
    if (reporterFailure)
        WriteError("error: reporting it failed: ", reporterFailure);
}

} // namespace ui
