// obj_pathEnemy_30deg_multi: the path enemy on the spiral whose legs are tilted by arctan(1/3),
// pushed back by the gel body and shooting at the nearer body; and its mask.
#include <cmath>

#include "core/instance.h"
#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/path_enemy_parts.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

constexpr double kTiltedPath = 1;   // path_pathEnemy_30deg
// GameMaker's path_action_reverse, the end action handed to path_start.
constexpr double kReverse = 3;
constexpr double kLineStrip = 3;
constexpr int32_t kMaxOranges = 24;

// The palette sits in consecutive global slots, and a position is an offset from the first. The
// slot is read at each call, so a changed palette shows on the next draw.
double Colour(int32_t position) { return Global_Real(global::first_colour + position); }

// A closed line strip through the four points at `radius` from the centre at a, a + 90, ...
void DrawTurnedSquare(GameCode& code, double radiusX, double radiusY, double angle)
{
    const double cx = code.Real(slot::pathStartX);
    const double cy = code.Real(slot::pathStartY);
    code.Call(fn::draw_primitive_begin, kLineStrip);
    // Corner 0 comes twice because a line strip does not close itself.
    for (int k : {0, 1, 2, 3, 0}) {
        const double at = angle + 90.0 * k;
        // Subtracting puts the corner on the opposite side, at its angle plus 180. That is another
        // of the four corners, so the outline is the same as if the offsets were added.
        code.Call(fn::draw_vertex, cx - code.Call(fn::lengthdir_x, radiusX, at).Real(),
                  cy - code.Call(fn::lengthdir_y, radiusY, at).Real());
    }
    code.Call(fn::draw_primitive_end);
}

}  // namespace

void ksl_Object_obj_pathEnemy_30deg_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_30deg_multi_Create_0");
    const HeldValue x = code.Builtin(var::x);
    const HeldValue y = code.Builtin(var::y);
    code.Line(1);
    // The starting place is kept because x and y move along the path later, while Draw centres the
    // square, the star and the death block here.
    code.Set(slot::pathStartX, x.value);
    code.Set(slot::pathStartY, y.value);
    code.Line(2);
    code.Set(slot::path, kTiltedPath);
    code.Set(slot::pathClone, 0.0);
    code.Line(3);
    code.Run(ksl_Script_create_enemy);
    code.Line(4);
    code.Set(slot::player, code.Call(fn::instance_nearest, x, y, obj::obj_player).value);
    code.Line(5);
    code.Set(slot::mask, code.Call(fn::instance_create, x, y, obj::obj_pathEnemy_30deg_mask_multi).value);
    // The mask's Create event sets its ID to 0 and runs inside instance_create, so the owner's id
    // has to be written afterwards.
    Target_SetReal(code.Real(slot::mask), slot::ID, double(self->id));
    code.Line(6);
    // Alarm 2 ends the pause after one second.
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed), Element(2));
    code.Line(7);
    code.Set(slot::paused, 1.0);
    for (int32_t cleared : {slot::dead, slot::collision}) code.Set(cleared, 0.0);
    code.Set(slot::width, 16.0);
    code.Set(slot::height, 16.0);
    for (int32_t cleared : {slot::grow, slot::grow2, slot::attack, slot::counter, slot::hit}) code.Set(cleared, 0.0);
    code.Line(8);
    // Must not be zero, since Step divides by it. It is both the spawn delay and the time the star
    // takes to grow.
    code.Set(slot::timeToSpawn, code.BuiltinReal(var::room_speed) * 10.0);
    code.SetBuiltin(var::alarm, code.Real(slot::timeToSpawn), Element(1));
    code.Line(9);
    code.Set(slot::spawnSize, 30.0);
    code.Set(slot::spawnGrow, 0.0);
    code.Set(slot::spawned, 0.0);
}

void ksl_Object_obj_pathEnemy_30deg_multi_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_30deg_multi_Alarm_2");
    code.Line(1);
    // The pause covers the start of the run. The path begins at position 0, below the 0.02 at
    // which Step marks the enemy dead, so without it the enemy would die as soon as it set off.
    code.Set(slot::paused, 0.0);
}

// Event number 1 is Begin Step, so this script runs before the alarms and the main Step of the
// same frame.
void ksl_Object_obj_pathEnemy_30deg_multi_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_30deg_multi_Step_1");
    code.Line(1);
    code.Run(ksl_Script_repeat_step);
}

void ksl_Object_obj_pathEnemy_30deg_multi_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_30deg_multi_Step_0");
    const bool at120 = Real_Equal(code.BuiltinReal(var::room_speed), 120.0);
    code.Line(1);
    // The path is started on the first step in which the instance is visible. The spawned flag
    // keeps path_start from sending it back to the beginning on later steps.
    if (Real_TruncateToInt32(code.BuiltinReal(var::visible)) > 0 && !code.True(slot::spawned)) {
        code.Line(2);
        code.Set(slot::path, kTiltedPath);
        code.Call(fn::path_set_closed, code.Var(slot::path), false);
        code.Line(3);
        // Copied after the path is set open, so the copy is open too. The copy is a path resource
        // of this instance's own, which Destroy has to release.
        code.Set(slot::pathClone, code.Call(fn::path_duplicate, kTiltedPath).value);
        code.Set(slot::pathNumber, code.Call(fn::path_get_number, kTiltedPath).value);
        code.Line(4);
        // The final false makes the path relative, so it runs from where the enemy stands and not
        // from the coordinates stored in the path.
        code.Call(fn::path_start, code.Var(slot::path), 20, kReverse, false);
        code.Line(5);
        code.Set(slot::spawned, 1.0);
    }
    path_enemy::CountRun(code);
    const HeldValue x = code.Builtin(var::x);
    const HeldValue y = code.Builtin(var::y);
    code.Line(8);
    code.Set(slot::player, code.Call(fn::instance_nearest, x, y, obj::obj_player).value);
    code.Line(9);
    // The target changes only when the other body is strictly nearer; a tie keeps obj_player.
    if (Real_Above(code.Call(fn::distance_to_object, code.Var(slot::player)).Real(),
                   code.Call(fn::distance_to_object, obj::obj_player2).Real()))
        code.Set(slot::player, code.Call(fn::instance_nearest, x, y, obj::obj_player2).value);
    code.Line(10);
    // Holds the enemy just short of the path's end and switches it to attacking. Setting the
    // position back to 0.98 keeps an overshoot such as 0.99 from lasting.
    if (!code.True(slot::paused) && Real_Above(code.BuiltinReal(var::path_position), 0.98)) {
        code.Line(11);
        code.SetBuiltin(var::path_speed, 0.0);
        code.SetBuiltin(var::path_position, 0.98);
        code.Set(slot::attack, 1.0);
    }
    code.Line(13);
    // Being back within the first 2 percent of the path after the pause counts as death.
    if (Real_Less(code.BuiltinReal(var::path_position), 0.02) && !code.True(slot::paused)) {
        code.Line(14);
        code.SetBuiltin(var::path_speed, 0.0);
        code.Set(slot::dead, 1.0);
    }
    // Runs after the two end checks, so the attack and dead flags they set in this step are
    // already in place.
    path_enemy::PushAndRelease(code, {.push = 0.4, .release = 0.024, .aim = nullptr, .vibrate = false});
    code.Line(30);
    // The value is per step, so it is halved at 120 steps a second: 120 x 0.08 and 60 x 0.16 both
    // come to 9.6 a second. A room speed other than 120 gets the larger one.
    if (code.True(slot::spawned)) path_enemy::Retract(code, at120 ? -0.08 : -0.16);
    code.Line(40);
    // Grows the star to spawnSize just as the spawn alarm is due: 30 / 600 is 0.05 a step at a
    // room speed of 60.
    code.Set(slot::spawnGrow, code.Real(slot::spawnGrow) + code.Real(slot::spawnSize) / code.Real(slot::timeToSpawn));
    path_enemy::DeadJitter(code);
}

void ksl_Object_obj_pathEnemy_30deg_multi_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_30deg_multi_Alarm_1");
    code.Line(1);
    // The limit is tested with "not above", so a spawn still goes ahead with 24 oranges present
    // and is held back from 25.
    if (!Cell_TextIs(Global_Cell(global::gameState), "dead") &&
        !Real_Above(code.Call(fn::instance_number, obj::obj_orange_multi).Real(), kMaxOranges)) {
        code.Line(2);
        code.Run(ksl_Script_pathEnemy_spawn_enemy);
        // Returning here keeps the lines below for a spawn that was held back: they start another
        // full wait and grow the star again from nothing.
        return;
    }
    code.Line(4);
    code.SetBuiltin(var::alarm, code.Real(slot::timeToSpawn), Element(1));
    code.Set(slot::spawnGrow, 0.0);
}

void ksl_Object_obj_pathEnemy_30deg_multi_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_30deg_multi_Alarm_0");
    path_enemy::DeathSound(code);
    code.Line(2);
    // The sound plays in any state, but the instance is destroyed only while the game state is
    // "active".
    if (Cell_TextIs(Global_Cell(global::gameState), "active")) code.Call(fn::instance_destroy);
}

void ksl_Object_obj_pathEnemy_30deg_multi_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_30deg_multi_Destroy_0");
    path_enemy::DeathEffects(code, 20);
    code.Line(5);
    code.Run(ksl_Script_destroy_enemy);
    // A path made by path_duplicate is not freed along with the instance that made it, so the copy
    // is given up here, after the death effects and the enemy script have run.
    path_enemy::ReleaseClone(code);
}

void ksl_Object_obj_pathEnemy_30deg_multi_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_30deg_multi_Draw_0");
    const double cx = code.Real(slot::pathStartX);
    const double cy = code.Real(slot::pathStartY);
    const double grow = code.Real(slot::grow);
    const double grow2 = code.Real(slot::grow2);
    const double width = code.Real(slot::width);
    const double height = code.Real(slot::height);
    code.Line(1);
    code.Call(fn::draw_set_colour, Colour(palette::railColor));
    code.Call(fn::draw_set_alpha, 1);
    code.SetBuiltin(var::image_alpha, 1);
    code.Line(2);
    // A dead enemy's rail is drawn from its private copy instead of the shared path.
    code.Call(fn::draw_path, code.Var(code.True(slot::dead) ? slot::pathClone : slot::path), cx + grow / 4.0,
              cy + grow2 / 4.0, false);
    code.Line(3);
    // arctan(1/3) is about 18.43 degrees, so the square is turned to about 153.43, in line with
    // the tilted legs of the path.
    const double angle = 135.0 + code.Call(fn::radtodeg, code.Call(fn::arctan, 0.333333333333333)).Real();
    code.Line(4);
    DrawTurnedSquare(code, width - grow, height - grow, angle);
    code.Line(5);
    code.Call(fn::draw_set_colour, Colour(palette::player1Color));
    code.Line(6);
    const double star = code.Real(slot::spawnGrow);
    DrawTurnedSquare(code, star, star, angle);
    // The second square, turned by 45 degrees, makes an eight-pointed star with the first. Its
    // radius shows how far the spawn wait has come.
    DrawTurnedSquare(code, star, star, angle + 45.0);
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(7);
    if (code.True(slot::collision)) {
        code.Call(fn::draw_set_colour, Colour(palette::wallColor));
        code.Call(fn::draw_circle, x, y, width + grow, true);
    }
    code.Line(8);
    if (code.True(slot::dead)) {
        code.Call(fn::draw_set_colour, Colour(palette::player1Color));
        // Filled, and centred on the path's start: with width 16 and grow2 at 0 it is 64 pixels
        // across.
        code.Call(fn::draw_rectangle, cx - 2.0 * width - grow2, cy - 2.0 * height - grow2, cx + 2.0 * width + grow2,
                  cy + 2.0 * height + grow2, false);
    }
    code.Line(9);
    // With width 16 and grow at 0 the head is a filled disc of radius 5 inside outlines of 8 and
    // 11.
    const double head = width * 0.5 + grow;
    code.Call(fn::draw_circle, x, y, head, true);
    code.Call(fn::draw_circle, x, y, head + 3.0, true);
    code.Call(fn::draw_circle, x, y, head - 3.0, false);
}

void ksl_Object_obj_pathEnemy_30deg_mask_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_30deg_mask_multi_Create_0");
    code.Line(1);
    // A placeholder until the owner writes its own id, right after creating the mask.
    code.Set(slot::ID, 0.0);
}
