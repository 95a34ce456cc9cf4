#pragma once
// The runner's game session: what a game resets at its end beyond its rooms (the window cursor, the
// text-drawing state and the GPU state cache) and sets up at its start (the texture interpolation
// the game's options ask for).
#include "runner/rooms/game_session_service.h"

GameSessionService& GameSession_Runner();
