// Composing the telescope's drawing of a calculation, as the window and the page do after each run:
// from its record, for a drawing to scale, one with a broken axis, one with two breaks, and a
// sentence only, each in the wide arrangement and the narrow; and the run and its drawing together.
#include "ExtendedArithmetic.h"
#include "MemoryForm.h"
#include "NumberText.h"
#include "RunRecord.h"
#include "TelescopeDrawing.h"

#include <benchmark/benchmark.h>

namespace {

calc::RunRecord Record(const char *objectivePower, const char *eyepiecePower)
{
    calc::InitArithmeticMode();
    testsupport::MemoryForm form;
    form.SetFieldText(calc::Field::edOSB, objectivePower);
    form.SetFieldText(calc::Field::edOSK, eyepiecePower);
    return calc::RecordRun(form);
}

void BM_ComposeTelescopeDrawing(benchmark::State &state, const char *objectivePower, const char *eyepiecePower,
                                calc::DrawingArrangement arrangement)
{
    const calc::RunRecord record = Record(objectivePower, eyepiecePower);
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::ComposeTelescopeDrawing(record, arrangement));
}
constexpr auto kWide = calc::DrawingArrangement::Wide;
constexpr auto kNarrow = calc::DrawingArrangement::Narrow;
BENCHMARK_CAPTURE(BM_ComposeTelescopeDrawing, opening_inputs, "1", "20", kWide);
BENCHMARK_CAPTURE(BM_ComposeTelescopeDrawing, magnification_100_one_break, "1", "100", kWide);
BENCHMARK_CAPTURE(BM_ComposeTelescopeDrawing, magnification_1_100_two_breaks, "100", "1", kWide);
BENCHMARK_CAPTURE(BM_ComposeTelescopeDrawing, stopped_sentence_only, "0", "20", kWide);
BENCHMARK_CAPTURE(BM_ComposeTelescopeDrawing, narrow_opening_inputs, "1", "20", kNarrow);
BENCHMARK_CAPTURE(BM_ComposeTelescopeDrawing, narrow_magnification_100_one_break, "1", "100", kNarrow);
BENCHMARK_CAPTURE(BM_ComposeTelescopeDrawing, narrow_magnification_1_100_two_breaks, "100", "1", kNarrow);
BENCHMARK_CAPTURE(BM_ComposeTelescopeDrawing, narrow_stopped_sentence_only, "0", "20", kNarrow);

// The slowest placement: rays all about the focus, its label found only by the search for a gap.
void BM_ComposeCrowdedFocus(benchmark::State &state, calc::DrawingArrangement arrangement)
{
    calc::InitArithmeticMode();
    testsupport::MemoryForm form;
    form.SetFieldText(calc::Field::edDB, "5  ");
    form.SetFieldText(calc::Field::edDK, "6  ");
    form.SetFieldText(calc::Field::edOSB, "56 ");
    form.SetFieldText(calc::Field::edOSK, "43 ");
    const calc::RunRecord record = calc::RecordRun(form);
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::ComposeTelescopeDrawing(record, arrangement));
}
BENCHMARK_CAPTURE(BM_ComposeCrowdedFocus, wide, kWide);
BENCHMARK_CAPTURE(BM_ComposeCrowdedFocus, narrow, kNarrow);

void BM_RunAndDrawing(benchmark::State &state)
{
    calc::InitArithmeticMode();
    testsupport::MemoryForm form;
    for (auto _ : state) {
        const calc::RunRecord record = calc::RecordRun(form);
        benchmark::DoNotOptimize(calc::ComposeTelescopeDrawing(record));
    }
}
BENCHMARK(BM_RunAndDrawing);

} // namespace
