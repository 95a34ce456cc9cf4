// obj_dots_drawing_new: the dots drawing kept in arrays, with faster-growing rings, drawn in white;
// it removes itself once something else has lowered its alpha to 0.
#include <cmath>

#include "game/effects/dash_lines.h"
#include "game/effects/effect_code.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;

// Stores each tick as one index across three arrays, with num_pos as both the number of ticks and
// the next free index. The step event appends rings at set counts, turns each stored direction,
// fades alpha and tests for the end; the draw event reads the entries below num_pos. No destroy
// event is needed for the storage, since arrays, unlike data structure lists, are managed by the
// runtime.
constexpr double kWhite = 16777215;

}  // namespace

void ksl_Object_obj_dots_drawing_new_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_dots_drawing_new_Create_0");
    code.Line(1);
    code.Set(slot::num_pos, 0.0);
    // Writing element 0 turns the three variables into arrays before other events use them. The
    // entry is not a tick: num_pos is still 0, so nothing is drawn and the first ring overwrites
    // it.
    Cell_SetElement(code.Var(slot::xx), Element(0), code.BuiltinReal(var::x));
    Cell_SetElement(code.Var(slot::qm), Element(0), code.BuiltinReal(var::y));
    Cell_SetElement(code.Var(slot::dirs), Element(0), 0.0);
    code.Line(2);
    code.Set(slot::current_x, code.BuiltinReal(var::x));
    code.Set(slot::current_y, code.BuiltinReal(var::y));
    code.Line(3);
    code.Set(slot::count, 0.0);
    code.Set(slot::num, 5.0);
    code.Set(slot::alpha, 0.2);
    code.Set(slot::length, 5.0);
    code.Line(4);
    code.Set(slot::cross_hatch, code.Call(fn::choose, 0, 0, 0, 0, 1).value);
}

void ksl_Object_obj_dots_drawing_new_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_dots_drawing_new_Step_0");
    code.Line(1);
    code.Set(slot::count, code.Real(slot::count) + 1.0);
    code.Line(2);
    if (Real_Less(code.Real(slot::count), 40.0) && Real_IsZero(std::fmod(code.Real(slot::count), 5.0))) {
        code.Line(3);
        // Only this ring's radius is jittered; the base in length is left as it was for the growth
        // below.
        code.Set(slot::len, code.Real(slot::length) + effect_code::Random(code, -2, 2));
        code.Line(4);
        // Compares against a num that may be fractional. At 11.5 the loop places 12 ticks, 0 to
        // 11, about 31.3 degrees apart, which leaves a gap of half that between the last tick and
        // the first.
        for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::num)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
            const double angle = 360.0 / code.Real(slot::num) * code.Real(slot::i);
            const double len = code.Real(slot::len);
            // The same index is used for the three writes, and num_pos moves on only after them,
            // so a tick is complete before it is counted.
            const int32_t at = Element(code.Real(slot::num_pos));
            Cell_SetElement(code.Var(slot::xx), at, code.BuiltinReal(var::x) + code.Call(fn::lengthdir_x, len, angle).Real());
            Cell_SetElement(code.Var(slot::qm), at, code.BuiltinReal(var::y) + code.Call(fn::lengthdir_y, len, angle).Real());
            Cell_SetElement(code.Var(slot::dirs), at, angle);
            code.Set(slot::num_pos, code.Real(slot::num_pos) + 1.0);
        }
        code.Line(5);
        // Multiplies num by 2.2 to 2.3, so the second ring has a num of 11 to 11.5 and the seventh
        // one of about 567 to 740. The cost of the loops over num_pos grows with it.
        code.Set(slot::num, code.Real(slot::num) + code.Real(slot::num) * effect_code::Random(code, 1.2, 1.3));
        code.Line(6);
        code.Set(slot::length, code.Real(slot::length) + code.Real(slot::length) * effect_code::Random(code, 1.2, 1.8));
    }
    code.Line(7);
    // Restarting at 102 keeps the count above 40, so the ring building above is not triggered a
    // second time.
    if (!Real_Less(code.Real(slot::count), 1002.0)) code.Set(slot::count, 102.0);
    code.Line(8);
    code.Set(slot::number, 0.5);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::num_pos)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const int32_t at = Element(code.Real(slot::i));
        // The angle is left to grow without folding; as a direction, 400 is the same as 40.
        Cell_SetElement(code.Var(slot::dirs), at, Cell_ElementReal(code.Var(slot::dirs), at) + code.Real(slot::number));
    }
    code.Line(9);
    // The fade made here stops at about 0.13, some 280 steps after the start at 0.2, so by itself
    // it does not reach the test for 0 below.
    if (Real_Above(code.Real(slot::alpha), 0.13)) code.Set(slot::alpha, code.Real(slot::alpha) - 0.00025);
    code.Line(10);
    if (!Real_Above(code.Real(slot::alpha), 0.0)) code.Call(fn::instance_destroy);
}

void ksl_Object_obj_dots_drawing_new_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_dots_drawing_new_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_colour, kWhite);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(2);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::num_pos)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        code.Line(3);
        const int32_t at = Element(code.Real(slot::i));
        const double px = Cell_ElementReal(code.Var(slot::xx), at);
        const double py = Cell_ElementReal(code.Var(slot::qm), at);
        const double dir = Cell_ElementReal(code.Var(slot::dirs), at);
        // Passes opposite directions, 180 degrees apart; the optional second tick is the same pair
        // turned by 90 degrees, making a cross.
        dash_lines::Tick(code, px, py, 3, dir + 180.0, dir + 360.0);
        code.Line(4);
        if (code.True(slot::cross_hatch)) dash_lines::Tick(code, px, py, 3, dir + 90.0, dir + 270.0);
    }
}
