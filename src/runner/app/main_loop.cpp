/*
 * Carries one pass's game from its start to its end and works out what the next pass runs.
 * Run_MarkStarting sets the run state to 2, Run_Start makes it 1 unless a quit came in,
 * Run_MainLoop ticks while it stays 1, and Run_EndOfPass ends a game that was started. They share
 * the run state and the pass's MainLoopState, so Runner_PrepareRestart has to run before that
 * state is destroyed with the pass.
 */
#include "runner/app/main_loop.h"

#include <cstdio>

#include "core/console.h"
#include "core/crt_random.h"
#include "core/error_report.h"
#include "core/game_state.h"
#include "core/runner_options.h"
#include "debugger/debug_link.h"
#include "runner/app/command_line.h"
#include "runner/rooms/current_room.h"
#include "runner/app/frame_tick.h"
#include "runner/app/startup_memory.h"
#include "runner/input/gamepads.h"
#include "runner/input/input_pump.h"
#include "core/pending_room_change.h"
#include "runner/load/prepare_game.h"
#include "runner/rooms/room_switch.h"
#include "services/debug_overlay.h"
#include "services/profiler.h"

namespace {

constexpr uint32_t kRestartSeed = 2101988;

MainLoopState& Loop() { return MainLoopPass.Get(); }

// A request to quit taken by a pump of messages leaves the run state 0; a fatal error does too, but
// its abort ends the game at the first frame, as it ends a running one.
bool QuitAsked() { return GameState_Get().runState == 0 && GameState_Get().pendingRoomChange != kRoomChangeAbort; }

}  // namespace

void Run_MarkStarting()
{
    Loop().starting = true;
    GameState_Get().runState = kRunStateStarting;
}

void Run_RestartGame()
{
    Run_EndGame();
    Gamepad_AnnounceConnected();
    Run_StartGame();
    // Seeded after the start, so random draws made inside Run_StartGame do not shift the sequence
    // the restarted game sees.
    CrtRandom_Seed(kRestartSeed);
}

void Run_Start()
{
    StartUp_ReleaseLoadMemory();
    // Read before the flag is cleared: a run state of 0 counts as a quit here only after
    // Run_MarkStarting. Without that mark, 0 just means not running and the game starts.
    const bool quitWhileStarting = Loop().starting && QuitAsked();
    Loop().starting = false;
    if (quitWhileStarting) return;
    if (GameState_Get().runState != 1) {
        GameState_Get().runState = 1;
        // Set before the start, so Run_EndOfPass still ends the game when a quit cuts the start
        // short.
        Loop().gameStarted = true;
        Run_StartGame();
        if (QuitAsked()) return;
    }
    // A fatal error during the start also leaves 0, but with the abort pending; 1 lets the loop
    // run the frame that carries the abort out.
    GameState_Get().runState = 1;
    GameState_Get().debuggerPaused = 0;
    Run_EnterMainLoop();
    if (DebugLink_WaitingForDebugger()) {
        // Held until the debugger resumes the game; its first frame tick then enters the first room.
        GameState_Get().debuggerPaused = 1;
        Profiler_Get().Start(nullptr, 0);
        ReleaseConsole.Output("...Waiting for debugger to connect...\n");
    } else if (!g_RunnerOptions.profileDumpFile.empty()) {
        Profiler_Get().Start(g_RunnerOptions.profileDumpFile.c_str(), g_RunnerOptions.profileDumpFrames);
    }
}

void Run_MainLoop()
{
    while (GameState_Get().runState == 1) {
        Run_FrameTick();
        IO_ProcessMessages();
    }
    Profiler_Get().FinalDump();
}

void Run_EndOfPass()
{
    if (Loop().gameStarted) Run_EndGame();
    // Cleared so that a second call does not end the game twice; carried instances are freed even
    // when no game started.
    Loop().gameStarted = false;
    Run_FreeCarriedInstances();
}

// Every pass that reaches its shut-down prints them, a pass whose start failed included.
void MainLoop_PrintFrameStats() { DebugOverlay_DumpFPS(); }

void Runner_RequestGame(const GameRequest& request) { Loop().gameRequest = request; }

bool Runner_GameRequested() { return Loop().gameRequest.has_value(); }

std::vector<std::string> Runner_PrepareRestart(const std::string& programPath)
{
    if (Loop().gameRequest) {
        // Taken out before the reset destroys the stored request, so it is served once.
        const GameRequest request = std::move(*Loop().gameRequest);
        Loop().gameRequest.reset();
        std::vector<std::string> arguments = Runner_RestartArguments(programPath, request.gamePath);
        if (request.saveDirectory) g_RunnerOptions.savePrefix = *request.saveDirectory;
        if (request.returnPath) {
            arguments.push_back("-exit");
            arguments.push_back(*request.returnPath);
            std::printf("-game \"%s\" -exit \"%s\"\n", request.gamePath.c_str(), request.returnPath->c_str());
            std::fflush(stdout);
            g_RunnerOptions.launchedByPlayer = true;
        }
        return arguments;
    }
    const std::optional<std::string>& exitGame = g_RunnerOptions.exitGamePath;
    if (!exitGame || exitGame->empty() || !g_RunnerOptions.gameDataPath) return {};
    g_RunnerOptions.launchedByPlayer = false;
    g_RunnerOptions.savePrefix.reset();
    ErrorState_Get().endedByError = false;
    std::vector<std::string> arguments = Runner_RestartArguments(programPath, *exitGame);
    // Cleared last, because exitGame refers to this very option and is read just above; once
    // cleared, the next pass does not go back to the same game again.
    g_RunnerOptions.exitGamePath.reset();
    return arguments;
}
