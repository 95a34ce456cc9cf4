// Streams made at run time from Ogg files found by name.
#include <AL/al.h>

#include <chrono>
#include <string>
#include <thread>

#include "audio/audio_fakes.h"
#include "audio/audio_gain.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/audio_test_kit.h"
#include "audio/audio_voices.h"
#include "audio/console_lines.h"
#include "audio/created_streams.h"
#include "source_dir.h"

namespace audio_test {
namespace {

std::string FixturePath(const char* name) { return test_support::SourceDir() + "/tests/audio/data/" + name; }

// Serves one file name, "music.ogg", from a half-second 1 kHz tone, so a test that asks for
// another name meets a missing file.
class CreatedStreamsTest : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        m_files.paths["music.ogg"] = FixturePath("tone_1khz_half_s_mono.ogg");
    }
    // Ticks until the condition holds; false after ten seconds.
    template <typename Condition>
    static bool TickUntil(Condition condition)
    {
        const auto start = std::chrono::steady_clock::now();
        // The condition is tested before the first tick, so one that already holds costs no tick.
        // The sleep leaves the stream's thread time to work between ticks.
        while (!condition()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) return false;
            Audio_Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    FakeAudioFiles m_files;
};

TEST_F(CreatedStreamsTest, AStreamPlaysItsFileAndIsFreedOnceItsVoiceEnds)
{
    ConsoleLines lines;
    const int32_t id = Audio_CreateStream("music.ogg");
    ASSERT_EQ(id, 300000);
    EXPECT_TRUE(lines.Contains("create stream 300000\n"));
    EXPECT_EQ(Audio_GetType(id), 1);
    EXPECT_EQ(Audio_SoundLength(id), 0.0f) << "a stream's length is not known until its file is read for its rate";
    EXPECT_EQ(Audio_CreateStream("music.ogg"), 300001) << "every call makes a stream of its own";

    // Looped, so the half-second file cannot end the voice by running out. Its end further down
    // comes from destroying the stream.
    const int32_t voice = Audio_PlaySound(id, 1.0f, true);
    ASSERT_GE(voice, kFirstVoiceId);
    const ALuint source = AudioState_Get().sources[size_t(Audio_FindVoice(voice)->sourceIndex)];
    // The stream's thread queues its blocks before it starts the source: wait for both.
    ASSERT_TRUE(TickUntil([&] {
        ALint queued = 0, state = 0;
        alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return queued > 0 && state == AL_PLAYING;
    }));
    // 1000 Hz * 2 crossings * 0.1 s = 200.
    EXPECT_NEAR(ZeroCrossings(Render(4410)), 200, 4) << "a tenth of a second of the file's 1 kHz tone";
    // Asking where the voice stands reads the file's rate, and with it its length.
    Audio_GetTrackPos(voice);
    EXPECT_FLOAT_EQ(Audio_SoundLength(id), 0.5f);

    // Destroying hides the stream from lookups at once, but its slot is emptied by a later tick.
    // In between, a second destroy still returns 1; once the slot is empty it returns -1.
    EXPECT_EQ(Audio_DestroyStream(id), 1);
    EXPECT_EQ(Audio_GetSound(id), nullptr) << "a deleted stream is no longer found";
    EXPECT_EQ(Audio_DestroyStream(id), 1) << "until it is freed its slot is still filled";
    ASSERT_TRUE(TickUntil([&] { return AudioState_Get().streams[0] == nullptr; }));
    EXPECT_FALSE(Audio_IsPlaying(voice));
    EXPECT_EQ(Audio_DestroyStream(id), -1);
    // Stream 300001 still holds slot 1, so getting 300000 back shows that the lowest empty slot is
    // taken before the table is extended.
    EXPECT_EQ(Audio_CreateStream("music.ogg"), 300000) << "the freed slot is taken again";
}

TEST_F(CreatedStreamsTest, MissingFilesAndIdsOutsideTheRangeAreRefused)
{
    ConsoleLines lines;
    EXPECT_EQ(Audio_CreateStream("nope.ogg"), -1);
    EXPECT_TRUE(lines.Contains("audio_create_stream : could not file file 'nope.ogg'\n")) << lines.Text();
    EXPECT_TRUE(AudioState_Get().streams.empty());
    // 299999 and 400000 lie just outside the id range at its two ends.
    for (int32_t id : {299999, 400000, -1}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Audio_DestroyStream(id), -1);
        EXPECT_TRUE(lines.Contains("audio_destroy_stream : Invalid stream id: " + std::to_string(id) + "\n"));
    }
    // This id is within the range, but no stream was made in this test, so the refusal covers a
    // slot with nothing in it.
    EXPECT_EQ(Audio_DestroyStream(300003), -1) << "an empty slot";
}

}  // namespace
}  // namespace audio_test
