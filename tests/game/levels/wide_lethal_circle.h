#pragma once
// The wide lethal circle (radius 304): it rides on the head, kept inside the view, pops the hard
// body it covers and kills the head that gets beyond its full radius from its middle. Its middle is
// the head's place pulled in from the view's edges by the radius, so near an edge it lags behind
// the head. The automatic player keeps the head within the circle and the circle off the hard
// body, and sends the hard body to the place of the view farthest from the circle.
#include "autoplayer_kit.h"
#include "body_moves.h"
#include "game/game_child.h"

class CInstance;

namespace wide_lethal_circle {

bool Present(game_test::GameChild& game);

// A head at `at` would die, or carry the circle over the hard body.
bool EndangersWithHead(game_test::GameChild& game, autoplayer_kit::Point at);

// A hard body at `at` is inside the circle (or close to its edge).
bool EndangersHardBody(game_test::GameChild& game, autoplayer_kit::Point at);

// The hard body goes towards the place of the view farthest from the circle. False when no wide
// circle is there.
bool KeepHardBodyAway(game_test::GameChild& game, CInstance* hardBody, const level_play::BodyMoves& moves);

}  // namespace wide_lethal_circle
