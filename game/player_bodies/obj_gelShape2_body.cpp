// obj_gelShape2_body: the art disc as a trail collider (a child of obj_body2) in the hard body's
// colour. Its shrink timing runs on its own countdowns (body2_alarms), its step runs twice a frame
// outside 120-step rooms, and it scatters once when stunned and once when the game is lost. Its
// alarm 3 sets it going again where it is. Nothing in the game makes one.
#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/art_body.h"
#include "game/player_bodies/body_access.h"
#include "game/player_bodies/puff_scripts.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace pb = player_bodies;

constexpr double kWhite = 16777215.0;
constexpr double kGoneCharge = 0.1;
constexpr double kParked = -200.0;
constexpr double kDriftChance = 50.0;
constexpr double kBlendSubtract = 3.0;

// True only when active equals 1; the step's main block merely needs it to count as true.
bool ExactlyActive(GameCode& code) { return code.Call(fn::action_if_variable, code.Var(slot::active), 1, 0).True(); }

}  // namespace

void ksl_Object_obj_gelShape2_body_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelShape2_body_Create_0");
    // Same timing as obj_body_art, but only the first half of the shared set-up is used. The rest
    // is set below, because the colour differs and there are extra fields.
    pb::ArtSetUp(code, {0.5, -1.1, 5.0, 15.0});
    code.Line(7);
    // The step stores these as values of count at which they fall due. Count starts at 0 and only
    // rises or wraps to a positive value, so -1 lies outside its range.
    code.Set(slot::alarm1, -1.0);
    code.Set(slot::alarm0, -1.0);
    code.Line(8);
    code.Set(slot::color, pb::Player3Colour());
    code.Set(slot::blend_mode, 0.0);
    code.Set(slot::dead, 0.0);
    code.Set(slot::player_dead, 0.0);
    // Passed unchanged to draw_set_blend_mode, where 0 is normal blending.
    code.Set(slot::mode, 0.0);
    code.Line(9);
    code.Set(slot::rand, code.Call(fn::ceil, code.Call(fn::random, 5)).value);
    code.Line(10);
    code.Set(slot::active, 1.0);
    code.Set(slot::stun, 0.0);
    code.Set(slot::stun_lock, 0.0);
}

void ksl_Object_obj_gelShape2_body_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelShape2_body_Alarm_0");
    code.Line(1);
    // The step arms the alarm0 field for this, not the built-in alarm 0.
    code.Set(slot::shrink, 1.0);
}

void ksl_Object_obj_gelShape2_body_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelShape2_body_Alarm_1");
    code.Line(1);
    // Unlike the art discs' alarm 1, this one does not destroy the instance. It stays parked and
    // inactive, the draw returns at once, and alarm 3 can set it going again.
    code.Set(slot::active, 0.0);
    code.SetBuiltin(var::x, kParked);
    code.SetBuiltin(var::y, kParked);
}

void ksl_Object_obj_gelShape2_body_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelShape2_body_Alarm_2");
    code.Line(1);
    code.Set(slot::dying, 1.0);
}

// The reset keeps charge, the countdowns, mode, stun, stun_lock and the position.
void ksl_Object_obj_gelShape2_body_Alarm_3(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelShape2_body_Alarm_3");
    code.Line(1);
    // These rates and the two times further down repeat the numbers Create hands to ArtSetUp, so a
    // change of timing has to be made in both places.
    code.Set(slot::chargeAmount, 0.5);
    code.Set(slot::negCharge, -1.1);
    code.Set(slot::shrink, 0.0);
    // Clearing the latch lets the next active step arm the shrink countdown again.
    code.Set(slot::shrinkTrigger, 0.0);
    code.Set(slot::randomDir, 0.0);
    code.Line(2);
    code.Set(slot::randomSpeed, code.Call(fn::random_range, 16, 32).value);
    code.Line(3);
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 2.0, Element(2));
    code.Line(4);
    code.Set(slot::dying, 0.0);
    code.Set(slot::dyingCharge, -1.1);
    code.Set(slot::bulletMode, 0.0);
    code.Set(slot::count, 0.0);
    code.Set(slot::alarm1Time, 5.0);
    code.Set(slot::alarm0Time, 15.0);
    code.Line(5);
    // A restarted disc is white, not the hard body's colour that Create gives it.
    code.Set(slot::color, kWhite);
    code.Set(slot::dead, 0.0);
    // Lets the disc scatter again if the game is lost after the restart. As stun_lock is kept, a
    // disc already scattered by a stun does not do so a second time.
    code.Set(slot::player_dead, 0.0);
    code.Line(6);
    code.Set(slot::rand, code.Call(fn::ceil, code.Call(fn::random, 5)).value);
    code.Line(7);
    code.Set(slot::active, 1.0);
    // Stops any movement left from an earlier fling.
    code.SetBuiltin(var::vspeed, 0.0);
    code.SetBuiltin(var::hspeed, 0.0);
}

void ksl_Object_obj_gelShape2_body_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelShape2_body_Step_1");
    code.Line(1);
    // Runs before the normal step. Each pass adds 1 to count, so with two passes a frame a
    // countdown of 15 falls due after about eight frames.
    code.Run(ksl_Script_repeat_step);
}

void ksl_Object_obj_gelShape2_body_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelShape2_body_Step_0");
    code.Line(1);
    // Raised before the countdowns are handled or armed, so both use this step's number. On the
    // first step count is 1 and alarm0 becomes 16.
    code.Set(slot::count, code.Real(slot::count) + 1.0);
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    if (!Real_Less(code.Real(slot::count), roomSpeed * 15.0)) code.Set(slot::count, roomSpeed * 4.0);
    code.Line(2);
    // Active stays set here, so the rest of this step still runs for the destroyed disc.
    if (Real_Less(code.Real(slot::charge), kGoneCharge) && Real_TruncateToInt32(code.Real(slot::active)) >= 1)
        code.Call(fn::instance_destroy);
    code.Line(3);
    // Runs before the active block, so what it changes already counts in this step.
    code.Run(ksl_Script_body2_alarms);
    code.Line(4);
    if (code.True(slot::active)) {
        code.Line(5);
        if (Real_Equal(code.Real(slot::shrink), 1.0)) {
            code.Set(slot::charge, code.Real(slot::charge) + code.Real(slot::negCharge));
            // Moved ahead on every shrinking step, as the art discs do with the built-in alarm. At
            // count 20 it becomes 25.
            code.Set(slot::alarm1, code.Real(slot::count) + code.Real(slot::alarm1Time));
        }
        code.Line(6);
        code.Set(slot::charge, code.Real(slot::charge) + code.Real(slot::chargeAmount));
        code.Line(7);
        if (!code.True(slot::shrinkTrigger)) {
            code.Set(slot::alarm0, code.Real(slot::count) + code.Real(slot::alarm0Time));
            code.Set(slot::shrinkTrigger, 1.0);
        }
        code.Line(8);
        // Inside the active block, so a parked disc stops losing radius, whereas ArtStep applies
        // this to inactive discs too.
        if (Real_Equal(code.Real(slot::dying), 1.0)) code.Set(slot::charge, code.Real(slot::charge) + code.Real(slot::dyingCharge));
        code.Line(9);
        if (Real_Equal(code.Real(slot::randomDir), 1.0)) pb::Fling(code, 0.5);
        code.Line(10);
        if (Cell_TextIs(Global_Cell(global::gameState), "dead") && !code.True(slot::player_dead)) {
            pb::Fling(code, 10.0);
            code.Set(slot::player_dead, 1.0);
        }
        code.Line(11);
        // The value is cut to a whole number first, so 0.9 does not count as stunned. The lock
        // keeps a stun lasting many steps from flinging the disc on each of them.
        if (Real_TruncateToInt32(code.Real(slot::stun)) >= 1 && !code.True(slot::stun_lock)) {
            pb::Fling(code, 10.0);
            code.Set(slot::stun_lock, 1.0);
        }
    }
    code.Line(12);
    // The dice are rolled only while active is 1, so a parked disc uses up no random numbers and
    // cannot start to drift.
    if (ExactlyActive(code) && code.Call(fn::action_if_dice, kDriftChance).True()) code.Set(slot::randomDir, 1.0);
}

void ksl_Object_obj_gelShape2_body_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelShape2_body_Draw_0");
    code.Line(1);
    // Returns before touching any drawing state, so a parked disc changes neither colour, blend
    // mode nor alpha for others.
    if (!ExactlyActive(code)) return;
    code.Line(2);
    code.Call(fn::draw_set_colour, code.Var(slot::color));
    code.Call(fn::draw_set_blend_mode, code.Var(slot::mode));
    // Must follow the line above, whose mode it replaces in this room.
    if (Real_Equal(code.BuiltinReal(var::room), game_room::rooster)) code.Call(fn::draw_set_blend_mode, kBlendSubtract);
    code.Line(3);
    // The first head's stun; with no head it stays undefined, which the comparison reports.
    HeldValue headStun;
    if (code.Call(fn::instance_exists, game_object::obj_player).True())
        headStun = Target_Get(game_object::obj_player, slot::stun);
    // Alpha is set to full unless the head's stun is exactly 1. In that case the disc is drawn
    // with whatever alpha is already in force.
    if (!code.Call(fn::action_if_variable, headStun, 1, 0).True()) code.Call(fn::draw_set_alpha, 1);
    code.Line(4);
    pb::ArtDisc(code);
    code.Line(5);
    // Changes the shrink rates for later steps, not the disc just drawn.
    pb::ArtSlowWhenLost(code);
    code.Line(6);
    // Puts the shared blend mode back, since mode or the subtract setting would otherwise carry
    // over to later drawing.
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
}
