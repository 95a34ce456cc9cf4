// Legacy music: MP3 and MIDI sounds played as music files through the command set's music player,
// the alias numbers, stopping by file name, and the music's fade.
#include <algorithm>

#include "audio/audio_device.h"
#include "audio/console_lines.h"
#include "audio/legacy/legacy_music.h"
#include "audio/legacy/legacy_sounds.h"
#include "audio/legacy/legacy_test_kit.h"
#include "audio/legacy/mci.h"
#include "audio/legacy/mci_log.h"
#include "audio/legacy/sound_hardware.h"
#include "audio/sound_prepare.h"

namespace legacy_test {
namespace {

// The log wraps the music player that is in use and passes commands on, so the tests can check
// both the command texts and the rendered sound.
class MusicTest : public LegacyTest {
protected:
    void SetUp() override
    {
        LegacyTest::SetUp();
        Mci.Install(&log);
        song = audio_test::ReadFixture("tone_440hz_1s_stereo_22k.mp3");
        // Without the fixture the later level checks would fail for a reason that has nothing to
        // do with the player.
        ASSERT_FALSE(song.empty());
        // The same music lies under the game's folder and under a rooted path, so either way of
        // naming a file gives something to hear.
        m_files.gameFiles["/game/song.mp3"] = song;
        m_files.gameFiles["/music/theme.mp3"] = song;
    }
    void TearDown() override
    {
        Mci.Install(nullptr);
        LegacyTest::TearDown();
    }
    // The sounds get the ids 0 to 4 in this order. The music entries carry no bytes, because their
    // music is read from the file name when played; only the tone has samples.
    void LoadMusic()
    {
        Load({{"music", 1, ".mp3", "song.mp3", 1, true, {}},
              {"midi", 1, ".mid", "song.mid", 1, true, {}},
              {"tone", 0, ".wav", "tone.wav", 1, true, Tone()},
              {"rooted", 1, ".mp3", "/music/theme.mp3", 1, true, {}},
              {"midi long", 1, ".midi", "song.midi", 1, true, {}}});
        // What loading and the first tick send is thrown away, so a test sees only commands it
        // caused.
        Ticks(1);
        log.commands.clear();
    }
    // Hands over the commands logged so far and leaves the log empty, so each call covers the time
    // since the one before.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(log.commands);
        return taken;
    }

    // Built while the fixture is constructed, before SetUp installs it, so it wraps the real
    // player and not itself.
    LoggedMci log{Mci()};
    std::vector<uint8_t> song;
};

using Commands = std::vector<std::string>;

TEST_F(MusicTest, AnMp3SoundOpensItsFileAndStopsByItsName)
{
    LoadMusic();
    Call("sound_loop", {R(0)});
    // The expected list covers the play and one tick. The volume 1 is sent as 1000.
    Ticks(1);
    EXPECT_EQ(Take(), (Commands{"open \"/game/song.mp3\" type mpegvideo alias MediaFile1",
                                "set MediaFile1 time format milliseconds", "set MediaFile1 seek exactly on",
                                "play MediaFile1 repeat", "setaudio MediaFile1 volume to 1000",
                                "setaudio MediaFile1 volume to 1000"}));
    EXPECT_EQ(CallReal("sound_isplaying", {R(0)}), 1.0);
    EXPECT_GT(Level(), 0.05);

    Call("sound_stop", {R(2)});
    EXPECT_EQ(CallReal("sound_isplaying", {R(0)}), 1.0) << "another sound's stop leaves the music";
    // Asking whether the sound plays sends a status command too; it is dropped so that the stop's
    // commands start the next list.
    Take();
    Call("sound_stop", {R(0)});
    // The mode is asked first, and the file is rewound, stopped and closed only because it is
    // still playing.
    EXPECT_EQ(Take(), (Commands{"status MediaFile1 mode", "seek MediaFile1 to start", "stop MediaFile1",
                                "close MediaFile1"}));
    EXPECT_EQ(LegacyMusic_Alias(), 0);
    EXPECT_LT(Level(), 0.001);
    EXPECT_EQ(CallReal("sound_isplaying", {R(0)}), 0.0);
    EXPECT_TRUE(Take().empty()) << "a stopped music sound is asked of its own sound-list entry";
}

TEST_F(MusicTest, MidiNamesPlayTheMp3FileBesideThemAndRootedNamesAreTakenAsTheyAre)
{
    LoadMusic();
    // Each play stops the file playing before it, which takes the alias number back to 0.
    const std::pair<int32_t, const char*> plays[] = {
        {1, "open \"/game/song.mp3\" type mpegvideo alias MediaFile1"},
        {4, "open \"/game/song.mp3\" type mpegvideo alias MediaFile1"},
        {3, "open \"/music/theme.mp3\" type mpegvideo alias MediaFile1"},
    };
    // The first play has nothing before it to stop, so its open command comes first in the list.
    bool first = true;
    for (const auto& [sound, open] : plays) {
        Call("sound_play", {R(sound)});
        const Commands sent = Take();
        // The list must be long enough for the fixed indices below, which would otherwise read
        // past its end.
        ASSERT_GE(sent.size(), 4u);
        const size_t at = first ? 0 : 4;   // after the status, seek, stop and close of the one before
        ASSERT_GT(sent.size(), at);
        EXPECT_EQ(sent[at], open);
        if (!first) {
            EXPECT_EQ(sent[3], "close MediaFile1");
        }
        EXPECT_EQ(CallReal("sound_isplaying", {R(sound)}), 1.0) << Sound_GetName(sound);
        // This drops the status command of the question just asked, so the next list begins with
        // the stop of this file.
        Take();
        first = false;
    }
    EXPECT_GT(Level(), 0.05);
    Call("sound_stop", {R(3)});
    EXPECT_LT(Level(), 0.001) << "only the last music file was still open";
}

TEST_F(MusicTest, AFileThatFinishedStaysOpenAndTheNextPlayTakesTheNextAlias)
{
    LoadMusic();
    Call("sound_play", {R(0)});
    // The render is longer than the one second of music, so the file reaches its end by itself.
    Render(size_t(1.2 * 44100));
    EXPECT_EQ(CallReal("sound_isplaying", {R(0)}), 0.0);
    Take();
    Call("sound_stop", {R(0)});
    EXPECT_EQ(Take(), Commands{"status MediaFile1 mode"}) << "a finished file is not stopped or closed";
    Call("sound_play", {R(0)});
    // The first alias is still open and cannot be given out again, so the number goes up to 2. A
    // file stopped while playing would have freed it.
    EXPECT_EQ(Take().front(), "open \"/game/song.mp3\" type mpegvideo alias MediaFile2");
    EXPECT_EQ(CallReal("sound_isplaying", {R(0)}), 1.0);
}

TEST_F(MusicTest, TheMusicFadeIsNotKeptWithinZeroAndOne)
{
    m_frameRate.fps = 30;
    LoadMusic();
    Call("sound_play", {R(0)});
    // One tick runs and its commands are dropped before the fade, leaving one volume command per
    // fade step in the list.
    Ticks(1);
    Take();
    Call("sound_fade", {R(0), R(2), R(100)});   // 33 ms a frame: 3 frames
    Ticks(3);
    EXPECT_FLOAT_EQ(LegacyMusic_Volume(), 2.0f);
    // Each step adds (2 - 1) / 3: 1.333, 1.666 and 2 are sent in thousandths with the rest cut
    // off.
    EXPECT_EQ(Take(), (Commands{"setaudio MediaFile1 volume to 1333", "setaudio MediaFile1 volume to 1666",
                                "setaudio MediaFile1 volume to 2000"}));
    Ticks(1);
    EXPECT_TRUE(Take().empty()) << "the fade is over";
    // A fade of no length still needs a tick before the new volume is checked, and the value is
    // stored negative as given.
    Call("sound_fade", {R(0), R(-1), R(0)});
    Ticks(1);
    EXPECT_FLOAT_EQ(LegacyMusic_Volume(), -1.0f);
    EXPECT_LT(Level(), 0.001) << "the player keeps its own volume within its range";
}

TEST_F(MusicTest, StopAllStopsTheSamplesAndTheMusic)
{
    LoadMusic();
    Call("sound_loop", {R(0)});
    Call("sound_loop", {R(2)});
    EXPECT_EQ(CallReal("sound_isplaying", {R(2)}), 1.0);
    // One call has to reach two players: sound 0 is a music file, and sound 2 is played from
    // samples.
    Call("sound_stop_all", {});
    // The music sound is still named, so asking sends the status of an alias no longer open.
    audio_test::ConsoleLines console;
    EXPECT_EQ(CallReal("sound_isplaying", {R(0)}), 0.0);
    EXPECT_EQ(console.Text(), "error getting mp3 status - the device is not open\n");
    EXPECT_EQ(CallReal("sound_isplaying", {R(2)}), 0.0);
    EXPECT_LT(Level(), 0.001);
}

}  // namespace
}  // namespace legacy_test

namespace legacy_test {
namespace {

// Records what still played when the hardware was stopped.
class WatchedDevice final : public AudioDevice {
public:
    const char* Name() const override { return "watched"; }
    bool InitHardware() override { return running = true; }
    void StopHardware() override
    {
        // The values are read at the moment of the stop. Read after it, they would be 0 in
        // whatever order things had been shut down.
        aliasAtStop = LegacyMusic_Alias();
        soundsAtStop = SoundList_Count();
        running = false;
    }
    bool HardwareRunning() const override { return running; }
    // Starting as true makes the check at the end fail if the hardware is never stopped.
    bool running = true;
    // Neither an alias nor a count can be -1, so a stop that never comes cannot pass for one that
    // found both at 0.
    int32_t aliasAtStop = -1;
    int32_t soundsAtStop = -1;
};

TEST_F(MusicTest, TheMusicAndTheSoundsGoBeforeTheHardwareStops)
{
    LoadMusic();
    Call("sound_loop", {R(0)});
    Call("sound_loop", {R(2)});
    // Music and samples must both be playing here, or the zeros found at the stop would prove
    // nothing.
    ASSERT_EQ(LegacyMusic_Alias(), 1);
    ASSERT_GT(SoundList_Count(), 0);
    WatchedDevice device;
    // Installed only after both sounds have started, so they play through the usual device and
    // this one sees just the shutdown.
    Audio_Device.Install(&device);
    SoundHardware_Stop();
    // The watched device is local to the test, so it is taken out before it goes out of scope.
    Audio_Device.Install(nullptr);
    EXPECT_FALSE(device.running);
    EXPECT_EQ(device.aliasAtStop, 0);
    EXPECT_EQ(device.soundsAtStop, 0);
    EXPECT_LT(Level(), 0.001);
}

}  // namespace
}  // namespace legacy_test
