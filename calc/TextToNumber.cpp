// TEMPORARY placeholder until the exact reader lands; not the real syntax.
#include "Errors.h"
#include "NumberText.h"

#include <cstdlib>

namespace calc {

Extended TextToNumber(std::string_view text)
{
    std::string copy(text);
    char *end = nullptr;
    Extended value = std::strtold(copy.c_str(), &end);
    if (copy.empty() || *end != '\0')
        Raise<EConvertError>("'" + copy + "' is not a valid floating point value");
    return value;
}

} // namespace calc
