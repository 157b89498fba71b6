#include "AppHooks.h"

#include <cstdio>
#include <string>
#include <utility>

namespace ui {
namespace {

MessagePresenter messagePresenter;
ErrorReporter errorReporter;

// The error's own text, without allocating (memory may be what ran out); it lives as long as the
// error does.
const char *Describe(std::exception_ptr error) noexcept
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return e.what();
    } catch (...) {
        return "unknown error";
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
    std::fprintf(stderr, "error: %s\n", Describe(error));
    if (reporterFailure)
        std::fprintf(stderr, "error: reporting it failed: %s\n", Describe(reporterFailure));
}

} // namespace ui
