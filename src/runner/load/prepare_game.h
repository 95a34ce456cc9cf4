#pragma once
// PrepareGame: loads every chunk of the container, prepares the loaded assets in a fixed order
// and enters the first room.

// The preparation steps of the asset tables, in the order they run. A table that is not built yet
// leaves its step unset: it has loaded nothing, so there is nothing to prepare.
struct AssetPreparation {
    bool (*extensions)() = nullptr;     // bind the extension functions
    bool (*constants)() = nullptr;      // define the game's constants
    bool (*scripts)() = nullptr;        // compile the scripts, run the global initialisers
    bool (*timelines)() = nullptr;
    bool (*objects)() = nullptr;
    void (*rooms)() = nullptr;          // always succeeds
    bool (*sounds)() = nullptr;         // sound hardware, audio systems, legacy sounds
    void (*audioGroups)() = nullptr;    // the new audio system's sounds of group 0
};
// Filled with the steps that exist; tables set theirs as they arrive (tests swap them).
AssetPreparation& Runner_AssetPreparation();
void Runner_ResetAssetPreparation();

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
