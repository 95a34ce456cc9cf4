#pragma once
// The straight electric fences: a fence a body has touched warms up for half a second and then
// fires along its whole length, hitting every body whose box reaches into a band along it. The
// automatic player crosses a quiet fence and keeps out of the band of one that is warming up or
// firing. A fence ring, set off the same way, warms up for a second and hits every body inside it:
// the player paints inside a ring while it warms up, leaves it just before it fires and keeps out
// of it while it fires. A player that knows only the screen tells an armed fence or ring by its
// being drawn at full alpha, and keeps out of a ring as soon as it is.
#include "autoplayer_kit.h"
#include "game/game_child.h"

namespace electric_fences {

// The point lies within the reach of a fence that is warming up or firing (`asDrawn`: as its drawing
// shows it).
bool InAFiringBand(game_test::GameChild& game, autoplayer_kit::Point at, bool asDrawn = false);

}  // namespace electric_fences
