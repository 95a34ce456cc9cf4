/*
 * Each test body runs inside a gtest death-test child: ExpectInGameChild starts the game there,
 * hands the body a GameChild and turns its failure count into the exit status the parent expects
 * to be 0. The GameChild methods drive the game by running frame ticks in that same process and
 * read its global state directly. StartGame and Audio share one loopback device, so a test
 * measures the mix of the device that was installed. Before main, a static initialiser settles the
 * save area through the environment, which child processes inherit.
 */
#include "game_child.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/audio_device.h"
#include "audio/openal/loopback_device.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "core/instance_list.h"
#include "core/pending_room_change.h"
#include "core/room_instances.h"
#include "core/runner_options.h"
#include "core/value_string.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "runner/app/frame_tick.h"
#include "runner/app/runner_main.h"
#include "runner/app/startup.h"
#include "runner/load/game_link_record.h"
#include "runner/rooms/rooms_state.h"

namespace game_test {

namespace {

// The child whose body is running in this process, if any.
GameChild* g_runningChild = nullptr;

// ctest gives each program a save area of its own (XDG_DATA_HOME in its scratch folder). A program
// started by hand without one would share the user's save area with every other program run that
// way, and runs side by side would rewrite each other's level and save files: it gets a fresh
// folder of its own instead, made before any test runs.
const bool g_saveAreaOfItsOwn = [] {
    if (std::getenv("XDG_DATA_HOME") != nullptr) return false;
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp overwrites the six X characters in place, so folder
    // holds the real name afterwards.
    std::string folder = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/gelshape-tests-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) {
        std::perror("game tests: no save area of their own could be made");
        return false;
    }
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    std::fprintf(stderr, "game tests: save area in %s\n", folder.c_str());
    return true;
}();

LoopbackAudioDevice& LoopbackDevice()
{
    // Built on the first call and kept for the life of the process, so the pointer given to
    // Install stays valid.
    static LoopbackAudioDevice device;
    return device;
}

bool StartGame()
{
    g_RunnerOptions.headless = false;
    if (!Runner_InitSubsystems()) return false;
    Audio_Device.Install(&LoopbackDevice());
    return Runner_StartUp(CompiledGame_LinkRecord());
}

}  // namespace

void GameChild::RunFrames(int frames)
{
    for (int frame = 0; frame < frames; ++frame) Run_FrameTick();
}

bool GameChild::EnterRoom(int32_t room)
{
    GameState_Get().pendingRoomChange = room;
    // Into the room it is in, the room starts again: the change is made at the next frame.
    for (int frame = 0; frame < 10 && (CurrentRoom() != room || Room_ChangePending()); ++frame) Run_FrameTick();
    // The loop also ends when its ten frames run out, so both conditions are tested again.
    return CurrentRoom() == room && !Room_ChangePending();
}

int32_t GameChild::CurrentRoom() const { return RoomsState_Get().currentRoomIndex; }

CInstance* GameChild::Find(int32_t object) const
{
    // Only the instance's own object index is compared; an instance of a child object does not
    // match its parent's index.
    for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next)
        if (instance->objectIndex == object) return instance;
    return nullptr;
}

int GameChild::CountOf(int32_t object) const
{
    int count = 0;
    for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next)
        count += instance->objectIndex == object ? 1 : 0;
    return count;
}

void GameChild::Check(bool ok, const std::string& what)
{
    if (ok) return;
    ++failures;
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
}

void GameChild::CheckNear(double actual, double expected, double tolerance, const std::string& what)
{
    // A NaN makes both comparisons false and so fails the check; two equal infinities fail too, as
    // their difference is NaN.
    Check(actual - expected <= tolerance && expected - actual <= tolerance,
          what + ": got " + Text(actual) + ", expected " + Text(expected));
}

LoopbackAudioDevice& GameChild::Audio() { return LoopbackDevice(); }

double GameChild::MixLevel(size_t frames)
{
    // The mean is taken over the samples returned, not over the frames asked for: samples 0.5 and
    // -0.5 give sqrt(0.5 / 2) = 0.5.
    const std::vector<float> samples = Audio().Render(frames);
    double sum = 0;
    for (float sample : samples) sum += double(sample) * sample;
    return samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
}

std::string GameChild::Text(double value)
{
    char buffer[64];
    // to_chars writes no terminating null, so the string is cut at the end pointer it returns.
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string ValueText(const ScriptValue& value)
{
    if (value.Is(ValueKind::String)) {
        const char* text = ScriptValue_GetText(value);
        return std::string("\"") + (text ? text : "") + "\"";
    }
    if (value.Is(ValueKind::Real)) {
        char buffer[64];
        return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value.real).ptr);
    }
    return "<kind " + std::to_string(value.Kind()) + ">";
}

CInstance* EnterIntro(GameChild& game)
{
    Cell_Set(Global_Cell(global_slot::game_window_width), 1920.0);
    Cell_Set(Global_Cell(global_slot::game_window_height), 1080.0);
    // A failed check does not stop the body, so the lookup below still runs and callers must
    // handle a null result.
    game.Check(game.EnterRoom(game_room::room_intro), "room_intro is entered");
    CInstance* globals = game.Find(game_object::obj_globalvars);
    game.Check(globals != nullptr, "obj_globalvars is in room_intro");
    return globals;
}

void ExpectInGameChild(const std::function<void(GameChild&)>& body, ChildOptions options)
{
    EXPECT_EXIT(
        {
            if (!StartGame()) {
                // Status 100 lies above the cap of 99 on failures, which keeps the two apart.
                // Without the cap, 256 failures would end as status 0, since only the low eight
                // bits survive.
                std::fprintf(stderr, "FAILED: the game did not start\n");
                std::fflush(stderr);
                // _Exit runs no static destructors or exit handlers.
                std::_Exit(100);
            }
            FrameTick_SetWaiting(false);
            GameState_Get().drawEnabled = options.drawsFrames ? 1 : 0;
            GameChild child;
            g_runningChild = &child;
            body(child);
            g_runningChild = nullptr;
            std::fflush(stderr);
            std::_Exit(child.failures > 99 ? 99 : child.failures);
        },
        ::testing::ExitedWithCode(0), "");
}

void ReportFixtureFault(const std::string& what)
{
    // A gtest failure added inside the child would stay in that process, so there the fault goes
    // into the count that becomes its exit status.
    if (g_runningChild) g_runningChild->Check(false, "fixture: " + what);
    else ADD_FAILURE() << "fixture: " << what;
}

}  // namespace game_test
