/*
 * Provides the common parts of turrets that spin and fire on a clock. Creation is split in two so
 * that a caller's own step can run once the barrel is set but before the fade starts at 0.
 * Afterwards `direction`, `alpha` and `draw` link the stepping code to the drawing.
 */
#include "game/turrets/spin_trail_code.h"

#include "game/foundation/instance_slots.h"
#include "game/turrets/turret_code.h"

namespace turret_code {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;

void SpinTrailCreateStart(GameCode& code)
{
    code.Line(1);
    SetAlarm(code, 0, RoomSpeed(code) * 2);
    code.Line(2);
    SetAlarm(code, 1, RoomSpeed(code) * 15);
    code.Line(3);
    code.Set(slot::ang, code.Call(fn::random, 360).value);
    code.SetBuiltin(var::direction, code.Real(slot::ang));
}

void SpinTrailCreateEnd(GameCode& code)
{
    code.Line(5);
    code.Set(slot::alpha, 0.0);
    code.Set(slot::draw, 1.0);
}

// Alarm 0 runs once per setting, so each volley has to call this again to keep the clock going.
void NextVolley(GameCode& code, double seconds) { SetAlarm(code, 0, RoomSpeed(code) * seconds); }

void SpinTrailTurnAndFade(GameCode& code, double turn)
{
    code.Line(10);
    // The angle is not wrapped here; a negative turn spins the other way.
    code.SetBuiltin(var::direction, code.BuiltinReal(var::direction) + turn);
    code.Line(11);
    Fade(code, slot::alpha, 0.02, 0.04);
}

void SpinTrailDraw(GameCode& code, bool twoBarrels)
{
    code.Line(1);
    if (!code.True(slot::draw) || StateIs("complete")) return;
    code.Line(2);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(3);
    const double direction = code.BuiltinReal(var::direction);
    // With two barrels the line starts on the opposite rim and runs 64 pixels through the centre;
    // otherwise it starts at the centre and is 32 long.
    if (twoBarrels)
        DrawBodyAndBarrel(code, MuzzleX(code, 32, direction - 180), MuzzleY(code, 32, direction - 180));
    else
        DrawBodyAndBarrel(code, code.BuiltinReal(var::x), code.BuiltinReal(var::y));
}

void HideUntilChecked(GameCode& code)
{
    code.Line(1);
    // SpinTrailDraw then draws nothing until other code sets `draw` again.
    code.Set(slot::draw, 0.0);
}

}  // namespace turret_code
