#include "LongDecimal.h"

#include "DecimalReader.h"

#include <bit>
#include <cfenv>
#include <cstdint>
#include <limits>

namespace calc {

// TEMPORARY, until the core's own correctly rounded reader is in: the C library's reading, taken
// over bit for bit. It serves only where the C library's long double is the x87 format (x86-64),
// so the software build does not build anywhere else yet. The C library's reading raises
// floating-point flags (an overflow beyond the range): the caller's are put back, so that the
// software build, like the x87 one, leaves none of its own.
static_assert(std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384,
              "the stand-in for the core's decimal reader needs long double in the x87 format");

Extended ReadLongDecimal(std::string_view digits, std::int64_t exponent)
{
    struct Bytes {
        std::uint64_t significand;
        std::uint16_t signExponent;
        unsigned char padding[sizeof(long double) - 10];
    };
    std::fenv_t caller;
    std::feholdexcept(&caller);
    const Bytes bytes = std::bit_cast<Bytes>(platform::ReadDecimal(digits, exponent));
    std::fesetenv(&caller);
    return FromFields({bytes.significand, bytes.signExponent});
}

} // namespace calc
