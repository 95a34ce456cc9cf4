#pragma once
// Puts every area's mutable state back to its values at process start: run where a pass of the
// restart loop sets up and tears down game state, and by test fixtures.
void Engine_ResetState();
