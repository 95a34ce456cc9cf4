// One frame of the background decorations: the hundred background circles and the largest dots
// drawing (seven rings, 818 points) stepped and drawn through their events
//                      vs the same number of draw_line calls alone (11 segments a circle's
//                         outline, one tick a point), through the same built-in call.
// Neither may allocate once warm.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/builtin_registry.h"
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

GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

namespace fn = game_function;
namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;
constexpr int kCircles = 100;
constexpr int kSegmentsPerCircle = 11;   // 12 path points
constexpr int kDots = 818;               // rings of 5, 11, 23, 47, 98, 205 and 429 points
constexpr double kWhite = 16777215;

struct Decorations {
    std::unique_ptr<level_kit::LevelWorld> world = std::make_unique<level_kit::LevelWorld>();
    std::vector<CInstance*> circles;
    CInstance* dots = nullptr;

    Decorations()
    {
        world->room().room.width = kWidth;
        world->room().room.height = kHeight;
        Cell_Set(Global_Cell(global::room_type), 0.0);
        Cell_Set(Global_Cell(global::gameState), "active");
        Cell_Set(Global_Cell(global::global_blend_mode), 0.0);
        Cell_Set(Global_Cell(global::first_colour + palette::bgObjectColor), kWhite);
        Cell_Set(Global_Cell(global::first_colour + palette::dots_lines_color), kWhite);
    }

    // The circles spread over the room, and a dots drawing whose rings all grow by the largest
    // factor, 2.1: the most points a drawing lays. False when it did not come to 818.
    bool Populate()
    {
        // The level world runs no events of its own: the create events are called as the room would.
        for (int i = 0; i < kCircles; ++i) {
            CInstance* circle = Command_CreateInstance(obj::obj_bgCircles, float(13 * i % kWidth), float(7 * i % kHeight));
            ksl_Object_obj_bgCircles_Create_0(circle, circle);
            circles.push_back(circle);
        }
        dots = Command_CreateInstance(obj::obj_dots_drawing, kWidth / 2, kHeight / 2);
        ksl_Object_obj_dots_drawing_Create_0(dots, dots);
        Cell_Set(Self_Cell(dots, slot::cross_hatch), 0.0);
        double num = 5;
        for (int step = 1; step <= 35; ++step) {
            if (step % 5 == 0) {
                Cell_Set(Self_Cell(dots, slot::num), num);
                num *= 2.1;
            }
            ksl_Object_obj_dots_drawing_Step_0(dots, dots);
        }
        GameLinkName size{"ds_list_size", -1};
        Code_Function_IdFromName(size.name, size.id);
        return Game_Call(dots, dots, size, Self_Cell(dots, slot::xx)).Real() == kDots;
    }
};

void BM_CirclesAndDotsFrame(benchmark::State& state)
{
    Decorations decorations;
    if (!bench::StartGlDevice(state, kWidth, kHeight)) return;
    if (!decorations.Populate()) {
        state.SkipWithError("the dots drawing did not lay 818 points");
        return bench::StopGlDevice();
    }
    const auto frame = [&] {
        for (CInstance* circle : decorations.circles) ksl_Object_obj_bgCircles_Step_0(circle, circle);
        ksl_Object_obj_dots_drawing_Step_0(decorations.dots, decorations.dots);
        for (CInstance* circle : decorations.circles) ksl_Object_obj_bgCircles_Draw_0(circle, circle);
        ksl_Object_obj_dots_drawing_Draw_0(decorations.dots, decorations.dots);
    };
    bench::DrawFrames(3, frame);
    bench::TimeGlFrames(state, frame);
    bench::StopGlDevice();
}

// The lines alone: the circles' outlines as fixed segments and a tick per point, with one colour
// and alpha set per instance as the events do.
void BM_SameLinesAlone(benchmark::State& state)
{
    Decorations decorations;
    if (!bench::StartGlDevice(state, kWidth, kHeight)) return;
    CInstance* self = Command_CreateInstance(obj::obj_dots_drawing, 0, 0);
    struct Line {
        float x1, y1, x2, y2;
    };
    std::vector<Line> lines;
    for (int i = 0; i < kCircles * kSegmentsPerCircle + kDots; ++i) {
        const double angle = i * 0.37;
        const float x = float(40 + (i * 29) % (kWidth - 80)), y = float(40 + (i * 17) % (kHeight - 80));
        lines.push_back({x, y, float(x + 30 * std::cos(angle)), float(y + 30 * std::sin(angle))});
    }
    const auto call = [&](const GameLinkName& function, const auto&... arguments) {
        Game_Call(self, self, function, arguments...);
    };
    const auto frame = [&] {
        const Line* line = lines.data();
        for (int c = 0; c < kCircles; ++c) {
            call(fn::draw_set_blend_mode, 0);
            call(fn::draw_set_colour, kWhite);
            call(fn::draw_set_alpha, 0.2);
            for (int s = 0; s < kSegmentsPerCircle; ++s, ++line) call(fn::draw_line, line->x1, line->y1, line->x2, line->y2);
            call(fn::draw_set_alpha, 1);
        }
        call(fn::draw_set_colour, kWhite);
        call(fn::draw_set_alpha, 0.2);
        for (int d = 0; d < kDots; ++d, ++line) call(fn::draw_line, line->x1, line->y1, line->x2, line->y2);
    };
    bench::DrawFrames(3, frame);
    bench::TimeGlFrames(state, frame);
    bench::StopGlDevice();
}

BENCHMARK(BM_CirclesAndDotsFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SameLinesAlone)->UseManualTime()->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "The background decorations' frame against their lines drawn alone (same run)",
                                  {-44, 12, 1, "us"}, "", "us", "baseline");
    table.Row("100 circles and 818 dots, stepped and drawn", "BM_CirclesAndDotsFrame/manual_time",
              "BM_SameLinesAlone/manual_time");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
