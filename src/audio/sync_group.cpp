#include "audio/sync_group.h"

#include "audio/audio_backend.h"
#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <thread>

#include "audio/audio_sound.h"
#include "audio/audio_system.h"
#include "audio/ogg_memory.h"
#include "core/console.h"

namespace {

constexpr int32_t kPassMicroseconds = 16000;
constexpr size_t kLogCapacity = 2047;
constexpr size_t kBlockSamples = SyncGroup::kBlockBytes / 2;
// Below this gain a sound is left out of the mix.
constexpr float kAudibleGain = 0.01f;

enum OpenState : int32_t { kClosed = 0, kOpen = 2, kEnded = 3 };

}  // namespace

struct SyncSlot {
    // Shared with the main thread, under the group's lock.
    AudioSound* requested = nullptr;
    bool playing = false;
    int32_t buffersCompleted = 0;
    float soundGain = 0.0f;   // the sound's gain as the main thread last handed it over
    int64_t decoderSamples = 0;
    int64_t lengthSamples = 0;

    // The thread's own.
    AudioSound* current = nullptr;
    OggVorbis_File decoder{};
    OggMemoryReader reader;
    int32_t openState = kClosed;
    bool playingNow = false;   // this pass's copy of `playing`
    float gainNow = 0.0f;      // the copy of `soundGain` the block being mixed uses
    float previousGain = 0.0f;
    int64_t length = 0;        // the thread's copy of `lengthSamples`
    std::vector<uint8_t> block = std::vector<uint8_t>(2 * SyncGroup::kBlockBytes);
    int32_t half = 0;
};

SyncGroup::SyncGroup(int32_t index, bool loop) : m_index(index), m_loop(loop), m_mix(2 * kBlockSamples, 0)
{
    for (int32_t k = 0; k < kCapacity; ++k) m_slots.push_back(std::make_unique<SyncSlot>());
    Sound().GenSources(1, &m_source);
    Sound().SetSourceFloat(m_source, snd::kGain, 0.0f);
    Sound().GenBuffers(2, m_buffers);
    if (const int error = Platform_StartThread(m_thread, &SyncGroup::Entry, this); error != 0)
        DebugConsole.Output("Error %d creating ogg thread\n", error);
}

SyncGroup::~SyncGroup()
{
    if (m_thread.valid) {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_quit = true;
        }
        Platform_JoinThread(m_thread);
    }
    PollFailed();
    Sound().DeleteSources(1, &m_source);
    Sound().DeleteBuffers(2, m_buffers);
}

void* SyncGroup::Entry(void* self)
{
    static_cast<SyncGroup*>(self)->Run();
    return nullptr;
}

int32_t SyncGroup::AddSound(AudioSound& sound)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Every refused add still takes the next number, as the count of adds goes on rising.
    const int32_t slot = m_soundsAdded;
    if (m_soundsAdded < std::numeric_limits<int32_t>::max()) ++m_soundsAdded;
    if (slot >= kCapacity) {
        DebugConsole.Output("Too many sounds added to sync group, not adding this one.\n");
        return slot;
    }
    SyncSlot& added = *m_slots[size_t(slot)];
    added.requested = &sound;
    added.soundGain = sound.gain;
    added.playing = true;
    added.buffersCompleted = 0;
    return slot;
}

void SyncGroup::RequestStart()
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_soundsAdded == 0) return;
    m_requests.start = true;
    m_playing = true;
}

void SyncGroup::RequestStop()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_requests.stop = true;
    m_playing = false;
}

void SyncGroup::RequestPause()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_requests.pause = true;
}

void SyncGroup::RequestResume()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_requests.resume = true;
}

bool SyncGroup::Playing()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_playing;
}

bool SyncGroup::Holds(const AudioSound& sound)
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (const auto& slot : m_slots) {
        if (slot->requested == &sound) return true;
    }
    return false;
}

int32_t SyncGroup::SoundsAdded()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_soundsAdded;
}

double SyncGroup::TrackPosition()
{
    AudioSound* first = nullptr;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        first = m_slots[0]->requested;
    }
    int32_t rate = 44100;
    if (first) {
        if (first->sampleRate == 0) Audio_GetSoundInfo(*first);
        rate = first->sampleRate;
    }
    if (rate <= 0) return 0.0;
    int32_t offset = 0;
    Sound().GetSourceInt(m_source, snd::kSampleOffset, &offset);
    return double(m_positionAtLastQueue.load() + offset) / rate;
}

void SyncGroup::UpdateGains()
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto& slot : m_slots) {
        if (slot->requested) slot->soundGain = slot->requested->gain;
    }
}

bool SyncGroup::PollFailed()
{
    std::string text;
    bool failed = false;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        text.swap(m_log);
        failed = m_failed;
    }
    if (!text.empty()) {
        DebugConsole.Output("(%d): ", m_index);
        DebugConsole.Output("%s", text.c_str());
    }
    return failed;
}

SyncGroup::SlotView SyncGroup::Slot(int32_t k)
{
    std::lock_guard<std::mutex> hold(m_lock);
    const SyncSlot& slot = *m_slots.at(size_t(k));
    return SlotView{slot.requested, slot.decoderSamples, slot.lengthSamples, slot.soundGain};
}

void SyncGroup::Log(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    if (std::vsnprintf(line, sizeof line, format, args) < 0) line[0] = '\0';
    va_end(args);
    std::lock_guard<std::mutex> hold(m_lock);
    // The log holds at most its capacity until the main thread prints it.
    m_log.append(line, std::min(std::char_traits<char>::length(line), kLogCapacity - std::min(m_log.size(), kLogCapacity)));
}

bool SyncGroup::TakeRequests(Requests& requests)
{
    std::lock_guard<std::mutex> hold(m_lock);
    requests = m_requests;
    m_requests = Requests{};
    for (auto& slot : m_slots) slot->playingNow = slot->playing;
    return !m_failed && !m_quit;
}

void SyncGroup::TakeGains()
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto& slot : m_slots) slot->gainNow = slot->soundGain;
}

int32_t SyncGroup::SamplesPerBlock() const { return int32_t(kBlockBytes / size_t(m_channels * 2)); }

void SyncGroup::Run()
{
    for (;;) {
        const auto passStart = std::chrono::steady_clock::now();
        Requests requests;
        if (!TakeRequests(requests)) break;
        int32_t state = 0;
        Sound().GetSourceInt(m_source, snd::kSourceState, &state);
        if (requests.start) {
            if (state == snd::kPlaying) {
                Log("OggSyncThread already playing, ignoring new play request\n");
                continue;
            }
            if (!Begin()) continue;
            Sound().GetSourceInt(m_source, snd::kSourceState, &state);
        }
        bool underrun = false;
        if (requests.stop) {
            Sound().Stop(m_source);
            UnqueueAll();
            // A stopped group stays silent until it is started again.
            m_slotsInUse = 0;
        } else if (m_slotsInUse > 0 && state == snd::kStopped) {
            underrun = true;
        }
        if (state == snd::kPlaying || underrun) Refill(underrun);
        Sound().GetSourceInt(m_source, snd::kSourceState, &state);
        if (requests.pause && state == snd::kPlaying) Sound().Pause(m_source);
        if (requests.resume && state == snd::kPaused) Sound().Play(m_source);
        const auto spent = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - passStart);
        if (spent.count() < kPassMicroseconds)
            std::this_thread::sleep_for(std::chrono::microseconds(kPassMicroseconds) - spent);
    }
    Sound().Stop(m_source);
    UnqueueAll();
    for (auto& slot : m_slots) CloseSlot(*slot);
}

// The start: every slot with a sound opened at the beginning, two blocks mixed and queued, the
// source playing. False when a sound did not open (the group has failed).
bool SyncGroup::Begin()
{
    // A paused group still holds its two blocks queued: the device refuses new data for a queued
    // buffer, so a start from a pause would queue the old blocks again and play stale sound.
    Sound().Stop(m_source);
    UnqueueAll();
    std::fill(m_mix.begin(), m_mix.end(), int16_t(0));
    m_groupPosition = 0;
    int32_t count = 0;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (int32_t k = 0; k < kCapacity; ++k) {
            SyncSlot& slot = *m_slots[size_t(k)];
            if (slot.requested) count = k + 1;
            slot.current = slot.requested;
            slot.gainNow = slot.soundGain;
        }
    }
    m_mixHalf = 0;
    if (!OpenSlots(count)) return false;
    m_slotsInUse = count;
    const int32_t block = SamplesPerBlock();
    FillAlBuffer(m_buffers[0], 0);
    m_groupPosition += block;
    m_mixHalf = 1;
    m_positionAtLastQueue = m_groupPosition.load();
    MixSlots();
    FillAlBuffer(m_buffers[1], 1);
    m_groupPosition += block;
    Sound().QueueBuffers(m_source, 2, m_buffers);
    m_positionAtLastQueue = m_groupPosition.load();
    Sound().Play(m_source);
    Sound().SetSourceFloat(m_source, snd::kGain, 1.0f);
    m_mixHalf = 0;
    return true;
}

bool SyncGroup::OpenSlots(int32_t count)
{
    for (int32_t k = 0; k < count; ++k) {
        SyncSlot& slot = *m_slots[size_t(k)];
        CloseSlot(slot);
        if (!slot.current) continue;
        if (Ogg_OpenSound(*slot.current, slot.reader, &slot.decoder) != 0) {
            Log("failed to open stream file!\n");
            std::lock_guard<std::mutex> hold(m_lock);
            m_failed = true;
            return false;
        }
        slot.openState = kOpen;
        if (k == 0) {
            const vorbis_info* info = ov_info(&slot.decoder, -1);
            m_channels = info && info->channels > 0 ? info->channels : 1;
            m_rate = info ? int32_t(info->rate) : 44100;
        }
        slot.length = std::max<int64_t>(0, ov_pcm_total(&slot.decoder, -1));
        // A sound audible at the start starts at its gain; one that is not fades in once it is.
        slot.previousGain = slot.gainNow;
        {
            // Every sound of the group plays again from the start, also one that ended before: left
            // not playing, it would be heard for its first block only and then fall silent.
            std::lock_guard<std::mutex> hold(m_lock);
            slot.playing = slot.playingNow = true;
            slot.buffersCompleted = 0;
            slot.lengthSamples = slot.decoderSamples = slot.length;
        }
        if (slot.gainNow >= kAudibleGain && DecodeAndMix(slot, true) == 0) CloseSlot(slot);
    }
    return true;
}

void SyncGroup::Refill(bool underrun)
{
    int32_t processed = 0;
    Sound().GetSourceInt(m_source, snd::kBuffersProcessed, &processed);
    for (; processed > 0; --processed) {
        uint32_t buffer = 0;
        Sound().UnqueueBuffers(m_source, 1, &buffer);
        m_positionAtLastQueue = m_groupPosition.load() + SamplesPerBlock();
        std::fill_n(m_mix.begin() + ptrdiff_t(size_t(m_mixHalf) * kBlockSamples), kBlockSamples, int16_t(0));
        MixSlots();
        FillAlBuffer(buffer, m_mixHalf);
        m_mixHalf ^= 1;
        m_groupPosition = m_positionAtLastQueue.load();
        Sound().QueueBuffers(m_source, 1, &buffer);
    }
    if (underrun) {
        Sound().Play(m_source);
        ++m_underruns;
    }
}

void SyncGroup::MixSlots()
{
    // Taken for each block, not once a pass: a block can end after the pass took its requests,
    // and the one mixed to replace it must carry a gain handed over meanwhile.
    TakeGains();
    const int64_t position = m_groupPosition.load();
    for (int32_t k = 0; k < m_slotsInUse; ++k) {
        SyncSlot& slot = *m_slots[size_t(k)];
        if (slot.openState != kOpen || slot.length <= 0) continue;
        if (!slot.playingNow || (slot.previousGain < kAudibleGain && slot.gainNow < kAudibleGain)) continue;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            ++slot.buffersCompleted;
        }
        if (!m_loop && position >= slot.length) {
            // Past its end in a group that does not loop: the sound is over (the position would
            // otherwise wrap and play it again).
            slot.openState = kEnded;
        } else {
            const int64_t target = position % slot.length;
            if (ov_pcm_tell(&slot.decoder) != target) ov_pcm_seek(&slot.decoder, target);
            if (DecodeAndMix(slot, m_loop) == 0) slot.openState = kEnded;
        }
        if (slot.openState == kEnded) CloseSlot(slot);
    }
}

size_t SyncGroup::DecodeAndMix(SyncSlot& slot, bool loop)
{
    char* out = reinterpret_cast<char*>(slot.block.data()) + size_t(slot.half) * kBlockBytes;
    size_t filled = 0;
    // A looping sound that yields nothing after its rewind is empty: it ends rather than spinning.
    bool rewoundEmpty = false;
    while (filled < kBlockBytes) {
        const long got = ov_read(&slot.decoder, out + filled, int(kBlockBytes - filled), nullptr);
        if (got < 0) {
            Log("ov_read error: %ld\n", got);
            break;
        }
        if (got > 0) {
            filled += size_t(got);
            rewoundEmpty = false;
            continue;
        }
        if (!loop || rewoundEmpty) break;
        if (const int error = ov_raw_seek(&slot.decoder, 0); error != 0) {
            Log("ov_raw_seek error %d\n", error);
            break;
        }
        rewoundEmpty = true;
    }
    if (filled > 0) {
        MixInto(reinterpret_cast<const int16_t*>(out), filled, slot.previousGain, slot.gainNow);
        slot.previousGain = slot.gainNow;
    }
    slot.half ^= 1;
    return filled;
}

void SyncGroup::MixInto(const int16_t* samples, size_t byteCount, float previousGain, float newGain)
{
    int16_t* mix = m_mix.data() + size_t(m_mixHalf) * kBlockSamples;
    const size_t n = byteCount / 2;
    for (size_t i = 0; i < n; ++i) {
        const float gain = (float(i) / float(n)) * (newGain - previousGain) + previousGain;
        const auto value = int32_t(gain * float(samples[i]) + float(mix[i]));
        mix[i] = int16_t(std::clamp(value, -32767, 32767));
    }
}

void SyncGroup::FillAlBuffer(uint32_t buffer, int32_t half)
{
    Sound().BufferData(buffer, m_channels == 1 ? snd::kFormatMono16 : snd::kFormatStereo16,
                 m_mix.data() + size_t(half) * kBlockSamples, int32_t(kBlockBytes), m_rate);
}

void SyncGroup::UnqueueAll()
{
    int32_t queued = 0;
    Sound().GetSourceInt(m_source, snd::kBuffersQueued, &queued);
    for (; queued > 0; --queued) {
        uint32_t buffer = 0;
        Sound().UnqueueBuffers(m_source, 1, &buffer);
    }
}

void SyncGroup::CloseSlot(SyncSlot& slot)
{
    if (slot.openState == kClosed) return;
    ov_clear(&slot.decoder);
    slot.openState = kClosed;
    std::lock_guard<std::mutex> hold(m_lock);
    slot.buffersCompleted = 0;
    slot.playing = false;
    slot.decoderSamples = 0;
}
