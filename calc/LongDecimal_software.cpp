#include "LongDecimal.h"

#include "DecimalReading.h"

namespace calc {

// The core's own reading: exact integer arithmetic, no floating point, so the same bits on every
// target whatever its long double is.
Extended ReadLongDecimal(std::string_view digits, std::int64_t exponent)
{
    return FromFields(ReadDecimalExactly(digits, exponent));
}

} // namespace calc
