#pragma once
// The straight electric fences: a fence a body has touched warms up for half a second and then
// fires along its whole length, hitting every body whose box reaches into a band along it. The
// automatic player crosses a quiet fence and keeps out of the band of one that is warming up or
// firing. A fence ring, set off the same way, warms up for a second and hits every body inside it:
// the player paints inside a ring while it warms up, leaves it just before it fires and keeps out
// of it while it fires. A player that knows only the screen tells an armed fence or ring by its
// being drawn at full alpha, and keeps out of a ring as soon as it is.
#include <vector>

#include "autoplayer_kit.h"
#include "game/game_child.h"

namespace electric_fences {

// A fence seen armed (a ring: about to fire), as it stood when it was seen.
struct ArmedFence {
    enum class Kind { Horizontal, Vertical, Ring } kind;
    autoplayer_kit::Point at;
    double rad = 0;  // a ring's
};

// The fences armed now (`asDrawn`: as their drawing shows them). A player who reacts late keeps
// out of the fences as it saw them a reaction time ago.
std::vector<ArmedFence> ArmedNow(game_test::GameChild& game, bool asDrawn = false);

// The point lies within the reach of one of the fences.
bool InAFiringBand(const std::vector<ArmedFence>& fences, autoplayer_kit::Point at);

// The same of the fences armed now.
bool InAFiringBand(game_test::GameChild& game, autoplayer_kit::Point at, bool asDrawn = false);

}  // namespace electric_fences
