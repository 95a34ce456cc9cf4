#include "audio/sound_prepare.h"

#include "audio/audio_device.h"
#include "core/runner_options.h"

bool Sound_Prepare()
{
    if (g_RunnerOptions.noAudio) return true;
    if (!Audio_Device().InitHardware()) return false;
    // The sound tables arrive with the SOND and AUDO loaders; until then no sound is loaded, so
    // there is none to preload.
    return true;
}

void Audio_Prepare()
{
    // No sound assets are loaded yet (see Sound_Prepare): there are no groups to fill.
}

void SoundHardware_Stop()
{
    if (Audio_Device().HardwareRunning()) Audio_Device().StopHardware();
}
