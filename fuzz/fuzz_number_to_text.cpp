// NumberToText on arbitrary 80-bit patterns and arbitrary (precision, exponent digits) pairs.
// Input: ten bytes of the pattern, then the precision and the exponent digits as one signed byte
// each, or, when the input is 20 bytes or longer, as 32-bit integers at bytes 12 and 16.
// Checked for every input:
//  - the text has at most 26 characters and follows the general form's grammar for the effective
//    precision (2 to 18) and exponent digits (0 to 4, else 0), fixed or scientific as its
//    exponent decides;
//  - for every encoding the processor makes, the text is the exact decimal reference's
//    (ExactDecimal.h), character for character;
//  - its digits and exponent are those of the C library's 18-digit rounding, snprintf("%.17Le")
//    under the "C" locale, then cut to the precision with halves going up;
//  - read back and written again at the same precision it gives the same text;
//  - the floating-point control word is unchanged and no fault flag is left behind.
#include "ArithmeticState.h"
#include "Errors.h"
#include "ExactDecimal.h"
#include "ExtendedArithmetic.h"
#include "LongDouble.h"
#include "NumberText.h"
#include "TestSupport.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <string>

namespace {

using calc::Extended;

struct Input {
    unsigned char bits[10] = {};
    int precision = 0;
    int digits = 0;
};

[[noreturn]] void Fail(const std::string &what, const Input &input, char separator, const std::string &text)
{
    std::fprintf(stderr, "property failed: %s\n  pattern", what.c_str());
    for (int i = 9; i >= 0; --i)
        std::fprintf(stderr, "%s%02x", i == 7 ? ":" : "", input.bits[i]);
    std::fprintf(stderr, " precision %d digits %d separator '%c' text \"%s\"\n", input.precision, input.digits,
                 separator, text.c_str());
    std::abort();
}

// The decimal form a text shows: the significant digits, no zeros at either end, and the
// scientific exponent x, magnitude = d1.d2...dn * 10^x.
struct Form {
    bool negative = false;
    std::string digits;
    int x = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Parses a text of the general form; returns an empty string when it follows the grammar, or what
// is wrong with it.
std::string ParseGeneral(const std::string &text, int precision, int exponentDigits, char separator, Form &form)
{
    std::size_t i = 0;
    form = {};
    if (text.size() > 26)
        return "longer than 26 characters";
    if (i < text.size() && text[i] == '-') {
        form.negative = true;
        ++i;
    }
    const std::size_t wholeBegin = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    const std::string whole = text.substr(wholeBegin, i - wholeBegin);
    std::string fraction;
    if (i < text.size() && text[i] == separator) {
        const std::size_t fractionBegin = ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        fraction = text.substr(fractionBegin, i - fractionBegin);
        if (fraction.empty() || fraction.back() == '0')
            return "separator without digits, or zeros after the last significant digit";
    }
    if (whole.empty())
        return "no digit before the separator";
    if (whole.size() > 1 && whole[0] == '0')
        return "leading zero";
    if (i < text.size() && text[i] == 'E') {
        if (whole.size() != 1 || whole == "0")
            return "scientific notation without a single non-zero leading digit";
        ++i;
        const bool negativeExponent = i < text.size() && text[i] == '-';
        if (negativeExponent)
            ++i;
        const std::string exponent = text.substr(i);
        if (exponent.empty() || exponent.find_first_not_of("0123456789") != std::string::npos)
            return "exponent is not a digit string";
        const int x = std::atoi(exponent.c_str()) * (negativeExponent ? -1 : 1);
        std::string padded = std::to_string(negativeExponent ? -x : x);
        if (padded.size() < static_cast<std::size_t>(exponentDigits))
            padded.insert(0, static_cast<std::size_t>(exponentDigits) - padded.size(), '0');
        if (exponent != padded)
            return "exponent digits not padded to exactly " + std::to_string(exponentDigits);
        if (x == 0 && negativeExponent)
            return "negative zero exponent";
        if (x >= -4 && x <= precision - 1)
            return "scientific notation where fixed notation belongs";
        form.digits = whole + fraction;
        form.x = x;
    } else {
        if (i != text.size())
            return "unexpected character";
        if (whole == "0") {
            if (fraction.empty())
                return form.negative ? "negative zero" : "";
            const std::size_t zeros = fraction.find_first_not_of('0');
            form.x = -static_cast<int>(zeros) - 1;
            form.digits = fraction.substr(zeros);
            if (form.x < -4)
                return "fixed notation below 0.0001";
        } else {
            form.x = static_cast<int>(whole.size()) - 1;
            if (form.x > precision - 1)
                return "fixed notation at or above 10^precision";
            form.digits = whole + fraction;
            form.digits.erase(form.digits.find_last_not_of('0') + 1);
        }
    }
    if (form.digits.size() > static_cast<std::size_t>(precision))
        return "more significant digits than the precision";
    return "";
}

locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// The C library's 18 digits, cut to the precision with halves going up, trailing zeros dropped.
Form ExpectedForm(long double value, int precision)
{
    const locale_t previous = uselocale(CLocale());
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", std::fabs(value));
    uselocale(previous);
    // "d.ddddddddddddddddde[+-]x"
    Form form;
    form.negative = std::signbit(value);
    std::string digits = std::string(1, buffer[0]) + std::string(buffer + 2, 17);
    form.x = std::atoi(std::strchr(buffer, 'e') + 1);
    const bool up = digits[static_cast<std::size_t>(precision)] >= '5';
    digits.resize(static_cast<std::size_t>(precision));
    if (up) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0) {
            digits = "1";
            ++form.x;
        } else {
            ++digits[i - 1];
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    form.digits = digits;
    return form;
}

void Check(const Input &input, char separator)
{
    calc::SetDecimalSeparator(separator);
    Extended value;
    static_assert(sizeof value >= sizeof input.bits);
    std::memset(&value, 0, sizeof value);
    std::memcpy(&value, input.bits, sizeof input.bits);

    const int precision = input.precision < 2 ? 2 : input.precision > 18 ? 18 : input.precision;
    const int exponentDigits = input.digits < 0 || input.digits > 4 ? 0 : input.digits;

    // Checks of earlier calls may have raised flags of their own (a comparison with a signalling
    // NaN does); what matters is what this call leaves.
    std::feclearexcept(FE_ALL_EXCEPT);
    const std::string text = calc::NumberToText(value, input.precision, input.digits);
    if (testsupport::FaultsPending() || !testsupport::ArithmeticModeIntact())
        Fail("floating-point state disturbed", input, separator, text);
    // The same bits as a long double, for the C library and the exact reference (LongDouble.h).
    const long double native = testsupport::LongDoubleOf(value);

    const std::uint16_t signExponent = static_cast<std::uint16_t>(input.bits[8] | input.bits[9] << 8);
    const int field = signExponent & 0x7FFF;
    const bool integerBit = (input.bits[7] & 0x80) != 0;
    // Encodings the processor itself never produces: an exponent field of neither 0 nor all ones
    // without the integer bit (unnormals, pseudo-infinities and pseudo-NaNs), and a zero field with
    // it (pseudo-denormals). Their text
    // is free, so long as it is one the grammar allows.
    const bool canonical = field == 0 ? !integerBit : integerBit;
    if (canonical) {
        const std::string expected = exact::GeneralText(native, precision, exponentDigits, separator);
        if (text != expected)
            Fail("not the exact reference's \"" + expected + "\"", input, separator, text);
    }
    if (text == "INF" || text == "-INF" || text == "NAN") {
        if (!canonical)
            return;
        if (!std::isinf(native) && !std::isnan(native))
            Fail("INF or NAN for a finite value", input, separator, text);
        if (std::isinf(native) && text != (std::signbit(native) ? "-INF" : "INF"))
            Fail("infinity with the wrong sign", input, separator, text);
        if (std::isnan(native) && text != "NAN")
            Fail("NaN written with a sign", input, separator, text);
        return;
    }
    Form form;
    const std::string wrong = ParseGeneral(text, precision, exponentDigits, separator, form);
    if (!wrong.empty())
        Fail(wrong, input, separator, text);
    if (!canonical)
        return;
    if (!std::isfinite(native))
        Fail("a number for an infinity or NaN", input, separator, text);
    if (std::fpclassify(native) != FP_NORMAL) {
        if (text != "0")
            Fail("zero or subnormal not written as 0", input, separator, text);
        return;
    }
    const Form expected = ExpectedForm(native, precision);
    if (form.negative != expected.negative || form.digits != expected.digits || form.x != expected.x)
        Fail("digits differ from snprintf's (" + std::string(expected.negative ? "-" : "") + expected.digits + "E" +
                 std::to_string(expected.x) + ")",
             input, separator, text);

    // Reading the text back gives a value that writes as the same text. The text of a value just
    // above the smallest normal may round below it and read as a subnormal, written "0"; the text
    // of the largest values may round beyond the largest extended number, and be turned down.
    Extended back;
    try {
        back = calc::TextToNumber(text);
    } catch (const calc::EConvertError &) {
        if (form.x < 4932)
            Fail("written text does not read back", input, separator, text);
        return;
    }
    if (std::fpclassify(testsupport::LongDoubleOf(back)) != FP_NORMAL) {
        if (form.x > -4932)
            Fail("written text reads back as zero or subnormal", input, separator, text);
        return;
    }
    const std::string again = calc::NumberToText(back, input.precision, input.digits);
    if (again != text)
        Fail("read back and written again: \"" + again + "\"", input, separator, text);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    calc::InitArithmeticMode();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 10)
        return -1; // not even a pattern: keep it out of the corpus
    Input input;
    std::memcpy(input.bits, data, 10);
    input.precision = size > 10 ? static_cast<std::int8_t>(data[10]) : 15;
    input.digits = size > 11 ? static_cast<std::int8_t>(data[11]) : 0;
    if (size >= 20) {
        std::int32_t precision, digits;
        std::memcpy(&precision, data + 12, 4);
        std::memcpy(&digits, data + 16, 4);
        input.precision = precision;
        input.digits = digits;
    }
    Check(input, '.');
    Check(input, ',');
    return 0;
}
