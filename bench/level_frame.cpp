// The game's level frame at 1920 x 1080 on the GL device in a window on the display bench/run gives
// this program (offscreen where there is none, and then without the raw GL rows): the game runs in
// this process with its own container (no sound), in room_niceslowline (1920 x 1080, 60 steps a
// second) with the window, the GUI and the application surface at 1920 x 1080, and a fixture level written into the
// save area as the room's level file. Each frame is a whole frame tick (the step, the draw, the
// application surface copied to the window) up to GL's finish; the figure is the median of 60
// frames once every wall and enemy has spawned (the wall controller spawns one entry a step, the
// enemies last) and a second has passed, and no earlier than the 240th frame: 280 frames for 200
// walls and 20 enemies, 500 for 400 and 40. Timed earlier, the larger level was still spawning its
// walls, with no enemy yet, and measured faster than the smaller one. The levels' random content
// (the background circles' places, the effects) comes from the generator, seeded alike before each
// level so that runs compare. A level of 200 square walls and 20 enemies, and one of 400 and 40,
// each against the same room with a level of one wall (the empty room: a level without a wall
// nobody paints completes) in the same iteration. The budget of a frame at 60 frames a second is
// 16.7 ms. The same levels' frames with the draw events off (draw_enable_drawevent, which leaves
// the frame undrawn) show what the frame's logic takes; their wall particles, which destroy
// themselves in their draw event, pile up there (undrawn_instances). Each frame is also timed by
// the CPU time of all the process's threads.
// And the largest level of each kind the editor can write (its whole grid of one wall type or one
// enemy type in one group), entered and run for 60 frames, each against the room with one wall.
// And the two levels' frames, presented, against a raw SDL2 + GL program drawing what the device
// handed GL for one frame of the same level (BM_LevelFrameAgainstRawGl; bench/README says what it
// draws), and one frame of the largest levels of lethal circles, heads and second bodies against
// the same (BM_LargestLevelAgainstRawGl).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "core/game_state.h"
#include "core/instance.h"
#include "core/instance_list.h"
#include "core/random.h"
#include "core/room_instances.h"
#include "core/runner_options.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/menus/menu_assets.h"
#include "io/save_area.h"
#include "core/builtin_registry.h"
#include "level_text.h"
#include "runner/app/frame_tick.h"
#include "runner/app/runner_main.h"
#include "runner/app/startup.h"
#include "runner/load/game_link_record.h"
#include "runner/rooms/rooms_state.h"
#include "support/bench_support.h"
#include "support/own_save_area.h"
#include "support/frame_pairs.h"
#include "support/game_in_process.h"
#include "support/gl_bench_device.h"
#include "support/gl_frame_capture.h"
#include "support/raw_frame_replay.h"
#include "platform/gl_context.h"
#include "platform/large_blocks.h"

namespace {

namespace global = global_slot;
using level_kit::Item;

constexpr int32_t kRoom = menu_asset::room_niceslowline;
constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr int kWarmFrames = 240;
constexpr int kTimedFrames = 60;
// The game seeds the generator from the clock when it starts.
constexpr int32_t kSeed = 20261217;

int WarmFrames(int walls, int enemies) { return std::max(kWarmFrames, walls + enemies + 60); }

using bench::CallNamed;
using bench::EnterRoom;

// The game started once for the program, in room_intro with a 1920 x 1080 window; its set-up
// object, or null when the game did not start.
CInstance* Game()
{
    static CInstance* const self = []() -> CInstance* {
        if (!bench::UseSaveAreaOfItsOwn()) return nullptr;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("EGL_PLATFORM", "surfaceless", 0);
        g_RunnerOptions.headless = false;
        g_RunnerOptions.noAudio = true;
        if (!Runner_InitSubsystems() || !Runner_StartUp(CompiledGame_LinkRecord())) return nullptr;
        FrameTick_SetWaiting(false);
        if (!EnterRoom(game_room::room_intro)) return nullptr;
        CInstance* globals = nullptr;
        for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next)
            if (instance->objectIndex == game_object::obj_globalvars) globals = instance;
        if (!globals) return nullptr;
        Cell_Set(Global_Cell(global::game_window_width), double(kWidth));
        Cell_Set(Global_Cell(global::game_window_height), double(kHeight));
        CallNamed(globals, "window_set_size", kWidth, kHeight);
        CallNamed(globals, "display_set_gui_size", kWidth, kHeight);
        CallNamed(globals, "surface_resize", Builtin_Get(globals, game_variable::application_surface), kWidth, kHeight);
        return globals;
    }();
    return self;
}

// `walls` square walls on a grid clear of the middle, where the player starts, and `enemies`
// enemies of the first kinds along the top and bottom edges; one wall when both are 0.
std::string Level(int walls, int enemies)
{
    level_kit::LevelText text;
    std::vector<Item> placed;
    for (int i = 0; placed.size() < size_t(std::max(walls, 1)); ++i) {
        const double x = 64.0 + 64.0 * (i % 28), y = 160.0 + 48.0 * (i / 28 % 16);
        if (std::abs(x - 960.0) < 200.0 && std::abs(y - 540.0) < 160.0) continue;
        placed.push_back({x, y, 0.0});
    }
    text.Walls(0, 0, placed);
    std::vector<Item> foes;
    for (int i = 0; i < enemies; ++i) foes.push_back({96.0 + 88.0 * (i % 20), i / 20 % 2 ? 1000.0 : 80.0, double(i % 3)});
    if (!foes.empty()) text.Enemies(0, 0, foes);
    text.RoomType(0, 1);
    return text.Build();
}

int InstancesInRoom()
{
    int count = 0;
    for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next) ++count;
    return count;
}

// The median frame's wall clock and the CPU time of all the process's threads (GL's rasterising
// threads among them), in nanoseconds: on a loaded machine the wall clock also counts the time other
// programs held the CPU, the CPU time only what the frame itself took.
struct FrameTimes {
    double wall = 0.0;
    double cpu = 0.0;
};

// Enters the room with the level and answers its median frame (0 when the room could not be
// entered), and the instances in the room after the frames.
// Writes the level as the room's level file, enters the room with the generator seeded and runs
// `warmFrames` frames; false when the room could not be entered.
bool EnterLevel(const std::string& level, int warmFrames)
{
    const std::string path = LoadSave_MapSavePath("room_niceslowline.ini");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << level;
    if (!EnterRoom(game_room::room_intro)) return false;
    Random_SetSeed(kSeed);
    if (!EnterRoom(kRoom)) return false;
    for (int i = 0; i < warmFrames; ++i) Run_FrameTick();
    glFinish();
    return true;
}

FrameTimes MedianFrame(const std::string& level, int warmFrames, int frames, int& instances)
{
    if (!EnterLevel(level, warmFrames)) return {};
    std::vector<double> walls, cpus;
    for (int i = 0; i < frames; ++i) {
        const double cpuStart = bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const auto start = std::chrono::steady_clock::now();
        Run_FrameTick();
        glFinish();
        walls.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
        cpus.push_back((bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart) * 1e9);
    }
    instances = InstancesInRoom();
    return {bench::MedianOf(walls), bench::MedianOf(cpus)};
}

void BM_LevelFrame(benchmark::State& state)
{
    if (!Game()) return state.SkipWithError("the game did not start");
    const int walls = int(state.range(0)), enemies = int(state.range(1));
    FrameTimes level, empty, undrawn;
    int emptyInstances = 0, levelInstances = 0, undrawnInstances = 0;
    for (auto _ : state) {
        const int warm = WarmFrames(walls, enemies);
        empty = MedianFrame(Level(0, 0), warm, kTimedFrames, emptyInstances);
        level = MedianFrame(Level(walls, enemies), warm, kTimedFrames, levelInstances);
        GameState_Get().drawEnabled = 0;
        undrawn = MedianFrame(Level(walls, enemies), warm, kTimedFrames, undrawnInstances);
        GameState_Get().drawEnabled = 1;
        if (empty.wall <= 0.0 || level.wall <= 0.0) return state.SkipWithError("the level room was not entered");
        state.SetIterationTime(level.wall * 1e-9);
    }
    state.counters["level_ns"] = benchmark::Counter(level.wall);
    state.counters["empty_ns"] = benchmark::Counter(empty.wall);
    state.counters["undrawn_ns"] = benchmark::Counter(undrawn.wall);
    state.counters["level_cpu_ns"] = benchmark::Counter(level.cpu);
    state.counters["empty_cpu_ns"] = benchmark::Counter(empty.cpu);
    state.counters["undrawn_cpu_ns"] = benchmark::Counter(undrawn.cpu);
    state.counters["instances"] = benchmark::Counter(levelInstances);
    state.counters["empty_instances"] = benchmark::Counter(emptyInstances);
    state.counters["undrawn_instances"] = benchmark::Counter(undrawnInstances);
}

BENCHMARK(BM_LevelFrame)->Args({200, 20})->Args({400, 40})->Iterations(1)->Repetitions(3)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The level's frame in a window (bench/run gives this program a virtual display), presented, against
// a raw SDL2 + GL program drawing what the device handed GL for one frame of the same level
// (support/gl_frame_capture.h, support/raw_frame_replay.h), in the same iterations in turn
// (support/frame_pairs.h). The frame is captured once the level has spawned, as the level frame above
// is timed; the engine's side is the whole frame tick (the step, the draw, the present).
// The raw frame's own program neither tests alpha nor tells untextured runs from textured ones: a
// few pixels may differ.
constexpr double kMostPixelsTheReplayMayGetWrong = 0.01;

// The level entered and run `warmFrames` frames, then its frames against the raw frame of one of
// them; the game has started (the level's text is made through its built-ins).
void LevelAgainstRawGl(benchmark::State& state, const std::string& level, int warmFrames)
{
    if (Platform_GlKind() != GlContextKind::Window) return state.SkipWithError("no window: bench/run gives this program a virtual display");
    if (!EnterLevel(level, warmFrames)) return state.SkipWithError("the level room was not entered");
    bench::CapturedFrame frame;
    if (!bench::CaptureFrame(frame, [] { Run_FrameTick(); })) return state.SkipWithError("the frame's vertices could not be read back");
    // Drawn again from the device's own textures the captured calls must give the device's picture.
    const double wrong = bench::ShareOfPixelsTheReplayGetsWrong(frame);
    state.counters["replay_wrong_pixels"] = benchmark::Counter(wrong);
    if (wrong > kMostPixelsTheReplayMayGetWrong) return state.SkipWithError("the raw frame does not draw the captured frame's picture");
    const bench::RawFrameReplay raw(frame);
    if (!raw.Ready()) return state.SkipWithError("the raw program did not build");
    bench::TimeWholeFramePairs(state, [] { Run_FrameTick(); }, [&raw] { raw(); });
    bench::CountCapturedFrame(state, frame);
}

void BM_LevelFrameAgainstRawGl(benchmark::State& state)
{
    if (!Game()) return state.SkipWithError("the game did not start");
    const int walls = int(state.range(0)), enemies = int(state.range(1));
    LevelAgainstRawGl(state, Level(walls, enemies), WarmFrames(walls, enemies));
}

// Three repetitions, as the level frame above: each enters the level and waits for it to spawn anew.
BENCHMARK(BM_LevelFrameAgainstRawGl)->Args({200, 20})->Args({400, 40})->UseManualTime()->MinTime(2.0)->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

// The largest level of one kind the level editor can write: its whole grid (40 x 23 cells of 32
// pixels) in one group of one layer, every record a wall of one wall type or an enemy of one enemy
// type (an enemy type from 100 is a turret).
constexpr int kEditorColumns = 40;
constexpr int kEditorRows = 23;
constexpr double kEditorCell = 32.0;
enum LevelKind { kWallKind = 0, kEnemyKind = 1 };

std::string LargestOfAKind(int kind, int type)
{
    level_kit::LevelText text;
    std::vector<Item> items;
    for (int i = 0; i < kEditorColumns * kEditorRows; ++i)
        items.push_back({kEditorCell * (i % kEditorColumns), kEditorCell * (i / kEditorColumns), double(type)});
    if (kind == kEnemyKind) text.Enemies(0, 0, items);
    else text.Walls(0, 0, items);
    text.RoomType(0, 1);
    return text.Build();
}

long MinorPageFaultsSoFar()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The milliseconds from asking for the room with the level to the end of its 60th frame, and the
// fresh memory pages the process touched in its last 30 frames (`lateFaults`).
double EnterAndRunMs(const std::string& level, long& lateFaults)
{
    const std::string path = LoadSave_MapSavePath("room_niceslowline.ini");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << level;
    if (!EnterRoom(game_room::room_intro)) return 0.0;
    // A level of second bodies (wall type 6) turns hard mode on for what follows; each row starts without.
    Cell_Set(Global_Cell(global::hard_mode), 0.0);
    Random_SetSeed(kSeed);
    const auto start = std::chrono::steady_clock::now();
    if (!EnterRoom(kRoom)) return 0.0;
    long faultsAtHalf = 0;
    for (int i = 0; i < kTimedFrames; ++i) {
        if (i == kTimedFrames / 2) faultsAtHalf = MinorPageFaultsSoFar();
        Run_FrameTick();
    }
    glFinish();
    lateFaults = MinorPageFaultsSoFar() - faultsAtHalf;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The largest level of a kind entered and run for 60 frames, against the room with one wall entered
// and run alike in the same iteration.
void BM_LargestLevelOfAKind(benchmark::State& state)
{
    if (!Game()) return state.SkipWithError("the game did not start");
    const std::string level = LargestOfAKind(int(state.range(0)), int(state.range(1)));
    double levelMs = 0.0, emptyMs = 0.0;
    int instances = 0;
    long emptyFaults = 0, levelFaults = 0;
    for (auto _ : state) {
        emptyMs = EnterAndRunMs(Level(0, 0), emptyFaults);
        levelMs = EnterAndRunMs(level, levelFaults);
        instances = InstancesInRoom();
        if (emptyMs <= 0.0 || levelMs <= 0.0) return state.SkipWithError("the level room was not entered");
        state.SetIterationTime(levelMs * 1e-3);
    }
    state.counters["level_ns"] = benchmark::Counter(levelMs * 1e6);
    state.counters["empty_ns"] = benchmark::Counter(emptyMs * 1e6);
    state.counters["instances"] = benchmark::Counter(instances);
    // Once the level has spawned, a frame that still faults in fresh pages gave memory back to the
    // system the frame before.
    state.counters["late_page_faults_per_frame"] = benchmark::Counter(double(levelFaults) / (kTimedFrames / 2));
}

// The wall types the editor places (the reader ignores 3 and 4), the enemy types and the turrets.
constexpr int kEditorWallTypes[] = {0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
constexpr int kEnemyTypes = 21;
constexpr int kFirstTurretType = 100;
constexpr int kTurretTypes = 16;

void LargestLevelKinds(benchmark::internal::Benchmark* benchmark)
{
    for (const int type : kEditorWallTypes) benchmark->Args({kWallKind, type});
    for (int type = 0; type < kEnemyTypes; ++type) benchmark->Args({kEnemyKind, type});
    for (int type = kFirstTurretType; type < kFirstTurretType + kTurretTypes; ++type) benchmark->Args({kEnemyKind, type});
}

BENCHMARK(BM_LargestLevelOfAKind)->Apply(LargestLevelKinds)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The largest levels whose 60 frames take the longest, one frame of each (the 30th after entering,
// in the middle of the 60 the row above runs) against the raw frame of the same, what GL itself
// takes to draw what the device hands it: the floor of the drawing in that row on this machine's
// GL. 920 lethal circles (wall type 15) draw the most, some 138,000 thick lines and 276,000
// triangles; the circles all sit on the head and draw with the subtracting blend, so each copy
// darkens again what the one before drew. 920 heads (type 5), still alive at that frame, draw
// their bodies' filled circles, and 920 second bodies (type 6) little; both draw the frame into a
// multisampled target through a game's shader, which the raw frame draws through too.
constexpr int kLargestLevelCapturedFrame = 30;
constexpr int kLethalCircleType = 15;
constexpr int kHeadType = 5;
constexpr int kSecondBodyType = 6;
constexpr int kLargestLevelFloorTypes[] = {kLethalCircleType, kHeadType, kSecondBodyType};

void BM_LargestLevelAgainstRawGl(benchmark::State& state)
{
    if (!Game()) return state.SkipWithError("the game did not start");
    Cell_Set(Global_Cell(global::hard_mode), 0.0);
    LevelAgainstRawGl(state, LargestOfAKind(int(state.range(0)), int(state.range(1))), kLargestLevelCapturedFrame);
}

void LargestLevelFloorKinds(benchmark::internal::Benchmark* benchmark)
{
    for (const int type : kLargestLevelFloorTypes) benchmark->Args({kWallKind, type});
}

BENCHMARK(BM_LargestLevelAgainstRawGl)->Apply(LargestLevelFloorKinds)->UseManualTime()->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

void PrintLargestLevelRows(const bench::RunTimes& times)
{
    const bench::RatioTable table(times,
                                  "The editor's largest level of each kind (920 records in one group) entered and run 60 frames, "
                                  "against the room with one wall (same run; the goal: a few seconds)",
                                  {-40, 12, 3, "ms"}, "", "ms", "one wall");
    const auto row = [&table](const char* what, int kind, int type) {
        const std::string name = "BM_LargestLevelOfAKind/" + std::to_string(kind) + "/" + std::to_string(type) +
                                 "/iterations:1/manual_time";
        table.RowOfCounters(std::string(what) + " " + std::to_string(type), name, "level_ns", "empty_ns");
    };
    for (const int type : kEditorWallTypes) row("920 walls of type", kWallKind, type);
    for (int type = 0; type < kEnemyTypes; ++type) row("920 enemies of type", kEnemyKind, type);
    for (int type = kFirstTurretType; type < kFirstTurretType + kTurretTypes; ++type) row("920 turrets of type", kEnemyKind, type);
    const bench::RatioTable raw(times,
                                "One frame (the 30th) of the editor's largest levels that take the longest in a window against a raw "
                                "SDL2 + GL program drawing what the device handed GL for it, both presenting (same frames)",
                                {-48, 12, 3, "ms"}, "", "level ms", "raw GL ms");
    for (const int type : kLargestLevelFloorTypes) {
        const std::string benchmark = "BM_LargestLevelAgainstRawGl/0/" + std::to_string(type) + "/min_time:2.000/manual_time";
        const std::string what = "920 walls of type " + std::to_string(type) + ", the 30th frame";
        raw.RowOfCounters(what + ", wall clock", benchmark, bench::kOursWall, bench::kBaseWall, 1, "");
        raw.RowOfCounters(what + ", CPU of all threads", benchmark, bench::kOursProcessCpu, bench::kBaseProcessCpu, 1, "");
        std::printf("%s: the device's draws %.0f, GL calls %.0f, vertices %.0f, draws through a game's shader %.0f, pixels the "
                    "check replay got wrong %.4f%%\n",
                    what.c_str(), times.FindCounter(benchmark, bench::kOursDraws), times.FindCounter(benchmark, "raw_draws"),
                    times.FindCounter(benchmark, "raw_vertices"), times.FindCounter(benchmark, "shader_draws"),
                    100.0 * times.FindCounter(benchmark, "replay_wrong_pixels"));
    }
}

void PrintRawRows(const bench::RunTimes& times)
{
    const bench::RatioTable raw(times,
                                "The level frame at 1920 x 1080 in a window against a raw SDL2 + GL program drawing, clearing and "
                                "blitting what the device handed GL for one frame of it, both presenting (same frames)",
                                {-48, 12, 3, "ms"}, "", "level ms", "raw GL ms");
    for (const char* level : {"200/20", "400/40"}) {
        const std::string benchmark = std::string("BM_LevelFrameAgainstRawGl/") + level + "/min_time:2.000/repeats:3/manual_time";
        const std::string what = std::string("level frame, ") + (level[0] == '2' ? "200 walls, 20 enemies" : "400 walls, 40 enemies");
        raw.RowOfCounters(what + ", wall clock", benchmark, bench::kOursWall, bench::kBaseWall, 1, "at most 1.5x");
        raw.RowOfCounters(what + ", CPU of all threads", benchmark, bench::kOursProcessCpu, bench::kBaseProcessCpu, 1,
                          "at most 1.5x");
        std::printf("%s: draws per frame (the device's / the raw frame's GL calls, the device's long draws in runs) %.0f / %.0f, clears %.0f, blits %.0f, vertices %.0f, targets %.0f, "
                    "textures %.0f, draws through a game's shader %.0f, texture uploads the raw frame leaves out %.0f, other pixel writes it leaves out %.0f, pixels the "
                    "check replay got wrong %.4f%%\n",
                    what.c_str(), times.FindCounter(benchmark, bench::kOursDraws), times.FindCounter(benchmark, "raw_draws"),
                    times.FindCounter(benchmark, "raw_clears"), times.FindCounter(benchmark, "raw_blits"),
                    times.FindCounter(benchmark, "raw_vertices"), times.FindCounter(benchmark, "raw_targets"),
                    times.FindCounter(benchmark, "raw_textures"), times.FindCounter(benchmark, "shader_draws"),
                    times.FindCounter(benchmark, "uploads_left_out"), times.FindCounter(benchmark, "unseen_pixel_writes"),
                    100.0 * times.FindCounter(benchmark, "replay_wrong_pixels"));
    }
}

void PrintRatios(const bench::RunTimes& times)
{
    PrintLargestLevelRows(times);
    PrintRawRows(times);
    const bench::RatioTable table(times, "The level frame at 1920 x 1080 against the same room with one wall (median frames, same run)",
                                  {-40, 12, 3, "ms"}, "", "ms", "one wall");
    table.RowOfCounters("200 walls, 20 enemies (budget 16.7 ms)", "BM_LevelFrame/200/20/iterations:1/repeats:3/manual_time",
                        "level_ns", "empty_ns");
    table.RowOfCounters("400 walls, 40 enemies", "BM_LevelFrame/400/40/iterations:1/repeats:3/manual_time", "level_ns",
                        "empty_ns");
    const bench::RatioTable cpu(times, "The same frames' CPU time of all threads (medians, same run)", {-40, 12, 3, "ms"}, "",
                                "ms", "one wall");
    cpu.RowOfCounters("200 walls, 20 enemies (budget 16.7 ms)", "BM_LevelFrame/200/20/iterations:1/repeats:3/manual_time",
                      "level_cpu_ns", "empty_cpu_ns");
    cpu.RowOfCounters("400 walls, 40 enemies", "BM_LevelFrame/400/40/iterations:1/repeats:3/manual_time",
                      "level_cpu_ns", "empty_cpu_ns");
    const bench::RatioTable undrawn(times, "The same levels' frames without their draw events against the drawn frames (same run)",
                                    {-40, 12, 3, "ms"}, "", "ms", "drawn");
    undrawn.RowOfCounters("200 walls, 20 enemies", "BM_LevelFrame/200/20/iterations:1/repeats:3/manual_time",
                          "undrawn_ns", "level_ns");
    undrawn.RowOfCounters("400 walls, 40 enemies", "BM_LevelFrame/400/40/iterations:1/repeats:3/manual_time",
                          "undrawn_ns", "level_ns");
}

}  // namespace

// The heap is set up as the runner sets it up.
int main(int argc, char** argv)
{
    Platform_MapLargeBlocksApart();
    return bench::RunBenchmarks(argc, argv, PrintRatios);
}
