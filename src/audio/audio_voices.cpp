#include "audio/audio_voices.h"

#include "audio/openal/openal_calls.h"

#include <memory>

#include "audio/audio_emitters.h"
#include "audio/audio_groups.h"
#include "audio/audio_state.h"
#include "audio/voice_source.h"
#include "audio/audio_streams.h"
#include "audio/audio_system.h"
#include "audio/buffer_sounds.h"
#include "core/console.h"

namespace {

ALint SourceState(const AudioVoice& voice)
{
    ALint value = AL_INITIAL;
    alGetSourcei(Voice_Source(voice), AL_SOURCE_STATE, &value);
    return value;
}

bool PendingError() { return alGetError() != AL_NO_ERROR; }

void DetachFromEmitter(AudioVoice& voice)
{
    if (voice.emitter) voice.emitter->RemoveVoice(&voice);
}

// Fills in the voice for a new play; the caller sets up the source.
void ClaimVoice(AudioVoice& voice, int32_t soundId, float priority, bool loop)
{
    AudioState& state = AudioState_Get();
    voice.voiceId = state.nextVoiceId++;
    voice.soundId = soundId;
    voice.gain = 1.0f;
    voice.fadeSteps = 0;
    voice.loop = loop;
    voice.priority = priority;
}

// Calls `action` on every voice of a sound id, or on the one voice of a voice id.
template <typename Action>
void ForSoundOrVoice(int32_t id, Action action)
{
    if (id >= kVoiceIdBase) {
        if (AudioVoice* voice = Audio_FindVoice(id)) action(*voice);
        return;
    }
    for (auto& voice : AudioState_Get().voices) {
        if (voice->soundId == id) action(*voice);
    }
}

}  // namespace

AudioVoice* Audio_AllocVoice(int32_t soundId, float priority)
{
    AudioState& state = AudioState_Get();
    const AudioSound* sound = Audio_GetSound(soundId);
    const bool newStreamed = sound && sound->DecodedByStream();
    // A queue keeps its one voice.
    if (sound && sound->isPlayQueue) {
        if (AudioVoice* voice = Audio_FindQueueVoice(soundId)) return voice;
    }
    for (auto& owned : state.voices) {
        AudioVoice& voice = *owned;
        // The voice of a queue with buffers still queued is never taken.
        if (Audio_IsQueueId(voice.soundId)) {
            ALint queued = 0;
            alGetSourcei(Voice_Source(voice), AL_BUFFERS_QUEUED, &queued);
            if (queued > 0) continue;
        }
        if (!voice.active) return &voice;
        if (!voice.decodedByStream) {
            const ALint sourceState = SourceState(voice);
            if (sourceState == AL_STOPPED || sourceState == AL_INITIAL) {
                Audio_FinishVoice(voice);
                return &voice;
            }
        } else if (voice.stopped && voice.stopCounter == 0 && newStreamed) {
            DetachFromEmitter(voice);
            return &voice;
        }
    }
    if (int32_t(state.voices.size()) < state.voiceLimit && state.voices.size() < state.sources.size()) {
        auto voice = std::make_unique<AudioVoice>();
        voice->sourceIndex = int32_t(state.voices.size());
        voice->listenerMask = state.defaultListenerMask;
        state.voices.push_back(std::move(voice));
        return state.voices.back().get();
    }
    AudioVoice* candidate = nullptr;
    float lowest = priority;
    for (auto& owned : state.voices) {
        AudioVoice& voice = *owned;
        if (voice.priority < lowest && (!voice.decodedByStream || newStreamed)) {
            candidate = &voice;
            lowest = voice.priority;
        }
    }
    if (!candidate) return nullptr;
    Audio_StopVoice(candidate, true);
    return candidate;
}

int32_t Audio_PlaySound(int32_t soundId, float priority, bool loop)
{
    if (!Audio_Active()) return -1;
    AudioSound* sound = Audio_GetSound(soundId);
    if (!sound) {
        DebugConsole.Output("Error: no sound exists for soundid %d\n", soundId);
        return 0;
    }
    if (!AudioGroup_IsLoaded(sound->group)) {
        DebugConsole.Output("%s: Audio Group %d is not loaded\n", Audio_GetName(soundId).c_str(), sound->group);
        return -1;
    }
    AudioVoice* voice = Audio_AllocVoice(soundId, priority);
    if (!voice) return -1;
    // A running queue is not started again.
    if (sound->isPlayQueue && SourceState(*voice) == AL_PLAYING) return -1;
    if (PendingError()) DebugConsole.Output("Error before playing sample %d\n", soundId);
    ClaimVoice(*voice, soundId, priority, loop);
    voice->listenerMask = AudioState_Get().defaultListenerMask;
    const ALuint source = Voice_Source(*voice);
    alSourcef(source, AL_MAX_DISTANCE, kNonPositionalMaxDistance);
    // Voices without a position never fade with distance, whatever falloff the source kept from
    // an earlier positional voice.
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    Voice_SetSourceGain(*voice, sound->gain);
    alSourcef(source, AL_PITCH, sound->pitch);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    Audio_StartVoice(*sound, *voice);
    if (PendingError()) DebugConsole.Output("Error playing simple sound %d\n", soundId);
    return voice->voiceId;
}

int32_t Audio_PlaySoundAt(int32_t soundId, float x, float y, float z, float falloffReference,
                          float falloffMaximum, float falloffFactor, bool loop, float priority)
{
    if (!Audio_Active()) return -1;
    AudioSound* sound = Audio_GetSound(soundId);
    if (!sound) {
        DebugConsole.Output("Error: no sound exists for soundid %d\n", soundId);
        return 0;
    }
    if (!AudioGroup_IsLoaded(sound->group)) {
        DebugConsole.Output("%s: Audio Group %d is not loaded\n", Audio_GetName(soundId).c_str(), sound->group);
        return 0;
    }
    AudioVoice* voice = Audio_AllocVoice(soundId, priority);
    if (!voice) return -1;
    if (PendingError()) DebugConsole.Output("Error prior to playing sample\n");
    ClaimVoice(*voice, soundId, priority, loop);
    const ALuint source = Voice_Source(*voice);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    Voice_SetSourceGain(*voice, sound->gain);
    alSourcef(source, AL_PITCH, sound->pitch);
    if (PendingError()) DebugConsole.Output("Error setting sample buffer\n");
    alSourcef(source, AL_MAX_DISTANCE, falloffMaximum);
    if (PendingError()) DebugConsole.Output("Error playing sample\n");
    alSourcef(source, AL_REFERENCE_DISTANCE, falloffReference);
    alSourcef(source, AL_ROLLOFF_FACTOR, falloffFactor);
    alSource3f(source, AL_POSITION, x, y, z);
    alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    if (PendingError()) DebugConsole.Output("Error updating sample position\n");
    Audio_StartVoice(*sound, *voice);
    return voice->voiceId;
}

int32_t Audio_PlaySoundOn(int32_t emitterIndex, int32_t soundId, bool loop, float priority)
{
    if (!Audio_Active()) return -1;
    if (PendingError()) DebugConsole.Output("Error prior to playing sample 2 %d\n", soundId);
    AudioEmitter* emitter = Audio_GetEmitter(emitterIndex);
    if (!emitter) return -1;
    if (!emitter->active) {
        DebugConsole.Output("Audio_PlaySound Attempting to play sound on inactive emitter %d\n", emitterIndex);
        return -1;
    }
    AudioSound* sound = Audio_GetSound(soundId);
    if (!sound) {
        DebugConsole.Output("Error: no sound exists for soundid %d\n", soundId);
        return 0;
    }
    if (!AudioGroup_IsLoaded(sound->group)) {
        DebugConsole.Output("%s: Audio Group %d is not loaded\n", Audio_GetName(soundId).c_str(), sound->group);
        return 0;
    }
    AudioVoice* voice = Audio_AllocVoice(soundId, priority);
    if (!voice) return -1;
    ClaimVoice(*voice, soundId, priority, loop);
    emitter->AddVoice(voice);
    if (PendingError()) DebugConsole.Output("Error prior to playing sample %d\n", soundId);
    const ALuint source = Voice_Source(*voice);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcef(source, AL_MAX_DISTANCE, emitter->falloffMaximum);
    Voice_SetSourceGain(*voice, sound->gain * emitter->gain);
    alSourcef(source, AL_PITCH, emitter->pitch * sound->pitch);
    alSourcef(source, AL_REFERENCE_DISTANCE, emitter->falloffReference);
    alSourcef(source, AL_ROLLOFF_FACTOR, emitter->falloffFactor);
    alSource3f(source, AL_POSITION, emitter->x, emitter->y, emitter->z);
    alSource3f(source, AL_VELOCITY, emitter->vx, emitter->vy, emitter->vz);
    Audio_StartVoice(*sound, *voice);
    if (PendingError()) DebugConsole.Output("Error playing sample %d\n", soundId);
    return voice->voiceId;
}

bool Audio_StartVoice(AudioSound& sound, AudioVoice& voice)
{
    bool started = false;
    const ALuint source = Voice_Source(voice);
    if (sound.isPlayQueue) {
        alSourcePlay(source);
        started = true;
    } else if (sound.DecodedByStream()) {
        started = AudioStreams().Play(voice.sourceIndex, sound, voice.loop, sound.startTrackPosition) != -1;
    } else if (sound.alBuffer != kNoAlBuffer && sound.alBuffer > 0) {
        alSourcei(source, AL_BUFFER, ALint(sound.alBuffer));
        if (PendingError()) DebugConsole.Output("Error setting sample buffer\n");
        alSourcei(source, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
        if (sound.startTrackPosition > 0.0f) {
            alSourcef(source, AL_SEC_OFFSET, sound.startTrackPosition);
            Audio_CheckError("set track position offset failed");
        }
        alSourcePlay(source);
        started = true;
    }
    if (started) {
        voice.stopped = false;
        voice.decodedByStream = sound.DecodedByStream();
        voice.active = true;
    }
    return started;
}

void Audio_StopVoice(AudioVoice* voice, bool immediate)
{
    if (!voice || (!voice->active && !Audio_IsQueueId(voice->soundId))) return;
    if (immediate) {
        voice->stopped = true;
        if (voice->decodedByStream) {
            AudioStreams().Stop(voice->sourceIndex);
            return;
        }
        alGetError();
        alSourceStop(Voice_Source(*voice));
        if (const ALenum error = alGetError(); error != AL_NO_ERROR)
            DebugConsole.Output("Error stopping sound %d error code %d\n", voice->soundId, int(error));
        Audio_FinishVoice(*voice);
        return;
    }
    if (voice->stopCounter != 0) return;
    voice->stopCounter = 1;
    voice->gain = 0.0f;
    voice->priority = kSoftStoppedPriority;
    Voice_SetSourceGain(*voice, 0.0f);
}

void Audio_FinishVoice(AudioVoice& voice)
{
    voice.active = false;
    voice.stopCounter = 0;
    voice.stopped = false;
    DetachFromEmitter(voice);
    // A queue's played buffers go back (the decode threads own the buffers of stream voices).
    if (!voice.decodedByStream) Audio_ServiceQueue(&voice, voice.soundId, true);
    alSourcei(Voice_Source(voice), AL_BUFFER, 0);
}

void Audio_StopSound(int32_t id)
{
    if (!Audio_Active()) return;
    if (id >= kVoiceIdBase) {
        Audio_StopVoice(Audio_FindVoice(id), false);
        return;
    }
    for (auto& voice : AudioState_Get().voices) {
        if (voice->soundId == id && !voice->stopped) Audio_StopVoice(voice.get(), false);
    }
}

void Audio_StopAll(bool immediate)
{
    if (!Audio_Active()) return;
    for (auto& voice : AudioState_Get().voices) Audio_StopVoice(voice.get(), immediate);
}

AudioVoice* Audio_FindVoice(int32_t voiceId)
{
    for (auto& voice : AudioState_Get().voices) {
        if (voice->active && voice->stopCounter == 0 && voice->voiceId == voiceId) return voice.get();
    }
    return nullptr;
}

bool Audio_VoiceIsActive(const AudioVoice& voice)
{
    if (!voice.active) return false;
    if (voice.decodedByStream) return true;
    const ALint state = SourceState(voice);
    return state == AL_PLAYING || state == AL_PAUSED;
}

bool Audio_VoiceIsPaused(const AudioVoice& voice) { return voice.active && SourceState(voice) == AL_PAUSED; }

bool Audio_IsPlaying(int32_t id)
{
    if (!Audio_Active()) return false;
    bool playing = false;
    ForSoundOrVoice(id, [&](AudioVoice& voice) { playing = playing || Audio_VoiceIsActive(voice); });
    return playing;
}

bool Audio_IsPaused(int32_t id)
{
    if (!Audio_Active()) return false;
    bool paused = false;
    ForSoundOrVoice(id, [&](AudioVoice& voice) { paused = paused || Audio_VoiceIsPaused(voice); });
    return paused;
}

void Audio_PauseVoice(AudioVoice& voice)
{
    if (!voice.active || !Audio_GetSound(voice.soundId)) return;
    if (voice.decodedByStream) {
        AudioStreams().Pause(voice.sourceIndex);
        return;
    }
    if (SourceState(voice) != AL_PLAYING) return;
    alGetError();
    alSourcePause(Voice_Source(voice));
    if (const ALenum error = alGetError(); error != AL_NO_ERROR)
        DebugConsole.Output("Error pausing sound %d error code %d\n", voice.soundId, int(error));
}

void Audio_ResumeVoice(AudioVoice& voice)
{
    if (!voice.active || !Audio_GetSound(voice.soundId)) return;
    if (voice.decodedByStream) {
        AudioStreams().Resume(voice.sourceIndex);
        return;
    }
    if (SourceState(voice) != AL_PAUSED) return;
    alGetError();
    alSourcePlay(Voice_Source(voice));
    if (const ALenum error = alGetError(); error != AL_NO_ERROR)
        DebugConsole.Output("Error resuming sound %d error code %d\n", voice.soundId, int(error));
}

void Audio_PauseSound(int32_t id)
{
    if (!Audio_Active()) return;
    ForSoundOrVoice(id, [](AudioVoice& voice) { Audio_PauseVoice(voice); });
}

void Audio_ResumeSound(int32_t id)
{
    if (!Audio_Active()) return;
    ForSoundOrVoice(id, [](AudioVoice& voice) { Audio_ResumeVoice(voice); });
}

void Audio_PauseAll()
{
    if (!Audio_Active()) return;
    for (auto& voice : AudioState_Get().voices) Audio_PauseVoice(*voice);
}

void Audio_ResumeAll()
{
    if (!Audio_Active()) return;
    for (auto& voice : AudioState_Get().voices) Audio_ResumeVoice(*voice);
}
