#pragma once
// The start-up sequence of a pass: banner, main-thread marker, choice of the game data, and
// (as the subsystems arrive) header scan, window, graphics, input, interpreter and PrepareGame.
#include "runner/game_link_record.h"

// Answers true when the first room started; a failing step ends start-up early.
bool Runner_StartUp(const GameLinkRecord* compiledGame);
