// What the tests, the fuzz targets and the benchmarks share: the texts a masked digit field can
// show, the check for a floating-point fault left pending, the share of the long runs to do, and
// how far the C library's decimal reader is a reference.
// Plain C++ on the core, so that the core's fuzz targets link it without Qt.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

// Every shown text of the three places, each a digit or the blank: 11^3 of them, "000" first and
// "___" last.
std::vector<std::string> AllShownTexts();

// An invalid operation, a zero divide or an overflow is flagged (x87 or SSE): something left a
// fault behind that the next operation would take for its own.
bool FaultsPending();

// The share of the long runs to do: 1 unless TELESCOPE_TEST_FRACTION holds a number between 0 and
// 1. The sanitizer build runs the tests ten to a hundred times slower and sets it; exactness is
// shown by the full run.
double TestFraction();

// The longest digit string the core hands the C library's reader (platform::ReadDecimal, which the
// x87 build reads long texts with): TextToNumber rejects a text whose mantissa, as one integer, has
// more digits than 4933 (10^4933 is beyond the largest extended number). Up to it that reader is a
// reference for the core's own exact reading; beyond it, it is no authority (glibc 2.36's strtold
// misrounds at least one string of 11,516 digits that the exact reading rounds right), and only
// the exact reference (ExactDecimal.h) is.
inline constexpr std::size_t kLongestLibraryDigits = 4933;

} // namespace testsupport
