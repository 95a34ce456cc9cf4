// This system's own command set: the music player's commands and answers, the CD drive this machine
// does not have, and the commands refused because they would write files or load a driver.
#include "audio/console_lines.h"
#include "audio/legacy/legacy_test_kit.h"
#include "audio/legacy/mci.h"
#include "core/value_string.h"
#include "core/value_test_support.h"

namespace legacy_test {
namespace {

class MciTest : public LegacyTest {
protected:
    void SetUp() override
    {
        LegacyTest::SetUp();
        // Keys are full paths, because the commands below name files by their full path under
        // /game/.
        m_files.gameFiles["/game/song.mp3"] = audio_test::ReadFixture("tone_440hz_1s_stereo_22k.mp3");
        m_files.gameFiles["/game/notes.txt"] = {'n', 'o', 't', 'e', 's'};
    }
    // Talks to the command set directly, so tests see the error code. The answer replaces the
    // caller's text on errors as well.
    static int32_t Send(const char* command, std::string* answer = nullptr)
    {
        std::string text;
        const int32_t error = Mci().Send(command, text);
        if (answer) *answer = text;
        return error;
    }
    static std::string Answer(const char* command)
    {
        std::string text;
        EXPECT_EQ(Mci().Send(command, text), kMciOk) << command;
        return text;
    }
    // Takes the way a script does, through the MCI_command row, where a refusal shows only as an
    // empty answer. A null text is turned into "" because a std::string cannot be built from null.
    std::string Script(const char* command)
    {
        value_test::Held text(command);
        value_test::Held result(Call("MCI_command", {*text}));
        EXPECT_TRUE(result->Is(ValueKind::String));
        const char* answer = ScriptValue_GetText(*result);
        return answer ? answer : "";
    }
};

TEST_F(MciTest, TheMusicPlayerAnswersItsModePositionAndLength)
{
    ASSERT_EQ(Send("open \"/game/song.mp3\" type mpegvideo alias Tune"), kMciOk);
    EXPECT_EQ(Answer("status tune mode"), "stopped") << "aliases are matched whatever their case";
    // The one-second file answers 1000 before any time format is set, so milliseconds are the unit
    // from the start.
    EXPECT_EQ(Answer("status Tune length"), "1000");
    EXPECT_EQ(Answer("set Tune time format milliseconds"), "");
    EXPECT_EQ(Send("play Tune"), kMciOk);
    EXPECT_EQ(Answer("status Tune mode"), "playing");
    EXPECT_GT(Level(), 0.05);
    EXPECT_EQ(Send("pause Tune"), kMciOk);
    EXPECT_EQ(Answer("status Tune mode"), "paused");
    EXPECT_LT(Level(), 0.001);
    EXPECT_EQ(Send("resume Tune"), kMciOk);
    EXPECT_EQ(Answer("status Tune mode"), "playing");
    EXPECT_EQ(Send("stop Tune"), kMciOk);
    EXPECT_EQ(Answer("status Tune mode"), "stopped");
    // Seeking works on a stopped file, and the new position can be read without playing.
    EXPECT_EQ(Send("seek Tune to 500"), kMciOk);
    EXPECT_EQ(Answer("status Tune position"), "500");
    EXPECT_EQ(Send("setaudio Tune volume to 250"), kMciOk);
    EXPECT_EQ(Answer("status Tune volume"), "250");
    // This alias differs from the open one only in case, so it counts as taken. Once closed, the
    // same alias is unknown even to a status query.
    EXPECT_EQ(Send("open \"/game/song.mp3\" type mpegvideo alias tune"), kMciErrorAliasTaken);
    EXPECT_EQ(Send("close Tune"), kMciOk);
    EXPECT_EQ(Send("status Tune mode"), kMciErrorNotOpen);
}

TEST_F(MciTest, FaultsAnswerErrorsAndNoText)
{
    struct Case {
        const char* command;
        int32_t error;
    };
    // The cases run in order on one command set. The failed opens must not leave alias m behind,
    // or the later open of m would answer kMciErrorAliasTaken. The cases after that open need m,
    // so that their errors come from the command and not from a missing alias.
    const Case cases[] = {
        {"", kMciErrorSyntax},
        {"open", kMciErrorSyntax},
        {"open \"/game/missing.mp3\" type mpegvideo alias m", kMciErrorFile},
        {"open \"/game/notes.txt\" type mpegvideo alias m", kMciErrorFile},
        {"open /game/song.mp3 type mpegvideo alias m loudly", kMciErrorSyntax},
        {"play nothing", kMciErrorNotOpen},
        {"open cdaudio", kMciErrorNoDevice},
        {"status cdaudio media present", kMciErrorNoDevice},
        {"open new type waveaudio alias sound", kMciErrorNoDevice},
        {"open /game/song.mp3 alias m", kMciOk},
        {"dance m", kMciErrorUnknownCommand},
        {"set m door open", kMciErrorSyntax},
        {"seek m to nowhere", kMciErrorSyntax},
        {"status m colour", kMciErrorSyntax},
    };
    for (const Case& c : cases) {
        std::string answer = "left over";
        EXPECT_EQ(Send(c.command, &answer), c.error) << c.command;
        EXPECT_EQ(answer, "") << c.command;
        // An error text has to exist for each failure here and be empty for kMciOk.
        EXPECT_EQ(std::string(Mci().ErrorText(c.error)).empty(), c.error == kMciOk) << c.command;
    }
}

// Scripts may send any text: commands that would write files, and devices named by a driver (which
// would load and run it), are refused with a console line.
TEST_F(MciTest, CommandsThatWriteFilesOrLoadDriversAreRefused)
{
    // The file is open before the refused commands run, so save and record fail because they are
    // refused, not because the alias is unknown.
    ASSERT_EQ(Send("open \"/game/song.mp3\" type mpegvideo alias tune"), kMciOk);
    // The last three cover a program file, a bare driver name and a music file whose type names an
    // unknown driver: the type alone is enough for a refusal.
    const char* refused[] = {
        "save tune \"/game/copy.wav\"", "record tune", "capture tune at 0 0 10 10 \"/tmp/frame.bmp\"",
        "open \"/game/tool.exe\" alias t", "open helper.drv", "open \"/game/song.mp3\" type mydriver alias x",
    };
    for (const char* command : refused) {
        // A new capture for each command ties the console line to it, and the line must quote the
        // command as it was sent.
        audio_test::ConsoleLines console;
        EXPECT_EQ(Send(command), kMciErrorRefused) << command;
        EXPECT_TRUE(console.Contains("MCI command refused")) << command;
        EXPECT_TRUE(console.Contains(command)) << console.Text();
        EXPECT_EQ(Script(command), "") << command;
    }
    EXPECT_TRUE(m_files.paths.empty());
    EXPECT_EQ(Script("status tune mode"), "stopped") << "the refusals left the open file alone";
    // Playing after all the refusals shows that the open file still takes commands, not just that
    // its mode is unchanged.
    EXPECT_EQ(Script("play tune"), "");
    EXPECT_EQ(Script("status tune mode"), "playing");
}

}  // namespace
}  // namespace legacy_test
