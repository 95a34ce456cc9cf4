#include "audio/audio_backend.h"

#include <cstring>

#include "audio/audio_files.h"
#include "audio/audio_groups.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/audio_voices.h"
#include "audio/ogg_memory.h"
#include "audio/wav_reader.h"
#include "core/console.h"

namespace {

int32_t BufferFormat(int32_t channels, int32_t bitsPerSample)
{
    return channels == 1 ? (bitsPerSample == 8 ? snd::kFormatMono8 : snd::kFormatMono16)
                         : (bitsPerSample == 8 ? snd::kFormatStereo8 : snd::kFormatStereo16);
}

// A new sound buffer with no samples yet, or 0 when OpenAL gave none.
uint32_t NewBuffer()
{
    Sound().TakeError();
    uint32_t buffer = 0;
    Sound().GenBuffers(1, &buffer);
    return Sound().TakeError() == snd::kNoError ? buffer : 0;
}

// Hands the samples to the buffer, which is deleted when OpenAL refuses them; the buffer, or 0.
// Samples that stay where they lie for the buffer's life (in the game data) are handed over in place.
enum class Samples { Transient, InPlace };
uint32_t FillBuffer(uint32_t buffer, int32_t format, const uint8_t* bytes, size_t size, int32_t sampleRate,
                    Samples samples, const char* label, const AudioSound& sound, tagIConsole& console)
{
    Sound().TakeError();
    if (samples == Samples::InPlace) Sound().BufferDataInPlace(buffer, format, bytes, int32_t(size), sampleRate);
    else Sound().BufferData(buffer, format, bytes, int32_t(size), sampleRate);
    if (Sound().TakeError() != snd::kNoError) {
        console.Output("OpenAL error: buffer data refused (%s) for %s\n", label, sound.Label().c_str());
        Sound().DeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

uint32_t DecompressOgg(const AudioSound& sound, tagIConsole& console)
{
    PcmData pcm;
    if (!Ogg_DecodeWhole(sound.data, sound.dataSize, sound.Label().c_str(), pcm, console)) return 0;
    const uint32_t buffer = NewBuffer();
    if (buffer == 0) return 0;
    return FillBuffer(buffer, BufferFormat(pcm.channels, pcm.bitsPerSample), pcm.bytes.data(), pcm.bytes.size(),
                      pcm.sampleRate, Samples::Transient, "DecompressOgg: alBufferData", sound, console);
}

// The wave samples of the sound, where they lie in its data; false (with the reason printed) when the
// data holds none.
bool FindWave(const AudioSound& sound, WavSamples& wav, tagIConsole& console)
{
    const char* failure = "";
    if (Wav_Find(sound.data, sound.dataSize, wav, failure)) return true;
    console.Output("Error reading wave data of %s: %s\n", sound.Label().c_str(), failure);
    return false;
}

// A wave sound's buffer is named here, and its samples wait in the sound's data until it first plays
// (AudioSound_HandOverSamples): the device keeps a copy of every buffer's samples, and most of a
// game's sounds are not played for a long time after its start, or never.
uint32_t NameWaveBuffer(AudioSound& sound, tagIConsole& console)
{
    WavSamples wav;
    if (!FindWave(sound, wav, console)) return 0;
    const uint32_t buffer = NewBuffer();
    sound.samplesPending = buffer != 0;
    return buffer;
}

// A streamed sound's file among the game's own files; false (path unchanged) when it is missing.
bool FindStreamFile(AudioSound& sound)
{
    if (!sound.streamPath.empty()) return true;
    std::string path;
    if (!AudioFiles().FindGameFile(sound.fileName.c_str(), path)) {
        DebugConsole.Output("can't find file for %s at %s\n", sound.fileName.c_str(), path.c_str());
        return false;
    }
    sound.streamPath = path;
    return true;
}

}  // namespace

void AudioSound_Prepare(AudioSound& sound, int32_t group)
{
    AudioState& state = AudioState_Get();
    if (!state.contextLive) return;
    if (state.groups.empty()) sound.group = 0;
    else if (sound.group != group) return;
    AudioSound_MakeReady(sound, DebugConsole);
}

void AudioSound_MakeReady(AudioSound& sound, tagIConsole& console)
{
    if (!sound.data) return;
    if (sound.streamed) {
        sound.streamPath.clear();
    } else if (sound.decodeOnLoad) {
        sound.alBuffer = DecompressOgg(sound, console);
    } else if (!sound.compressed) {
        sound.alBuffer = NameWaveBuffer(sound, console);
    }
}

void AudioSound_HandOverSamples(AudioSound& sound)
{
    if (!sound.samplesPending) return;
    sound.samplesPending = false;
    // The sound's bytes stay in the game data (or its group's file) until its buffer is released.
    WavSamples wav;
    if (!FindWave(sound, wav, DebugConsole)) {
        sound.ReleaseBuffer();
        return;
    }
    sound.alBuffer = FillBuffer(sound.alBuffer, BufferFormat(wav.channels, wav.bitsPerSample), wav.bytes, wav.size,
                                wav.sampleRate, Samples::InPlace, "wave data", sound, DebugConsole);
}

void Audio_PrepareSounds()
{
    AudioState& state = AudioState_Get();
    if (!state.systemOn) return;
    // The groups are sorted without a device too, so that their loads end (silently) as with one.
    AudioGroups_AssignSounds();
    if (!Audio_Active()) return;
    for (auto& sound : state.assets) {
        if (sound) AudioSound_Prepare(*sound, 0);
    }
}

void Audio_GetSoundInfo(AudioSound& sound)
{
    OggInfo info;
    int error = 0;
    bool opened = false;
    if (sound.streamed) {
        opened = FindStreamFile(sound) && Ogg_ReadFileInfo(sound.streamPath, info, error);
    } else {
        opened = Ogg_ReadInfo(sound.data, sound.dataSize, info, error);
    }
    if (!opened) return;
    sound.sampleRate = info.sampleRate;
    sound.channels = info.channels;
    sound.totalSamples = info.totalSamples;
    sound.length = info.totalSamples > 0 ? float(double(info.totalSamples) / info.sampleRate) : 0.0f;
}

float Audio_SoundLength(int32_t id)
{
    if (!Audio_Active()) return -1.0f;
    AudioSound* sound = nullptr;
    if (id < kVoiceIdBase) {
        sound = Audio_GetSound(id);
    } else if (const AudioVoice* voice = Audio_FindVoice(id)) {
        sound = Audio_GetSound(voice->soundId);
    }
    if (!sound) return -1.0f;
    if (sound->length >= 0.0f) return sound->length;
    // The loader thread is still making the buffers of a loading group's sounds.
    if (AudioGroups_IsLoading(sound->group)) return -1.0f;
    WavSamples wav;
    if (sound->DecodedByStream()) {
        Audio_GetSoundInfo(*sound);
    } else if (sound->samplesPending && FindWave(*sound, wav, DebugConsole)) {
        // As the buffer would answer once it holds the samples.
        const int32_t frames = int32_t(wav.size) / wav.channels / (wav.bitsPerSample / 8);
        sound->length = float(frames) / float(wav.sampleRate);
    } else if (sound->alBuffer != kNoAlBuffer && sound->alBuffer != 0) {
        int32_t size = 0, bits = 0, channels = 0, frequency = 0;
        Sound().TakeError();
        Sound().GetBufferInt(sound->alBuffer, snd::kSize, &size);
        Sound().GetBufferInt(sound->alBuffer, snd::kBits, &bits);
        Sound().GetBufferInt(sound->alBuffer, snd::kChannels, &channels);
        Sound().GetBufferInt(sound->alBuffer, snd::kFrequency, &frequency);
        if (Sound().TakeError() != snd::kNoError || bits < 8 || channels < 1 || frequency < 1) return -1.0f;
        sound->length = float(size / channels / (bits / 8)) / float(frequency);
    }
    return sound->length;
}

int32_t Audio_Find(const char* name)
{
    const AudioState& state = AudioState_Get();
    if (!name) return -1;
    for (size_t i = state.assetNames.size(); i-- > 0;) {
        if (state.assets[i] && state.assetNames[i] == name) return int32_t(i);
    }
    return -1;
}

std::string Audio_GetName(int32_t id)
{
    const AudioState& state = AudioState_Get();
    if (!state.systemOn) return "<undefined>";
    if (id >= kVoiceIdBase) {
        const AudioVoice* voice = Audio_FindVoice(id);
        id = voice ? voice->soundId : -1;
    }
    if (id >= 0 && size_t(id) < state.assets.size() && state.assets[size_t(id)]) return state.assetNames[size_t(id)];
    return "<undefined>";
}

int32_t Audio_GetSoundCount() { return int32_t(AudioState_Get().assetNames.size()); }
