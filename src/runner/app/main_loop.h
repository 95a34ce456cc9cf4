#pragma once
// The game's run inside one pass of the restart loop: Run_Start enters the first room, the main
// loop ticks frames while the game runs, Run_EndOfPass ends the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/pass_slot.h"

// Ends the game and starts it again (the room change -200): the gamepads connected are announced
// again and the run-time library's generator is seeded anew.
void Run_RestartGame();
// The run state from the pass's start to Run_Start: a pump of messages that takes a request to quit
// meanwhile makes it 0, and Run_Start keeps that.
constexpr uint8_t kRunStateStarting = 2;
// Marks the pass as starting (once the game state is made): the run state becomes kRunStateStarting.
void Run_MarkStarting();
// Starts the game when it is not running, then readies the first frame. A quit asked while the
// pass started, or while the game starts, ends the run before its first frame.
void Run_Start();
// Ticks frames while the game state's run state is 1.
void Run_MainLoop();
// After the loop: the game ends when it was started.
void Run_EndOfPass();
// The debug overlay's frame-rate statistics, printed when a pass that entered the main loop shuts
// down.
void MainLoop_PrintFrameStats();

// Another game asked for by the running one: the run stops at the end of the frame (the frame tick
// then makes the room change -400) and the next pass starts `gamePath`; with a return path, that
// pass is told to come back here when it ends ("-exit") and counts as launched by the player.
struct GameRequest {
    std::string gamePath;
    std::optional<std::string> returnPath;
    // The save area of the next pass; unset keeps the one named after the game.
    std::optional<std::string> saveDirectory;
};
void Runner_RequestGame(const GameRequest& request);
bool Runner_GameRequested();

// Whether this pass started the game, and the other game the running one asked for; the game
// pass's member.
struct MainLoopState {
    bool gameStarted = false;
    bool starting = false;   // Run_MarkStarting was called and Run_Start has not run since
    std::optional<GameRequest> gameRequest;
};
extern constinit PassSlot<MainLoopState> MainLoopPass;

// The arguments of the next pass, when the game asked for one: a requested game first (its save
// directory becomes the next pass's save area), else the "-exit" game to go back to (in the save
// area named after it); empty when the process ends after this pass. A request with a return path
// prints the next pass's options on standard output.
std::vector<std::string> Runner_PrepareRestart(const std::string& programPath);
