/*
 * Makes sounds from script buffers and strings them together on play queues. Audio_QueueSound
 * turns a piece of a buffer into a buffer sound and queues its AL buffer on the queue's voice, and
 * Audio_PlaySound with the queue's id starts it. Audio_ServiceQueues then takes played buffers off
 * the source, frees their sounds and posts an event for each. Buffer sounds and queues sit in two
 * tables in AudioState, where an id is the table's base plus the slot.
 */
#include "audio/buffer_sounds.h"

#include "audio/audio_backend.h"

#include <algorithm>
#include <memory>

#include "audio/audio_async.h"
#include "audio/audio_buffers.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/audio_voices.h"
#include "audio/voice_source.h"
#include "core/console.h"
#include "core/error_report.h"
#include "core/event_numbers.h"

namespace {

// When no voice is free, a queue can take over one with a priority below 10.
constexpr float kQueuePriority = 10.0f;

bool FormatKnown(int32_t format) { return format == kQueueFormatU8 || format == kQueueFormatS16; }

int32_t AlFormat(int32_t format, int32_t channels)
{
    // The argument is a layout code, not a count: 1 is stereo, while 0 and 2 both mean one channel
    // of data.
    const bool stereo = channels == 1;
    if (format == kQueueFormatU8) return stereo ? snd::kFormatStereo8 : snd::kFormatMono8;
    return stereo ? snd::kFormatStereo16 : snd::kFormatMono16;
}

// The lowest empty slot of the table, else the first of `growBy` new ones.
int32_t NewSlot(std::vector<std::unique_ptr<AudioSound>>& table, size_t growBy)
{
    // Freed slots are used again, so an id can later name a different sound. A full table of 16
    // grown by 16 returns slot 16 and leaves 17 to 31 empty.
    for (size_t i = 0; i < table.size(); ++i) {
        if (!table[i]) return int32_t(i);
    }
    const size_t first = table.size();
    table.resize(first + growBy);
    return int32_t(first);
}

AudioSound* Slot(std::vector<std::unique_ptr<AudioSound>>& table, int32_t index)
{
    // Ids outside the table and empty slots both give null, so callers may pass an unchecked id
    // minus its base.
    return index >= 0 && size_t(index) < table.size() ? table[size_t(index)].get() : nullptr;
}

void StopVoicesOf(int32_t soundId)
{
    for (auto& voice : AudioState_Get().voices) {
        if (voice->active && voice->soundId == soundId) Audio_StopVoice(voice.get(), true);
    }
}

void PostPlayed(int32_t queueId, int32_t buffer, bool shutdown)
{
    AudioAsyncService& async = AudioAsync();
    const int32_t map = async.CreateMap();
    async.AddReal(map, "queue_id", queueId);
    async.AddReal(map, "buffer_id", buffer);
    async.AddReal(map, "queue_shutdown", shutdown ? 1.0 : 0.0);
    async.PostMapEvent(map, AsyncEvent::AudioPlayback, -1);
}

// Unqueues every processed buffer of the source, frees its buffer sound and reports it when the
// voice still plays the queue.
void ReturnProcessed(AudioVoice& voice, int32_t queueId, bool shutdown)
{
    const uint32_t source = Voice_Source(voice);
    int32_t processed = 0;
    // The count is read once and that many are unqueued, as OpenAL lets only processed buffers go.
    // With three queued and two processed, two are returned and one stays on the source.
    Sound().GetSourceInt(source, snd::kBuffersProcessed, &processed);
    auto& table = AudioState_Get().bufferSounds;
    for (; processed > 0; --processed) {
        uint32_t buffer = 0;
        Sound().UnqueueBuffers(source, 1, &buffer);
        // Stays -1 when no buffer sound holds this AL buffer any more.
        int32_t dataBuffer = -1;
        for (size_t i = 0; i < table.size(); ++i) {
            if (table[i] && table[i]->alBuffer == buffer) {
                // Read before the free, which destroys the entry.
                dataBuffer = table[i]->bufferIndex;
                Audio_FreeBufferSound(kBufferSoundIdBase + int32_t(i));
                break;
            }
        }
        if (Audio_IsQueueId(voice.soundId)) PostPlayed(queueId, dataBuffer, shutdown);
    }
}

// The queue's voice, made on first use: it plays the queue's sound id from the listener's place.
AudioVoice* QueueVoice(AudioSound& queue, int32_t queueId)
{
    // A voice taken since by another sound is no longer the queue's.
    if (queue.queueVoice && queue.queueVoice->soundId == queueId) return queue.queueVoice;
    // With no voice to be had, the queue is left unchanged and the next call tries again.
    AudioVoice* voice = Audio_AllocVoice(queueId, kQueuePriority);
    if (!voice) return nullptr;
    const bool wasQueueVoice = voice->soundId == queueId;
    AudioState& state = AudioState_Get();
    // This id holds until Audio_PlaySound claims the voice under a new one. The voice is not
    // marked active here, because queueing does not start it.
    voice->voiceId = state.nextVoiceId++;
    voice->soundId = queueId;
    voice->gain = 1.0f;
    voice->fadeSteps = 0;
    voice->listenerMask = state.defaultListenerMask;
    voice->loop = false;
    voice->priority = kQueuePriority;
    const uint32_t source = Voice_Source(*voice);
    // Buffers queue only on a source that holds no single buffer.
    if (!wasQueueVoice) Sound().SetSourceInt(source, snd::kBuffer, 0);
    Sound().SetSourceFloat(source, snd::kMaxDistance, kNonPositionalMaxDistance);
    Voice_SetSourceGain(*voice, queue.gain);
    Sound().SetSourceFloat(source, snd::kPitch, queue.pitch);
    Sound().SetSourceInt(source, snd::kSourceRelative, snd::kTrue);
    Sound().SetSourceVector(source, snd::kPosition, 0.0f, 0.0f, 0.0f);
    Sound().SetSourceVector(source, snd::kVelocity, 0.0f, 0.0f, 0.0f);
    queue.queueVoice = voice;
    return voice;
}

}  // namespace

// Checks all arguments before anything is created, so a refusal leaves nothing to undo.
int32_t Audio_CreateBufferSound(int32_t buffer, int32_t format, int32_t rate, int32_t offset, int32_t length,
                                int32_t channels)
{
    if (!FormatKnown(format)) {
        Error_Show("audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)", false);
        return -1;
    }
    const uint8_t* data = nullptr;
    int32_t used = 0;
    if (!AudioBuffers().Bytes(buffer, data, used)) {
        DebugConsole.Output("audio_create_buffer_sound: Invalid buffer id: %d\n", buffer);
        return -1;
    }
    if (used == 0) {
        DebugConsole.Output("audio_create_buffer_sound: not queueing data, buffer %d is empty\n", buffer);
        return -1;
    }
    rate = std::clamp(rate, 1000, 48000);
    if (channels < 0 || channels > 2) {
        Error_Show("audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d", false);
        return -1;
    }
    if (offset < 0) offset = 0;
    // A negative length is refused with the short buffer's message rather than read backwards.
    if (length < 0 || int64_t(used) < int64_t(offset) + length) {
        DebugConsole.Output("audio_create_buffer_sound: not enough data in buffer to create sound with offset %d length %d",
                            offset, length);
        return -1;
    }
    // Zero means up to the end of the data: 5000 bytes used and offset 1000 give 4000.
    if (length == 0) length = used - offset;

    AudioState& state = AudioState_Get();
    const int32_t slot = NewSlot(state.bufferSounds, 16);
    auto sound = std::make_unique<AudioSound>();
    uint32_t alBuffer = 0;
    Sound().GenBuffers(1, &alBuffer);
    Audio_CheckError("Audio_CreateBufferSound(1)");
    Sound().BufferData(alBuffer, AlFormat(format, channels), data + offset, length, rate);
    Audio_CheckError("Audio_CreateBufferSound(2)");
    const int32_t bytesPerSample = format == kQueueFormatU8 ? 1 : 2;
    sound->alBuffer = alBuffer;
    sound->channels = channels == 1 ? 2 : 1;
    sound->sampleRate = rate;
    // Bytes divided by bytes per second: 88200 bytes of 16-bit stereo at 22050 Hz are 88200 /
    // (22050 * 2 * 2) = 1 second.
    sound->length = float(double(length) / (double(rate) * sound->channels * bytesPerSample));
    sound->bufferIndex = buffer;
    // Paired with the ReleaseUse in Audio_FreeBufferSound.
    AudioBuffers().AddUse(buffer);
    state.bufferSounds[size_t(slot)] = std::move(sound);
    return kBufferSoundIdBase + slot;
}

bool Audio_FreeBufferSound(int32_t id)
{
    auto& table = AudioState_Get().bufferSounds;
    AudioSound* sound = Slot(table, id - kBufferSoundIdBase);
    if (!sound) return false;
    // Stopping the voices takes the AL buffer off their sources, so it has to precede Release.
    StopVoicesOf(id);
    AudioBuffers().ReleaseUse(sound->bufferIndex);
    sound->Release();
    table[size_t(id - kBufferSoundIdBase)].reset();
    return true;
}

// Only records the settings; the voice comes with the first queued buffer.
int32_t Audio_CreatePlayQueue(int32_t format, int32_t rate, int32_t channels)
{
    if (channels < 0 || channels > 2) {
        Error_Show("audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d", false);
        return -1;
    }
    if (rate < 1000) rate = 1000;
    if (!FormatKnown(format)) {
        Error_Show("audio_create_play_queue: unsupported format (use buffer_u8,buffer_s16)", false);
        return -1;
    }
    AudioState& state = AudioState_Get();
    const int32_t slot = NewSlot(state.playQueues, 1);
    auto queue = std::make_unique<AudioSound>();
    queue->alBuffer = 0;
    queue->channels = 1;
    queue->length = 0.0f;
    // Each queued buffer is made with this rate and format, as OpenAL wants all buffers of one
    // queue alike. A rate of 96000 becomes 48000, and 500 becomes 1000.
    queue->sampleRate = std::min(rate, 48000);
    queue->queueFormat = format;
    queue->queueChannels = channels;
    queue->isPlayQueue = true;
    state.playQueues[size_t(slot)] = std::move(queue);
    const int32_t id = kPlayQueueIdBase + slot;
    DebugConsole.Output("create queue %d\n", id);
    return id;
}

bool Audio_FreePlayQueue(int32_t id)
{
    auto& table = AudioState_Get().playQueues;
    AudioSound* queue = Slot(table, id - kPlayQueueIdBase);
    if (!queue) return false;
    // The voice may have gone to another sound since, whose playback must not be touched.
    if (AudioVoice* voice = queue->queueVoice; voice && voice->soundId == id) {
        // Playing then stopping the source marks every queued buffer processed.
        const uint32_t source = Voice_Source(*voice);
        // Stop does nothing to a source that has never played, so Play has to come first.
        Sound().Play(source);
        Sound().Stop(source);
        // Done before the stop, so that the buffers are reported under this queue's id while the
        // voice still holds it.
        ReturnProcessed(*voice, id, true);
        Audio_StopVoice(voice, true);
    }
    queue->Release();
    table[size_t(id - kPlayQueueIdBase)].reset();
    return true;
}

// Adds a piece of a buffer to the end of the queue without starting it. The result is the voice's
// id, not the buffer sound's.
int32_t Audio_QueueSound(int32_t queueId, int32_t buffer, int32_t offset, int32_t length)
{
    if (!Audio_Active()) return -1;
    AudioSound* queue = Slot(AudioState_Get().playQueues, queueId - kPlayQueueIdBase);
    if (!queue) {
        DebugConsole.Output("audio_queue_buffer_sound : Invalid queue id: %d\n", queueId);
        return -1;
    }
    const int32_t soundId =
        Audio_CreateBufferSound(buffer, queue->queueFormat, queue->sampleRate, offset, length, queue->queueChannels);
    // A refused buffer sound gives -1, which finds no sound and ends the call here.
    AudioSound* sound = Audio_GetSound(soundId);
    if (!sound) {
        DebugConsole.Output("audio_queue_buffer_sound : Invalid buffer sound id: %d\n", soundId);
        return -1;
    }
    AudioVoice* voice = QueueVoice(*queue, queueId);
    if (!voice) {
        // Nothing is queued: the buffer sound made for it goes again.
        Audio_FreeBufferSound(soundId);
        return -1;
    }
    const uint32_t source = Voice_Source(*voice);
    if (sound->alBuffer != 0) {
        Sound().TakeError();
        const uint32_t alBuffer = sound->alBuffer;
        Sound().QueueBuffers(source, 1, &alBuffer);
        if (Sound().TakeError() != snd::kNoError) DebugConsole.Output("audio_queue_buffer_sound : OpenAL Error queueing buffer\n");
    }
    // OpenAL does not count buffers of a looping source as processed, so with looping on they
    // would never be returned.
    Sound().SetSourceInt(source, snd::kLooping, snd::kFalse);
    if (Sound().TakeError() != snd::kNoError) DebugConsole.Output("audio_queue_buffer_sound : OpenAL Error playing queued sound\n");
    return voice->voiceId;
}

// The shutdown flag only travels on into the posted events.
void Audio_ServiceQueue(AudioVoice* voice, int32_t queueId, bool shutdown)
{
    if (!voice) return;
    ReturnProcessed(*voice, queueId, shutdown);
}

void Audio_ServiceQueues()
{
    // Returning buffers changes the table of buffer sounds, not this one, so the loop over the
    // queues stays valid.
    const auto& table = AudioState_Get().playQueues;
    for (size_t i = 0; i < table.size(); ++i) {
        if (!table[i]) continue;
        const int32_t id = kPlayQueueIdBase + int32_t(i);
        for (auto& voice : AudioState_Get().voices) {
            if (voice->soundId == id && voice->stopCounter == 0) {
                Audio_ServiceQueue(voice.get(), id, false);
                // A queue has one voice, so the search ends at the first match.
                break;
            }
        }
    }
}

// Unlike Audio_FindVoice, this does not ask for an active voice: a queue that is filled but not
// yet started must still find its own.
AudioVoice* Audio_FindQueueVoice(int32_t soundId)
{
    for (auto& voice : AudioState_Get().voices) {
        if (voice->stopCounter == 0 && voice->soundId == soundId) return voice.get();
    }
    return nullptr;
}
