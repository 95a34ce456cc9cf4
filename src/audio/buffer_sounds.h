#pragma once
// Sounds made at run time from data buffers: buffer sounds (raw samples copied into one OpenAL
// buffer, ids 100000 + slot) and play queues (ids 200000 + slot), whose one voice plays the buffer
// sounds queued on it one after another; each buffer played is freed and reported by the
// asynchronous event 74 (queue_id, buffer_id, queue_shutdown).
#include <cstdint>

struct AudioVoice;

constexpr int32_t kBufferSoundIdBase = 100000;
constexpr int32_t kPlayQueueIdBase = 200000;
constexpr int32_t kStreamIdBase = 300000;

// Sample formats of queued data (the buffer value types).
constexpr int32_t kQueueFormatU8 = 1;
constexpr int32_t kQueueFormatS16 = 4;

inline bool Audio_IsQueueId(int32_t id) { return id >= kPlayQueueIdBase && id < kStreamIdBase; }

// audio_create_buffer_sound: format 1 (unsigned 8-bit) or 4 (signed 16-bit), rate (kept within
// 1000 to 48000), channels 0 mono, 1 stereo, 2 three-dimensional; a length of 0 takes the rest of
// the buffer from the offset. The sound id, or -1.
int32_t Audio_CreateBufferSound(int32_t buffer, int32_t format, int32_t rate, int32_t offset, int32_t length,
                                int32_t channels);
// audio_free_buffer_sound: its voices stop at once; false when the id names no buffer sound.
bool Audio_FreeBufferSound(int32_t id);
// audio_create_play_queue: the queue id, or -1.
int32_t Audio_CreatePlayQueue(int32_t format, int32_t rate, int32_t channels);
// audio_free_play_queue: what is still queued is freed and reported with queue_shutdown 1.
bool Audio_FreePlayQueue(int32_t id);
// audio_queue_sound: a buffer sound of the queue's format queued on the queue's voice (made on the
// first call); the voice id, or -1. Playing the queue id starts the voice.
int32_t Audio_QueueSound(int32_t queueId, int32_t buffer, int32_t offset, int32_t length);
// Returns the voice's played buffers: each buffer sound freed and reported.
void Audio_ServiceQueue(AudioVoice* voice, int32_t queueId, bool shutdown);
// The tick's step: every queue's voice serviced.
void Audio_ServiceQueues();
// The first voice with the sound id that is not soft-stopping, active or not.
AudioVoice* Audio_FindQueueVoice(int32_t soundId);
