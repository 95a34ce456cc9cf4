#pragma once
// What the enemy entries share: noone, reading a script argument as a real and writing a built-in
// variable through a target.
#include <cstdint>

#include "core/value.h"
#include "core/value_convert.h"
#include "core/variable_access.h"
#include "game/foundation/game_calls.h"

namespace enemy_code {

constexpr double kNoone = -4.0;

// Argument n of a script call as a real; 0 when the caller passed fewer.
inline double ArgumentReal(int32_t count, ScriptValue** arguments, int32_t n)
{
    return n < count ? Cell_Real(*arguments[n]) : 0.0;
}

// A built-in variable of every live instance a target reaches (the instance an id names, or each
// instance of an object), as an assignment through a target does it.
inline void Target_SetBuiltinReal(double target, const GameLinkName& variable, double value,
                                  int32_t packedIndex = NoArrayIndex)
{
    const ScriptValue real = ScriptValue::MakeReal(value);
    Variable_SetOnTarget(Real_TruncateToInt32(target), variable.id, packedIndex, &real);
}

}  // namespace enemy_code
