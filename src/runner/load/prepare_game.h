#pragma once
// PrepareGame: loads every chunk of the container, prepares the loaded assets in a fixed order
// and enters the first room.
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
// The installed steps, or the runner's own.
// Installing null puts back the runner's own.
extern constinit ServiceSlot<AssetPreparation> AssetSteps;

// Runs the steps, each announced on DebugConsole; the first that fails shows its message
// ("Failed to prepare the sounds." and so on) and the answer is false.
bool Runner_PrepareAssets();

// "LoadGameData()\n", then the chunk loading; its result.
bool LoadGameData();

// Seeds the run-time library's generator, loads the game data ("Failed to load the game\n" when
// that fails), clears the global declaration flags, prepares the assets and starts the game
// ("Run_Start\n"). False when any of it failed.
bool PrepareGame();

// Shows a message to the player in a message box captioned with the game's name (nothing is
// shown in a headless run) and prints it on ReleaseConsole, so that a log shows why a run ended.
void Runner_ShowMessage(const char* text);
// A game whose data cannot be read ends as every fatal error does: "Failed to load the game" and
// why (the first damage reported) in an error box with a display, on standard error without one
// and on every headless run.
void Runner_ShowLoadFailure();
