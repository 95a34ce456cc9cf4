#pragma once
// The game's run inside one pass of the restart loop: Run_Start enters the first room, the main
// loop ticks frames while the game runs, Run_EndOfPass ends the game.
#include <string>
#include <vector>

// What the loop calls around each tick; unset hooks do nothing. copyInput keeps this frame's input
// state as the previous one, pumpMessages is the window message pump.
struct MainLoopHooks {
    void (*copyInput)() = nullptr;
    void (*pumpMessages)() = nullptr;
};
MainLoopHooks& MainLoop_Hooks();

// Connects the frame tick's room changes (switch room, restart the game) and PrepareGame's start.
void MainLoop_Connect();
// Starts the game when it is not running, then readies the first frame.
void Run_Start();
// Ticks frames while RunState is 1.
void Run_MainLoop();
// After the loop: the game ends when it was started.
void Run_EndOfPass();
// The frame-rate statistics block printed when a pass shuts down.
void MainLoop_PrintFrameStats();

// The arguments of the next pass, when the game asked for one ("-exit" names the game to go back
// to); empty when the process ends after this pass.
std::vector<std::string> Runner_PrepareRestart(const std::string& programPath);
