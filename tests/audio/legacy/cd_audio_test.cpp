// The CD rows: the command texts they send to the CD device and how they read its answers, with a
// disc of ten tracks and without one; and what they answer on this machine, which has no drive.
#include <map>

#include "audio/legacy/legacy_test_kit.h"
#include "audio/legacy/mci.h"
#include "audio/legacy/mci_log.h"

namespace legacy_test {
namespace {

// A CD device with a disc in it (or not): answers the status commands from a few fields.
class FakeDisc final : public MciService {
public:
    int32_t Send(const char* command, std::string& answer) override
    {
        const std::string text(command);
        // Commands not listed below, such as open, set and play, succeed with this empty answer.
        answer.clear();
        // This has to come before the check for a missing disc: asking whether a disc is present
        // is answered with false, while the other status commands fail without one.
        if (text == "status cdaudio media present") answer = present ? "true" : "false";
        else if (!present && text.rfind("status", 0) == 0) return kMciErrorNoDevice;
        else if (text == "status cdaudio number of tracks") answer = "10";
        else if (text == "status cdaudio mode") answer = mode;
        else if (text == "status cdaudio position") answer = position;
        else if (text == "status cdaudio length wait") answer = "2712345";
        else if (text.rfind("status cdaudio length track ", 0) == 0) answer = "181000";
        return kMciOk;
    }
    const char* ErrorText(int32_t) override { return "no disc"; }

    // The tests change these three fields between calls to put the drive in another state.
    bool present = true;
    std::string mode = "playing";
    // Track, minutes, seconds and frames, the order of the tmsf time format.
    std::string position = "01:12:34:05";
};

class CdTest : public LegacyTest {
protected:
    void SetUp() override
    {
        LegacyTest::SetUp();
        // The log stands in front of the disc: commands are recorded there and answered by the
        // disc.
        Mci.Install(&log);
    }
    void TearDown() override
    {
        // The service is taken out before the fixture goes, so nothing global still points at the
        // log.
        Mci.Install(nullptr);
        LegacyTest::TearDown();
    }
    // Clearing the log first leaves only this row's commands in the result, with those of earlier
    // calls and queries gone.
    std::vector<std::string> Sent(const char* row, std::vector<ScriptValue> arguments)
    {
        log.commands.clear();
        Call(row, std::move(arguments));
        return log.commands;
    }

    // Declared before the log, which is built on it and so must be constructed after it and
    // destroyed before it.
    FakeDisc disc;
    LoggedMci log{disc};
};

using Commands = std::vector<std::string>;
const std::string kOpen = "open cdaudio";
const std::string kPresent = "status cdaudio media present";
const std::string kTmsf = "set cdaudio time format tmsf wait";

TEST_F(CdTest, PlayingRangesOfTracks)
{
    EXPECT_EQ(Sent("cd_play", {R(3), R(2)}), (Commands{kOpen, kPresent, kTmsf})) << "a range that ends before it starts";
    // Counting the tracks opens the device and checks for the disc again by itself, so these
    // commands repeat the ones already sent for the play.
    const Commands count = {kOpen, kOpen, kPresent, "status cdaudio number of tracks"};
    Commands whole = {kOpen, kPresent, kTmsf};
    whole.insert(whole.end(), count.begin(), count.end());
    // The range 0 to 99 is cut to the ten tracks. It then ends with the last one, and the command
    // needs no end.
    whole.push_back("play cdaudio from 1");
    EXPECT_EQ(Sent("cd_play", {R(0), R(99)}), whole);
    Commands part = {kOpen, kPresent, kTmsf};
    part.insert(part.end(), count.begin(), count.end());
    // In this time format play stops where the named end track begins, so playing tracks 2 to 4
    // has to name track 5.
    part.push_back("play cdaudio from 2 to 5");
    EXPECT_EQ(Sent("cd_play", {R(2), R(4)}), part);
}

TEST_F(CdTest, AnswersAreReadAsNumbersAndTrackPositions)
{
    EXPECT_EQ(CallReal("cd_present", {}), 1.0);
    EXPECT_EQ(CallReal("cd_number", {}), 10.0);
    EXPECT_EQ(CallReal("cd_track", {}), 1.0);
    // The track's own position is in milliseconds: 12 minutes and 34 seconds of 01:12:34:05 make
    // 754000, and the last field is not counted.
    EXPECT_EQ(CallReal("cd_track_position", {}), 12 * 60000 + 34 * 1000);
    EXPECT_EQ(CallReal("cd_length", {}), 2712345.0);
    EXPECT_EQ(CallReal("cd_track_length", {R(3)}), 181000.0);
    EXPECT_EQ(CallReal("cd_playing", {}), 1.0);
    EXPECT_EQ(CallReal("cd_paused", {}), 0.0);
    // A stopped disc counts as paused too, so cd_paused does not tell the two modes apart.
    for (const char* mode : {"paused", "stopped"}) {
        disc.mode = mode;
        EXPECT_EQ(CallReal("cd_paused", {}), 1.0) << mode;
        EXPECT_EQ(CallReal("cd_playing", {}), 0.0) << mode;
    }
    disc.position = "07:2";
    EXPECT_EQ(CallReal("cd_track", {}), 7.0);
    EXPECT_EQ(CallReal("cd_track_position", {}), 0.0) << "a short answer has no minutes or seconds";
    disc.position = "";
    // An empty position reads as 0 and not as an error.
    EXPECT_EQ(CallReal("cd_position", {}), 0.0);

    const Commands sent = Sent("cd_track_length", {R(0)});
    EXPECT_EQ(sent, Commands{kOpen}) << "track 0 asks no length";
    disc.position = "03:01:05:00";
    // In this mode the row seeks and leaves the disc silent; with the mode set to playing, further
    // down, the new position is sent with play so that the music goes on from there.
    disc.mode = "paused";
    const Commands track = Sent("cd_set_track_position", {R(125000)});
    ASSERT_GE(track.size(), 2u);
    EXPECT_EQ(track[track.size() - 2], "seek cdaudio to 3:2:5") << "track 3, 2 minutes, 5 seconds";
    // The time format is set back to tmsf as the last command, since the track queries read
    // positions in that form.
    EXPECT_EQ(track.back(), "set cdaudio time format tmsf");
    disc.mode = "playing";
    const Commands position = Sent("cd_set_position", {R(4500)});
    EXPECT_EQ(position.at(position.size() - 2), "play cdaudio from 4500");
}

// The rows open the device and ask for the disc first; a no ends the row there, so a refused
// action can be told by these two commands alone.
TEST_F(CdTest, WithoutADiscQueriesGiveZeroAndActionsSendNothingMore)
{
    disc.present = false;
    for (const char* query : {"cd_present", "cd_number", "cd_track", "cd_position", "cd_track_position", "cd_length",
                              "cd_playing", "cd_paused"})
        EXPECT_EQ(CallReal(query, {}), 0.0) << query;
    for (const char* action : {"cd_stop", "cd_pause", "cd_resume"})
        EXPECT_EQ(Sent(action, {}), (Commands{kOpen, kPresent})) << action;
    EXPECT_EQ(Sent("cd_play", {R(1), R(2)}), (Commands{kOpen, kPresent}));
    EXPECT_EQ(Sent("cd_set_position", {R(10)}), (Commands{kOpen, kPresent}));
    // These send their commands regardless.
    EXPECT_EQ(Sent("cd_init", {}), (Commands{"close cdaudio", kOpen}));
    EXPECT_EQ(Sent("cd_open_door", {}), (Commands{kOpen, "set cdaudio door open"}));
    EXPECT_EQ(Sent("cd_close_door", {}), (Commands{kOpen, "set cdaudio door closed"}));
}

TEST_F(CdTest, ThisMachineHasNoDrive)
{
    // This takes out the fake disc that SetUp installed, so the rows meet the service used without
    // one. TearDown repeats the call.
    Mci.Install(nullptr);
    for (const char* query : {"cd_present", "cd_number", "cd_playing", "cd_paused", "cd_track", "cd_length",
                              "cd_position", "cd_track_position"})
        EXPECT_EQ(CallReal(query, {}), 0.0) << query;
    EXPECT_EQ(CallReal("cd_track_length", {R(1)}), 0.0);
    // The actions give back undefined on a machine without a drive and do not fail the script.
    for (const char* action : {"cd_init", "cd_stop", "cd_pause", "cd_resume", "cd_open_door", "cd_close_door"})
        EXPECT_TRUE(Call(action, {}).Is(ValueKind::Undefined)) << action;
    Call("cd_play", {R(1), R(3)});
    EXPECT_EQ(CallReal("cd_playing", {}), 0.0);
}

}  // namespace
}  // namespace legacy_test
