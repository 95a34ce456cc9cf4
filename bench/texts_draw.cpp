// The move-slower prompt's sentence, "Hold [[PS4_R2]] to move slower", drawn by draw_im_text once a
// frame as the prompt draws it (its token as the R2 icon), against draw_text of the same string in
// the same kind of frame; the call alone is timed, inside whole frames that GL finishes. The game runs in this process with its own container on the offscreen GL
// device (no sound), in room_intro, so the icon and the font are the game's. draw_text's frame
// may not allocate once warm. draw_im_text's scripts make their pieces anew at every call (the
// split's array and its substrings), so its frame reports the blocks it takes per call instead,
// and fails only when the blocks in use grow: nothing may leak.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "core/game_state.h"
#include "core/instance.h"
#include "core/memory_manager.h"
#include "core/memory_pool.h"
#include "core/instance_list.h"
#include "core/room_instances.h"
#include "core/runner_options.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "runner/app/frame_tick.h"
#include "runner/app/runner_main.h"
#include "runner/app/startup.h"
#include "runner/load/game_link_record.h"
#include "runner/rooms/rooms_state.h"
#include "support/bench_support.h"
#include "support/own_save_area.h"
#include "support/gl_bench_device.h"

GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;

constexpr const char* kSentence = "Hold [[PS4_R2]] to move slower";

// The game started once for the program, in room_intro; the set-up object, or null when the game
// did not start.
CInstance* Game()
{
    static CInstance* const self = [] () -> CInstance* {
        if (!bench::UseSaveAreaOfItsOwn()) return nullptr;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("EGL_PLATFORM", "surfaceless", 0);
        g_RunnerOptions.headless = false;
        g_RunnerOptions.noAudio = true;
        if (!Runner_InitSubsystems() || !Runner_StartUp(CompiledGame_LinkRecord())) return nullptr;
        FrameTick_SetWaiting(false);
        GameState_Get().pendingRoomChange = game_room::room_intro;
        for (int frame = 0; frame < 10 && RoomsState_Get().currentRoomIndex != game_room::room_intro; ++frame)
            Run_FrameTick();
        for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next)
            if (instance->objectIndex == game_object::obj_globalvars) return instance;
        return nullptr;
    }();
    return self;
}

// The draw state the move-slower prompt sets before it draws its line.
void SetPromptState(CInstance* self)
{
    Game_Call(self, self, fn::draw_set_blend_mode, 1);
    Game_Call(self, self, fn::draw_set_font, Target_Get(game_object::obj_languages, slot::font_22));
    Game_Call(self, self, fn::draw_set_halign, 0);
    Game_Call(self, self, fn::draw_set_valign, 1);
    Game_Call(self, self, fn::draw_set_colour, Global_Cell(global_slot::first_colour + palette::player2Color));
    Game_Call(self, self, fn::draw_set_alpha, 1);
}

// Memory-manager blocks in use: heap blocks and the pools' taken blocks.
uint64_t BlocksInUse()
{
    uint64_t blocks = MemoryManager::Stats().heapBlocks;
    for (size_t pool = 0; pool < MemoryPoolSet::kClassCount; ++pool) blocks += MemoryManager::PoolStats(pool).used;
    return blocks;
}

template <typename DrawLine>
void TimeLine(benchmark::State& state, DrawLine drawLine, bool allocates)
{
    CInstance* self = Game();
    if (self == nullptr) return state.SkipWithError("the game did not start");
    Builtin_SetReal(self, var::image_alpha, 1.0);
    HeldValue text;
    Cell_Set(text.value, kSentence);
    const auto frame = [&] {
        SetPromptState(self);
        drawLine(self, text);
        Game_Call(self, self, fn::draw_set_blend_mode, 0);
    };
    bench::DrawFrames(2, frame);
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    const uint64_t inUse = BlocksInUse();
    for (auto _ : state) {
        Start_Frame();
        SetPromptState(self);
        const auto start = std::chrono::steady_clock::now();
        drawLine(self, text);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        Game_Call(self, self, fn::draw_set_blend_mode, 0);
        End_Frame(false);
        glFinish();
    }
    if (!allocates) return bench::FailIfAllocatedSince(state, before);
    state.counters["blocks_per_call"] = double(bench::AllocationSnapshot::Take().Total() - before.Total()) /
                                        double(std::max<int64_t>(state.iterations(), 1));
    // The counter through which the program fails a benchmark carries the blocks the frames kept.
    state.counters[bench::kAllocationsCounter] = double(BlocksInUse()) - double(inUse);
}

void BM_DrawImText(benchmark::State& state)
{
    TimeLine(state, [](CInstance* self, const HeldValue& text) {
        Game_RunScript(ksl_Script_draw_im_text, self, self, 400, 368, text);
    }, true);
}

void BM_DrawText(benchmark::State& state)
{
    TimeLine(state, [](CInstance* self, const HeldValue& text) { Game_Call(self, self, fn::draw_text, 400, 368, text); },
             false);
}

BENCHMARK(BM_DrawImText)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawText)->UseManualTime()->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "A line with a button icon against draw_text of the same string (same run)",
                                  {-40, 12, 4, "us"}, "", "us", "baseline");
    table.Row("draw_im_text, the move-slower sentence", "BM_DrawImText/manual_time", "BM_DrawText/manual_time");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
