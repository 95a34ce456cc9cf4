// Buffer sounds made from data buffers, and play queues that report each buffer they played.
#include <AL/al.h>

#include <cmath>

#include "audio/audio_fakes.h"
#include "audio/audio_gain.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/audio_test_kit.h"
#include "audio/audio_voices.h"
#include "audio/buffer_sounds.h"
#include "audio/console_lines.h"
#include "core/core_service_fakes.h"

namespace audio_test {
namespace {

constexpr int kRate = LoopbackAudioDevice::kSampleRate;

// Signed 16-bit little-endian samples of a sine tone, `channels` interleaved.
std::vector<uint8_t> ToneS16(double seconds, double frequency, int channels = 1, int rate = kRate)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < int(seconds * rate); ++i) {
        const auto value = int16_t(std::lround(16000.0 * std::sin(2.0 * M_PI * frequency * i / rate)));
        for (int c = 0; c < channels; ++c) {
            out.push_back(uint8_t(value));
            // The low byte goes out before the high one: a sample of -2 is 0xFFFE and becomes
            // 0xFE, 0xFF.
            out.push_back(uint8_t(uint16_t(value) >> 8));
        }
    }
    return out;
}

// Puts fake data buffers and a fake event receiver beside the audio system of the base fixture.
// The fakes are members, so they exist before SetUp and outlive TearDown, and the audio system can
// still reach them while it is taken down.
class BufferSoundsTest : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        TestErrorHost_Install();
    }
    void TearDown() override
    {
        AudioTest::TearDown();
        TestErrorHost_Remove();
    }
    // Counts filled slots instead of taking the table's size, because the table grows in steps and
    // keeps empty slots: three sounds make a table of 16.
    int32_t BufferSoundCount() const
    {
        int32_t count = 0;
        for (const auto& sound : AudioState_Get().bufferSounds) count += sound ? 1 : 0;
        return count;
    }

    FakeAudioBuffers m_buffers;
    FakeAudioAsync m_async;
};

TEST_F(BufferSoundsTest, ALengthFollowsTheBytesFormatChannelsAndRate)
{
    struct Case {
        const char* what;
        size_t bytes;
        int32_t format, rate, offset, length, channels;
        float seconds;
    };
    // The expected seconds are bytes / bytes per sample / channels / rate. Stereo: 88200 / 2 / 2 /
    // 44100 = 0.5. With length 0 and offset 100, the 900 bytes left give 900 / 2 / 1000 = 0.45.
    // The rate rows use the limited rate: 2000 / 2 / 1000 = 1.0, where a rate of 10 would have
    // given 100 seconds.
    const Case cases[] = {
        {"16-bit mono", 88200, 4, 44100, 0, 88200, 0, 1.0f},
        {"16-bit stereo", 88200, 4, 44100, 0, 88200, 1, 0.5f},
        {"three-dimensional is mono", 88200, 4, 44100, 0, 88200, 2, 1.0f},
        {"8-bit mono", 88200, 1, 44100, 0, 88200, 0, 2.0f},
        {"length 0 takes the rest from the offset", 1000, 4, 1000, 100, 0, 0, 0.45f},
        {"a negative offset starts at 0", 1000, 4, 1000, -50, 0, 0, 0.5f},
        {"a low rate is raised to 1000", 2000, 4, 10, 0, 0, 0, 1.0f},
        {"a high rate is lowered to 48000", 96000, 4, 96000, 0, 0, 0, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t buffer = m_buffers.Add(std::vector<uint8_t>(c.bytes, 0));
        const int32_t id = Audio_CreateBufferSound(buffer, c.format, c.rate, c.offset, c.length, c.channels);
        ASSERT_GE(id, 100000);
        EXPECT_FLOAT_EQ(Audio_SoundLength(id), c.seconds);
        ALint size = 0;
        alGetBufferi(Audio_GetSound(id)->alBuffer, AL_SIZE, &size);
        // Repeats the raising of a negative offset to 0, so that offset -50 with length 0 expects
        // the full 1000 bytes and not 1050.
        const int32_t offset = std::max(c.offset, 0);
        EXPECT_EQ(size, c.length ? c.length : int32_t(c.bytes) - offset) << "the OpenAL buffer holds the bytes";
        EXPECT_EQ(m_buffers.buffers[size_t(buffer)].uses, 1);
        EXPECT_TRUE(Audio_FreeBufferSound(id));
        EXPECT_EQ(m_buffers.buffers[size_t(buffer)].uses, 0);
    }
}

TEST_F(BufferSoundsTest, RefusedRequestsMakeNoSound)
{
    // The order of these two calls matters: the second buffer must get id 1, which the expected
    // line for the empty buffer spells out.
    const int32_t data = m_buffers.Add(std::vector<uint8_t>(1000, 0));
    const int32_t empty = m_buffers.Add({});
    struct Case {
        const char* what;
        int32_t buffer, format, offset, length, channels;
        const char* line;
    };
    // Each row breaks one rule and keeps the rest valid, so the line printed tells which check
    // refused it. 10 + 995 = 1005 is past the 1000 bytes in use, and -4 shows that a negative
    // length is not taken as "the rest", as 0 is.
    const Case cases[] = {
        {"another format", data, 2, 0, 0, 0, "ERROR!!! :: audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)"},
        {"no such buffer", 99, 4, 0, 0, 0, "audio_create_buffer_sound: Invalid buffer id: 99\n"},
        {"an empty buffer", empty, 4, 0, 0, 0, "audio_create_buffer_sound: not queueing data, buffer 1 is empty\n"},
        {"another channel layout", data, 4, 0, 0, 3, "ERROR!!! :: audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d"},
        {"past the used size", data, 4, 10, 995, 0, "not enough data in buffer to create sound with offset 10 length 995"},
        {"a negative length", data, 4, 10, -4, 0, "not enough data in buffer to create sound with offset 10 length -4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case keeps a line printed by an earlier row from satisfying this
        // one.
        ConsoleLines lines;
        EXPECT_EQ(Audio_CreateBufferSound(c.buffer, c.format, 44100, c.offset, c.length, c.channels), -1);
        EXPECT_TRUE(lines.Contains(c.line)) << lines.Text();
        EXPECT_EQ(BufferSoundCount(), 0);
        EXPECT_EQ(m_buffers.buffers[size_t(data)].uses, 0);
    }
}

TEST_F(BufferSoundsTest, SlotsAreReusedLowestFirstAndOnlyAssetsCountAsExisting)
{
    const int32_t buffer = m_buffers.Add(ToneS16(0.1, 440.0));
    const int32_t a = Audio_CreateBufferSound(buffer, 4, kRate, 0, 0, 0);
    const int32_t b = Audio_CreateBufferSound(buffer, 4, kRate, 0, 0, 0);
    const int32_t c = Audio_CreateBufferSound(buffer, 4, kRate, 0, 0, 0);
    EXPECT_EQ(a, 100000);
    EXPECT_EQ(c, 100002);
    EXPECT_EQ(AudioState_Get().bufferSounds.size(), 16u) << "the table grows by 16";
    EXPECT_EQ(m_buffers.buffers[size_t(buffer)].uses, 3);
    EXPECT_TRUE(Audio_FreeBufferSound(b));
    EXPECT_FALSE(Audio_FreeBufferSound(b));
    // Slot 15 is inside the grown table but was not filled, so this is refused for the empty slot
    // and not for the range.
    EXPECT_FALSE(Audio_FreeBufferSound(100015));
    // Slot 1 was freed while slots 3 to 15 are empty too, so getting b's id back shows that the
    // lowest empty slot is taken.
    EXPECT_EQ(Audio_CreateBufferSound(buffer, 4, kRate, 0, 0, 0), b);
    EXPECT_NE(Audio_GetSound(a), nullptr);
    EXPECT_FALSE(Audio_Exists(a));
    EXPECT_EQ(Audio_GetSound(99999), nullptr);
}

TEST_F(BufferSoundsTest, ABufferSoundPlaysItsSamplesAndFreeingItStopsItsVoice)
{
    const int32_t buffer = m_buffers.Add(ToneS16(1.0, 1000.0));
    const int32_t id = Audio_CreateBufferSound(buffer, 4, kRate, 0, 0, 0);
    const int32_t voice = Audio_PlaySound(id, 1.0f, true);
    ASSERT_GE(voice, kFirstVoiceId);
    const std::vector<float> out = Render(kRate / 2);
    EXPECT_GT(Rms(out), 0.1);
    // A sine crosses zero twice a period: 1000 Hz * 2 * 0.5 s = 1000.
    EXPECT_NEAR(ZeroCrossings(out), 1000, 10) << "half a second of a 1 kHz tone";
    EXPECT_TRUE(Audio_FreeBufferSound(id));
    EXPECT_FALSE(Audio_IsPlaying(voice)) << "stopped at once, without waiting for a tick";
    EXPECT_LT(Level(), 1e-4);
}

class PlayQueueTest : public BufferSoundsTest {
protected:
    // Returns pointers into m_async.events, in the order of posting, and not copies. The list is a
    // snapshot, so a test collects it again after a tick that may have posted more.
    std::vector<const PostedEvent*> QueueEvents() const
    {
        std::vector<const PostedEvent*> out;
        for (const PostedEvent& event : m_async.events) {
            if (event.eventNumber == 74) out.push_back(&event);
        }
        return out;
    }
};

TEST_F(PlayQueueTest, EachPlayedBufferIsFreedAndReportedInOrder)
{
    ConsoleLines lines;
    const int32_t queue = Audio_CreatePlayQueue(4, kRate, 0);
    ASSERT_EQ(queue, 200000);
    EXPECT_TRUE(lines.Contains("create queue 200000\n"));
    const int32_t first = m_buffers.Add(ToneS16(0.1, 500.0));
    const int32_t second = m_buffers.Add(ToneS16(0.1, 1500.0));
    // Queueing already takes the voice, before any playback, and makes a buffer sound that holds a
    // use of the data buffer.
    const int32_t voice = Audio_QueueSound(queue, first, 0, 0);
    ASSERT_GE(voice, kFirstVoiceId);
    EXPECT_EQ(Audio_QueueSound(queue, second, 0, 0), voice) << "a queue keeps one voice";
    EXPECT_EQ(m_buffers.buffers[size_t(first)].uses, 1);
    EXPECT_LT(Level(512), 1e-4) << "queueing does not start playback";

    const int32_t playing = Audio_PlaySound(queue, 1.0f, false);
    ASSERT_GE(playing, kFirstVoiceId);
    EXPECT_EQ(Audio_PlaySound(queue, 1.0f, false), -1) << "a running queue is not started again";
    // Renders exactly the first buffer's tenth of a second, so its 500 Hz tone gives 500 * 2 * 0.1
    // = 100 crossings. The second buffer, at 1500 Hz, would give 300, so a wrong order shows in
    // the count.
    const std::vector<float> head = Render(kRate / 10);
    EXPECT_NEAR(ZeroCrossings(head), 100, 4) << "the first buffer plays first";
    // The tick comes after the render so that the first buffer has been played through when the
    // queue is looked over. Its event and the return of its use are checked after that.
    Audio_Tick();
    auto events = QueueEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->map.reals.at("queue_id"), 200000.0);
    EXPECT_EQ(events[0]->map.reals.at("buffer_id"), double(first));
    EXPECT_EQ(events[0]->map.reals.at("queue_shutdown"), 0.0);
    EXPECT_EQ(m_buffers.buffers[size_t(first)].uses, 0) << "its buffer sound is freed";

    const std::vector<float> tail = Render(kRate / 10);
    EXPECT_NEAR(ZeroCrossings(tail), 300, 6) << "then the second";
    Audio_Tick();
    events = QueueEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]->map.reals.at("buffer_id"), double(second));
    EXPECT_EQ(BufferSoundCount(), 0);

    // A queue that ran dry takes more buffers on the same voice.
    const int32_t third = m_buffers.Add(ToneS16(0.05, 500.0));
    EXPECT_GE(Audio_QueueSound(queue, third, 0, 0), kFirstVoiceId);
    // Playback has to be asked for again, since the queue stopped when it ran out of buffers. A
    // queue still running would answer -1, as above.
    EXPECT_GE(Audio_PlaySound(queue, 1.0f, false), kFirstVoiceId);
    Render(kRate / 10);
    Audio_Tick();
    EXPECT_EQ(QueueEvents().size(), 3u);
}

TEST_F(PlayQueueTest, FreeingAQueueReturnsWhatIsStillQueued)
{
    const int32_t queue = Audio_CreatePlayQueue(1, 22050, 1);
    // 128 is silence in unsigned 8-bit samples. The 4410 bytes are 2205 stereo frames, 0.1 s at
    // 22050. The queue is not played, so both buffers are still waiting when it is freed.
    const int32_t a = m_buffers.Add(std::vector<uint8_t>(4410, 128));
    const int32_t b = m_buffers.Add(std::vector<uint8_t>(4410, 128));
    ASSERT_GE(Audio_QueueSound(queue, a, 0, 0), kFirstVoiceId);
    ASSERT_GE(Audio_QueueSound(queue, b, 0, 0), kFirstVoiceId);
    EXPECT_TRUE(Audio_FreePlayQueue(queue));
    // No tick runs before this, so the events must come from the free call itself.
    const auto events = QueueEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->map.reals.at("buffer_id"), double(a));
    EXPECT_EQ(events[1]->map.reals.at("buffer_id"), double(b));
    EXPECT_EQ(events[0]->map.reals.at("queue_shutdown"), 1.0);
    EXPECT_EQ(events[1]->map.reals.at("queue_shutdown"), 1.0);
    EXPECT_EQ(BufferSoundCount(), 0);
    EXPECT_EQ(m_buffers.buffers[size_t(a)].uses + m_buffers.buffers[size_t(b)].uses, 0);
    EXPECT_FALSE(Audio_FreePlayQueue(queue));
    EXPECT_EQ(Audio_GetSound(queue), nullptr);
}

TEST_F(PlayQueueTest, QueueRequestsAreCheckedAndRatesKeptInRange)
{
    ConsoleLines lines;
    EXPECT_EQ(Audio_CreatePlayQueue(4, 44100, 3), -1);
    EXPECT_TRUE(lines.Contains("ERROR!!! :: audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d"));
    EXPECT_EQ(Audio_CreatePlayQueue(2, 44100, 0), -1);
    EXPECT_TRUE(lines.Contains("ERROR!!! :: audio_create_play_queue: unsupported format (use buffer_u8,buffer_s16)"));
    const int32_t low = Audio_CreatePlayQueue(4, 10, 0);
    const int32_t high = Audio_CreatePlayQueue(4, 96000, 0);
    EXPECT_EQ(Audio_GetSound(low)->sampleRate, 1000);
    EXPECT_EQ(Audio_GetSound(high)->sampleRate, 48000);
    EXPECT_EQ(Audio_GetSound(high)->length, 0.0f);

    EXPECT_EQ(Audio_QueueSound(200007, 0, 0, 0), -1);
    EXPECT_TRUE(lines.Contains("audio_queue_buffer_sound : Invalid queue id: 200007\n"));
    // The queue is good but data buffer 42 does not exist. Making its buffer sound fails with -1,
    // and that -1 is the id the printed line names, not 42.
    EXPECT_EQ(Audio_QueueSound(low, 42, 0, 0), -1);
    EXPECT_TRUE(lines.Contains("audio_queue_buffer_sound : Invalid buffer sound id: -1\n"));
}

// A queue's position is its voice's, and a queue refuses a new position.
TEST_F(PlayQueueTest, AQueueAnswersItsVoicesPositionAndRefusesASeek)
{
    ConsoleLines lines;
    const int32_t queue = Audio_CreatePlayQueue(4, kRate, 0);
    ASSERT_GE(Audio_QueueSound(queue, m_buffers.Add(ToneS16(0.5, 500.0)), 0, 0), kFirstVoiceId);
    ASSERT_GE(Audio_PlaySound(queue, 1.0f, false), kFirstVoiceId);
    Render(kRate / 10);
    EXPECT_NEAR(Audio_GetTrackPos(queue), 0.1, 0.01);
    // 0.4 lies inside the half-second buffer and far from 0.1, so the check below would notice a
    // seek that went through.
    Audio_SetTrackPos(queue, 0.4f);
    EXPECT_TRUE(lines.Contains("Error: audio_sound_set_track_position not supported on sound queues.\n"));
    EXPECT_NEAR(Audio_GetTrackPos(queue), 0.1, 0.01) << "the voice plays on where it was";
}

TEST_F(PlayQueueTest, WithEveryVoiceTakenNothingIsQueued)
{
    const int32_t buffer = m_buffers.Add(ToneS16(0.1, 440.0));
    const int32_t busy = Audio_CreateBufferSound(buffer, 4, kRate, 0, 0, 0);
    // The loops keep these voices from ending, so none is free by the time the queue asks for one.
    for (int i = 0; i < AudioState_Get().voiceLimit; ++i) ASSERT_GE(Audio_PlaySound(busy, 10.0f, true), kFirstVoiceId);
    const int32_t queue = Audio_CreatePlayQueue(4, kRate, 0);
    EXPECT_EQ(Audio_QueueSound(queue, buffer, 0, 0), -1);
    // The one sound and the one use left are those of busy.
    EXPECT_EQ(BufferSoundCount(), 1) << "the buffer sound made for the queue went again";
    EXPECT_EQ(m_buffers.buffers[size_t(buffer)].uses, 1);
}

}  // namespace
}  // namespace audio_test
