/*
 * Holds all audio state of one pass in a single heap object and binds its members to the global
 * slots the audio code reads them through. A pass is made by AudioPass_Begin or by the first slot
 * read when none lives, and AudioPass_End takes it down while its slots still work.
 */
#include "audio/audio_pass.h"

#include "audio/audio_recording.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/legacy/legacy_music.h"
#include "audio/legacy/legacy_sounds.h"
#include "audio/legacy/mci.h"
#include "audio/legacy/sound_hardware.h"

namespace {

struct AudioPass;
AudioPass* g_pass = nullptr;   // the pass that lives; null between passes

// Made when a slot is read with no pass living: the area's own programs never begin one.
void AudioPass_MakeIfNone();

}  // namespace

// Constant initialisation makes the slots usable before any dynamic initialiser runs, without
// building a pass at startup.
constinit PassSlot<AudioState> AudioSystemPass{AudioPass_MakeIfNone};
constinit PassSlot<RecordingState> RecordingPass{AudioPass_MakeIfNone};
constinit PassSlot<LegacySoundTable> LegacySoundsPass{AudioPass_MakeIfNone};
constinit PassSlot<LegacyMusicState> LegacyMusicPass{AudioPass_MakeIfNone};
constinit PassSlot<MciState> MciPass{AudioPass_MakeIfNone};
constinit PassSlot<HardwareState> SoundHardwarePass{AudioPass_MakeIfNone};

namespace {

struct AudioPass {
    AudioState audio;
    RecordingState recording;
    LegacySoundTable legacySounds;
    LegacyMusicState legacyMusic;
    MciState mci;
    HardwareState hardware;

    AudioPass()
    {
        AudioSystemPass.Bind(&audio);
        RecordingPass.Bind(&recording);
        LegacySoundsPass.Bind(&legacySounds);
        LegacyMusicPass.Bind(&legacyMusic);
        MciPass.Bind(&mci);
        SoundHardwarePass.Bind(&hardware);
    }
    // The slots hold the addresses of this object's members, so it can be neither copied nor
    // moved.
    AudioPass(const AudioPass&) = delete;
    AudioPass& operator=(const AudioPass&) = delete;
    ~AudioPass()
    {
        // Emptied while the slot still reaches it: a sound's destructor asks whether the context
        // lives.
        audio = AudioState{};
        // Unbound before the members are destroyed, so no slot points to a dead one.
        AudioSystemPass.Bind(nullptr);
        RecordingPass.Bind(nullptr);
        LegacySoundsPass.Bind(nullptr);
        LegacyMusicPass.Bind(nullptr);
        MciPass.Bind(nullptr);
        SoundHardwarePass.Bind(nullptr);
    }
};

void AudioPass_MakeIfNone()
{
    if (g_pass == nullptr) g_pass = new AudioPass;
}

}  // namespace

void AudioPass_Begin()
{
    // Ends a pass that still lives, so beginning twice leaks nothing.
    AudioPass_End();
    AudioPass_MakeIfNone();
}

void AudioPass_End()
{
    if (g_pass == nullptr) return;
    AudioRecording_ResetState();
    LegacySound_ResetState();
    // Shutdown runs only for a live context and needs the bound slots, so it comes before the
    // delete.
    if (AudioState_Get().contextLive) Audio_Shutdown();
    AudioPass* ending = g_pass;
    g_pass = nullptr;
    delete ending;
}
