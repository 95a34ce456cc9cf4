/*
 * Keeps the emitter table and the listener record and passes their values to the sound back end.
 * An emitter's index is its slot in the table, and freeing one only marks it inactive, so a voice
 * that still points to it reads a live object. Positions and velocities are just stored by the
 * setters: Audio_UpdateEmitters sends them to the emitters' voices, and Audio_ListenerApply sends
 * the listener's. Falloff and pitch changes also go to the playing voices at once, while a new
 * emitter gain waits until a voice's gain is next worked out.
 */
#include "audio/audio_emitters.h"

#include "audio/audio_backend.h"

#include <memory>
#include <utility>

#include "audio/audio_state.h"
#include "audio/voice_source.h"
#include "audio/audio_system.h"
#include "audio/audio_async.h"
#include "audio/audio_voices.h"
#include "core/console.h"

namespace {

// With 8 slots all in use, the next create returns index 8 and grows the table to 16; slots 9 to
// 15 stay null until a later create reaches them.
constexpr size_t kEmitterTableGrowth = 8;

// Indexed by the public model number, so the order is part of the interface: 2 picks the clamped
// inverse model. The upper bound in Audio_SetFalloffModel has to stay the last index here.
constexpr int32_t kDistanceModels[] = {
    snd::kNone,
    snd::kInverseDistance,
    snd::kInverseDistanceClamped,
    snd::kLinearDistance,
    snd::kLinearDistanceClamped,
    snd::kExponentDistance,
    snd::kExponentDistanceClamped,
};

// A voice that is active and not soft-stopping.
bool Sounding(const AudioVoice& voice) { return voice.active && voice.stopCounter == 0; }

// There is one listener, so any index but 0 gives null, as does inactive audio; the listener
// setters then do nothing.
AudioListener* Listener(int32_t index)
{
    if (index != 0 || !Audio_Active()) return nullptr;
    return AudioState_Get().listener.get();
}

// The format needs exactly one %d, which receives the error number.
void ReportError(const char* format)
{
    if (const int32_t error = Sound().TakeError(); error != snd::kNoError) DebugConsole.Output(format, int(error));
}

}  // namespace

// Null also comes back for a slot the table's growth added and no create has filled yet, so being
// in range is not enough for callers.
AudioEmitter* Audio_GetEmitter(int32_t index)
{
    auto& emitters = AudioState_Get().emitters;
    if (!Audio_Active() || index < 0 || size_t(index) >= emitters.size()) return nullptr;
    return emitters[size_t(index)].get();
}

// Hands out the lowest slot that is empty or holds an inactive emitter, and grows the table only
// when there is none. Returns -1 while audio is not active.
int32_t Audio_EmitterCreate()
{
    if (!Audio_Active()) return -1;
    AudioState& state = AudioState_Get();
    for (size_t i = 0; i < state.emitters.size(); ++i) {
        auto& slot = state.emitters[i];
        // A new object starts inactive, so the test below takes it in the same round.
        if (!slot) {
            slot = std::make_unique<AudioEmitter>();
            slot->listenerMask = state.defaultListenerMask;
        }
        if (!slot->active) {
            slot->active = true;
            return int32_t(i);
        }
    }
    const size_t index = state.emitters.size();
    // Growing moves only the owning pointers, not the emitters, so pointers that voices hold to
    // emitters stay valid.
    state.emitters.resize(index + kEmitterTableGrowth);
    state.emitters[index] = std::make_unique<AudioEmitter>();
    state.emitters[index]->Reset(state.defaultListenerMask);
    state.emitters[index]->active = true;
    return int32_t(index);
}

// Stops the voices still sounding on the emitter; voices already soft-stopping are left to finish.
// The object stays in its slot for a later create.
void Audio_EmitterFree(int32_t index)
{
    AudioEmitter* emitter = Audio_GetEmitter(index);
    if (!emitter) return;
    for (AudioVoice* voice : emitter->voices) {
        if (voice && Sounding(*voice)) Audio_StopSound(voice->voiceId);
    }
    emitter->active = false;
}

bool Audio_EmitterExists(int32_t index)
{
    const AudioEmitter* emitter = Audio_GetEmitter(index);
    return emitter && emitter->active;
}

void Audio_EmitterSetPosition(int32_t index, float x, float y, float z)
{
    if (AudioEmitter* emitter = Audio_GetEmitter(index)) emitter->x = x, emitter->y = y, emitter->z = z;
}

void Audio_EmitterSetVelocity(int32_t index, float vx, float vy, float vz)
{
    if (AudioEmitter* emitter = Audio_GetEmitter(index)) emitter->vx = vx, emitter->vy = vy, emitter->vz = vz;
}

void Audio_EmitterFalloff(int32_t index, float reference, float maximum, float factor)
{
    AudioEmitter* emitter = Audio_GetEmitter(index);
    if (!emitter) return;
    emitter->falloffReference = reference;
    emitter->falloffMaximum = maximum;
    emitter->falloffFactor = factor;
    // Drops any older error, so that the check after the loop speaks only for these calls. That
    // check prints one line however many voices failed.
    Sound().TakeError();
    for (AudioVoice* voice : emitter->voices) {
        if (!voice || !Audio_VoiceIsActive(*voice)) continue;
        const uint32_t source = Voice_Source(*voice);
        Sound().SetSourceFloat(source, snd::kMaxDistance, maximum);
        Sound().SetSourceFloat(source, snd::kReferenceDistance, reference);
        Sound().SetSourceFloat(source, snd::kRolloffFactor, factor);
    }
    if (Sound().TakeError() != snd::kNoError) DebugConsole.Output("Error updating emitter\n");
}

// A negative or NaN gain fails the comparison and leaves the old one. The stored value takes
// effect through Audio_VoiceSourceGain.
void Audio_EmitterSetGain(int32_t index, float gain)
{
    AudioEmitter* emitter = Audio_GetEmitter(index);
    if (emitter && gain >= 0.0f) emitter->gain = gain;
}

float Audio_EmitterGetGain(int32_t index)
{
    const AudioEmitter* emitter = Audio_GetEmitter(index);
    return emitter ? emitter->gain : 0.0f;
}

void Audio_EmitterSetPitch(int32_t index, float pitch)
{
    AudioEmitter* emitter = Audio_GetEmitter(index);
    // Written as a negated comparison so that NaN is refused along with negative pitches.
    if (!emitter || !(pitch >= 0.0f)) return;
    emitter->pitch = pitch;
    for (AudioVoice* voice : emitter->voices) {
        if (!voice || !Sounding(*voice)) continue;
        // The source gets emitter pitch times sound pitch, the same product Audio_SoundPitch
        // sends: 1.5 on a sound of pitch 2 plays at 3.
        if (const AudioSound* sound = Audio_GetSound(voice->soundId))
            Sound().SetSourceFloat(Voice_Source(*voice), snd::kPitch, pitch * sound->pitch);
    }
}

float Audio_EmitterGetPitch(int32_t index)
{
    const AudioEmitter* emitter = Audio_GetEmitter(index);
    return emitter ? emitter->pitch : 1.0f;
}

int32_t Audio_EmitterGetListenerMask(int32_t index)
{
    const AudioEmitter* emitter = Audio_GetEmitter(index);
    return emitter ? emitter->listenerMask : 1;
}

void Audio_EmitterSetListenerMask(int32_t index, int32_t mask)
{
    if (AudioEmitter* emitter = Audio_GetEmitter(index)) emitter->listenerMask = mask;
}

void Audio_SetFalloffModel(int32_t model)
{
    if (!Audio_Active()) return;
    // Must come before the table lookup, which has no bounds check of its own.
    if (model < 0 || model > 6) {
        DebugConsole.Output("Attempting to set audio falloff to unknown model\n");
        return;
    }
    Sound().SetDistanceModel(kDistanceModels[model]);
}

void Audio_ListenerSetPosition(int32_t listener, float x, float y, float z)
{
    if (AudioListener* l = Listener(listener)) l->x = x, l->y = y, l->z = z;
}

void Audio_ListenerSetVelocity(int32_t listener, float vx, float vy, float vz)
{
    if (AudioListener* l = Listener(listener)) l->vx = vx, l->vy = vy, l->vz = vz;
}

void Audio_ListenerSetOrientation(int32_t listener, float atX, float atY, float atZ, float upX, float upY, float upZ)
{
    AudioListener* l = Listener(listener);
    if (!l) return;
    l->atX = atX, l->atY = atY, l->atZ = atZ;
    l->upX = upX, l->upY = upY, l->upZ = upZ;
}

// Needs only the listener record and a live context. Each value is followed by its own error
// check, so the console line names the one that failed.
void Audio_ListenerApply()
{
    const AudioListener* l = AudioState_Get().listener.get();
    if (!l || !AudioState_Get().contextLive) return;
    Sound().TakeError();
    Sound().SetListenerVector(snd::kPosition, l->x, l->y, l->z);
    ReportError("Error setting listener position %d\n");
    Sound().SetListenerVector(snd::kVelocity, l->vx, l->vy, l->vz);
    ReportError("Error setting listener velocity %d\n");
    // One array of six floats, the look-at vector first and the up vector after it.
    const float orientation[6] = {l->atX, l->atY, l->atZ, l->upX, l->upY, l->upZ};
    Sound().SetListenerValues(snd::kOrientation, orientation);
    ReportError("Error setting listener orientation %d\n");
}

// Also returns -1 when the map cannot be made.
int32_t Audio_ListenerGetData(int32_t listener)
{
    const AudioListener* l = Listener(listener);
    if (!l) return -1;
    const int32_t map = AudioAsync().CreateMap();
    if (map < 0) return -1;
    const std::pair<const char*, float> entries[] = {
        {"x", l->x},         {"y", l->y},         {"z", l->z},         {"vx", l->vx},     {"vy", l->vy},     {"vz", l->vz},
        {"lookat_x", l->atX}, {"lookat_y", l->atY}, {"lookat_z", l->atZ}, {"up_x", l->upX}, {"up_y", l->upY}, {"up_z", l->upZ},
    };
    for (const auto& [key, value] : entries) AudioAsync().AddReal(map, key, value);
    return map;
}

int32_t Audio_GetListenerInfo(int32_t index)
{
    if (index != 0 || !Audio_Active()) return -1;
    const int32_t map = AudioAsync().CreateMap();
    if (map < 0) return -1;
    AudioAsync().AddText(map, "name", "default");
    // The index can only be 0 here, so the mask is 1.
    AudioAsync().AddReal(map, "mask", double(1u << index));
    AudioAsync().AddReal(map, "index", index);
    return map;
}

int32_t Audio_GetListenerMask() { return AudioState_Get().defaultListenerMask; }

// Emitters made later start with this mask; existing ones keep theirs.
void Audio_SetListenerMask(int32_t mask)
{
    if (Audio_Active()) AudioState_Get().defaultListenerMask = mask;
}

// Ids below kVoiceIdBase do not name voices; they and unknown voices answer 1.
int32_t Audio_GetVoiceListenerMask(int32_t voiceId)
{
    if (voiceId < kVoiceIdBase) return 1;
    const AudioVoice* voice = Audio_FindVoice(voiceId);
    return voice ? voice->listenerMask : 1;
}

void Audio_SetVoiceListenerMask(int32_t voiceId, int32_t mask)
{
    if (voiceId < kVoiceIdBase) return;
    if (AudioVoice* voice = Audio_FindVoice(voiceId)) voice->listenerMask = mask;
}

void Audio_UpdateEmitters()
{
    for (auto& emitter : AudioState_Get().emitters) {
        if (!emitter || !emitter->active) continue;
        // A reference to the list's own entry, so that setting it to null below frees the slot for
        // AddVoice.
        for (AudioVoice*& voice : emitter->voices) {
            if (!voice) continue;
            // A voice that has ended is reset and unlinked, after which the emitter's gain and
            // pitch no longer count for it. The entry itself is nulled last because the lines
            // before it still go through it.
            if (!Audio_VoiceIsActive(*voice)) {
                voice->active = false;
                voice->stopCounter = 0;
                voice->stopped = false;
                voice->emitter = nullptr;
                voice = nullptr;
                continue;
            }
            // Cleared for each voice, so each failing voice gets its own console line.
            Sound().TakeError();
            const uint32_t source = Voice_Source(*voice);
            Sound().SetSourceVector(source, snd::kPosition, emitter->x, emitter->y, emitter->z);
            Sound().SetSourceVector(source, snd::kVelocity, emitter->vx, emitter->vy, emitter->vz);
            if (Sound().TakeError() != snd::kNoError) DebugConsole.Output("Error updating emitter\n");
        }
    }
}
