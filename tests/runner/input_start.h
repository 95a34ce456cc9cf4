#pragma once
// The input's set-up as the start-up makes it, then the first frame's copy from the window, which
// drops what came before it: what a test gives the window side from here on reaches the frame state
// at the next copy, and no later test finds that first copy still to come.
#include "runner/input/input_frame.h"
#include "runner/input/input_state.h"

namespace runner_test {

inline void StartInput()
{
    IO_Init();
    IO_CopyMessageInput();
}

}  // namespace runner_test
