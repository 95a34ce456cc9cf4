#pragma once
// A sync group: up to 32 compressed or streamed sounds played in lockstep. One thread of its own
// decodes every sound of the group, mixes them in software into 16-bit blocks of 16384 bytes and
// feeds one sound source of its own through two buffers in turn. Every sound is mixed at the
// group's one position (modulo its own length), so they stay sample-aligned; each sound's gain
// ramps it in or out across a block. The mix does not resample: the stream in slot 0 gives the
// channels and rate of the whole group.
//
// The main thread talks to the thread only through requests under the group's lock.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/threads.h"

struct AudioSound;
struct SyncSlot;

class SyncGroup {
public:
    static constexpr int32_t kCapacity = 32;
    static constexpr size_t kBlockBytes = 16384;

    // Makes the source, the buffers and the slots, and starts the thread; Started() tells whether
    // the thread runs ("Error %d creating ogg thread" otherwise).
    SyncGroup(int32_t index, bool loop);
    // Stops the thread (it closes its decoders and stops the source), prints what it left in its
    // log, and deletes the source and buffers.
    ~SyncGroup();
    SyncGroup(const SyncGroup&) = delete;
    SyncGroup& operator=(const SyncGroup&) = delete;

    bool Started() const { return m_thread.valid; }
    // The slot the sound takes, even past the capacity (then nothing is added and a console line
    // says so).
    int32_t AddSound(AudioSound& sound);
    // Only when at least one sound was added.
    void RequestStart();
    void RequestStop();
    void RequestPause();
    void RequestResume();
    bool Playing();
    // Whether a slot of the group holds the sound (its thread may be reading it).
    bool Holds(const AudioSound& sound);
    // Seconds: where the group's source stands, counted from the last queued block.
    double TrackPosition();
    // Hands the sounds' current gains to the thread (main thread, once per tick).
    void UpdateGains();
    // Prints what the thread logged, prefixed with the group's index; true when a start failed.
    bool PollFailed();

    // For the overlay: what a slot plays and how far.
    struct SlotView {
        AudioSound* sound = nullptr;
        int64_t decoderSamples = 0;   // 0 when its decoder is not open
        int64_t lengthSamples = 0;
        float gain = 0.0f;
    };
    int32_t Index() const { return m_index; }
    int32_t SoundsAdded();
    int32_t Underruns() const { return m_underruns.load(); }
    int64_t GroupPosition() const { return m_groupPosition.load(); }
    uint32_t Source() const { return m_source; }
    SlotView Slot(int32_t k);

private:
    static void* Entry(void* self);
    void Run();
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // One pass's requests, taken under the lock.
    struct Requests {
        bool start = false, stop = false, pause = false, resume = false;
    };
    bool TakeRequests(Requests& requests);
    // The sounds' gains as the main thread last handed them over, for the block about to be mixed.
    void TakeGains();
    bool Begin();
    bool OpenSlots(int32_t count);
    void Refill(bool underrun);
    void MixSlots();
    size_t DecodeAndMix(SyncSlot& slot, bool loop);
    void MixInto(const int16_t* samples, size_t byteCount, float previousGain, float newGain);
    void FillAlBuffer(uint32_t buffer, int32_t half);
    void UnqueueAll();
    void CloseSlot(SyncSlot& slot);
    int32_t SamplesPerBlock() const;

    const int32_t m_index;
    const bool m_loop;
    std::vector<std::unique_ptr<SyncSlot>> m_slots;

    // Shared with the main thread, under m_lock.
    std::mutex m_lock;
    std::string m_log;
    bool m_failed = false;
    bool m_quit = false;
    bool m_playing = false;
    Requests m_requests;
    int32_t m_soundsAdded = 0;

    // Read by the main thread without the lock.
    std::atomic<int64_t> m_positionAtLastQueue{0};
    std::atomic<int64_t> m_groupPosition{0};
    std::atomic<int32_t> m_underruns{0};

    // The thread's own.
    int32_t m_slotsInUse = 0;
    int32_t m_channels = 1;
    int32_t m_rate = 44100;
    std::vector<int16_t> m_mix;   // two halves of kBlockBytes each
    int32_t m_mixHalf = 0;
    uint32_t m_buffers[2] = {0, 0};
    uint32_t m_source = 0;
    PlatformThreadHandle m_thread;
};
