// The second body's steering: glued to the head in co-op games and where the tutorial locks it,
// otherwise steered away by the arrow keys or gamepad 0's right stick; released, it waits, flies
// back and re-attaches; stunned, it flies home and its stun ends once cooled down.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/body_access.h"
#include "game/player_bodies/input_codes.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace pb = player_bodies;

// ksl_Script_player2_movement picks one way to move per step, testing co-op, stun, the tutorial
// lock, gamepad and keyboard in that order. state and player_return_counter carry a release from
// step to step: steering sets free and resets the counter, WaitOrReturn counts up and then flies,
// and Reattach ends it. The flight uses the built-in speed, which keeps moving the instance by
// itself, so steering and arrival must set speed to 0.
constexpr double kCatchWhileWaiting = 32.0;
constexpr double kArrival = 4.0;
constexpr double kSnakeArrival = 2.0;
constexpr double kReturnSpeedFactor = 4.0;
constexpr double kParked = -2000.0;

double Head(GameCode& code) { return code.Real(slot::player); }
// Measured between bounding boxes, so it is 0 as soon as the two overlap.
double DistanceToHead(GameCode& code) { return code.Call(fn::distance_to_object, code.Var(slot::player)).Real(); }

// Snapped onto the head: "touchingPlayer", the wait reset, a return flight stopped.
void Reattach(GameCode& code)
{
    code.SetBuiltin(var::x, pb::TargetBuiltin(Head(code), var::x));
    code.SetBuiltin(var::y, pb::TargetBuiltin(Head(code), var::y));
    code.Set(slot::state, "touchingPlayer");
    code.Set(slot::player_return_counter, 0.0);
    code.SetBuiltin(var::speed, 0.0);
}

void FlyHome(GameCode& code)
{
    // Aims at the head's present position, so it must be called on each step to follow a moving
    // head. With moveSpeed 5 the body flies at 20.
    code.Call(fn::move_towards_point, pb::TargetBuiltin(Head(code), var::x), pb::TargetBuiltin(Head(code), var::y),
              code.Real(slot::moveSpeed) * kReturnSpeedFactor);
}

// The wait of a released body and its way back; `steered` is true while an arrow key moves it
// this step (the stick leaves it false).
void WaitOrReturn(GameCode& code, bool steered)
{
    const bool free = Cell_TextIs(code.Var(slot::state), "free");
    // With player_return_time 60 and the counter at 0, 60 calls wait and the 61st starts the
    // return. Without the steered test below, a key could not move the body off the head, as it
    // would be caught within 32.
    if (Real_Less(code.Real(slot::player_return_counter), code.Real(slot::player_return_time)) && free) {
        code.Set(slot::player_return_counter, code.Real(slot::player_return_counter) + 1.0);
        if (Real_Less(DistanceToHead(code), kCatchWhileWaiting) && !steered) Reattach(code);
        return;
    }
    if (Real_IsZero(Target_Real(Head(code), slot::snake))) {
        // A body that is not free takes the else branch, so an attached one is put back on the
        // head at each call.
        if (Real_Above(DistanceToHead(code), kArrival) && free && !steered)
            FlyHome(code);
        else
            Reattach(code);
    } else if (Real_Above(DistanceToHead(code), kSnakeArrival)) {
        // For a snake head the state is not looked at: even an attached body flies when more than
        // 2 away.
        FlyHome(code);
    } else {
        Reattach(code);
    }
}

bool KeyHeld(GameCode& code, int32_t key) { return code.Call(fn::keyboard_check, key).True(); }

}  // namespace

void ksl_Script_player2_movement(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_player2_movement");
    code.Line(1);
    // Tested before stun, so stun has no effect on co-op movement. Unlike Reattach, this copies
    // only the position and leaves state and speed alone.
    if (Cell_True(Global_Cell(global::coop_mode))) {
        code.Line(2);
        code.SetBuiltin(var::x, pb::TargetBuiltin(Head(code), var::x));
        code.SetBuiltin(var::y, pb::TargetBuiltin(Head(code), var::y));
        code.Line(3);
        code.Run(ksl_Script_body2_collision_controller);
        return;
    }
    code.Line(4);
    if (code.True(slot::stun)) {
        code.Line(5);
        code.Run(ksl_Script_player2_movement_stunned);
        return;
    }
    code.Line(6);
    // The room start sets it in the tutorial rooms that keep the second body on the first.
    if (Cell_True(Global_Cell(global::player_return_counter))) {
        code.Line(7);
        Reattach(code);
    } else if (code.Call(fn::gamepad_is_connected, 0).True()) {
        code.Line(8);
        code.Run(ksl_Script_player2_movement_stickcontrol);
    } else {
        code.Line(9);
        code.Run(ksl_Script_player2_keyboard_controls);
    }
    code.Line(10);
    code.Run(ksl_Script_body2_collision_controller);
}

void ksl_Script_player2_keyboard_controls(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_player2_keyboard_controls");
    code.Line(1);
    code.Set(slot::keyboard_use, 0.0);
    code.Set(slot::player, double(game_object::obj_player));
    code.Line(2);
    if (KeyHeld(code, pb::vk_left) || KeyHeld(code, pb::vk_right) || KeyHeld(code, pb::vk_up) || KeyHeld(code, pb::vk_down)) {
        code.Set(slot::state, "free");
        code.Set(slot::keyboard_use, 1.0);
        code.Set(slot::player_return_counter, 0.0);
    }
    code.Line(3);
    const bool steered = Real_Equal(code.Real(slot::keyboard_use), 1.0);
    // Stops a return flight, whose motion would otherwise add to the key steps.
    if (steered) code.SetBuiltin(var::speed, 0.0);
    code.Line(4);
    WaitOrReturn(code, steered);
    code.Line(5);
    // Scales the step by time: at room_speed 60, a dt_steady of 1/60 gives 1 and 1/30 gives 2.
    const double timeScale = code.BuiltinReal(var::room_speed) * Global_Real(global::dt_steady);
    code.Set(slot::_ms, code.Real(slot::moveSpeed));
    if (KeyHeld(code, pb::vk_shift) || KeyHeld(code, pb::vk_space)) code.Set(slot::_ms, code.Real(slot::moveSpeed) * 0.5);
    code.Line(6);
    // Runs with no arrow held too; then x and y stay as WaitOrReturn left them.
    code.Run(ksl_Script_keyboard_controls_movement, code.Builtin(var::x), code.Builtin(var::y),
             code.Real(slot::_ms) * timeScale, 0, 1);
}

void ksl_Script_player2_movement_stickcontrol(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_player2_movement_stickcontrol");
    const HeldValue pad(code.Var(slot::controller_id));
    code.Line(1);
    const double h = code.Call(fn::gamepad_axis_value, pad, pb::gp_axisrh).Real();
    const double v = code.Call(fn::gamepad_axis_value, pad, pb::gp_axisrv).Real();
    code.Set(slot::stickInput, code.Call(fn::point_distance, 0, 0, code.Call(fn::abs, h), code.Call(fn::abs, v)).value);
    code.Line(2);
    // Only a stick at rest lets the body wait and return.
    if (!Real_Above(code.Real(slot::stickInput), Global_Real(global::right_stick_deadzone))) {
        code.Line(3);
        WaitOrReturn(code, false);
        return;
    }
    code.Line(4);
    double slow = code.Call(fn::gamepad_button_value, pad, pb::gp_shoulderrb).Real() * code.Real(slot::moveSpeed) * 0.5;
    if (code.Call(fn::gamepad_button_check, 0, pb::gp_shoulderr).True()) slow = 1.0;
    code.Line(5);
    const double speed = code.Real(slot::moveSpeed) - slow;
    code.SetBuiltin(var::x, code.BuiltinReal(var::x) + code.Call(fn::gamepad_axis_value, pad, pb::gp_axisrh).Real() * speed);
    code.SetBuiltin(var::y, code.BuiltinReal(var::y) + code.Call(fn::gamepad_axis_value, pad, pb::gp_axisrv).Real() * speed);
    code.Line(6);
    // Releases the body as the arrow keys do: each pushed step restarts the wait and stops a
    // flight home.
    code.Set(slot::state, "free");
    code.SetBuiltin(var::speed, 0.0);
    code.Set(slot::keyboard_use, 0.0);
    code.Set(slot::player_return_counter, 0.0);
}

void ksl_Script_player2_movement_stunned(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_player2_movement_stunned");
    code.Line(1);
    // A stunned body does not wait; it flies at once and keeps its state until arrival.
    if (Real_Above(DistanceToHead(code), kSnakeArrival)) {
        code.Line(2);
        FlyHome(code);
    } else {
        code.Line(3);
        code.SetBuiltin(var::x, pb::TargetBuiltin(Head(code), var::x));
        code.SetBuiltin(var::y, pb::TargetBuiltin(Head(code), var::y));
        // Must come before the unstun call, which clears stun only in this state. If the cooldown
        // is not over, the body stays on the head, still stunned, and this branch repeats.
        code.Set(slot::state, "touchingPlayer");
        code.SetBuiltin(var::speed, 0.0);
        code.Line(4);
        code.Run(ksl_Script_player2_unstun);
        code.Line(5);
        code.Set(slot::player_return_counter, 0.0);
    }
    code.Line(6);
    // Parks the colliders on each stunned step, including the one that ends the stun.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::body_collider_max));
         code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const double collider = Cell_ElementReal(code.Var(slot::body_collider), Element(code.Real(slot::i)));
        pb::SetTargetBuiltin(collider, var::x, kParked);
        pb::SetTargetBuiltin(collider, var::y, kParked);
    }
}

void ksl_Script_player2_unstun(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_player2_unstun");
    code.Line(1);
    // Failing either test changes nothing, so a later call can still end the stun.
    if (!code.True(slot::stun_cooled_down) || !Real_Above(code.Real(slot::life), 0.0)) return;
    code.Line(2);
    if (Cell_TextIs(code.Var(slot::state), "touchingPlayer")) {
        code.Set(slot::stun, 0.0);
        code.Line(3);
        if (!Real_Equal(code.BuiltinReal(var::room), game_room::rooster)) {
            code.Set(slot::audio, code.Call(fn::audio_play_sound, game_sound::snd_filteryRamp, 0, 0).value);
            code.Call(fn::audio_sound_gain, code.Var(slot::audio), 0.5, 0);
        }
    }
    code.Line(4);
    // Makes the next stun wait for its own cooldown. The flag is cleared even when state is not
    // touchingPlayer, so the body must be attached before the call for stun to end.
    code.Set(slot::stun_cooled_down, 0.0);
}
