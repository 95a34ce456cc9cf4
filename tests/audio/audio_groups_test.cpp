// Audio groups loaded from their own files on a loader thread, and unloaded again.
#include <chrono>
#include <thread>

#include "audio/audio_fakes.h"
#include "audio/audio_gain.h"
#include "audio/audio_groups.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/audio_test_kit.h"
#include "audio/audio_voices.h"
#include "audio/console_lines.h"

namespace audio_test {
namespace {

// Four sounds in three groups, with a file in memory for group 1. The loader thread prepares a
// group's sounds by itself, but the group counts as loaded only once Audio_Tick has finished the
// load, so the tests have to keep ticking.
class GroupsTest : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        m_wav = MakeWav(1, 22050, 16, 0.5, 440.0, 0.5);
        m_music = MakeWav(1, 22050, 16, 0.5, 660.0, 0.5);
        // Sounds 1 and 2 are in group 1 (the music group), 0 and 3 in group 0; group 2 has none.
        LoadSounds({{.name = "sfx", .bytes = m_wav},
                    {.name = "music_a", .bytes = m_music, .group = 1},
                    {.name = "music_b", .bytes = m_music, .group = 1},
                    {.name = "sfx_b", .bytes = m_wav}},
                   {"audiogroup_default", "audiogroup_music", "audiogroup_empty"});
        // The file has an entry for every sound of the game, in sound order; those belonging to
        // other groups are empty. That puts the music at entries 1 and 2, matching the sound
        // numbers.
        m_files.gameFiles["audiogroup1.dat"] = BuildGroupFile({{}, m_music, m_music, {}});
    }

    // Ticks until the group is loaded; the ticks it took, or -1 after ten seconds.
    int WaitLoaded(int32_t group)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int ticks = 1; std::chrono::steady_clock::now() - start < std::chrono::seconds(10); ++ticks) {
            // The tick comes before the question, so a success returns at least 1 and callers can
            // test for more than 0. The sleep gives the loader thread time to work.
            Audio_Tick();
            if (AudioGroup_IsLoaded(group)) return ticks;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return -1;
    }

    size_t EventsOfGroup(int32_t group) const
    {
        size_t count = 0;
        for (const PostedEvent& event : m_async.events) {
            // The number is tested first because at() throws when an event's map has no
            // "group_id".
            if (event.eventNumber == 72 && event.map.reals.at("group_id") == group) ++count;
        }
        return count;
    }

    std::vector<uint8_t> m_wav, m_music;
    FakeAudioFiles m_files;
    FakeAudioAsync m_async;
};

TEST_F(GroupsTest, ALoadedGroupPlaysAfterTheTickThatPostsItsOneEvent)
{
    ConsoleLines lines;
    // Progress is 0 for a group nobody has asked for, and reaches 100 when its sounds are ready.
    EXPECT_EQ(AudioGroup_GetProgress(1), 0);
    ASSERT_TRUE(AudioGroup_LoadFile(1));
    EXPECT_FALSE(AudioGroup_LoadFile(1)) << "a group that is not unloaded does not load again";
    EXPECT_TRUE(lines.Contains("Audio group 1 -> Loading...\n")) << lines.Text();
    EXPECT_EQ(Audio_PlaySound(1, 1.0f, false), -1) << "the loading group's sounds do not play yet";
    EXPECT_TRUE(lines.Contains("music_a: Audio Group 1 is not loaded\n")) << lines.Text();
    EXPECT_TRUE(m_async.events.empty()) << "the event waits for a tick";

    ASSERT_GT(WaitLoaded(1), 0);
    EXPECT_TRUE(lines.Contains("Audio group 1 -> Loaded\n")) << lines.Text();
    EXPECT_EQ(AudioGroup_GetProgress(1), 100);
    ASSERT_EQ(m_async.events.size(), 1u);
    const PostedEvent& event = m_async.events[0];
    EXPECT_EQ(event.eventNumber, 72);
    EXPECT_EQ(event.buffer, -1);
    EXPECT_EQ(event.map.texts.at("type"), "audiogroup_load");
    EXPECT_EQ(event.map.reals.at("group_id"), 1.0);

    const int32_t voice = Audio_PlaySound(2, 1.0f, true);
    ASSERT_GE(voice, kFirstVoiceId);
    EXPECT_GT(Level(), 0.2) << "the group's sound plays from its own file";
    // Further ticks must not send the event again, so the count has to stay at one.
    for (int i = 0; i < 5; ++i) Audio_Tick();
    EXPECT_EQ(EventsOfGroup(1), 1u);
    EXPECT_EQ(Audio_SoundLength(1), 0.5f);
}

// A device that fails to open (or is lost) leaves the game silent, but a group still loads and
// sends its event, and unloads: a game that waits for the event goes on. So it does when the
// device failed before the sounds were prepared.
TEST_F(GroupsTest, WithoutADeviceAGroupStillLoadsAndSendsItsEvent)
{
    ASSERT_TRUE(AudioGroup_LoadFile(1));
    // The device goes once the loader has made its sounds ready, before a tick ends the load.
    const auto start = std::chrono::steady_clock::now();
    // This loop must not tick: a tick would end the load while the device is still there. Progress
    // reaches 100 on the loader's work alone, and IsLoaded stays false until a tick, which leaves
    // the gap in which the device is made to fail.
    while (AudioGroup_GetProgress(1) < 100 && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(AudioGroup_GetProgress(1), 100);
    ASSERT_FALSE(AudioGroup_IsLoaded(1));
    Audio_DeviceFailed();
    ASSERT_GT(WaitLoaded(1), 0);
    EXPECT_EQ(EventsOfGroup(1), 1u);
    EXPECT_EQ(Audio_PlaySound(1, 1.0f, false), -1) << "nothing sounds without a device";
    ASSERT_TRUE(AudioGroup_Unload(1));
    // One tick is enough here, since no voice of the group is playing that the unload would have
    // to wait for.
    Audio_Tick();
    EXPECT_FALSE(AudioGroup_IsLoaded(1)) << "unloaded";

    // This is the second half of the case: the sounds are prepared again with the device already
    // gone.
    LoadSounds({{.name = "sfx", .bytes = m_wav},
                {.name = "music_a", .bytes = m_music, .group = 1},
                {.name = "music_b", .bytes = m_music, .group = 1},
                {.name = "sfx_b", .bytes = m_wav}},
               {"audiogroup_default", "audiogroup_music", "audiogroup_empty"});
    ASSERT_TRUE(AudioGroup_LoadFile(1)) << "the sounds were sorted into their groups";
    ASSERT_GT(WaitLoaded(1), 0);
    // The recorded events are kept across both halves, so two means one for each load.
    EXPECT_EQ(EventsOfGroup(1), 2u);
}

TEST_F(GroupsTest, LoadsThatCannotStartLeaveTheGroupUnloaded)
{
    std::vector<uint8_t> good = BuildGroupFile({{}, m_music, m_music, {}});
    std::vector<uint8_t> badTag = good;
    // Bytes 8 to 11 are the chunk's tag and bytes 12 to 15 its size, lowest byte first; each
    // damaged copy changes one thing in an otherwise good file.
    badTag[8] = 'X';
    std::vector<uint8_t> emptyChunk = good;
    emptyChunk[12] = emptyChunk[13] = emptyChunk[14] = emptyChunk[15] = 0;
    std::vector<uint8_t> longChunk = good;
    // This is the highest byte of the size, so the chunk claims at least 0x7F000000 bytes while
    // the number stays positive as a signed one.
    longChunk[15] = 0x7F;
    std::vector<uint8_t> outsideEntry = good;
    // The two bytes make the offset at least 0xFFF0, which is 65520. The two sounds have 22050
    // bytes of samples each, so the whole file is only a little over 44100 bytes long.
    outsideEntry[24] = 0xF0;   // the offset of entry 1 (sound 1's) lies past the end
    outsideEntry[25] = 0xFF;
    // Twelve bytes stop just after the tag, so there is no chunk size left to read.
    const std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 12);
    struct Case {
        const char* what;
        int32_t group;
        const std::vector<uint8_t>* file;   // null: no file
        const char* line;                   // "" for none
    };
    // The first four are refused for the group number alone and print nothing; the others ask for
    // group 1 and print one line about the file.
    const Case cases[] = {
        {"group 0 arrives with the container", 0, &good, ""},
        {"a negative group", -1, &good, ""},
        {"a group beyond the table", 3, &good, ""},
        {"a group without sounds", 2, &good, ""},
        {"no file", 1, nullptr, "Failed to load audiogroup1.dat\n"},
        {"another chunk", 1, &badTag, "Format error loading audiogroup1.dat\n"},
        {"an empty chunk", 1, &emptyChunk, "Format error loading audiogroup1.dat\n"},
        {"a chunk past the end", 1, &longChunk, "Format error loading audiogroup1.dat\n"},
        {"an entry past the end", 1, &outsideEntry, "Format error loading audiogroup1.dat\n"},
        {"a file shorter than its header", 1, &headerOnly, "Format error loading audiogroup1.dat\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_files.gameFiles.clear();
        // The same file is offered under the names of groups 1, 2 and 3, so that groups 2 and 3
        // cannot be refused merely for want of a file.
        if (c.file) {
            m_files.gameFiles["audiogroup1.dat"] = *c.file;
            m_files.gameFiles["audiogroup2.dat"] = *c.file;
            m_files.gameFiles["audiogroup3.dat"] = *c.file;
        }
        ConsoleLines lines;
        EXPECT_FALSE(AudioGroup_LoadFile(c.group));
        if (*c.line) EXPECT_TRUE(lines.Contains(c.line)) << lines.Text();
        else EXPECT_EQ(lines.Text(), "");
        // The state lines begin "Audio group", with a space and a capital, so "audiogroup1.dat" in
        // an error line does not match.
        EXPECT_FALSE(lines.Contains("Audio group")) << "the state never changed";
        // The ticks give a load that had wrongly started the chance to show itself in the checks
        // that follow.
        for (int i = 0; i < 3; ++i) Audio_Tick();
        // Of the numbers tried, only group 0 counts as loaded; -1 and 3, which lie outside the
        // table, give false.
        EXPECT_EQ(AudioGroup_IsLoaded(c.group), c.group == 0);
        EXPECT_EQ(Audio_GetSound(1)->data, nullptr) << "no sound keeps bytes of a refused file";
    }
    EXPECT_TRUE(m_async.events.empty());
}

TEST_F(GroupsTest, TheFirstGroupIsAlwaysLoadedAndNamesComeFromTheTable)
{
    EXPECT_TRUE(AudioGroup_IsLoaded(0));
    EXPECT_EQ(AudioGroup_GetProgress(0), 100);
    EXPECT_EQ(AudioGroup_GetProgress(-1), 0);
    EXPECT_EQ(AudioGroup_GetProgress(7), 0);
    EXPECT_EQ(AudioGroup_GetName(0), "audiogroup_default");
    EXPECT_EQ(AudioGroup_GetName(1), "audiogroup_music");
    // The table has three names, so 3 is the first number past its end.
    EXPECT_EQ(AudioGroup_GetName(3), "<undefined>");
    EXPECT_EQ(AudioGroup_GetName(-1), "<undefined>");
    EXPECT_FALSE(AudioGroup_Unload(0));
    EXPECT_FALSE(AudioGroup_Unload(1)) << "only a loaded group unloads";
}

TEST_F(GroupsTest, UnloadingWaitsForTheLastVoiceAndALaterLoadWorksAgain)
{
    ASSERT_TRUE(AudioGroup_LoadFile(1));
    ASSERT_GT(WaitLoaded(1), 0);
    // One voice in each group, so that the unload can be seen to stop the music and spare the
    // other.
    const int32_t music = Audio_PlaySound(1, 1.0f, true);
    const int32_t sfx = Audio_PlaySound(0, 1.0f, true);
    ASSERT_GE(music, kFirstVoiceId);

    ConsoleLines lines;
    ASSERT_TRUE(AudioGroup_Unload(1));
    EXPECT_TRUE(lines.Contains("Audio group 1 -> Unloading...\n")) << lines.Text();
    EXPECT_FALSE(AudioGroup_Unload(1));
    EXPECT_FALSE(Audio_IsPlaying(music)) << "the group's voice is soft-stopped";
    EXPECT_TRUE(Audio_IsPlaying(sfx)) << "other groups play on";
    Audio_Tick();   // the group still has an active voice; then the voice is stopped
    EXPECT_FALSE(lines.Contains("Unloaded")) << lines.Text();
    // The buffer has to outlive the voice: OpenAL refuses to delete a buffer that is still
    // attached to a source.
    EXPECT_GT(Audio_GetSound(1)->alBuffer, 0u);
    Audio_Tick();   // no voice left: the group unloads
    EXPECT_TRUE(lines.Contains("Audio group 1 -> Unloaded\n")) << lines.Text();
    EXPECT_EQ(Audio_GetSound(1)->alBuffer, 0u) << "its buffers are deleted";
    EXPECT_EQ(Audio_GetSound(1)->data, nullptr) << "its file is freed";
    EXPECT_EQ(Audio_PlaySound(1, 1.0f, false), -1);

    ASSERT_TRUE(AudioGroup_LoadFile(1));
    ASSERT_GT(WaitLoaded(1), 0);
    // Two loads, two events: the unload in between adds no event 72 for the group.
    EXPECT_EQ(EventsOfGroup(1), 2u);
    EXPECT_GE(Audio_PlaySound(1, 1.0f, false), kFirstVoiceId);
}

TEST_F(GroupsTest, GroupGainAndStopReachOnlyTheGroupsSounds)
{
    ASSERT_TRUE(AudioGroup_LoadFile(1));
    ASSERT_GT(WaitLoaded(1), 0);
    // The group's gain is written to each of its sounds, so it can be read back from sounds 1 and
    // 2, while 0 and 3 keep 1.0.
    Audio_GroupSetGain(1, 0.25f, 0);
    EXPECT_EQ(Audio_GetSound(0)->gain, 1.0f);
    EXPECT_EQ(Audio_GetSound(1)->gain, 0.25f);
    EXPECT_EQ(Audio_GetSound(2)->gain, 0.25f);
    EXPECT_EQ(Audio_GetSound(3)->gain, 1.0f);

    const int32_t music = Audio_PlaySound(2, 1.0f, true);
    const int32_t sfx = Audio_PlaySound(3, 1.0f, true);
    EXPECT_FALSE(Audio_GroupIsIdle(1));
    Audio_GroupStopAll(1);
    EXPECT_FALSE(Audio_IsPlaying(music));
    EXPECT_TRUE(Audio_IsPlaying(sfx));
    // The stopped voice reads as not playing at once, but it is released by the ticks, so the
    // group is checked for idleness only after a few.
    for (int i = 0; i < 3; ++i) Audio_Tick();
    EXPECT_TRUE(Audio_GroupIsIdle(1));
    // Group 0 still has its voice, so the idle answer is given for each group separately.
    EXPECT_FALSE(Audio_GroupIsIdle(0));
}

TEST_F(GroupsTest, WhatTheLoaderThreadReportsIsPrintedByATick)
{
    std::vector<uint8_t> damaged = m_music;
    // Breaks the first letter of the WAV file's "RIFF" mark. The group file around it stays valid,
    // so the load starts and the error turns up only when the loader reads this sound.
    damaged[0] = 'X';
    m_files.gameFiles["audiogroup1.dat"] = BuildGroupFile({{}, damaged, m_music, {}});
    ConsoleLines lines;
    ASSERT_TRUE(AudioGroup_LoadFile(1));
    // A sound that cannot be read does not stop the load: the group still ends up loaded, and the
    // bad sound is left with buffer 0.
    ASSERT_GT(WaitLoaded(1), 0);
    EXPECT_TRUE(lines.Contains("Error reading wave data of sound.wav")) << lines.Text();
    EXPECT_EQ(Audio_GetSound(1)->alBuffer, 0u);
    EXPECT_GT(Audio_GetSound(2)->alBuffer, 0u) << "the rest of the group loads";
}

TEST_F(GroupsTest, ShuttingDownWhileAGroupLoadsWaitsForItsLoader)
{
    ASSERT_TRUE(AudioGroup_LoadFile(1));
    // No tick runs between the two calls, so the load cannot have been finished. Shutdown must
    // wait for the loader before it empties the lists, or the thread would go on working on sounds
    // that are gone.
    Audio_Shutdown();
    EXPECT_TRUE(AudioState_Get().groups.empty());
    EXPECT_TRUE(AudioState_Get().assets.empty());
}

}  // namespace
}  // namespace audio_test
