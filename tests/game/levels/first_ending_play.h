#pragma once
// The first ending in room_ending played as a player plays it, with the keys its step reads: the
// two circles climbed (the arrow keys steer circle 2, W/A/S/D circle 1) until they merge, the two
// worms steered inside the black disc (D for worm 1, the left arrow for worm 2), then the closing
// fade waited out until the ending leaves the room. Each phase is checked as it is reached.
#include "game/game_child.h"

namespace first_ending {

// Plays room_ending's scene from its first frame; true when the scene has left the room (a
// failure is recorded for each phase that does not come as it should).
bool Play(game_test::GameChild& game);

}  // namespace first_ending
