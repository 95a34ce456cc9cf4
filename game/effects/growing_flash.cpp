/*
 * Runs a square flash whose state lives in the instance's own slots. Start sets the base size,
 * zero growth, the rate and the limit; each growth step then adds the rate, and the instance is
 * destroyed once the growth passes the limit.
 */
#include "game/effects/growing_flash.h"

#include "game/effects/effect_code.h"
#include "game/foundation/instance_slots.h"

namespace growing_flash {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;

void Start(GameCode& code, const Growth& growth)
{
    code.Set(slot::size, growth.size);
    code.Set(slot::grow, 0.0);
    code.Set(slot::growRate, growth.rate);
    code.Set(slot::growMax, growth.max);
}

void Drift(GameCode& code, double low, double high)
{
    code.Set(slot::lowRange, low);
    code.Set(slot::highRange, high);
    // Two separate draws, so the horizontal and vertical speeds differ in general.
    code.SetBuiltin(var::hspeed, effect_code::Random(code, code.Real(slot::lowRange), code.Real(slot::highRange)));
    code.SetBuiltin(var::vspeed, effect_code::Random(code, code.Real(slot::lowRange), code.Real(slot::highRange)));
}

void Grow(GameCode& code, int32_t grow, int32_t rate) { code.Set(grow, code.Real(grow) + code.Real(rate)); }

void EndOncePast(GameCode& code, int32_t grow, int32_t max)
{
    // The limit itself is still allowed: growing by 2 towards 10, the instance survives at 10 and
    // ends at 12.
    if (Real_Above(code.Real(grow), code.Real(max))) code.Call(fn::instance_destroy);
}

void GrowAndEndOncePast(GameCode& code, int32_t line)
{
    code.Line(line);
    Grow(code);
    code.Line(line + 1);
    EndOncePast(code);
}

void DrawSquare(GameCode& code, const ScriptValue& colour, int32_t line)
{
    code.Line(line);
    code.Call(fn::draw_set_colour, colour);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(line + 1);
    // Half the side, so size 4 with grow 6 spans 20 units, centred on the instance.
    const double half = code.Real(slot::size) + code.Real(slot::grow);
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Call(fn::draw_rectangle, x - half, y - half, x + half, y + half, false);
}

}  // namespace growing_flash
