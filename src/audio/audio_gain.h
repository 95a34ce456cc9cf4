#pragma once
// Gain, pitch, fades, master gain and track positions of sounds and voices.
#include <cstdint>

struct AudioVoice;

constexpr float kMinPitch = 0.0039f;
constexpr float kMaxPitch = 256.0f;

// How many ticks a fade of `timeMs` takes at the current frame rate (at least 1).
int32_t Audio_FadeSteps(int32_t timeMs);
void Audio_SoundGain(int32_t id, float gain, int32_t timeMs);
void Audio_SetVoiceGain(AudioVoice* voice, float gain, int32_t timeMs);
float Audio_GetSoundGain(int32_t id);
void Audio_SoundPitch(int32_t id, float pitch);
float Audio_GetSoundPitch(int32_t id);
void Audio_SetMasterGain(int32_t listener, float gain);
float Audio_GetMasterGain(int32_t listener);
void Audio_SetTrackPos(int32_t id, float seconds);
float Audio_GetTrackPos(int32_t id);
// The source gain of a voice: voice gain x sound gain x emitter gain.
float Audio_VoiceSourceGain(const AudioVoice& voice);
