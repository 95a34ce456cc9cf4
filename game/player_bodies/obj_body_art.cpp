// obj_body_art: a short-lived disc in the second body's colour, left behind where it was made. It
// grows by 0.5 a step, shrinks from its 16th frame (alarm 0), is ended below radius 0.1 or when
// its shrinking stops re-arming alarm 1, drifts once a dice roll says so, scatters when the game
// is lost, and is flung by the gamepad's lower left shoulder (along the left stick) and second
// face button (against it).
#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/art_body.h"
#include "game/player_bodies/body_access.h"
#include "game/player_bodies/input_codes.h"
#include "game/player_bodies/puff_scripts.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace pb = player_bodies;

// A disc whose radius is below this counts as gone.
constexpr double kGoneCharge = 0.1;
constexpr double kParked = -200.0;
constexpr double kFlingFactor = 10.0;
constexpr double kDriftChance = 50.0;
constexpr double kBlendSubtract = 3.0;

// A gamepad fling: each axis times its own random factor below 10, negated for the second face
// button.
void GamepadFling(GameCode& code, double sign)
{
    // The two factors are rolled separately, so the fling scatters around the stick's direction
    // instead of following it exactly. An axis at 0.5 with a factor of 6 and sign -1 gives a speed
    // of -3. A centred stick gives 0 and stops the disc.
    code.Set(slot::i, code.Call(fn::random, kFlingFactor).value);
    code.Set(slot::j, code.Call(fn::random, kFlingFactor).value);
    code.SetBuiltin(var::vspeed, code.Call(fn::gamepad_axis_value, 0, pb::gp_axislv).Real() * sign * code.Real(slot::i));
    code.SetBuiltin(var::hspeed, code.Call(fn::gamepad_axis_value, 0, pb::gp_axislh).Real() * sign * code.Real(slot::j));
    code.Set(slot::bulletMode, 1.0);
}

}  // namespace

namespace player_bodies {

void ArtSetUp(GameCode& code, const ArtTiming& timing)
{
    // Shared first half of the Create events. It leaves color, dead, rand, player_dead and active
    // to ArtSetUpEnd or to the caller, and they must be set before the first step, which reads
    // active and player_dead.
    code.Line(1);
    code.Set(slot::charge, 4.0);
    code.Set(slot::chargeAmount, timing.chargeAmount);
    code.Set(slot::negCharge, timing.shrinkAmount);
    code.Line(2);
    code.Set(slot::shrink, 0.0);
    code.Set(slot::shrinkTrigger, 0.0);
    code.Set(slot::randomDir, 0.0);
    code.Line(3);
    code.Set(slot::randomSpeed, code.Call(fn::random_range, 16, 32).value);
    code.Line(4);
    // Counted in steps: at a room speed of 60 this is 120, about two seconds.
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 2.0, Element(2));
    code.Line(5);
    code.Set(slot::dying, 0.0);
    // Dying starts with the same rate as shrinking, so a disc doing both loses twice that amount a
    // step, less its growth.
    code.Set(slot::dyingCharge, timing.shrinkAmount);
    code.Set(slot::bulletMode, 0.0);
    code.Set(slot::count, 0.0);
    code.Line(6);
    code.Set(slot::alarm1Time, timing.alarm1Time);
    code.Set(slot::alarm0Time, timing.alarm0Time);
}

void ArtSetUpEnd(GameCode& code)
{
    code.Line(7);
    code.Set(slot::color, Player2Colour());
    code.Set(slot::dead, 0.0);
    code.Line(8);
    // Rounding up turns the roll into a whole number from 1 to 5, with 0 possible only if the roll
    // is exactly 0.
    code.Set(slot::rand, code.Call(fn::ceil, code.Call(fn::random, 5)).value);
    code.Line(9);
    code.Set(slot::player_dead, 0.0);
    code.Set(slot::active, 1.0);
}

void ArtStep(GameCode& code)
{
    code.Line(1);
    code.Set(slot::count, code.Real(slot::count) + 1.0);
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    // The age wraps back to four seconds, not to zero, so an old disc never looks newly made. At a
    // room speed of 60, 900 becomes 240.
    if (!Real_Less(code.Real(slot::count), roomSpeed * 15.0)) code.Set(slot::count, roomSpeed * 4.0);
    code.Line(2);
    // Tests the radius left by the previous step, before this step's growth and shrinking.
    if (Real_Less(code.Real(slot::charge), kGoneCharge) && Real_TruncateToInt32(code.Real(slot::active)) >= 1) {
        code.Call(fn::instance_destroy);
        code.SetBuiltin(var::x, kParked);
        code.SetBuiltin(var::y, kParked);
        // Destroying the instance does not leave this function. Clearing active is what makes the
        // block below be skipped; the dying, drift and lost-game parts still run.
        code.Set(slot::active, 0.0);
    }
    code.Line(3);
    if (code.True(slot::active)) {
        code.Line(4);
        if (Real_Equal(code.Real(slot::shrink), 1.0)) {
            code.Set(slot::charge, code.Real(slot::charge) + code.Real(slot::negCharge));
            // Pushed forward on every shrinking step, so with a time of 5 it can go off only after
            // about five frames without one.
            code.SetBuiltin(var::alarm, code.Real(slot::alarm1Time), Element(1));
        }
        code.Line(5);
        // Growth is never switched off. With 0.5 and -1.1 a shrinking disc loses 0.6 a step, going
        // from 11.5 to 10.9 on its first.
        code.Set(slot::charge, code.Real(slot::charge) + code.Real(slot::chargeAmount));
        code.Line(6);
        // The latch arms alarm 0 on the first active step only. Without it the alarm would be set
        // again every step and never run out.
        if (!code.True(slot::shrinkTrigger)) {
            code.SetBuiltin(var::alarm, code.Real(slot::alarm0Time), Element(0));
            code.Set(slot::shrinkTrigger, 1.0);
        }
        code.Line(7);
        if (code.Call(fn::gamepad_button_check_released, 0, gp_shoulderlb).True()) {
            GamepadFling(code, 1.0);
            code.Set(slot::chargeTrail, 0.0);
        }
        code.Line(8);
        // Comes after the release check, so if both happen in one step this fling's speeds replace
        // the other's. It also restarts the age count.
        if (code.Call(fn::gamepad_button_check_pressed, 0, gp_face2).True()) {
            GamepadFling(code, -1.0);
            code.Set(slot::count, 0.0);
        }
    }
    code.Line(9);
    // Outside the active block, so a dying disc keeps losing radius even when inactive.
    if (Real_Equal(code.Real(slot::dying), 1.0)) code.Set(slot::charge, code.Real(slot::charge) + code.Real(slot::dyingCharge));
    code.Line(10);
    // Repeats on every step once randomDir is set, unlike the one-time scatter below.
    if (Real_Equal(code.Real(slot::randomDir), 1.0)) Fling(code, 0.5);
    code.Line(11);
    // player_dead makes this happen once, although the game state may stay "dead" for many steps.
    if (Cell_TextIs(Global_Cell(global::gameState), "dead") && !code.True(slot::player_dead)) {
        Fling(code, 10.0);
        code.Set(slot::player_dead, 1.0);
    }
    code.Line(12);
    // A one in 50 chance each step, so about half the discs are drifting after 35 steps. ArtStep
    // never clears randomDir. As the roll comes last, the drift starts on the next step.
    if (code.Call(fn::action_if_dice, kDriftChance).True()) code.Set(slot::randomDir, 1.0);
}

void ArtDisc(GameCode& code)
{
    // The radius is charge, measured both ways from the centre: at (100, 50) with charge 5 the box
    // runs from (95, 45) to (105, 55).
    const double x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y), r = code.Real(slot::charge);
    code.Call(fn::action_draw_ellipse, x - r, y - r, x + r, y + r, 0);
}

void ArtSlowWhenLost(GameCode& code)
{
    if (!Cell_TextIs(Global_Cell(global::gameState), "dead")) return;
    // Called from the draw events, so the new rates count from the next step, and nothing here
    // puts the old ones back. With growth 0.5 the net shrink falls from 0.6 to 0.1 a step, so a
    // radius of 10 lasts about 100 steps instead of 17.
    code.Set(slot::dyingCharge, -0.1);
    code.Set(slot::negCharge, -0.6);
}

}  // namespace player_bodies

void ksl_Object_obj_body_art_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body_art_Create_0");
    pb::ArtSetUp(code, {0.5, -1.1, 5.0, 15.0});
    pb::ArtSetUpEnd(code);
}

void ksl_Object_obj_body_art_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body_art_Alarm_0");
    code.Line(1);
    code.Set(slot::shrink, 1.0);
}

void ksl_Object_obj_body_art_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body_art_Alarm_1");
    code.Line(1);
    // Also reached when ArtStep stops re-arming the alarm, whatever radius is left at that moment.
    code.Set(slot::active, 0.0);
    code.SetBuiltin(var::x, kParked);
    code.SetBuiltin(var::y, kParked);
    code.Line(2);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_body_art_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body_art_Alarm_2");
    code.Line(1);
    code.Set(slot::dying, 1.0);
}

void ksl_Object_obj_body_art_Alarm_3(CInstance*, CInstance*) {}

void ksl_Object_obj_body_art_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body_art_Step_0");
    pb::ArtStep(code);
}

void ksl_Object_obj_body_art_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body_art_Draw_0");
    code.Line(1);
    if (code.Call(fn::action_if_variable, code.Var(slot::active), 1, 0).True())
        code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
    else
        code.Call(fn::draw_set_alpha, 1);
    code.Line(2);
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_colour, code.Var(slot::color));
    code.Line(3);
    pb::ArtDisc(code);
    code.Line(4);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
    // Runs after the disc is drawn, so it sets the mode left for later drawing.
    if (Real_Equal(code.BuiltinReal(var::room), game_room::rooster)) code.Call(fn::draw_set_blend_mode, kBlendSubtract);
    code.Line(5);
    pb::ArtSlowWhenLost(code);
}
