// One whole calculation on in-memory fields: four inputs read, seven results written.
#include "ExtendedArithmetic.h"
#include "MemoryForm.h"
#include "NumberText.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Button1Click(benchmark::State &state, const char *objectivePower)
{
    calc::InitArithmeticMode();
    testsupport::MemoryForm form;
    form.SetFieldText(calc::Field::edOSB, objectivePower);
    for (auto _ : state) {
        calc::Button1Click(form);
        benchmark::DoNotOptimize(form.FieldText(calc::Field::edSS));
    }
}
BENCHMARK_CAPTURE(BM_Button1Click, initial_inputs, "1");
BENCHMARK_CAPTURE(BM_Button1Click, fifteen_digit_focal_length, "3");

} // namespace
