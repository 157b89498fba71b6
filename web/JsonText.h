// Text written as a JSON string, for the tools that hand the core's texts to Python and JavaScript.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace web {

// The UTF-8 text as it stands, quoted, with the quote, the backslash and the control characters
// escaped: JSON needs no more.
inline std::string JsonString(std::string_view utf8)
{
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '"' || c == '\\') {
            (out += '\\') += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

} // namespace web
