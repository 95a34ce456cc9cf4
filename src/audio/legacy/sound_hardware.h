#pragma once
// The legacy sound system's hardware layer. A sound file image becomes one sound buffer played on
// four sources in turn, so four plays of one sound overlap and a fifth restarts the oldest. The
// sound list links each loaded legacy sound to its hardware sound; an entry's index is the sound's
// handle. Volumes fade in frames, one step per tick. Everything plays on the current OpenAL
// context; with "-noaudio", or with no sound device, every operation does nothing and every query
// answers false.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/pass_slot.h"

constexpr int32_t kLegacySourcesPerSound = 4;
// The sound-list kind of the music: its entries hold no buffer and fade the music volume.
constexpr int32_t kSoundListMusic = 1;

struct HardwareSound {
    uint32_t buffer = 0;
    uint32_t sources[kLegacySourcesPerSound] = {};
    int32_t nextSource = 0;
    float volume = 1.0f;
    float fadeStep = 0.0f;
    int32_t fadeFrames = 0;
};

struct SoundListEntry {
    int32_t kind = 0;
    std::unique_ptr<HardwareSound> sound;
};

struct HardwareState {
    std::vector<SoundListEntry> list;
    float masterVolume = 1.0f;
};
extern constinit PassSlot<HardwareState> SoundHardwarePass;

// Whether the layer may use OpenAL: audio is on and a sound device made its context current.
bool SoundHardware_Live();

// A new sound-list entry of `kind` (3 is kept as 1). For a kind other than 1 the image, when there
// is one, is loaded (a failed load leaves the entry without a sound, which stays silent).
int32_t SoundList_AddWave(const uint8_t* image, size_t size, int32_t kind);
// A new entry whose image, for every kind, is loaded.
int32_t SoundList_AddStream(const uint8_t* image, size_t size, int32_t kind);
int32_t SoundList_Count();
// The entry's kind, or -1 for an index outside the list.
int32_t SoundList_Kind(int32_t handle);
// The entry's hardware sound, or null.
HardwareSound* SoundList_Sound(int32_t handle);

// Plays on the sound's next source with gain = its volume x the master volume.
void SoundHardware_Play(HardwareSound* sound, bool loop);
void SoundHardware_Stop(HardwareSound* sound);
bool SoundHardware_Playing(const HardwareSound* sound);
// Fades the sound to `volume` over `milliseconds` counted in frames (at least one).
void SoundHardware_SetVolume(HardwareSound* sound, double volume, int32_t milliseconds);
// Sources already playing keep their gain until their next play or fade step.
void SoundHardware_SetMasterVolume(float volume);
float SoundHardware_MasterVolume();
// The frames `milliseconds` last at the game's frame rate (a rate of 0 or less counts as 30); at
// least 1.
int32_t SoundHardware_FadeFrames(int32_t milliseconds);

// One frame: every fading sound moves a step (kept within 0 and 1) and its playing sources take
// the new gain; then the music's fade moves a step.
void SoundHardware_Tick();

// Deletes every hardware sound and empties the list.
void SoundHardware_ResetState();
