// obj_wall_growfade: an outline (square, circle, triangle or diamond) that grows outward from
// a destroyed wall piece, a painted path point or an enemy's shot cue while it fades and
// drifts; five times faster until the level is complete.
#include "game/effects/effect_code.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
using effect_code::Random;

constexpr double kLineStrip = 3;

struct Corners {
    double first, second;
};
// Shapes 3 to 6: the two base-corner directions of each triangle.
constexpr Corners kTriangleCorners[] = {{296.56, 243.44}, {63.44, 116.56}, {26.56, 333.44}, {206.56, 153.44}};

int32_t ShapeOf(GameCode& code) { return Real_TruncateToInt32(code.Real(slot::shape)); }

}  // namespace

void ksl_Object_obj_wall_growfade_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wall_growfade_Create_0");
    code.Line(1);
    code.Set(slot::size, 16.0);
    code.Line(2);
    code.Set(slot::grow, code.Call(fn::random, 1.5).value);
    code.Set(slot::grow_size, Random(code, 0.2, 0.5));
    code.Set(slot::alpha, Random(code, 0.8, 1));
    code.Line(3);
    // The divisor is a lifetime in steps. With a factor of 2 at a room speed of 60 it is 120, so
    // an alpha of 1 lasts about 120 steps once the level is complete and about 24 before that.
    code.Set(slot::alpha_fade, 1.0 / (Random(code, 0.5, 5) * code.BuiltinReal(var::room_speed)));
    code.Line(4);
    code.Set(slot::color, Global_Cell(global::first_colour + palette::player1Color));
    code.Set(slot::shape, 0.0);
    code.Line(5);
    code.Set(slot::pitch, Random(code, 0.5, 1));
    code.Set(slot::active, 0.0);
    // Shape, jitter and sound are read when this alarm fires, one step on, so values assigned
    // straight after creation still count.
    code.SetBuiltin(var::alarm, 1, Element(1));
    code.Line(6);
    code.Set(slot::sound_activated, 0.0);
    code.Set(slot::jitter, 0.0);
    code.Line(7);
    code.SetBuiltin(var::direction, code.Call(fn::random, 360).Real());
    code.SetBuiltin(var::speed, code.Call(fn::random, 0.5).Real());
    code.Line(8);
    // At a room speed of 60 the initial drift lasts 42 steps before alarm 2 slows it.
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 0.7, Element(2));
    code.Line(9);
    code.Set(slot::angle1, 0.0);
    code.Set(slot::angle2, 0.0);
}

void ksl_Object_obj_wall_growfade_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wall_growfade_Alarm_2");
    code.Line(1);
    // Setting speed alone keeps the direction, so the outline creeps on along the same line,
    // almost at rest.
    code.SetBuiltin(var::speed, 0.005);
}

void ksl_Object_obj_wall_growfade_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wall_growfade_Alarm_1");
    code.Line(1);
    if (code.True(slot::sound_activated)) {
        code.Line(2);
        const HeldValue sound = code.Call(fn::audio_play_sound, game_sound::snd_hornet_highG, 10, false);
        // The pitch is set on the sound just started, through the handle that play returned, so
        // other plays of the same sound are unaffected.
        code.Call(fn::audio_sound_pitch, sound, code.Var(slot::pitch));
    }
    code.Line(3);
    // A single displacement of up to 2 pixels on each axis, made before the first draw, so the
    // outline is not seen jumping.
    if (code.True(slot::jitter)) {
        code.Line(4);
        code.SetBuiltin(var::x, code.BuiltinReal(var::x) + Random(code, -2, 2));
        code.SetBuiltin(var::y, code.BuiltinReal(var::y) + Random(code, -2, 2));
    }
    code.Line(5);
    code.Set(slot::active, 1.0);
    code.Line(6);
    const int32_t shape = ShapeOf(code);
    // The other shapes use no base angles, and the check keeps the index inside the four-entry
    // table.
    if (shape < 3 || shape > 6) return;
    code.Line(7);
    code.Set(slot::angle1, kTriangleCorners[shape - 3].first);
    code.Set(slot::angle2, kTriangleCorners[shape - 3].second);
}

void ksl_Object_obj_wall_growfade_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wall_growfade_Step_0");
    code.Line(1);
    // The increment is squared: a grow_size between 0.2 and 0.5 gives 0.04 to 0.25 pixels a step,
    // constant for the instance's life.
    code.Set(slot::grow, code.Real(slot::grow) + code.Call(fn::power, code.Var(slot::grow_size), 2).Real());
    code.Line(2);
    const HeldValue state = Target_Get(game_object::obj_level_controller, slot::state);
    // The state is read anew in each step, so an outline already on screen slows its fade as soon
    // as the level becomes complete.
    if (Cell_TextIs(state.value, "complete")) {
        code.Line(3);
        code.Set(slot::alpha, code.Real(slot::alpha) - code.Real(slot::alpha_fade));
    } else {
        code.Line(4);
        code.Set(slot::alpha, code.Real(slot::alpha) - code.Real(slot::alpha_fade) * 5.0);
    }
    code.Line(5);
    // An alpha of exactly 0 survives one more step, as the test is strict.
    if (Real_Less(code.Real(slot::alpha), 0.0)) code.Call(fn::instance_destroy);
}

void ksl_Object_obj_wall_growfade_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wall_growfade_Draw_0");
    code.Line(1);
    // Step grows and fades the outline regardless of this flag, so the first visible frame may
    // already be slightly past the starting values.
    if (!code.True(slot::active)) return;
    code.Line(2);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Call(fn::draw_set_colour, code.Var(slot::color));
    const double g = code.Real(slot::grow);
    const double s = code.Real(slot::size);
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(3);
    const int32_t shape = ShapeOf(code);
    switch (shape) {
    case 1:
    // Both circle shapes are drawn alike here; a different radius has to come from size.
    case 2: code.Call(fn::draw_circle, x, y, g + s, true); break;
    case 3:
    case 4:
    case 5:
    case 6: {
        // Indexed by shape minus 3. The apex moves away from the base by half the growth while the
        // base corners move out by all of it: for shape 3 with g = 10 the apex is 5 above y and
        // the base corners are 55 away.
        const double apexX[] = {x, x, x - g * 0.5, x + g * 0.5};
        const double apexY[] = {y - g * 0.5, y + g * 0.5, y, y};
        const double a1 = code.Real(slot::angle1);
        const double a2 = code.Real(slot::angle2);
        code.Call(fn::draw_triangle, apexX[shape - 3], apexY[shape - 3], x + code.Call(fn::lengthdir_x, 45 + g, a1).Real(),
                  y + code.Call(fn::lengthdir_y, 45 + g, a1).Real(), x + code.Call(fn::lengthdir_x, 45 + g, a2).Real(),
                  y + code.Call(fn::lengthdir_y, 45 + g, a2).Real(), true);
        break;
    }
    case 7:
        code.Call(fn::draw_primitive_begin, kLineStrip);
        // Runs right, top, left, bottom and back to the right, because the strip needs the
        // repeated point to close the diamond.
        code.Call(fn::draw_vertex, x + g + s, y);
        code.Call(fn::draw_vertex, x, y - g - s);
        code.Call(fn::draw_vertex, x - g - s, y);
        code.Call(fn::draw_vertex, x, y + g + s);
        code.Call(fn::draw_vertex, x + g + s, y);
        code.Call(fn::draw_primitive_end);
        break;
    // Centred on the position, with half a side of g + s: the default size of 16 starts from a
    // 32-pixel square. The caller must therefore pass a centre, not a corner.
    default: code.Call(fn::draw_rectangle, x - g - s, y - g - s, x + g + s, y + g + s, true); break;
    }
}
