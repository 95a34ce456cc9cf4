/*
 * Each call goes to the same method of the wrapped back end with its arguments unchanged, and any
 * result comes back as it is. The class holds no audio state of its own: the wrapped back end
 * keeps the sources, buffers and errors. A derived class can therefore replace a single call and
 * leave the rest working.
 */
#pragma once
// A back end that passes every call on to another one, for tests that watch or hold some of the
// calls the audio code makes (override those, call the base to pass them on).
#include "audio/audio_backend.h"

namespace audio_test {

// A method added to AudioBackend needs a forward here too. Otherwise the class stays abstract, or
// the interface's own version runs and the wrapped back end never sees the call.
class ForwardingBackend : public AudioBackend {
public:
    // The back end is borrowed, not owned, and has to outlive this object.
    explicit ForwardingBackend(AudioBackend& next) : m_next(next) {}

    const char* Name() const override { return m_next.Name(); }
    // Errors are taken from the wrapped back end, so a call that an override holds back leaves no
    // error there.
    int32_t TakeError() override { return m_next.TakeError(); }
    void SetDistanceModel(int32_t model) override { m_next.SetDistanceModel(model); }

    // The names written are the wrapped back end's own, so they can be used with it directly as
    // well as through this class.
    void GenSources(int32_t count, uint32_t* sources) override { m_next.GenSources(count, sources); }
    void DeleteSources(int32_t count, const uint32_t* sources) override { m_next.DeleteSources(count, sources); }
    void SetSourceFloat(uint32_t source, int32_t parameter, float value) override
    {
        m_next.SetSourceFloat(source, parameter, value);
    }
    void SetSourceInt(uint32_t source, int32_t parameter, int32_t value) override
    {
        m_next.SetSourceInt(source, parameter, value);
    }
    void SetSourceVector(uint32_t source, int32_t parameter, float x, float y, float z) override
    {
        m_next.SetSourceVector(source, parameter, x, y, z);
    }
    void GetSourceFloat(uint32_t source, int32_t parameter, float* value) override
    {
        m_next.GetSourceFloat(source, parameter, value);
    }
    // The caller's pointer is handed on, so the wrapped back end writes the value straight into
    // the caller's variable.
    void GetSourceInt(uint32_t source, int32_t parameter, int32_t* value) override
    {
        m_next.GetSourceInt(source, parameter, value);
    }
    void Play(uint32_t source) override { m_next.Play(source); }
    void Pause(uint32_t source) override { m_next.Pause(source); }
    void Stop(uint32_t source) override { m_next.Stop(source); }
    void Rewind(uint32_t source) override { m_next.Rewind(source); }
    void StopSources(int32_t count, const uint32_t* sources) override { m_next.StopSources(count, sources); }
    void QueueBuffers(uint32_t source, int32_t count, const uint32_t* buffers) override
    {
        m_next.QueueBuffers(source, count, buffers);
    }
    void UnqueueBuffers(uint32_t source, int32_t count, uint32_t* buffers) override
    {
        m_next.UnqueueBuffers(source, count, buffers);
    }

    void GenBuffers(int32_t count, uint32_t* buffers) override { m_next.GenBuffers(count, buffers); }
    void DeleteBuffers(int32_t count, const uint32_t* buffers) override { m_next.DeleteBuffers(count, buffers); }
    void BufferData(uint32_t buffer, int32_t format, const void* data, int32_t size, int32_t frequency) override
    {
        m_next.BufferData(buffer, format, data, size, frequency);
    }
    // Kept apart from BufferData so that the wrapped back end still sees which of the two was
    // asked for. The data pointer is passed on without a copy, and how long it must stay valid is
    // up to that back end.
    void BufferDataInPlace(uint32_t buffer, int32_t format, const void* data, int32_t size, int32_t frequency) override
    {
        m_next.BufferDataInPlace(buffer, format, data, size, frequency);
    }
    void GetBufferInt(uint32_t buffer, int32_t parameter, int32_t* value) override
    {
        m_next.GetBufferInt(buffer, parameter, value);
    }
    bool IsBuffer(uint32_t buffer) override { return m_next.IsBuffer(buffer); }

    void SetListenerFloat(int32_t parameter, float value) override { m_next.SetListenerFloat(parameter, value); }
    void SetListenerVector(int32_t parameter, float x, float y, float z) override
    {
        m_next.SetListenerVector(parameter, x, y, z);
    }
    void SetListenerValues(int32_t parameter, const float* values) override
    {
        m_next.SetListenerValues(parameter, values);
    }

private:
    AudioBackend& m_next;
};

}  // namespace audio_test
