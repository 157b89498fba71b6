// 100,000 consecutive calculations on one set of in-memory fields, the inputs drawn from every text
// a masked digit field can show, most of them ending in an error. The blocks of memory the program
// holds are counted, by this program's own operator new and delete, before and after and printed as
// counters: a run that leaks, even one block on a few of its calculations, shows up as growth, and
// nothing else does (resident memory would also follow the allocator's pages).
#include "Errors.h"
#include "ExtendedArithmetic.h"
#include "MaskedText.h"
#include "MemoryForm.h"
#include "TestSupport.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace {

// Every block this program allocates and frees, counted.
std::atomic<long long> blocksAllocated{0};
std::atomic<long long> blocksFreed{0};

void *Allocate(std::size_t size)
{
    void *block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    blocksAllocated.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void Free(void *block) noexcept
{
    if (block == nullptr)
        return;
    blocksFreed.fetch_add(1, std::memory_order_relaxed);
    std::free(block);
}

long long LiveBlocks() { return blocksAllocated.load() - blocksFreed.load(); }

// The blocks the form holds by design: it keeps every modal message (an empty diameter, 2 draws in
// 1331), in one vector whose block comes with the first; each message fits its string's own buffer.
long long FormBlocks(const testsupport::MemoryForm &form) { return form.Messages().capacity() > 0 ? 1 : 0; }

} // namespace

// The program's own allocation functions, so that every block goes through the count. (Over-aligned
// types, which none of the calculation uses, keep the library's own.)
void *operator new(std::size_t size) { return Allocate(size); }
void *operator new[](std::size_t size) { return Allocate(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void *operator new[](std::size_t size, const std::nothrow_t &tag) noexcept { return operator new(size, tag); }
void operator delete(void *block) noexcept { Free(block); }
void operator delete[](void *block) noexcept { Free(block); }
void operator delete(void *block, std::size_t) noexcept { Free(block); }
void operator delete[](void *block, std::size_t) noexcept { Free(block); }
void operator delete(void *block, const std::nothrow_t &) noexcept { Free(block); }
void operator delete[](void *block, const std::nothrow_t &) noexcept { Free(block); }

namespace {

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

    // Warm up so that the lazily built tables are in place before the first count; growth after
    // that point is what a leak would cause.
    const long long allocatedAtStart = blocksAllocated.load();
    for (int i = 0; i < 1000; ++i)
        Run(form, texts, random);
    if (blocksAllocated.load() == allocatedAtStart) {
        // The calculation allocates on every run: a count that did not move is no count at all.
        state.SkipWithError("no allocation was counted: the measure cannot be taken");
        return;
    }
    const long long before = LiveBlocks() - FormBlocks(form);

    long errors = 0;
    for (auto _ : state)
        errors += Run(form, texts, random) ? 1 : 0;

    const long long after = LiveBlocks() - FormBlocks(form);
    state.counters["live_blocks_before"] = static_cast<double>(before);
    state.counters["live_blocks_after"] = static_cast<double>(after);
    state.counters["live_blocks_growth"] = static_cast<double>(after - before);
    state.counters["errors"] = static_cast<double>(errors);
    state.counters["messages_kept"] = static_cast<double>(form.Messages().size());
}
BENCHMARK(BM_Soak)->Iterations(100000)->Unit(benchmark::kMicrosecond);

} // namespace
