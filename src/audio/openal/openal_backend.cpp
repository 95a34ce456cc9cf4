/*
 * Turns the audio code's back-end calls into OpenAL calls, keeping no state of its own: a call
 * acts on whichever context is current at that moment. Parameter, state and format numbers pass
 * through untranslated, in both directions, which the compile-time checks below allow.
 * LoopbackAudioDevice and OpenAlAudioDevice put it to use only after they have opened a context.
 * Failures are not reported by the calls themselves but wait in OpenAL until TakeError fetches
 * them.
 */
#include "audio/openal/openal_backend.h"

#include "audio/openal/openal_calls.h"

namespace {

// The snd constants must equal OpenAL's own, since the methods below hand them on as they come. A
// number that differed would set another property or misread a state, so it stops the build
// instead.
static_assert(snd::kNoError == AL_NO_ERROR && snd::kFalse == AL_FALSE && snd::kTrue == AL_TRUE && snd::kNone == AL_NONE);
static_assert(snd::kSourceRelative == AL_SOURCE_RELATIVE && snd::kPitch == AL_PITCH && snd::kPosition == AL_POSITION);
static_assert(snd::kVelocity == AL_VELOCITY && snd::kLooping == AL_LOOPING && snd::kBuffer == AL_BUFFER);
static_assert(snd::kGain == AL_GAIN && snd::kOrientation == AL_ORIENTATION && snd::kSourceState == AL_SOURCE_STATE);
static_assert(snd::kBuffersQueued == AL_BUFFERS_QUEUED && snd::kBuffersProcessed == AL_BUFFERS_PROCESSED);
static_assert(snd::kReferenceDistance == AL_REFERENCE_DISTANCE && snd::kRolloffFactor == AL_ROLLOFF_FACTOR);
static_assert(snd::kMaxDistance == AL_MAX_DISTANCE && snd::kSecOffset == AL_SEC_OFFSET && snd::kSampleOffset == AL_SAMPLE_OFFSET);
static_assert(snd::kInitial == AL_INITIAL && snd::kPlaying == AL_PLAYING && snd::kPaused == AL_PAUSED && snd::kStopped == AL_STOPPED);
static_assert(snd::kFrequency == AL_FREQUENCY && snd::kBits == AL_BITS && snd::kChannels == AL_CHANNELS && snd::kSize == AL_SIZE);
static_assert(snd::kFormatMono8 == AL_FORMAT_MONO8 && snd::kFormatMono16 == AL_FORMAT_MONO16);
static_assert(snd::kFormatStereo8 == AL_FORMAT_STEREO8 && snd::kFormatStereo16 == AL_FORMAT_STEREO16);
static_assert(snd::kInverseDistance == AL_INVERSE_DISTANCE && snd::kInverseDistanceClamped == AL_INVERSE_DISTANCE_CLAMPED);
static_assert(snd::kLinearDistance == AL_LINEAR_DISTANCE && snd::kLinearDistanceClamped == AL_LINEAR_DISTANCE_CLAMPED);
static_assert(snd::kExponentDistance == AL_EXPONENT_DISTANCE && snd::kExponentDistanceClamped == AL_EXPONENT_DISTANCE_CLAMPED);
// Arrays of names and values go to OpenAL by pointer without a copy, so the element sizes must
// agree too.
static_assert(sizeof(ALuint) == sizeof(uint32_t) && sizeof(ALint) == sizeof(int32_t) && sizeof(ALfloat) == sizeof(float));

class OpenAlBackend final : public AudioBackend {
public:
    const char* Name() const override { return "openal"; }
    // Reading the error also resets it. OpenAL keeps the first error until it is read, so to blame
    // one call, take the error once before it and once after.
    int32_t TakeError() override { return alGetError(); }
    void SetDistanceModel(int32_t model) override { alDistanceModel(model); }

    void GenSources(int32_t count, uint32_t* sources) override { alGenSources(count, sources); }
    void DeleteSources(int32_t count, const uint32_t* sources) override { alDeleteSources(count, sources); }
    void SetSourceFloat(uint32_t source, int32_t parameter, float value) override { alSourcef(source, parameter, value); }
    // Also attaches a buffer, with kBuffer and the buffer's name as the value; 0 detaches what the
    // source holds.
    void SetSourceInt(uint32_t source, int32_t parameter, int32_t value) override { alSourcei(source, parameter, value); }
    void SetSourceVector(uint32_t source, int32_t parameter, float x, float y, float z) override
    {
        alSource3f(source, parameter, x, y, z);
    }
    void GetSourceFloat(uint32_t source, int32_t parameter, float* value) override { alGetSourcef(source, parameter, value); }
    void GetSourceInt(uint32_t source, int32_t parameter, int32_t* value) override { alGetSourcei(source, parameter, value); }
    void Play(uint32_t source) override { alSourcePlay(source); }
    void Pause(uint32_t source) override { alSourcePause(source); }
    // A stopped source counts its whole queue as processed, so all its buffers can be unqueued
    // afterwards. Rewind returns the source to the initial state instead.
    void Stop(uint32_t source) override { alSourceStop(source); }
    void Rewind(uint32_t source) override { alSourceRewind(source); }
    void StopSources(int32_t count, const uint32_t* sources) override { alSourceStopv(count, sources); }
    void QueueBuffers(uint32_t source, int32_t count, const uint32_t* buffers) override
    {
        alSourceQueueBuffers(source, count, buffers);
    }
    // Only processed buffers can be taken back, oldest first, their names written to buffers. With
    // two queued and one processed, a count of 2 is an error and removes neither; ask for
    // kBuffersProcessed first.
    void UnqueueBuffers(uint32_t source, int32_t count, uint32_t* buffers) override
    {
        alSourceUnqueueBuffers(source, count, buffers);
    }

    void GenBuffers(int32_t count, uint32_t* buffers) override { alGenBuffers(count, buffers); }
    // A buffer still attached to or queued on a source cannot be deleted, so sources have to let
    // go of it first.
    void DeleteBuffers(int32_t count, const uint32_t* buffers) override { alDeleteBuffers(count, buffers); }
    // The size is in bytes: 16384 bytes of 16-bit stereo are 4096 frames. OpenAL copies the data,
    // so the caller may reuse its memory on return.
    void BufferData(uint32_t buffer, int32_t format, const void* data, int32_t size, int32_t frequency) override
    {
        alBufferData(buffer, format, data, size, frequency);
    }
    void GetBufferInt(uint32_t buffer, int32_t parameter, int32_t* value) override { alGetBufferi(buffer, parameter, value); }
    bool IsBuffer(uint32_t buffer) override { return alIsBuffer(buffer) == AL_TRUE; }

    void SetListenerFloat(int32_t parameter, float value) override { alListenerf(parameter, value); }
    void SetListenerVector(int32_t parameter, float x, float y, float z) override { alListener3f(parameter, x, y, z); }
    // The parameter decides how many floats are read: six for kOrientation, the forward vector and
    // then the up vector.
    void SetListenerValues(int32_t parameter, const float* values) override { alListenerfv(parameter, values); }
};

}  // namespace

AudioBackend& OpenAl_Backend()
{
    // Made at the first call and the same object ever after, so callers may keep its address.
    static OpenAlBackend backend;
    return backend;
}
