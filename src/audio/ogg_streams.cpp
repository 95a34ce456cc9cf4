/*
 * Plays Ogg sounds on OpenAL sources from background decode threads, with the sources dealt out
 * among the threads in turn. The calling side leaves play, stop and seek requests in a channel
 * under its thread's lock. The thread takes them up once per pass, then opens, refills or closes
 * the stream without holding the lock. Each channel cycles two buffers through its source. When a
 * stream ends, the thread clears the channel's playing flag, and the regular tick finishes the
 * voice and prints the thread's log.
 */
#include "audio/ogg_streams.h"

#include "audio/audio_backend.h"
#include <tremor/ivorbisfile.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <thread>

#include "audio/audio_process.h"
#include "audio/audio_state.h"
#include "audio/audio_sound.h"
#include "audio/audio_system.h"
#include "audio/audio_voices.h"
#include "audio/ogg_memory.h"
#include "core/console.h"
#include "platform/threads.h"

namespace {

// Bytes of PCM per sound buffer: 4,096 stereo frames, about 93 ms at 44.1 kHz, or 8,192 mono
// frames. That spans several 16 ms passes, which leaves time to refill. The position calculation
// also relies on this size.
constexpr size_t kHalfBytes = 16384;
constexpr int32_t kPassMicroseconds = 16000;
// Characters of log text kept between two flushes; what does not fit is dropped.
constexpr size_t kLogCapacity = 2047;

// Request bits; the whole byte equal to kStopRequest is a stop.
constexpr uint8_t kPlayBit = 1;
constexpr uint8_t kLoopBit = 2;
constexpr uint8_t kPauseBit = 4;
constexpr uint8_t kStopRequest = 8;
constexpr uint8_t kSeekBit = 16;

// Any state but kClosed holds an open decoder that Close must clear. kEnded means a refill found
// no more data while queued sound may still be playing.
enum OpenState : int32_t { kClosed = 0, kOpen = 1, kOpenLooping = 2, kEnded = 3 };

// Holds the mutex for a scope, so early returns release it too. Copying is deleted because a copy
// would unlock a second time.
class ScopedLock {
public:
    explicit ScopedLock(PlatformRecursiveMutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
    ~ScopedLock() { m_mutex.Unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    PlatformRecursiveMutex& m_mutex;
};

}  // namespace

// One source's stream. The first group of fields is touched by both sides and needs the thread's
// lock. The decode thread works on the rest without it, apart from the source and voice index,
// which are set before the thread starts and do not change afterwards.
struct OggChannel {
    // Shared with the main thread, under the thread's lock.
    uint8_t request = 0;
    // Not owned. The sound must outlive its playback, because an in-memory stream is decoded
    // straight from the sound's bytes.
    AudioSound* requested = nullptr;
    bool playing = false;
    float seekSeconds = 0.0f;
    int32_t buffersCompleted = 0;
    // Between the thread taking up a play and starting its source: a pause (1) or resume (0) that
    // came meanwhile, applied once the source has started; -1 none.
    bool starting = false;
    int8_t lateHold = -1;

    // The decode thread's own.
    AudioSound* current = nullptr;
    // Holds the address of the reader below while a memory stream is open, so the channel must not
    // move. The channel vector gets its full size at construction and is not resized.
    OggVorbis_File decoder{};
    OggMemoryReader reader;
    int32_t openState = kClosed;
    int32_t channels = 1;
    int32_t rate = 44100;
    // Decoding space for two buffers; `half` selects which part the next fill writes to.
    std::vector<uint8_t> block = std::vector<uint8_t>(2 * kHalfBytes);
    int32_t half = 0;
    uint32_t buffers[2] = {0, 0};
    uint32_t source = 0;
    int32_t voiceIndex = -1;
};

class OggDecodeThread {
public:
    OggDecodeThread(int32_t index, int32_t step, int32_t count, const std::vector<uint32_t>& sources);
    ~OggDecodeThread();
    OggDecodeThread(const OggDecodeThread&) = delete;
    OggDecodeThread& operator=(const OggDecodeThread&) = delete;

    bool Started() const { return m_thread.valid; }
    int32_t ChannelCount() const { return int32_t(m_channels.size()); }
    OggChannel& Channel(int32_t k) { return m_channels[size_t(k)]; }
    PlatformRecursiveMutex& Lock() { return m_lock; }

    void RequestPlay(int32_t k, AudioSound& sound, bool loop, float startSeconds);
    void RequestStop(int32_t k);
    void RequestSeek(int32_t k, float seconds);
    bool SetPendingPause(int32_t k, bool pause);
    bool Playing(int32_t k);
    void FlushLog();

private:
    static void* Entry(void* self);
    void Run();
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void SetPlaying(OggChannel& channel, bool playing);
    void SetBuffersCompleted(OggChannel& channel, int32_t count);
    bool OpenDecoder(OggChannel& channel);
    void Start(OggChannel& channel, bool loop, int32_t seekMs, bool pause);
    void ApplyLateHold(OggChannel& channel);
    size_t FillBuffer(OggChannel& channel, uint32_t buffer);
    bool FillAndPlay(OggChannel& channel);
    void SeekTo(OggChannel& channel, int32_t ms);
    void Service(OggChannel& channel);
    void UnqueueAll(OggChannel& channel);
    void Close(OggChannel& channel);

    int32_t m_index;
    std::vector<OggChannel> m_channels;
    PlatformRecursiveMutex m_lock;
    bool m_quit = false;
    std::string m_log;
    PlatformThreadHandle m_thread;
};

// Channel k serves source index + k * step: with index 1 and step 4, the channels take sources 1,
// 5, 9 and so on. The thread is started last, once the channels it will read are complete.
OggDecodeThread::OggDecodeThread(int32_t index, int32_t step, int32_t count, const std::vector<uint32_t>& sources)
    : m_index(index), m_channels(size_t(count))
{
    for (int32_t k = 0; k < count; ++k) {
        OggChannel& channel = m_channels[size_t(k)];
        channel.voiceIndex = index + k * step;
        channel.source = sources[size_t(channel.voiceIndex)];
        Audio_CheckError("SOggChannel before alGenBuffers");
        Sound().GenBuffers(2, channel.buffers);
        Audio_CheckError("SOggChannel alGenBuffers");
    }
    if (const int error = Platform_StartThread(m_thread, &OggDecodeThread::Entry, this); error != 0)
        DebugConsole.Output("Error %d creating ogg thread\n", error);
}

// The quit flag is set under the lock, but the lock is released before joining because the thread
// needs it to finish its pass. The buffers go last: the thread has by then taken them off their
// sources, and OpenAL refuses to delete a buffer still in use.
OggDecodeThread::~OggDecodeThread()
{
    if (m_thread.valid) {
        {
            ScopedLock lock(m_lock);
            m_quit = true;
        }
        Platform_JoinThread(m_thread);
    }
    for (OggChannel& channel : m_channels) Sound().DeleteBuffers(2, channel.buffers);
}

void* OggDecodeThread::Entry(void* self)
{
    static_cast<OggDecodeThread*>(self)->Run();
    return nullptr;
}

// Replaces whatever request was still waiting, including a stop. A looping play from 2 seconds is
// 1 + 2 + 16 = 19.
void OggDecodeThread::RequestPlay(int32_t k, AudioSound& sound, bool loop, float startSeconds)
{
    ScopedLock lock(m_lock);
    OggChannel& channel = Channel(k);
    channel.request = uint8_t(kPlayBit | (loop ? kLoopBit : 0) | (startSeconds > 0.0f ? kSeekBit : 0));
    // Also set to 0 for a play from the start, since Position adds it to the time played.
    channel.seekSeconds = startSeconds > 0.0f ? startSeconds : 0.0f;
    channel.requested = &sound;
    // Set here rather than by the thread, or a tick before the thread's next pass would find the
    // voice not playing and finish it.
    channel.playing = true;
    channel.buffersCompleted = 0;
}

void OggDecodeThread::RequestStop(int32_t k)
{
    ScopedLock lock(m_lock);
    // Overwrites a waiting play, which then never starts. The playing flag falls once the thread
    // has handled the stop.
    Channel(k).request = kStopRequest;
}

void OggDecodeThread::RequestSeek(int32_t k, float seconds)
{
    ScopedLock lock(m_lock);
    OggChannel& channel = Channel(k);
    // A pending stop stays a stop: with the seek bit added it would no longer read as one, and the
    // thread would seek the stream and play it on instead of stopping it.
    if (channel.request == kStopRequest) return;
    // Added to a waiting play, this moves its starting point; alone, it moves the stream that is
    // already open.
    channel.request |= kSeekBit;
    channel.seekSeconds = seconds;
}

// True means the pause or resume needs no more work: it was stored for the thread, or a waiting
// stop makes it pointless. False means no start is under way, so the caller must act on the source
// itself.
bool OggDecodeThread::SetPendingPause(int32_t k, bool pause)
{
    ScopedLock lock(m_lock);
    OggChannel& channel = Channel(k);
    if (channel.request == kStopRequest) return true;
    if (channel.request & kPlayBit) {
        channel.request = pause ? uint8_t(channel.request | kPauseBit) : uint8_t(channel.request & ~kPauseBit);
        return true;
    }
    if (!channel.starting) return false;
    channel.lateHold = pause ? 1 : 0;
    return true;
}

void OggDecodeThread::ApplyLateHold(OggChannel& channel)
{
    // Clearing `starting` and taking the late request under one lock leaves no gap: a pause
    // arrives before this and is applied below, or after it and is told to act on the source.
    int8_t hold = -1;
    {
        ScopedLock lock(m_lock);
        channel.starting = false;
        hold = channel.lateHold;
        channel.lateHold = -1;
    }
    // The stream may have failed to open or been empty, which leaves nothing to pause or resume.
    if (hold < 0 || channel.openState == kClosed) return;
    int32_t state = 0;
    Sound().GetSourceInt(channel.source, snd::kSourceState, &state);
    if (hold == 1 && state == snd::kPlaying) Sound().Pause(channel.source);
    if (hold == 0 && state == snd::kPaused) Sound().Play(channel.source);
}

bool OggDecodeThread::Playing(int32_t k)
{
    ScopedLock lock(m_lock);
    return Channel(k).playing;
}

void OggDecodeThread::FlushLog()
{
    std::string text;
    {
        ScopedLock lock(m_lock);
        // Swapping keeps the lock short; the slower console output happens after it is released.
        text.swap(m_log);
    }
    if (text.empty()) return;
    DebugConsole.Output("(%d): ", m_index);
    DebugConsole.Output("%s", text.c_str());
}

// Collects messages for FlushLog to print from the tick instead of printing on the decode thread.
// A message is cut to 255 characters.
void OggDecodeThread::Log(const char* format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    ScopedLock lock(m_lock);
    // Appends only what still fits: with 2,000 characters held, at most 47 more are taken.
    m_log.append(line, std::min(std::char_traits<char>::length(line), kLogCapacity - std::min(kLogCapacity, m_log.size())));
}

void OggDecodeThread::SetPlaying(OggChannel& channel, bool playing)
{
    ScopedLock lock(m_lock);
    channel.playing = playing;
}

void OggDecodeThread::SetBuffersCompleted(OggChannel& channel, int32_t count)
{
    ScopedLock lock(m_lock);
    channel.buffersCompleted = count;
}

// Each pass copies the requests under the lock and then acts on the copies, so slow decoding does
// not block callers. A request made during a pass waits for the next one.
void OggDecodeThread::Run()
{
    std::vector<uint8_t> snapshot(m_channels.size());
    std::vector<int32_t> seekMs(m_channels.size());
    for (;;) {
        const auto passStart = std::chrono::steady_clock::now();
        bool quit = false;
        {
            ScopedLock lock(m_lock);
            quit = m_quit;
            for (size_t k = 0; k < m_channels.size(); ++k) {
                OggChannel& channel = m_channels[k];
                snapshot[k] = channel.request;
                if (channel.request & kPlayBit) {
                    // Raised in the same locked step that removes the play request. Otherwise a
                    // pause arriving now would find neither a waiting play nor a starting one.
                    channel.starting = true;
                    channel.lateHold = -1;
                }
                seekMs[k] = int32_t(channel.seekSeconds * 1000.0f);
                channel.current = channel.requested;
                // Taken requests are cleared here, so anything set from now on belongs to the next
                // pass.
                channel.request = 0;
            }
        }
        if (quit) break;
        for (size_t k = 0; k < m_channels.size(); ++k) {
            OggChannel& channel = m_channels[k];
            const uint8_t request = snapshot[k];
            if (request == 0 && channel.openState == kClosed) continue;
            if (request == kStopRequest) {
                Close(channel);
                // A stop ends the voice even when its channel never opened.
                SetPlaying(channel, false);
                continue;
            }
            if (request & kPlayBit) {
                // The channel may still be playing an earlier sound; its decoder and queue must be
                // released before the new one is opened.
                Close(channel);
                Start(channel, request & kLoopBit, (request & kSeekBit) ? seekMs[k] : 0, request & kPauseBit);
                ApplyLateHold(channel);
            } else if (request & kSeekBit) {
                SeekTo(channel, seekMs[k]);
            }
            if (channel.openState != kClosed) Service(channel);
        }
        // Sleeps for what is left of the 16 ms: a pass that took 5 ms waits 11, and a longer one
        // goes straight on.
        const auto spent = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - passStart);
        if (spent.count() < kPassMicroseconds)
            std::this_thread::sleep_for(std::chrono::microseconds(kPassMicroseconds) - spent);
    }
    // On quitting, open streams are closed on this thread, which frees their buffers for the
    // destructor to delete.
    for (OggChannel& channel : m_channels) {
        if (channel.openState == kClosed) continue;
        Close(channel);
        SetPlaying(channel, false);
    }
}

bool OggDecodeThread::OpenDecoder(OggChannel& channel)
{
    AudioSound* sound = channel.current;
    if (!sound) return false;
    const int error = Ogg_OpenSound(*sound, channel.reader, &channel.decoder);
    if (error == 0) return true;
    if (error == kOggFileNotOpened) Log("Could not open Ogg file %s\n", sound->streamPath.c_str());
    else if (sound->streamed) Log("ov_open error %d\n", error);
    else Log("ov_open_callbacks error %d\n", error);
    return false;
}

void OggDecodeThread::Start(OggChannel& channel, bool loop, int32_t seekMs, bool pause)
{
    // A stream that does not open ends its voice (the next tick finishes it).
    if (!OpenDecoder(channel)) {
        SetPlaying(channel, false);
        return;
    }
    // Set before the header checks, because Close does nothing to a channel marked closed and
    // would leave the decoder open.
    channel.openState = loop ? kOpenLooping : kOpen;
    const vorbis_info* info = ov_info(&channel.decoder, -1);
    // Damaged headers may claim what no sound buffer takes; the buffers would be refused one by one.
    if (info && (info->channels < 1 || info->channels > 2 || info->rate < 1 || info->rate > INT32_MAX)) {
        Log("Ogg sound %s has %d channels at %ld Hz, which cannot be played\n", channel.current->Label().c_str(),
            info->channels, info->rate);
        Close(channel);
        SetPlaying(channel, false);
        return;
    }
    channel.channels = info ? info->channels : 1;
    channel.rate = info ? int32_t(info->rate) : 44100;
    SetBuffersCompleted(channel, 0);
    // Clears an older error so that it is not logged as a failure to detach.
    Sound().TakeError();
    // OpenAL does not accept queued buffers on a source that still has a single buffer attached
    // from other use.
    Sound().SetSourceInt(channel.source, snd::kBuffer, 0);
    if (const int32_t error = Sound().TakeError(); error != snd::kNoError) Log("AL Error %x detaching buffer", unsigned(error));
    // Looping is done by rewinding the decoder. A looping source would repeat its queue and never
    // report a buffer as processed.
    Sound().SetSourceInt(channel.source, snd::kLooping, snd::kFalse);
    if (const int32_t error = Sound().TakeError(); error != snd::kNoError) Log("AL Error %x set looping to false", unsigned(error));
    // Must come before the first fill, so that the first buffers already hold sound from the
    // requested time.
    if (seekMs > 0) ov_time_seek(&channel.decoder, seekMs);
    if (!FillAndPlay(channel)) return;
    // A pause that came with the play holds the voice at its start until it is resumed.
    if (pause) Sound().Pause(channel.source);
}

// Decodes up to one buffer of PCM and uploads it, returning the bytes used. 0 means the stream
// ended or failed, and the buffer was not given new data.
size_t OggDecodeThread::FillBuffer(OggChannel& channel, uint32_t buffer)
{
    const bool looping = channel.openState == kOpenLooping;
    char* out = reinterpret_cast<char*>(channel.block.data()) + size_t(channel.half) * kHalfBytes;
    size_t filled = 0;
    // A looping stream that yields nothing after its rewind is empty: it ends rather than spinning.
    bool rewoundEmpty = false;
    // One read often returns only a small piece, so this repeats until the buffer is full. For a
    // loop of 10,000 bytes, the first 10,000 are followed by a rewind and 6,384 bytes from the
    // beginning, which makes the join seamless.
    while (filled < kHalfBytes) {
        const long got = ov_read(&channel.decoder, out + filled, int(kHalfBytes - filled), nullptr);
        if (got < 0) {
            Log("ov_read error: %ld\n", got);
            channel.half ^= 1;
            return 0;
        }
        if (got > 0) {
            filled += size_t(got);
            rewoundEmpty = false;
            continue;
        }
        // A stream without looping stops here with a shorter last buffer.
        if (!looping || rewoundEmpty) break;
        if (const int error = ov_raw_seek(&channel.decoder, 0); error != 0) {
            Log("ov_raw_seek error %d\n", error);
            break;
        }
        rewoundEmpty = true;
    }
    if (filled > 0) {
        Sound().BufferData(buffer, channel.channels == 1 ? snd::kFormatMono16 : snd::kFormatStereo16, out, int32_t(filled),
                     channel.rate);
    }
    channel.half ^= 1;
    return filled;
}

// Fills both buffers from the decoder's position and plays them; false (channel closed, voice
// ended) when the stream yields nothing.
bool OggDecodeThread::FillAndPlay(OggChannel& channel)
{
    // Expects an empty queue, since both buffers are written again; callers have closed the
    // channel or unqueued everything first.
    channel.half = 0;
    if (FillBuffer(channel, channel.buffers[0]) == 0) {
        Close(channel);
        SetPlaying(channel, false);
        return false;
    }
    // A sound that fits in one buffer leaves the second empty, and then only the first is queued.
    const int32_t queued = FillBuffer(channel, channel.buffers[1]) > 0 ? 2 : 1;
    Sound().QueueBuffers(channel.source, queued, channel.buffers);
    Sound().Play(channel.source);
    return true;
}

// Restarts an open stream at a new time while keeping a paused source paused. A closed channel
// ignores the seek.
void OggDecodeThread::SeekTo(OggChannel& channel, int32_t ms)
{
    if (channel.openState == kClosed) return;
    int32_t state = 0;
    // Read before stopping, because the stop would hide whether the source was paused.
    Sound().GetSourceInt(channel.source, snd::kSourceState, &state);
    Sound().Stop(channel.source);
    UnqueueAll(channel);
    // Position counts completed buffers from the seek time, so the count starts again at 0.
    SetBuffersCompleted(channel, 0);
    ov_time_seek(&channel.decoder, ms);
    if (!FillAndPlay(channel)) return;
    Sound().SetSourceInt(channel.source, snd::kSampleOffset, 0);
    if (state == snd::kPaused) Sound().Pause(channel.source);
}

// Refills the buffers the source has finished with, then handles a source that has stopped. Runs
// once per pass for an open channel.
void OggDecodeThread::Service(OggChannel& channel)
{
    int32_t processed = 0;
    Sound().GetSourceInt(channel.source, snd::kBuffersProcessed, &processed);
    for (; processed > 0; --processed) {
        uint32_t buffer = 0;
        Sound().UnqueueBuffers(channel.source, 1, &buffer);
        {
            ScopedLock lock(m_lock);
            // Counted as the buffer leaves the queue, because the source's sample offset no longer
            // includes it from then on.
            ++channel.buffersCompleted;
        }
        // A stream that found its end is refilled too: a seek since then has data to give.
        if (FillBuffer(channel, buffer) == 0) {
            // The buffer stays off the queue, and the stream is closed only after the source has
            // played what remains.
            channel.openState = kEnded;
        } else {
            Sound().QueueBuffers(channel.source, 1, &buffer);
        }
    }
    int32_t state = 0;
    Sound().GetSourceInt(channel.source, snd::kSourceState, &state);
    // Playing and paused sources need nothing more; a paused one must not be restarted here.
    if (state != snd::kStopped) return;
    if (channel.openState == kEnded) {
        Close(channel);
        SetPlaying(channel, false);
    } else {
        // The source ran dry before its refill: it goes on.
        Sound().Play(channel.source);
    }
}

// Call this after stopping the source: OpenAL releases only processed buffers, and stopping marks
// the whole queue as processed.
void OggDecodeThread::UnqueueAll(OggChannel& channel)
{
    int32_t queued = 0;
    Sound().GetSourceInt(channel.source, snd::kBuffersQueued, &queued);
    for (; queued > 0; --queued) {
        uint32_t buffer = 0;
        Sound().UnqueueBuffers(channel.source, 1, &buffer);
    }
}

// Releases the stream and leaves the channel ready for another play. The playing flag is left to
// the callers, because a new play also closes the old stream while its voice must stay alive.
void OggDecodeThread::Close(OggChannel& channel)
{
    if (channel.openState == kClosed) return;
    Sound().Stop(channel.source);
    UnqueueAll(channel);
    // Also closes the file of a streamed sound, which the decoder took over on opening.
    ov_clear(&channel.decoder);
    channel.openState = kClosed;
    SetBuffersCompleted(channel, 0);
}

OggStreams::OggStreams() = default;

OggStreams::~OggStreams() { Shutdown(); }

// Finds the thread and channel of a source without starting anything. With four threads, source 9
// would be channel 2 of thread 1. The channel number is meaningful only when a thread is returned.
OggDecodeThread* OggStreams::RunningThreadFor(int32_t source, int32_t& channel) const
{
    if (source < 0 || m_threads.empty()) return nullptr;
    OggDecodeThread* thread = m_threads[size_t(source % kThreadCount)].get();
    channel = source / kThreadCount;
    if (!thread || channel >= thread->ChannelCount()) return nullptr;
    return thread;
}

// Like RunningThreadFor, but starts the thread on the first play that needs it. Channels keep the
// source names read at that moment.
OggDecodeThread* OggStreams::ThreadFor(int32_t source, int32_t& channel)
{
    const std::vector<uint32_t>& sources = AudioState_Get().sources;
    if (source < 0 || size_t(source) >= sources.size()) return nullptr;
    if (m_threads.empty()) m_threads.resize(kThreadCount);
    const int32_t index = source % kThreadCount;
    auto& slot = m_threads[size_t(index)];
    if (!slot) {
        // Every thread gets the same number of channels, so sources left over by the division have
        // none: with four threads, 18 sources give 4 channels each, and sources 16 and 17 cannot
        // stream.
        const int32_t count = int32_t(sources.size()) / kThreadCount;
        if (count <= 0 || index + kThreadCount * (count - 1) >= int32_t(sources.size())) return nullptr;
        auto thread = std::make_unique<OggDecodeThread>(index, kThreadCount, count, sources);
        // The slot stays empty when the thread does not start, so a later play tries again.
        if (!thread->Started()) return nullptr;
        slot = std::move(thread);
    }
    return RunningThreadFor(source, channel);
}

// Returns the channel number within the thread, or -1 when nothing was requested. Decoding begins
// later, so a stream that fails to open shows up as a voice that ends.
int32_t OggStreams::Play(int32_t source, AudioSound& sound, bool loop, float startSeconds)
{
    // A streamed sound without a path gets one lookup; if the path is still empty afterwards, the
    // play is refused.
    if (sound.streamed && sound.streamPath.empty()) Audio_GetSoundInfo(sound);
    if (sound.streamed && sound.streamPath.empty()) {
        DebugConsole.Output("COggAudio::PlaySound- could not find audio file for sound %s\n", sound.fileName.c_str());
        return -1;
    }
    int32_t channel = 0;
    OggDecodeThread* thread = ThreadFor(source, channel);
    if (!thread) return -1;
    thread->RequestPlay(channel, sound, loop, startSeconds);
    return channel;
}

// Returns without waiting: the source may go on sounding until the thread's next pass.
void OggStreams::Stop(int32_t source)
{
    int32_t channel = 0;
    if (OggDecodeThread* thread = RunningThreadFor(source, channel)) thread->RequestStop(channel);
}

void OggStreams::Seek(int32_t source, float seconds)
{
    int32_t channel = 0;
    if (OggDecodeThread* thread = RunningThreadFor(source, channel)) thread->RequestSeek(channel, seconds);
}

// A playing source is paused directly and a paused one is left alone. In any other state the sound
// may be about to start, so the pause is handed to the thread.
void OggStreams::Pause(int32_t source)
{
    int32_t channel = 0;
    OggDecodeThread* thread = RunningThreadFor(source, channel);
    if (!thread) return;
    // Read without the lock, since a channel's source does not change once its thread is running.
    const uint32_t al = thread->Channel(channel).source;
    int32_t state = 0;
    Sound().GetSourceInt(al, snd::kSourceState, &state);
    if (state == snd::kPlaying) Sound().Pause(al);
    else if (state != snd::kPaused && !thread->SetPendingPause(channel, true)) {
        // The thread started the source since the state was read.
        Sound().GetSourceInt(al, snd::kSourceState, &state);
        if (state == snd::kPlaying) Sound().Pause(al);
    }
}

// The mirror of Pause: it restarts a paused source, or withdraws a pause that the thread has not
// applied yet.
void OggStreams::Resume(int32_t source)
{
    int32_t channel = 0;
    OggDecodeThread* thread = RunningThreadFor(source, channel);
    if (!thread) return;
    const uint32_t al = thread->Channel(channel).source;
    int32_t state = 0;
    Sound().GetSourceInt(al, snd::kSourceState, &state);
    if (state == snd::kPaused) Sound().Play(al);
    else if (state != snd::kPlaying && !thread->SetPendingPause(channel, false)) {
        Sound().GetSourceInt(al, snd::kSourceState, &state);
        if (state == snd::kPaused) Sound().Play(al);
    }
}

// Gives the playing time in seconds: the starting or seek time plus the sound played since then.
float OggStreams::Position(int32_t source, const AudioSound& sound, bool loop)
{
    int32_t channel = 0;
    OggDecodeThread* thread = RunningThreadFor(source, channel);
    if (!thread) return 0.0f;
    int32_t offset = 0;
    Sound().GetSourceInt(thread->Channel(channel).source, snd::kSampleOffset, &offset);
    Audio_CheckError("Audio_GetTrackPos");
    // Guards the two divisions below when the sound's format is not known.
    if (sound.sampleRate <= 0 || sound.channels <= 0) return 0.0f;
    int32_t completed = 0;
    float seekSeconds = 0.0f;
    {
        ScopedLock lock(thread->Lock());
        completed = thread->Channel(channel).buffersCompleted;
        seekSeconds = thread->Channel(channel).seekSeconds;
    }
    // Two bytes per sample: 16,384 bytes are 4,096 stereo or 8,192 mono frames. Looping streams
    // fill buffers across the join, so the count holds for them too.
    const int64_t framesPerBuffer = int64_t(kHalfBytes) / (int64_t(sound.channels) * 2);
    // For 44.1 kHz stereo, 10 completed buffers and an offset of 3,140 make 44,100 frames, or 1
    // second; after a seek to 30 seconds the answer is 31.
    float position = float(double(completed * framesPerBuffer + offset) / sound.sampleRate) + seekSeconds;
    // With a length of 60 seconds, a position of 125 becomes 5 for a loop and 60 otherwise.
    if (sound.length > 0.0f && position > sound.length)
        position = loop ? std::fmod(position, sound.length) : sound.length;
    return position;
}

void OggStreams::Tick()
{
    const auto& voices = AudioState_Get().voices;
    for (auto& thread : m_threads) {
        if (!thread) continue;
        for (int32_t k = 0; k < thread->ChannelCount(); ++k) {
            const int32_t voiceIndex = thread->Channel(k).voiceIndex;
            // Voice indices rise with k, so the remaining channels would be out of range as well.
            if (voiceIndex >= int32_t(voices.size())) break;
            AudioVoice& voice = *voices[size_t(voiceIndex)];
            // The source may currently belong to a voice that is not streamed, and such a voice
            // must not be ended by this channel's flag.
            if (voice.active && voice.decodedByStream && !thread->Playing(k)) Audio_FinishVoice(voice);
        }
        // Flushed after the channels are read: a channel logs why it stopped before it stops, so
        // the line of every voice this tick finished is printed by this tick.
        thread->FlushLog();
    }
}

void OggStreams::Shutdown()
{
    // Printed first, because clearing the list destroys the threads together with their logs.
    for (auto& thread : m_threads) {
        if (thread) thread->FlushLog();
    }
    // Each thread is told to quit and joined here. A later play builds the list again.
    m_threads.clear();
}

// The first callback creates the shared object and the second destroys it, which also joins its
// decode threads.
OggStreams& Ogg_Streams()
{
    return ProcessOwned_Get(
        AudioProcess_Get().streams, [] { return std::make_unique<OggStreams>(); },
        [] { AudioProcess_Get().streams.object.reset(); });
}
