/*
 * Sets up, steps and draws a turret that fires bursts from one barrel. SpinBurstCreate gives the
 * instance its angle, fade and counters; the caller's step then turns the barrel and drives
 * `count` and `burst`, which SpinBurstStepEnd reads to decide on a shot. Drawing and firing share
 * `direction`, so bullets leave where the barrel points.
 */
#include "game/turrets/spin_burst_code.h"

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

void SpinBurstCreate(GameCode& code, bool ownRate)
{
    code.Line(1);
    SetAlarm(code, 0, RoomSpeed(code) * 2);
    code.Line(2);
    code.Set(slot::draw, 1.0);
    code.Line(3);
    code.Set(slot::ang, code.Call(fn::random, 360).value);
    code.SetBuiltin(var::direction, code.Real(slot::ang));
    code.SetBuiltin(var::image_angle, code.Real(slot::ang));
    // The mask's angle trails the barrel: a start of 90 gives direction 90 and image_angle 65.
    code.SetBuiltin(var::image_angle, code.BuiltinReal(var::image_angle) - 25);
    code.Line(4);
    code.Set(slot::alpha, 0.0);
    code.SetBuiltin(var::image_speed, 0);
    code.Line(5);
    // Without ownRate, count_var and rot_speed are left untouched for the caller to supply, while
    // `count` and `burst` start at 0 either way.
    if (ownRate) code.Set(slot::count_var, 2.0);
    code.Set(slot::count, 0.0);
    if (ownRate) code.Set(slot::rot_speed, 0.5);
    code.Set(slot::burst, 0.0);
    code.Line(6);
    const double x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y);
    code.Call(fn::instance_create, x, y + 16, obj::obj_flashCircle);
    code.Call(fn::instance_create, x, y + 16, obj::obj_bulletCircle);
}

void BarrelShot(GameCode& code)
{
    // The 32 pixels equal the barrel length in DrawBodyAndBarrel, so the bullet appears at the
    // drawn tip.
    const double direction = code.BuiltinReal(var::direction);
    code.Run(ksl_Script_projectile_spawn, MuzzleX(code, 32, direction), MuzzleY(code, 32, direction), 0.75,
             direction);
}

void SpinBurstStepEnd(GameCode& code)
{
    code.Line(6);
    // Below 1 this rise also runs while complete, so the fade out loses a net 0.01 a run, not
    // 0.02.
    if (Real_Less(code.Real(slot::alpha), 1)) code.Set(slot::alpha, code.Real(slot::alpha) + 0.01);
    code.Line(7);
    if (StateIs("complete")) code.Set(slot::alpha, code.Real(slot::alpha) - 0.02);
    code.Line(8);
    // `count` is not advanced here, so the caller must do that before this call, or the same count
    // would be tested again.
    if (StateIs("active") && Real_Equal(code.Real(slot::burst), 1) && enemy_code::ModZero(code.Real(slot::count), 3))
        BarrelShot(code);
    code.Line(9);
    code.Run(ksl_Script_draw_check_boundaries);
}

void SpinBurstDraw(GameCode& code)
{
    code.Line(1);
    if (!code.True(slot::draw) || StateIs("complete")) return;
    code.Line(2);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(3);
    DrawBodyAndBarrel(code, code.BuiltinReal(var::x), code.BuiltinReal(var::y));
}

}  // namespace turret_code
