// Sync groups: sounds mixed in software in lockstep on one source, rendered through the loopback
// device.
#include <AL/al.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "audio/audio_fakes.h"
#include "audio/audio_gain.h"
#include "audio/audio_groups.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/audio_test_kit.h"
#include "audio/console_lines.h"
#include "audio/buffer_sounds.h"
#include "audio/created_streams.h"
#include "audio/forwarding_backend.h"
#include "audio/sync_group.h"
#include "audio/sync_groups.h"
#include "source_dir.h"

namespace audio_test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = LoopbackAudioDevice::kSampleRate;
// The fixture's rate, and a block of its mono 16-bit samples as the device renders it.
constexpr int kSoundRate = 22050;
// Two bytes per frame, since the fixture's samples are mono and 16-bit.
constexpr size_t kMonoBlockFrames = SyncGroup::kBlockBytes / 2;
// A block lasts longer in frames at the device's rate than at the sound's: at 44100 Hz against
// 22050 each mono frame becomes two rendered ones. Multiplying before dividing keeps the ratio
// from being truncated first.
constexpr size_t kRenderedBlockFrames = kMonoBlockFrames * kRate / kSoundRate;

// Once armed, holds the first look a group's thread takes for played blocks of the source, until
// released: the test can then act between that pass's taking its requests and its refill.
class HeldRefill final : public ForwardingBackend {
public:
    explicit HeldRefill(AudioBackend& next) : ForwardingBackend(next) {}
    void Arm(uint32_t source)
    {
        // The test's thread arms and releases while a group's thread reads the same fields in
        // GetSourceInt, so each access takes the mutex.
        std::lock_guard<std::mutex> hold(m_mutex);
        m_source = source;
        m_armed = true;
    }
    bool WaitUntilHeld()
    {
        std::unique_lock<std::mutex> hold(m_mutex);
        // Gives up after ten seconds and returns false, so a group thread that never asks fails
        // the test instead of hanging it.
        return m_changed.wait_for(hold, std::chrono::seconds(10), [&] { return m_held; });
    }
    void Release()
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        // Both flags are cleared, so a release with nothing held does no harm, and a thread that
        // has not yet reached the armed query passes straight through.
        m_armed = m_held = false;
        m_changed.notify_all();
    }
    void GetSourceInt(uint32_t source, int32_t parameter, int32_t* value) override
    {
        // Other parameters skip the mutex entirely, and queries about other sources are not held
        // up.
        if (parameter == snd::kBuffersProcessed) {
            std::unique_lock<std::mutex> hold(m_mutex);
            if (m_armed && source == m_source) {
                // Disarming before the wait makes the hold happen once: later queries of the same
                // source go through until the next Arm.
                m_armed = false;
                m_held = true;
                m_changed.notify_all();
                // The wait gives up the mutex, which lets WaitUntilHeld see m_held and Release
                // clear it. It has no timeout, so whoever arms must see to it that Release is
                // called; TearDown does so when a failed assertion leaves a test early.
                m_changed.wait(hold, [&] { return !m_held; });
            }
        }
        // The mutex is already unlocked here, so the real query does not run under it.
        ForwardingBackend::GetSourceInt(source, parameter, value);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    uint32_t m_source = 0;
    bool m_armed = false, m_held = false;
};

// Fixture for groups whose threads refill their sources while the test's thread renders. The
// device moves on only when a test renders, so a test alternates between waiting for a refill and
// rendering a short chunk, and the levels and positions it measures do not depend on how fast the
// machine is.
class SyncGroupsTest : public AudioTest {
protected:
    void TearDown() override
    {
        // Must come first: a group thread still parked in m_held could not finish, and the
        // teardown that ends the threads would wait for it.
        m_held.Release();
        // The groups' threads end here, before the back end they call is put back.
        AudioTest::TearDown();
        // m_held is a member of the fixture and dies with it, so it must not stay installed as the
        // back end.
        Sound_UseBackend(&m_before);
    }
    // The group threads' calls pass through m_held from here on.
    void HoldRefills() { Sound_UseBackend(&m_held); }
    // The group must exist: Audio_GetSyncGroup gives null for a destroyed one, and the result is
    // dereferenced unchecked.
    ALuint Source(int32_t group) { return Audio_GetSyncGroup(group)->Source(); }
    template <typename Condition>
    static bool WaitFor(Condition condition)
    {
        const auto start = Clock::now();
        // The condition runs at least once and then about every millisecond, so it may do work of
        // its own, such as the Audio_Tick calls some tests put in it.
        while (!condition()) {
            if (Clock::now() - start > std::chrono::seconds(10)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Until the group's source plays at full gain with both its blocks queued and none played.
    // The group's thread raises the gain just after it starts the source, so a loaded machine can
    // show a playing source that is still silent.
    bool WaitForRefill(int32_t group)
    {
        const ALuint source = Source(group);
        return WaitFor([&] {
            ALint processed = 0, queued = 0, state = 0;
            ALfloat gain = 0.0f;
            // Asked of OpenAL directly and not through the back end, so the test's own polling can
            // never be caught by an armed m_held.
            alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
            alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            alGetSourcef(source, AL_GAIN, &gain);
            // OpenAL's queued count includes blocks already played but not yet unqueued, so two
            // queued proves a full refill only together with none processed.
            return processed == 0 && queued == 2 && state == AL_PLAYING && gain == 1.0f;
        });
    }
    // Renders in chunks shorter than a block, letting the group's thread refill between them as a
    // sound card's steady pace would.
    std::vector<float> RenderFed(int32_t group, size_t frames)
    {
        std::vector<float> out;
        while (frames > 0) {
            // A failed wait is recorded but rendering goes on, because gtest's fatal assertions
            // cannot be used in a function that returns a value.
            EXPECT_TRUE(WaitForRefill(group));
            // 6000 frames, for example, are rendered as five chunks of 1024 and one of 880, with a
            // wait before each.
            const size_t chunk = std::min<size_t>(frames, 1024);
            const std::vector<float> part = Render(chunk);
            out.insert(out.end(), part.begin(), part.end());
            frames -= chunk;
        }
        return out;
    }
    // A started group of the sounds, its first blocks queued.
    int32_t StartedGroup(std::initializer_list<int32_t> sounds, bool loop = true)
    {
        const int32_t group = Audio_CreateSyncGroup(loop);
        // A refused sound gives -1, while accepted ones give their number in the group, counting
        // from 0.
        for (int32_t sound : sounds) EXPECT_GE(Audio_PlayInSyncGroup(group, sound), 0);
        Audio_StartSyncGroup(group);
        // Nothing has been rendered by the time this returns, so the first RenderFed hears the
        // group from its beginning.
        EXPECT_TRUE(WaitForRefill(group));
        return group;
    }

    // Taken while the fixture is constructed, before any test swaps the back end. It must stay
    // declared ahead of m_held, whose initializer uses it, since members are initialized in
    // declaration order.
    AudioBackend& m_before = Sound();
    HeldRefill m_held{m_before};
};

TEST_F(SyncGroupsTest, SoundsOfAGroupAreMixedSampleAligned)
{
    LoadSounds({Compressed("a"), Compressed("b")});
    // At half gain the sum stays clear of the 16-bit limits.
    Audio_SoundGain(0, 0.5f, 0);
    Audio_SoundGain(1, 0.5f, 0);
    const int32_t single = StartedGroup({0});
    const double one = Rms(RenderFed(single, 6000));
    // The first group has to go before the second is measured, or its source would add to the
    // level.
    Audio_DestroySyncGroup(single);
    // Guards the ratio below, which would mean nothing if the single sound were silent.
    ASSERT_GT(one, 0.05);

    const int32_t both = StartedGroup({0, 1});
    const double two = Rms(RenderFed(both, 6000));
    // Equal waves in step add in amplitude, so the RMS doubles. A lag would show as a lower ratio:
    // two pure tones a quarter period apart give only about 1.41.
    EXPECT_NEAR(two / one, 2.0, 0.01) << "two copies in step add up to twice the level";
    EXPECT_TRUE(Audio_SyncGroupIsPlaying(both));
}

TEST_F(SyncGroupsTest, ASilentSoundJoinsInStepWhenItsGainRises)
{
    LoadSounds({Compressed("a"), Compressed("b")});
    Audio_SoundGain(0, 0.5f, 0);
    Audio_SoundGain(1, 0.0f, 0);
    const int32_t group = StartedGroup({0, 1});
    const double alone = Rms(RenderFed(group, 6000));
    ASSERT_GT(alone, 0.05);

    // Halfway into the sound: the newcomer's decoder must seek to the group's position.
    Audio_SoundGain(1, 0.5f, 0);
    Audio_Tick();
    // The two blocks queued before, and the one that ramps it in.
    RenderFed(group, 3 * kRenderedBlockFrames);
    const double together = Rms(RenderFed(group, 6000));
    EXPECT_NEAR(together / alone, 2.0, 0.02) << "in step with the sound already playing";
}

TEST_F(SyncGroupsTest, AGainHandedOverWhileAPassRunsReachesTheBlockThatPassMixes)
{
    LoadSounds({Compressed("a"), Compressed("b")});
    // Needed before the group is started, so that its thread's queries go through m_held.
    HoldRefills();
    struct Case {
        float gainBefore, gainAfter;
        double levelRatio;
    };
    // With both sounds at 0.5 the level is twice that of one alone, which gives 2.0 when the
    // second joins and 0.5 when it leaves.
    const Case cases[] = {
        {0.0f, 0.5f, 2.0},   // the second sound joins
        {0.5f, 0.0f, 0.5},   // the second sound leaves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gainBefore << " to " << c.gainAfter);
        Audio_SoundGain(0, 0.5f, 0);
        Audio_SoundGain(1, c.gainBefore, 0);
        const int32_t group = StartedGroup({0, 1});
        const double before = Rms(RenderFed(group, 6000));
        ASSERT_GT(before, 0.05);

        // The thread has taken this pass's requests; the gain changes and the playing block ends
        // before it looks for played blocks.
        m_held.Arm(Source(group));
        ASSERT_TRUE(m_held.WaitUntilHeld());
        Audio_SoundGain(1, c.gainAfter, 0);
        Audio_Tick();
        size_t rendered = 0;
        ALint processed = 0;
        // Plain Render is used because no refill can come while the thread is held. The limit on
        // rendered ends the loop even if no block is ever reported played.
        while (processed == 0 && rendered <= kRenderedBlockFrames) {
            Render(256);
            rendered += 256;
            alGetSourcei(Source(group), AL_BUFFERS_PROCESSED, &processed);
        }
        // Only one of the two blocks may have ended, so the source still has the other to play
        // while the thread catches up.
        ASSERT_EQ(processed, 1);
        m_held.Release();
        // The block queued before, and the one that ramps the change in.
        RenderFed(group, 3 * kRenderedBlockFrames - rendered);
        const double after = Rms(RenderFed(group, 6000));
        // Dividing by the expected ratio turns the tolerance into one percent for both cases.
        EXPECT_NEAR(after / before / c.levelRatio, 1.0, 0.01);
        Audio_DestroySyncGroup(group);
    }
}

TEST_F(SyncGroupsTest, ALoopingGroupPlaysOnAcrossItsSoundsEndWithoutAGap)
{
    LoadSounds({Compressed("a")});
    const int32_t group = StartedGroup({0}, true);
    // 1.2 seconds of a half-second sound passes its end twice, at 0.5 and at 1.0.
    const std::vector<float> out = RenderFed(group, size_t(1.2 * kRate));
    // A few quiet samples are allowed because a wave passes through zero; a gap at the loop point
    // would make a longer run.
    EXPECT_LT(LongestQuietRun(out), 8u);
    // The output is interleaved stereo, so 2 * 4410 floats are the last 4410 frames, about a tenth
    // of a second.
    EXPECT_GT(Rms({out.end() - 2 * 4410, out.end()}), 0.05) << "still sounding after twice the sound's length";
}

TEST_F(SyncGroupsTest, InAGroupThatDoesNotLoopAnEndedSoundLeavesSilenceUntilTheGroupStops)
{
    LoadSounds({Compressed("a")});
    const int32_t group = StartedGroup({0}, false);
    // RenderFed gets through the silent part too, since the thread goes on queuing blocks after
    // the sound has ended.
    const std::vector<float> out = RenderFed(group, size_t(1.0 * kRate));
    EXPECT_GT(Rms({out.begin(), out.begin() + 2 * 4410}), 0.05);
    // Starts at 0.6 seconds, a tenth after the sound's end, with the factor 2 for the two
    // channels.
    EXPECT_LT(Rms({out.begin() + 2 * size_t(0.6 * kRate), out.end()}), 1e-4) << "the half-second sound is not played again";
    Audio_Tick();
    EXPECT_TRUE(Audio_SyncGroupIsPlaying(group));
    ALint state = 0;
    alGetSourcei(Source(group), AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING) << "the source plays silence";
}

TEST_F(SyncGroupsTest, PauseResumeStopAndStartAgain)
{
    LoadSounds({Compressed("a")});
    const int32_t group = StartedGroup({0}, true);
    EXPECT_GT(Rms(RenderFed(group, 4410)), 0.05);

    Audio_PauseSyncGroup(group);
    ALint state = 0;
    // The source does not pause within the call, so its state is polled.
    ASSERT_TRUE(WaitFor([&] {
        alGetSourcei(Source(group), AL_SOURCE_STATE, &state);
        return state == AL_PAUSED;
    }));
    // RenderFed cannot be used here or after the stop, as it waits for a source that is playing.
    EXPECT_LT(Rms(Render(4410)), 1e-4);
    Audio_ResumeSyncGroup(group);
    EXPECT_GT(Rms(RenderFed(group, 4410)), 0.05);

    Audio_StopSyncGroup(group);
    // The group reports itself stopped at once, before its source has reached AL_STOPPED.
    EXPECT_FALSE(Audio_SyncGroupIsPlaying(group));
    ASSERT_TRUE(WaitFor([&] {
        alGetSourcei(Source(group), AL_SOURCE_STATE, &state);
        return state == AL_STOPPED;
    }));
    // Leaves the group's thread time for further passes, so a refill that restarted the source
    // would show in the level and the state below.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_LT(Rms(Render(4410)), 1e-4) << "a stopped group stays silent";
    alGetSourcei(Source(group), AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_STOPPED);

    Audio_StartSyncGroup(group);
    EXPECT_TRUE(Audio_SyncGroupIsPlaying(group));
    ASSERT_TRUE(WaitForRefill(group));
    EXPECT_GT(Rms(RenderFed(group, 4410)), 0.05);
}

TEST_F(SyncGroupsTest, TheTrackPositionFollowsTheQueuedBlocks)
{
    LoadSounds({Compressed("a")});
    EXPECT_EQ(Audio_SyncGroupGetTrackPos(0), -1.0) << "no group";
    const int32_t group = StartedGroup({0}, true);
    // Two blocks are queued at the start; the position counts from the last queued one, in the
    // rate of the sound in slot 0.
    const double block = double(kMonoBlockFrames) / kSoundRate;
    const double tolerance = 2.0 / kSoundRate;
    EXPECT_NEAR(Audio_SyncGroupGetTrackPos(group), 2 * block, tolerance);
    RenderFed(group, 1000);
    // The 1000 frames add about 0.023 seconds, far more than the tolerance of about 0.00009.
    EXPECT_NEAR(Audio_SyncGroupGetTrackPos(group), 2 * block + 1000.0 / kRate, tolerance);
    RenderFed(group, kRenderedBlockFrames);
    // Rendering one block more adds exactly one block's duration, and the 1000 frames stay as the
    // remainder. The position must not jump when a played block is replaced by a new one.
    EXPECT_NEAR(Audio_SyncGroupGetTrackPos(group), 3 * block + 1000.0 / kRate, tolerance);
}

TEST_F(SyncGroupsTest, AGroupTakesThirtyTwoSounds)
{
    LoadSounds({Compressed("a")});
    ConsoleLines console;
    const int32_t group = Audio_CreateSyncGroup(true);
    // One sound may be added many times; each add takes a place and a number of its own.
    for (int32_t i = 0; i < 32; ++i) ASSERT_EQ(Audio_PlayInSyncGroup(group, 0), i);
    EXPECT_FALSE(console.Contains("Too many"));
    EXPECT_EQ(Audio_PlayInSyncGroup(group, 0), 32);
    EXPECT_EQ(console.Text(), "Too many sounds added to sync group, not adding this one.\n");
    EXPECT_EQ(Audio_PlayInSyncGroup(group, 0), 33) << "a refused add takes the next number too";
    // 32 accepted and two refused: SoundsAdded counts attempts that found the group full.
    EXPECT_EQ(Audio_GetSyncGroup(group)->SoundsAdded(), 34);
}

TEST_F(SyncGroupsTest, SoundsThatCannotJoinAreRefusedWithTheirMessages)
{
    LoadSounds({Compressed("a"), {.name = "wave", .bytes = MakeWav(1, 44100, 16, 0.1, 441.0, 0.5)}});
    const int32_t group = Audio_CreateSyncGroup(true);
    struct Case {
        int32_t group, sound, expected;
        const char* message;
    };
    // A bad sound gives -1 and a message. An unknown or negative group gives 0 without a message,
    // the same value as a first successful add.
    const Case cases[] = {
        {group, 7, -1, "Error: no sound exists for soundid 7\n"},
        {group, 1, -1, "Error: cannot play uncompressed sounds in a sync group\n"},
        {5, 0, 0, ""},
        {-1, 0, 0, ""},
    };
    for (const Case& c : cases) {
        ConsoleLines console;
        EXPECT_EQ(Audio_PlayInSyncGroup(c.group, c.sound), c.expected) << c.group << " " << c.sound;
        EXPECT_EQ(console.Text(), c.message);
    }
    // Unlike an add refused because the group is full, these take no number.
    EXPECT_EQ(Audio_GetSyncGroup(group)->SoundsAdded(), 0);
}

TEST_F(SyncGroupsTest, StartingAnEmptyGroupOrAPlayingOneChangesNothing)
{
    LoadSounds({Compressed("a")});
    const int32_t empty = Audio_CreateSyncGroup(true);
    Audio_StartSyncGroup(empty);
    EXPECT_FALSE(Audio_SyncGroupIsPlaying(empty));

    const int32_t group = StartedGroup({0});
    const double before = Audio_SyncGroupGetTrackPos(group);
    ConsoleLines console;
    Audio_StartSyncGroup(group);
    ASSERT_TRUE(WaitFor([&] {
        Audio_Tick();
        return console.Contains("OggSyncThread already playing");
    }));
    // The number in the message is the group's index, 1 here because the empty group holds 0.
    // Comparing the whole text also shows that the message came once.
    EXPECT_EQ(console.Text(), "(1): OggSyncThread already playing, ignoring new play request\n");
    // An exact comparison works because nothing is rendered in between.
    EXPECT_EQ(Audio_SyncGroupGetTrackPos(group), before) << "the group did not start over";
}

TEST_F(SyncGroupsTest, AGroupWhoseSoundDoesNotOpenIsDestroyedByTheNextTick)
{
    LoadSounds({{.name = "bad", .kind = kKindCompressed, .bytes = std::vector<uint8_t>(64, 7)}});
    const int32_t group = Audio_CreateSyncGroup(true);
    // The add succeeds because the bytes are not opened yet; the failure shows only after the
    // group starts.
    ASSERT_EQ(Audio_PlayInSyncGroup(group, 0), 0);
    ConsoleLines console;
    Audio_StartSyncGroup(group);
    ASSERT_TRUE(WaitFor([&] {
        Audio_Tick();
        return Audio_GetSyncGroup(group) == nullptr;
    }));
    EXPECT_EQ(console.Text(), "(0): failed to open stream file!\n");
    EXPECT_EQ(Audio_SyncGroupGetTrackPos(group), -1.0);
    EXPECT_FALSE(Audio_SyncGroupIsPlaying(group));
    EXPECT_EQ(Audio_CreateSyncGroup(true), group) << "its slot is taken again";
}

TEST_F(SyncGroupsTest, ADestroyedGroupsSlotIsReusedAndShutdownEndsEveryGroup)
{
    LoadSounds({Compressed("a")});
    const int32_t first = StartedGroup({0});
    const int32_t second = Audio_CreateSyncGroup(false);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(Audio_SyncGroupCount(), 2);
    Audio_DestroySyncGroup(first);
    EXPECT_EQ(Audio_SyncGroupCount(), 1);
    EXPECT_LT(Level(), 1e-4) << "the destroyed group's source is gone";
    // The freed slot is taken although a later one is still in use, so group ids can come back.
    EXPECT_EQ(Audio_CreateSyncGroup(true), first);
    Audio_SetChannelCount(8);
    EXPECT_EQ(Audio_SyncGroupCount(), 0) << "a new source pool ends the groups";
}

TEST_F(SyncGroupsTest, SoundsAGroupHoldsStayUntilTheGroupIsDestroyed)
{
    FakeAudioFiles files;
    files.paths["music.ogg"] = test_support::SourceDir() + "/tests/audio/data/tone_1khz_half_s_mono.ogg";
    LoadSounds({Compressed("a")}, {"audiogroup_default"});
    const int32_t stream = Audio_CreateStream("music.ogg");
    // The first stream takes slot 0, which is the streams[0] looked at below.
    ASSERT_EQ(stream, kStreamIdBase);
    const int32_t group = StartedGroup({0, stream});
    EXPECT_FALSE(Audio_GroupIsIdle(0)) << "an audio group does not unload under a playing sync group";

    // The call reports success although the stream has to outlive it while the group holds it.
    EXPECT_EQ(Audio_DestroyStream(stream), 1);
    Audio_Tick();
    EXPECT_NE(AudioState_Get().streams[0], nullptr) << "the group's thread may still read the stream";
    EXPECT_GT(Rms(RenderFed(group, 4410)), 0.05);

    Audio_DestroySyncGroup(group);
    EXPECT_TRUE(Audio_GroupIsIdle(0));
    // The group's end makes the audio group idle at once, but the stream itself is removed by a
    // tick.
    Audio_Tick();
    EXPECT_EQ(AudioState_Get().streams[0], nullptr);
}

}  // namespace
}  // namespace audio_test
