#pragma once
// What the enemy entries share: noone, reading a script argument as a real and writing a built-in
// variable through a target.
#include <cmath>
#include <cstdint>

#include "core/value.h"
#include "core/value_convert.h"
#include "core/variable_access.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"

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

// A palette colour (palette_colours.h position) as the global holds it now.
inline double Colour(int32_t position) { return Global_Real(global_slot::first_colour + position); }

// The script's `value mod n == 0`: the floating remainder within the comparison epsilon of 0.
inline bool ModZero(double value, double n) { return Real_IsZero(std::fmod(value, n)); }

// Whether the current room (its index taken to an integer) is this one.
inline bool InRoom(GameCode& code, int32_t room)
{
    return Real_TruncateToInt32(code.BuiltinReal(game_variable::room)) == room;
}

// Whether the global gameState is this word.
inline bool GameStateIs(const char* word) { return Cell_TextIs(Global_Cell(global_slot::gameState), word); }

}  // namespace enemy_code
