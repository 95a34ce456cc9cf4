/*
 * Keeps the list of legacy sounds and plays each on a small ring of sources that share one buffer.
 * Loading appends an entry whose index is the handle; playing takes the next source of the ring.
 * SoundHardware_SetVolume only plans a fade, and SoundHardware_Tick, run once per frame, carries
 * it out. Entries are not removed one by one, so handles hold until SoundHardware_ResetState
 * empties the list.
 */
#include "audio/legacy/sound_hardware.h"

#include "audio/audio_backend.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "audio/audio_frame_rate.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/legacy/legacy_music.h"
#include "audio/legacy/sound_image.h"
#include "core/console.h"
#include "core/runner_options.h"

namespace {

HardwareState& State() { return SoundHardwarePass.Get(); }



// HardwareSound has no destructor that frees OpenAL objects, so this must run before a loaded
// sound is dropped. Sources let go of the buffer first, as a buffer in use cannot be deleted.
void Delete(HardwareSound& sound)
{
    Sound().StopSources(kLegacySourcesPerSound, sound.sources);
    for (uint32_t source : sound.sources) Sound().SetSourceInt(source, snd::kBuffer, 0);
    Sound().DeleteSources(kLegacySourcesPerSound, sound.sources);
    Sound().DeleteBuffers(1, &sound.buffer);
}

// A null sound still takes an entry, so a failed load gets a valid handle that plays nothing.
int32_t Append(int32_t kind, std::unique_ptr<HardwareSound> sound)
{
    State().list.push_back({kind, std::move(sound)});
    return int32_t(State().list.size()) - 1;
}

std::unique_ptr<HardwareSound> LoadOwned(const uint8_t* image, size_t size)
{
    if (!SoundHardware_Live() || !image) return nullptr;
    PcmData pcm;
    const char* failure = nullptr;
    if (!SoundImage_Decode(image, size, pcm, failure)) {
        const SoundImageFault fault = SoundImage_Fault(image, size);
        DebugConsole.Output("ALUT error on load %08x(%d) : %s\n", unsigned(fault.code), int(fault.code), fault.text);
        return nullptr;
    }
    auto sound = std::make_unique<HardwareSound>();
    int32_t refused = snd::kNoError;
    sound->buffer = SoundImage_MakeBuffer(pcm, &refused);
    if (!sound->buffer) {
        DebugConsole.Output("AL error on load %08x(%d)\n", unsigned(refused), int(refused));
        return nullptr;
    }
    // Clears older errors, so that the check after GenSources reports only its own.
    Sound().TakeError();
    Sound().GenSources(kLegacySourcesPerSound, sound->sources);
    if (const int32_t error = Sound().TakeError(); error != snd::kNoError) {
        DebugConsole.Output("AL error on load %08x(%d)\n", unsigned(error), int(error));
        // Freed by hand, since destroying the HardwareSound would leave the buffer behind in
        // OpenAL.
        Sound().DeleteBuffers(1, &sound->buffer);
        return nullptr;
    }
    for (uint32_t source : sound->sources) Sound().SetSourceInt(source, snd::kBuffer, int32_t(sound->buffer));
    return sound;
}

void SetGain(uint32_t source, const HardwareSound& sound)
{
    // A sound at 0.5 under a master volume of 0.8 plays at gain 0.4.
    Sound().SetSourceFloat(source, snd::kGain, sound.volume * State().masterVolume);
}

}  // namespace

bool SoundHardware_Live() { return !g_RunnerOptions.noAudio && AudioState_Get().contextLive; }

int32_t SoundList_AddWave(const uint8_t* image, size_t size, int32_t kind)
{
    const int32_t stored = kind == 3 ? kSoundListMusic : kind;
    // Music entries skip the load here, whereas SoundList_AddStream loads the image for them too.
    return Append(stored, stored != kSoundListMusic ? LoadOwned(image, size) : nullptr);
}

int32_t SoundList_AddStream(const uint8_t* image, size_t size, int32_t kind)
{
    return Append(kind == 3 ? kSoundListMusic : kind, LoadOwned(image, size));
}

int32_t SoundList_Count() { return int32_t(State().list.size()); }

int32_t SoundList_Kind(int32_t handle)
{
    return handle >= 0 && handle < SoundList_Count() ? State().list[size_t(handle)].kind : -1;
}

// The list holds sounds by unique_ptr, so the pointer stays good when the list grows, but not past
// SoundHardware_ResetState.
HardwareSound* SoundList_Sound(int32_t handle)
{
    return handle >= 0 && handle < SoundList_Count() ? State().list[size_t(handle)].sound.get() : nullptr;
}

void SoundHardware_Play(HardwareSound* sound, bool loop)
{
    if (!SoundHardware_Live() || !sound) return;
    const uint32_t source = sound->sources[sound->nextSource];
    // The index runs 0, 1, 2, 3, 0, so the source taken is the one started longest ago. Playing it
    // while it still sounds restarts it.
    sound->nextSource = (sound->nextSource + 1) % kLegacySourcesPerSound;
    // Sources that are not playing miss the fade steps in SoundHardware_Tick, so the current gain
    // is set before each play.
    SetGain(source, *sound);
    Sound().SetSourceInt(source, snd::kLooping, loop ? snd::kTrue : snd::kFalse);
    Sound().Play(source);
}

void SoundHardware_Stop(HardwareSound* sound)
{
    if (!SoundHardware_Live() || !sound) return;
    Sound().StopSources(kLegacySourcesPerSound, sound->sources);
}

bool SoundHardware_Playing(const HardwareSound* sound)
{
    if (!SoundHardware_Live() || !sound) return false;
    for (uint32_t source : sound->sources) {
        int32_t state = 0;
        Sound().GetSourceInt(source, snd::kSourceState, &state);
        if (state == snd::kPlaying) return true;
    }
    return false;
}

int32_t SoundHardware_FadeFrames(int32_t milliseconds)
{
    int32_t rate = AudioFrameRate().FramesPerSecond();
    if (rate <= 0) rate = 30;
    // Whole milliseconds per frame: at 60 frames per second this is 16, so 500 ms last 31 frames.
    // Above 1000 frames per second the division gives 0, and the lower bound of 1 prevents
    // dividing by zero below.
    const int32_t perFrame = std::max(1000 / rate, 1);
    return std::max(milliseconds / perFrame, 1);
}

void SoundHardware_SetVolume(HardwareSound* sound, double volume, int32_t milliseconds)
{
    if (!SoundHardware_Live() || !sound) return;
    const int32_t frames = SoundHardware_FadeFrames(milliseconds);
    // The step starts from the volume reached so far, so a new fade may replace a running one
    // without a jump. From 1 to 0 over 31 frames it is about -0.032. Even 0 ms takes one frame, so
    // the change comes with the next tick.
    sound->fadeStep = (float(volume) - sound->volume) / float(frames);
    sound->fadeFrames = frames;
}

void SoundHardware_SetMasterVolume(float volume)
{
    if (SoundHardware_Live()) State().masterVolume = volume;
}

float SoundHardware_MasterVolume() { return State().masterVolume; }

void SoundHardware_Tick()
{
    // While the layer is not live no fade is counted down; it goes on from the same step later.
    if (!SoundHardware_Live()) return;
    Audio_CheckError("SoundHardware::Tick");
    for (SoundListEntry& entry : State().list) {
        HardwareSound* sound = entry.sound.get();
        if (!sound || sound->fadeFrames <= 0) continue;
        // Limits the volume even when the requested target lies outside 0 to 1.
        sound->volume = std::clamp(sound->volume + sound->fadeStep, 0.0f, 1.0f);
        --sound->fadeFrames;
        for (uint32_t source : sound->sources) {
            int32_t state = 0;
            Sound().GetSourceInt(source, snd::kSourceState, &state);
            if (state == snd::kPlaying) SetGain(source, *sound);
        }
    }
    LegacyMusic_Tick();
}

void SoundHardware_ResetState()
{
    for (SoundListEntry& entry : State().list) {
        // The OpenAL objects go first, because replacing the state below destroys the only record
        // of their names. That also sets the master volume back to 1 and makes old handles and
        // sound pointers invalid.
        if (entry.sound) Delete(*entry.sound);
    }
    State() = HardwareState{};
}
