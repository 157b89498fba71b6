/*
 * Three independent helpers that keep no state of their own: one builds a table, one reads the
 * thread's floating-point flags, one parses an environment variable.
 */
#include "TestSupport.h"

#include "MaskedText.h"

#include <cfenv>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace testsupport {

std::vector<std::string> AllShownTexts()
{
    const std::string places = std::string("0123456789") + calc::kMaskBlank;
    std::vector<std::string> texts;
    for (char a : places)
        for (char b : places)
            for (char c : places)
                texts.push_back({a, b, c});
    return texts;
}

bool FaultsPending() { return std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW) != 0; }

double TestFraction()
{
    const char *text = std::getenv("TELESCOPE_TEST_FRACTION");
    if (text == nullptr)
        return 1.0;
    // from_chars, not strtod: the test's locale must not decide what "0.05" means.
    double fraction = 0;
    const char *end = text + std::strlen(text);
    const auto [rest, error] = std::from_chars(text, end, fraction);
    // Anything but a complete number strictly inside the range means a full run: "0.05" gives
    // 0.05, while "0.5x" leaves rest short of end and "1" fails the comparison.
    return error == std::errc() && rest == end && fraction > 0 && fraction < 1 ? fraction : 1.0;
}

} // namespace testsupport
