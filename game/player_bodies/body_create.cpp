// body_create: the complete starting state of a single-circle body (radius 4, growth 1 a step,
// shrinking and dying away by 2.2, shrinking 8 steps after the first active step, dying two
// seconds in), with its own countdowns cleared and its motion stopped. Position, alpha and owner
// are kept.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/puff_scripts.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;

constexpr double kWhite = 16777215.0;

}  // namespace

namespace player_bodies {

bool CountdownDue(GameCode& code, int32_t alarmSlot)
{
    const ScriptValue& countdown = code.Var(alarmSlot);
    const bool number = countdown.Is(ValueKind::Real) || countdown.Is(ValueKind::Int32) || countdown.Is(ValueKind::Int64);
    return number && Real_Equal(Cell_Real(countdown), code.Real(slot::count));
}

void Fling(GameCode& code, double reach)
{
    code.SetBuiltin(var::vspeed, code.Call(fn::random_range, -reach, reach).Real());
    code.SetBuiltin(var::hspeed, code.Call(fn::random_range, -reach, reach).Real());
}

}  // namespace player_bodies

void ksl_Script_body_create(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_body_create");
    code.Line(1);
    code.Set(slot::charge, 4.0);
    code.Line(2);
    code.Set(slot::chargeAmount, 1.0);
    code.Line(3);
    code.Set(slot::negCharge, -2.2);
    code.Line(4);
    code.Set(slot::shrink, 0.0);
    code.Line(5);
    code.Set(slot::shrinkTrigger, 0.0);
    code.Line(6);
    code.Set(slot::randomDir, 0.0);
    code.Line(7);
    code.Set(slot::dying, 0.0);
    code.Line(8);
    code.Set(slot::dyingCharge, -2.2);
    code.Line(9);
    code.Set(slot::count, 0.0);
    code.Line(10);
    code.Set(slot::alarm0Time, 8.0);
    code.Line(11);
    code.Set(slot::alarm0, -1.0);
    code.Line(12);
    code.Set(slot::alarm2, code.BuiltinReal(var::room_speed) * 2.0);
    code.Line(13);
    code.Set(slot::alarm3, -1.0);
    code.Line(14);
    code.Set(slot::color, kWhite);
    code.Line(15);
    code.Set(slot::player_dead, 0.0);
    code.Line(16);
    code.Set(slot::active, 1.0);
    code.Line(17);
    code.SetBuiltin(var::vspeed, 0.0);
    code.Line(18);
    code.SetBuiltin(var::hspeed, 0.0);
}
