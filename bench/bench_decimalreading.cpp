// The exact reading of digit strings (ReadDecimalExactly) beside the C library's reader
// (platform::ReadDecimal) on strings of representative lengths: the short ones of everyday
// numbers, a few thousand digits, the longest halfway point between two extended numbers, and
// strings far longer than the digits the exact reader keeps, where only a scan for the last
// non-zero digit should grow with the length.
#include "DecimalReader.h"
#include "DecimalReading.h"
#include "HalfwayPoints.h"
#include "LongDouble.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

struct Case {
    std::string label;
    exact::Decimal decimal;
};

std::string RandomDigits(std::size_t count)
{
    std::mt19937_64 random(count);
    std::string digits(count, '0');
    for (char &digit : digits)
        digit = static_cast<char>('0' + random() % 10);
    digits.front() = '7';
    return digits;
}

// The value lies near 0.7, so that the work is that of the digits, not of the scale.
exact::Decimal NearOne(std::size_t count) { return {RandomDigits(count), -static_cast<std::int64_t>(count)}; }

const std::vector<Case> &Cases()
{
    static const std::vector<Case> cases = [] {
        const long double topOfFirstBinade = std::nextafterl(0x1p-16381L, 0);
        const exact::Decimal longest = exact::HalfwayAbove(topOfFirstBinade);
        const exact::Decimal threshold = exact::HalfwayAbove(std::numeric_limits<long double>::max());
        return std::vector<Case>{
            {"20 digits", NearOne(20)},
            {"20 digits E-4000", {RandomDigits(20), -4020}},
            {"100 digits", NearOne(100)},
            {"1000 digits", NearOne(1000)},
            {"5000 digits", NearOne(5000)},
            {"overflow threshold (" + std::to_string(threshold.digits.size()) + " digits)", threshold},
            {"longest halfway point (" + std::to_string(longest.digits.size()) + " digits)", longest},
            {"100000 digits", NearOne(100000)},
            {"1000000 digits", NearOne(1000000)},
            {"1, 1000000 zeros, 1", {"1" + std::string(1000000, '0') + "1", -1000001}},
        };
    }();
    return cases;
}

void AllCases(benchmark::internal::Benchmark *benchmark)
{
    for (std::size_t i = 0; i < Cases().size(); ++i)
        benchmark->Arg(static_cast<std::int64_t>(i));
}

void BM_ReadDecimalExactly(benchmark::State &state)
{
    const Case &c = Cases()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(c.label);
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::ReadDecimalExactly(c.decimal.digits, c.decimal.exponent));
}
BENCHMARK(BM_ReadDecimalExactly)->Apply(AllCases)->Unit(benchmark::kMicrosecond);

void BM_CLibraryReader(benchmark::State &state)
{
    const Case &c = Cases()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(c.label);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::ReadDecimal(c.decimal.digits, c.decimal.exponent));
}
BENCHMARK(BM_CLibraryReader)->Apply(AllCases)->Unit(benchmark::kMicrosecond);

} // namespace
