#pragma once
// A silent device: sources and buffers get names and can be deleted, every call succeeds, and
// nothing ever plays (a started source is at once stopped, a queue takes nothing), so what the
// audio systems ask reads as sound that has ended.
#include <atomic>

#include "audio/audio_backend.h"

class NullAudioBackend final : public AudioBackend {
public:
    const char* Name() const override { return "null"; }
    int32_t TakeError() override { return snd::kNoError; }
    void SetDistanceModel(int32_t) override {}

    void GenSources(int32_t count, uint32_t* sources) override { GiveNames(count, sources); }
    void DeleteSources(int32_t, const uint32_t*) override {}
    void SetSourceFloat(uint32_t, int32_t, float) override {}
    void SetSourceInt(uint32_t, int32_t, int32_t) override {}
    void SetSourceVector(uint32_t, int32_t, float, float, float) override {}
    void GetSourceFloat(uint32_t, int32_t, float*) override {}
    void GetSourceInt(uint32_t source, int32_t parameter, int32_t* value) override;
    void Play(uint32_t) override {}
    void Pause(uint32_t) override {}
    void Stop(uint32_t) override {}
    void Rewind(uint32_t) override {}
    void StopSources(int32_t, const uint32_t*) override {}
    void QueueBuffers(uint32_t, int32_t, const uint32_t*) override {}
    void UnqueueBuffers(uint32_t, int32_t, uint32_t*) override {}

    void GenBuffers(int32_t count, uint32_t* buffers) override { GiveNames(count, buffers); }
    void DeleteBuffers(int32_t, const uint32_t*) override {}
    void BufferData(uint32_t, int32_t, const void*, int32_t, int32_t) override {}
    void GetBufferInt(uint32_t, int32_t, int32_t*) override {}
    bool IsBuffer(uint32_t buffer) override { return buffer != 0; }

    void SetListenerFloat(int32_t, float) override {}
    void SetListenerVector(int32_t, float, float, float) override {}
    void SetListenerValues(int32_t, const float*) override {}

private:
    // Names are never 0 (no source, no buffer) and never reused.
    void GiveNames(int32_t count, uint32_t* names);

    std::atomic<uint32_t> m_nextName{1};
};
