#pragma once
// A won level's prompt answered as a person answers it: the level-complete screen fades in its
// "continue" line, and the person presses Enter a reaction time after seeing it drawn, holding the
// key down as long as a press lasts.
#include "game/game_child.h"

namespace prompt_keys {

// Runs frames until the continue line has been seen a reaction time ago, then presses Enter; false
// (nothing pressed) when no continue line is drawn within `frameBound` frames.
bool ContinueWhenAsked(game_test::GameChild& game, double reactionSeconds, int frameBound);

}  // namespace prompt_keys
