// json_encode of a map of 10,000 entries (string keys; reals and strings in turn) against json-c
// alone building the same object from plain C++ data and printing it with its plain layout: the
// difference is what the runner adds (walking the map, converting values, its own text layout).
#include <benchmark/benchmark.h>
#include <json-c/json.h>

#include <cstdio>
#include <string>
#include <vector>

#include "library/ds_native.h"
#include "library/json_text.h"
#include "support/bench_support.h"

namespace {

// Turns the same rows into JSON text by two routes and compares the times. The runner's side
// encodes a map filled once, outside the timed loop, while the json-c side builds, prints and
// frees a whole object in every iteration. Both draw on one shared list of rows and report the
// length of their text, so a difference in output size shows beside the times.
constexpr int kEntries = 10000;

struct Entry {
    std::string key;
    double real = 0;
    std::string text;  // empty: the value is the real
};

const std::vector<Entry>& Entries()
{
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> e(kEntries);
        for (int i = 0; i < kEntries; ++i) {
            e[size_t(i)].key = "key" + std::to_string(i);
            // Row 2 becomes key2 with 0.5, row 3 becomes key3 with "value number 3". Odd rows
            // never have an empty text, so emptiness is enough to tell the two kinds apart.
            if (i % 2 == 0)
                e[size_t(i)].real = i * 0.25;
            else
                e[size_t(i)].text = "value number " + std::to_string(i);
        }
        return e;
    }();
    return entries;
}

int32_t TheMap()
{
    static const int32_t map = [] {
        std::vector<DsMapEntry> rows;
        // A null text pointer marks a row that holds a real. The other pointers reach into the
        // static entries, which stay unchanged, so they are valid throughout the call below.
        for (const Entry& e : Entries()) rows.push_back({e.key.c_str(), e.real, e.text.empty() ? nullptr : e.text.c_str()});
        return DsMap_CreateFromList(int32_t(rows.size()), rows.data());
    }();
    return map;
}

void BM_JsonEncodeMap(benchmark::State& state)
{
    const int32_t map = TheMap();
    std::string text;
    // One encoding before the clock starts, so a failed or far too short result is reported
    // instead of being timed as a fast one. The bar is 10 bytes an entry, 100,000 in all.
    if (!DsMap_ToJSONText(map, text) || text.size() < size_t(kEntries) * 10) {
        state.SkipWithError("the map did not encode");
        return;
    }
    for (auto _ : state) {
        DsMap_ToJSONText(map, text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kEntries);
    state.counters["bytes"] = double(text.size());
}

void BM_JsonCBuildAndPrint(benchmark::State& state)
{
    const std::vector<Entry>& entries = Entries();
    size_t printed = 0;
    for (auto _ : state) {
        json_object* object = json_object_new_object();
        for (const Entry& e : entries) {
            json_object* value = e.text.empty() ? json_object_new_double(e.real) : json_object_new_string(e.text.c_str());
            // The object takes over the reference to `value`, so the single put at the end of the
            // iteration frees the values too.
            json_object_object_add(object, e.key.c_str(), value);
        }
        const char* text = json_object_to_json_string_ext(object, JSON_C_TO_STRING_SPACED);
        // The text belongs to the object and is gone after the put, so its length has to be taken
        // first.
        printed = std::char_traits<char>::length(text);
        benchmark::DoNotOptimize(text);
        json_object_put(object);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kEntries);
    state.counters["bytes"] = double(printed);
}

BENCHMARK(BM_JsonCBuildAndPrint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonEncodeMap)->Unit(benchmark::kMillisecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "json_encode against json-c alone (same run)", {-40, 12, 3, "ms"}, "", "ms",
                                  "json-c ms");
    table.Row("json_encode 10,000-entry map vs json-c", "BM_JsonEncodeMap", "BM_JsonCBuildAndPrint", 1, "none set");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
