#include "HalfwayPoints.h"

#include <cassert>
#include <cmath>

namespace exact {
namespace {

// The digits of a decimal aligned to a lower exponent: trailing zeros added.
std::string DigitsAt(const Decimal &d, std::int64_t exponent)
{
    assert(exponent <= d.exponent);
    return d.digits + std::string(static_cast<std::size_t>(d.exponent - exponent), '0');
}

Decimal WithoutTrailingZeros(Decimal d)
{
    const std::size_t last = d.digits.find_last_not_of('0');
    if (last == std::string::npos)
        return {};
    d.exponent += static_cast<std::int64_t>(d.digits.size() - 1 - last);
    d.digits.resize(last + 1);
    const std::size_t first = d.digits.find_first_not_of('0');
    d.digits.erase(0, first);
    return d;
}

// d * 5 / 10, which is d / 2 in decimal.
Decimal Half(const Decimal &d)
{
    Decimal half{std::string(d.digits.size() + 1, '0'), d.exponent - 1};
    int carry = 0;
    for (std::size_t i = d.digits.size(); i-- > 0;) {
        const int product = (d.digits[i] - '0') * 5 + carry;
        half.digits[i + 1] = static_cast<char>('0' + product % 10);
        carry = product / 10;
    }
    half.digits[0] = static_cast<char>('0' + carry);
    return WithoutTrailingZeros(half);
}

} // namespace

Decimal Sum(const Decimal &a, const Decimal &b)
{
    if (a.digits.empty())
        return b;
    if (b.digits.empty())
        return a;
    const std::int64_t exponent = std::min(a.exponent, b.exponent);
    std::string x = DigitsAt(a, exponent), y = DigitsAt(b, exponent);
    if (x.size() < y.size())
        x.swap(y);
    y.insert(0, x.size() - y.size(), '0');
    std::string sum(x.size() + 1, '0');
    int carry = 0;
    for (std::size_t i = x.size(); i-- > 0;) {
        const int digit = (x[i] - '0') + (y[i] - '0') + carry;
        sum[i + 1] = static_cast<char>('0' + digit % 10);
        carry = digit / 10;
    }
    sum[0] = static_cast<char>('0' + carry);
    return WithoutTrailingZeros({sum, exponent});
}

void Increment(std::string &digits)
{
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(0, 1, '1');
}

void Decrement(std::string &digits)
{
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '0') {
            --digits[i];
            return;
        }
        digits[i] = '9';
    }
    assert(false && "the digits were all 0");
}

Decimal HalfwayAbove(Bits x)
{
    assert(!x.Negative() && x.BiasedExponent() != kExponentMask);
    // Up to the first binade of normal numbers the last bit weighs 2^-16445 and half of it is no
    // extended number: halve the sum of the neighbours. Above, add half the last bit's weight,
    // 2^(field - bias - 64): a normal number, or from 2^-16383 down a subnormal one.
    if (x.BiasedExponent() <= 1)
        return Half(Sum(ExactDecimal(x), ExactDecimal(NextAbove(x))));
    const int halfBit = x.BiasedExponent() - kExponentBias - 64;
    constexpr int kLowestBit = 1 - kExponentBias - 63; // 2^-16445, the smallest subnormal
    const Bits half = halfBit >= 1 - kExponentBias
                          ? Bits{kIntegerBit, static_cast<std::uint16_t>(halfBit + kExponentBias)}
                          : Bits{std::uint64_t{1} << (halfBit - kLowestBit), 0};
    return Sum(ExactDecimal(x), ExactDecimal(half));
}

} // namespace exact
