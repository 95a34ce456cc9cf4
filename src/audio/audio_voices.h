#pragma once
// Voices: allocation by priority with stealing, playing, stopping, pausing and the playing tests.
#include <cstdint>

struct AudioSound;
struct AudioVoice;

AudioVoice* Audio_AllocVoice(int32_t soundId, float priority);
// audio_play_sound: a voice id; 0 for a missing sound, -1 for an unloaded group or no free voice.
int32_t Audio_PlaySound(int32_t soundId, float priority, bool loop);
// audio_play_sound_at: positional; 0 for a missing sound or an unloaded group.
int32_t Audio_PlaySoundAt(int32_t soundId, float x, float y, float z, float falloffReference,
                          float falloffMaximum, float falloffFactor, bool loop, float priority);
// audio_play_sound_on: on an emitter; -1 for a bad or inactive emitter or no voice, 0 for a missing
// sound or an unloaded group.
int32_t Audio_PlaySoundOn(int32_t emitter, int32_t soundId, bool loop, float priority);
bool Audio_StartVoice(AudioSound& sound, AudioVoice& voice);
void Audio_StopVoice(AudioVoice* voice, bool immediate);
void Audio_FinishVoice(AudioVoice& voice);
void Audio_StopSound(int32_t id);
void Audio_StopAll(bool immediate);
AudioVoice* Audio_FindVoice(int32_t voiceId);
bool Audio_VoiceIsActive(const AudioVoice& voice);
bool Audio_VoiceIsPaused(const AudioVoice& voice);
bool Audio_IsPlaying(int32_t id);
bool Audio_IsPaused(int32_t id);
void Audio_PauseVoice(AudioVoice& voice);
void Audio_ResumeVoice(AudioVoice& voice);
void Audio_PauseSound(int32_t id);
void Audio_ResumeSound(int32_t id);
void Audio_PauseAll();
void Audio_ResumeAll();
