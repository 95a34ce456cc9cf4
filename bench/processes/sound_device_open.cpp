// Opens the default sound device as a headless run of the runner does (the same libraries, found by
// the same run-time names, the same back ends, the same two steps), closes it again and ends.
// bench/runner_start times this process beside the runner's start-up: it is the part of a start
// with sound that OpenAL's own search of the machine's sound servers and cards takes, which no
// change to the runner shortens. Both steps run here on the main thread at its own priority (the
// runner's first step runs at a low one when it shares its one CPU with the game's start): the row
// is the work the opening does, not how long it waits for a CPU.
#include "audio/openal/openal_calls.h"
#include "audio/openal/openal_device.h"
#include "audio/openal/openal_drivers.h"
#include "core/runner_options.h"

int main()
{
    g_RunnerOptions.headless = true;
    OpenAlDrivers_ChooseForHeadless();
    if (!OpenAl_PrepareDefaultDevice().empty()) return 1;
    // A machine without a sound device does not open one: the search is still what was timed.
    if (OpenAl_OpenPreparedDefaultDevice().opened) alutExit();
    return 0;
}
