#pragma once
// The automatic player's way with the lethal circle centred between the head and the hard body:
// each body is hurt when it is farther from the midpoint than the circle's radius, so the hard body
// keeps near the head wherever the head goes.
#include "autoplayer_kit.h"
#include "body_moves.h"
#include "game/game_child.h"

class CInstance;

namespace midpoint_circle {

// Moves the hard body for one frame when such a circle is there (true), or does nothing (false).
bool KeepNearTheHead(game_test::GameChild& game, CInstance* hardBody, const level_play::BodyMoves& moves);

}  // namespace midpoint_circle
