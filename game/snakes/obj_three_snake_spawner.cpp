// obj_three_snake_spawner: the egg a tracker lays. Its ring grows and its crown of dots circles it;
// ten seconds after laying a three-snake hatches at its centre, and the egg breaks once that
// snake's first segment has left the ring. A player body within 32 pixels crushes it, and it
// vanishes when the level is complete.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"
#include "game/snakes/snake_assets.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using enemy_code::Colour;

// The flash is made first and then given its size and colour from outside, through the id kept in
// slot a. Its size of 32 equals the egg_rad_max set in Create.
void EggFlash(GameCode& code)
{
    code.Set(slot::a, code.Call(fn::instance_create, code.Builtin(var::xstart), code.Builtin(var::ystart),
                                obj::obj_flashCircle)
                          .value);
    Target_SetReal(code.Real(slot::a), slot::size, 32.0);
    Target_SetReal(code.Real(slot::a), slot::color, Colour(palette::player1Color));
}

// The playing sound's handle is kept in slot audio so that Step can change the pitch of this growl
// afterwards.
void Growl(GameCode& code)
{
    code.Set(slot::audio, code.Call(fn::audio_play_sound,
                                    code.Call(fn::choose, snake_asset::snd_growl_0, snake_asset::snd_growl_1,
                                              snake_asset::snd_growl_2, snake_asset::snd_growl_3,
                                              snake_asset::snd_growl_4),
                                    10, false)
                              .value);
}

// The burst takes the ring's current radius, so an egg destroyed early bursts smaller than one
// that has had time to grow.
void Burst(GameCode& code)
{
    code.Run(ksl_Script_particle_burst, code.Builtin(var::xstart), code.Builtin(var::ystart), code.Var(slot::egg_rad),
             12, Colour(palette::player1Color));
}

// Whether the hatched snake's first segment has left the ring. A snake that no longer exists has
// left it too: its egg breaks rather than reading a segment that is gone.
bool SnakeHasLeft(GameCode& code)
{
    const double snake = code.Real(slot::snakeID);
    if (!code.Call(fn::instance_exists, snake).True()) return true;
    const double x = Target_Get(snake, slot::body_x, Element(0)).Real();
    const double y = Target_Get(snake, slot::body_y, Element(0)).Real();
    // The distance runs from the snake's segment 0 to the egg's creation point and must exceed the
    // ring's present radius. A segment exactly on the ring still counts as inside.
    return Real_Above(code.Call(fn::point_distance, x, y, code.Builtin(var::xstart), code.Builtin(var::ystart)).Real(),
                      code.Real(slot::egg_rad));
}

}  // namespace

void ksl_Object_obj_three_snake_spawner_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_three_snake_spawner_Create_0");
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Line(1);
    code.Set(slot::egg_rad, 0.0);
    code.Set(slot::egg_rad_max, 32.0);
    // The ring gains its full radius over ten seconds: at a room_speed of 60 that is 32 / 600,
    // about 0.053 a step. Alarm 5 below is set to the same ten seconds, so the ring is about 32
    // wide in radius when the snake hatches.
    code.Set(slot::egg_grow_increment, code.Real(slot::egg_rad_max) / (roomSpeed * 10));
    code.Set(slot::outline_rot, 0.0);
    // The crown of dots opens five times faster than the ring, in two seconds: 32 / 120, about
    // 0.27 a step at a room_speed of 60.
    code.Set(slot::outline_grow_increment, code.Real(slot::egg_rad_max) / (roomSpeed * 2));
    code.Set(slot::outline_rad, 0.0);
    // Zero stands for "not hatched yet". Step tests for it before it asks anything about the
    // snake.
    code.Set(slot::snakeID, 0.0);
    code.Line(2);
    code.SetBuiltin(var::alarm, roomSpeed * 10, Element(5));
}

void ksl_Object_obj_three_snake_spawner_Alarm_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_three_snake_spawner_Alarm_5");
    code.Line(1);
    // From this assignment on, snakeID is no longer zero, and Step starts to watch for the snake
    // leaving the ring.
    code.Set(slot::snakeID, code.Call(fn::instance_create, code.Builtin(var::xstart), code.Builtin(var::ystart),
                                      obj::obj_threesnake)
                                .value);
    code.Line(2);
    const double snake = code.Real(slot::snakeID);
    HeldValue active;
    Cell_Set(active.value, "active");
    // The snake's own Create event has already run inside instance_create and set this same state
    // and speed, so these writes repeat its values.
    Target_Set(snake, slot::state, active.value);
    enemy_code::Target_SetBuiltinReal(snake, var::speed, 3);
}

void ksl_Object_obj_three_snake_spawner_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_three_snake_spawner_Step_0");
    code.Line(1);
    // The zero test has to come first: SnakeHasLeft reports a snake that doesn't exist as gone,
    // which would break an unhatched egg on its first step.
    if (!Real_IsZero(code.Real(slot::snakeID)) && SnakeHasLeft(code)) {
        Burst(code);
        EggFlash(code);
        Growl(code);
        code.Call(fn::instance_destroy);
    }
    code.Line(2);
    // The crown's radius stops at egg_rad_max. A last addition that overshoots is pulled back to
    // the exact maximum on the following step.
    if (Real_Less(code.Real(slot::outline_rad), code.Real(slot::egg_rad_max)))
        code.Set(slot::outline_rad, code.Real(slot::outline_rad) + code.Real(slot::outline_grow_increment));
    else
        code.Set(slot::outline_rad, code.Var(slot::egg_rad_max));
    code.Line(3);
    // Unlike the crown, the ring has no upper limit here and goes on growing slowly for as long as
    // the egg exists.
    code.Set(slot::egg_rad, code.Real(slot::egg_rad) + code.Real(slot::egg_grow_increment));
    // Half a degree a step makes a full turn in 720 steps. The 16 dots stand 22.5 degrees apart,
    // so the crown looks the same again every 45 steps.
    code.Set(slot::outline_rot, code.Real(slot::outline_rot) + 0.5);
    code.Line(4);
    code.Run(ksl_Script_nearest_player);
    code.Line(5);
    // The test uses egg_rad_max, not the growing egg_rad, so a body can crush the egg from the
    // full 32 pixels even while the ring is still tiny.
    if (code.Call(fn::collision_circle, code.Builtin(var::x), code.Builtin(var::y), code.Var(slot::egg_rad_max),
                  code.Var(slot::player), false, true)
            .True()) {
        // instance_destroy does not end the running event, so the flash and growl below still
        // happen. The burst comes from the Destroy event.
        code.Call(fn::instance_destroy);
        EggFlash(code);
        Growl(code);
        // Growl has to run before this line because it stores the handle being changed. A pitch of
        // 2 plays the growl an octave higher, which sets a crushed egg apart from a hatched one.
        code.Call(fn::audio_sound_pitch, code.Var(slot::audio), 2);
    }
    code.Line(6);
    if (enemy_code::GameStateIs("complete")) code.Call(fn::instance_destroy);
}

void ksl_Object_obj_three_snake_spawner_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_three_snake_spawner_Draw_0");
    const double x = code.BuiltinReal(var::xstart);
    const double y = code.BuiltinReal(var::ystart);
    code.Line(1);
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_colour, Colour(palette::dots_lines_color));
    code.Line(2);
    code.Run(ksl_Script_draw_circle_width, x, y, code.Var(slot::egg_rad), 2, 120);
    code.Line(3);
    code.Call(fn::draw_set_colour, Colour(palette::player1Color));
    code.Call(fn::draw_set_alpha, 0.8);
    code.Line(4);
    const double radius = code.Real(slot::outline_rad);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 16); code.Set(slot::i, code.Real(slot::i) + 1)) {
        // The angle is the dot's share of the circle plus the current rotation: dot 4 with
        // outline_rot at 10 lies at 4 / 16 * 360 + 10 = 100 degrees.
        const double angle = code.Real(slot::i) / 16 * 360 + code.Real(slot::outline_rot);
        code.Call(fn::draw_circle, x + code.Call(fn::lengthdir_x, radius, angle).Real(),
                  y + code.Call(fn::lengthdir_y, radius, angle).Real(), 2, false);
    }
    code.Line(5);
    // Alpha is drawing state shared with whatever is drawn next, so the 0.8 used for the dots must
    // not be left behind.
    code.Call(fn::draw_set_alpha, 1);
}

void ksl_Object_obj_three_snake_spawner_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_three_snake_spawner_Destroy_0");
    code.Line(1);
    Burst(code);
}
