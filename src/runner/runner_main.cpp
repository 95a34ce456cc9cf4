#include "runner/runner_main.h"

#include "core/timing.h"

int Runner_Main(int, char**, const GameLinkRecord*)
{
    Timing_Init();
    return 1;
}
