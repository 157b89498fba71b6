#include "ExtendedLiterals.h"

#include <bit>
#include <cassert>
#include <cstdlib>
#include <string>

namespace testsupport {
namespace {

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// significand * 2^exponent, exactly. Precondition: it is an extended number, not beyond the
// largest finite one.
exact::Bits ExactBinary(std::uint64_t significand, std::int64_t exponent)
{
    if (significand == 0)
        return {0, 0};
    const int shift = std::countl_zero(significand);
    significand <<= shift;
    std::int64_t field = exponent - shift + 63 + exact::kExponentBias;
    assert(field < exact::kExponentMask);
    if (field >= 1)
        return {significand, static_cast<std::uint16_t>(field)};
    // A subnormal: field 0 scales like field 1, the significand moves right.
    const std::int64_t right = 1 - field;
    assert(right < 64 && (significand & ((std::uint64_t{1} << right) - 1)) == 0);
    return {significand >> right, 0};
}

exact::Bits Hexadecimal(std::string_view text)
{
    // The bits of the digits, point ignored and counted, then the zeros at either end dropped:
    // what is left must fit the 64-bit significand.
    std::string bits;
    std::int64_t exponent = 0;
    bool point = false;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != 'p' && text[i] != 'P'; ++i) {
        if (text[i] == '.') {
            point = true;
            continue;
        }
        const int digit = DigitValue(text[i]);
        assert(digit >= 0);
        for (int bit = 3; bit >= 0; --bit)
            bits += (digit >> bit & 1) != 0 ? '1' : '0';
        if (point)
            exponent -= 4;
    }
    if (i < text.size())
        exponent += std::strtoll(std::string(text.substr(i + 1)).c_str(), nullptr, 10);
    const std::size_t first = bits.find('1');
    if (first == std::string::npos)
        return {0, 0};
    const std::size_t last = bits.find_last_of('1');
    exponent += static_cast<std::int64_t>(bits.size() - 1 - last);
    assert(last - first < 64 && "a hexadecimal literal must be exact in the format");
    std::uint64_t significand = 0;
    for (std::size_t j = first; j <= last; ++j)
        significand = significand << 1 | (bits[j] == '1' ? 1 : 0);
    return ExactBinary(significand, exponent);
}

} // namespace

exact::Bits LiteralBits(std::string_view literal)
{
    if (literal.size() > 2 && literal[0] == '0' && (literal[1] == 'x' || literal[1] == 'X'))
        return Hexadecimal(literal.substr(2));
    std::string digits;
    std::int64_t exponent = 0;
    bool point = false;
    std::size_t i = 0;
    for (; i < literal.size() && literal[i] != 'e' && literal[i] != 'E'; ++i) {
        if (literal[i] == '.') {
            point = true;
            continue;
        }
        assert(literal[i] >= '0' && literal[i] <= '9');
        digits += literal[i];
        if (point)
            --exponent;
    }
    if (i < literal.size())
        exponent += std::strtoll(std::string(literal.substr(i + 1)).c_str(), nullptr, 10);
    return exact::NearestExtended(digits, exponent);
}

} // namespace testsupport
