// The bit layout of an extended number (x87 80-bit format), as it lies in the first ten bytes of a
// long double on x86: a 64-bit significand whose integer bit is stored (bit 63), then 16 bits holding
// the sign (bit 15) and the biased exponent (bits 0 to 14).
//   1.0L    -> significand 0x8000000000000000, exponent field 16383
//   0x1p-16382L (smallest normal) -> exponent field 1; subnormals have field 0 and integer bit clear
//   infinity -> field 0x7FFF, significand 0x8000000000000000; any other significand there is a NaN
#pragma once

#include "ExtendedArithmetic.h"

#include <cstdint>
#include <cstring>

namespace calc::extended80 {

inline constexpr std::uint16_t kSignMask = 0x8000;
inline constexpr std::uint16_t kExponentMask = 0x7FFF;
inline constexpr int kExponentBias = 16383;
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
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

    bool Negative() const { return (signExponent & kSignMask) != 0; }
    int ExponentField() const { return signExponent & kExponentMask; }

    friend constexpr bool operator==(const Fields &, const Fields &) = default;
};

inline constexpr Fields kPositiveZero{0, 0};
inline constexpr Fields kPositiveInfinity{kIntegerBit, kExponentMask};

inline Fields FieldsOf(Extended value)
{
    // The two parts are copied separately: the six bytes after them are padding.
    unsigned char bytes[sizeof(Extended)];
    std::memcpy(bytes, &value, sizeof bytes);
    Fields fields;
    std::memcpy(&fields.significand, bytes, sizeof fields.significand);
    std::memcpy(&fields.signExponent, bytes + sizeof fields.significand, sizeof fields.signExponent);
    return fields;
}

} // namespace calc::extended80
