/*
 * Keeps the form's field texts and its modal messages. Input fields are stored as shown text, so
 * setting and reading convert in opposite directions; other fields pass through unchanged.
 */
#include "MemoryForm.h"

#include "MaskedText.h"

namespace calc {

MemoryForm::MemoryForm()
{
    SetFieldText(Field::edDB, "7  ");
    SetFieldText(Field::edDK, "3  ");
    SetFieldText(Field::edOSB, "1  ");
    SetFieldText(Field::edOSK, "20 ");
}

std::string MemoryForm::FieldText(Field field) const
{
    const std::string &text = texts_[static_cast<std::size_t>(field)];
    return IsInputField(field) ? FieldTextFromShown(text) : text;
}

void MemoryForm::SetFieldText(Field field, std::string_view text)
{
    texts_[static_cast<std::size_t>(field)] = IsInputField(field) ? ShownTextFromValue(text) : std::string(text);
}

void MemoryForm::ShowModalMessage(std::string_view text)
{
    // Stored before the callback runs, so a message is kept even when no callback is set.
    messages_.emplace_back(text);
    if (onMessage)
        onMessage(messages_.back());
}

} // namespace calc
