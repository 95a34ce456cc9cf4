// The worst level file the level reader takes, in the game itself: every count at its kind's bound
// in all 16 layers and 16 groups (bench::LargestEditorLevel, 1,125,632 items), the walls heads (wall
// type 5: a dozen instances each, made as the level is read), the enemies three-snakes (enemy type
// 20) and in every group a paint path of 4,096 points, as room_big's level file, entered from
// room_intro and run for 60 frames; against room_big with its own level file (the largest shipped
// level) entered and run alike, first, in the same run. The game runs in this process with its own
// container, offscreen and without sound. A row's peak is the process's resident peak (VmHWM) from
// the row's start (the peak put back to what is resident then, through /proc/self/clear_refs) to the
// end of its 60th frame; the median frame of the last 30 shows whether the level still plays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/instance_list.h"
#include "core/room_instances.h"
#include "core/runner_options.h"
#include "game/foundation/asset_indices.h"
#include "io/save_area.h"
#include "platform/large_blocks.h"
#include "runner/app/frame_tick.h"
#include "runner/app/runner_main.h"
#include "runner/app/startup.h"
#include "runner/load/game_link_record.h"
#include "support/bench_support.h"
#include "support/game_in_process.h"
#include "support/largest_level.h"
#include "support/own_save_area.h"

namespace {

constexpr int kFrames = 60;
constexpr double kHeadWallType = 5.0;
constexpr double kThreeSnakeEnemyType = 20.0;
constexpr int kPathPoints = 4096;
constexpr double kPaintPathType = 8.0;
constexpr double kGoalMiB = 1024.0;
constexpr const char* kLevelFile = "room_big.ini";

bool GameStarted()
{
    static const bool started = [] {
        if (!bench::UseSaveAreaOfItsOwn()) return false;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("EGL_PLATFORM", "surfaceless", 0);
        g_RunnerOptions.headless = false;
        g_RunnerOptions.noAudio = true;
        if (!Runner_InitSubsystems() || !Runner_StartUp(CompiledGame_LinkRecord())) return false;
        FrameTick_SetWaiting(false);
        return bench::EnterRoom(game_room::room_intro);
    }();
    return started;
}

double StatusMiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    const size_t length = std::strlen(field);
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, length, field) == 0) return std::strtod(line.c_str() + length, nullptr) / 1024.0;
    return -1.0;
}

// Puts the process's peak back to what is resident now; false where the system does not let it.
bool ResetPeak()
{
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    refs.flush();
    return bool(refs);
}

struct Played {
    double peakMiB = 0.0;
    double medianFrameMs = 0.0;
    double ms = 0.0;
    int instances = 0;
};

// Writes the level as room_big's level file, enters room_big from room_intro and runs 60 frames.
bool Play(const std::string& level, Played& played, std::string& fault)
{
    if (!bench::EnterRoom(game_room::room_intro)) return fault = "room_intro was not entered", false;
    const std::string path = LoadSave_MapSavePath(kLevelFile);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << level;
    if (!ResetPeak()) return fault = "the peak could not be reset (/proc/self/clear_refs)", false;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    if (!bench::EnterRoom(game_room::room_big)) return fault = "room_big was not entered", false;
    std::vector<double> frames;
    for (int frame = 0; frame < kFrames; ++frame) {
        const auto before = Clock::now();
        Run_FrameTick();
        if (frame >= kFrames / 2) frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
    }
    played.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    played.peakMiB = StatusMiB("VmHWM:");
    std::nth_element(frames.begin(), frames.begin() + std::ptrdiff_t(frames.size() / 2), frames.end());
    played.medianFrameMs = frames[frames.size() / 2];
    for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next) ++played.instances;
    return true;
}

std::string ShippedLevel()
{
    const auto file = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / kLevelFile;
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_WorstLevelAgainstShipped(benchmark::State& state)
{
    if (!GameStarted()) return state.SkipWithError("the game did not start");
    const std::string shipped = ShippedLevel();
    if (shipped.empty()) return state.SkipWithError("no room_big.ini beside the game");
    const std::string worst = bench::LargestEditorLevel({kHeadWallType, kThreeSnakeEnemyType, kPathPoints, kPaintPathType});
    Played ours, baseline;
    std::string fault;
    for (auto _ : state) {
        if (!Play(shipped, baseline, fault) || !Play(worst, ours, fault)) return state.SkipWithError(fault.c_str());
        state.SetIterationTime(ours.ms * 1e-3);
    }
    state.counters["peak_mib"] = ours.peakMiB;
    state.counters["shipped_peak_mib"] = baseline.peakMiB;
    state.counters["frame_ms"] = ours.medianFrameMs;
    state.counters["shipped_frame_ms"] = baseline.medianFrameMs;
    state.counters["instances"] = ours.instances;
    state.counters["shipped_instances"] = baseline.instances;
    state.counters["level_mib"] = double(worst.size()) / (1 << 20);
}

BENCHMARK(BM_WorstLevelAgainstShipped)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void PrintRows(const bench::RunTimes& times)
{
    const std::string name = "BM_WorstLevelAgainstShipped/iterations:1/manual_time";
    const double peak = times.FindCounter(name, "peak_mib"), shipped = times.FindCounter(name, "shipped_peak_mib");
    if (peak <= 0 || shipped <= 0) return;
    std::printf("\nThe worst level file against room_big's own, entered and run for 60 frames (same run)\n");
    std::printf("%-44s %10s %10s %8s\n", "", "worst", "room_big", "ratio");
    std::printf("%-44s %10.1f %10.1f %8.2f\n", "peak memory (MiB)", peak, shipped, peak / shipped);
    const double frame = times.FindCounter(name, "frame_ms"), shippedFrame = times.FindCounter(name, "shipped_frame_ms");
    std::printf("%-44s %10.2f %10.2f %8.2f\n", "median frame of the last 30 (ms)", frame, shippedFrame,
                shippedFrame > 0 ? frame / shippedFrame : 0.0);
    std::printf("%-44s %10.0f %10.0f\n", "instances after 60 frames", times.FindCounter(name, "instances"),
                times.FindCounter(name, "shipped_instances"));
    std::printf("the worst level file: %.1f MiB of text; goal: its peak at most %.0f MiB\n", times.FindCounter(name, "level_mib"),
                kGoalMiB);
    bench::AppendTableRow("worst level file (every count at its bound), 60 frames: peak vs room_big's", peak, shipped, "MiB",
                          "at most 1024 MiB");
}

}  // namespace

int main(int argc, char** argv)
{
    Platform_MapLargeBlocksApart();  // as the game's runner does at start
    return bench::RunBenchmarks(argc, argv, PrintRows);
}
