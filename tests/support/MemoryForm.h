// Eleven field texts held in memory, for running the calculation without a window: the inputs follow
// the masked field's text rules, and modal messages are recorded in the order they were shown.
#pragma once

#include "Telescope.h"

#include <array>
#include <functional>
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

    const std::vector<std::string> &Messages() const { return messages_; }
    // Called for each message after it is recorded, as if the user were looking at it.
    std::function<void(const std::string &)> onMessage;

private:
    std::array<std::string, calc::kFieldCount> texts_; // inputs hold their shown text
    std::vector<std::string> messages_;
};

} // namespace testsupport
