#pragma once
// The runner's own preparation steps of its asset tables (the fallback of AssetSteps, so the
// program's steps are these unless a test installs its own) and PrepareGame, which loads the
// container, prepares what it loaded and enters the first room.

// Seeds the run-time library's generator, loads the game data ("Failed to load the game\n" when
// that fails), clears the global declaration flags, prepares the assets and starts the game
// ("Run_Start\n"). False when any of it failed.
bool PrepareGame();
