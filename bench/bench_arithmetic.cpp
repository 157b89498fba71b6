// The operations themselves on both implementations of the extended arithmetic, on the numbers of a
// calculation: the x87 unit (with the flag handling every operation carries) and the software one.
// Log10 in software works log2 out to 192 bits of fixed point (far more only when the result lies
// close to a halfway point), which is most of a calculation's difference between the two.
#include "SoftwareArithmetic.h"
#include "X87Arithmetic.h"

#include <benchmark/benchmark.h>

namespace {

// 100 / 3 and 20, as the calculation meets them.
const calc::extended80::Fields kThird = calc::extended80::NearestToRatio(100, 3);
const calc::extended80::Fields kTwenty{0xA000000000000000, calc::extended80::kExponentBias + 4};

template <class Number, Number (*Operation)(Number, Number), Number (*From)(calc::extended80::Fields)>
void Binary(benchmark::State &state)
{
    Number a = From(kThird), b = From(kTwenty);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(Operation(a, b));
    }
}

template <class Number, Number (*Operation)(Number), Number (*From)(calc::extended80::Fields)>
void Unary(benchmark::State &state)
{
    Number a = From(state.range(0) == 0 ? kTwenty : kThird);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(Operation(a));
    }
}

using X87 = calc::x87::Extended;
using Software = calc::software::Extended;
constexpr X87 (*FromX87)(calc::extended80::Fields) = calc::x87::FromFields;
constexpr Software (*FromSoftware)(calc::extended80::Fields) = calc::software::FromFields;

void Init(benchmark::internal::Benchmark *) { calc::x87::InitArithmeticMode(); }

BENCHMARK(Binary<X87, calc::x87::Add, FromX87>)->Name("Add/x87")->Apply(Init);
BENCHMARK(Binary<Software, calc::software::Add, FromSoftware>)->Name("Add/software");
BENCHMARK(Binary<X87, calc::x87::Mul, FromX87>)->Name("Mul/x87")->Apply(Init);
BENCHMARK(Binary<Software, calc::software::Mul, FromSoftware>)->Name("Mul/software");
BENCHMARK(Binary<X87, calc::x87::Div, FromX87>)->Name("Div/x87")->Apply(Init);
BENCHMARK(Binary<Software, calc::software::Div, FromSoftware>)->Name("Div/software");
BENCHMARK(Unary<X87, calc::x87::Log10, FromX87>)->Name("Log10/x87")->Arg(0)->Arg(1)->Apply(Init);
BENCHMARK(Unary<Software, calc::software::Log10, FromSoftware>)->Name("Log10/software")->Arg(0)->Arg(1);

} // namespace
