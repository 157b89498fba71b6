// TEMPORARY placeholder until the exact writer lands.
#include "NumberText.h"

#include <cstdio>

namespace calc {

std::string NumberToText(Extended value, int precision, int)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*LG", precision, value);
    return buffer;
}

} // namespace calc
