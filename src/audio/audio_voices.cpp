/*
 * Turns a sound id into a voice bound to one source, sets that source up, and later stops, pauses
 * or recycles it. The play functions share one path: check the sound and its group, get a voice
 * from Audio_AllocVoice, claim it with a fresh id, set the source, then call Audio_StartVoice,
 * which picks queue, stream or plain buffer. The list in AudioState is the shared state, and a
 * voice's sourceIndex equals its place there. A voice that decodes by stream is driven through
 * AudioStreams(), while other voices are driven directly on their source. An immediate stop of a
 * voice not streamed ends in Audio_FinishVoice, which makes it reusable.
 */
#include "audio/audio_voices.h"

#include "audio/audio_backend.h"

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

// The value starts as kInitial, so a query that writes nothing reads as a source that is not
// playing.
int32_t SourceState(const AudioVoice& voice)
{
    int32_t value = snd::kInitial;
    Sound().GetSourceInt(Voice_Source(voice), snd::kSourceState, &value);
    return value;
}

// Reading the error also takes it, so a call before an operation keeps an old error from being
// reported as that operation's.
bool PendingError() { return Sound().TakeError() != snd::kNoError; }

void DetachFromEmitter(AudioVoice& voice)
{
    if (voice.emitter) voice.emitter->RemoveVoice(&voice);
}

// Fills in the voice for a new play; the caller sets up the source.
void ClaimVoice(AudioVoice& voice, int32_t soundId, float priority, bool loop)
{
    // The new id makes an id kept from an earlier play stop matching this voice. The flags active,
    // stopped and stopCounter are not touched here: Audio_StartVoice and Audio_FinishVoice look
    // after them.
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
    // The voice branch acts at most once and skips voices in a soft stop, because Audio_FindVoice
    // does. The sound branch also visits finished voices, which keep their soundId, so each action
    // has to test for an active voice itself.
    if (id >= kVoiceIdBase) {
        if (AudioVoice* voice = Audio_FindVoice(id)) action(*voice);
        return;
    }
    for (auto& voice : AudioState_Get().voices) {
        if (voice->soundId == id) action(*voice);
    }
}

}  // namespace

// Looks for a voice in order of cost: the queue's own, a finished one, a new one, and last a
// stolen one. The result is not yet claimed and may still carry the old sound's settings. Null
// means that the list cannot grow and no voice may be stolen at this priority.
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
            int32_t queued = 0;
            Sound().GetSourceInt(Voice_Source(voice), snd::kBuffersQueued, &queued);
            if (queued > 0) continue;
        }
        // An inactive voice has already been through Audio_FinishVoice or was never started, so it
        // needs no cleaning up.
        if (!voice.active) return &voice;
        // A sound that ran to its end leaves its voice active. The source's state shows that it is
        // over, and the voice is finished here before reuse.
        if (!voice.decodedByStream) {
            const int32_t sourceState = SourceState(voice);
            if (sourceState == snd::kStopped || sourceState == snd::kInitial) {
                Audio_FinishVoice(voice);
                return &voice;
            }
        } else if (voice.stopped && voice.stopCounter == 0 && newStreamed) {
            DetachFromEmitter(voice);
            return &voice;
        }
    }
    // Voice n plays on source n, so the list may outgrow neither the limit nor the pool: with a
    // limit of 128 and 64 sources, no 65th voice is made. The voices are held by pointer, so
    // growing the list does not move them and pointers kept by queues and emitters stay valid.
    if (int32_t(state.voices.size()) < state.voiceLimit && state.voices.size() < state.sources.size()) {
        auto voice = std::make_unique<AudioVoice>();
        voice->sourceIndex = int32_t(state.voices.size());
        voice->listenerMask = state.defaultListenerMask;
        state.voices.push_back(std::move(voice));
        return state.voices.back().get();
    }
    AudioVoice* candidate = nullptr;
    // The search starts at the new sound's priority and compares strictly, so an equal voice is
    // never stolen. A sound of priority 5 against voices of 5, 3 and 1 takes the one of 1; against
    // voices all at 5 it gets none. A soft-stopped voice goes before any ordinary priority because
    // of kSoftStoppedPriority.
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

// Plays without a position, at the listener's place. This is also how a play queue is started once
// buffers have been queued on it.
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
    // The test comes before ClaimVoice, so the running queue keeps its voice id and source
    // settings.
    if (!voice) return -1;
    // A running queue is not started again.
    if (sound->isPlayQueue && SourceState(*voice) == snd::kPlaying) return -1;
    if (PendingError()) DebugConsole.Output("Error before playing sample %d\n", soundId);
    ClaimVoice(*voice, soundId, priority, loop);
    // ClaimVoice leaves the mask alone, so a reused voice would otherwise keep the one from its
    // earlier play.
    voice->listenerMask = AudioState_Get().defaultListenerMask;
    const uint32_t source = Voice_Source(*voice);
    Sound().SetSourceFloat(source, snd::kMaxDistance, kNonPositionalMaxDistance);
    // Voices without a position never fade with distance, whatever falloff the source kept from
    // an earlier positional voice.
    Sound().SetSourceFloat(source, snd::kRolloffFactor, 0.0f);
    Voice_SetSourceGain(*voice, sound->gain);
    Sound().SetSourceFloat(source, snd::kPitch, sound->pitch);
    // With a relative source, position zero means the listener itself, wherever it moves.
    Sound().SetSourceInt(source, snd::kSourceRelative, snd::kTrue);
    Sound().SetSourceVector(source, snd::kPosition, 0.0f, 0.0f, 0.0f);
    Sound().SetSourceVector(source, snd::kVelocity, 0.0f, 0.0f, 0.0f);
    Audio_StartVoice(*sound, *voice);
    if (PendingError()) DebugConsole.Output("Error playing simple sound %d\n", soundId);
    return voice->voiceId;
}

// The source stays at a fixed world position with zero velocity; nothing here ties it to an
// emitter.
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
    const uint32_t source = Voice_Source(*voice);
    Sound().SetSourceInt(source, snd::kSourceRelative, snd::kFalse);
    Voice_SetSourceGain(*voice, sound->gain);
    Sound().SetSourceFloat(source, snd::kPitch, sound->pitch);
    if (PendingError()) DebugConsole.Output("Error setting sample buffer\n");
    Sound().SetSourceFloat(source, snd::kMaxDistance, falloffMaximum);
    if (PendingError()) DebugConsole.Output("Error playing sample\n");
    Sound().SetSourceFloat(source, snd::kReferenceDistance, falloffReference);
    // Under the inverse distance model, reference 100 and factor 1 give a gain of 100 / (100 + 1 *
    // 200), about a third, at distance 300, as long as the maximum lies beyond that.
    Sound().SetSourceFloat(source, snd::kRolloffFactor, falloffFactor);
    Sound().SetSourceVector(source, snd::kPosition, x, y, z);
    Sound().SetSourceVector(source, snd::kVelocity, 0.0f, 0.0f, 0.0f);
    if (PendingError()) DebugConsole.Output("Error updating sample position\n");
    Audio_StartVoice(*sound, *voice);
    return voice->voiceId;
}

// Takes position, velocity, falloff, gain and pitch from the emitter. The emitter is checked
// before the sound, so a bad emitter with a missing sound answers -1, not 0.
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
    // The voice joins the emitter only after it has been claimed, when it already carries the new
    // sound and id. DetachFromEmitter undoes this when the voice is finished.
    emitter->AddVoice(voice);
    if (PendingError()) DebugConsole.Output("Error prior to playing sample %d\n", soundId);
    const uint32_t source = Voice_Source(*voice);
    Sound().SetSourceInt(source, snd::kSourceRelative, snd::kFalse);
    Sound().SetSourceFloat(source, snd::kMaxDistance, emitter->falloffMaximum);
    // Gains and pitches multiply: a sound gain of 0.5 on an emitter of gain 0.8 sends 0.4 to the
    // source.
    Voice_SetSourceGain(*voice, sound->gain * emitter->gain);
    Sound().SetSourceFloat(source, snd::kPitch, emitter->pitch * sound->pitch);
    Sound().SetSourceFloat(source, snd::kReferenceDistance, emitter->falloffReference);
    Sound().SetSourceFloat(source, snd::kRolloffFactor, emitter->falloffFactor);
    Sound().SetSourceVector(source, snd::kPosition, emitter->x, emitter->y, emitter->z);
    Sound().SetSourceVector(source, snd::kVelocity, emitter->vx, emitter->vy, emitter->vz);
    Audio_StartVoice(*sound, *voice);
    if (PendingError()) DebugConsole.Output("Error playing sample %d\n", soundId);
    return voice->voiceId;
}

// Starts the source in one of three ways and updates the voice's flags only on success. The
// source's gain, pitch and position must be set beforehand.
bool Audio_StartVoice(AudioSound& sound, AudioVoice& voice)
{
    bool started = false;
    const uint32_t source = Voice_Source(voice);
    if (sound.isPlayQueue) {
        // The queue's buffers are already on the source, so no buffer is set; setting one would
        // conflict with the queue.
        Sound().Play(source);
        started = true;
    } else if (sound.DecodedByStream()) {
        started = AudioStreams().Play(voice.sourceIndex, sound, voice.loop, sound.startTrackPosition) != -1;
    } else {
        // This must come before the buffer test, because the hand-over may delete the buffer when
        // the device refuses the samples.
        AudioSound_HandOverSamples(sound);
        if (sound.alBuffer != kNoAlBuffer && sound.alBuffer > 0) {
            Sound().SetSourceInt(source, snd::kBuffer, int32_t(sound.alBuffer));
            if (PendingError()) DebugConsole.Output("Error setting sample buffer\n");
            Sound().SetSourceInt(source, snd::kLooping, voice.loop ? snd::kTrue : snd::kFalse);
            // The offset is a place within the attached buffer, so it follows the buffer, and it
            // precedes Play so that the sound begins there.
            if (sound.startTrackPosition > 0.0f) {
                Sound().SetSourceFloat(source, snd::kSecOffset, sound.startTrackPosition);
                Audio_CheckError("set track position offset failed");
            }
            Sound().Play(source);
            started = true;
        }
    }
    if (started) {
        voice.stopped = false;
        // Kept on the voice so that stopping, pausing and finishing take the same route as this
        // start.
        voice.decodedByStream = sound.DecodedByStream();
        voice.active = true;
    }
    return started;
}

void Audio_StopVoice(AudioVoice* voice, bool immediate)
{
    // A queue's voice may hold queued buffers before its first start, so it can be stopped even
    // when inactive.
    if (!voice || (!voice->active && !Audio_IsQueueId(voice->soundId))) return;
    if (immediate) {
        voice->stopped = true;
        // Only a request goes to the streams. The voice stays active and marked as stopped, and
        // Audio_FinishVoice is not called here.
        if (voice->decodedByStream) {
            AudioStreams().Stop(voice->sourceIndex);
            return;
        }
        Sound().TakeError();
        Sound().Stop(Voice_Source(*voice));
        if (const int32_t error = Sound().TakeError(); error != snd::kNoError)
            DebugConsole.Output("Error stopping sound %d error code %d\n", voice->soundId, int(error));
        Audio_FinishVoice(*voice);
        return;
    }
    // A second soft stop changes nothing. The first silences the source at once, hides the voice
    // from Audio_FindVoice and makes it the first choice for stealing.
    if (voice->stopCounter != 0) return;
    voice->stopCounter = 1;
    voice->gain = 0.0f;
    voice->priority = kSoftStoppedPriority;
    Voice_SetSourceGain(*voice, 0.0f);
}

// Returns a voice to the reusable state. The soundId stays, so searches by sound id still meet
// this voice.
void Audio_FinishVoice(AudioVoice& voice)
{
    // Cleared first, because returning queued buffers frees their buffer sounds and stops the
    // voices active on them; this voice must no longer count among those.
    voice.active = false;
    voice.stopCounter = 0;
    voice.stopped = false;
    DetachFromEmitter(voice);
    // A queue's played buffers go back (the decode threads own the buffers of stream voices).
    if (!voice.decodedByStream) Audio_ServiceQueue(&voice, voice.soundId, true);
    // Comes after the processed buffers have been unqueued. It takes the remaining buffers off the
    // source, and OpenAL refuses to delete a buffer that is still attached to one.
    Sound().SetSourceInt(Voice_Source(voice), snd::kBuffer, 0);
}

// Stops softly, for one voice or for every voice of a sound. An unknown voice id gives null, which
// Audio_StopVoice ignores.
void Audio_StopSound(int32_t id)
{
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
    for (auto& voice : AudioState_Get().voices) Audio_StopVoice(voice.get(), immediate);
}

// Finds only voices that are started and not in a soft stop; to callers, a soft-stopped voice is
// already gone.
AudioVoice* Audio_FindVoice(int32_t voiceId)
{
    for (auto& voice : AudioState_Get().voices) {
        if (voice->active && voice->stopCounter == 0 && voice->voiceId == voiceId) return voice.get();
    }
    return nullptr;
}

// A streamed voice counts by its flag alone. For others the source decides, so a sound that
// reached its end reads false even before its voice is finished.
bool Audio_VoiceIsActive(const AudioVoice& voice)
{
    if (!voice.active) return false;
    if (voice.decodedByStream) return true;
    const int32_t state = SourceState(voice);
    return state == snd::kPlaying || state == snd::kPaused;
}

bool Audio_VoiceIsPaused(const AudioVoice& voice) { return voice.active && SourceState(voice) == snd::kPaused; }

// A paused voice counts as playing too, and one such voice is enough for a sound id.
bool Audio_IsPlaying(int32_t id)
{
    bool playing = false;
    ForSoundOrVoice(id, [&](AudioVoice& voice) { playing = playing || Audio_VoiceIsActive(voice); });
    return playing;
}

bool Audio_IsPaused(int32_t id)
{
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
    if (SourceState(voice) != snd::kPlaying) return;
    Sound().TakeError();
    Sound().Pause(Voice_Source(voice));
    if (const int32_t error = Sound().TakeError(); error != snd::kNoError)
        DebugConsole.Output("Error pausing sound %d error code %d\n", voice.soundId, int(error));
}

void Audio_ResumeVoice(AudioVoice& voice)
{
    if (!voice.active || !Audio_GetSound(voice.soundId)) return;
    if (voice.decodedByStream) {
        AudioStreams().Resume(voice.sourceIndex);
        return;
    }
    // Only a paused source may be played here: OpenAL restarts a source that is already playing
    // from its beginning.
    if (SourceState(voice) != snd::kPaused) return;
    Sound().TakeError();
    Sound().Play(Voice_Source(voice));
    if (const int32_t error = Sound().TakeError(); error != snd::kNoError)
        DebugConsole.Output("Error resuming sound %d error code %d\n", voice.soundId, int(error));
}

void Audio_PauseSound(int32_t id)
{
    ForSoundOrVoice(id, [](AudioVoice& voice) { Audio_PauseVoice(voice); });
}

void Audio_ResumeSound(int32_t id)
{
    ForSoundOrVoice(id, [](AudioVoice& voice) { Audio_ResumeVoice(voice); });
}

void Audio_PauseAll()
{
    for (auto& voice : AudioState_Get().voices) Audio_PauseVoice(*voice);
}

// Also resumes voices that were paused one by one, since no record is kept of who paused them.
void Audio_ResumeAll()
{
    for (auto& voice : AudioState_Get().voices) Audio_ResumeVoice(*voice);
}
