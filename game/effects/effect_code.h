#pragma once
// Small helpers the effect entries share.
#include "core/value_convert.h"
#include "core/variable_access.h"
#include "game/foundation/game_calls.h"

namespace effect_code {

inline double Random(GameCode& code, double low, double high)
{
    return code.Call(game_function::random_range, low, high).Real();
}

// target.variable := value for a built-in variable (hspeed, direction, ...) of the instance or
// object a target number names.
inline void SetBuiltinOn(double target, const GameLinkName& variable, double value)
{
    const ScriptValue real = ScriptValue::MakeReal(value);
    Variable_SetOnTarget(Real_TruncateToInt32(target), variable.id, NoArrayIndex, &real);
}

inline double Argument(ScriptValue** argument, int32_t n) { return Cell_Real(*argument[n]); }

}  // namespace effect_code
