// What the tests, the fuzz targets and the benchmarks share: the texts a masked digit field can
// show, the check for a floating-point fault left pending, and the share of the long runs to do.
// Plain C++ on the core, so that the core's fuzz targets link it without Qt.
#pragma once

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

} // namespace testsupport
