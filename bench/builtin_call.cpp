// A built-in called by id through the call path of compiled code, against a direct call of the same
// handler function with a ready argument array, measured in the same run, for 0, 2 and 6
// arguments. The call path must allocate nothing: any operator new or memory-manager block taken
// inside the timed loop fails the run.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "core/builtin_registry.h"
#include "core/memory_manager.h"
#include "core/value.h"
#include "script/builtin_call.h"

namespace {

std::atomic<uint64_t> g_operatorNews{0};

}  // namespace

void* operator new(size_t size)
{
    ++g_operatorNews;
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}
// GCC takes free() here for a mismatch with the replaced operator new it cannot see through.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
#pragma GCC diagnostic pop

namespace {

constexpr int kMaxArguments = 6;

__attribute__((noinline)) void SumReals(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* args)
{
    double sum = 0.0;
    for (int32_t i = 0; i < count; ++i)
        sum += args[i].real;
    result.SetReal(sum);
}

struct AllocationSnapshot {
    uint64_t news = 0;
    uint64_t heapBlocks = 0;
    uint32_t pooledBlocks = 0;

    static AllocationSnapshot Take()
    {
        AllocationSnapshot s;
        s.news = g_operatorNews.load();
        s.heapBlocks = MemoryManager::Stats().heapBlocks;
        for (size_t c = 0; c < 5; ++c)
            s.pooledBlocks += MemoryManager::PoolStats(c).used;
        return s;
    }
    bool operator==(const AllocationSnapshot&) const = default;
};

int32_t SumRealsId()
{
    static const int32_t id = Code_Function_Register("sum_reals", SumReals, -1);
    return id;
}

void BM_DirectCall(benchmark::State& state)
{
    const int32_t count = static_cast<int32_t>(state.range(0));
    ScriptValue values[kMaxArguments];
    for (int i = 0; i < kMaxArguments; ++i)
        values[i] = ScriptValue::MakeReal(i + 1);
    ScriptValue result = ScriptValue::MakeUndefined();
    BuiltinHandler handler = SumReals;
    benchmark::DoNotOptimize(handler);
    const AllocationSnapshot before = AllocationSnapshot::Take();
    for (auto _ : state) {
        handler(result, nullptr, nullptr, count, values);
        benchmark::ClobberMemory();
    }
    if (!(AllocationSnapshot::Take() == before))
        state.SkipWithError("allocated inside the timed loop");
    if (result.real != count * (count + 1) / 2.0)
        state.SkipWithError("wrong result");
}

void BM_CallById(benchmark::State& state)
{
    const int32_t count = static_cast<int32_t>(state.range(0));
    ScriptValue values[kMaxArguments];
    ScriptValue* pointers[kMaxArguments];
    for (int i = 0; i < kMaxArguments; ++i) {
        values[i] = ScriptValue::MakeReal(i + 1);
        pointers[i] = &values[i];
    }
    ScriptValue result = ScriptValue::MakeUndefined();
    int32_t id = SumRealsId();
    benchmark::DoNotOptimize(id);
    const AllocationSnapshot before = AllocationSnapshot::Take();
    for (auto _ : state) {
        // Not DoNotOptimize(result.real): this library's register form of it may store a stale copy
        // of the value back over what the call wrote.
        ScriptValue* written = Builtin_CallById(nullptr, nullptr, &result, count, id, pointers);
        benchmark::DoNotOptimize(written);
        benchmark::ClobberMemory();
    }
    if (!(AllocationSnapshot::Take() == before))
        state.SkipWithError("allocated inside the timed loop");
    if (result.real != count * (count + 1) / 2.0)
        state.SkipWithError("wrong result");
}

BENCHMARK(BM_DirectCall)->Arg(0)->Arg(2)->Arg(6);
BENCHMARK(BM_CallById)->Arg(0)->Arg(2)->Arg(6);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_nsPerCall[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
        std::printf("\nbuilt-in call by id against a direct call of the handler (same run)\n");
        std::printf("%-10s %12s %12s %8s\n", "arguments", "by id ns", "direct ns", "ratio");
        for (const char* count : {"0", "2", "6"}) {
            const double direct = Find(std::string("BM_DirectCall/") + count);
            const double byId = Find(std::string("BM_CallById/") + count);
            if (direct <= 0 || byId <= 0)
                continue;
            std::printf("%-10s %12.3f %12.3f %8.2f\n", count, byId, direct, byId / direct);
        }
    }

private:
    double Find(const std::string& name) const
    {
        auto found = m_nsPerCall.find(name);
        return found == m_nsPerCall.end() ? 0.0 : found->second;
    }

    std::map<std::string, double> m_nsPerCall;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    Code_Function_FreeAll();
    return 0;
}
