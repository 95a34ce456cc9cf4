#pragma once
// Small helpers the story entries share.
#include <cstdint>

#include "core/value_convert.h"
#include "core/variable_access.h"
#include "game/foundation/game_calls.h"

namespace story_code {

// View 0's built-in variable (view_xview, view_wview, ...).
inline double View(GameCode& code, const GameLinkName& variable) { return code.BuiltinReal(variable, Element(0)); }

inline double Lerp(double a, double b, double t) { return a + t * (b - a); }

inline double Random(GameCode& code, double low, double high)
{
    return code.Call(game_function::random_range, low, high).Real();
}

// Element i of an array variable of self, and its write.
inline double At(GameCode& code, int32_t slot, double i) { return Cell_ElementReal(code.Var(slot), Element(i)); }
inline void Put(GameCode& code, int32_t slot, double i, double value)
{
    Cell_SetElement(code.Var(slot), Element(i), value);
}

// Element i of a global array (music_track[i]).
inline HeldValue GlobalAt(int32_t globalSlot, double i)
{
    return HeldValue(Cell_Element(Global_Cell(globalSlot), Element(i)));
}

// instance_create(x, y, object); the new instance's id.
inline double Create(GameCode& code, double x, double y, int32_t object)
{
    return code.Call(game_function::instance_create, x, y, object).Real();
}

// target.variable[index] := value for a built-in variable (direction, speed, alarm, ...) of the
// instance a target number names.
inline void SetBuiltinOn(double target, const GameLinkName& variable, double value, int32_t packedIndex = NoArrayIndex)
{
    const ScriptValue real = ScriptValue::MakeReal(value);
    Variable_SetOnTarget(Real_TruncateToInt32(target), variable.id, packedIndex, &real);
}

}  // namespace story_code
