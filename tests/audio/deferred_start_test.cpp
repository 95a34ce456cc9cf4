// The sound device opening beside the game's start: the audio system starts at once on a stand-in
// while the device opens on its thread; what is asked before the device is open plays when it
// opens, or, when it does not open, goes as on a device that failed. The device here is OpenAL's
// own, opened by a stand-in that waits for the test and leaves the loopback context current.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_backend.h"
#include "audio/audio_fakes.h"
#include "audio/audio_gain.h"
#include "audio/audio_pass.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/audio_test_kit.h"
#include "audio/audio_voices.h"
#include "audio/buffer_sounds.h"
#include "audio/console_lines.h"
#include "audio/deferred_audio_backend.h"
#include "audio/openal/openal_backend.h"
#include "audio/openal/openal_calls.h"
#include "audio/openal/openal_device.h"

namespace audio_test {
namespace {

// A quarter second of a tone of whole periods, so a loop has no seam.
SoundSpec Tone(const char* name, double frequency = 440.0)
{
    return {.name = name, .bytes = MakeWav(1, 44100, 16, 0.25, frequency, 0.5)};
}

OpenAlAudioDevice::Opening Opened()
{
    OpenAlAudioDevice::Opening opening;
    opening.opened = true;
    return opening;
}

OpenAlAudioDevice::Opening LibraryMissing(const char* why)
{
    OpenAlAudioDevice::Opening opening;
    opening.missingLibrary = why;
    return opening;
}

// An opening held until the test lets it end with `result`.
class HeldOpening {
public:
    explicit HeldOpening(OpenAlAudioDevice::Opening result) : m_result(std::move(result)) {}
    OpenAlAudioDevice::Opener Opener()
    {
        return [this] {
            m_released.get_future().wait();
            return m_result;
        };
    }
    void Release() { m_released.set_value(); }

private:
    std::promise<void> m_released;
    OpenAlAudioDevice::Opening m_result;
};

class DeferredStartTest : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        // The game's start: the system not started yet.
        AudioPass_Begin();
        Audio_SetSystemFlag(true);
    }
    void TearDown() override
    {
        // The stand-in openings started no ALUT, so the device's ALUT exit at its stop leaves ALUT's
        // "invalid operation" behind: it is read off here, or the next real opening would report it.
        alutGetError();
        AudioPass_Begin();
        // The stand-in openings never made a context: the loopback one is still current.
        ASSERT_TRUE(Loopback().Open());
        AudioTest::TearDown();
    }
    // Polls as the frames do until the opening has been taken (at most about five seconds).
    static void PollUntilOpened(OpenAlAudioDevice& device)
    {
        for (int i = 0; i < 500 && device.Waiting(); ++i) {
            device.Poll();
            if (device.Waiting()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
};

TEST_F(DeferredStartTest, SoundsAskedForBeforeTheDeviceOpensStartWhenItOpens)
{
    HeldOpening opening(Opened());
    OpenAlAudioDevice device(opening.Opener());
    device.OpenAhead();
    ConsoleLines console;
    ASSERT_TRUE(device.InitHardwareWhileOpening()) << "the start does not wait for the device";
    EXPECT_TRUE(device.Waiting());
    EXPECT_TRUE(device.HardwareRunning());
    EXPECT_STREQ(Sound().Name(), "deferred");

    LoadSounds({Tone("a"), Tone("b", 880.0)});
    console.Clear();
    EXPECT_EQ(AudioState_Get().sources.size(), size_t(kDefaultSourceCount));
    Audio_SetMasterGain(0, 0.0f);
    const int32_t playing = Audio_PlaySound(0, 1.0f, true);
    const int32_t paused = Audio_PlaySound(1, 1.0f, true);
    const int32_t stopped = Audio_PlaySound(1, 1.0f, true);
    ASSERT_GE(playing, kFirstVoiceId);
    Audio_PauseSound(paused);
    Audio_StopSound(stopped);
    Audio_Tick();
    Audio_Tick();
    device.Poll();
    EXPECT_TRUE(device.Waiting()) << "the opening is still under way";
    EXPECT_TRUE(Audio_IsPlaying(playing)) << "a started sound reads as playing while the device opens";
    EXPECT_TRUE(Audio_IsPaused(paused));
    EXPECT_FALSE(Audio_IsPlaying(stopped));
    Audio_SetMasterGain(0, 1.0f);
    EXPECT_LT(Level(), 1e-4) << "nothing plays before the device is open";

    opening.Release();
    PollUntilOpened(device);
    ASSERT_FALSE(device.Waiting());
    EXPECT_TRUE(device.HardwareRunning());
    EXPECT_TRUE(Audio_IsPlaying(playing));
    EXPECT_TRUE(Audio_IsPaused(paused)) << "a paused sound stays paused";
    EXPECT_FALSE(Audio_IsPlaying(stopped));
    const double level = Level();
    EXPECT_GT(level, 0.1) << "the sound started as the device opened";

    // The sources and buffers made before go on under the names they were given.
    Audio_ResumeSound(paused);
    EXPECT_GT(Level(), level * 1.2) << "the paused sound resumes beside the first";
    Audio_StopAll(true);
    EXPECT_LT(Level(), 1e-4);
    const int32_t later = Audio_PlaySound(1, 1.0f, false);
    EXPECT_GT(Level(), 0.1) << "a sound asked for after the opening plays at once";
    Audio_StopSound(later);
    EXPECT_EQ(console.Text(), "");
    device.StopHardware();
    EXPECT_FALSE(device.HardwareRunning());
    EXPECT_STREQ(Sound().Name(), "null");
}

TEST_F(DeferredStartTest, WhenTheDeviceDoesNotOpenTheSystemStopsAsOnAFailedDevice)
{
    HeldOpening opening(LibraryMissing("libopenal.so.1: cannot open shared object file"));
    OpenAlAudioDevice device(opening.Opener());
    device.OpenAhead();
    ConsoleLines console;
    ASSERT_TRUE(device.InitHardwareWhileOpening());
    LoadSounds({Tone("a")});
    console.Clear();
    const int32_t voice = Audio_PlaySound(0, 1.0f, true);
    ASSERT_GE(voice, kFirstVoiceId);
    EXPECT_EQ(console.Text(), "") << "the failure is not known yet";

    opening.Release();
    PollUntilOpened(device);
    EXPECT_EQ(console.Text(), "ALUT Error : libopenal.so.1: cannot open shared object file\n");
    EXPECT_FALSE(device.HardwareRunning());
    EXPECT_FALSE(Audio_IsPlaying(voice));
    EXPECT_EQ(Audio_PlaySound(0, 1.0f, false), -1) << "the system answers as one never started";
    EXPECT_TRUE(AudioState_Get().sources.empty());
    EXPECT_STREQ(Sound().Name(), "null");
    EXPECT_GE(Audio_Find("a"), 0) << "the sounds are still known";
    EXPECT_LT(Level(), 1e-4);

    // A later start looks for no device and prints nothing.
    device.StopHardware();
    console.Clear();
    EXPECT_TRUE(device.InitHardwareWhileOpening());
    EXPECT_FALSE(device.HardwareRunning());
    EXPECT_EQ(console.Text(), "");
}

TEST_F(DeferredStartTest, ARunThatEndsBeforeTheDeviceOpensEndsWithoutPlaying)
{
    HeldOpening opening(Opened());
    OpenAlAudioDevice device(opening.Opener());
    device.OpenAhead();
    ConsoleLines console;
    ASSERT_TRUE(device.InitHardwareWhileOpening());
    LoadSounds({Tone("a")});
    console.Clear();
    ASSERT_GE(Audio_PlaySound(0, 1.0f, true), kFirstVoiceId);
    opening.Release();
    device.StopHardware();
    EXPECT_FALSE(device.HardwareRunning());
    EXPECT_FALSE(device.Waiting());
    EXPECT_TRUE(AudioState_Get().sources.empty());
    EXPECT_STREQ(Sound().Name(), "null");
    EXPECT_EQ(console.Text(), "");
    EXPECT_LT(Level(), 1e-4);
}

// A run that ends while the device is still opening: when the back ends OpenAL may try keep nothing
// beyond the process, the stop leaves the opening to go on by itself and the next pass takes it (no
// second opening); when JACK may be among them, the stop waits for the opening's end as before.
TEST_F(DeferredStartTest, ARunThatEndsMidOpeningLeavesTheOpeningToTheNextPassUnlessJackMayBeTried)
{
    struct Case {
        const char* drivers;
        bool stopWaits;
    } cases[] = {{"-jack,", false}, {"pulse,alsa", false}, {"jack,", true}, {"pulse,alsa,", true}};
    const char* saved = std::getenv("ALSOFT_DRIVERS");
    const std::string savedDrivers = saved ? saved : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drivers);
        setenv("ALSOFT_DRIVERS", c.drivers, 1);
        HeldOpening opening(Opened());
        OpenAlAudioDevice::Opener held = opening.Opener();
        std::atomic<int> openings{0};
        std::atomic<bool> ended{false};
        OpenAlAudioDevice device([&] {
            ++openings;
            OpenAlAudioDevice::Opening result = held();
            ended = true;
            return result;
        });
        device.OpenAhead();
        ASSERT_TRUE(device.InitHardwareWhileOpening());
        ASSERT_TRUE(device.Waiting());
        LoadSounds({Tone("a")});
        ASSERT_GE(Audio_PlaySound(0, 1.0f, true), kFirstVoiceId);
        // A stop that waits is let go after a while; one that does not returns before that.
        std::thread release([&opening] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            opening.Release();
        });
        ConsoleLines console;
        device.StopHardware();
        EXPECT_EQ(ended.load(), c.stopWaits);
        EXPECT_FALSE(device.HardwareRunning());
        EXPECT_FALSE(device.Waiting());
        EXPECT_TRUE(AudioState_Get().sources.empty());
        EXPECT_STREQ(Sound().Name(), "null");
        EXPECT_EQ(console.Text(), "");
        release.join();
        if (c.stopWaits) continue;

        // The next pass: asked to open ahead again, it takes the opening left under way.
        AudioPass_Begin();
        Audio_SetSystemFlag(true);
        device.OpenAhead();
        ASSERT_TRUE(device.InitHardwareWhileOpening());
        PollUntilOpened(device);
        EXPECT_FALSE(device.Waiting());
        EXPECT_TRUE(device.HardwareRunning());
        EXPECT_EQ(openings.load(), 1);
        EXPECT_EQ(console.Text(), "");
        device.StopHardware();
        alutGetError();
    }
    if (saved) setenv("ALSOFT_DRIVERS", savedDrivers.c_str(), 1);
    else unsetenv("ALSOFT_DRIVERS");
}

// A sound decoded as it plays: its thread fills and queues its buffers on the stand-in while the
// device opens, and goes on refilling them on the device afterwards, through a loop point.
TEST_F(DeferredStartTest, AStreamStartedBeforeTheDeviceOpensPlaysWholeAfterIt)
{
    HeldOpening opening(Opened());
    OpenAlAudioDevice device(opening.Opener());
    device.OpenAhead();
    ASSERT_TRUE(device.InitHardwareWhileOpening());
    LoadSounds({{.name = "loop", .kind = kKindCompressed, .bytes = ReadFixture("tone_1khz_half_s_mono.ogg"),
                 .fileName = "tone_1khz_half_s_mono.ogg"}});
    const int32_t voice = Audio_PlaySound(0, 1.0f, true);
    ASSERT_GE(voice, kFirstVoiceId);
    const uint32_t source = AudioState_Get().sources[size_t(Audio_FindVoice(voice)->sourceIndex)];
    const auto sourceInt = [source](int32_t parameter) {
        int32_t value = 0;
        Sound().GetSourceInt(source, parameter, &value);
        return value;
    };
    // Until the thread has queued both its buffers (at most two seconds).
    for (int i = 0; i < 2000 && sourceInt(snd::kBuffersQueued) < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(sourceInt(snd::kBuffersQueued), 2);

    opening.Release();
    PollUntilOpened(device);
    ASSERT_FALSE(device.Waiting());
    // A second and a half in chunks shorter than a buffer, the thread refilling in between as a
    // sound card's pace would let it (at most half a second a wait).
    std::vector<float> out;
    for (size_t left = 3 * 22050; left > 0;) {
        for (int i = 0; i < 500 && (sourceInt(snd::kBuffersProcessed) != 0 || sourceInt(snd::kSourceState) != snd::kPlaying); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const size_t chunk = std::min<size_t>(left, 1024);
        const std::vector<float> part = Render(chunk);
        out.insert(out.end(), part.begin(), part.end());
        left -= chunk;
    }
    EXPECT_TRUE(Audio_IsPlaying(voice));
    EXPECT_NEAR(ZeroCrossings(out), 3000, 60) << "every period of three passes of the loop is there";
    Audio_StopAll(true);
    device.StopHardware();
}

// The stand-in alone, attached to the loopback context's back end: a queue made before plays on,
// and the buffers taken off it come back under the names they were given.
TEST_F(DeferredStartTest, AQueueMadeBeforeTheDeviceOpensPlaysOnUnderItsOwnNames)
{
    DeferredAudioBackend deferred;
    std::vector<int16_t> samples(4410);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(i % 100 < 50 ? 12000 : -12000);
    uint32_t buffers[2] = {};
    deferred.GenBuffers(2, buffers);
    uint32_t source = 0;
    deferred.GenSources(1, &source);
    for (uint32_t buffer : buffers)
        deferred.BufferData(buffer, snd::kFormatMono16, samples.data(), int32_t(samples.size() * 2), 44100);
    deferred.QueueBuffers(source, 2, buffers);
    deferred.Play(source);

    struct Query {
        int32_t parameter;
        int32_t expected;
    };
    for (const Query& q : {Query{snd::kSourceState, snd::kPlaying}, Query{snd::kBuffersQueued, 2}, Query{snd::kBuffersProcessed, 0}}) {
        int32_t value = -1;
        deferred.GetSourceInt(source, q.parameter, &value);
        EXPECT_EQ(value, q.expected) << q.parameter;
    }
    int32_t size = 0, channels = 0;
    deferred.GetBufferInt(buffers[0], snd::kSize, &size);
    deferred.GetBufferInt(buffers[0], snd::kChannels, &channels);
    EXPECT_EQ(size, 8820);
    EXPECT_EQ(channels, 1);

    deferred.Attach(OpenAl_Backend());
    EXPECT_GT(Rms(Render(4410)), 0.1) << "the queue started on the device";
    Render(4410);
    int32_t processed = 0;
    deferred.GetSourceInt(source, snd::kBuffersProcessed, &processed);
    ASSERT_GE(processed, 1);
    uint32_t taken = 0;
    deferred.UnqueueBuffers(source, 1, &taken);
    EXPECT_EQ(taken, buffers[0]) << "the buffer comes back under its own name";
    deferred.Stop(source);
    deferred.SetSourceInt(source, snd::kBuffer, 0);
    deferred.DeleteBuffers(2, buffers);

    // The device may give a deleted buffer's name to a buffer made later, which keeps that name.
    uint32_t fresh = 0;
    deferred.GenBuffers(1, &fresh);
    deferred.BufferData(fresh, snd::kFormatMono16, samples.data(), int32_t(samples.size() * 2), 44100);
    deferred.QueueBuffers(source, 1, &fresh);
    deferred.Play(source);
    Render(4410);
    deferred.Stop(source);
    taken = 0;
    deferred.UnqueueBuffers(source, 1, &taken);
    EXPECT_EQ(taken, fresh);
    deferred.DeleteSources(1, &source);
    deferred.DeleteBuffers(1, &fresh);
    EXPECT_EQ(deferred.TakeError(), snd::kNoError);
}

// A stopped source gives back its played buffers on the stand-in as on a device: only a queue that
// does not loop gives them back; a source holding one buffer, or looping, reports none and lets none
// be taken off.
TEST_F(DeferredStartTest, TheStandInGivesBackPlayedBuffersOnlyWhereADeviceDoes)
{
    struct Case {
        const char* what;
        bool queued;
        bool loop;
        int32_t processed;
    };
    const Case cases[] = {
        {"one buffer", false, false, 0},
        {"one buffer, looping", false, true, 0},
        {"a queue", true, false, 1},
        {"a queue, looping", true, true, 0},
    };
    const std::vector<int16_t> samples(4410, 0);
    struct Answer {
        int32_t processed = -1;
        bool takenOff = false;
    };
    const auto stopAndTakeOff = [&](AudioBackend& backend, const Case& c) {
        uint32_t buffer = 0, source = 0;
        backend.GenBuffers(1, &buffer);
        backend.BufferData(buffer, snd::kFormatMono16, samples.data(), int32_t(samples.size() * 2), 44100);
        backend.GenSources(1, &source);
        if (c.queued) backend.QueueBuffers(source, 1, &buffer);
        else backend.SetSourceInt(source, snd::kBuffer, int32_t(buffer));
        backend.SetSourceInt(source, snd::kLooping, c.loop ? snd::kTrue : snd::kFalse);
        backend.Play(source);
        backend.Stop(source);
        Answer answer;
        backend.GetSourceInt(source, snd::kBuffersProcessed, &answer.processed);
        uint32_t taken = 0;
        backend.UnqueueBuffers(source, 1, &taken);
        answer.takenOff = taken == buffer;
        backend.TakeError();
        backend.SetSourceInt(source, snd::kBuffer, 0);
        backend.DeleteSources(1, &source);
        backend.DeleteBuffers(1, &buffer);
        return answer;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeferredAudioBackend deferred;
        const Answer standIn = stopAndTakeOff(deferred, c);
        const Answer device = stopAndTakeOff(OpenAl_Backend(), c);
        EXPECT_EQ(device.processed, c.processed);
        EXPECT_EQ(device.takenOff, c.processed > 0);
        EXPECT_EQ(standIn.processed, device.processed);
        EXPECT_EQ(standIn.takenOff, device.takenOff);
    }
}

// A buffer sound freed while its voice plays on the stand-in: the voice stops and the sound goes
// once, its data buffer's use given back once.
TEST_F(DeferredStartTest, ABufferSoundFreedWhileTheDeviceOpensGoesOnce)
{
    HeldOpening opening(Opened());
    OpenAlAudioDevice device(opening.Opener());
    device.OpenAhead();
    ASSERT_TRUE(device.InitHardwareWhileOpening());
    FakeAudioBuffers buffers;
    const int32_t buffer = buffers.Add(std::vector<uint8_t>(8820, 0));
    const int32_t sound = Audio_CreateBufferSound(buffer, 4, 44100, 0, 0, 0);
    ASSERT_GE(sound, 100000);
    const int32_t first = Audio_PlaySound(sound, 1.0f, false);
    const int32_t second = Audio_PlaySound(sound, 1.0f, true);
    ASSERT_GE(second, kFirstVoiceId);
    EXPECT_TRUE(Audio_FreeBufferSound(sound));
    EXPECT_FALSE(Audio_IsPlaying(first));
    EXPECT_FALSE(Audio_IsPlaying(second));
    EXPECT_EQ(buffers.buffers[size_t(buffer)].uses, 0);
    EXPECT_FALSE(Audio_FreeBufferSound(sound));
    opening.Release();
    device.StopHardware();
}

// Samples handed over in place are read where they lie when the device opens; samples handed over
// as a copy are kept as they were when handed over.
TEST_F(DeferredStartTest, InPlaceSamplesAreReadAtTheOpeningAndCopiedOnesAsTheyWere)
{
    std::vector<int16_t> square(4410);
    for (size_t i = 0; i < square.size(); ++i) square[i] = int16_t(i % 100 < 50 ? 12000 : -12000);
    struct Case {
        const char* what;
        bool inPlace;
        bool squareWhenHanded;   // the bytes when handed over; the other way round at the opening
        bool heard;
    };
    for (const Case& c : {Case{"in place, filled after", true, false, true}, Case{"in place, cleared after", true, true, false},
                          Case{"copied, cleared after", false, true, true}, Case{"copied, filled after", false, false, false}}) {
        DeferredAudioBackend deferred;
        std::vector<int16_t> samples = c.squareWhenHanded ? square : std::vector<int16_t>(square.size());
        uint32_t buffer = 0, source = 0;
        deferred.GenBuffers(1, &buffer);
        deferred.GenSources(1, &source);
        const int32_t size = int32_t(samples.size() * 2);
        if (c.inPlace) deferred.BufferDataInPlace(buffer, snd::kFormatMono16, samples.data(), size, 44100);
        else deferred.BufferData(buffer, snd::kFormatMono16, samples.data(), size, 44100);
        int32_t keptSize = 0;
        deferred.GetBufferInt(buffer, snd::kSize, &keptSize);
        EXPECT_EQ(keptSize, size) << c.what;
        deferred.SetSourceInt(source, snd::kBuffer, int32_t(buffer));
        deferred.Play(source);
        // The caller's bytes change where they lie.
        if (c.squareWhenHanded) std::fill(samples.begin(), samples.end(), int16_t(0));
        else std::copy(square.begin(), square.end(), samples.begin());

        deferred.Attach(OpenAl_Backend());
        const double level = Rms(Render(2205));
        if (c.heard) EXPECT_GT(level, 0.1) << c.what;
        else EXPECT_LT(level, 0.001) << c.what;
        int32_t deviceSize = 0;
        deferred.GetBufferInt(buffer, snd::kSize, &deviceSize);
        EXPECT_EQ(deviceSize, size) << c.what;
        deferred.Stop(source);
        deferred.DeleteSources(1, &source);
        deferred.DeleteBuffers(1, &buffer);
        EXPECT_EQ(deferred.TakeError(), snd::kNoError) << c.what;
    }
}

}  // namespace
}  // namespace audio_test
