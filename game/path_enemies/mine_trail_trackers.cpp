// obj_tracker_enemy and its slower twin obj_tracker_anything_slower: trackers that chase the nearer
// player body and lay a short-lived mine every five steps, humming every ten. Their egg phase is
// kept as it stands: nothing raises egg_trigger, so it never runs.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using enemy_code::Colour;
using enemy_code::ModZero;

// One row of a speed table: Create copies move into move_speed and turn into turn_speed, the step
// that Chase hands to the turning script.
struct Speeds {
    double move;
    double turn;
};

// The speeds by the number of obj_tracker_enemy instances (the integer part), for each kind.
Speeds EnemySpeeds(int32_t count) { return count == 1 ? Speeds{6.0, 1.2} : Speeds{3.0, 1.5}; }
// The count is of obj_tracker_enemy, not of the slower kind itself. Exactly 2 gives the faster but
// wider-turning pair; every other count, 0 included, gives 1.5 and 1.5.
Speeds SlowerSpeeds(int32_t count) { return count == 2 ? Speeds{2.5, 0.8} : Speeds{1.5, 1.5}; }

// Shared Create of both kinds. The speeds are chosen once, from the count at this moment, and are
// not revised when trackers come or go later.
void Create(GameCode& code, double moveSpeed, Speeds (*speeds)(int32_t), bool clearCounter)
{
    code.Line(1);
    code.Call(fn::event_inherited);
    code.Line(2);
    code.Set(slot::move_speed, moveSpeed);
    code.Line(3);
    const Speeds chosen = speeds(Real_TruncateToInt32(code.Call(fn::instance_number, obj::obj_tracker_enemy).Real()));
    // Replaces the moveSpeed argument, so the table decides the final value: obj_tracker_enemy
    // passes 6.0, but with a count of 2 it ends up at 3.0.
    code.Set(slot::move_speed, chosen.move);
    code.Set(slot::turn_speed, chosen.turn);
    code.Line(12);
    code.Set(slot::state, "active");
    code.Line(13);
    code.Set(slot::egg_timer, code.BuiltinReal(var::room_speed) * 20.0);
    code.SetBuiltin(var::alarm, code.Real(slot::egg_timer), Element(0));
    code.Set(slot::egg_trigger, 0.0);
    // When this is skipped, counter keeps whatever the inherited event left in it, so the first
    // beat of the slower kind depends on that.
    if (clearCounter) {
        code.Line(16);
        code.Set(slot::counter, 0.0);
    }
}

// Leaves counter alone; a caller that wants a new beat cycle has to clear it.
void Hum(GameCode& code)
{
    code.Set(slot::audio, code.Call(fn::audio_play_sound, game_sound::snd_hum_low, 20, false).value);
    code.Call(fn::audio_sound_pitch, code.Var(slot::audio), code.Call(fn::random_range, 0.8, 1.2));
    code.Call(fn::audio_sound_gain, code.Var(slot::audio), 0.4, 0);
}

// Order matters: the nearest-player script runs before player is read, the turn uses the dir just
// computed, and the inherited step comes last so that it runs with the new heading.
void Chase(GameCode& code)
{
    code.Line(4);
    code.Run(ksl_Script_nearest_player);
    code.Line(5);
    // Holds the target for both coordinate reads, so x and y come from the same body.
    const double target = code.Real(slot::player);
    code.Set(slot::dir, code.Call(fn::point_direction, code.Builtin(var::x), code.Builtin(var::y),
                                  Target_GetBuiltin(target, var::x), Target_GetBuiltin(target, var::y))
                            .value);
    code.Line(6);
    code.Run(ksl_Script_turn_towards_direction, code.Var(slot::dir), code.Var(slot::turn_speed));
    code.Line(7);
    code.Call(fn::event_inherited);
}

// The egg phase: entered only when egg_trigger is raised at a hum, which nothing does.
void Egg(GameCode& code)
{
    const double counter = code.Real(slot::counter);
    const double beat = code.Real(slot::frame_num);
    code.Line(22);
    if (ModZero(counter, beat) && Real_TruncateToInt32(code.Real(slot::egg_trigger)) > 0) code.Set(slot::egg_trigger, 0.0);
    code.Line(23);
    if (ModZero(counter, beat * 2.0)) {
        Hum(code);
        code.Line(27);
        code.Call(fn::instance_create, code.Builtin(var::x), code.Builtin(var::y), obj::obj_three_snake_spawner);
        code.Line(28);
        code.Set(slot::audio2, code.Call(fn::audio_play_sound, game_sound::snd_gong, 5, false).value);
        code.Call(fn::audio_sound_pitch, code.Var(slot::audio2), 2);
        code.Line(29);
        code.Run(ksl_Script_particle_burst, code.Builtin(var::x), code.Builtin(var::y), 8, 8, Colour(palette::bulletColor));
        code.Line(30);
        code.Call(fn::instance_create, code.Builtin(var::x), code.Builtin(var::y), obj::obj_flashCircle);
    }
    code.Line(32);
    if (ModZero(code.Real(slot::counter), beat * 3.0)) {
        code.Set(slot::counter, beat);
        code.Set(slot::state, "active");
        code.SetBuiltin(var::alarm, code.Real(slot::egg_timer), Element(0));
    }
}

// Two separate states steer this: g_state is a copy of the global game state, while state is the
// tracker's own phase. Under any game state other than the three words tested here the handler
// does nothing, and the inherited step is skipped too, since only Chase calls it.
void Step(GameCode& code)
{
    code.Line(1);
    code.Set(slot::g_state, Global_Cell(global_slot::gameState));
    code.Line(2);
    if (Cell_TextIs(code.Var(slot::g_state), "active")) {
        Chase(code);
        code.Line(9);
        if (Cell_TextIs(code.Var(slot::state), "active")) {
            // Read after Chase, so the tests use the frame_num the inherited step leaves behind.
            const double beat = code.Real(slot::frame_num);
            code.Line(10);
            // The last argument is eight seconds counted in steps, 480 at a room_speed of 60. A
            // counter of 0 would pass this test as well, as 0 has no remainder.
            if (ModZero(code.Real(slot::counter), beat))
                code.Run(ksl_Script_projectile_spawn_mine, code.Builtin(var::x), code.Builtin(var::y), 0,
                         code.Builtin(var::direction), code.BuiltinReal(var::room_speed) * 8.0);
            code.Line(12);
            // With a frame_num of 5, mines fall at 5 and 10 and the hum comes at 10. Clearing
            // counter there keeps it from growing past two beats, and the mine test above has
            // already seen the 10.
            if (ModZero(code.Real(slot::counter), beat * 2.0)) {
                code.Set(slot::counter, 0.0);
                Hum(code);
                code.Line(17);
                if (code.True(slot::egg_trigger)) code.Set(slot::state, "egg");
            }
        } else if (Cell_TextIs(code.Var(slot::state), "egg")) {
            Egg(code);
        }
    } else if (Cell_TextIs(code.Var(slot::g_state), "complete")) {
        // A finished level removes the tracker, whereas a death below only halts it and leaves it
        // in the room.
        code.Line(38);
        code.Call(fn::instance_destroy);
    } else if (Cell_TextIs(code.Var(slot::g_state), "dead")) {
        code.Line(40);
        // Repeated on each step while the state lasts, so a speed set from elsewhere does not
        // survive this handler.
        code.SetBuiltin(var::speed, 0.0);
    }
}

// The body is looked up again on each draw, so the colour changes as soon as an obj_gelShape_2
// appears or goes. The inherited event runs last because it draws with the colour set here.
void Draw(GameCode& code)
{
    code.Line(1);
    const bool variant = code.Call(fn::instance_exists, obj::obj_gelShape_2).True();
    code.Set(slot::color, Colour(variant ? palette::player3Color : palette::player2Color));
    code.Line(2);
    code.Call(fn::draw_set_colour, code.Var(slot::color));
    code.Line(3);
    code.Call(fn::event_inherited);
}

}  // namespace

void ksl_Object_obj_tracker_enemy_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tracker_enemy_Create_0");
    // The true clears counter, so the first beat is counted from creation.
    Create(code, 6.0, EnemySpeeds, true);
}

void ksl_Object_obj_tracker_enemy_Alarm_0(CInstance*, CInstance*) {}

void ksl_Object_obj_tracker_enemy_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tracker_enemy_Step_0");
    Step(code);
}

void ksl_Object_obj_tracker_enemy_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tracker_enemy_Draw_0");
    Draw(code);
}

void ksl_Object_obj_tracker_anything_slower_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tracker_anything_slower_Create_0");
    // The 1.5 equals the table's usual move speed; only a count of 2 raises it, to 2.5.
    Create(code, 1.5, SlowerSpeeds, false);
}

void ksl_Object_obj_tracker_anything_slower_Alarm_0(CInstance*, CInstance*) {}

void ksl_Object_obj_tracker_anything_slower_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tracker_anything_slower_Step_0");
    Step(code);
}

void ksl_Object_obj_tracker_anything_slower_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tracker_anything_slower_Draw_0");
    Draw(code);
}
