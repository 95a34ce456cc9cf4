#pragma once
// The back end the audio systems start on while their device is still opening: it keeps what they
// ask (buffers with their samples, sources with their settings, queues and play states, the
// listener) and answers as a device on which what was started plays (a started source reads as
// playing). When the device has opened, Attach hands all of it to the device's back end, so a
// sound asked for before is started then, and every later call goes on to that back end. The names
// it gave stay valid: they are translated to the device's own.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "audio/audio_backend.h"

class DeferredAudioBackend final : public AudioBackend {
public:
    // The names it gives lie above every name a device gives (devices count theirs from 1).
    static constexpr uint32_t kFirstSource = 0x80000000u;
    static constexpr uint32_t kFirstBuffer = 0xC0000000u;

    const char* Name() const override { return "deferred"; }
    // Makes on `device` what was asked so far, as it stands (buffers filled, sources set, queued
    // and started, paused or stopped), then sends every call on to it. Once; on the thread that plays.
    void Attach(AudioBackend& device);
    bool Attached() const { return m_device.load(std::memory_order_acquire) != nullptr; }

    int32_t TakeError() override;
    void SetDistanceModel(int32_t model) override;

    void GenSources(int32_t count, uint32_t* sources) override;
    void DeleteSources(int32_t count, const uint32_t* sources) override;
    void SetSourceFloat(uint32_t source, int32_t parameter, float value) override;
    void SetSourceInt(uint32_t source, int32_t parameter, int32_t value) override;
    void SetSourceVector(uint32_t source, int32_t parameter, float x, float y, float z) override;
    void GetSourceFloat(uint32_t source, int32_t parameter, float* value) override;
    void GetSourceInt(uint32_t source, int32_t parameter, int32_t* value) override;
    void Play(uint32_t source) override;
    void Pause(uint32_t source) override;
    void Stop(uint32_t source) override;
    void Rewind(uint32_t source) override;
    void StopSources(int32_t count, const uint32_t* sources) override;
    void QueueBuffers(uint32_t source, int32_t count, const uint32_t* buffers) override;
    void UnqueueBuffers(uint32_t source, int32_t count, uint32_t* buffers) override;

    void GenBuffers(int32_t count, uint32_t* buffers) override;
    void DeleteBuffers(int32_t count, const uint32_t* buffers) override;
    void BufferData(uint32_t buffer, int32_t format, const void* data, int32_t size, int32_t frequency) override;
    void BufferDataInPlace(uint32_t buffer, int32_t format, const void* data, int32_t size, int32_t frequency) override;
    void GetBufferInt(uint32_t buffer, int32_t parameter, int32_t* value) override;
    bool IsBuffer(uint32_t buffer) override;

    void SetListenerFloat(int32_t parameter, float value) override;
    void SetListenerVector(int32_t parameter, float x, float y, float z) override;
    void SetListenerValues(int32_t parameter, const float* values) override;

private:
    struct Buffer {
        bool live = true;
        int32_t format = 0;
        int32_t frequency = 0;
        std::vector<uint8_t> copy;
        // Samples that stay where the caller keeps them, in place of a copy.
        const uint8_t* inPlace = nullptr;
        size_t inPlaceSize = 0;

        const uint8_t* Samples() const { return inPlace ? inPlace : copy.data(); }
        size_t Size() const { return inPlace ? inPlaceSize : copy.size(); }
    };
    struct Vector3 {
        float x = 0.0f, y = 0.0f, z = 0.0f;
    };
    struct Source {
        bool live = true;
        int32_t state = snd::kInitial;
        bool queued = false;   // its buffers came by QueueBuffers, not by the buffer setting
        std::vector<uint32_t> buffers;
        int32_t processed = 0;
        std::vector<std::pair<int32_t, float>> floats;
        std::vector<std::pair<int32_t, int32_t>> ints;
        std::vector<std::pair<int32_t, Vector3>> vectors;
    };

    // The calls on the attached device whose names need more than one translation.
    void DeleteDeviceSources(AudioBackend& device, int32_t count, const uint32_t* sources) const;
    void DeleteDeviceBuffers(AudioBackend& device, int32_t count, const uint32_t* buffers);
    void QueueDeviceBuffers(AudioBackend& device, uint32_t source, int32_t count, const uint32_t* buffers) const;
    void UnqueueDeviceBuffers(AudioBackend& device, uint32_t source, int32_t count, uint32_t* buffers) const;
    void GetDeviceSourceInt(AudioBackend& device, uint32_t source, int32_t parameter, int32_t* value) const;

    Buffer* FindBuffer(uint32_t name);
    // The kept buffer that takes new samples of this format, its format set; null for no such buffer
    // or a negative size (the data is then ignored, as before the device opens).
    Buffer* TakeDataFormat(uint32_t buffer, int32_t format, int32_t size, int32_t frequency);
    Source* FindSource(uint32_t name);
    // A name this back end gave, as the device knows it; a device's own name as it is.
    uint32_t ToDevice(uint32_t name) const;
    // The device's name of a buffer this back end gave, back to that name.
    uint32_t FromDevice(uint32_t name) const;

    std::mutex m_lock;   // guards everything below until the device is attached
    std::atomic<AudioBackend*> m_device{nullptr};
    std::vector<Buffer> m_buffers;   // by name - kFirstBuffer
    std::vector<Source> m_sources;   // by name - kFirstSource
    int32_t m_distanceModel = 0;     // 0: never set
    std::vector<std::pair<int32_t, float>> m_listenerFloats;
    std::vector<std::pair<int32_t, Vector3>> m_listenerVectors;
    std::vector<float> m_orientation;
    // Written once by Attach, read only afterwards.
    std::vector<uint32_t> m_deviceBuffers;
    std::vector<uint32_t> m_deviceSources;
    std::vector<std::pair<uint32_t, uint32_t>> m_bufferNames;   // device name, own name; by device name
    // Whether each own buffer still lives on the device: a deleted one's device name may come back
    // for a buffer made later, which keeps that name.
    std::unique_ptr<std::atomic<bool>[]> m_bufferLive;
};
