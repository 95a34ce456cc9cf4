/*
 * Sets and reads the gain, pitch and track position of sounds and voices through one range of ids:
 * those from kVoiceIdBase up are voices, lower ones are sounds or play queues. A change to a sound
 * is stored on it and passed on to its sounding voices, except for the track position. A gain
 * change with a time stores only a step and a number of ticks and leaves the current gain as it
 * is. Gains reach a source through Audio_VoiceSourceGain, so the voice, sound and emitter factors
 * are always combined the same way.
 */
#include "audio/audio_gain.h"

#include "audio/audio_backend.h"

#include <cmath>

#include "audio/audio_emitters.h"
#include "audio/audio_frame_rate.h"
#include "audio/audio_state.h"
#include "audio/voice_source.h"
#include "audio/audio_streams.h"
#include "audio/audio_system.h"
#include "audio/audio_voices.h"
#include "audio/buffer_sounds.h"
#include "core/console.h"

namespace {

bool Sounding(const AudioVoice& voice) { return voice.active && voice.stopCounter == 0; }

// Skips inactive and soft-stopping voices, so a gain change does not touch their sources.
void ApplyVoiceGain(AudioVoice& voice)
{
    if (Sounding(voice)) Voice_SetSourceGain(voice, Audio_VoiceSourceGain(voice));
}

}  // namespace

// Voice gain 0.5, sound gain 0.8 and emitter gain 0.5 give 0.2. A missing sound or emitter counts
// as 1. The master gain is not included, since it is set on the listener.
float Audio_VoiceSourceGain(const AudioVoice& voice)
{
    const AudioSound* sound = Audio_GetSound(voice.soundId);
    float gain = voice.gain * (sound ? sound->gain : 1.0f);
    if (voice.emitter) gain *= voice.emitter->gain;
    return gain;
}

// Both divisions drop the remainder: at 60 frames per second a frame counts as 16 ms, so 1000 ms
// takes 62 steps. With a rate of 0 or above 1000 the frame length is 0 and the milliseconds
// themselves are the count. The minimum of 1 keeps the callers' division by the step count valid.
int32_t Audio_FadeSteps(int32_t timeMs)
{
    const int32_t fps = AudioFrameRate().FramesPerSecond();
    const int32_t frameLength = fps > 0 ? 1000 / fps : 0;
    const int32_t steps = frameLength > 0 ? timeMs / frameLength : timeMs;
    return steps < 1 ? 1 : steps;
}

void Audio_SoundGain(int32_t id, float gain, int32_t timeMs)
{
    if (!Audio_Active()) return;
    if (gain < 0.0f) gain = 0.0f;
    if (id >= kVoiceIdBase) {
        Audio_SetVoiceGain(Audio_FindVoice(id), gain, timeMs);
        return;
    }
    AudioSound* sound = Audio_GetSound(id);
    if (!sound) return;
    if (timeMs != 0) {
        const int32_t steps = Audio_FadeSteps(timeMs);
        // The step starts from the present gain, so a new fade replaces a running one without a
        // jump. From 1 to 0 in 62 steps, each is about -0.016.
        sound->gainStep = (gain - sound->gain) / float(steps);
        sound->fadeSteps = steps;
        return;
    }
    // An equal gain may be skipped only when no fade is running; otherwise the fade has to be
    // cancelled below.
    if (gain == sound->gain && sound->fadeSteps == 0) return;
    sound->gain = gain;
    sound->fadeSteps = 0;
    for (auto& voice : AudioState_Get().voices) {
        if (voice->soundId == id) ApplyVoiceGain(*voice);
    }
}

// Accepts null, so Audio_SoundGain can pass on the result of its voice search unchecked.
void Audio_SetVoiceGain(AudioVoice* voice, float gain, int32_t timeMs)
{
    if (!voice) return;
    if (gain < 0.0f) gain = 0.0f;
    if (timeMs != 0) {
        const int32_t steps = Audio_FadeSteps(timeMs);
        voice->gainStep = (gain - voice->gain) / float(steps);
        voice->fadeSteps = steps;
        return;
    }
    if (gain == voice->gain && voice->fadeSteps == 0) return;
    voice->gain = gain;
    voice->fadeSteps = 0;
    ApplyVoiceGain(*voice);
}

// Straight after a timed change this still gives the old gain, not the target.
float Audio_GetSoundGain(int32_t id)
{
    if (!Audio_Active()) return 0.0f;
    if (id >= kVoiceIdBase) {
        const AudioVoice* voice = Audio_FindVoice(id);
        return voice ? voice->gain : 0.0f;
    }
    const AudioSound* sound = Audio_GetSound(id);
    return sound ? sound->gain : 0.0f;
}

void Audio_SoundPitch(int32_t id, float pitch)
{
    if (!Audio_Active()) return;
    // The negated comparison turns NaN into the minimum pitch too.
    if (!(pitch >= kMinPitch)) pitch = kMinPitch;
    if (pitch > kMaxPitch) pitch = kMaxPitch;
    if (id >= kVoiceIdBase) {
        AudioVoice* voice = Audio_FindVoice(id);
        if (!voice) return;
        voice->pitch = pitch;
        Sound().SetSourceFloat(Voice_Source(*voice), snd::kPitch, pitch);
        return;
    }
    if (AudioSound* sound = Audio_GetSound(id)) sound->pitch = pitch;
    for (auto& voice : AudioState_Get().voices) {
        if (voice->soundId != id || !Sounding(*voice)) continue;
        Sound().SetSourceFloat(Voice_Source(*voice), snd::kPitch, pitch * (voice->emitter ? voice->emitter->pitch : 1.0f));
    }
}

float Audio_GetSoundPitch(int32_t id)
{
    if (!Audio_Active()) return 1.0f;
    if (id >= kVoiceIdBase) {
        const AudioVoice* voice = Audio_FindVoice(id);
        return voice ? voice->pitch : 1.0f;
    }
    const AudioSound* sound = Audio_GetSound(id);
    return sound ? sound->pitch : 1.0f;
}

void Audio_SetMasterGain(int32_t listener, float gain)
{
    AudioState& state = AudioState_Get();
    if (listener != 0 || !Audio_Active() || !state.listener) return;
    // Negative values and NaN become 0. Unlike the listener's vectors, the gain is sent at once.
    state.listener->gain = gain > 0.0f ? gain : 0.0f;
    Sound().SetListenerFloat(snd::kGain, state.listener->gain);
}

float Audio_GetMasterGain(int32_t listener)
{
    const AudioState& state = AudioState_Get();
    if (listener != 0 || !Audio_Active() || !state.listener) return 0.0f;
    return state.listener->gain;
}

void Audio_SetTrackPos(int32_t id, float seconds)
{
    if (!Audio_Active()) return;
    if (!(seconds >= 0.0f)) seconds = 0.0f;
    if (id >= kVoiceIdBase) {
        AudioVoice* voice = Audio_FindVoice(id);
        if (!voice) return;
        // A voice decoded by a stream is moved by its decoder; for others the offset is set on the
        // source.
        if (voice->decodedByStream) {
            AudioStreams().Seek(voice->sourceIndex, seconds);
        } else if (Audio_VoiceIsActive(*voice)) {
            Sound().SetSourceFloat(Voice_Source(*voice), snd::kSecOffset, seconds);
            Audio_CheckError("Set track position failed");
        }
        return;
    }
    if (Audio_IsQueueId(id)) {
        DebugConsole.Output("Error: audio_sound_set_track_position not supported on sound queues.\n");
        return;
    }
    AudioSound* sound = Audio_GetSound(id);
    // Voices already playing do not move. A position at or past the end is ignored: for a 5-second
    // sound, 5.0 changes nothing.
    if (sound && seconds < Audio_SoundLength(id)) sound->startTrackPosition = seconds;
}

float Audio_GetTrackPos(int32_t id)
{
    if (!Audio_Active()) return 0.0f;
    // A play queue answers with the position of its voice.
    if (id < kVoiceIdBase && !Audio_IsQueueId(id)) {
        const AudioSound* sound = Audio_GetSound(id);
        return sound ? sound->startTrackPosition : 0.0f;
    }
    const AudioVoice* voice = id >= kVoiceIdBase ? Audio_FindVoice(id) : Audio_FindQueueVoice(id);
    if (!voice) return 0.0f;
    AudioSound* sound = Audio_GetSound(voice->soundId);
    if (!sound) return 0.0f;
    if (voice->decodedByStream) {
        if (voice->stopped) return 0.0f;
        // The sound's details are read on first need, before the stream position is worked out
        // from them.
        if (sound->sampleRate == 0) Audio_GetSoundInfo(*sound);
        return AudioStreams().Position(voice->sourceIndex, *sound, voice->loop);
    }
    float seconds = 0.0f;
    Sound().GetSourceFloat(Voice_Source(*voice), snd::kSecOffset, &seconds);
    return seconds;
}
