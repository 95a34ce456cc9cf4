#pragma once
// The start-up sequence of a pass: banner, main-thread marker, the game data, the header scan with
// the registration of every built-in, window, graphics, input, interpreter, and PrepareGame. Every
// step announces itself on DebugConsole with a fixed text, so a log shows how far start-up got.
#include "runner/load/game_link_record.h"

// Answers true when the game was loaded, prepared and started; a failing step ends start-up early.
bool Runner_StartUp(const GameLinkRecord* compiledGame);

// Graphics: the display mode the game's options ask for, the device, then the textures of the
// loaded backgrounds, sprites and fonts. False when the device cannot be made.
bool Runner_InitGraphics();
