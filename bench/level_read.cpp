// The level reader on the largest level: all 16 layers and 16 groups populated (4 walls, 2 enemies,
// one triangle of each direction and a path per group, 2,816 records, of which the level reads its
// 2,048), read through
// level_controller_read_level                    vs parsing the same text alone (ini_open_from_string
//                                                   and ini_close), the reader's first step.
// And the largest level the editor can write (every kind's grid full in all 16 layers and groups:
// 1,125,632 records, of which the level reads its 2,048) entered: read, every layer's grid filed
// (alarm 0), then 60 frames of every wall controller with layer 0 spawning      vs the same with
// the level above.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/instance.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "level_world.h"
#include "wall_world.h"
#include "io/file_state.h"
#include "io/ini_file.h"
#include "level_text.h"
#include "platform/large_blocks.h"
#include "support/bench_support.h"
#include "support/largest_level.h"

namespace {

using level_kit::Direction;

constexpr int kLayers = 16;
// The most items a level reads.
constexpr double kMostItemsPerLevel = 2048;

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

const std::string& TheEditorLevel()
{
    static const std::string level = bench::LargestEditorLevel();
    return level;
}

// What entering a level took: the records read, and the milliseconds of the read, of the filing
// (every controller's alarm 0) and of the 60 frames.
struct Entered {
    double records = 0;
    double readMs = 0, fileMs = 0, framesMs = 0;
};

double MillisecondsSince(std::chrono::steady_clock::time_point& start)
{
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - start).count();
    start = now;
    return ms;
}

// Reads the level, files every layer's walls, then runs 60 frames of every wall controller with
// layer 0 spawning.
Entered EnterAndRun(const std::string& text)
{
    wall_test::WallWorld walls;  // the globals the spawn reads; its own controller stays idle
    level_kit::LevelWorld& world = walls.world;
    // The game's levels play in the editor's 1280 x 720 room: every record is on the grid.
    world.room().room.width = 1280;
    world.room().room.height = 720;
    Entered entered;
    auto start = std::chrono::steady_clock::now();
    world.Read(text);
    entered.readMs = MillisecondsSince(start);
    std::vector<CInstance*> layers;
    for (const double layer : world.Layers()) {
        const level_kit::ControllerRecords held = world.ControllerOf(int(layer));
        entered.records += held.num;
        if (CInstance* controller = Instance_FindById(int32_t(held.id))) layers.push_back(controller);
    }
    for (CInstance* controller : layers) ksl_Object_obj_wall_controller_Alarm_0(controller, controller);
    entered.fileMs = MillisecondsSince(start);
    if (!layers.empty()) Cell_Set(Self_Cell(layers[0], instance_slot::state), "active");
    for (int frame = 0; frame < 60; ++frame)
        for (CInstance* controller : layers) ksl_Object_obj_wall_controller_Step_0(controller, controller);
    entered.framesMs = MillisecondsSince(start);
    return entered;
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
    // 2,816 records asked for, the level's 2,048 read.
    if (records != kMostItemsPerLevel) state.SkipWithError("wrong record count");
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

void BM_EditorLargestLevelEntersAndRuns60Frames(benchmark::State& state)
{
    const std::string& text = TheEditorLevel();
    Entered entered;
    for (auto _ : state) entered = EnterAndRun(text);
    const double records = entered.records;
    state.counters["records"] = records;
    state.counters["read_ms"] = entered.readMs;
    state.counters["file_ms"] = entered.fileMs;
    state.counters["frames_ms"] = entered.framesMs;
    // The level reads no more than its 2,048 items of the 1,125,632 its counts ask for.
    if (records != kMostItemsPerLevel) state.SkipWithError("wrong record count");
}

void BM_SmallLevelEntersAndRuns60Frames(benchmark::State& state)
{
    const std::string& text = TheLevel();
    for (auto _ : state) benchmark::DoNotOptimize(EnterAndRun(text).records);
}

BENCHMARK(BM_ReadLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorLargestLevelEntersAndRuns60Frames)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SmallLevelEntersAndRuns60Frames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IniParseAlone)->Unit(benchmark::kMillisecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "Level reading against parsing its text alone (same run)", {-34, 12, 3, "ms"},
                                  "", "ms", "baseline");
    table.Row("read the largest level vs INI parse", "BM_ReadLevel", "BM_IniParseAlone");
    // A benchmark run a fixed number of times is named with that number.
    table.Row("editor's largest level: enter + 60 frames vs 4,096 records",
              "BM_EditorLargestLevelEntersAndRuns60Frames/iterations:1", "BM_SmallLevelEntersAndRuns60Frames");
}

}  // namespace

int main(int argc, char** argv)
{
    Platform_MapLargeBlocksApart();  // as the game's runner does at start
    std::printf("Level text: %zu bytes; the editor's largest: %zu bytes\n", TheLevel().size(), TheEditorLevel().size());
    return bench::RunBenchmarks(argc, argv, PrintRatios);
}
