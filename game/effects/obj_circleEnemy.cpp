// obj_circleEnemy: the ten-sided ring with one spoke that announces an enemy. Cued by its creator,
// it winds up its spin and fades in; its alarm 0 hatches the enemy with a flash and paint
// particles. Its ring is a path of its own, freed when the marker ends.
#include <cmath>

#include "game/effects/effect_code.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
using effect_code::Random;

// Builds one open path per instance in the create event, turns that same path in each step and
// draws it at the instance's current position. The step event has two opposed branches chosen by
// cued: set, it speeds up rot and raises alpha; clear, it slows a fast rot until it settles.
// Create leaves cued at 0 and starts no alarm, so both the wind-up and the hatching wait for other
// code. The path is a runtime resource held by id, so the destroy and room end events both release
// it.
constexpr double kPathSpeed = 100;
constexpr double kFlashSize = 30;
constexpr double kWindUpLimit = 30;
constexpr double kSettledSpin = 0.2;

bool InRoom(GameCode& code, int32_t room) { return Real_TruncateToInt32(code.BuiltinReal(var::room)) == room; }

// The speed is stored with the point because the call asks for one; nothing here moves an instance
// along the path, it is just rotated and drawn.
void AddPoint(GameCode& code, double x, double y) { code.Call(fn::path_add_point, code.Var(slot::path), x, y, kPathSpeed); }

// Reached from two events, so the existence test lets a second call, after the path is already
// gone, do nothing.
void FreePath(GameCode& code)
{
    if (code.Call(fn::path_exists, code.Var(slot::path)).True()) code.Call(fn::path_delete, code.Var(slot::path));
}

}  // namespace

void ksl_Object_obj_circleEnemy_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circleEnemy_Create_0");
    code.Line(1);
    code.Set(slot::path, code.Call(fn::path_add).value);
    // Left open because the first point is the inner end of the spoke, not a corner. The ring
    // closes itself with a last point that repeats corner 0; a closed path would run on from there
    // back to the spoke's start.
    code.Call(fn::path_set_closed, code.Var(slot::path), false);
    code.Line(2);
    code.Set(slot::len, InRoom(code, game_room::room_color_change) ? 80.0 : Random(code, 10, 100));
    code.Line(3);
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    const double len = code.Real(slot::len);
    // Inner end of the spoke, a tenth of the radius left of centre. With len 80 at x 200 it starts
    // at 192 and runs to corner 0 at 280, then the corners follow every 36 degrees from 0 to 324.
    AddPoint(code, x - len / 10.0, y);
    double angle = 0;
    for (int corner = 0; corner < 10; ++corner) {
        AddPoint(code, x + code.Call(fn::lengthdir_x, len, angle).Real(), y + code.Call(fn::lengthdir_y, len, angle).Real());
        angle += 36;
    }
    AddPoint(code, x + code.Call(fn::lengthdir_x, len, 0).Real(), y + code.Call(fn::lengthdir_y, len, 0).Real());
    code.Line(4);
    code.Set(slot::cued, 0.0);
    code.Line(5);
    code.Call(fn::path_rotate, code.Var(slot::path), code.Call(fn::random, 360).value);
    code.Line(6);
    code.Set(slot::hor_speed, Random(code, -0.3, 0.7));
    code.Set(slot::rot, Random(code, -1, 1));
    code.Set(slot::alpha, 0.0);
    // Added once per wind-up step. Starting from rot 0, the wind-up lasts about 600 steps (30 /
    // 0.05), so alpha ends near 0.5 and not at 1.
    code.Set(slot::alphaGrow, 0.00083333);
    code.Line(7);
    Cell_SetElement(code.Var(slot::enemy), Element(0), game_object::obj_orange_multi);
    Cell_SetElement(code.Var(slot::enemy), Element(1), game_object::obj_circleBurst_multi);
    Cell_SetElement(code.Var(slot::enemy), Element(2), game_object::obj_turtle_multi);
    // The first entry is the default; Alarm_0 creates whatever enemyChoice holds when it fires.
    code.Set(slot::enemyChoice, Cell_Element(code.Var(slot::enemy), Element(0)));
    code.Line(8);
    code.Set(slot::spitter_spawn, 0.0);
    code.Set(slot::spitter_ID, 0.0);
}

void ksl_Object_obj_circleEnemy_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circleEnemy_Step_1");
    code.Line(1);
    code.Run(ksl_Script_repeat_step);
}

void ksl_Object_obj_circleEnemy_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circleEnemy_Step_0");
    code.Line(1);
    code.Call(fn::path_rotate, code.Var(slot::path), code.Var(slot::rot));
    code.Line(2);
    if (InRoom(code, game_room::rooster)) {
        const double top = code.BuiltinReal(var::view_yview, Element(0));
        const double left = code.BuiltinReal(var::view_xview, Element(0));
        // Wraps the marker round the view with a margin of 50, so the jump happens out of sight.
        // With the view top at 100 and a height of 600, a y of 49 becomes 750. Just the top and
        // left edges are tested.
        if (Real_Less(code.BuiltinReal(var::y), top - 50))
            code.SetBuiltin(var::y, top + code.BuiltinReal(var::view_hview, Element(0)) + 50);
        code.Line(3);
        if (Real_Less(code.BuiltinReal(var::x), left - 50))
            code.SetBuiltin(var::x, left + code.BuiltinReal(var::view_wview, Element(0)) + 50);
    }
    code.Line(4);
    // Once rot reaches the limit this branch stops, which freezes alpha as well, while the path
    // keeps turning at the speed reached.
    if (std::trunc(code.Real(slot::cued)) > 0 && Real_Less(code.Real(slot::rot), kWindUpLimit)) {
        code.Line(5);
        code.Set(slot::rot, code.Real(slot::rot) + 0.05);
        code.SetBuiltin(var::vspeed, 0);
        code.SetBuiltin(var::hspeed, code.Real(slot::hor_speed));
        code.Set(slot::alpha, code.Real(slot::alpha) + code.Real(slot::alphaGrow));
    }
    code.Line(6);
    // Slows the spin by 0.1 a step, then picks a slow spin and a slight upward drift once. From
    // 0.25 it drops to 0.15, below the settled spin, and is rerolled between -0.2 and 0.2, so this
    // branch is not entered again. A marker that starts at 0.2 or less, negative spins included,
    // skips it and keeps its spin.
    if (!code.True(slot::cued) && Real_Above(code.Real(slot::rot), kSettledSpin)) {
        code.Line(7);
        code.Set(slot::rot, code.Real(slot::rot) - 0.1);
        if (Real_Less(code.Real(slot::rot), kSettledSpin)) {
            code.Line(8);
            code.Set(slot::rot, Random(code, -0.2, 0.2));
            code.SetBuiltin(var::vspeed, Random(code, -0.01, -0.1));
            code.SetBuiltin(var::hspeed, Random(code, -0.02, 0.01));
        }
    }
    code.Line(9);
    if (Cell_TextIs(Global_Cell(global::gameState), "complete")) code.Call(fn::instance_destroy);
    code.Line(10);
    // Ties the marker's life to another instance: it ends when that instance no longer exists.
    // Both slots start at 0, which keeps the test off until they are set, and the id is checked
    // for 0 before it is looked up.
    if (code.True(slot::spitter_spawn) && !Real_IsZero(code.Real(slot::spitter_ID)) &&
        !code.Call(fn::instance_exists, code.Var(slot::spitter_ID)).True())
        code.Call(fn::instance_destroy);
}

void ksl_Object_obj_circleEnemy_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circleEnemy_Alarm_0");
    code.Line(1);
    // Returning here skips the destroy call too, so in this room the marker stays after its alarm.
    if (InRoom(code, game_room::room_color_change)) return;
    code.Line(2);
    code.Set(slot::a, code.Call(fn::instance_create, code.Builtin(var::x), code.Builtin(var::y), code.Var(slot::enemyChoice)).value);
    code.Line(3);
    // Inside the block the new enemy is self, so x, y, visible and slot b below belong to the
    // enemy and not to the marker.
    for (WithBlock with(Real_TruncateToInt32(code.Real(slot::a)), code.self, code.other); with.Active(); with.Next()) {
        code.Line(4);
        code.SetBuiltin(var::visible, 1);
        code.Line(5);
        code.Set(slot::b, code.Call(fn::instance_create, code.Builtin(var::x), code.Builtin(var::y), game_object::obj_flashWall).value);
        Target_SetReal(code.Real(slot::b), slot::size, kFlashSize);
        code.Line(6);
        // Truncated to a whole count: a setting of 2.6 gives 10.4 and so 10 particles, and 0 gives
        // none.
        const double particles = std::trunc(Global_Real(global::numParticlePaint) * 4.0);
        for (double k = 0; k < particles; ++k)
            code.Call(fn::instance_create, code.Builtin(var::x), code.Builtin(var::y), game_object::obj_wallParticles);
    }
    code.Line(7);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_circleEnemy_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circleEnemy_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
    code.Line(2);
    // Overwrites the stored alpha, so in this room the ring is opaque whether or not it has been
    // cued.
    if (InRoom(code, game_room::rooster)) code.Set(slot::alpha, 1.0);
    code.Line(3);
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::dots_lines_color));
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(4);
    // With the last argument false the path is drawn relative to the position given, so the ring
    // follows the instance although its points were computed from where it was created.
    code.Call(fn::draw_path, code.Var(slot::path), code.Builtin(var::x), code.Builtin(var::y), false);
    code.Line(5);
    code.Call(fn::draw_set_alpha, 1);
}

void ksl_Object_obj_circleEnemy_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circleEnemy_Destroy_0");
    code.Line(1);
    FreePath(code);
}

// Room end event. Leaving a room does not run the destroy event, so the path has to be released
// here as well.
void ksl_Object_obj_circleEnemy_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circleEnemy_Other_5");
    code.Line(1);
    FreePath(code);
}
