#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "audio/audio_device.h"
#include "container_builder.h"
#include "core/crt_random.h"
#include "graphics/graphics_device.h"
#include "graphics/null/null_graphics_device.h"
#include "platform/environment.h"
#include "runner/app/game_preparation.h"
#include "runner/load/prepare_game.h"
#include "runner/load/runner_load_game.h"
#include "runner/app/runner_main.h"
#include "runner/app/startup.h"
#include "runner/input/virtual_buttons.h"
#include "runner_test_support.h"
#include "runner/load/load_state.h"
#include "runner/runner_process.h"

namespace {

namespace fs = std::filesystem;
using runner_test::ReadFileText;
using runner_test::Quoted;
using runner_test::WriteFileBytes;
using container_builder::ContainerBuilder;
using container_builder::Gen8Fields;
using container_builder::WriteGen8;
using runner_test::ConsoleCapture;
using runner_test::RunnerStateScope;
using Bytes = std::vector<uint8_t>;

const std::string kBanner =
    "\n***************************************\n*     Qumo Games Runner v1.0(999)[r32908]    *\n"
    "***************************************\t \n";
const std::string kRegistrars =
    "HighScore..Game..Math..Graphic..Action..File..Resource..Interaction..3D..Particle..Misc..DS..Sound..Physics.."
    "Gamepad..Buffers..Networking..Shaders..InitPushFunctions...Qumo..Fini\n";

Bytes ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes SmallGame(uint32_t steamAppId = 0)
{
    ContainerBuilder b;
    Gen8Fields fields;
    fields.steamAppId = steamAppId;
    WriteGen8(b.Chunk("GEN8"), fields);
    b.Chunk("OPTN").U32(0x80000000u).U32(2).U64(0x10).Zeros(44).U32(1).TextRef("gel_speed").TextRef("3");
    return b.Finish();
}

std::string ChunkLine(const Bytes& bytes, const char* tag)
{
    const size_t payload = ContainerBuilder::PayloadOffset(bytes, tag);
    return std::string("Process Chunk: ") + tag + "   " + std::to_string(ContainerBuilder::Get(bytes, payload - 4)) + "\n";
}

struct RunResult {
    int exitCode = -1;
    std::string log;   // what DebugConsole and ReleaseConsole wrote
};

// Runs the built runner program in a folder of its own, headless, with both consoles logged, on
// OpenAL's null driver, so the log is the same whether or not the machine has sound hardware.
class StartUpProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path built = runner_test::BuiltRunner();
        ASSERT_TRUE(fs::exists(built)) << built;
        root = fs::path(::testing::TempDir()) / ("startup_test_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "bin");
        fs::create_directories(root / "game");
        program = root / "bin" / "runner";
        fs::copy_file(built, program);
    }
    void TearDown() override { fs::remove_all(root); }

    // `environment`: further NAME=value words for the program's environment.
    RunResult Run(const std::string& arguments, const std::string& environment = "")
    {
        const fs::path log = root / "log.txt";
        fs::remove(log);
        const std::string command = "cd " + Quoted(root / "game") + " && env -u DISPLAY -u WAYLAND_DISPLAY ALSOFT_DRIVERS=null " +
                                    environment + " " + Quoted(program) + " -headless -debugoutput " + Quoted(log) + " -output " +
                                    Quoted(log) + " " + arguments + " > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        RunResult result;
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        result.log = ReadFileText(log);
        return result;
    }

    fs::path root, program;
};

TEST_F(StartUpProcessTest, NormalStartPrintsEveryStepInOrderFromTheBannerToRunStart)
{
    const Bytes game = SmallGame();
    WriteFileBytes(root / "game" / "gel.win", game);
    const std::string ini = "[Windows]\nSleepMargin=20\n";
    std::ofstream(root / "game" / "options.ini") << ini;
    const std::string path = (root / "game" / "gel.win").string();
    const std::string iniPath = (root / "game" / "options.ini").string();

    const fs::path data = root / "data";
    const RunResult result = Run("-game gel.win", "XDG_DATA_HOME=" + Quoted(data));
    // The header's first room (2) does not exist: a fatal error, and the process fails.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.log.find("Unexisting room number: 2"), std::string::npos) << result.log;
    const std::string rule = std::string(73, '#') + "\n";
    const std::string expected =
        kBanner + "RunnerLoadGame: " + path + "\nRunnerLoadGame() - " + path + "\n" + rule +
        "####!!!!$$$$$$ pwd - " + (root / "game").string() + "/\n" + rule + "Checking if INIFile " + iniPath +
        " Exists\n" + iniPath + " file contents: " + ini + "\nReading File " + path + "\nLoaded File " + path + "(" +
        std::to_string(game.size()) + ")\nIFF wad found\nGet Resolution\nGet Header Information\nInitKSLFunctions\n" +
        kRegistrars +
        "ID_STRG\nSavePrePend = " + (data / "gelshape").string() +
        "/\nCreate Window\nInit Graphics\nGR_D3D_Init()\nBackground_InitTextures()\nSprite_InitTextures()\n"
        "Font_InitTextures()\nIO Init\nProcess Messages\nSplash!\nStart Frame\nPart Create Textures\n"
        "Debug Init Remote Interface\nVM Init\nCreate Score Form\nCreate Load Form\nCreate Error Form\nDo The Work\n"
        "LoadGameData()\ninitialise everything!\n" +
        ChunkLine(game, "GEN8") + ChunkLine(game, "OPTN") + ChunkLine(game, "STRG") +
        "PrepareGame()\nExtension_Prepare() \nCode_Constant_Prepare() \nScript_Prepare() \nTimeLine_Prepare() \n"
        "Object_Prepare() \nPreparing 0 objects:\nRoom_Prepare() \nSound_Prepare() \nInitGraphics() \nFinished PrepareGame() \nRun_Start\n";
    ASSERT_GE(result.log.size(), expected.size());
    EXPECT_EQ(result.log.substr(0, expected.size()), expected);
    // A game without rooms enters the main loop, stops at its first frame and prints the run's
    // frame statistics at shut-down: with fewer than 102 frames, the start values.
    const std::string dashes = std::string(63, '-') + "\n";
    const std::string tail = "**********************************.\nEntering main loop.\n**********************************.\n" +
                             dashes + "minFPS, maxFPS, avgFPS\n2147483647, -2147483648, 30\n" + dashes;
    ASSERT_GE(result.log.size(), tail.size());
    EXPECT_EQ(result.log.substr(result.log.size() - tail.size()), tail);
}

// A game that carries a Steam application id on a machine without the Steam client library: the id
// is written beside the program, the link takes the not-available road before the window exists,
// and the game starts as it would without an id.
TEST_F(StartUpProcessTest, AGameWithASteamIdRunsOnWithoutTheClientLibrary)
{
    WriteFileBytes(root / "game" / "gel.win", SmallGame(4242));
    const fs::path data = root / "data";
    const RunResult result = Run("-game gel.win", "XDG_DATA_HOME=" + Quoted(data));
    EXPECT_EQ(result.exitCode, 1);   // the header's first room does not exist, as above
    const std::string idFile = (root / "bin" / "steam_appid.txt").string();
    EXPECT_EQ(ReadFileText(idFile), "4242");
    const std::string start = "ID_STRG\nSavePrePend = " + (data / "gelshape").string() + "/\nsteamfile:" + idFile + "\nSteam_Init\nERROR: Failed to load libsteam_api.so error ";
    const std::string end = "Failed LoadSteamLib() call: Error loading libsteam_api.so\n"
                            "SteamInit failed: Error loading libsteam_api.so\nCreate Window\n";
    const size_t at = result.log.find(start);
    ASSERT_NE(at, std::string::npos) << result.log;
    EXPECT_NE(result.log.find(end, at), std::string::npos) << result.log;
    EXPECT_NE(result.log.find("Run_Start\n"), std::string::npos) << result.log;
    EXPECT_EQ(result.log.find("Steam_Shutdown"), std::string::npos);
}

// A headless run has no window: it starts, prepares the game and reads its pads without loading the
// window library (SDL2 and the fifty libraries it brings).
TEST_F(StartUpProcessTest, AHeadlessRunGoesThroughStartUpWithoutLoadingTheWindowLibrary)
{
    WriteFileBytes(root / "game" / "gel.win", SmallGame());
    // The dynamic loader writes what it loads and initialises to trace.<process id>.
    const RunResult result = Run("-game gel.win", "LD_DEBUG=files LD_DEBUG_OUTPUT=" + Quoted(root / "trace"));
    EXPECT_EQ(result.exitCode, 1);   // the header's first room does not exist, as above
    EXPECT_NE(result.log.find("Run_Start\n"), std::string::npos) << result.log;
    std::string trace;
    for (const fs::directory_entry& entry : fs::directory_iterator(root))
        if (entry.path().filename().string().rfind("trace.", 0) == 0) trace += ReadFileText(entry.path());
    std::vector<std::string> initialised;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);)
        if (line.find("calling init: ") != std::string::npos) initialised.push_back(line);
    ASSERT_FALSE(initialised.empty()) << "no loader trace was written";
    bool libc = false;
    for (const std::string& line : initialised) {
        libc = libc || line.find("/libc.so.6") != std::string::npos;
        EXPECT_EQ(line.find("libSDL2"), std::string::npos) << line;
    }
    EXPECT_TRUE(libc) << trace;
}

// With a display but no usable window library the game draws offscreen, and the console says why,
// once for the window and once for the pads. A copy of zlib stands in for SDL2 here: it loads, but
// has none of SDL's functions.
TEST_F(StartUpProcessTest, AMissingWindowLibraryIsReportedForTheWindowAndThePads)
{
    WriteFileBytes(root / "game" / "gel.win", SmallGame());
    fs::create_directories(root / "libs");
    fs::path zlib;
    for (const char* folder : {"/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/lib64", "/usr/lib64"})
        if (fs::exists(fs::path(folder) / "libz.so.1")) zlib = fs::path(folder) / "libz.so.1";
    ASSERT_FALSE(zlib.empty()) << "no libz.so.1 to stand in for SDL2";
    fs::copy_file(zlib, root / "libs" / "libSDL2-2.0.so.0");

    const fs::path log = root / "log.txt";
    const std::string command = "cd " + Quoted(root / "game") + " && env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                "DISPLAY=:4093 ALSOFT_DRIVERS=null LD_LIBRARY_PATH=" + Quoted(root / "libs") + " " +
                                Quoted(program) + " -noerrors -debugoutput " + Quoted(log) + " -output " +
                                Quoted(log) + " -game gel.win > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);   // the header's first room does not exist, as above
    const std::string text = ReadFileText(log);
    const std::string reason = "libSDL2-2.0.so.0 has no function SDL_CaptureMouse\n";
    const size_t window = text.find("Create Window\nFailed to create mainwindow: " + reason);
    ASSERT_NE(window, std::string::npos) << text;
    const size_t pads = text.find("Gamepads cannot be read: " + reason);
    ASSERT_NE(pads, std::string::npos) << text;
    EXPECT_LT(window, pads);
    EXPECT_EQ(text.find("Gamepads cannot be read", pads + 1), std::string::npos) << "said more than once";
    EXPECT_NE(text.find("Run_Start\n"), std::string::npos) << text;
}

TEST_F(StartUpProcessTest, BrokenContainersStopTheStartWithTheirMessageAndExitCode1)
{
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<std::string> lines;   // each must appear, in this order
    };
    ContainerBuilder unknown;
    unknown.Chunk("GEN8");
    WriteGen8(unknown, Gen8Fields{});
    unknown.Chunk("QQQQ").U32(0);
    ContainerBuilder header;
    WriteGen8(header.Chunk("GEN8"), Gen8Fields{});
    const std::vector<Case> cases = {
        {"unknown chunk", unknown.Finish(), {"Process Chunk: QQQQ   4\n", "unknown Chunk QQQQ:", "Failed to load the game\n"}},
        {"FORM size one short", header.Finish(-1), {"Get Resolution\n", "does not match its FORM size", "Failed to load the game\n"}},
        {"FORM size one long", header.Finish(+1), {"Get Resolution\n", "does not match its FORM size", "Failed to load the game\n"}},
    };
    for (const Case& c : cases) {
        WriteFileBytes(root / "game" / "gel.win", c.bytes);
        const RunResult result = Run("-game gel.win");
        EXPECT_EQ(result.exitCode, 1) << c.name;
        size_t at = 0;
        for (const std::string& line : c.lines) {
            at = result.log.find(line, at);
            EXPECT_NE(at, std::string::npos) << c.name << ": " << line << "\n" << result.log;
        }
        if (std::string(c.name) != "unknown chunk") {
            EXPECT_EQ(result.log.find("Create Window"), std::string::npos) << c.name << ": no window for data that is cut short";
        }
        EXPECT_EQ(result.log.find("PrepareGame()"), std::string::npos) << c.name;
        EXPECT_EQ(result.log.find("Run_Start"), std::string::npos) << c.name;
        // The pass still shuts down in its fixed order, the run's frame statistics included.
        const std::string dashes = std::string(63, '-') + "\n";
        const std::string stats = dashes + "minFPS, maxFPS, avgFPS\n2147483647, -2147483648, 30\n" + dashes;
        EXPECT_TRUE(result.log.ends_with(stats)) << c.name << "\n" << result.log;
    }
}

TEST_F(StartUpProcessTest, FileThatIsNoContainerEndsLikeAMissingGame)
{
    std::ofstream(root / "game" / "notes.txt") << "just some text, no game data";
    const RunResult result = Run("-game notes.txt");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.log.find("Loaded File "), std::string::npos);
    EXPECT_EQ(result.log.find("IFF wad found"), std::string::npos);
    EXPECT_EQ(result.log.find("Get Resolution"), std::string::npos);
}

TEST_F(StartUpProcessTest, UnreadableGameFileIsReportedAndEndsWithCode1)
{
    fs::create_directories(root / "game" / "folder.win");
    const RunResult result = Run("-game folder.win");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.log.find("FAILED to load File " + (root / "game" / "folder.win").string() + "\n"),
              std::string::npos)
        << result.log;
}

// In-process runs of the whole pass happen in a child, so that the pass's globals stay there.
int RunMain(std::vector<std::string> arguments, const GameLinkRecord* link = nullptr)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return Runner_Main(int(arguments.size()), argv.data(), link);
}

class FailingAudio final : public AudioDevice {
public:
    const char* Name() const override { return "failing"; }
    bool InitHardware() override { return false; }
    void StopHardware() override {}
    bool HardwareRunning() const override { return false; }
};

// A device that notes how long the console log was when its opening was started, and fails to open.
// Like a real device, it lets an opening started go on: later requests change nothing.
class OpeningNotedAudio final : public AudioDevice {
public:
    OpeningNotedAudio(fs::path log, fs::path note) : log(std::move(log)), note(std::move(note)) {}
    const char* Name() const override { return "noted"; }
    void OpenAhead() override
    {
        if (opening) return;
        opening = true;
        std::error_code error;
        const auto size = fs::file_size(log, error);
        std::ofstream(note, std::ios::app) << (error ? 0 : size) << "\n";
    }
    bool InitHardware() override { return false; }
    void StopHardware() override {}
    bool HardwareRunning() const override { return false; }

private:
    fs::path log, note;
    bool opening = false;
};

class FailingGraphics final : public NullGraphicsDevice {
public:
    const char* Name() const override { return "failing"; }
    bool Init(const DevicePresentation&) override { return false; }
    void Quit() override {}
    bool IsInitialised() const override { return false; }
    bool BeginFrame() override { return false; }
    void EndFrame(bool) override {}
};

class StartUpInProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Earlier tests of this program can leave threads running (the sound device's opening goes
        // on by itself after a run that ends first); a child forked from here would find their
        // objects without the threads, so each child runs its test alone in a fresh process. That
        // process runs this set-up again, so the folder is named after the test, not the process.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        dir = fs::path(::testing::TempDir()) /
              ("startup_inproc_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteFileBytes(dir / "gel.win", SmallGame());
        log = dir / "log.txt";
    }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<std::string> Arguments(const std::string& extra = "")
    {
        std::vector<std::string> arguments = {"runner", "-headless", "-debugoutput", log.string(), "-output",
                                              log.string(), "-game", (dir / "gel.win").string()};
        if (!extra.empty()) arguments.push_back(extra);
        return arguments;
    }
    fs::path dir, log;
};

TEST_F(StartUpInProcessTest, FailingSoundPreparationShowsItsMessageAndTheProcessFails)
{
    EXPECT_EXIT(
        {
            FailingAudio audio;
            Audio_Device.Install(&audio);
            std::exit(RunMain(Arguments()));
        },
        ::testing::ExitedWithCode(1), "");
    const std::string text = ReadFileText(log);
    EXPECT_NE(text.find("Sound_Prepare() \nFailed to prepare the sounds.\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("InitGraphics() "), std::string::npos);
    EXPECT_EQ(text.find("Run_Start"), std::string::npos);
}

// Runs a pass whose sound device fails to open, on one CPU or on all the process may use; the
// console log's length when the device's opening was started.
size_t ConsoleLengthAtOpening(const fs::path& dir, const fs::path& log, const std::vector<std::string>& arguments,
                              bool oneCpu)
{
    const fs::path note = dir / "opening.txt";
    EXPECT_EXIT(
        {
            if (oneCpu) {
                cpu_set_t allowed;
                cpu_set_t one;
                CPU_ZERO(&one);
                if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) std::exit(3);
                for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
                    if (CPU_ISSET(cpu, &allowed)) {
                        CPU_SET(cpu, &one);
                        break;
                    }
                if (sched_setaffinity(0, sizeof one, &one) != 0) std::exit(3);
            }
            OpeningNotedAudio audio(log, note);
            Audio_Device.Install(&audio);
            std::exit(RunMain(arguments));
        },
        ::testing::ExitedWithCode(1), "");   // the device does not open
    const std::string noted = ReadFileText(note);
    return noted.empty() ? std::string::npos : std::stoul(noted);
}

// A process that may run on one CPU only starts the opening at the sounds' step, so that the start
// before it does not share its CPU with the opening's work.
TEST_F(StartUpInProcessTest, OnOneCpuTheSoundDeviceStartsOpeningAtTheSoundsStep)
{
    const size_t at = ConsoleLengthAtOpening(dir, log, Arguments(), true);
    const std::string text = ReadFileText(log);
    const std::string step = "Sound_Prepare() \n";
    ASSERT_NE(text.find(step), std::string::npos) << text;
    EXPECT_EQ(at, text.find(step) + step.size()) << text;
    // The failure ends the start; the pass's shut-down then prints the run's frame statistics.
    const std::string dashes = std::string(63, '-') + "\n";
    EXPECT_EQ(text.substr(text.find(step) + step.size()),
              "Failed to prepare the sounds.\n" + dashes + "minFPS, maxFPS, avgFPS\n2147483647, -2147483648, 30\n" + dashes)
        << text;
}

// With several CPUs the opening runs beside the whole start: it starts before the start's first line.
TEST_F(StartUpInProcessTest, WithSeveralCpusTheSoundDeviceStartsOpeningBeforeTheStart)
{
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    if (CPU_COUNT(&allowed) < 2) GTEST_SKIP() << "this process may run on one CPU only";
    EXPECT_EQ(ConsoleLengthAtOpening(dir, log, Arguments(), false), 0u);
    const std::string text = ReadFileText(log);
    EXPECT_EQ(text.rfind("\n***************************************\n", 0), 0u) << text;
    EXPECT_NE(text.find("Sound_Prepare() \nFailed to prepare the sounds.\n"), std::string::npos) << text;
}

TEST_F(StartUpInProcessTest, NoAudioSkipsTheSoundHardware)
{
    EXPECT_EXIT(
        {
            FailingAudio audio;
            Audio_Device.Install(&audio);
            std::exit(RunMain(Arguments("-noaudio")));
        },
        ::testing::ExitedWithCode(1), "");   // the game has no first room
    const std::string text = ReadFileText(log);
    EXPECT_EQ(text.find("Failed to prepare the sounds."), std::string::npos) << text;
    EXPECT_NE(text.find("Run_Start\n"), std::string::npos) << text;
}

// A device that cannot be made says why, as a box (printed in a headless run), and ends the
// process with -1 at its step.
TEST_F(StartUpInProcessTest, FailingGraphicsDeviceSaysWhyAndEndsTheProcessAtItsStep)
{
    EXPECT_EXIT(
        {
            FailingGraphics graphics;
            Graphics_Device.Install(&graphics);
            std::exit(RunMain(Arguments()));
        },
        ::testing::ExitedWithCode(255),
        "Failed to create Direct3D Device\\. Please check that your drivers are up-to-date\\. Alternatively try "
        "switching your computer to a lower resolution to reduce graphics memory requirements\\.");
    const std::string text = ReadFileText(log);
    const std::string tail = "Create Window\nInit Graphics\nGR_D3D_Init()\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
}

TEST_F(StartUpInProcessTest, CommandLineSleepMarginWinsOverOptionsBesideTheGame)
{
    std::ofstream(dir / "options.ini") << "[Windows]\nSleepMargin=20\nCreateTexturesOnDemand=1\n";
    EXPECT_EXIT(
        {
            std::vector<std::string> arguments = Arguments("-sleepmargin");
            arguments.push_back("4");
            const int code = RunMain(arguments);
            const bool read = g_RunnerOptions.createTexturesOnDemand;
            // Code 1: the game ran and ended on its missing first room.
            std::exit(code == 1 && read && g_RunnerOptions.sleepMarginMs == 4 ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

// options.ini beside the game gives the virtual buttons their keys during start-up, and the input
// layer's own start keeps them.
TEST_F(StartUpInProcessTest, OptionsBesideTheGameGiveTheVirtualButtonsTheirKeys)
{
    std::ofstream(dir / "options.ini") << "[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=2\nTEXTURE=pad\n"
                                          "[IO_BUTTON_0]\nX=3\nW=5\nKEY=VK_SPACE\n[IO_BUTTON_1]\nKEY=Q\n";
    EXPECT_EXIT(
        {
            g_RunnerOptions.gameDataPath = (dir / "gel.win").string();
            g_RunnerOptions.headless = true;
            g_RunnerOptions.noAudio = true;
            Runner_InitSubsystems();
            if (!Runner_StartUp(nullptr)) std::_Exit(2);
            const VirtualButton* buttons = IO_VirtualButtons();
            const bool read = buttons != nullptr && std::strcmp(IO_VirtualButtonTexture(), "pad") == 0 &&
                              buttons[0].flags == VirtualButtonFlag::InUse && buttons[0].key == 32 &&
                              buttons[0].right == 8 && buttons[1].key == 'Q' && buttons[2].flags == 0;
            std::_Exit(read ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(StartUpInProcessTest, EmbeddedContainerIsCopiedAndReadBesideTheProgram)
{
    static const Bytes game = SmallGame();
    EXPECT_EXIT(
        {
            GameLinkRecord link;
            link.container = game.data();
            link.containerSize = game.size();
            std::exit(RunMain({"runner", "-headless", "-debugoutput", log.string()}, &link));
        },
        ::testing::ExitedWithCode(1), "");   // the game has no first room
    const std::string text = ReadFileText(log);
    const std::string program = Platform_ExecutablePath();
    const std::string folder = fs::path(program).parent_path().string();
    EXPECT_NE(text.find("Checking if INIFile " + folder + "/options.ini Exists\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Reading File " + program + "\nIFF wad found\n"), std::string::npos) << text;
    EXPECT_NE(text.find(ChunkLine(game, "OPTN")), std::string::npos);
    EXPECT_NE(text.find("Run_Start\n"), std::string::npos);
}

class LoadGameTest : public StartUpInProcessTest {
protected:
    RunnerStateScope state;
    ConsoleCapture console;
};

TEST_F(LoadGameTest, EmbeddedContainerGoesIntoAPrivateWritableCopy)
{
    const Bytes game = SmallGame();
    GameLinkRecord link;
    link.container = game.data();
    link.containerSize = game.size();
    ASSERT_TRUE(RunnerLoadGame(&link));
    ASSERT_NE(LoadState_Get().gameData.bytes, nullptr);
    EXPECT_NE(LoadState_Get().gameData.bytes, game.data());
    ASSERT_EQ(LoadState_Get().gameData.size, game.size());
    EXPECT_EQ(std::memcmp(LoadState_Get().gameData.bytes, game.data(), game.size()), 0);
    EXPECT_TRUE(MemoryManager::IsAllocated(LoadState_Get().gameData.bytes)) << "through the memory manager";
}

// A container file is mapped privately: the loaders may write into its bytes, and the file stays
// as it was.
TEST_F(LoadGameTest, ContainerFileIsMappedPrivatelyAndWritesNeverReachTheFile)
{
    const Bytes game = ReadBytes(dir / "gel.win");
    g_RunnerOptions.gameDataPath = (dir / "gel.win").string();
    ASSERT_TRUE(RunnerLoadGame(nullptr));
    GameData& data = LoadState_Get().gameData;
    ASSERT_NE(data.bytes, nullptr);
    EXPECT_TRUE(data.Mapped());
    EXPECT_FALSE(MemoryManager::IsAllocated(data.bytes)) << "not a memory-manager block";
    ASSERT_EQ(data.size, game.size());
    EXPECT_EQ(std::memcmp(data.bytes, game.data(), game.size()), 0);
    for (size_t i = 0; i < data.size; i += 7) data.bytes[i] ^= 0x5A;
    EXPECT_EQ(data.bytes[7], game[7] ^ 0x5A);
    Runner_FreeGameData();
    EXPECT_EQ(LoadState_Get().gameData.bytes, nullptr);
    EXPECT_FALSE(LoadState_Get().gameData.Mapped());
    EXPECT_EQ(ReadBytes(dir / "gel.win"), game);

    // A block adopted after a mapping releases the mapping and is a block again.
    ASSERT_TRUE(RunnerLoadGame(nullptr));
    auto* block = static_cast<uint8_t*>(MemAlloc(game.size()));
    std::memcpy(block, game.data(), game.size());
    GameData_Adopt(block, game.size());
    EXPECT_FALSE(LoadState_Get().gameData.Mapped());
    EXPECT_EQ(LoadState_Get().gameData.bytes, block);
}

TEST_F(LoadGameTest, DebugSideFileBesideTheGameIsWalkedAndItsListsKept)
{
    ContainerBuilder side;
    side.Chunk("DBGI").U32(2).U32(0).U32(0);
    side.Chunk("SCPT").U32(1).U32(0);
    side.Chunk("INST").U32(3).U32(1).U32(2).U32(3);
    side.Chunk("JUNK").U32(9);
    const Bytes sideBytes = side.Finish();
    WriteFileBytes(dir / "gel.qmdebug", sideBytes);
    g_RunnerOptions.gameDataPath = (dir / "gel.win").string();

    ASSERT_TRUE(RunnerLoadGame(nullptr));
    EXPECT_EQ(LoadState_Get().gameData.debugInfoPath, (dir / "gel.qmdebug").string());
    EXPECT_TRUE(console.Contains("Process Chunk: DBGI   12\nProcess Chunk: SCPT   8\nProcess Chunk: INST   16\n"
                                 "Process Chunk: JUNK   4\nReading File "));
    EXPECT_EQ(LoadState_Get().gameData.debugCodeInfoList.count, 2u);
    EXPECT_EQ(LoadState_Get().gameData.debugScriptTextList.count, 1u);
    EXPECT_EQ(LoadState_Get().gameData.debugInstanceList.count, 3u);
    EXPECT_EQ(LoadState_Get().gameData.debugInstanceList.firstEntry, ContainerBuilder::PayloadOffset(sideBytes, "INST") + 4);
}

TEST_F(LoadGameTest, SideFileAndOptionsAreNamedAfterTheGameFile)
{
    fs::create_directories(dir / "v1.2");
    WriteFileBytes(dir / "v1.2" / "game", SmallGame());
    g_RunnerOptions.gameDataPath = (dir / "v1.2" / "game").string();
    ASSERT_TRUE(RunnerLoadGame(nullptr));
    EXPECT_EQ(LoadState_Get().gameData.optionsIniPath, (dir / "v1.2" / "options.ini").string());
    EXPECT_EQ(LoadState_Get().gameData.debugInfoPath, "") << "a dot in a folder name is no extension";
    EXPECT_TRUE(console.Contains("!!!!No INI File " + (dir / "v1.2" / "options.ini").string() + "\n"));
}

// Preparation steps that all succeed but the one named; each records that it ran.
class StepsFailingAt final : public AssetPreparation {
public:
    explicit StepsFailingAt(std::string failing) : m_failing(std::move(failing)) { AssetSteps.Install(this); }
    ~StepsFailingAt() override { AssetSteps.Install(nullptr); }
    bool Extensions() override { return Run("extensions"); }
    bool Constants() override { return Run("constants"); }
    bool Scripts() override { return Run("scripts"); }
    bool Timelines() override { return Run("timelines"); }
    bool Objects() override { return Run("objects"); }
    void Rooms() override { Run("rooms"); }
    bool Sounds() override { return Run("sounds"); }
    void AudioGroups() override { Run("audio groups"); }

    std::vector<std::string> ran;

private:
    bool Run(const char* step)
    {
        ran.push_back(step);
        return m_failing != step;
    }
    std::string m_failing;
};

TEST_F(LoadGameTest, EachFailingPreparationStepShowsItsMessageAndStopsThere)
{
    struct Case {
        const char* step;
        const char* printed;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"extensions", "Extension_Prepare() \n", "Failed to prepare extension packages.\n"},
        {"constants", "Code_Constant_Prepare() \n", "Failed to define the constants.\n"},
        {"scripts", "Script_Prepare() \n", "Failed to compile the scripts.\n"},
        {"timelines", "TimeLine_Prepare() \n", "Failed to compile the actions in the time lines.\n"},
        {"objects", "Object_Prepare() \n", "Failed to compile the actions in the objects.\n"},
        {"sounds", "Sound_Prepare() \n", "Failed to prepare the sounds.\n"},
    };
    for (const Case& c : cases) {
        StepsFailingAt steps(c.step);
        console.Clear();
        EXPECT_FALSE(Runner_PrepareAssets()) << c.printed;
        const std::string& text = console.Text();
        EXPECT_TRUE(text.ends_with(std::string(c.printed) + c.message)) << text;
        EXPECT_EQ(text.find("Finished PrepareGame()"), std::string::npos);
        EXPECT_EQ(steps.ran.back(), c.step) << "no step after the failing one runs";
    }
    StepsFailingAt none("");
    console.Clear();
    EXPECT_TRUE(Runner_PrepareAssets());
    EXPECT_TRUE(console.Text().ends_with("Room_Prepare() \nSound_Prepare() \nInitGraphics() \nFinished PrepareGame() \n"));
    EXPECT_EQ(none.ran, (std::vector<std::string>{"extensions", "constants", "scripts", "timelines", "objects", "rooms",
                                                  "sounds", "audio groups"}));
}

TEST_F(LoadGameTest, PrepareGameSeedsTheRunTimeLibraryGeneratorTheSameWayEveryTime)
{
    // The library's generator is an LCG with 15-bit results; seed 1 gives its well-known start.
    CrtRandom_Seed(1);
    EXPECT_EQ(CrtRandom_Next(), 41);
    EXPECT_EQ(CrtRandom_Next(), 18467);
    EXPECT_EQ(CrtRandom_Next(), 6334);

    std::vector<int32_t> first, second;
    for (std::vector<int32_t>* run : {&first, &second}) {
        runner_test::UseContainer({'F', 'O', 'R', 'M', 0, 0, 0, 0});
        CrtRandom_Next();
        ASSERT_TRUE(PrepareGame());
        for (int i = 0; i < 4; ++i) run->push_back(CrtRandom_Next());
    }
    EXPECT_EQ(first, second);
    CrtRandom_Seed(2101988);
    for (int32_t value : first) EXPECT_EQ(CrtRandom_Next(), value);
}

}  // namespace
