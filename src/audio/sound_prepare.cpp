#include "audio/sound_prepare.h"

#include "audio/audio_device.h"
#include "audio/audio_system.h"
#include "audio/legacy/legacy_sounds.h"
#include "core/runner_options.h"

bool Sound_Prepare()
{
    if (g_RunnerOptions.noAudio) return true;
    // The game's first room does not wait for a device still opening.
    return Audio_Device().InitHardwareWhileOpening();
}

void Audio_Prepare() { Audio_PrepareSounds(); }

void SoundHardware_Stop()
{
    // The legacy sounds and the music go while the context they play on is still current.
    LegacySound_ResetState();
    if (Audio_Device().HardwareRunning()) Audio_Device().StopHardware();
}
