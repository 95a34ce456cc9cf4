// The second player's single-circle bodies: body2 (parked off the room when spent, kept as an
// instance, growing faster while flung by a stun) and body22 (destroyed when spent, flung again
// once its stun clears). They grow by 0.5, shrink by 1.1 from 15 steps after their first step
// and are flung by the second player's stun as well as by a lost game.
#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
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

// Drives a body's charge through create, control and alarm scripts that share the instance's
// slots. Control runs the same charge steps for both bodies and takes a Variant for the places
// where they differ. The alarms script turns due countdowns into the shrink and dying flags, which
// a later control pass reads to pull the charge down. The stun, randomDir and player_dead flags
// decide when Fling is called and stop a single event from flinging the body again in each pass.
constexpr double kWhite = 16777215.0;
constexpr double kCountWrapAbove = 1000.0;
constexpr double kCountWrapTo = 100.0;
constexpr double kGoneCharge = 0.1;
constexpr double kParked = -200.0;
constexpr double kJitterBound = 50.0;
constexpr double kJitter = 0.5;
constexpr double kBurst = 10.0;
constexpr double kStunGrowth = 0.2;

// Body2 alone gets the extra growth while stunned, Body22 alone is destroyed when spent, and the
// two call their flings in a different order.
enum class Variant { Body2, Body22 };

// The set-up of body2 and body22; the art set-up keeps the blob's stun and speeds.
void SetUp(GameCode& code, bool keepMotion)
{
    code.Line(1);
    code.Set(slot::charge, 4.0);
    code.Set(slot::chargeAmount, 0.5);
    // This is added on top of chargeAmount, so a shrinking body changes by 0.5 - 1.1 = -0.6 a
    // pass, and by -1.7 once dying adds its own -1.1.
    code.Set(slot::negCharge, -1.1);
    code.Line(2);
    code.Set(slot::shrink, 0.0);
    code.Set(slot::shrinkTrigger, 0.0);
    code.Set(slot::randomDir, 0.0);
    code.Set(slot::dying, 0.0);
    code.Set(slot::dyingCharge, -1.1);
    code.Line(3);
    code.Set(slot::count, 0.0);
    code.Set(slot::alarm0Time, 15.0);
    code.Set(slot::alarm0, -1.0);
    code.Set(slot::alarm2, code.BuiltinReal(var::room_speed) * 2.0);
    code.Set(slot::alarm3, -1.0);
    code.Line(4);
    code.Set(slot::color, kWhite);
    code.Set(slot::player_dead, 0.0);
    code.Set(slot::active, 1.0);
    // player_dead has been cleared by now even when motion is kept, so a body set up again during
    // a lost game can be flung once more by DeathFling.
    if (keepMotion) return;
    code.Line(5);
    code.SetBuiltin(var::vspeed, 0.0);
    code.SetBuiltin(var::hspeed, 0.0);
    code.Set(slot::stun, 0.0);
}

// The second player's stun (of obj_player2 or the hard body); 0 when there is none.
void StunFling(GameCode& code)
{
    code.Line(20);
    const double secondStun = Target_Real(game_object::obj_player2, slot::stun);
    // The stun is truncated, so 0.9 counts as none. The body's own stun flag limits this to one
    // fling until that flag is cleared.
    if (Real_TruncateToInt32(secondStun) > 0 && !code.True(slot::stun)) {
        Fling(code, kBurst);
        code.Set(slot::stun, 1.0);
        code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed), Element(4));
    }
}

void Jitter(GameCode& code)
{
    code.Line(21);
    // Control sets randomDir and only SetUp clears it, so once drawn the small fling repeats on
    // each active pass.
    if (Real_Equal(code.Real(slot::randomDir), 1.0)) Fling(code, kJitter);
}

void DeathFling(GameCode& code)
{
    code.Line(22);
    if (Cell_TextIs(Global_Cell(global::gameState), "dead") && !code.True(slot::player_dead)) {
        Fling(code, kBurst);
        code.Set(slot::player_dead, 1.0);
    }
}

void Control(GameCode& code, Variant variant)
{
    code.Line(1);
    code.Set(slot::count, code.Real(slot::count) + 1.0);
    // A count of 1000 stands, and 1001 becomes 100 rather than 0.
    if (Real_Above(code.Real(slot::count), kCountWrapAbove)) code.Set(slot::count, kCountWrapTo);
    code.Line(2);
    // The test comes before this pass changes the charge, so a charge that falls under 0.1 is
    // acted on in the next pass. Requiring active keeps a parked body from being parked again.
    if (Real_Less(code.Real(slot::charge), kGoneCharge) && Real_TruncateToInt32(code.Real(slot::active)) > 0) {
        // Destroying the instance does not leave the script, so the lines below still run and the
        // cleared active flag ends the pass.
        if (variant == Variant::Body22) code.Call(fn::instance_destroy);
        code.SetBuiltin(var::x, kParked);
        code.SetBuiltin(var::y, kParked);
        code.Set(slot::active, 0.0);
    }
    code.Line(3);
    if (!code.True(slot::active)) return;
    code.Line(4);
    // irandom includes its upper bound, so this is a chance of 1 in 51 on each pass.
    if (Real_Equal(code.Call(fn::irandom, kJitterBound).Real(), kJitterBound)) code.Set(slot::randomDir, 1.0);
    code.Line(5);
    if (Real_Equal(code.Real(slot::shrink), 1.0)) code.Set(slot::charge, code.Real(slot::charge) + code.Real(slot::negCharge));
    code.Line(6);
    // The flag is read before StunFling can set it below, so the growth of 0.5 + 0.2 = 0.7 starts
    // on the pass after the fling.
    const bool stunBonus = variant == Variant::Body2 && code.True(slot::stun);
    code.Set(slot::charge, code.Real(slot::charge) + code.Real(slot::chargeAmount) + (stunBonus ? kStunGrowth : 0.0));
    code.Line(7);
    if (!code.True(slot::shrinkTrigger)) {
        // On the first pass count has already gone from 0 to 1, so alarm0 becomes 15 + 1 = 16.
        // shrinkTrigger keeps later passes from restarting the countdown.
        code.Set(slot::alarm0, code.Real(slot::alarm0Time) + code.Real(slot::count));
        code.Set(slot::shrinkTrigger, 1.0);
    }
    code.Line(8);
    if (Real_Equal(code.Real(slot::dying), 1.0)) code.Set(slot::charge, code.Real(slot::charge) + code.Real(slot::dyingCharge));
    // Several flings can fall due in one pass, so merging these branches would change the sequence
    // of Fling calls for one of the bodies.
    if (variant == Variant::Body2) {
        StunFling(code);
        Jitter(code);
        DeathFling(code);
    } else {
        Jitter(code);
        DeathFling(code);
        StunFling(code);
    }
}

}  // namespace

void ksl_Script_body2_create(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_body2_create");
    SetUp(code, false);
}

void ksl_Script_body22_create(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_body22_create");
    SetUp(code, false);
}

void ksl_Script_body2_art_create(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_body2_art_create");
    SetUp(code, true);
}

void ksl_Script_body2_control(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_body2_control");
    Control(code, Variant::Body2);
}

void ksl_Script_body22_control(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_body22_control");
    Control(code, Variant::Body22);
}

void ksl_Script_body2_alarms(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_body2_alarms");
    code.Line(1);
    // The alarm only raises a flag; the charge itself drops in Control, once for each pass while
    // shrink stays 1.
    if (player_bodies::CountdownDue(code, slot::alarm0)) code.Set(slot::shrink, 1.0);
    code.Line(2);
    if (player_bodies::CountdownDue(code, slot::alarm2)) code.Set(slot::dying, 1.0);
    code.Line(3);
    if (player_bodies::CountdownDue(code, slot::alarm3)) code.Run(ksl_Script_body_create);
}
