// Lists and maps through their built-ins, each against the same work on a standard container in
// the same run:
//   ds_list_add of 10,000 reals (list cleared, storage kept)   vs std::vector<ScriptValue>::push_back
//   ds_map_set over 1,000 existing string keys                 vs std::unordered_map<std::string, double>
//   ds_map_find_value of the same keys                         vs unordered_map::find
//   ds_map_find_first / ds_map_find_next over the 1,000 keys   vs unordered_map iteration
//   CDS_Map::Find and CDS_Map::Set (of keys it holds) at 100,000 string keys and at 100,000 real
//   keys, in a shuffled order, in a map of the default bucket count
//                                                              vs unordered_map::find and []=
// Each list and map case also runs on the class directly (no built-in call path), to show what the
// call path costs apart from the structure; a class and its standard container are timed in the
// same iterations, in turn, on one CPU (timed in benchmarks of their own, the two sides swung apart
// on a loaded machine). The structures are warm before timing: any allocation inside a timed loop
// fails the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/builtin_registry.h"
#include "core/value.h"
#include "core/value_string.h"
#include "library/ds_list.h"
#include "library/ds_map.h"
#include "library/ds_state.h"
#include "library/ds_registrars.h"
#include "script/builtin_call.h"
#include "support/bench_support.h"

namespace {

constexpr int kListValues = 10000;
constexpr int kMapKeys = 1000;

int32_t BuiltinId(const char* name)
{
    static const bool registered = [] {
        DataStructures_RegisterBuiltins();
        return true;
    }();
    (void)registered;
    int32_t id = -1;
    Code_Function_IdFromName(name, id);
    return id;
}

// Calls a built-in as compiled code does; the result is released before the next call.
class Caller {
public:
    explicit Caller(const char* name) : m_id(BuiltinId(name)) {}
    ScriptValue& operator()(std::initializer_list<ScriptValue*> arguments)
    {
        Builtin_CallById(nullptr, nullptr, &m_result, static_cast<int32_t>(arguments.size()), m_id,
                         const_cast<ScriptValue**>(arguments.begin()));
        return m_result;
    }
    ~Caller() { m_result.Release(); }

private:
    int32_t m_id;
    ScriptValue m_result = ScriptValue::MakeUndefined();
};

std::vector<std::string>& KeyTexts()
{
    static std::vector<std::string> texts = [] {
        std::vector<std::string> made;
        for (int i = 0; i < kMapKeys; ++i)
            made.push_back("key_" + std::to_string(i * 7919));
        return made;
    }();
    return texts;
}

std::vector<ScriptValue>& KeyValues()
{
    static std::vector<ScriptValue> values = [] {
        std::vector<ScriptValue> made;
        for (const std::string& text : KeyTexts()) {
            ScriptValue value = ScriptValue::MakeUndefined();
            ScriptValue_InitString(value, text.c_str());
            made.push_back(value);
        }
        return made;
    }();
    return values;
}

// A map holding every key, made once.
ScriptValue& FilledMap()
{
    static ScriptValue index = [] {
        Caller create("ds_map_create");
        ScriptValue made = create({});
        Caller add("ds_map_add");
        ScriptValue value = ScriptValue::MakeReal(1.0);
        for (ScriptValue& key : KeyValues())
            add({&made, &key, &value});
        return made;
    }();
    return index;
}

std::unordered_map<std::string, double>& FilledStdMap()
{
    static std::unordered_map<std::string, double> map = [] {
        std::unordered_map<std::string, double> made;
        for (const std::string& text : KeyTexts())
            made[text] = 1.0;
        return made;
    }();
    return map;
}

void BM_DsListAdd(benchmark::State& state)
{
    Caller create("ds_list_create");
    ScriptValue list = create({});
    Caller add("ds_list_add");
    Caller clear("ds_list_clear");
    ScriptValue value = ScriptValue::MakeReal(0.0);
    for (int i = 0; i < kListValues; ++i)
        add({&list, &value});
    clear({&list});
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) {
        for (int i = 0; i < kListValues; ++i) {
            value.real = i;
            add({&list, &value});
        }
        clear({&list});
    }
    bench::FailIfAllocatedSince(state, before);
    state.SetItemsProcessed(state.iterations() * kListValues);
    Caller destroy("ds_list_destroy");
    destroy({&list});
}

// The list class against vector::push_back, 10,000 adds and a clear a side, in turn.
void BM_ListAddAgainstVector(benchmark::State& state)
{
    CDS_List list;
    const ScriptValue warm = ScriptValue::MakeReal(0.0);
    for (int i = 0; i < kListValues; ++i)
        list.Add(warm);
    list.Clear();
    std::vector<ScriptValue> values;
    values.reserve(kListValues);
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    bench::TimeInTurn(
        state,
        [&list] {
            ScriptValue value = ScriptValue::MakeReal(0.0);
            for (int i = 0; i < kListValues; ++i) {
                value.real = i;
                benchmark::DoNotOptimize(value);
                list.Add(value);
            }
            list.Clear();
        },
        [&values] {
            ScriptValue value = ScriptValue::MakeReal(0.0);
            for (int i = 0; i < kListValues; ++i) {
                value.real = i;
                benchmark::DoNotOptimize(value);
                values.push_back(value);
            }
            benchmark::DoNotOptimize(values.data());
            values.clear();
        });
    bench::FailIfAllocatedSince(state, before);
    state.SetItemsProcessed(state.iterations() * kListValues);
}

void BM_VectorPushBack(benchmark::State& state)
{
    std::vector<ScriptValue> values;
    values.reserve(kListValues);
    ScriptValue value = ScriptValue::MakeReal(0.0);
    for (auto _ : state) {
        for (int i = 0; i < kListValues; ++i) {
            value.real = i;
            benchmark::DoNotOptimize(value);
            values.push_back(value);
        }
        benchmark::DoNotOptimize(values.data());
        values.clear();
    }
    state.SetItemsProcessed(state.iterations() * kListValues);
}

void BM_DsMapSet(benchmark::State& state)
{
    ScriptValue& map = FilledMap();
    Caller set("ds_map_set");
    ScriptValue value = ScriptValue::MakeReal(0.0);
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) {
        for (ScriptValue& key : KeyValues()) {
            value.real += 1.0;
            set({&map, &key, &value});
        }
    }
    bench::FailIfAllocatedSince(state, before);
    state.SetItemsProcessed(state.iterations() * kMapKeys);
}

void BM_UnorderedMapSet(benchmark::State& state)
{
    auto& map = FilledStdMap();
    double value = 0;
    for (auto _ : state) {
        for (const std::string& key : KeyTexts())
            map[key] = (value += 1.0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMapKeys);
}

void BM_DsMapFind(benchmark::State& state)
{
    ScriptValue& map = FilledMap();
    Caller find("ds_map_find_value");
    double sum = 0;
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) {
        for (ScriptValue& key : KeyValues())
            sum += find({&map, &key}).real;
        benchmark::DoNotOptimize(sum);
    }
    bench::FailIfAllocatedSince(state, before);
    state.SetItemsProcessed(state.iterations() * kMapKeys);
}

// The map class's Find against unordered_map::find, every key once a side, in turn.
void BM_MapFindAgainstUnordered(benchmark::State& state)
{
    const CDS_Map* map = DataStructures_Get().mapPool.Get(static_cast<int32_t>(FilledMap().real));
    const auto& stdMap = FilledStdMap();
    // The set rows change the values, each map's its own way: the sums are not compared.
    double sum = 0, stdSum = 0;
    bench::TimeInTurn(
        state,
        [map, &sum] {
            for (const ScriptValue& key : KeyValues())
                sum += map->Find(key)->value.real;
            benchmark::DoNotOptimize(sum);
        },
        [&stdMap, &stdSum] {
            for (const std::string& key : KeyTexts())
                stdSum += stdMap.find(key)->second;
            benchmark::DoNotOptimize(stdSum);
        });
    state.SetItemsProcessed(state.iterations() * kMapKeys);
}

void BM_UnorderedMapFind(benchmark::State& state)
{
    const auto& map = FilledStdMap();
    double sum = 0;
    for (auto _ : state) {
        for (const std::string& key : KeyTexts())
            sum += map.find(key)->second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kMapKeys);
}

void BM_DsMapWalk(benchmark::State& state)
{
    ScriptValue& map = FilledMap();
    Caller first("ds_map_find_first");
    Caller next("ds_map_find_next");
    ScriptValue key = ScriptValue::MakeUndefined();
    int visited = 0;
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) {
        visited = 0;
        key.Assign(first({&map}));
        while (!key.Is(ValueKind::Undefined)) {
            ++visited;
            key.Assign(next({&map, &key}));
        }
        benchmark::DoNotOptimize(visited);
    }
    bench::FailIfAllocatedSince(state, before);
    if (visited != kMapKeys)
        state.SkipWithError("the walk did not visit every key once");
    key.Release();
    state.SetItemsProcessed(state.iterations() * kMapKeys);
}

// The map class's walk against unordered_map iteration, in turn.
void BM_MapWalkAgainstUnordered(benchmark::State& state)
{
    const CDS_Map* map = DataStructures_Get().mapPool.Get(static_cast<int32_t>(FilledMap().real));
    const auto& stdMap = FilledStdMap();
    int visited = 0;
    double sum = 0;
    bench::TimeInTurn(
        state,
        [map, &visited] {
            visited = 0;
            for (const DsMapPair* pair = map->FindFirst(); pair != nullptr; pair = map->FindNext(pair->key))
                ++visited;
            benchmark::DoNotOptimize(visited);
        },
        [&stdMap, &sum] {
            for (const auto& entry : stdMap)
                sum += entry.second;
            benchmark::DoNotOptimize(sum);
        });
    if (visited != kMapKeys)
        state.SkipWithError("the walk did not visit every key once");
    state.SetItemsProcessed(state.iterations() * kMapKeys);
}

void BM_UnorderedMapWalk(benchmark::State& state)
{
    const auto& map = FilledStdMap();
    double sum = 0;
    for (auto _ : state) {
        for (const auto& entry : map)
            sum += entry.second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kMapKeys);
}

// A large map: 100,000 keys in the default 4,096 buckets, looked up in a shuffled order. Real keys
// are whole numbers and halves; text keys are numbered names.
constexpr int kLargeKeys = 100000;

struct LargeKeys {
    std::vector<std::string> texts;
    std::vector<double> reals;
    std::vector<ScriptValue> textValues;
    std::vector<ScriptValue> realValues;
    std::vector<int> order;   // the look-up order, the same on both sides
    CDS_Map textMap;
    CDS_Map realMap;
    std::unordered_map<std::string, double> stdTextMap;
    std::unordered_map<double, double> stdRealMap;

    LargeKeys()
    {
        for (int i = 0; i < kLargeKeys; ++i) {
            texts.push_back("enemy_" + std::to_string(i * 7919 % 1000003));
            reals.push_back(i * 1.5);
            ScriptValue text = ScriptValue::MakeUndefined();
            ScriptValue_InitString(text, texts.back().c_str());
            textValues.push_back(text);
            realValues.push_back(ScriptValue::MakeReal(reals.back()));
            order.push_back(i);
            const ScriptValue value = ScriptValue::MakeReal(i);
            textMap.Add(text, value);
            realMap.Add(realValues.back(), value);
            stdTextMap[texts.back()] = i;
            stdRealMap[reals.back()] = i;
        }
        std::shuffle(order.begin(), order.end(), std::mt19937(5));
    }
    ~LargeKeys()
    {
        for (ScriptValue& value : textValues)
            value.Release();
    }
};

LargeKeys& Large()
{
    static LargeKeys keys;
    return keys;
}

// Every large key looked up once a side, in the shuffled order, in turn: the class's keys as script
// values, the standard map's as its own key type.
template <typename StdKey>
void LargeFindAgainstUnordered(benchmark::State& state, const CDS_Map& map, const std::vector<ScriptValue>& keys,
                               const std::unordered_map<StdKey, double>& stdMap, const std::vector<StdKey>& stdKeys)
{
    const std::vector<int>& order = Large().order;
    double sum = 0, stdSum = 0;
    bench::TimeInTurn(
        state,
        [&map, &keys, &order, &sum] {
            for (const int i : order)
                sum += map.Find(keys[size_t(i)])->value.real;
            benchmark::DoNotOptimize(sum);
        },
        [&stdMap, &stdKeys, &order, &stdSum] {
            for (const int i : order)
                stdSum += stdMap.find(stdKeys[size_t(i)])->second;
            benchmark::DoNotOptimize(stdSum);
        });
    if (sum != stdSum)
        state.SkipWithError("the maps found different values");
    state.SetItemsProcessed(state.iterations() * kLargeKeys);
}

void BM_LargeFindTextAgainstUnordered(benchmark::State& state)
{
    const LargeKeys& large = Large();
    LargeFindAgainstUnordered(state, large.textMap, large.textValues, large.stdTextMap, large.texts);
}

void BM_LargeFindRealAgainstUnordered(benchmark::State& state)
{
    const LargeKeys& large = Large();
    LargeFindAgainstUnordered(state, large.realMap, large.realValues, large.stdRealMap, large.reals);
}

// Every large key set once a side to the value it holds, in the shuffled order, in turn: an entry
// found and its value replaced.
template <typename StdKey>
void LargeSetAgainstUnordered(benchmark::State& state, CDS_Map& map, const std::vector<ScriptValue>& keys,
                              std::unordered_map<StdKey, double>& stdMap, const std::vector<StdKey>& stdKeys)
{
    const std::vector<int>& order = Large().order;
    bench::TimeInTurn(
        state,
        [&map, &keys, &order] {
            for (const int i : order)
                map.Set(keys[size_t(i)], ScriptValue::MakeReal(i), nullptr);
        },
        [&stdMap, &stdKeys, &order] {
            for (const int i : order)
                stdMap[stdKeys[size_t(i)]] = i;
            benchmark::ClobberMemory();
        });
    if (map.Size() != kLargeKeys || map.Find(keys[7])->value.real != 7 || stdMap.size() != size_t(kLargeKeys))
        state.SkipWithError("a map set gained or lost an entry");
    state.SetItemsProcessed(state.iterations() * kLargeKeys);
}

void BM_LargeSetTextAgainstUnordered(benchmark::State& state)
{
    LargeKeys& large = Large();
    LargeSetAgainstUnordered(state, large.textMap, large.textValues, large.stdTextMap, large.texts);
}

void BM_LargeSetRealAgainstUnordered(benchmark::State& state)
{
    LargeKeys& large = Large();
    LargeSetAgainstUnordered(state, large.realMap, large.realValues, large.stdRealMap, large.reals);
}

BENCHMARK(BM_VectorPushBack);
BENCHMARK(BM_DsListAdd);
BENCHMARK(BM_ListAddAgainstVector)->UseManualTime();
BENCHMARK(BM_UnorderedMapSet);
BENCHMARK(BM_DsMapSet);
BENCHMARK(BM_UnorderedMapFind);
BENCHMARK(BM_DsMapFind);
BENCHMARK(BM_MapFindAgainstUnordered)->UseManualTime();
BENCHMARK(BM_UnorderedMapWalk);
BENCHMARK(BM_DsMapWalk);
BENCHMARK(BM_MapWalkAgainstUnordered)->UseManualTime();
BENCHMARK(BM_LargeFindTextAgainstUnordered)->UseManualTime();
BENCHMARK(BM_LargeFindRealAgainstUnordered)->UseManualTime();
BENCHMARK(BM_LargeSetTextAgainstUnordered)->UseManualTime();
BENCHMARK(BM_LargeSetRealAgainstUnordered)->UseManualTime();

// Through the built-ins against a standard container timed in a benchmark of its own: shown here only.
struct Pair {
    const char* label;
    const char* measured;
    const char* baseline;
    int items;
};
const Pair kPairs[] = {
    {"ds_list_add vs vector::push_back", "BM_DsListAdd", "BM_VectorPushBack", kListValues},
    {"ds_map_set vs unordered_map[]=", "BM_DsMapSet", "BM_UnorderedMapSet", kMapKeys},
    {"ds_map_find_value vs find", "BM_DsMapFind", "BM_UnorderedMapFind", kMapKeys},
    {"find_first/next vs iteration", "BM_DsMapWalk", "BM_UnorderedMapWalk", kMapKeys},
};

// The classes against a standard container, both timed in the same iterations.
struct InTurn {
    const char* label;
    const char* benchmark;
    int items;
    const char* goal;
};
const InTurn kInTurn[] = {
    {"CDS_List::Add vs vector::push_back", "BM_ListAddAgainstVector/manual_time", kListValues, "at most 1.5x"},
    {"CDS_Map::Find vs unordered_map::find", "BM_MapFindAgainstUnordered/manual_time", kMapKeys, "at most 1.5x"},
    {"CDS_Map walk vs unordered_map iteration", "BM_MapWalkAgainstUnordered/manual_time", kMapKeys, "at most 2x"},
    {"CDS_Map::Find, 100,000 text keys", "BM_LargeFindTextAgainstUnordered/manual_time", kLargeKeys, "at most 1.5x"},
    {"CDS_Map::Find, 100,000 real keys", "BM_LargeFindRealAgainstUnordered/manual_time", kLargeKeys, "at most 1.5x"},
    {"CDS_Map::Set, 100,000 text keys", "BM_LargeSetTextAgainstUnordered/manual_time", kLargeKeys, "at most 1.5x"},
    {"CDS_Map::Set, 100,000 real keys", "BM_LargeSetRealAgainstUnordered/manual_time", kLargeKeys, "at most 1.5x"},
};

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "lists and maps through the built-ins against standard containers (same run)",
                                  {-36, 12, 3}, "", "ns/item", "baseline");
    for (const Pair& pair : kPairs)
        table.Row(pair.label, pair.measured, pair.baseline, pair.items);
    const bench::RatioTable inTurn(times, "list and map classes against standard containers (same iterations, in turn)",
                                   {-36, 12, 3}, "", "ns/item", "baseline");
    for (const InTurn& row : kInTurn)
        inTurn.RowAgainstCounter(row.label, row.benchmark, bench::kBaselineCounter, row.items, row.goal);
}

}  // namespace

int main(int argc, char** argv)
{
    if (!bench::PinToCurrentCpu())
        std::fprintf(stderr, "note: the program could not be kept on one CPU\n");
    const int status = bench::RunBenchmarks(argc, argv, PrintRatios);
    if (status != 0)
        return status;
    DataStructures_Get().listPool.DestroyAll();
    DataStructures_Get().mapPool.DestroyAll();
    for (ScriptValue& key : KeyValues())
        key.Release();
    return 0;
}
