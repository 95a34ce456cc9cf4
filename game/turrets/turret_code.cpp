/*
 * Supplies the small operations turret events are built from: asking the game state, measuring to
 * a target, placing points around the turret, setting alarms, fading and drawing. The helpers keep
 * no state of their own; they work on the instance inside `code` and on the game's global
 * variables.
 */
#include "game/turrets/turret_code.h"

#include "core/value_convert.h"
#include "core/variable_access.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"

namespace turret_code {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;

bool StateIs(const char* word) { return Cell_TextIs(Global_Cell(global_slot::gameState), word); }

// The palette lies in consecutive global slots, so position 3 reads the slot three after
// first_colour.
double Colour(int32_t position) { return Global_Real(global_slot::first_colour + position); }

bool TargetExists(GameCode& code, double target) { return code.Call(fn::instance_exists, target).True(); }

// Reads the target directly without asking whether it exists; callers holding an uncertain id test
// TargetExists first.
double TargetX(double target) { return Target_GetBuiltin(target, var::x).Real(); }
double TargetY(double target) { return Target_GetBuiltin(target, var::y).Real(); }

double DirectionTo(GameCode& code, double target)
{
    return code
        .Call(fn::point_direction, code.BuiltinReal(var::x), code.BuiltinReal(var::y), TargetX(target), TargetY(target))
        .Real();
}

double DistanceTo(GameCode& code, double target)
{
    return code
        .Call(fn::point_distance, code.BuiltinReal(var::x), code.BuiltinReal(var::y), TargetX(target), TargetY(target))
        .Real();
}

// A point `length` pixels from the turret's centre at `angle` degrees. Length 32 at angle 90 gives
// the same x and a y 32 smaller, because y grows downwards.
double MuzzleX(GameCode& code, double length, double angle)
{
    return code.BuiltinReal(var::x) + code.Call(fn::lengthdir_x, length, angle).Real();
}

double MuzzleY(GameCode& code, double length, double angle)
{
    return code.BuiltinReal(var::y) + code.Call(fn::lengthdir_y, length, angle).Real();
}

// `alarm` is a built-in array, and Element picks the entry to set.
void SetAlarm(GameCode& code, int32_t alarm, double steps) { code.SetBuiltin(var::alarm, steps, Element(alarm)); }

double RoomSpeed(GameCode& code) { return code.BuiltinReal(var::room_speed); }

void ShortShake(GameCode& code)
{
    code.Set(slot::f, code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                game_object::obj_screenShake)
                          .value);
    const ScriptValue six = ScriptValue::MakeReal(6.0);
    // Written after the shaker's creation, so 6 steps replaces any alarm 0 its Create has set.
    // This setter takes an integer id and a pointer to the value, hence the truncation and the
    // local.
    Variable_SetOnTarget(Real_TruncateToInt32(code.Real(slot::f)), var::alarm.id, Element(0), &six);
    Target_SetReal(code.Real(slot::f), slot::shakeAmt, 2.0);
}

// Both tests can hold in one run: with rise 0.01 and fall 0.02, a complete turret goes from 1 to
// 0.98, then loses a net 0.01 a run. The alpha is not clamped at 0.
void Fade(GameCode& code, int32_t alphaSlot, double rise, double fall)
{
    if (Real_Less(code.Real(alphaSlot), 1)) code.Set(alphaSlot, code.Real(alphaSlot) + rise);
    if (StateIs("complete")) code.Set(alphaSlot, code.Real(alphaSlot) - fall);
}

// Uses the alpha already in force, so callers set it first. The disc comes before the barrel,
// which would otherwise be covered.
void DrawBodyAndBarrel(GameCode& code, double fromX, double fromY)
{
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    const double direction = code.BuiltinReal(var::direction);
    code.Call(fn::draw_set_colour, Colour(palette::turretBaseColor));
    code.Call(fn::draw_circle, x, y, 32, false);
    code.Call(fn::draw_set_colour, Colour(palette::turretColor));
    code.Call(fn::draw_line_width, fromX, fromY, MuzzleX(code, 32, direction), MuzzleY(code, 32, direction), 10);
}

}  // namespace turret_code
