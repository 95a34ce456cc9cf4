// The runner program with the audio system: the machine's OpenAL device opens (here OpenAL's null
// driver, which needs no sound card), the game's sounds load and are made ready, the game runs a
// frame and ends, and the device closes; a machine whose device does not open runs silent; with
// "-noaudio" no device is looked for. The program is built with the sanitizers in test builds, so
// a fault or a leak on the way fails its exit code.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "container_writer/container_writer.h"
#include "container_writer/wave_tone.h"
#include "runner_process.h"
#include "scoped_env.h"

namespace {

using namespace container_writer;
using Bytes = std::vector<uint8_t>;

constexpr uint64_t kNewAudioFlag = 0x4;

// A tenth of a second of a 702 Hz tone, 16-bit mono at 22,050 Hz.
Bytes ToneWav() { return container_writer::ToneWave({1, 22050, 16}, 702.0, 0.1, 0.25); }

const char* const kEndGame = "    call.i game_end 0\n    popz.v\n    exit.i\n";

// One room whose control object runs `endStep` in its first end step (which ends the game); one
// wave sound.
Bytes SoundGame(const std::string& endStep = kEndGame)
{
    ContainerWriter w;
    w.Gen8({.formatVersion = 15, .name = "audio_test", .gameName = "audio_test", .roomOrder = {0}});
    w.Optn({.flags = kDefaultOptionFlags | kNewAudioFlag});
    ObjectRecord control{.name = "obj_ctl"};
    control.events[3] = {{.number = 2, .actionCodeIds = {0}}};   // End Step
    w.Objects({control});
    RoomRecord room{.name = "room0", .speed = 60};
    room.instances = {{.x = 0, .y = 0, .objectIndex = 0, .id = 100001}};
    w.Rooms({room});

    ChunkPayload& sond = w.Chunk("SOND");
    const Label entry = w.NewLabel();
    sond.U32(1);
    sond.Ref(entry);
    sond.Bind(entry);
    sond.TextRef("snd_tone");
    sond.I32(101);
    sond.TextRef(".wav");
    sond.TextRef("tone.wav");
    sond.U32(0);
    sond.F32(1.0f);
    sond.U32(0);
    sond.I32(0);
    sond.I32(0);
    ChunkPayload& audo = w.Chunk("AUDO");
    const Label data = w.NewLabel();
    const Bytes wav = ToneWav();
    audo.U32(1);
    audo.Ref(data);
    audo.Bind(data);
    audo.U32(uint32_t(wav.size()));
    audo.Append(wav);
    audo.Zeros((4 - wav.size() % 4) % 4);   // the chunks after it stay 4-byte aligned

    w.Bytecode(BytecodeProgram{.entries = {{.name = "ksl_Object_obj_ctl_Step_2", .source = endStep}}});
    Bytes bytes = w.Finish();
    EXPECT_FALSE(bytes.empty()) << w.Error();
    return bytes;
}

// The End Step of a game that ends once it has run for a second: long enough for the device's
// opening, going on beside the start, to end within the run however busy the machine is.
const char* const kEndAfterASecond = R"(
    call.i get_timer 0
    push.i 1000000
    set.i.v gt
    bf later
    call.i game_end 0
    popz.v
later:
    exit.i
)";

// The device's error `line` is printed once: as the first line of the sounds' step when the
// opening had ended by then, otherwise by the first frame after it ended.
::testing::AssertionResult ReportedOnceBySoundsOrAFrame(const std::string& log, const std::string& line)
{
    const size_t at = log.find(line);
    if (at == std::string::npos) return ::testing::AssertionFailure() << "never printed\n" << log;
    if (log.find(line, at + 1) != std::string::npos) return ::testing::AssertionFailure() << "printed twice\n" << log;
    const std::string sounds = "Sound_Prepare() \n";
    const size_t prepare = log.find(sounds);
    const size_t loop = log.find("Entering main loop.");
    if (prepare != std::string::npos && at == prepare + sounds.size()) return ::testing::AssertionSuccess();
    if (loop != std::string::npos && at > loop) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "neither the sounds' step's first line nor in a frame\n" << log;
}

// Runs the game with OpenAL's back ends limited to `drivers`.
runner_test::ProcessResult RunWithDrivers(const char* drivers, const std::string& options,
                                          const std::string& endStep = kEndGame)
{
    const test_support::ScopedEnv limited("ALSOFT_DRIVERS", drivers);
    return runner_test::RunRunnerOn(SoundGame(endStep), "audio_process", options);
}

TEST(AudioProcessTest, TheRunnerPlaysOnTheDeviceThatOpensAndRunsSilentWithout)
{
    struct Case {
        const char* what;
        const char* drivers;
        std::string options;
        bool deviceError;
    };
    const Case cases[] = {
        {"a device opens", "null", "-headless", false},
        {"no device opens", "no_such_driver", "-headless", true},
        {"-noaudio looks for none", "no_such_driver", "-headless -noaudio", false},
    };
    for (const Case& c : cases) {
        // A run that is to report the device's error lasts until the opening has surely ended.
        const runner_test::ProcessResult result =
            RunWithDrivers(c.drivers, c.options, c.deviceError ? kEndAfterASecond : kEndGame);
        EXPECT_EQ(result.exitCode, 0) << c.what << "\n" << result.log;
        EXPECT_NE(result.log.find("Audio_Load()\n"), std::string::npos) << c.what << "\n" << result.log;
        EXPECT_NE(result.log.find("Audio_WAVs()\n"), std::string::npos) << c.what;
        // The device opens beside the loading of the game's data; its error is reported by the
        // sounds' step, as its first line, or when the opening ends later, by the next frame.
        if (c.deviceError) {
            EXPECT_TRUE(ReportedOnceBySoundsOrAFrame(result.log, "ALUT Error : There was an error opening the ALC device\n"))
                << c.what;
        }
        EXPECT_EQ(result.log.find("ALUT Error") != std::string::npos, c.deviceError) << c.what << "\n" << result.log;
        EXPECT_EQ(result.log.find("Error reading wave data"), std::string::npos) << c.what;
        EXPECT_EQ(result.log.find("OpenAL error"), std::string::npos) << c.what << "\n" << result.log;
    }
}

TEST(AudioProcessTest, AStartThatFailsBeforeTheSoundsEndsCleanlyWhileTheDeviceOpensBesideIt)
{
    // A damaged chunk ends the start long before its sounds' step; the device that started opening
    // with it is waited for and closed, and the process ends with its failure code.
    ContainerWriter w;
    w.Gen8({.formatVersion = 15, .name = "audio_test", .gameName = "audio_test", .roomOrder = {0}});
    w.Chunk("GLOB").U32(1000);   // lists more initialisers than the chunk holds
    const Bytes damaged = w.Finish();
    ASSERT_FALSE(damaged.empty()) << w.Error();
    const runner_test::ProcessResult result = [&] {
        const test_support::ScopedEnv limited("ALSOFT_DRIVERS", "null");
        return runner_test::RunRunnerOn(damaged, "audio_process_fail", "-headless");
    }();
    EXPECT_EQ(result.exitCode, 1) << result.log;
    EXPECT_NE(result.log.find("GLOB"), std::string::npos) << result.log;
    EXPECT_EQ(result.log.find("Sound_Prepare()"), std::string::npos) << result.log;
    EXPECT_EQ(result.log.find("terminate"), std::string::npos) << result.log;
    EXPECT_EQ(result.log.find("Sanitizer"), std::string::npos) << result.log;
}

// A sound server that takes connections and never answers them: an opening that reaches it stays
// under way until the sound library gives up on it (tens of seconds).
class SilentSoundServer {
public:
    SilentSoundServer()
    {
        m_path = std::filesystem::path(::testing::TempDir()) / ("silent_sound_server_" + std::to_string(getpid()));
        std::filesystem::remove(m_path);
        m_socket = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", m_path.c_str());
        EXPECT_EQ(bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << m_path;
        EXPECT_EQ(listen(m_socket, 64), 0);
    }
    ~SilentSoundServer()
    {
        close(m_socket);
        std::filesystem::remove(m_path);
    }
    std::string Address() const { return "unix:" + m_path.string(); }

private:
    std::filesystem::path m_path;
    int m_socket = -1;
};

// Runs that end while the device is still opening (its sound server never answers) end at once,
// each cleanly: no fault or leak report from the sanitizers while the opening is left inside the
// sound library, and the opening is never taken (no line about the device).
TEST(AudioProcessTest, RunsThatEndWhileTheDeviceIsStillOpeningEndCleanlyWithoutWaitingForIt)
{
    SilentSoundServer server;
    setenv("PULSE_SERVER", server.Address().c_str(), 1);
    for (int run = 0; run < 6; ++run) {
        SCOPED_TRACE(run);
        const runner_test::ProcessResult result = RunWithDrivers("pulse", "-headless");
        EXPECT_EQ(result.exitCode, 0) << result.log;
        EXPECT_NE(result.log.find("Audio_Load()\n"), std::string::npos) << result.log;
        EXPECT_EQ(result.log.find("ALUT Error"), std::string::npos) << "the opening was waited for\n" << result.log;
        EXPECT_EQ(result.log.find("Sanitizer"), std::string::npos) << result.log;
        EXPECT_EQ(result.log.find("runtime error"), std::string::npos) << result.log;
        EXPECT_EQ(result.log.find("terminate"), std::string::npos) << result.log;
    }
    unsetenv("PULSE_SERVER");
}

// A copy of zlib stands in for freealut: it loads, but has none of its functions. The sound
// libraries are reported like a device that does not open, at the same point, and the game runs
// silent.
TEST(AudioProcessTest, SoundLibrariesThatCannotBeLoadedAreReportedAsADeviceThatDoesNotOpen)
{
    namespace fs = std::filesystem;
    fs::path zlib;
    for (const char* folder : {"/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/lib64", "/usr/lib64"})
        if (fs::exists(fs::path(folder) / "libz.so.1")) zlib = fs::path(folder) / "libz.so.1";
    ASSERT_FALSE(zlib.empty()) << "no libz.so.1 to stand in for freealut";
    const fs::path libs = fs::path(::testing::TempDir()) / ("audio_process_libs_" + std::to_string(getpid()));
    fs::remove_all(libs);
    fs::create_directories(libs);
    fs::copy_file(zlib, libs / "libalut.so.0");
    setenv("LD_LIBRARY_PATH", libs.c_str(), 1);
    const runner_test::ProcessResult result = RunWithDrivers("null", "-headless", kEndAfterASecond);
    unsetenv("LD_LIBRARY_PATH");
    fs::remove_all(libs);
    EXPECT_EQ(result.exitCode, 0) << result.log;
    EXPECT_TRUE(ReportedOnceBySoundsOrAFrame(result.log, "ALUT Error : libalut.so.0 has no function alutExit\n"));
    EXPECT_EQ(result.log.find("ALUT Error", result.log.find("ALUT Error") + 1), std::string::npos) << "said more than once";
    EXPECT_NE(result.log.find("Audio_Load()\n"), std::string::npos) << result.log;
}

// The sound libraries are not part of the program's start: a run with "-noaudio" never loads
// them; a run with sound loads them for its device.
TEST(AudioProcessTest, TheSoundLibrariesAreLoadedOnlyByRunsThatPlaySound)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* options;
        bool loaded;
    };
    const Case cases[] = {{"-headless -noaudio", false}, {"-headless", true}};
    for (const Case& c : cases) {
        const fs::path traces = fs::path(::testing::TempDir()) / ("audio_process_trace_" + std::to_string(getpid()));
        fs::remove_all(traces);
        fs::create_directories(traces);
        setenv("LD_DEBUG", "files", 1);
        setenv("LD_DEBUG_OUTPUT", (traces / "trace").c_str(), 1);
        const runner_test::ProcessResult result = RunWithDrivers("null", c.options);
        unsetenv("LD_DEBUG");
        unsetenv("LD_DEBUG_OUTPUT");
        std::string trace;
        for (const fs::directory_entry& entry : fs::directory_iterator(traces)) trace += runner_test::ReadFileText(entry.path());
        fs::remove_all(traces);
        EXPECT_EQ(result.exitCode, 0) << c.options << "\n" << result.log;
        ASSERT_NE(trace.find("calling init: "), std::string::npos) << "no loader trace was written";
        EXPECT_EQ(trace.find("libopenal.so.1") != std::string::npos, c.loaded) << c.options;
        EXPECT_EQ(trace.find("libalut.so.0") != std::string::npos, c.loaded) << c.options;
    }
}

// The script plays the sound, asks about the voice and prints each answer: the voice plays and is
// named after its sound; with "-noaudio" every audio built-in leaves the result the interpreter
// prepared (0): no "<undefined>" name, no -1 length, no 1 from audio_system.
const char* const kPlayAndAsk = R"(
    push.i.e 1
    conv.i.v
    push.i.e 1
    conv.i.v
    push.i.e 0
    conv.i.v
    call.i audio_play_sound 3
    pop.v.v global.voice
    push.s "answers:"
    conv.s.v
    call.i show_debug_message 1
    popz.v
    push.g.v voice
    call.i audio_exists 1
    call.i show_debug_message 1
    popz.v
    push.g.v voice
    call.i audio_is_playing 1
    call.i show_debug_message 1
    popz.v
    push.g.v voice
    call.i audio_get_name 1
    call.i show_debug_message 1
    popz.v
    push.i.e 0
    conv.i.v
    call.i audio_sound_length 1
    call.i show_debug_message 1
    popz.v
    call.i audio_system 0
    call.i show_debug_message 1
    popz.v
    call.i game_end 0
    popz.v
    exit.i
)";

TEST(AudioProcessTest, AScriptPlaysASoundThroughTheBuiltinsAndWithoutAudioEveryAnswerStaysAsPrepared)
{
    runner_test::ProcessResult result = RunWithDrivers("null", "-headless", kPlayAndAsk);
    EXPECT_EQ(result.exitCode, 0) << result.log;
    EXPECT_NE(result.output.find("answers:\n1\n1\nsnd_tone\n0.10\n1\n"), std::string::npos) << result.output;

    result = RunWithDrivers("null", "-headless -noaudio", kPlayAndAsk);
    EXPECT_EQ(result.exitCode, 0) << result.log;
    EXPECT_NE(result.output.find("answers:\n0\n0\n0\n0\n0\n"),
              std::string::npos)
        << result.output;
}

}  // namespace
