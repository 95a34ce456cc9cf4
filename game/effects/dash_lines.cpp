/*
 * Appends one entry to each of three lists per step, so entries added together describe one dash.
 */
#include "game/effects/dash_lines.h"

#include "game/foundation/instance_slots.h"

namespace dash_lines {

void AppendRing(GameCode& code, int32_t xs, int32_t ys, int32_t dirs)
{
    namespace fn = game_function;
    namespace var = game_variable;
    namespace slot = instance_slot;
    // With num at 4 the angles are 0, 90, 180 and 270. A num of 0 or less skips the body, so the
    // division never sees zero.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::num)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const double angle = 360.0 / code.Real(slot::num) * code.Real(slot::i);
        const double len = code.Real(slot::len);
        code.Call(fn::ds_list_add, code.Var(xs), code.BuiltinReal(var::x) + code.Call(fn::lengthdir_x, len, angle).Real());
        code.Call(fn::ds_list_add, code.Var(ys), code.BuiltinReal(var::y) + code.Call(fn::lengthdir_y, len, angle).Real());
        code.Call(fn::ds_list_add, code.Var(dirs), angle);
    }
}

}  // namespace dash_lines
