// 100,000 consecutive calculations on one set of in-memory fields, the inputs drawn from every text
// a masked digit field can show, most of them ending in an error. Resident memory is read
// from /proc/self/statm before and after and printed as counters: a run that leaks, even a few
// bytes per calculation or per error, shows up as growth.
#include "Errors.h"
#include "ExtendedArithmetic.h"
#include "MaskedText.h"
#include "MemoryForm.h"
#include "TestSupport.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Resident set size in kB; 0 where /proc is not there.
double ResidentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident))
        return 0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

// The field text of every shown text.
std::vector<std::string> AllFieldTexts()
{
    std::vector<std::string> texts = testsupport::AllShownTexts();
    for (std::string &text : texts)
        text = calc::FieldTextFromShown(text);
    return texts;
}

// One calculation with freshly drawn inputs; returns whether it raised an error.
bool Run(testsupport::MemoryForm &form, const std::vector<std::string> &texts, std::mt19937 &random)
{
    for (calc::Field field : calc::kInputFields)
        form.SetFieldText(field, texts[random() % texts.size()]);
    try {
        calc::Button1Click(form);
        return false;
    } catch (const calc::Exception &) {
        return true;
    }
}

void BM_Soak(benchmark::State &state)
{
    calc::InitArithmeticMode();
    const std::vector<std::string> texts = AllFieldTexts();
    std::mt19937 random(2024);
    testsupport::MemoryForm form;

    // Warm up so that the allocator's pools and the lazily built tables are in place before the
    // first reading; growth after that point is what a leak would cause.
    for (int i = 0; i < 1000; ++i)
        Run(form, texts, random);
    const double before = ResidentKilobytes();

    long errors = 0;
    for (auto _ : state)
        errors += Run(form, texts, random) ? 1 : 0;

    const double after = ResidentKilobytes();
    state.counters["rss_before_kB"] = before;
    state.counters["rss_after_kB"] = after;
    state.counters["rss_growth_kB"] = after - before;
    state.counters["errors"] = static_cast<double>(errors);
    // The form keeps every modal message (an empty diameter, 2 draws in 1331): growth by design.
    state.counters["messages_kept"] = static_cast<double>(form.Messages().size());
}
BENCHMARK(BM_Soak)->Iterations(100000)->Unit(benchmark::kMicrosecond);

} // namespace
