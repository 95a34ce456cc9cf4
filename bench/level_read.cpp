// The level reader on the largest level: all 16 layers and 16 groups populated (4 walls, 2 enemies,
// one triangle of each direction and a path per group, 4,096 records), read through
// level_controller_read_level                    vs parsing the same text alone (ini_open_from_string
//                                                   and ini_close), the reader's first step.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "level_world.h"
#include "io/file_state.h"
#include "io/ini_file.h"
#include "level_text.h"
#include "support/bench_support.h"

namespace {

using level_kit::Direction;

constexpr int kLayers = 16;

std::string LargestLevel()
{
    level_kit::LevelWorld world;  // registers the INI built-ins the text kit writes through
    level_kit::LevelText text;
    for (int k = 0; k < kLayers; ++k) {
        text.RoomType(k, k % 4);
        for (int g = 0; g < kLayers; ++g) {
            text.Walls(k, g, {{32.0 * g, 16.0 * k, 0}, {32.0 * g + 8, 16.0 * k, 1}, {32.0 * g, 16.0 * k + 8, 9},
                              {32.0 * g + 8, 16.0 * k + 8, 12}});
            text.Group(k, g, {1, double(g), 2, 1500, 3, 500, 4});
            text.Enemies(k, g, {{100.0 + g, 200.0 + k, double(g % 21)}, {110.0 + g, 210.0 + k, 100.0 + g % 16}});
            for (Direction d : {Direction::Up, Direction::Down, Direction::Left, Direction::Right})
                text.Triangles(d, k, g, {{5.0 * g, 7.0 * k}});
            text.TriangleGroup(Direction::Up, k, g, 1, 2);
            text.TriangleGroup(Direction::Left, k, g, 0, 3);
            text.Path(k, g, 1, 64.0 * g, 48.0 * k, g % 9, 1, 5);
        }
    }
    return text.Build();
}

const std::string& TheLevel()
{
    static const std::string level = LargestLevel();
    return level;
}

void BM_ReadLevel(benchmark::State& state)
{
    const std::string& text = TheLevel();
    double records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<level_kit::LevelWorld>();
        state.ResumeTiming();
        world->Read(text);
        state.PauseTiming();
        records = 0;
        for (const auto& controller : world->Controllers()) records += controller.num;
        world.reset();
        state.ResumeTiming();
    }
    if (records != kLayers * kLayers * 11) state.SkipWithError("wrong record count");
}

void BM_IniParseAlone(benchmark::State& state)
{
    const std::string& text = TheLevel();
    for (auto _ : state) {
        IniFile ini;
        ini.OpenFromString(text);
        benchmark::DoNotOptimize(ini.Sections().size());
    }
}

BENCHMARK(BM_ReadLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IniParseAlone)->Unit(benchmark::kMillisecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "Level reading against parsing its text alone (same run)", {-34, 12, 3, "ms"},
                                  "", "ms", "baseline");
    table.Row("read the largest level vs INI parse", "BM_ReadLevel", "BM_IniParseAlone");
}

}  // namespace

int main(int argc, char** argv)
{
    std::printf("Level text: %zu bytes\n", TheLevel().size());
    return bench::RunBenchmarks(argc, argv, PrintRatios);
}
