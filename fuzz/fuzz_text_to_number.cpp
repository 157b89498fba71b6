// TextToNumber and TrimText on arbitrary bytes, under the separators "." and ",".
// Checked for every input:
//  - the text is accepted exactly when a syntax scanner of its own here accepts it and neither its
//    value nor the integer N of all its mantissa's digits rounds beyond the largest extended
//    number; a rejection carries the text;
//  - every accepted text reads as the extended number nearest to its decimal value, as the exact
//    decimal reference (ExactDecimal.h) works it out from the significant digits and the exponent:
//    not the C library's reader, which the conversion itself calls for long texts;
//  - the floating-point control word is unchanged and no fault flag is left behind;
//  - TrimText removes exactly the bytes 0 to 32 at both ends;
//  - the exact digit reading (ReadDecimalExactly) gives the bits of the C library's correctly
//    rounded reader (platform::ReadDecimal) and of the exact reference, both on the significant
//    digits of every text of the syntax and on the input taken as a digit string of its own: each
//    byte after the first two one digit (its value modulo 10), the first two the value's lead.
#include "ArithmeticState.h"
#include "DecimalReader.h"
#include "DecimalReading.h"
#include "Errors.h"
#include "ExactDecimal.h"
#include "ExtendedArithmetic.h"
#include "NumberText.h"
#include "TestSupport.h"
#include "LongDouble.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using calc::Extended;

[[noreturn]] void Fail(const std::string &what, std::string_view text, char separator)
{
    std::fprintf(stderr, "property failed: %s\n  separator '%c', text (%zu bytes):", what.c_str(), separator,
                 text.size());
    for (unsigned char c : text)
        std::fprintf(stderr, " %02x", c);
    std::fprintf(stderr, "\n");
    std::abort();
}

// What the syntax says about a text.
struct Scanned {
    bool valid = false;
    bool negative = false;
    std::string digits;           // significant digits of the mantissa, no zeros at either end
    std::int64_t x = 0;           // the value is digits * 10^x
    std::size_t integerDigits = 0; // digits of the mantissa as one integer N, leading zeros dropped
    std::int64_t trailing = 0;     // N is digits * 10^trailing
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

Scanned Scan(std::string_view text, char separator)
{
    Scanned s;
    std::size_t i = 0;
    const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (at(i) == '+' || at(i) == '-')
        s.negative = text[i++] == '-';
    bool mantissa = false;
    std::int64_t fraction = 0;
    while (i < text.size() && IsDigit(text[i])) {
        if (!(s.digits.empty() && text[i] == '0'))
            s.digits += text[i];
        ++i;
        mantissa = true;
    }
    if (i < text.size() && text[i] == separator) {
        ++i;
        mantissa = true;
        while (i < text.size() && IsDigit(text[i])) {
            if (!(s.digits.empty() && text[i] == '0'))
                s.digits += text[i];
            ++fraction;
            ++i;
        }
    }
    if (!mantissa)
        return s;
    std::int64_t exponent = 0;
    if (at(i) == 'E' || at(i) == 'e') {
        ++i;
        bool negativeExponent = false;
        if (at(i) == '+' || at(i) == '-')
            negativeExponent = text[i++] == '-';
        while (i < text.size() && IsDigit(text[i]) && exponent < 500)
            exponent = exponent * 10 + (text[i++] - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    while (i < text.size() && text[i] == ' ')
        ++i;
    s.valid = i == text.size();
    s.integerDigits = s.digits.size();
    // Trailing zeros of the significant digits only scale the value.
    while (!s.digits.empty() && s.digits.back() == '0') {
        s.digits.pop_back();
        ++s.trailing;
    }
    s.x = exponent - fraction + s.trailing;
    return s;
}

void CheckReading(std::string_view text, char separator)
{
    calc::SetDecimalSeparator(separator);
    const Scanned scanned = Scan(text, separator);
    const std::string message = "'" + std::string(text) + "' is not a valid floating point value";
    bool rejected = false;
    Extended value(0);
    std::feclearexcept(FE_ALL_EXCEPT); // what matters is what this call leaves
    try {
        value = calc::TextToNumber(text);
    } catch (const calc::EConvertError &error) {
        rejected = true;
        if (error.Message() != message)
            Fail("message \"" + error.Message() + "\"", text, separator);
    }
    if (testsupport::FaultsPending() || !testsupport::ArithmeticModeIntact())
        Fail("floating-point state disturbed", text, separator);

    if (!scanned.valid) {
        if (!rejected)
            Fail("invalid text accepted", text, separator);
        return;
    }
    const long double reference = exact::ValueOf(exact::NearestExtended(scanned.digits, scanned.x));
    // N below 10^4932 is within the range; only a longer one needs a look.
    const bool integerBeyondRange =
        scanned.integerDigits > 4932 && std::isinf(exact::ValueOf(exact::NearestExtended(scanned.digits, scanned.trailing)));
    if (rejected) {
        if (!std::isinf(reference) && !integerBeyondRange)
            Fail("valid text rejected", text, separator);
        return;
    }
    if (std::isinf(reference))
        Fail("value beyond the range accepted", text, separator);
    if (integerBeyondRange)
        Fail("mantissa beyond the range as one integer accepted", text, separator);
    const Extended magnitude = scanned.negative ? -value : value;
    if (value != 0 && calc::FieldsOf(value).Negative() != scanned.negative)
        Fail("wrong sign", text, separator);
    if (magnitude != testsupport::Ext(reference))
        Fail("not the nearest extended number", text, separator);
}

void CheckDigitReading(const std::string &digits, std::int64_t exponent, std::string_view text)
{
    const calc::extended80::Fields read = calc::ReadDecimalExactly(digits, exponent);
    const exact::Bits library = exact::BitsOf(platform::ReadDecimal(digits, exponent));
    const exact::Bits reference = exact::NearestExtended(digits, exponent);
    if (read.significand != library.significand || read.signExponent != library.signExponent)
        Fail("exact digit reading differs from the C library's reader (exponent " + std::to_string(exponent) + ")",
             text, '.');
    if (read.significand != reference.significand || read.signExponent != reference.signExponent)
        Fail("exact digit reading differs from the exact reference (exponent " + std::to_string(exponent) + ")",
             text, '.');
}

void CheckDigitReadings(std::string_view text)
{
    const Scanned scanned = Scan(text, '.');
    if (scanned.valid && !scanned.digits.empty())
        CheckDigitReading(scanned.digits, scanned.x, text);
    if (text.size() < 3)
        return;
    // The lead puts the value in [10^(lead - 1), 10^lead): -4999 to 4999 reaches past both ends of
    // the range.
    const auto lead = static_cast<std::int16_t>(static_cast<unsigned char>(text[0]) |
                                                static_cast<unsigned char>(text[1]) << 8) % 5000;
    std::string digits;
    for (unsigned char byte : text.substr(2))
        digits += static_cast<char>('0' + byte % 10);
    CheckDigitReading(digits, lead - static_cast<std::int64_t>(digits.size()), text);
}

void CheckTrimming(std::string_view text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    if (calc::TrimText(text) != text.substr(begin, end - begin))
        Fail("TrimText", text, '.');
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    calc::InitArithmeticMode();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    CheckReading(text, '.');
    CheckReading(text, ',');
    CheckTrimming(text);
    CheckDigitReadings(text);
    return 0;
}
