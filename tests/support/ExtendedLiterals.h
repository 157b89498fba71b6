// Extended numbers written as literals, alike on every processor: 0.1_x is the extended number
// nearest to 0.1, as the x87's compiler makes 0.1L, but worked out by the exact reference
// (ExactDecimal.h), so that the format of the target's long double (the x87's on x86, IEEE quad on
// aarch64, double on armhf) plays no part. And the one layout of the reference's fields and the core's.
//   0.0049_x, 1e-5_x, 123_x, 1E4932_x  -> the nearest extended number; 1E5000_x is +infinity
//   0x1p-16445_x                       -> the smallest subnormal (a hexadecimal literal must be exact)
//   -0.5_x                             -> the negation, as for any literal
#pragma once

#include "ExactDecimal.h"
#include "ExtendedArithmetic.h"

#include <string_view>

namespace testsupport {

constexpr calc::extended80::Fields FieldsOfBits(exact::Bits bits) { return {bits.significand, bits.signExponent}; }
constexpr exact::Bits BitsOfFields(calc::extended80::Fields fields) { return {fields.significand, fields.signExponent}; }
constexpr exact::Bits BitsOf(calc::Extended value) { return BitsOfFields(calc::FieldsOf(value)); }
constexpr calc::Extended FromBits(exact::Bits bits) { return calc::FromFields(FieldsOfBits(bits)); }

// The fields of the number a literal names. Precondition: a decimal or hexadecimal floating or
// integer literal without a suffix, and a hexadecimal one exact in the format.
exact::Bits LiteralBits(std::string_view literal);

namespace literals {

inline calc::Extended operator""_x(const char *literal) { return FromBits(LiteralBits(literal)); }

} // namespace literals
} // namespace testsupport
