// The step of a single-circle body (body_control) and its own countdowns (body_alarms): it grows,
// shrinks once alarm0 comes due, dies away once alarm2 does, removes itself below radius 0.1,
// jitters once a 1-in-51 draw hits, and is flung apart when the game is lost or its owner is
// stunned. The two wall contact scripts of the layered walls have no statements.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/puff_scripts.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
using player_bodies::Fling;

constexpr double kCountWrapAbove = 1000.0;
constexpr double kCountWrapTo = 100.0;
constexpr double kGoneCharge = 0.1;
constexpr double kParked = -200.0;
constexpr double kJitterBound = 50.0;
constexpr double kJitter = 0.5;
constexpr double kBurst = 10.0;
constexpr double kStunShake = 2.0;

// A variable of the body's owner. An ID of 0 names no owner (the empty body's own set-up gives it
// 0 and nothing gives it another), so it reads 0 like an owner that is gone.
double Owner(GameCode& code, int32_t variable)
{
    const double owner = code.Real(slot::ID);
    return Real_IsZero(owner) ? 0.0 : Target_Real(owner, variable);
}

}  // namespace

void ksl_Script_body_control(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_body_control");
    code.Line(1);
    if (Real_Above(code.Real(slot::count), kCountWrapAbove)) code.Set(slot::count, kCountWrapTo);
    code.Line(2);
    code.Set(slot::count, code.Real(slot::count) + 1.0);
    code.Line(3);
    if (Real_Less(code.Real(slot::charge), kGoneCharge) && Real_Equal(code.Real(slot::active), 1.0)) {
        code.Line(4);
        code.Call(fn::instance_destroy);
        code.SetBuiltin(var::x, kParked);
        code.SetBuiltin(var::y, kParked);
        code.Set(slot::active, 0.0);
    }
    code.Line(5);
    if (!code.True(slot::active)) return;
    code.Line(6);
    if (Real_Equal(code.Call(fn::irandom, kJitterBound).Real(), kJitterBound)) code.Set(slot::randomDir, 1.0);
    code.Line(7);
    if (Real_Equal(code.Real(slot::shrink), 1.0)) code.Set(slot::charge, code.Real(slot::charge) + code.Real(slot::negCharge));
    code.Line(8);
    code.Set(slot::charge, code.Real(slot::charge) + code.Real(slot::chargeAmount));
    code.Line(9);
    if (!code.True(slot::shrinkTrigger)) {
        code.Set(slot::alarm0, code.Real(slot::alarm0Time) + code.Real(slot::count));
        code.Set(slot::shrinkTrigger, 1.0);
    }
    code.Line(10);
    if (Real_Equal(code.Real(slot::dying), 1.0)) code.Set(slot::charge, code.Real(slot::charge) + code.Real(slot::dyingCharge));
    code.Line(11);
    if (Real_Equal(code.Real(slot::randomDir), 1.0)) Fling(code, kJitter);
    code.Line(12);
    if (Cell_TextIs(Global_Cell(global::gameState), "dead") && !code.True(slot::player_dead)) {
        Fling(code, kBurst);
        code.Set(slot::player_dead, 1.0);
    }
    code.Line(13);
    if (Real_IsTrue(Owner(code, slot::stun)) && !code.True(slot::player_dead)) {
        Fling(code, kBurst);
        code.Line(14);
        if (Real_Less(Owner(code, slot::life), 1.0)) code.Set(slot::player_dead, 1.0);
    }
    code.Line(15);
    if (Real_IsTrue(Owner(code, slot::stun)) && Real_Above(Owner(code, slot::life), 0.0)) Fling(code, kStunShake);
}

void ksl_Script_body_alarms(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_body_alarms");
    code.Line(1);
    if (player_bodies::CountdownDue(code, slot::alarm0)) code.Set(slot::shrink, 1.0);
    code.Line(2);
    if (player_bodies::CountdownDue(code, slot::alarm2)) code.Set(slot::dying, 1.0);
    code.Line(3);
    if (player_bodies::CountdownDue(code, slot::alarm3)) code.Run(ksl_Script_body_create);
}

namespace player_bodies {

void body_collision_wallParent_layers(CInstance*, CInstance*, ScriptValue&, int32_t, ScriptValue**) {}

void body_collision_wallParent_multi(CInstance*, CInstance*, ScriptValue&, int32_t, ScriptValue**) {}

}  // namespace player_bodies
