#pragma once
// One pass of the restart loop owns the state of the game it plays: each runner area's state is a
// member of the pass, made when the pass begins and destroyed when it ends, so a new pass (a restart,
// or a test) starts from freshly made state. What the restart keeps for the process (the runner's
// options, the random generator, the variable names, and the runner's own in RunnerProcess,
// runner/load/runner_process.h: the potential-field settings, the layer pools, ...) lives outside
// the pass.

// Ends the pass that lives, if any, and begins a new one. The program runs it where a pass of the
// restart loop sets up; tests run it to start from the state a pass starts from.
void GamePass_Begin();
// Ends the pass that lives, if any: what it holds is released in the order the areas need and its
// state destroyed; then the passes of the areas below that live end too (Engine_ResetState). The
// program runs it once a pass has shut down.
void GamePass_End();
