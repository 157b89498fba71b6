// What the window reports while a widget test runs, kept for the test instead of shown: the text of
// each modal message, and each error its handlers pass on, as "Kind: message" ("unknown" for an
// error that is not one of the program's). Listen() in the test's init(), Stop() in its cleanup().
#pragma once

#include "AppHooks.h"
#include "Errors.h"

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct WindowReports {
    std::vector<std::string> messages;
    std::vector<std::string> errors;

    void Listen()
    {
        messages.clear();
        errors.clear();
        ui::SetMessagePresenter([this](std::string_view text) { messages.emplace_back(text); });
        ui::SetErrorReporter([this](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const calc::Exception &e) {
                errors.push_back(std::string(e.KindName()) + ": " + e.Message());
            } catch (...) {
                errors.push_back("unknown");
            }
        });
    }

    static void Stop()
    {
        ui::SetMessagePresenter({});
        ui::SetErrorReporter({});
    }
};

} // namespace testsupport
