#pragma once
// Process-wide runner options: set from the command line and "options.ini", read everywhere.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct RunnerOptions {
    // Every token of the command line in order (the program path first), at most
    // kMaxParameters of them; read by parameter_count and parameter_string.
    static constexpr size_t kMaxParameters = 146;
    std::vector<std::string> parameterList;

    // Bit 0x2 shows the debug overlay, bit 0x10 the audio debug overlay.
    uint32_t debugOverlayFlags = 0;
    bool physicsAssertHook = false;   // "-debug": the physics layer installs its assertion hook
    bool trace = false;
    bool externalCallsOff = false;
    bool showErrorDialogs = true;
    bool newExecution = true;
    bool noAudio = false;
    bool inAWindow = false;

    // Unset when none was given; "-game" or "-exit" with a missing argument set an empty text.
    std::optional<std::string> gameDataPath;
    std::optional<std::string> exitGamePath;
    std::optional<std::string> dirText;   // "-dir": kept, nothing reads it

    // Set on the pass started by another game that asked to come back to it ("-exit").
    bool launchedByPlayer = false;
    // Set once the restart loop has started a second pass.
    bool restarted = false;
    // The save area a game started by another game was given; unset: the one named after the game.
    std::optional<std::string> savePrefix;

    bool record = false;
    bool playback = false;
    std::string inputFileName;   // shared by "-record" and "-playback"

    bool steam = false;
    bool softwareVertexProcessing = false;
    bool manualClears = false;
    bool smallBatch = false;
    bool vanillaGraphics = false;
    bool networkDebug = false;

    bool outputLog = false;
    std::string outputLogFile;        // "-output": errors and the script's debug messages
    bool debugOutputLog = false;
    std::string debugOutputLogFile;   // "-debugoutput": the runner's own diagnostics

    // Headless: crash handlers, silent console, no message boxes or dialogs, exit at first room start.
    bool headless = false;

    std::string profileDumpFile;
    int profileDumpFrames = 0;

    std::optional<std::string> playerLaunchArgs;   // from a "clplayer:" token

    int sleepMarginMs = 10;
    bool sleepMarginFromCommandLine = false;

    bool vertexBufferMethodChosen = false;
    bool singleVertexBuffer = true;
    bool noVertexBuffer = false;
    bool compressedTextures = false;
    bool alternateSync = false;
    bool noDirectInput = false;
    bool createTexturesOnDemand = false;

    bool orientLandscape = true;
    bool orientLandscapeFlipped = true;
    bool orientPortrait = true;
    bool orientPortraitFlipped = true;

    bool argumentChecks = true;   // cleared in release mode
};

// RunnerOptions{} is the value at process start. The options are not game state: each pass of the
// restart loop reads them from its command line before the pass's state reset, which leaves them.
extern RunnerOptions g_RunnerOptions;
