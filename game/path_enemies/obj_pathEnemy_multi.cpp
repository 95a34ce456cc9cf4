// obj_pathEnemy_multi: the square-spiral path enemy of the layered rooms, which rides out from
// its spawn point, is pushed back to the centre by the gel body and dies there, breeding spawn
// cues every ten seconds; and the invisible masks that cover a spiral's square.
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"
#include "game/path_enemies/path_enemy_parts.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

// The count is tested with "not above", so at 24 one more cue is still allowed and breeding is
// held back from 25.
constexpr int32_t kMaxOranges = 24;

// The palette constants are offsets from first_colour, so the colour globals must stay consecutive
// and in the palette's order. Inserting a slot among them would shift every colour drawn here.
double Colour(int32_t position) { return Global_Real(global::first_colour + position); }

// The outline square of side 4 x width (plus the jitter on every side) on the spiral's centre.
void DrawBox(GameCode& code, double jitter)
{
    const double cx = code.Real(slot::pathStartX);
    const double cy = code.Real(slot::pathStartY);
    code.Call(fn::draw_rectangle, cx - 2.0 * code.Real(slot::width) - jitter, cy - 2.0 * code.Real(slot::height) - jitter,
              cx + 2.0 * code.Real(slot::width) + jitter, cy + 2.0 * code.Real(slot::height) + jitter, true);
}

}  // namespace

void ksl_Object_obj_pathEnemy_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_multi_Create_0");
    const HeldValue x = code.Builtin(var::x);
    const HeldValue y = code.Builtin(var::y);
    code.Line(1);
    // The path slots hold plain zeros until a real path is stored in them, and for a living enemy
    // Draw therefore asks path_exists before using one.
    code.Set(slot::path, 0.0);
    code.Set(slot::pathClone, 0.0);
    code.Line(2);
    code.Set(slot::pathStartX, x.value);
    code.Set(slot::pathStartY, y.value);
    code.Line(3);
    code.Set(slot::path_wall, 0.0);
    code.Line(4);
    code.Set(slot::player, code.Call(fn::instance_nearest, x, y, obj::obj_player).value);
    code.Line(5);
    code.Set(slot::spawn_spot, 0.0);
    code.Line(6);
    // The mask's own Create event runs inside instance_create and sets ID to 0. The owner's id
    // must therefore be written afterwards, or it would be lost.
    code.Set(slot::mask, code.Call(fn::instance_create, x, y, obj::obj_pathEnemy_mask_multi).value);
    Target_SetReal(code.Real(slot::mask), slot::ID, double(self->id));
    code.Line(7);
    // Runs before the state below is set, so anything this script puts into those slots is
    // overwritten by the values that follow.
    code.Run(ksl_Script_create_enemy);
    code.Line(8);
    // Alarm 2 clears paused after one second. Unlike in obj_pathEnemy_circleBurst, the flag is
    // lifted by time here and not only by a touch.
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed), Element(2));
    code.Line(9);
    code.Set(slot::paused, 1.0);
    for (int32_t cleared : {slot::dead, slot::collision}) code.Set(cleared, 0.0);
    code.Set(slot::width, 16.0);
    code.Set(slot::height, 16.0);
    for (int32_t cleared : {slot::grow, slot::grow2, slot::attack, slot::counter, slot::hit}) code.Set(cleared, 0.0);
    code.Line(10);
    // Ten seconds in steps, 600 at a room_speed of 60. It is stored because Alarm_1 re-arms itself
    // with the same value.
    code.Set(slot::timeToSpawn, code.BuiltinReal(var::room_speed) * 10.0);
    code.SetBuiltin(var::alarm, code.Real(slot::timeToSpawn), Element(1));
    code.Line(11);
    code.Set(slot::spawnSize, 30.0);
    code.Set(slot::spawnGrow, 0.0);
    code.Set(slot::spawned, 0.0);
}

void ksl_Object_obj_pathEnemy_multi_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_multi_Alarm_2");
    code.Line(1);
    code.Set(slot::paused, 0.0);
}

// GameMaker's begin step event, which runs ahead of Step_0 in the same frame, so repeat_step has
// finished before the movement and contact scripts start.
void ksl_Object_obj_pathEnemy_multi_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_multi_Step_1");
    code.Line(1);
    code.Run(ksl_Script_repeat_step);
}

// The event only fixes the order in which the shared scripts work on this instance's slots: path
// first, then counting, target, position, contact and state. Each one sees what the earlier ones
// wrote in the same step, so reordering them changes which values they act on.
void ksl_Object_obj_pathEnemy_multi_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_multi_Step_0");
    code.Line(1);
    code.Run(ksl_Script_pathEnemy_path_spawn);
    path_enemy::CountRun(code);
    code.Line(4);
    code.Run(ksl_Script_nearest_player);
    code.Line(5);
    code.Run(ksl_Script_pathEnemy_path_checkposition);
    code.Line(6);
    code.Run(ksl_Script_pathEnemy_collisions);
    code.Line(7);
    code.Run(ksl_Script_pathEnemy_statechecking);
}

void ksl_Object_obj_pathEnemy_multi_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_multi_Alarm_1");
    code.Line(1);
    // Returning here also skips the re-arming at the end. An enemy whose alarm fires while the
    // global is off is therefore not called again by this event, even if the global is switched on
    // later.
    if (!Cell_True(Global_Cell(global::pathEnemy_spawn))) return;
    code.Line(2);
    // A full room or a "dead" game state skips only this one cue. The alarm is still re-armed
    // below, so breeding resumes by itself ten seconds later if there is room.
    if (!Real_Above(code.Call(fn::instance_number, obj::obj_orange_multi).Real(), kMaxOranges) &&
        !Cell_TextIs(Global_Cell(global::gameState), "dead")) {
        code.Line(3);
        code.Set(slot::a, code.Call(fn::instance_create, code.Var(slot::pathStartX), code.Var(slot::pathStartY),
                                    obj::obj_circleEnemy)
                              .value);
        const double cue = code.Real(slot::a);
        code.Line(4);
        // These writes follow the creation so that they replace the defaults from the cue's own
        // Create event. The cue's alarm 0 is set to five seconds, half of this enemy's breeding
        // interval.
        Target_SetReal(cue, slot::cued, 1.0);
        Target_SetReal(cue, slot::hor_speed, 0.0);
        Target_SetReal(cue, slot::len, 32.0);
        enemy_code::Target_SetBuiltinReal(cue, var::alarm, code.BuiltinReal(var::room_speed) * 5.0, Element(0));
        code.Line(5);
        Target_SetReal(cue, slot::spitter_spawn, 1.0);
        // Stores this enemy's id in the cue, which ties the cue to the enemy that bred it.
        Target_SetReal(cue, slot::spitter_ID, double(self->id));
    }
    code.Line(7);
    // An alarm fires once per setting, so the next round must be armed here; the marker is reset
    // with it to keep both in time.
    code.SetBuiltin(var::alarm, code.Real(slot::timeToSpawn), Element(1));
    code.Set(slot::spawnGrow, 0.0);
}

void ksl_Object_obj_pathEnemy_multi_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_multi_Alarm_0");
    path_enemy::DeathSound(code);
    // The bursts use the creation point, not x and y, so they appear at the spiral's centre
    // wherever the head stands when the alarm fires.
    const HeldValue x = code.Builtin(var::xstart);
    const HeldValue y = code.Builtin(var::ystart);
    code.Line(2);
    code.Run(ksl_Script_particle_burst, x, y, 64, 128, Colour(palette::player1Color));
    code.Line(3);
    code.Run(ksl_Script_particle_burst_square, x, y, 1, Colour(palette::player1Color));
    code.Line(4);
    // The sound and the particles come in every state, but only "active" lets the enemy go on to
    // its Destroy event.
    if (Cell_TextIs(Global_Cell(global::gameState), "active")) code.Call(fn::instance_destroy);
}

void ksl_Object_obj_pathEnemy_multi_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_multi_Destroy_0");
    // A sixth of a second, or 10 steps at a room_speed of 60, is handed to the shared death
    // effects.
    path_enemy::DeathEffects(code, code.BuiltinReal(var::room_speed) * 0.166666666666667);
    code.Line(5);
    // Both scripts below run only when a level controller exists. The answer is looked up once and
    // used for both, and the wall logic additionally needs path_wall to be set; Create leaves that
    // at 0.
    const bool controller = code.Call(fn::instance_exists, obj::obj_level_controller).True();
    if (code.True(slot::path_wall) && controller) code.Run(ksl_Script_enemy_wall_destroy_logic);
    code.Line(6);
    if (controller) code.Run(ksl_Script_destroy_enemy);
    code.Line(7);
    // The first death switches breeding on for the whole game, not just for this enemy: Alarm_1
    // and the marker in Draw both read this global.
    Cell_Set(Global_Cell(global::pathEnemy_spawn), 1.0);
    // Kept last so that the clone still exists while the scripts above run. A path made at run
    // time is not freed with its instance, so it has to be deleted explicitly.
    path_enemy::ReleaseClone(code);
}

void ksl_Object_obj_pathEnemy_multi_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_multi_Draw_0");
    const double cx = code.Real(slot::pathStartX);
    const double cy = code.Real(slot::pathStartY);
    const double grow = code.Real(slot::grow);
    const double grow2 = code.Real(slot::grow2);
    code.Line(1);
    code.Call(fn::draw_set_colour, Colour(palette::railColor));
    // The drawing alpha is shared by all instances. obj_path_multi sets it to its own fade value
    // and does not restore it, so without this line the spiral could be drawn half transparent.
    code.Call(fn::draw_set_alpha, 1);
    code.Line(2);
    // Both passes use identical coordinates, so the second lies exactly on the first. The dead
    // enemy shows its clone; a living one shows path, and nothing at all while that path does not
    // exist.
    for (int twice = 0; twice < 2; ++twice) {
        if (code.True(slot::dead))
            code.Call(fn::draw_path, code.Var(slot::pathClone), cx + grow / 4.0, cy + grow2 / 4.0, false);
        else if (code.Call(fn::path_exists, code.Var(slot::path)).True())
            code.Call(fn::draw_path, code.Var(slot::path), cx + grow / 4.0, cy + grow2 / 4.0, false);
    }
    code.Line(3);
    for (int twice = 0; twice < 2; ++twice) DrawBox(code, grow);
    code.Line(4);
    code.Call(fn::draw_set_colour, Colour(palette::player1Color));
    code.Line(5);
    // The marker is shown only while breeding is switched on, under the same global that Alarm_1
    // tests, so a growing square always stands for a cue that may come.
    if (Cell_True(Global_Cell(global::pathEnemy_spawn))) {
        const double g = code.Real(slot::spawnGrow);
        code.Call(fn::draw_rectangle, cx - g, cy - g, cx + g, cy + g, true);
    }
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    const double width = code.Real(slot::width);
    const double height = code.Real(slot::height);
    code.Line(6);
    if (code.True(slot::collision)) {
        code.Call(fn::draw_set_colour, Colour(palette::wallColor));
        code.Run(ksl_Script_draw_circle_width, x, y, width + grow, 1, 48);
        code.Call(fn::draw_ellipse, x - width - grow, y - height - grow, x + width + grow, y + height + grow, true);
    }
    code.Line(7);
    // The extra box for a dying enemy takes grow2, so its size can differ from the one drawn with
    // grow above.
    if (code.True(slot::dead)) DrawBox(code, grow2);
    code.Line(8);
    code.Call(fn::draw_set_colour, Colour(palette::player1Color));
    // With a width of 16 and no jitter the head radius is 8, and the three rings lie at 8, 11 and
    // 5.
    const double head = width * 0.5 + grow;
    code.Run(ksl_Script_draw_circle_width, x, y, head, 1, 48);
    code.Run(ksl_Script_draw_circle_width, x, y, head + 3.0, 1, 48);
    code.Run(ksl_Script_draw_circle_width, x, y, head - 3.0, 1, 48);
}

void ksl_Object_obj_pathEnemy_mask_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_mask_multi_Create_0");
    code.Line(1);
    // Zero means no owner yet. obj_pathEnemy_multi writes its own id over it as soon as
    // instance_create returns.
    code.Set(slot::ID, 0.0);
}

void ksl_Object_obj_pathEnemy_mask_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_mask_Create_0");
    code.Line(1);
    // This mask also starts without an owner, but the spiral enemy's Create event links only the
    // multi version.
    code.Set(slot::ID, 0.0);
}
