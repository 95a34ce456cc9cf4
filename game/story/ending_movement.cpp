// The first ending's keyboard steering: four scripts that move one pair of the ending's
// variables (a circle's centre or a worm's head) the way the bodies' eight-way keyboard mover
// moves `x` and `y`. Arguments 0 and 1 are not read; 2 is the speed, 3 enables W/A/S/D, 4 the
// arrow keys.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/input_codes.h"

namespace {

namespace fn = game_function;
namespace slot = instance_slot;
namespace pb = player_bodies;

// Close to 1 / sqrt(2), so a diagonal covers about the same distance as a straight move: at speed
// 5 each axis moves 3.548, together about 5.02.
constexpr double kDiagonal = 0.7096;

// One moved value: a variable, or element 0 of an array variable.
struct Moved {
    int32_t slot;
    // True moves only element 0 of the array in `slot`; false treats the variable as a plain
    // number.
    bool element0;
};

double Read(GameCode& code, Moved moved)
{
    return moved.element0 ? Cell_ElementReal(code.Var(moved.slot), Element(0)) : code.Real(moved.slot);
}

void Write(GameCode& code, Moved moved, double value)
{
    if (moved.element0)
        Cell_SetElement(code.Var(moved.slot), Element(0), value);
    else
        code.Set(moved.slot, value);
}

bool KeyHeld(GameCode& code, int32_t key) { return code.Call(fn::keyboard_check, key).True(); }

// Keys become flags, opposite flags cancel, and what is left moves the pair. The flags and factors
// are instance variables that are set again on every call, so nothing carries over from the call
// before.
void SteerPair(const char* entry, CInstance* self, CInstance* other, int32_t argumentCount, ScriptValue** arguments,
               Moved horizontal, Moved vertical)
{
    GameCode code(self, other, entry);
    // A missing argument reads as 0, which means no speed or a key set that is switched off.
    auto argument = [&](int32_t index) { return index < argumentCount ? Cell_Real(*arguments[index]) : 0.0; };
    code.Line(1);
    code.Set(slot::_move_speed, argument(2));
    for (const int32_t flag : {slot::_up, slot::_down, slot::_left, slot::_right}) code.Set(flag, 0.0);
    // Must go back to 1 on every call, or a single diagonal would slow all later straight moves.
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
    // Both key sets raise the same flags, so holding A and the left arrow together still moves one
    // step, not two.
    if (Real_IsTrue(argument(3))) {
        if (KeyHeld(code, pb::key_a)) code.Set(slot::_left, 1.0);
        if (KeyHeld(code, pb::key_d)) code.Set(slot::_right, 1.0);
        if (KeyHeld(code, pb::key_w)) code.Set(slot::_up, 1.0);
        if (KeyHeld(code, pb::key_s)) code.Set(slot::_down, 1.0);
    }
    auto held = [&](int32_t flag) { return code.True(flag); };
    // Settled once, before anything moves. A cancelled pair does not count as a diagonal either:
    // left, right and up together move straight up at full speed.
    const bool left = held(slot::_left) && !held(slot::_right);
    const bool right = held(slot::_right) && !held(slot::_left);
    const bool up = held(slot::_up) && !held(slot::_down);
    const bool down = held(slot::_down) && !held(slot::_up);
    // Reads `_adj` at the moment of the call, so each branch below must set it before it writes.
    auto step = [&]() { return code.Real(slot::_move_speed) * code.Real(slot::_adj); };
    code.Line(4);
    // Left and up at speed 4 take 4 * 0.7096 = 2.8384 from each axis. Every branch sets the factor
    // itself, so the result does not depend on which one runs first.
    if (left) {
        if (up || down) code.Set(slot::_adj, code.Real(slot::_adjvar));
        Write(code, horizontal, Read(code, horizontal) - step());
    }
    code.Line(5);
    if (right) {
        if (up || down) code.Set(slot::_adj, code.Real(slot::_adjvar));
        Write(code, horizontal, Read(code, horizontal) + step());
    }
    code.Line(6);
    // Room coordinates grow downwards, so up subtracts and down adds.
    if (up) {
        if (left || right) code.Set(slot::_adj, code.Real(slot::_adjvar));
        Write(code, vertical, Read(code, vertical) - step());
    }
    code.Line(7);
    if (down) {
        if (left || right) code.Set(slot::_adj, code.Real(slot::_adjvar));
        Write(code, vertical, Read(code, vertical) + step());
    }
}

}  // namespace

// Moves two plain variables; the script's result value is not written.
void ksl_Script_keyboard_controls_movement_ending1(CInstance* self, CInstance* other, ScriptValue&,
                                                   int32_t argumentCount, ScriptValue** arguments)
{
    SteerPair("ksl_Script_keyboard_controls_movement_ending1", self, other, argumentCount, arguments,
              {slot::x1, false}, {slot::y1, false});
}

// Moves only element 0 of each array, so the other elements have to be brought along elsewhere if
// they are to follow.
void ksl_Script_keyboard_controls_movement_ending1_1(CInstance* self, CInstance* other, ScriptValue&,
                                                     int32_t argumentCount, ScriptValue** arguments)
{
    SteerPair("ksl_Script_keyboard_controls_movement_ending1_1", self, other, argumentCount, arguments,
              {slot::xx1, true}, {slot::qm1, true});
}

void ksl_Script_keyboard_controls_movement_ending2(CInstance* self, CInstance* other, ScriptValue&,
                                                   int32_t argumentCount, ScriptValue** arguments)
{
    SteerPair("ksl_Script_keyboard_controls_movement_ending2", self, other, argumentCount, arguments,
              {slot::x2, false}, {slot::y2, false});
}

// Same array form as `ksl_Script_keyboard_controls_movement_ending1_1`, on the second pair of
// arrays. Both use the same flag variables, which does no harm when one instance calls them in
// turn, because each call sets them first.
void ksl_Script_keyboard_controls_movement_ending2_2(CInstance* self, CInstance* other, ScriptValue&,
                                                     int32_t argumentCount, ScriptValue** arguments)
{
    SteerPair("ksl_Script_keyboard_controls_movement_ending2_2", self, other, argumentCount, arguments,
              {slot::xx2, true}, {slot::qm2, true});
}
