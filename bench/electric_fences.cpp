// The straight electric fences of a 1920 x 1080 room, two vertical (216 ticks each) and one
// horizontal (384 ticks), for one frame: each fence's step and draw through the game's own entries
//                      vs the same 816 one-pixel draw_line calls (and the colour and alpha each draw
//                         sets) made alone.
// Neither may allocate once warm.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "level_world.h"
#include "runner/instances/instance_commands.h"
#include "support/bench_support.h"
#include "support/gl_bench_device.h"

// Times two ways of drawing the same picture and prints the first as a ratio of the second. Both
// benchmarks build their own FenceRoom before starting the GL device, put one frame's work in a
// lambda, run it twice untimed and then hand it to the timing loop. One lambda goes through the
// fences' step and draw entries; the other issues the line calls from fixed loops. PrintRatios
// then looks both results up by name.
GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

namespace fn = game_function;
namespace slot = instance_slot;
namespace obj = game_object;

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;

// The raw instance pointers are not owned here: nothing in this struct deletes them, and they are
// used only while the struct, and so the world it owns, is alive.
struct FenceRoom {
    std::unique_ptr<level_kit::LevelWorld> world = std::make_unique<level_kit::LevelWorld>();
    std::vector<CInstance*> vertical;
    CInstance* horizontal = nullptr;

    FenceRoom()
    {
        // The room size fixes the expected tick counts. With a tick every 5 pixels, 1080 / 5 gives
        // 216 for a vertical fence and 1920 / 5 gives 384 for the horizontal one, so a change to
        // kWidth or kHeight also needs new numbers in CheckTicks and BM_SameLinesAlone.
        world->room().room.width = kWidth;
        world->room().room.height = kHeight;
        world->room().room.speed = 60;
        Cell_Set(Global_Cell(global_slot::gameState), "active");
        // The palette the game's set-up gives the colour globals the fences draw with.
        for (int32_t n = 0; n < palette::kColourCount; ++n)
            Cell_Set(Global_Cell(global_slot::first_colour + n), double(palette::Value(palette::kColours[n])));
        for (float x : {690.0f, 1230.0f}) {
            CInstance* fence = Command_CreateInstance(obj::obj_electricfence_vert, x, 540);
            // The create entry is called by hand with the fence as both self and other, as the
            // step and draw entries are later.
            ksl_Object_obj_electricfence_vert_Create_0(fence, fence);
            vertical.push_back(fence);
        }
        horizontal = Command_CreateInstance(obj::obj_electricfence_horiz, 960, 300);
        ksl_Object_obj_electricfence_horiz_Create_0(horizontal, horizontal);
    }

    // Skips the benchmark unless the fences hold the ticks they should.
    void CheckTicks(benchmark::State& state) const
    {
        // Only the sum is compared, 216 + 216 + 384 = 816.
        const double ticks = Self_Real(vertical[0], slot::max_lines) + Self_Real(vertical[1], slot::max_lines) +
                             Self_Real(horizontal, slot::max_lines);
        if (ticks != 816) state.SkipWithError("the fences do not hold 216 + 216 + 384 ticks");
    }
};

void BM_FencesStepAndDraw(benchmark::State& state)
{
    FenceRoom room;
    if (!bench::StartGlDevice(state, kWidth, kHeight)) return;
    room.CheckTicks(state);
    const auto frame = [&] {
        for (CInstance* fence : room.vertical) {
            ksl_Object_obj_electricfence_vert_Step_0(fence, fence);
            ksl_Object_obj_electricfence_vert_Draw_0(fence, fence);
        }
        ksl_Object_obj_electricfence_horiz_Step_0(room.horizontal, room.horizontal);
        ksl_Object_obj_electricfence_horiz_Draw_0(room.horizontal, room.horizontal);
    };
    // These two frames run before the timing starts, so first-use work falls outside the
    // measurement.
    bench::DrawFrames(2, frame);
    bench::TimeGlFrames(state, frame);
    bench::StopGlDevice();
}

void BM_SameLinesAlone(benchmark::State& state)
{
    FenceRoom room;
    if (!bench::StartGlDevice(state, kWidth, kHeight)) return;
    CInstance* self = room.horizontal;
    const auto call = [&](const GameLinkName& function, const auto&... arguments) {
        Game_Call(self, self, function, arguments...);
    };
    // Read once, outside the lambda, so the global's lookup is not part of the baseline's time.
    const double colour = Global_Real(global_slot::first_colour + palette::bulletColor);
    const auto frame = [&] {
        for (CInstance* fence : room.vertical) {
            call(fn::draw_set_colour, colour);
            call(fn::draw_set_alpha, 0.4);
            // Ticks are 8 pixels wide, centred on the fence's x: for the fence at 690 they run
            // from 686 to 694, at y = 0, 5, ... 1075.
            for (int i = 0; i < 216; ++i) call(fn::draw_line, fence->x - 4.0, i * 5.0, fence->x + 4.0, i * 5.0);
        }
        call(fn::draw_set_colour, colour);
        call(fn::draw_set_alpha, 0.4);
        // The ends 296 and 304 are the horizontal fence's y of 300 minus and plus 4; x runs from 0
        // to 1915.
        for (int i = 0; i < 384; ++i) call(fn::draw_line, i * 5.0, 296.0, i * 5.0, 304.0);
    };
    bench::DrawFrames(2, frame);
    bench::TimeGlFrames(state, frame);
    bench::StopGlDevice();
}

// UseManualTime adds "/manual_time" to the reported name, which the lookups in PrintRatios must
// match.
BENCHMARK(BM_FencesStepAndDraw)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameLinesAlone)->UseManualTime()->Unit(benchmark::kMillisecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "Three straight fences' step and draw against their 816 lines drawn alone (same run)",
                                  {-44, 12, 3, "ms"}, "", "ms", "baseline");
    table.Row("2 vertical + 1 horizontal fence, 816 ticks", "BM_FencesStepAndDraw/manual_time",
              "BM_SameLinesAlone/manual_time");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
