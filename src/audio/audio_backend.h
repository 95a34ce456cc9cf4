#pragma once
// The sound calls the audio systems make: sources, buffers, the listener and the error flag of the
// sound context that is current. Back ends implement it: openal/ forwards to OpenAL (its context
// is current while one of its devices is open), null/ answers as a silent device. Only the back
// ends know the library; the rest of the audio code names the values below.
#include <cstdint>

// Parameter, state and format codes. Their values are the library's own (the OpenAL back end
// checks each one), so error codes and states print as they always did.
namespace snd {
constexpr int32_t kNoError = 0;
constexpr int32_t kFalse = 0;
constexpr int32_t kTrue = 1;
constexpr int32_t kNone = 0;

// Source parameters.
constexpr int32_t kSourceRelative = 0x202;
constexpr int32_t kPitch = 0x1003;
constexpr int32_t kPosition = 0x1004;
constexpr int32_t kVelocity = 0x1006;
constexpr int32_t kLooping = 0x1007;
constexpr int32_t kBuffer = 0x1009;
constexpr int32_t kGain = 0x100A;
constexpr int32_t kOrientation = 0x100F;
constexpr int32_t kSourceState = 0x1010;
constexpr int32_t kBuffersQueued = 0x1015;
constexpr int32_t kBuffersProcessed = 0x1016;
constexpr int32_t kReferenceDistance = 0x1020;
constexpr int32_t kRolloffFactor = 0x1021;
constexpr int32_t kMaxDistance = 0x1023;
constexpr int32_t kSecOffset = 0x1024;
constexpr int32_t kSampleOffset = 0x1025;

// Source states.
constexpr int32_t kInitial = 0x1011;
constexpr int32_t kPlaying = 0x1012;
constexpr int32_t kPaused = 0x1013;
constexpr int32_t kStopped = 0x1014;

// Buffer parameters.
constexpr int32_t kFrequency = 0x2001;
constexpr int32_t kBits = 0x2002;
constexpr int32_t kChannels = 0x2003;
constexpr int32_t kSize = 0x2004;

// Sample formats.
constexpr int32_t kFormatMono8 = 0x1100;
constexpr int32_t kFormatMono16 = 0x1101;
constexpr int32_t kFormatStereo8 = 0x1102;
constexpr int32_t kFormatStereo16 = 0x1103;

// Distance models.
constexpr int32_t kInverseDistance = 0xD001;
constexpr int32_t kInverseDistanceClamped = 0xD002;
constexpr int32_t kLinearDistance = 0xD003;
constexpr int32_t kLinearDistanceClamped = 0xD004;
constexpr int32_t kExponentDistance = 0xD005;
constexpr int32_t kExponentDistanceClamped = 0xD006;
}  // namespace snd

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;

    // The error flag since the last call (snd::kNoError when none), cleared by reading it.
    virtual int32_t TakeError() = 0;
    virtual void SetDistanceModel(int32_t model) = 0;

    virtual void GenSources(int32_t count, uint32_t* sources) = 0;
    virtual void DeleteSources(int32_t count, const uint32_t* sources) = 0;
    virtual void SetSourceFloat(uint32_t source, int32_t parameter, float value) = 0;
    virtual void SetSourceInt(uint32_t source, int32_t parameter, int32_t value) = 0;
    virtual void SetSourceVector(uint32_t source, int32_t parameter, float x, float y, float z) = 0;
    // The queries leave `value` as it is when the device has nothing to say.
    virtual void GetSourceFloat(uint32_t source, int32_t parameter, float* value) = 0;
    virtual void GetSourceInt(uint32_t source, int32_t parameter, int32_t* value) = 0;
    virtual void Play(uint32_t source) = 0;
    virtual void Pause(uint32_t source) = 0;
    virtual void Stop(uint32_t source) = 0;
    virtual void Rewind(uint32_t source) = 0;
    virtual void StopSources(int32_t count, const uint32_t* sources) = 0;
    virtual void QueueBuffers(uint32_t source, int32_t count, const uint32_t* buffers) = 0;
    virtual void UnqueueBuffers(uint32_t source, int32_t count, uint32_t* buffers) = 0;

    virtual void GenBuffers(int32_t count, uint32_t* buffers) = 0;
    virtual void DeleteBuffers(int32_t count, const uint32_t* buffers) = 0;
    virtual void BufferData(uint32_t buffer, int32_t format, const void* data, int32_t size, int32_t frequency) = 0;
    // As BufferData, for samples that stay where they are, unchanged, for as long as the buffer
    // lives (a sound's samples in the game data): a back end that only keeps them for later may
    // keep where they lie instead of a copy.
    virtual void BufferDataInPlace(uint32_t buffer, int32_t format, const void* data, int32_t size, int32_t frequency)
    {
        BufferData(buffer, format, data, size, frequency);
    }
    virtual void GetBufferInt(uint32_t buffer, int32_t parameter, int32_t* value) = 0;
    virtual bool IsBuffer(uint32_t buffer) = 0;

    virtual void SetListenerFloat(int32_t parameter, float value) = 0;
    virtual void SetListenerVector(int32_t parameter, float x, float y, float z) = 0;
    // snd::kOrientation: "at" then "up", six values.
    virtual void SetListenerValues(int32_t parameter, const float* values) = 0;
};

// The back end of the sound context that is current: the silent one until a device opens and
// after it closes. Safe to read from the audio threads.
AudioBackend& Sound();
// Called by a back end's device when its context becomes current (its back end) or is closed
// (null: the silent one again).
void Sound_UseBackend(AudioBackend* backend);
