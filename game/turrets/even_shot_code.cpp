/*
 * Drives a turret that alternates between sweeping fire and slow aiming, switched by `fire`. Start
 * and stop only set that flag, the sweep and an alarm; EvenShotStep does the shooting and turning
 * from what they left. `count` runs on in both states and sets the rhythm of the shots.
 */
#include "game/turrets/even_shot_code.h"

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/path_enemies/enemy_code.h"
#include "game/turrets/turret_code.h"

namespace turret_code {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;

void EvenShotCreate(GameCode& code)
{
    code.Line(1);
    // Each turret starts at a random angle, so several placed together do not all face the same
    // way.
    code.SetBuiltin(var::image_angle, code.Call(fn::random, 360).Real());
    code.Line(2);
    code.Set(slot::fire, 0.0);
    code.Line(3);
    SetAlarm(code, 0, RoomSpeed(code) * 0.5);
    code.Line(4);
    code.Set(slot::count, 0.0);
    code.Line(5);
    code.Set(slot::alpha, 0.0);
    code.Line(6);
    code.SetBuiltin(var::image_speed, 0);
    code.Line(7);
    code.Set(slot::player, double(obj::obj_player));
    code.Line(8);
    code.Call(fn::event_inherited);
}

// The barrel starts 30 degrees on the side the sweep will come back across the body from.
void EvenShotStartFiring(GameCode& code)
{
    code.Line(1);
    code.Set(slot::fire, 1.0);
    code.Line(2);
    code.Set(slot::rot, code.Call(fn::choose, -6, 6).value);
    // EvenShotStep turns the barrel by `rotDir`; `rot` only picks the starting side below.
    code.Set(slot::rotDir, code.Var(slot::rot));
    code.Line(3);
    code.Run(ksl_Script_nearest_player);
    code.Line(4);
    // The target must be chosen before this, as the aim is measured to `player`. With rot at -6
    // the barrel starts at aim + 30, and since it turns before each shot, the shots go to +24,
    // +18, +12, +6 and, with the fifth, straight at the aim.
    const double aim = DirectionTo(code, code.Real(slot::player));
    if (Real_Equal(code.Real(slot::rot), -6))
        code.SetBuiltin(var::direction, aim + 30);
    else
        code.SetBuiltin(var::direction, aim - 30);
    code.Line(8);
    SetAlarm(code, 0, RoomSpeed(code) * 0.9);
}

void EvenShotStopFiring(GameCode& code)
{
    code.Line(1);
    code.Set(slot::fire, 0.0);
    code.Line(2);
    SetAlarm(code, 1, RoomSpeed(code) * 3);
}

void EvenShotStep(GameCode& code, const EvenShotKind& kind)
{
    code.Line(1);
    code.Set(slot::count, code.Real(slot::count) + 1);
    code.Line(2);
    // At a room speed of 60 the count drops back to 240, a multiple of 10, so the wrap itself
    // lands on a shooting step.
    if (!Real_Less(code.Real(slot::count), RoomSpeed(code) * kind.wrapSeconds)) code.Set(slot::count, RoomSpeed(code) * 4);
    code.Line(3);
    // `count` is not restarted when firing begins, so the first shot may come up to ten steps
    // later.
    if (Real_Equal(code.Real(slot::fire), 1) && enemy_code::ModZero(code.Real(slot::count), 10) && StateIs("active")) {
        code.Line(4);
        // The turn comes first, so the picture, the muzzle point and the bullet all use the new
        // direction.
        code.SetBuiltin(var::direction, code.BuiltinReal(var::direction) + code.Real(slot::rotDir));
        code.Line(5);
        code.SetBuiltin(var::image_angle, code.BuiltinReal(var::direction));
        code.Line(6);
        const double direction = code.BuiltinReal(var::direction);
        code.Run(ksl_Script_projectile_spawn, MuzzleX(code, 32, direction), MuzzleY(code, 32, direction),
                 kind.shotSpeed, direction);
    }
    code.Line(8);
    // Aiming happens only between bursts; during one, the sweep alone moves the barrel.
    if (Real_Equal(code.Real(slot::fire), 0)) {
        code.Line(9);
        if (code.Call(fn::instance_exists, obj::obj_gelShape_2).True())
            code.Run(ksl_Script_nearest_player_softhard);
        else
            code.Run(ksl_Script_nearest_player);
        code.Line(12);
        // With no body the target's position reads as (0, 0).
        code.Run(ksl_Script_turn_towards_direction, DirectionTo(code, code.Real(slot::player)), 4);
    }
    code.Line(14);
    // Copied before Fade changes `alpha`, so a change shows one step later.
    code.SetBuiltin(var::image_alpha, code.Real(slot::alpha));
    code.Line(15);
    Fade(code, slot::alpha, 0.01, 0.02);
    code.Line(17);
    code.Call(fn::event_inherited);
}

void EvenShotDraw(GameCode& code)
{
    code.Line(1);
    if (!code.True(slot::draw) || StateIs("complete")) return;
    code.Line(2);
    // The drawing alpha is shared by all drawing, so it is set here instead of relying on what was
    // drawn before.
    code.Call(fn::draw_set_alpha, 1);
    code.Line(3);
    DrawBodyAndBarrel(code, code.BuiltinReal(var::x), code.BuiltinReal(var::y));
}

}  // namespace turret_code
