// obj_motionless_circleBurst: the ring shooter that stands on a wall group's spawn spot and fires
// rings of small shots on its clock (the first three seconds after its creation, then every six,
// each followed fifteen steps later by a second ring), and a ring of twenty from every one of its
// kind when the hard body first comes near. The hard body kills it within 30 pixels.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"
#include "game/path_enemies/ring_shooter_parts.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using enemy_code::Colour;
using enemy_code::ModZero;

// The index is a double because Draw's loop counter lives in an instance variable. It is cut
// toward zero before use, so 2.9 reaches cell 2, and At cuts it the same way so that reads and
// writes meet in one cell.
void SetAt(GameCode& code, int32_t array, double index, double value)
{
    Cell_SetElement(code.Var(array), Element(double(Real_TruncateToInt32(index))), value);
}
double At(GameCode& code, int32_t array, double index)
{
    return Cell_ElementReal(code.Var(array), Element(double(Real_TruncateToInt32(index))));
}

}  // namespace

void ksl_Object_obj_motionless_circleBurst_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_motionless_circleBurst_Create_0");
    code.Line(1);
    code.Run(ksl_Script_create_enemy);
    code.Set(slot::spawn_spot, 0.0);
    code.Set(slot::burst_wall, 0.0);
    // The clock starts two seconds in, so the first multiple of five seconds is three seconds
    // away: at a room speed of 60 it runs from 120 to 300 in 180 steps.
    code.Set(slot::counter, code.BuiltinReal(var::room_speed) * 2.0);
    code.Line(2);
    ring_shooter::SpawnFlash(code);
    code.Line(3);
    code.Set(slot::grow, 0.0);
    code.Set(slot::spawnGrow, 30.0);
    code.Set(slot::spawnShrink, 0.1);
    code.Set(slot::colorMerge, code.Call(fn::random_range, 0.001, 0.995).value);
    code.Set(slot::mode, 0.0);
    code.Set(slot::fire, 0.0);
    code.Set(slot::partMax, 7.0);
    code.Line(4);
    // The seven trail points start on the shooter itself. Draw moves each one from its last stored
    // place, so an unset point would have nowhere to start from.
    for (int32_t n = 0; n < Real_TruncateToInt32(code.Real(slot::partMax)); ++n) {
        SetAt(code, slot::xx, n, code.BuiltinReal(var::x));
        SetAt(code, slot::qm, n, code.BuiltinReal(var::y));
    }
    code.Set(slot::lerpAmt, 0.3);
    code.Set(slot::wait, 1.0);
    // SetBuiltin takes the value before the index, so this arms alarm 0 for two steps. While wait
    // is nonzero, Draw leaves out the trailing circles.
    code.SetBuiltin(var::alarm, 2, Element(0));
    code.Set(slot::player_near, 0.0);
}

void ksl_Object_obj_motionless_circleBurst_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_motionless_circleBurst_Step_0");
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Line(1);
    code.Set(slot::player, code.Call(fn::instance_nearest, code.Builtin(var::x), code.Builtin(var::y), obj::obj_player).value);
    code.Line(2);
    // The last two arguments ask for a bounding box test rather than a precise one, and leave this
    // instance out of it. Destroying the instance does not leave the function, so the clock and
    // ring code below still runs in this step.
    if (code.Call(fn::collision_circle, code.Builtin(var::x), code.Builtin(var::y), 30, obj::obj_player2, false, true).True()) {
        code.Call(fn::audio_play_sound, code.Call(fn::choose, game_sound::snd_enemyDeath1, game_sound::snd_enemyDeath2), 3, false);
        code.Call(fn::instance_destroy);
    }
    ring_shooter::KillTests(code, obj::obj_player, obj::obj_player2);
    code.Line(5);
    code.Set(slot::counter, code.Real(slot::counter) + 1.0);
    code.Line(6);
    // Counts down from 30 by 0.1 a step, which takes about 300 steps.
    if (Real_Above(code.Real(slot::spawnGrow), 0.0)) code.Set(slot::spawnGrow, code.Real(slot::spawnGrow) - code.Real(slot::spawnShrink));
    code.Line(7);
    // The counter is raised before this test, so the 0 stored at the six second mark is already 1
    // when next tested and does not count as a multiple of five seconds.
    if (ModZero(code.Real(slot::counter), roomSpeed * 5.0)) {
        code.SetBuiltin(var::alarm, 15, Element(2));
        // In both calls the first number times the last is 360 (8 x 45 and 6 x 60), which closes
        // the ring; change the two together.
        ring_shooter::Ring(code, 8, 3, 45);
        ring_shooter::Ring(code, 6, 0.4, 60);
    }
    code.Line(11);
    // One second after the ring the clock starts over. At a room speed of 60 the ring falls on 300
    // and the restart on 360.
    if (ModZero(code.Real(slot::counter), roomSpeed * 6.0)) {
        code.SetBuiltin(var::alarm, 1, Element(1));
        code.Set(slot::counter, 0.0);
    }
    code.Line(14);
    if (!code.True(slot::player_near) && Real_Less(code.Call(fn::distance_to_object, obj::obj_player2).Real(), 100.0)) {
        // One shooter coming within 100 pixels sets off its whole kind. The body of the loop runs
        // as the instance being visited, so the flag lands on each of them and the others do not
        // repeat the ring when their own Step comes. The loop does not look at the flag, so a
        // shooter created later can set them all off again.
        for (WithBlock with(obj::obj_motionless_circleBurst, code.self, code.other); with.Active(); with.Next()) {
            code.Line(15);
            code.Set(slot::player_near, 1.0);
            ring_shooter::Ring(code, 20, 3, 18);
        }
    }
}

void ksl_Object_obj_motionless_circleBurst_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_motionless_circleBurst_Alarm_0");
    ring_shooter::EndWait(code);
}

// Step arms this alarm for one step when it restarts the clock. Alarms run ahead of Step, so the
// reset comes before the counter is next raised.
void ksl_Object_obj_motionless_circleBurst_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_motionless_circleBurst_Alarm_1");
    ring_shooter::ClockReset(code);
}

void ksl_Object_obj_motionless_circleBurst_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_motionless_circleBurst_Alarm_2");
    ring_shooter::SecondRing(code);
}

void ksl_Object_obj_motionless_circleBurst_Collision_169(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_motionless_circleBurst_Collision_169");
    code.Line(1);
    code.Call(fn::audio_play_sound,
              code.Call(fn::choose, game_sound::snd_enemyDeath1, game_sound::snd_enemyDeath2, game_sound::snd_enemyDeath3,
                        game_sound::snd_enemyDeath4),
              3, false);
    code.Line(2);
    // Destroying the instance raises its Destroy event, where the wall bookkeeping, flash and
    // particles are handled, so none of that is repeated here.
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_motionless_circleBurst_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_motionless_circleBurst_Destroy_0");
    code.Line(1);
    code.Run(ksl_Script_destroy_enemy);
    code.Line(2);
    code.Run(ksl_Script_enemy_wall_destroy_logic);
    code.Line(3);
    code.Set(slot::a, code.Call(fn::instance_create, code.Builtin(var::x), code.Builtin(var::y), obj::obj_flashWall).value);
    // The size is written after instance_create returns, when the flash's own Create event has
    // already run and can no longer overwrite it.
    Target_SetReal(code.Real(slot::a), slot::size, 30.0);
    code.Line(4);
    code.Run(ksl_Script_particle_burst, code.Builtin(var::x), code.Builtin(var::y), 32,
             Global_Real(global_slot::numParticlePaint) * 4.0, Colour(palette::wallPaintedColor));
}

void ksl_Object_obj_motionless_circleBurst_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_motionless_circleBurst_Draw_0");
    const double colour = Colour(palette::circle_burst_color);
    code.Line(1);
    code.Call(fn::draw_set_colour, colour);
    code.Set(slot::lerpAmt, 0.1);
    // Point 0 is pinned to the shooter on every draw and leads the chain; the other points chase
    // it.
    SetAt(code, slot::xx, 0, code.BuiltinReal(var::x));
    SetAt(code, slot::qm, 0, code.BuiltinReal(var::y));
    code.Call(fn::draw_set_alpha, 1);
    code.Line(2);
    if (ModZero(code.Real(slot::counter), 4))
        code.Run(ksl_Script_particle_trail, code.BuiltinReal(var::x) + code.BuiltinReal(var::sprite_width) / 2.0,
                 code.BuiltinReal(var::y) + code.BuiltinReal(var::sprite_height) / 2.0, 1, 1, colour);
    code.Line(3);
    code.Call(fn::draw_circle, At(code, slot::xx, 0), At(code, slot::qm, 0), 33, true);
    code.Line(4);
    if (!code.True(slot::wait)) {
        // Starts at 1 because each point follows the one before it. Going upward, point i chases
        // the place point i - 1 has just moved to, closing a tenth of the gap: a gap of 50 shrinks
        // by 5.
        for (code.Set(slot::i, 1.0); Real_Less(code.Real(slot::i), code.Real(slot::partMax)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
            const double i = code.Real(slot::i);
            const double amount = code.Real(slot::lerpAmt);
            SetAt(code, slot::xx, i, code.Call(fn::lerp, At(code, slot::xx, i), At(code, slot::xx, i - 1), amount).Real());
            SetAt(code, slot::qm, i, code.Call(fn::lerp, At(code, slot::qm, i), At(code, slot::qm, i - 1), amount).Real());
            // The radius falls by 3 a point with up to 1 of flicker: 17 to 18 at point 1, 2 to 3
            // at point 6. An eighth point would come out below zero, so partMax is bound to these
            // numbers.
            code.Call(fn::draw_circle, At(code, slot::xx, i), At(code, slot::qm, i),
                      20.0 - i * 3.0 + code.Call(fn::random, 1).Real(), false);
        }
    }
    code.Line(9);
    // Draw colour and alpha are global state and stay set after this event. The blend is fixed per
    // instance, by the random colorMerge picked at creation.
    code.Call(fn::draw_set_colour, code.Call(fn::merge_color, 65535, 8421376, code.Var(slot::colorMerge)));
    code.Call(fn::draw_set_alpha, 1);
}
