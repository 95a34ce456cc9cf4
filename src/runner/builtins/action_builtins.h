#pragma once
// The action built-ins: the script forms of the drag-and-drop actions registered here, namely the
// relative flag, the sprite colour, alarm and timeline actions, and the test, score, lives and
// health actions.
#include <cstdint>

void Action_RegisterBuiltins();

// The number action_if_dice's draw must stay below: sides of 1 or less always pass; otherwise a
// draw modulo round(sides * 1000) passes below 1001.
bool Action_DiceHit(double sides, uint32_t draw);
