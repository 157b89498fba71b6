/*
 * Input fields are stored as their shown text and converted back on reading, while the other
 * fields pass through unchanged.
 */
#include "MemoryForm.h"

#include "MaskedText.h"

namespace testsupport {

using calc::Field;

MemoryForm::MemoryForm()
{
    // Fields outside kInputFields start empty.
    for (Field field : calc::kInputFields)
        SetFieldText(field, calc::InitialText(field));
}

std::string MemoryForm::FieldText(Field field) const
{
    const std::string &text = texts_[static_cast<std::size_t>(field)];
    return calc::IsInputField(field) ? calc::FieldTextFromShown(text) : text;
}

void MemoryForm::SetFieldText(Field field, std::string_view text)
{
    texts_[static_cast<std::size_t>(field)] = calc::IsInputField(field) ? calc::ShownTextFromValue(text) : std::string(text);
}

void MemoryForm::ShowModalMessage(std::string_view text)
{
    messages_.emplace_back(text);
    if (onMessage)
        onMessage(messages_.back());
}

void MemoryForm::RecordWorking(Field result, calc::Working working)
{
    // The count rises even when an earlier working of the same result is replaced: if the first
    // two are for one result, only order 1 remains.
    workings_[static_cast<std::size_t>(result)] = RecordedWorking{std::move(working), FieldText(result), workingsTold_++};
}

} // namespace testsupport
