// Eleven field texts held in memory, for running the calculation without a window: the inputs follow
// the masked field's text rules; modal messages are recorded in the order they were shown, and the
// latest working of each result with the place it came in.
#pragma once

#include "Telescope.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class MemoryForm : public calc::TelescopeForm {
public:
    // The fields as the window first shows them (calc::InitialText).
    MemoryForm();

    std::string FieldText(calc::Field field) const override;
    void SetFieldText(calc::Field field, std::string_view text) override;
    void ShowModalMessage(std::string_view text) override;
    void RecordWorking(calc::Field result, calc::Working working) override;

    const std::vector<std::string> &Messages() const { return messages_; }
    // Called for each message after it is recorded, as if the user were looking at it.
    std::function<void(const std::string &)> onMessage;

    struct RecordedWorking {
        calc::Working working;
        std::string fieldText; // the result's field text when the working came
        std::size_t order;     // 0 for the first working this form was told, 1 for the next, ...
    };
    // Only the latest of each result is kept, so that a long run of calculations keeps no more
    // than a short one.
    const std::optional<RecordedWorking> &WorkingOf(calc::Field result) const
    {
        return workings_[static_cast<std::size_t>(result)];
    }

private:
    std::array<std::string, calc::kFieldCount> texts_; // inputs hold their shown text
    std::vector<std::string> messages_;
    std::array<std::optional<RecordedWorking>, calc::kFieldCount> workings_;
    std::size_t workingsTold_ = 0;
};

} // namespace testsupport
