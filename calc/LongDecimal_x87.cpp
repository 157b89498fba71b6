/*
 * Hands the digits and exponent unchanged to the platform's decimal reader.
 */
#include "LongDecimal.h"

#include "DecimalReader.h"

namespace calc {

Extended ReadLongDecimal(std::string_view digits, std::int64_t exponent)
{
    return platform::ReadDecimal(digits, exponent);
}

} // namespace calc
