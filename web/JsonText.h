// Text written as a JSON string, for the tools that hand the core's texts to Python and JavaScript.
#pragma once

#include <string>
#include <string_view>

namespace web {

// The UTF-8 text as it stands, quoted, with the quote, the backslash and the control characters
// escaped: JSON needs no more. Appended to `out`.
inline void AppendJsonString(std::string &out, std::string_view utf8)
{
    out += '"';
    for (char c : utf8) {
        if (c == '"' || c == '\\') {
            (out += '\\') += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // \u00XX by hand: the printf family would bring its whole formatter into the page's core.
            constexpr char kHex[] = "0123456789abcdef";
            ((out += "\\u00") += kHex[static_cast<unsigned char>(c) >> 4]) += kHex[c & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

inline std::string JsonString(std::string_view utf8)
{
    std::string out;
    AppendJsonString(out, utf8);
    return out;
}

} // namespace web
