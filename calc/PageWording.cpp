/*
 * Supplies the page's fixed phrases as views of string literals and builds the texts that depend
 * on arguments; the link check and its message share kMaskPlaces, so the limit stated matches the
 * one applied.
 */
#include "PageWording.h"

#include "MaskedText.h"

namespace calc {

std::string_view RefusedCharacterText() { return "Только цифры, не больше трех"; }

std::string_view PreviousRunText() { return "Из предыдущего расчета"; }

std::string_view CopyDoneText() { return "Скопировано"; }

std::string WorkingButtonName(Field result) { return "Как найдено: " + std::string(FieldCaption(result)); }

bool IsLinkValue(std::string_view value)
{
    if (value.size() > kMaskPlaces)
        return false;
    // Bytes of a multi-byte UTF-8 character all fall outside this range; an empty value skips the
    // loop and passes.
    for (char c : value)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::string LinkPartsNotUsedText(const std::vector<std::string> &parts)
{
    if (parts.empty())
        return {};
    std::string text = "Из ссылки не взято: ";
    for (std::size_t i = 0; i < parts.size(); ++i)
        (text += i > 0 ? ", " : "") += parts[i];
    static_assert(kMaskPlaces <= 9, "the count is written as one digit");
    // '0' + 3 is an integer, so the cast makes it the character '3'.
    return text + " (в поле можно только от 0 до " + static_cast<char>('0' + kMaskPlaces) + " цифр)";
}

} // namespace calc
