#pragma once
// The audio system's start-up, id spaces, per-frame tick and shutdown, and its sound assets.
#include <cstdint>
#include <string>

#include "core/byte_span.h"

struct AudioSound;
struct tagIConsole;

// Sound ids: 0 .. assets-1 the sound assets; from 400000 a voice (see audio_voice.h).
constexpr int32_t kDefaultSourceCount = 128;
constexpr float kNonPositionalMaxDistance = 100000.0f;

// Whether the game uses this audio system (set before the sounds are prepared).
void Audio_SetSystemFlag(bool on);
// audio_system: 1 when the game uses this audio system.
int32_t Audio_SystemIsNew();

// Starts the system on the current sound context: the listener, the source pool, the inverse
// distance model and the listener at the origin looking along +z.
void Audio_Init();
void Audio_CreateSources(int32_t count);
// Prints a pending OpenAL error with the label.
void Audio_CheckError(const char* label);
// The device the system started on did not open after all: every voice stops, the sources go, and
// the system answers as one never started; the sounds stay known.
void Audio_DeviceFailed();
// Stops every voice, deletes the sources and every sound's buffer, and empties the tables; the
// context is no longer used afterwards.
void Audio_Shutdown();
// The per-frame update: fades, soft stops, gains, emitters.
void Audio_Tick();

// The sound an id names, or null.
AudioSound* Audio_GetSound(int32_t id);
bool Audio_Exists(int32_t id);
int32_t Audio_GetType(int32_t id);
// audio_channel_num: the source pool becomes n (at least 2, then n + n mod 4) sources.
void Audio_SetChannelCount(int32_t n);

// The chunk readers. `data` is the whole container (or group file); offsets inside it count from
// its first byte. False when the chunk is damaged (a record or text outside the data).
bool Audio_Load(const ByteSpan& data, size_t payloadOffset, size_t payloadSize);
bool AudioGroup_Load(const ByteSpan& data, size_t payloadOffset, size_t payloadSize);
// Points every asset of `group` at its bytes in the AUDO list.
bool Audio_WAVs(const ByteSpan& data, size_t payloadOffset, size_t payloadSize, int32_t group);

// Makes the buffers of the sounds of group 0 (the groups get their assets' counts first).
void Audio_PrepareSounds();
// Makes one sound ready to play when it belongs to `group`.
void AudioSound_Prepare(AudioSound& sound, int32_t group);
// Makes the sound ready to play whatever its group: the buffer of a wave or decode-on-load sound
// (a wave's named only, its samples still to hand over); what goes wrong is printed on `console`.
// Also called on the group loader's thread.
void AudioSound_MakeReady(AudioSound& sound, tagIConsole& console);
// Hands a wave sound's samples to its buffer if they are still to go (the buffer is deleted, and
// the sound silent, when the device refuses them). Called as the sound starts playing.
void AudioSound_HandOverSamples(AudioSound& sound);

// Length in seconds (-1 when unknown); channels, rate and length of compressed sounds come from
// their decoder on first ask.
float Audio_SoundLength(int32_t id);
void Audio_GetSoundInfo(AudioSound& sound);
int32_t Audio_Find(const char* name);
std::string Audio_GetName(int32_t id);
int32_t Audio_GetSoundCount();

