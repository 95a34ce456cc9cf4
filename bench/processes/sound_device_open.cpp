// Opens the default sound device exactly as a headless run of the runner does (the same libraries,
// found by the same run-time names, the same back ends, then alutInit), closes it again and ends.
// bench/run times this process beside the runner's start-up: it is the part of a start with sound
// that OpenAL's own search of the machine's sound servers and cards takes, which no change to the
// runner shortens.
#include "audio/openal/openal_calls.h"
#include "audio/openal/openal_drivers.h"
#include "core/runner_options.h"

int main()
{
    g_RunnerOptions.headless = true;
    OpenAlDrivers_ChooseForHeadless();
    if (!OpenAlLibrary_Error().empty()) return 1;
    // A machine without a sound device answers false: the search is still what was timed.
    if (alutInit(nullptr, nullptr) == AL_TRUE) alutExit();
    return 0;
}
