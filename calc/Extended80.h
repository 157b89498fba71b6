// The bit layout of an extended number (x87 80-bit format), as it lies in the first ten bytes of a
// long double on x86 and of the software implementation's number: a 64-bit significand whose
// integer bit is stored (bit 63), then 16 bits holding the sign (bit 15) and the biased exponent
// (bits 0 to 14). Both implementations of the arithmetic read and write numbers through it.
//   1.0      -> significand 0x8000000000000000, exponent field 16383
//   smallest normal, 2^-16382 -> exponent field 1; subnormals have field 0 and integer bit clear
//   infinity -> field 0x7FFF, significand 0x8000000000000000; any other significand there is a NaN
// Encodings the x87 no longer accepts as operands (it raises an invalid operation for them): an
// unnormal (integer bit clear under a field from 1 to 0x7FFE), a pseudo-infinity or pseudo-NaN
// (integer bit clear under 0x7FFF). A pseudo-denormal (field 0, integer bit set) it reads as if
// its field were 1.
#pragma once

#include <bit>
#include <cstdint>

#include "Wide.h"

namespace calc::extended80 {

inline constexpr std::uint16_t kSignMask = 0x8000;
inline constexpr std::uint16_t kExponentMask = 0x7FFF;
inline constexpr int kExponentBias = 16383;
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
// The bit below the integer bit: set in a quiet NaN, clear in a signalling one.
inline constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
inline constexpr int kSignificandBits = 64;
// A finite value is significand * 2^(field - kExponentBias - 63); field 0 scales like field 1.
inline constexpr int kSignificandShift = kSignificandBits - 1;
inline constexpr int kMinNormalField = 1;
inline constexpr int kMaxFiniteField = 0x7FFE;
// The weight of the last bit of every subnormal and of the smallest normals: 2^-16445.
inline constexpr int kLowestBitExponent = kMinNormalField - kExponentBias - kSignificandShift;

struct Fields {
    std::uint64_t significand;
    std::uint16_t signExponent;

    constexpr bool Negative() const { return (signExponent & kSignMask) != 0; }
    constexpr int ExponentField() const { return signExponent & kExponentMask; }
    constexpr bool operator==(const Fields &) const = default;
};

// Named numbers, as fields, for both implementations to build constants from.
inline constexpr Fields kPositiveZero{0, 0};
inline constexpr Fields kPositiveInfinity{kIntegerBit, kExponentMask};
inline constexpr Fields kLargestFinite{~std::uint64_t{0}, kMaxFiniteField};
inline constexpr Fields kSmallestNormal{kIntegerBit, kMinNormalField};
inline constexpr Fields kSmallestSubnormal{1, 0};
// The x87's default NaN ("real indefinite"), the result of an invalid operation without a NaN
// operand: negative, quiet, no payload.
inline constexpr Fields kDefaultNaN{kIntegerBit | kQuietBit, kSignMask | kExponentMask};

// The positive extended number nearest to numerator / denominator (ties to the even significand),
// for constants written as fractions: NearestToRatio(21, 10) is the number nearest to 2.1.
// Precondition: numerator > 0, 0 < denominator < 2^63.
constexpr Fields NearestToRatio(std::uint64_t numerator, std::uint64_t denominator)
{
    // numerator * 2^shift / denominator lies in (2^62, 2^64) for this shift, and in [2^63, 2^64)
    // after one more doubling where it falls below 2^63; its integer part is then the significand.
    // The dividend has at most 64 + 63 bits.
    const int numeratorBits = 64 - std::countl_zero(numerator);
    const int denominatorBits = 64 - std::countl_zero(denominator);
    int shift = kSignificandShift - numeratorBits + denominatorBits;
    if ((Wide{numerator} << shift) / denominator < kIntegerBit)
        ++shift;
    const Wide dividend = Wide{numerator} << shift;
    Wide significand = dividend / denominator;
    const Wide twiceRest = dividend % denominator * 2;
    if (twiceRest > denominator || (twiceRest == denominator && (significand & 1) != 0))
        ++significand;
    if (significand >> kSignificandBits != 0) { // rounded up to 2^64: the next binade
        significand >>= 1;
        --shift;
    }
    return {static_cast<std::uint64_t>(significand),
            static_cast<std::uint16_t>(kExponentBias + kSignificandShift - shift)};
}
static_assert(NearestToRatio(1, 1) == Fields{kIntegerBit, kExponentBias});
static_assert(NearestToRatio(3, 1) == Fields{0xC000000000000000, kExponentBias + 1});
// 1/3 = 0.0101...b: the significand 0xAAAA...AA and then 0.101...b, above half: rounds up.
static_assert(NearestToRatio(1, 3) == Fields{0xAAAAAAAAAAAAAAAB, kExponentBias - 2});

} // namespace calc::extended80
