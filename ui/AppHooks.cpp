#include "AppHooks.h"

#include <cstdio>
#include <string>
#include <utility>

namespace ui {
namespace {

MessagePresenter messagePresenter;
ErrorReporter errorReporter;

std::string Describe(std::exception_ptr error)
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
    try {
        if (errorReporter) {
            errorReporter(error);
            return;
        }
    } catch (...) {
        error = std::current_exception(); // the reporter itself failed: fall back to standard error
    }
    std::fprintf(stderr, "error: %s\n", Describe(error).c_str());
}

} // namespace ui
