#pragma once
// Process-wide runner options: set from the command line and "options.ini", read everywhere.
#include <cstdint>
#include <string>

struct RunnerOptions {
    // Headless: crash handlers, silent console, no message boxes or dialogs, exit at first room start.
    bool headless = false;
    bool showErrorDialogs = true;
    bool trace = false;
    bool externalCallsOff = false;
    bool newExecution = true;
    bool noAudio = false;
    bool inAWindow = false;
    uint32_t debugOverlayFlags = 0;

    bool outputLog = false;
    std::string outputLogFile;        // "-output": errors and the script's debug messages
    bool debugOutputLog = false;
    std::string debugOutputLogFile;   // "-debugoutput": the runner's own diagnostics

    int sleepMarginMs = 10;
    bool sleepMarginFromCommandLine = false;
};

extern RunnerOptions g_RunnerOptions;
