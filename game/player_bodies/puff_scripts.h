#pragma once
// What the single-circle bodies' scripts share: the countdown test of their own alarm variables
// and the two random flings every variant makes.
#include <cstdint>

#include "game/foundation/game_calls.h"

namespace player_bodies {

// Whether the countdown variable in `alarmSlot` holds a number equal to self's count; one never
// assigned equals nothing.
bool CountdownDue(GameCode& code, int32_t alarmSlot);

// vspeed, then hspeed := random_range(-reach, reach).
void Fling(GameCode& code, double reach);

// The wall contact scripts of the layered walls for the bodies: they have no statements, take
// any arguments and leave the result as the caller passed it. Nothing in the game calls them.
void body_collision_wallParent_layers(CInstance* self, CInstance* other, ScriptValue& result, int32_t argumentCount,
                                      ScriptValue** arguments);
void body_collision_wallParent_multi(CInstance* self, CInstance* other, ScriptValue& result, int32_t argumentCount,
                                     ScriptValue** arguments);

}  // namespace player_bodies
