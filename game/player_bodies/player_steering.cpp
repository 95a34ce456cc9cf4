// The first body's steering: the head moved by its gamepad's left stick (slowed by the right
// trigger or shoulder) or by W, A, S, D; the size of its trail's newest segment; its grid cell;
// and the clamps that keep it inside view 0 and the level's drawn boundary. Also the eight-way
// keyboard mover every body shares.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/body_access.h"
#include "game/player_bodies/input_codes.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace pb = player_bodies;

// Scripts act on the calling instance and pass results on through instance variables.
// ksl_Script_player_movement stores the stick reading, moves x and y, and then copies the position
// to the body_collision instance; without a connected gamepad it gives the key move to
// ksl_Script_keyboard_controls_movement. The clamps and the grid script work from whatever x and y
// hold when they run, so they belong after the move. The trail script writes a single charge
// entry, or makes the one-time change to snake bodies.
constexpr double kDiagonal = 0.7096;
constexpr double kAttachedCharge = 6.0;
constexpr double kFreeCharge = 4.0;
constexpr double kPushedInset = 32.0;

bool KeyHeld(GameCode& code, int32_t key) { return code.Call(fn::keyboard_check, key).True(); }

// `x` or `y` below limit (or above it when `above`): set to limit, and 32 inside the edge instead
// when a wall pushed the head this step, which clears the flag.
void ClampToBound(GameCode& code, const GameLinkName& axis, double limit, bool above, double inset)
{
    const double value = code.BuiltinReal(axis);
    // Inside the limit nothing is written and wall_collision stays set for a later clamp. With a
    // left bound of 100 and moveSpeed 5 the limit is 105 and the inset 132: x 103 becomes 105, or
    // 132 if the flag is set.
    if (above ? !Real_Above(value, limit) : !Real_Less(value, limit)) return;
    code.SetBuiltin(axis, limit);
    if (!code.True(slot::wall_collision)) return;
    code.SetBuiltin(axis, inset);
    // One push gives one inset: past a corner, the x clamp uses up the flag and the later y clamp
    // stops at its plain limit.
    code.Set(slot::wall_collision, 0.0);
}

}  // namespace

// Moves self by argument 2 along the held directions. Argument 3 turns on W, A, S, D and argument
// 4 the arrow keys; arguments 0 and 1 are not read. The head passes 1, 0 and the second body 0, 1,
// so both can share a keyboard.
void ksl_Script_keyboard_controls_movement(CInstance* self, CInstance* other, ScriptValue&, int32_t argumentCount,
                                           ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_keyboard_controls_movement");
    auto argument = [&](int32_t index) { return index < argumentCount ? Cell_Real(*arguments[index]) : 0.0; };
    code.Line(1);
    code.Set(slot::_move_speed, argument(2));
    // The flags live on the instance, so without this reset a key released since the last call
    // would still count as held.
    for (const int32_t flag : {slot::_up, slot::_down, slot::_left, slot::_right}) code.Set(flag, 0.0);
    code.Set(slot::_adj, 1.0);
    code.Set(slot::_adjvar, kDiagonal);
    code.Line(2);
    if (Real_IsTrue(argument(4))) {
        if (KeyHeld(code, pb::vk_left)) code.Set(slot::_left, 1.0);
        if (KeyHeld(code, pb::vk_right)) code.Set(slot::_right, 1.0);
        if (KeyHeld(code, pb::vk_up)) code.Set(slot::_up, 1.0);
        if (KeyHeld(code, pb::vk_down)) code.Set(slot::_down, 1.0);
    }
    code.Line(3);
    if (Real_IsTrue(argument(3))) {
        if (KeyHeld(code, pb::key_a)) code.Set(slot::_left, 1.0);
        if (KeyHeld(code, pb::key_d)) code.Set(slot::_right, 1.0);
        if (KeyHeld(code, pb::key_w)) code.Set(slot::_up, 1.0);
        if (KeyHeld(code, pb::key_s)) code.Set(slot::_down, 1.0);
    }
    auto held = [&](int32_t flag) { return Real_TruncateToInt32(code.Real(flag)) > 0; };
    // Opposite keys cancel: with left, right and up held, only up remains and the move is
    // straight, at full speed.
    const bool left = held(slot::_left) && !held(slot::_right);
    const bool right = held(slot::_right) && !held(slot::_left);
    const bool up = held(slot::_up) && !held(slot::_down);
    const bool down = held(slot::_down) && !held(slot::_up);
    code.Line(4);
    if (left) {
        // Both axes take the same factor, which keeps a diagonal about as long as a straight move:
        // speed 10 gives 7.096 per axis, about 10.04 in all.
        if (up || down) code.Set(slot::_adj, code.Real(slot::_adjvar));
        code.SetBuiltin(var::x, code.BuiltinReal(var::x) - code.Real(slot::_move_speed) * code.Real(slot::_adj));
    }
    code.Line(5);
    if (right) {
        if (up || down) code.Set(slot::_adj, code.Real(slot::_adjvar));
        code.SetBuiltin(var::x, code.BuiltinReal(var::x) + code.Real(slot::_move_speed) * code.Real(slot::_adj));
    }
    code.Line(6);
    if (up) {
        if (left || right) code.Set(slot::_adj, code.Real(slot::_adjvar));
        code.SetBuiltin(var::y, code.BuiltinReal(var::y) - code.Real(slot::_move_speed) * code.Real(slot::_adj));
    }
    code.Line(7);
    if (down) {
        if (left || right) code.Set(slot::_adj, code.Real(slot::_adjvar));
        code.SetBuiltin(var::y, code.BuiltinReal(var::y) + code.Real(slot::_move_speed) * code.Real(slot::_adj));
    }
}

void ksl_Script_player_movement(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_player_movement");
    const HeldValue pad(code.Var(slot::controller_id));
    code.Line(1);
    const double h = code.Call(fn::gamepad_axis_value, pad, pb::gp_axislh).Real();
    const double v = code.Call(fn::gamepad_axis_value, pad, pb::gp_axislv).Real();
    // The length of the stick vector, so the dead zone is round: h -0.6 and v 0.8 give 1.0.
    code.Set(slot::stickInput, code.Call(fn::point_distance, 0, 0, code.Call(fn::abs, h), code.Call(fn::abs, v)).value);
    code.Line(2);
    if (!code.Call(fn::gamepad_is_connected, pad).True()) {
        code.Line(3);
        double speed = code.Real(slot::moveSpeed);
        if (KeyHeld(code, pb::vk_space) || KeyHeld(code, pb::vk_shift)) speed = code.Real(slot::moveSpeed) * 0.5;
        code.Line(4);
        code.Run(ksl_Script_keyboard_controls_movement, code.Builtin(var::x), code.Builtin(var::y), speed, 1, 0);
    }
    code.Line(5);
    double slow = code.Call(fn::gamepad_button_value, pad, pb::gp_shoulderrb).Real();
    if (code.Call(fn::gamepad_button_check, 0, pb::gp_shoulderr).True()) slow = 1.0;
    code.Line(6);
    // Here slow is a fraction that takes off at most half of moveSpeed: with moveSpeed 8, a
    // half-pressed trigger gives 6 and the shoulder 4.
    const double speed = code.Real(slot::moveSpeed) - slow * code.Real(slot::moveSpeed) * 0.5;
    code.Set(slot::x_controller_input, code.Call(fn::gamepad_axis_value, pad, pb::gp_axislh).Real() * speed);
    code.Set(slot::y_controller_input, code.Call(fn::gamepad_axis_value, pad, pb::gp_axislv).Real() * speed);
    code.Line(7);
    // With movement_randomness set, a pushed stick adds no step here, and a stick at rest zeroes
    // the built-in speed.
    if (Real_Above(code.Real(slot::stickInput), Global_Real(global::left_stick_deadzone))) {
        if (!code.True(slot::movement_randomness)) {
            code.SetBuiltin(var::x, code.BuiltinReal(var::x) + code.Real(slot::x_controller_input));
            code.SetBuiltin(var::y, code.BuiltinReal(var::y) + code.Real(slot::y_controller_input));
        }
    } else if (code.True(slot::movement_randomness)) {
        code.SetBuiltin(var::speed, 0.0);
    }
    code.Line(8);
    pb::SetTargetBuiltin(code.Real(slot::body_collision), var::x, code.BuiltinReal(var::x));
    pb::SetTargetBuiltin(code.Real(slot::body_collision), var::y, code.BuiltinReal(var::y));
}

void ksl_Script_player_body_controller(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_player_body_controller");
    code.Line(1);
    // The snake change below also needs a living second body; without one the segment keeps its
    // last charge.
    if (!code.Call(fn::instance_exists, code.Var(slot::player2)).True()) return;
    code.Line(2);
    if (code.True(slot::snake)) {
        // snakeSpawned is a latch, so the two snake bodies are created only once.
        if (code.True(slot::snakeSpawned)) return;
        code.Line(3);
        code.Set(slot::snake, 1.0);
        code.Set(slot::snakeSpawned, 1.0);
        code.Line(4);
        code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y), game_object::obj_snakeBody);
        code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y), game_object::obj_snakeBody22);
        code.Line(5);
        // The block makes each obj_body_emptiness the current instance in turn, so visible is
        // written there and not on the head.
        for (WithBlock with(game_object::obj_body_emptiness, code.self, code.other); with.Active(); with.Next())
            code.SetBuiltin(var::visible, 0.0);
        return;
    }
    code.Line(6);
    const double second = code.Real(slot::player2);
    const HeldValue state = Target_Get(second, slot::state);
    // Any one of the four conditions gives the smaller charge of 4; 6 needs a powered, unstunned
    // second body that is not free, outside co-op.
    const bool small = Cell_TextIs(state.value, "free") || Real_IsZero(code.Real(slot::player2_powerup)) ||
                       Real_IsTrue(Target_Real(second, slot::stun)) ||
                       Real_TruncateToInt32(Global_Real(global::coop_mode)) > 0;
    code.Line(7);
    const double body = code.Real(slot::body);
    // num picks the entry to write, so the other segments keep their charge.
    Target_SetReal(body, slot::charge, small ? kFreeCharge : kAttachedCharge, Element(Target_Real(body, slot::num)));
}

void ksl_Script_player_grid_controller(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_player_grid_controller");
    code.Line(1);
    // Rounds to the nearest grid line rather than down: with grid_size 32, x 20 gives 0.625 and so
    // 1. grid_size must not be 0.
    code.Set(slot::grid_x, code.Call(fn::round, code.BuiltinReal(var::x) / code.Real(slot::grid_size)).value);
    code.Line(2);
    code.Set(slot::grid_y, code.Call(fn::round, code.BuiltinReal(var::y) / code.Real(slot::grid_size)).value);
}

void ksl_Script_player_lock_movement_to_view(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_player_lock_movement_to_view");
    code.Line(1);
    if (code.Call(fn::instance_exists, game_object::obj_screenwrap_controller).True()) return;
    const double m = code.Real(slot::moveSpeed);
    code.Line(2);
    const double vx = code.BuiltinReal(var::view_xview, Element(0));
    const double vy = code.BuiltinReal(var::view_yview, Element(0));
    const double vw = code.BuiltinReal(var::view_wview, Element(0));
    const double vh = code.BuiltinReal(var::view_hview, Element(0));
    // The margin is one moveSpeed: a view at 200, 800 wide, with moveSpeed 6 holds x in 206 to
    // 994.
    if (Real_Less(code.BuiltinReal(var::x), vx + m)) code.SetBuiltin(var::x, vx + m);
    if (Real_Above(code.BuiltinReal(var::x), vx + vw - m)) code.SetBuiltin(var::x, vx + vw - m);
    if (Real_Less(code.BuiltinReal(var::y), vy + m)) code.SetBuiltin(var::y, vy + m);
    if (Real_Above(code.BuiltinReal(var::y), vy + vh - m)) code.SetBuiltin(var::y, vy + vh - m);
    code.Line(3);
    // The drawn bounds are applied after the view, so where the two disagree the bound decides the
    // final position.
    if (!Cell_True(Global_Cell(global::drawn_bound))) return;
    const double a = Global_Real(global::x1_bound);
    const double b = Global_Real(global::x2_bound);
    const double c = Global_Real(global::y1_bound);
    const double d = Global_Real(global::y2_bound);
    code.Line(4);
    ClampToBound(code, var::x, a + m, false, a + kPushedInset);
    code.Line(5);
    ClampToBound(code, var::x, b - m, true, b - kPushedInset);
    code.Line(6);
    ClampToBound(code, var::y, c + m, false, c + kPushedInset);
    code.Line(7);
    ClampToBound(code, var::y, d - m, true, d - kPushedInset);
}
