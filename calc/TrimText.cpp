/*
 * Cuts spaces and the control codes below them from both ends of a text.
 */
#include "NumberText.h"

namespace calc {

std::string TrimText(std::string_view text)
{
    // Compared as unsigned, so bytes from 0x80 up are kept.
    auto isTrimmed = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t begin = 0, end = text.size();
    while (begin < end && isTrimmed(text[begin]))
        ++begin;
    while (end > begin && isTrimmed(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

} // namespace calc
