// The INI reader on a 1 MB text of 1,300 sections of 25 keys (a level file's layout, much larger):
//   parsing the whole text                          vs one pass over its lines (counting '=')
//   10,000 ini_read_real_typed calls on the keys    vs the same 10,000 lookups in a
//                                                      std::map<section, std::map<key, double>>
// The lookups must allocate nothing: any operator new or memory-manager block taken inside the
// timed loop fails the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "io/file_state.h"
#include "io/ini_builtins.h"
#include "io/ini_file.h"
#include "io/io_pass.h"
#include "support/bench_support.h"

// Builds one INI text and a list of lookups with known answers, then times the reader and a plain
// baseline on the same data. Parsing is set against a character scan of the text, and key reads
// against nested maps filled from the same lookups. The fixture is made once and shared read-only
// by all four benchmarks, and each lookup benchmark compares its sum with the expected one, so a
// fast but wrong read fails.
GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

constexpr int kSections = 1300;
constexpr int kKeysPerSection = 25;
constexpr int kLookups = 10000;

struct Lookup {
    std::string section, key;
    double value;
};

struct Fixture {
    std::string text;
    std::vector<Lookup> lookups;
    // The transparent std::less<> lets find() take a C string directly; with the default
    // comparison each search would first build a std::string key.
    std::map<std::string, std::map<std::string, double, std::less<>>, std::less<>> map;

    Fixture()
    {
        char line[96];
        for (int s = 0; s < kSections; ++s) {
            std::snprintf(line, sizeof line, "[level_%d]\r\n", s);
            text += line;
            for (int k = 0; k < kKeysPerSection; ++k) {
                // Section 3, key 7 gives 307.25. A quarter is exact in binary and survives the two
                // decimals of %.2f, so the sums can later be compared with == and no tolerance.
                const double value = s * 100 + k + 0.25;
                std::snprintf(line, sizeof line, "wall_%d_x = %.2f ; placed\r\n", k, value);
                text += line;
            }
        }
        for (int i = 0; i < kLookups; ++i) {
            // Steps through the sections out of order: 7919 % 1300 is 119, so i = 1 asks for
            // level_119, wall_1_x, value 11901.25. As 119 and 1300 share no factor, all sections
            // come up before the sequence repeats at i = 1300; a repeat stores the same value in
            // the map again.
            const int s = int((uint64_t(i) * 7919) % kSections);
            const int k = i % kKeysPerSection;
            Lookup lookup{"level_" + std::to_string(s), "wall_" + std::to_string(k) + "_x", s * 100 + k + 0.25};
            map[lookup.section][lookup.key] = lookup.value;
            lookups.push_back(std::move(lookup));
        }
    }
};

const Fixture& TheFixture()
{
    // Built on the first call and kept until exit. main makes that call when it prints the text
    // size, so no benchmark pays for the building.
    static const Fixture fixture;
    return fixture;
}

void BM_IniParse(benchmark::State& state)
{
    const std::string& text = TheFixture().text;
    for (auto _ : state) {
        // Declared inside the loop so that each iteration parses into an empty object; its
        // destruction is timed too.
        IniFile ini;
        ini.OpenFromString(text);
        benchmark::DoNotOptimize(ini.Sections().data());
        if (ini.Sections().size() != size_t(kSections)) state.SkipWithError("wrong section count");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_LineScan(benchmark::State& state)
{
    const std::string& text = TheFixture().text;
    for (auto _ : state) {
        size_t lines = 0, equals = 0;
        for (char c : text) {
            lines += c == '\n';
            equals += c == '=';
        }
        // Without these the counts would be unused and the compiler could drop the scan.
        benchmark::DoNotOptimize(lines);
        benchmark::DoNotOptimize(equals);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_IniReadReal(benchmark::State& state)
{
    const Fixture& fixture = TheFixture();
    auto ini = std::make_unique<IniFile>();
    ini->OpenFromString(fixture.text);
    // The read calls take no file argument: they work on the open INI held in this shared state,
    // so it must be in place before the first lookup.
    FilesState_Get().openIni = std::move(ini);
    double sum = 0, expected = 0;
    // A first pass makes the lookup indexes; the timed passes must allocate nothing.
    for (const Lookup& lookup : fixture.lookups) {
        // The expected total is added up in the same order as the timed sums, outside the timing.
        expected += lookup.value;
        benchmark::DoNotOptimize(ini_read_real_typed(lookup.section.c_str(), lookup.key.c_str(), -1));
    }
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) {
        // Restarted each pass, so the check after the loop compares the last pass with one pass's
        // expected total.
        sum = 0;
        for (const Lookup& lookup : fixture.lookups) sum += ini_read_real_typed(lookup.section.c_str(), lookup.key.c_str(), -1);
        benchmark::DoNotOptimize(sum);
    }
    bench::FailIfAllocatedSince(state, before);
    // Every stored value is positive and a missing key returns the default -1, so each miss lowers
    // the sum and cannot go unnoticed.
    if (sum != expected) state.SkipWithError("wrong values");
    IoPass_Begin();
    state.SetItemsProcessed(int64_t(state.iterations()) * kLookups);
}

void BM_MapLookup(benchmark::State& state)
{
    const Fixture& fixture = TheFixture();
    double sum = 0, expected = 0;
    for (const Lookup& lookup : fixture.lookups) expected += lookup.value;
    for (auto _ : state) {
        sum = 0;
        for (const Lookup& lookup : fixture.lookups) {
            const auto section = fixture.map.find(lookup.section.c_str());
            // A missing section adds nothing and a missing key adds -1; either leaves the sum
            // short of the expected one.
            if (section == fixture.map.end()) continue;
            const auto key = section->second.find(lookup.key.c_str());
            sum += key == section->second.end() ? -1 : key->second;
        }
        benchmark::DoNotOptimize(sum);
    }
    if (sum != expected) state.SkipWithError("wrong values");
    state.SetItemsProcessed(int64_t(state.iterations()) * kLookups);
}

BENCHMARK(BM_IniParse);
BENCHMARK(BM_LineScan);
BENCHMARK(BM_IniReadReal);
BENCHMARK(BM_MapLookup);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "INI reading against plain baselines (same run)", {-34, 12, 3}, "", "ns/item",
                                  "baseline");
    // One iteration covers the whole text, or all 10,000 lookups in the next row, so the last
    // argument is the count of bytes or lookups behind each time.
    table.Row("parse 1 MB vs line scan (per byte)", "BM_IniParse", "BM_LineScan", double(TheFixture().text.size()));
    table.Row("ini_read_real vs std::map lookup", "BM_IniReadReal", "BM_MapLookup", kLookups);
}

}  // namespace

int main(int argc, char** argv)
{
    std::printf("INI text: %zu bytes, %d sections of %d keys\n", TheFixture().text.size(), kSections, kKeysPerSection);
    return bench::RunBenchmarks(argc, argv, PrintRatios);
}
