#pragma once
// Loading every chunk of the container and preparing the loaded assets in a fixed order (the
// runner's own steps and PrepareGame, which then enters the first room, are in
// app/game_preparation.h).
#include "platform/service_slot.h"

// The preparation steps of the asset tables, in the order they run; a step answers false when it
// fails. The runner's own steps prepare its tables. Tests install steps of their own.
class AssetPreparation {
public:
    virtual ~AssetPreparation() = default;
    virtual bool Extensions() = 0;   // bind the extension functions
    virtual bool Constants() = 0;    // define the game's constants
    virtual bool Scripts() = 0;      // compile the scripts, run the global initialisers
    virtual bool Timelines() = 0;
    virtual bool Objects() = 0;
    virtual void Rooms() = 0;        // always succeeds
    virtual bool Sounds() = 0;       // sound hardware, audio systems, legacy sounds
    virtual void AudioGroups() = 0;  // the new audio system's sounds of group 0
};
// The installed steps, or the runner's own (app/game_preparation.cpp).
// Installing null puts back the runner's own.
extern constinit ServiceSlot<AssetPreparation> AssetSteps;

// Runs the steps, each announced on DebugConsole; the first that fails shows its message
// ("Failed to prepare the sounds." and so on) and the answer is false.
bool Runner_PrepareAssets();

// "LoadGameData()\n", then the chunk loading; its result.
bool LoadGameData();

// Shows a message to the player in a message box captioned with the game's name (nothing is
// shown in a headless run) and prints it on ReleaseConsole, so that a log shows why a run ended.
void Runner_ShowMessage(const char* text);
// A game whose data cannot be read ends as every fatal error does: "Failed to load the game" and
// why (the first damage reported) in an error box with a display, on standard error without one
// and on every headless run.
void Runner_ShowLoadFailure();
