// The game's sounds beyond its container, on the loopback device: the music audio group's file,
// written beside the container, loads on request and only then plays; the sound streamed from its
// own file beside the game plays.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "audio/audio_device.h"
#include "audio/audio_system.h"
#include "audio/openal/loopback_device.h"
#include "core/builtin_registry.h"
#include "core/current_builtin.h"
#include "core/runner_options.h"
#include "core/value.h"
#include "platform/environment.h"
#include "runner/app/runner_main.h"
#include "runner/app/startup.h"
#include "runner/load/game_link_record.h"

namespace {

namespace fs = std::filesystem;

const fs::path kBuild = fs::path(Platform_ExecutablePath()).parent_path().parent_path();

// A built-in row run as scripts run it; its result as a number.
double Call(const char* name, std::vector<double> arguments)
{
    int32_t id = -1;
    if (!Code_Function_IdFromName(name, id)) std::_Exit(10);
    const BuiltinFunction* row = Code_Function_Row(id);
    std::vector<ScriptValue> values;
    for (double a : arguments) values.push_back(ScriptValue::MakeReal(a));
    ScriptValue result = ScriptValue::MakeUndefined();
    row->handler(result, nullptr, nullptr, int32_t(values.size()), values.data());
    double number = -1000.0;   // a result that is no number
    if (result.Is(ValueKind::Real) || result.Is(ValueKind::Bool)) number = result.real;
    if (result.Is(ValueKind::Int32)) number = result.i32;
    if (result.Is(ValueKind::Int64)) number = double(result.i64);
    result.Release();
    return number;
}

double Rms(const std::vector<float>& samples)
{
    double sum = 0;
    for (float s : samples) sum += double(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
}

// The level of the next tenth of a second, with the audio system ticked first, for at most `wait`
// until it is above `least`.
double LevelWithin(LoopbackAudioDevice& device, std::chrono::seconds wait, double least)
{
    const auto end = std::chrono::steady_clock::now() + wait;
    double level = 0;
    do {
        Audio_Tick();
        level = Rms(device.Render(4410));
        if (level > least) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return level;
}

// Ticks the audio system until the music group's loaded state is `loaded` (at most a minute).
bool WaitForGroup(double loaded)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Call("audio_group_is_loaded", {1}) != loaded) {
        if (std::chrono::steady_clock::now() > end) return false;
        Audio_Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// In the child process: starts the game on the container file as the program starts (no display,
// not headless) and plays; the bits of what failed. The first room's save object asks for the music
// group at once; the test unloads it to see a sound of it refused, then loads it again.
int PlayTheGamesSounds(const fs::path& container)
{
    LoopbackAudioDevice device;
    g_RunnerOptions.headless = false;
    if (!Runner_InitSubsystems()) return 1 << 12;
    Audio_Device.Install(&device);
    g_RunnerOptions.gameDataPath = container.string();
    GameLinkRecord link = *CompiledGame_LinkRecord();
    link.container = nullptr;
    link.containerSize = 0;
    if (!Runner_StartUp(&link)) return 1 << 13;
    const double jazz = 123, streamed = 135;   // snd_acapella_jazz (group 1), snd_trianglecompletion
    int failures = 0;
    if (!WaitForGroup(1)) failures |= 1;   // the game's own request found the group's file
    if (Call("audio_group_unload", {1}) != 1 || !WaitForGroup(0)) failures |= 2;
    if (Call("audio_play_sound", {jazz, 0, 0}) >= 0) failures |= 4;   // refused while its group is not loaded
    if (LevelWithin(device, std::chrono::seconds(0), 0.0) > 1e-4) failures |= 8;
    if (Call("audio_group_load", {1}) != 1 || !WaitForGroup(1)) failures |= 16;
    if (Call("audio_play_sound", {jazz, 0, 0}) < 0) failures |= 32;
    if (LevelWithin(device, std::chrono::seconds(10), 0.05) <= 0.05) failures |= 64;
    Call("audio_stop_all", {});
    LevelWithin(device, std::chrono::seconds(0), 0.0);
    if (LevelWithin(device, std::chrono::seconds(0), 0.0) > 1e-4) failures |= 128;
    if (Call("audio_play_sound", {streamed, 0, 0}) < 0) failures |= 256;
    if (LevelWithin(device, std::chrono::seconds(30), 0.05) <= 0.05) failures |= 512;
    return failures;
}

// The game's container is read as the file it was built into, in a child process, so the game's
// folder is the build's and the audio group file and streamed sound lie in it.
TEST(GameSounds, TheMusicGroupPlaysOnceLoadedAndTheStreamedSoundPlays)
{
    const fs::path container = kBuild / "game" / "gelshape.win";
    ASSERT_TRUE(fs::exists(container.parent_path() / "audiogroup1.dat"));
    ASSERT_TRUE(fs::exists(container.parent_path() / "snd_trianglecompletion.ogg"));
    EXPECT_EXIT(
        {
            const int failures = PlayTheGamesSounds(container);
            std::fprintf(stderr, "failures %d\n", failures);
            std::_Exit(failures == 0 ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "failures 0\n");
}

}  // namespace
