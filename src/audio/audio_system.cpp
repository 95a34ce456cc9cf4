/*
 * Runs the audio system: it makes and deletes the pool of sources, looks sounds up by id and, on
 * each tick, advances fades, pending stops and streams. Start-up marks the context live and fills
 * the pool; a failed device, a shutdown and a new channel count all empty it, and of these only
 * the shutdown also drops the sounds. Voices play on pool sources, and emitters and play queues
 * refer to voices, so teardown stops the voices, then deletes the sources, and destroys the voices
 * last.
 */
#include "audio/audio_system.h"

#include "audio/audio_backend.h"

#include "audio/audio_device.h"
#include "audio/audio_emitters.h"
#include "audio/audio_gain.h"
#include "audio/audio_groups.h"
#include "audio/audio_recording.h"
#include "audio/audio_state.h"
#include "audio/voice_source.h"
#include "audio/audio_streams.h"
#include "audio/audio_voices.h"
#include "audio/buffer_sounds.h"
#include "audio/created_streams.h"
#include "audio/sync_groups.h"
#include "core/console.h"

namespace {

bool OwnsSource(const AudioVoice& voice)
{
    return voice.sourceIndex >= 0 && size_t(voice.sourceIndex) < AudioState_Get().sources.size();
}

// Users of the sources end first: the stream decoders, then the sync groups. Each source then lets
// go of its buffer, since OpenAL refuses to delete a buffer that a source still holds.
void DeleteSources()
{
    AudioState& state = AudioState_Get();
    AudioStreams().Shutdown();
    SyncGroups_DestroyAll();
    for (uint32_t source : state.sources) Sound().SetSourceInt(source, snd::kBuffer, 0);
    if (!state.sources.empty()) Sound().DeleteSources(int32_t(state.sources.size()), state.sources.data());
    state.sources.clear();
}

// One step of a fade: the step added and the result kept in [0, 1].
void StepFade(float& gain, float step, int32_t& stepsLeft)
{
    // A gain of 0.9 with a step of 0.25 gives 1.15 and is held at 1; the countdown drops by one
    // all the same.
    gain += step;
    if (gain < 0.0f) gain = 0.0f;
    if (gain > 1.0f) gain = 1.0f;
    --stepsLeft;
}

}  // namespace

void Audio_SetSystemFlag(bool on) { AudioState_Get().systemOn = on; }

int32_t Audio_SystemIsNew() { return AudioState_Get().systemOn ? 1 : 0; }

void Audio_CheckError(const char* label)
{
    const int32_t error = Sound().TakeError();
    if (error == snd::kNoError) return;
    if (label) DebugConsole.Output("OpenAL error: %d (%s)\n", int(error), label);
    else DebugConsole.Output("OpenAL error: %d\n", int(error));
}

void Audio_Init()
{
    AudioState& state = AudioState_Get();
    if (state.contextLive) return;
    state.contextLive = true;
    // With the legacy sounds in use the context still counts as live, but no listener or source is
    // made here.
    if (!state.systemOn) return;
    if (!state.listener) state.listener = std::make_unique<AudioListener>();
    Audio_CreateSources(state.voiceLimit + 1);
    Sound().SetDistanceModel(snd::kInverseDistance);
    AudioListener& listener = *state.listener;
    listener.x = listener.y = listener.z = 0.0f;
    listener.atX = 0.0f, listener.atY = 0.0f, listener.atZ = 1.0f;
    listener.upX = 0.0f, listener.upY = 1.0f, listener.upZ = 0.0f;
    Audio_ListenerApply();
    Sound().SetListenerFloat(snd::kGain, listener.gain);
    Audio_CheckError("Audio_Init");
}

void Audio_CreateSources(int32_t count)
{
    AudioState& state = AudioState_Get();
    state.voiceLimit = count - 1;
    state.sourceCount = count;
    state.sources.assign(size_t(count), 0);
    // Drops an error left by earlier calls, so that the test after GenSources sees only its own
    // result.
    Sound().TakeError();
    Sound().GenSources(count, state.sources.data());
    if (Sound().TakeError() != snd::kNoError) {
        DebugConsole.Output("Error creating audio sources %d\n", count);
        // No source was made: the pool stays empty and every play finds no voice.
        state.sources.clear();
        state.voiceLimit = 0;
        return;
    }
    state.voiceLimit = count;
    Audio_CheckError("Audio_CreateSources");
}

void Audio_DeviceFailed()
{
    AudioState& state = AudioState_Get();
    if (!state.contextLive) return;
    if (state.systemOn) {
        Audio_StopAll(true);
        DeleteSources();
        // Emitters and play queues refer to voices, so they forget them before the voices are
        // destroyed. The sounds themselves stay, unlike in a shutdown.
        for (auto& emitter : state.emitters) {
            if (emitter) emitter->voices.clear();
        }
        for (auto& queue : state.playQueues) {
            if (queue) queue->queueVoice = nullptr;
        }
        state.voices.clear();
    }
    state.contextLive = false;
}

void Audio_Shutdown()
{
    AudioState& state = AudioState_Get();
    // The sync groups' threads and the loader threads finish before the sounds they read go.
    SyncGroups_DestroyAll();
    AudioGroups_Destroy();
    if (state.contextLive && state.systemOn) {
        Audio_StopAll(true);
        for (auto& emitter : state.emitters) {
            if (emitter) emitter->voices.clear();
        }
        DeleteSources();
    }
    // Runs after the sources are deleted, so they no longer hold these buffers, and before
    // contextLive is cleared, because a sound deletes its buffer only with a live context.
    for (auto* table : {&state.assets, &state.bufferSounds, &state.playQueues, &state.streams}) {
        for (auto& sound : *table) {
            if (sound) sound->Release();
        }
        table->clear();
    }
    state.assetNames.clear();
    state.voices.clear();
    // The pool is gone: a later start makes the pool of the start again.
    state.sourceCount = AudioState{}.sourceCount;
    state.voiceLimit = AudioState{}.voiceLimit;
    state.contextLive = false;
}

AudioSound* Audio_GetSound(int32_t id)
{
    const AudioState& state = AudioState_Get();
    if (id < 0 || id >= kVoiceIdBase) return nullptr;
    if (size_t(id) < state.assets.size()) return state.assets[size_t(id)].get();
    // An id past the assets but below kBufferSoundIdBase gives a negative slot, which is answered
    // with null like a slot past the table's end.
    const auto inTable = [](const std::vector<std::unique_ptr<AudioSound>>& table, int32_t slot) -> AudioSound* {
        return slot >= 0 && size_t(slot) < table.size() ? table[size_t(slot)].get() : nullptr;
    };
    if (id < kPlayQueueIdBase) return inTable(state.bufferSounds, id - kBufferSoundIdBase);
    // With the base at 200000, id 200003 is slot 3 of the play queues.
    if (id < kStreamIdBase) return inTable(state.playQueues, id - kPlayQueueIdBase);
    AudioSound* stream = inTable(state.streams, id - kStreamIdBase);
    // A created stream marked deleted may still fill its slot, but callers no longer find it.
    return stream && !stream->deleted ? stream : nullptr;
}

bool Audio_Exists(int32_t id)
{
    if (!Audio_Active()) return false;
    if (id >= kVoiceIdBase) {
        // A voice that is stopping still exists until the tick finishes it.
        for (const auto& voice : AudioState_Get().voices) {
            if (voice->voiceId == id && Audio_VoiceIsActive(*voice)) return true;
        }
        return false;
    }
    // Only assets: sounds made at run time are not reported here.
    const AudioState& state = AudioState_Get();
    return id >= 0 && size_t(id) < state.assets.size() && state.assets[size_t(id)];
}

int32_t Audio_GetType(int32_t id)
{
    if (!Audio_Active()) return -1;
    const AudioSound* sound = Audio_GetSound(id);
    if (!sound) return -1;
    // Compressed sounds that are not streamed answer 0: kind 102 sets compressed alone.
    return sound->streamed ? 1 : 0;
}

void Audio_SetChannelCount(int32_t n)
{
    AudioState& state = AudioState_Get();
    if (!Audio_Active()) return;
    if (n < 2) n = 2;
    n += n % 4;
    // An unchanged count returns here, since a rebuild stops the voices that are playing.
    if (n == state.sourceCount) return;
    DebugConsole.Output("Audio setting channel count to %d\n", n);
    Audio_StopAll(true);
    DeleteSources();
    for (auto& emitter : state.emitters) {
        if (emitter) emitter->voices.clear();
    }
    for (auto& queue : state.playQueues) {
        if (queue) queue->queueVoice = nullptr;
    }
    state.voices.clear();
    Audio_CreateSources(n);
}

void Audio_Tick()
{
    // A device that was still opening may have opened since the last frame.
    Audio_Device().Poll();
    AudioState& state = AudioState_Get();
    if (!state.systemOn) return;
    // Without a device the game runs silent, but the groups' loads and unloads still end (they
    // touch no device): a game waiting for a group's event would otherwise wait for ever.
    AudioGroups_Tick();
    if (!Audio_Active()) return;
    Audio_ListenerApply();
    Audio_CheckError("Audio_Tick Start");
    AudioStreams().Tick();
    Audio_FreeDeletedStreams();
    SyncGroups_Tick();

    for (auto* table : {&state.assets, &state.bufferSounds, &state.playQueues}) {
        for (auto& sound : *table) {
            if (sound && sound->fadeSteps > 0) StepFade(sound->gain, sound->gainStep, sound->fadeSteps);
        }
    }

    for (auto& owned : state.voices) {
        AudioVoice& voice = *owned;
        if (!voice.active) continue;
        // A counter of 1 is set to 2 and the voice is stopped in this tick; if it is still active
        // with 2 at the next tick, the counter goes back to 0 and no stop is made. While the
        // counter is not 0 the voice gets no fade step and no new gain.
        if (voice.stopCounter != 0) {
            const int32_t counter = voice.stopCounter;
            voice.stopCounter = counter + 1 > 2 ? 0 : counter + 1;
            if (counter == 1) Audio_StopVoice(&voice, true);
            continue;
        }
        if (voice.fadeSteps > 0) StepFade(voice.gain, voice.gainStep, voice.fadeSteps);
        // Written on each tick, even without a fade, so that other changes in the computed gain
        // reach the source too.
        if (OwnsSource(voice)) Voice_SetSourceGain(voice, Audio_VoiceSourceGain(voice));
    }

    Audio_UpdateEmitters();
    // Reached only with a live context and the system on, so recorders deliver nothing otherwise.
    AudioRecording_Tick();
    Audio_ServiceQueues();
    Audio_CheckError("Audio_Tick End");
}
