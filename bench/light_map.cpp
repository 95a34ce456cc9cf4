// The light map's pass in a lit room of the brain rooms' size: 10 lights and 77 four-cornered
// shadow casters, each frame the lights' updates (glow and a shadow strip per caster), the light
// map's update and its composite over the view, all through the lighting scripts
//                      vs the same primitives drawn alone: per light its surface, the glow and the
//                         77 strips at corners worked out beforehand, then the light map's clear,
//                         rectangle and quads, and the composite.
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
#include "game/foundation/instance_slots.h"
#include "level_world.h"
#include "runner/instances/instance_commands.h"
#include "support/bench_support.h"
#include "support/gl_bench_device.h"

GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

namespace fn = game_function;
namespace slot = instance_slot;
namespace obj = game_object;

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;
constexpr int kLights = 10;
constexpr int kCasters = 77;
constexpr double kWhite = 16777215;

// The lit room: lights spread over the view, casters in rows between them.
struct LitRoom {
    std::unique_ptr<level_kit::LevelWorld> world = std::make_unique<level_kit::LevelWorld>();
    std::vector<CInstance*> lights;
    std::vector<CInstance*> casters;
    CInstance* map = nullptr;

    LitRoom()
    {
        world->room().room.width = kWidth;
        world->room().room.height = kHeight;
    }

    // Made once the device exists: the surfaces need it.
    void Populate()
    {
        for (int i = 0; i < kLights; ++i) {
            CInstance* light = Command_CreateInstance(obj::obj_light, float(100 + (i % 5) * 270), float(150 + (i / 5) * 420));
            const double grey = 180 + 7 * i;
            Game_RunScript(ksl_Script_light_init, light, light, 384 + 25 * i, grey * 65793, 0.5);
            lights.push_back(light);
        }
        for (int i = 0; i < kCasters; ++i) {
            CInstance* caster = Command_CreateInstance(obj::obj_shadowcaster, float(40 + (i % 11) * 112), float(60 + (i / 11) * 96));
            Game_RunScript(ksl_Script_caster_init, caster, caster, 32);
            casters.push_back(caster);
        }
        map = Command_CreateInstance(obj::obj_lightmap, 0, 0);
        Game_RunScript(ksl_Script_lightmap_init, map, map, kWidth, kHeight, 0.2);
        Cell_Set(Self_Cell(map, slot::alpha), 1.0);
    }

    // Skips the benchmark with an error unless the light map under the first light is brighter
    // than the ambient level (51 of 255).
    void CheckLit(benchmark::State& state) const
    {
        GameLinkName getPixel{"surface_getpixel", -1};
        Code_Function_IdFromName(getPixel.name, getPixel.id);
        const HeldValue pixel = Game_Call(map, map, getPixel, Self_Cell(map, slot::lightmap), lights[0]->x, lights[0]->y);
        if ((int(pixel.Real()) & 255) <= 60) state.SkipWithError("the light map does not show the lights");
    }
};

void BM_LightMapPass(benchmark::State& state)
{
    LitRoom room;
    if (!bench::StartGlDevice(state, kWidth, kHeight)) return;
    room.Populate();
    const auto frame = [&] {
        Game_RunScript(ksl_Script_lightmap_update, room.map, room.map);
        Game_RunScript(ksl_Script_lightmap_draw, room.map, room.map);
    };
    bench::DrawFrames(2, frame);
    bench::TimeGlFrames(state, frame);
    room.CheckLit(state);
    bench::StopGlDevice();
}

// The strips each light draws, worked out once: per light and caster the 10 vertices of its strip.
struct Strip {
    float x[10];
    float y[10];
};

void BM_SamePrimitivesAlone(benchmark::State& state)
{
    LitRoom room;
    if (!bench::StartGlDevice(state, kWidth, kHeight)) return;
    room.Populate();
    std::vector<Strip> strips;
    for (CInstance* light : room.lights) {
        const double radius = Self_Real(light, slot::radius);
        for (CInstance* caster : room.casters) {
            Strip strip{};
            for (int k = 0; k < 5; ++k) {
                const int corner = k % 4;
                const double cx = caster->x + Cell_ElementReal(Self_Cell(caster, slot::cast_x), Element(corner)) - light->x + radius;
                const double cy = caster->y + Cell_ElementReal(Self_Cell(caster, slot::cast_y), Element(corner)) - light->y + radius;
                const double away = std::atan2(cy - radius, cx - radius);
                strip.x[2 * k] = float(cx);
                strip.y[2 * k] = float(cy);
                strip.x[2 * k + 1] = float(cx + 8 * radius * std::cos(away));
                strip.y[2 * k + 1] = float(cy + 8 * radius * std::sin(away));
            }
            strips.push_back(strip);
        }
    }
    CInstance* self = room.map;
    const auto call = [&](const GameLinkName& function, const auto&... arguments) {
        Game_Call(self, self, function, arguments...);
    };
    const auto frame = [&] {
        const Strip* strip = strips.data();
        for (CInstance* light : room.lights) {
            const double radius = Self_Real(light, slot::radius);
            call(fn::surface_set_target, Self_Cell(light, slot::lightsurface));
            call(fn::draw_set_alpha, Self_Cell(light, slot::alpha));
            call(fn::draw_circle_colour, radius, radius, radius, Self_Cell(light, slot::color), 0, false);
            call(fn::draw_set_alpha, 0.1);
            call(fn::draw_set_colour, 0);
            for (int c = 0; c < kCasters; ++c, ++strip) {
                call(fn::draw_primitive_begin, 5);
                for (int v = 0; v < 10; ++v) call(fn::draw_vertex, strip->x[v], strip->y[v]);
                call(fn::draw_primitive_end);
            }
            call(fn::surface_reset_target);
        }
        call(fn::surface_set_target, Self_Cell(room.map, slot::lightmap));
        call(fn::draw_clear, 0);
        call(fn::draw_set_alpha, 0.2);
        call(fn::draw_set_colour, kWhite);
        call(fn::draw_rectangle, 0, 0, kWidth, kHeight, false);
        call(fn::draw_set_alpha, 1);
        call(fn::draw_set_blend_mode, 1);
        for (CInstance* light : room.lights) {
            const double radius = Self_Real(light, slot::radius);
            call(fn::draw_surface_ext, Self_Cell(light, slot::lightsurface), light->x - radius, light->y - radius, 1, 1, 0, kWhite,
                 Self_Cell(light, slot::alpha));
        }
        call(fn::draw_set_blend_mode, 0);
        call(fn::surface_reset_target);
        call(fn::draw_set_blend_mode_ext, 9, 1);
        call(fn::draw_surface_ext, Self_Cell(room.map, slot::lightmap), 0, 0, 1, 1, 0, kWhite, 1);
        call(fn::draw_set_blend_mode, 0);
    };
    bench::DrawFrames(2, frame);
    bench::TimeGlFrames(state, frame);
    room.CheckLit(state);
    bench::StopGlDevice();
}

BENCHMARK(BM_LightMapPass)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SamePrimitivesAlone)->UseManualTime()->Unit(benchmark::kMillisecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "The light map's pass against its primitives drawn alone (same run)", {-44, 12, 3, "ms"},
                                  "", "ms", "baseline");
    table.Row("10 lights, 77 casters, through the scripts", "BM_LightMapPass/manual_time",
              "BM_SamePrimitivesAlone/manual_time");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
