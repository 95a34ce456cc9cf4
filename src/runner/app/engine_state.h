#pragma once
// Puts the state of every area below the runner back to its values at process start: run by the
// game pass's end (game_pass.h), after the pass's own state is released.
void Engine_ResetState();
