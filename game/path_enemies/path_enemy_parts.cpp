/*
 * Pushes a path-riding enemy back along its rail through `path_speed`, then takes the rail apart
 * once the enemy is dead. The functions keep no state of their own; they work through the
 * instance's variables, chiefly `hit`, `dead`, `attack`, `pathNumber` and `counter`. `counter` is
 * a shared clock: CountRun advances it, while the push and the retraction set it to 0 and so shift
 * the rhythm of shots, sounds and jitter as well. The retraction cuts points from `pathClone`, so
 * the clone and its point count must have been stored before it runs.
 */
#include "game/path_enemies/path_enemy_parts.h"

#include <cmath>

#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/path_enemies/enemy_code.h"
#include "script/with_iterator.h"

namespace path_enemy {

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;

constexpr double kTouchRadius = 20.0;
// Negative speed runs back towards the start of the path; this is the fastest a push may make it.
constexpr double kSlowest = -8.0;

bool Touching(GameCode& code)
{
    return code.Call(fn::collision_circle, code.Builtin(var::x), code.Builtin(var::y), kTouchRadius, obj::obj_body2, true, true)
        .True();
}

// Zero counts as a multiple of anything, so right after a reset of `counter` these tests all hold
// at once.
bool CounterMultipleOf(GameCode& code, double n) { return Real_IsZero(std::fmod(code.Real(slot::counter), n)); }

void Jitter(GameCode& code)
{
    code.Set(slot::grow, code.Call(fn::random_range, -8, 8).value);
    code.Set(slot::grow2, code.Call(fn::random_range, -8, 8).value);
    code.Set(slot::collision, 1.0);
}

}  // namespace

bool WholeTrue(GameCode& code, int32_t slot) { return Real_TruncateToInt32(code.Real(slot)) > 0; }

void AimAtHardBody(GameCode& code)
{
    const bool variant = code.Call(fn::instance_exists, obj::obj_gelShape_2).True();
    code.Set(slot::player, double(variant ? obj::obj_gelShape_2 : obj::obj_player2));
}

void PushAndRelease(GameCode& code, const PushRule& rule)
{
    code.Line(1);
    // Contact has no effect until `attack` is set, so an enemy still on its way out cannot be
    // pushed back.
    if (Touching(code) && WholeTrue(code, slot::attack)) {
        code.Line(2);
        code.SetBuiltin(var::path_speed, code.BuiltinReal(var::path_speed) - rule.push);
        if (rule.vibrate) code.Run(ksl_Script_body2_vibrate);
        // Held after the subtraction: with a push of 0.3, -7.9 becomes -8.2 and is set to -8. From
        // rest the limit is reached in 27 runs of contact.
        if (Real_Less(code.BuiltinReal(var::path_speed), kSlowest)) code.SetBuiltin(var::path_speed, kSlowest);
        code.Line(5);
        if (CounterMultipleOf(code, 3) && !code.True(slot::dead)) {
            // Must come before `player` is read for the direction, since it may change it.
            if (rule.aim) rule.aim(code);
            code.Line(7);
            const double target = code.Real(slot::player);
            const double direction =
                code.Call(fn::point_direction, code.Var(slot::pathStartX), code.Var(slot::pathStartY),
                          Target_GetBuiltin(target, var::x), Target_GetBuiltin(target, var::y))
                    .Real();
            code.Line(8);
            code.Run(ksl_Script_projectile_spawn_trail, code.Var(slot::pathStartX), code.Var(slot::pathStartY), 4, direction, 5);
        }
        // The first run of a new contact with a living enemy. It sounds at once, without waiting
        // for the counter to reach a multiple.
        const bool fresh = !code.True(slot::hit) && !code.True(slot::dead);
        code.Line(10);
        if (CounterMultipleOf(code, 6) || fresh) code.Call(fn::audio_play_sound, game_sound::snd_blipBlop1, 1, false);
        code.Line(11);
        if (CounterMultipleOf(code, 14) || (!code.True(slot::hit) && !code.True(slot::dead))) {
            code.Line(12);
            const HeldValue chord = code.Call(fn::audio_play_sound, game_sound::snd_synthChord, 1, false);
            code.Call(fn::audio_sound_pitch, chord, code.Call(fn::random_range, 0.75, 2));
            code.Line(13);
            code.Set(slot::hit, 1.0);
            // Restarts the clock that the shots and the blip are timed by, and gives `hit` its
            // full time before it is cleared below.
            code.Set(slot::counter, 0.0);
        }
        code.Line(15);
        Jitter(code);
    }
    code.Line(17);
    // `hit` is cleared even during contact. At one count a run, it falls at 8 and the run at 9 is
    // a fresh contact again, so the chord repeats during a long push.
    if (Real_Above(code.Real(slot::counter), 7.0)) code.Set(slot::hit, 0.0);
    code.Line(18);
    if (!Touching(code) && !code.True(slot::paused)) {
        code.Line(19);
        // Climbs back towards 0 and stops adding once the speed is no longer negative. From -8 at
        // 0.05 a run that takes about 160 runs.
        if (Real_Less(code.BuiltinReal(var::path_speed), 0.0))
            code.SetBuiltin(var::path_speed, code.BuiltinReal(var::path_speed) + rule.release);
        code.Line(20);
        code.Set(slot::grow, 0.0);
        code.Set(slot::collision, 0.0);
    }
}

void Retract(GameCode& code, double finalSpeed)
{
    code.Line(2);
    // The counter is set to 0 after a cut, so the next one waits until it reaches 4. The test for
    // 1 keeps the last point, leaving the clone something to be started on.
    if (WholeTrue(code, slot::dead) && Real_Above(code.Real(slot::counter), 3.0) &&
        !Real_Equal(code.Real(slot::pathNumber), 1.0)) {
        code.Line(3);
        // Points are numbered from 0, so the outermost is `pathNumber` - 1. The count is lowered
        // along with it, to stay equal to that of the clone.
        code.Call(fn::path_delete_point, code.Var(slot::pathClone), code.Real(slot::pathNumber) - 1.0);
        code.Set(slot::pathNumber, code.Real(slot::pathNumber) - 1.0);
        code.Set(slot::counter, 0.0);
    }
    code.Line(6);
    // Set again in each run with two points left, so the alarm starts to run down only after the
    // next cut: 90 steps at a room speed of 60.
    if (Real_Equal(code.Real(slot::pathNumber), 2.0))
        code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 1.5, Element(0));
    code.Line(7);
    if (Real_Equal(code.Real(slot::pathNumber), 1.0)) code.Call(fn::path_start, code.Var(slot::pathClone), finalSpeed, 2, false);
}

void DeadJitter(GameCode& code)
{
    code.Line(20);
    if (code.True(slot::dead) && CounterMultipleOf(code, 3)) Jitter(code);
}

void DeathSound(GameCode& code)
{
    code.Line(1);
    code.Call(fn::audio_sound_pitch, game_sound::snd_gunshotLow, 2);
    code.Call(fn::audio_play_sound, game_sound::snd_gunshotLow, 10, false);
    // The pitch was put on the asset and not on one playback, so without this later plays of the
    // gunshot would keep pitch 2.
    code.Call(fn::audio_sound_pitch, game_sound::snd_gunshotLow, 1);
}

void DeathEffects(GameCode& code, double shakeFrames)
{
    const HeldValue x = code.Builtin(var::x);
    const HeldValue y = code.Builtin(var::y);
    code.Line(1);
    code.Call(fn::instance_create, x, y, obj::obj_bombCircle);
    code.Line(2);
    code.Set(slot::i, code.Call(fn::instance_create, x, y, obj::obj_vibration).value);
    enemy_code::Target_SetBuiltinReal(code.Real(slot::i), var::alarm, code.BuiltinReal(var::room_speed), Element(1));
    Target_SetReal(code.Real(slot::i), slot::vib, 0.8);
    code.Line(3);
    code.Set(slot::f, code.Call(fn::instance_create, x, y, obj::obj_screenShake).value);
    enemy_code::Target_SetBuiltinReal(code.Real(slot::f), var::alarm, shakeFrames, Element(0));
    code.Line(4);
    // Inside the block the mask is the current instance, so the call destroys the mask and not the
    // enemy.
    for (WithBlock with(Real_TruncateToInt32(code.Real(slot::mask)), code.self, code.other); with.Active(); with.Next())
        code.Call(fn::instance_destroy);
}

void ReleaseClone(GameCode& code)
{
    // Until the ride starts pathClone holds 0, which names the spiral asset itself.
    if (!code.True(slot::spawned)) return;
    // A duplicated path outlives the instance that made it, so it must be deleted by hand; the
    // test skips one that is already gone.
    if (code.Call(fn::path_exists, code.Var(slot::pathClone)).True()) code.Call(fn::path_delete, code.Var(slot::pathClone));
}

void WhiteFlashRings(GameCode& code)
{
    struct Ring {
        int32_t holder;
        double size, growRate, growMax, bullet, outline;
    };
    // The third ring alone has `bullet` 1 and `outline` 0; the others are the reverse.
    constexpr Ring kRings[] = {{slot::a, 32, 1, 7, 0, 1},
                               {slot::b, 64, 2, 12, 0, 1},
                               {slot::c, 90, 3, 6, 1, 0},
                               {slot::d, 200, 3, 12, 0, 1}};
    for (const Ring& ring : kRings) {
        code.Set(ring.holder, code.Call(fn::instance_create, code.Builtin(var::x), code.Builtin(var::y), obj::obj_flashCircle).value);
        const double flash = code.Real(ring.holder);
        Target_SetReal(flash, slot::color, 16777215.0);
        Target_SetReal(flash, slot::size, ring.size);
        Target_SetReal(flash, slot::growRate, ring.growRate);
        Target_SetReal(flash, slot::growMax, ring.growMax);
        Target_SetReal(flash, slot::bullet, ring.bullet);
        Target_SetReal(flash, slot::outline, ring.outline);
    }
}

void CountRun(GameCode& code)
{
    code.Line(2);
    code.Set(slot::counter, code.Real(slot::counter) + 1.0);
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    // At a room speed of 60 the counter goes from 900 to 240. Going back to 4 seconds and not to 0
    // keeps tests such as "above 7" true across the wrap.
    if (!Real_Less(code.Real(slot::counter), roomSpeed * 15.0)) code.Set(slot::counter, roomSpeed * 4.0);
}

}  // namespace path_enemy
