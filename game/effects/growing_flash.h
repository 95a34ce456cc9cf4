#pragma once
// The shape the flashes share: a size that grows by a rate at each step or draw and ends the flash
// once its growth passes a maximum, often drifting at a random speed from its creation on.
#include <cstdint>

#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"

namespace growing_flash {

struct Growth {
    double size;
    double rate;
    double max;
};

// size, grow (0), growRate and growMax.
void Start(GameCode& code, const Growth& growth);

// lowRange and highRange, then hspeed and vspeed drawn from that range, in that order.
void Drift(GameCode& code, double low, double high);

// grow := grow + rate, on the given slots.
void Grow(GameCode& code, int32_t grow = instance_slot::grow, int32_t rate = instance_slot::growRate);

// Destroys self when grow is past max (beyond the comparison epsilon).
void EndOncePast(GameCode& code, int32_t grow = instance_slot::grow, int32_t max = instance_slot::growMax);

// Grow at `line`, then EndOncePast at the next line: one step (or draw) of a flash.
void GrowAndEndOncePast(GameCode& code, int32_t line);

// The colour and the flash's alpha at `line`, then at the next line a filled square of half-side
// size + grow around the position.
void DrawSquare(GameCode& code, const ScriptValue& colour, int32_t line);

}  // namespace growing_flash
