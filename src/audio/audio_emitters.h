#pragma once
// Emitters, the listener and the falloff model.
#include <cstdint>

struct AudioEmitter;

int32_t Audio_EmitterCreate();
void Audio_EmitterFree(int32_t index);
bool Audio_EmitterExists(int32_t index);
// The emitter at index (active or not), or null.
AudioEmitter* Audio_GetEmitter(int32_t index);
void Audio_EmitterSetPosition(int32_t index, float x, float y, float z);
void Audio_EmitterSetVelocity(int32_t index, float vx, float vy, float vz);
void Audio_EmitterFalloff(int32_t index, float reference, float maximum, float factor);
void Audio_EmitterSetGain(int32_t index, float gain);
float Audio_EmitterGetGain(int32_t index);
void Audio_EmitterSetPitch(int32_t index, float pitch);
float Audio_EmitterGetPitch(int32_t index);
int32_t Audio_EmitterGetListenerMask(int32_t index);
void Audio_EmitterSetListenerMask(int32_t index, int32_t mask);

// Falloff models 0-6: none, inverse, inverse clamped, linear, linear clamped, exponent, exponent
// clamped. Any other number is refused with a console line.
void Audio_SetFalloffModel(int32_t model);
void Audio_ListenerSetPosition(int32_t listener, float x, float y, float z);
void Audio_ListenerSetVelocity(int32_t listener, float vx, float vy, float vz);
void Audio_ListenerSetOrientation(int32_t listener, float atX, float atY, float atZ, float upX, float upY, float upZ);
// Sends the listener record to the sound back end.
void Audio_ListenerApply();
// A new map of the listener's position, velocity and orientation (12 reals), or -1 for any
// listener but 0.
int32_t Audio_ListenerGetData(int32_t listener);
// A new map {"name": "default", "mask": 1 << index, "index": index}, or -1 for any index but 0.
int32_t Audio_GetListenerInfo(int32_t index);
int32_t Audio_GetListenerMask();
void Audio_SetListenerMask(int32_t mask);
int32_t Audio_GetVoiceListenerMask(int32_t voiceId);
void Audio_SetVoiceListenerMask(int32_t voiceId, int32_t mask);
// The emitter pass of the tick: positions and velocities to sounding voices, silent ones dropped.
void Audio_UpdateEmitters();
