// Number text against the C library on the kind of values the telescope calculation produces:
// TextToNumber against strtold, NumberToText at (15, 0) and (2, 4) against snprintf("%.17Le").
// The argument of each benchmark is an index into the typical values.
#include "ExtendedArithmetic.h"
#include "LongDouble.h"
#include "NumberText.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using testsupport::Ext;

// Held as calc::Extended, so that no conversion from long double falls into a timed loop. The
// order matters: index i here and in kTexts is the same number, such as 0.0049 at index 1.
const calc::Extended kValues[] = {Ext(33.3333333333333L), Ext(0.0049L), Ext(8.60514997831991L), Ext(1e-5L),
                                  Ext(123456789012345678.0L)};
// Input of the reading benchmarks and label of the writing ones. It needs an entry for each one in
// kValues, since kCount is taken from kValues alone and also bounds the indices used here.
const char *const kTexts[] = {"33.3333333333333", "0.0049", "8.60514997831991", "1E-5", "123456789012345678"};
constexpr int kCount = sizeof kValues / sizeof kValues[0];

// Apply calls this while a benchmark is being registered, before main runs, so the arithmetic mode
// is set ahead of the timed loops and costs them nothing. Arguments run from 0 to kCount - 1.
void TypicalValues(benchmark::internal::Benchmark *benchmark)
{
    calc::InitArithmeticMode();
    for (int i = 0; i < kCount; ++i)
        benchmark->Arg(i);
}

void BM_TextToNumber(benchmark::State &state)
{
    const std::string text = kTexts[state.range(0)];
    state.SetLabel(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::TextToNumber(text));
}
BENCHMARK(BM_TextToNumber)->Apply(TypicalValues);

// The string is built before the loop, as in BM_TextToNumber, so both time the conversion alone.
void BM_strtold(benchmark::State &state)
{
    const std::string text = kTexts[state.range(0)];
    state.SetLabel(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(std::strtold(text.c_str(), nullptr));
}
BENCHMARK(BM_strtold)->Apply(TypicalValues);

void BM_NumberToText_15_0(benchmark::State &state)
{
    const calc::Extended value = kValues[state.range(0)];
    // The argument is a bare index; the label shows in the report which number was written.
    state.SetLabel(kTexts[state.range(0)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::NumberToText(value, 15, 0));
}
BENCHMARK(BM_NumberToText_15_0)->Apply(TypicalValues);

void BM_NumberToText_2_4(benchmark::State &state)
{
    const calc::Extended value = kValues[state.range(0)];
    state.SetLabel(kTexts[state.range(0)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::NumberToText(value, 2, 4));
}
BENCHMARK(BM_NumberToText_2_4)->Apply(TypicalValues);

// 17 digits after the point make 18 significant ones: 0.0049 gives 4.90000000000000000e-03.
void BM_snprintf_17Le(benchmark::State &state)
{
    const long double value = testsupport::LongDoubleOf(kValues[state.range(0)]);
    state.SetLabel(kTexts[state.range(0)]);
    // Ample: sign, digits, point and a four-digit exponent take 26 characters at most, plus the
    // terminator.
    char buffer[64];
    for (auto _ : state) {
        std::snprintf(buffer, sizeof buffer, "%.17Le", value);
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_snprintf_17Le)->Apply(TypicalValues);

// Far from 1 the writer works with big integers; the reader hands the digits to the C library.
void BM_NumberToText_FarFromOne(benchmark::State &state)
{
    // The last two lie just inside the normal range of the 80-bit format, about 3.36e-4932 to
    // 1.19e4932.
    const calc::Extended values[] = {Ext(1e-300L), Ext(1e300L), Ext(3.4e-4932L), Ext(1.1e4932L)};
    const calc::Extended value = values[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::NumberToText(value, 15, 0));
}
// DenseRange includes both ends, so 0 to 3 covers the four values; a longer array needs a higher
// end.
BENCHMARK(BM_NumberToText_FarFromOne)->DenseRange(0, 3);

void BM_TextToNumber_FarFromOne(benchmark::State &state)
{
    // Same magnitudes in the same order as in BM_NumberToText_FarFromOne, so equal arguments
    // compare writing with reading.
    const char *const texts[] = {"1E-300", "1E300", "3.4E-4932", "1.1E4932"};
    const std::string text = texts[state.range(0)];
    state.SetLabel(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::TextToNumber(text));
}
BENCHMARK(BM_TextToNumber_FarFromOne)->DenseRange(0, 3);

} // namespace
