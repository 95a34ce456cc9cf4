#pragma once
// Compressed and streamed Ogg sounds decoded while they play: four decode threads, thread t feeding
// the sources t, t + 4, t + 8, ... through one channel each, with two 16384-byte buffers in turn.
// The main thread talks to a thread only through its channels' requests, under the thread's lock.
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/audio_streams.h"

class OggDecodeThread;

class OggStreams final : public AudioStreamService {
public:
    static constexpr int32_t kThreadCount = 4;

    OggStreams();
    ~OggStreams() override;
    OggStreams(const OggStreams&) = delete;
    OggStreams& operator=(const OggStreams&) = delete;

    int32_t Play(int32_t source, AudioSound& sound, bool loop, float startSeconds) override;
    void Stop(int32_t source) override;
    void Pause(int32_t source) override;
    void Resume(int32_t source) override;
    void Seek(int32_t source, float seconds) override;
    float Position(int32_t source, const AudioSound& sound, bool loop) override;
    // Prints the threads' messages and finishes the voices whose channels closed.
    void Tick() override;
    // Stops every thread (its open channels closed) and frees the channels.
    void Shutdown() override;

private:
    // The thread serving the source, started on first use, and the source's channel in it; null
    // when the thread cannot serve it.
    OggDecodeThread* ThreadFor(int32_t source, int32_t& channel);
    // The same without starting a thread.
    OggDecodeThread* RunningThreadFor(int32_t source, int32_t& channel) const;

    std::vector<std::unique_ptr<OggDecodeThread>> m_threads;
};

// The decoders the runner installs.
OggStreams& Ogg_Streams();
