#pragma once
// Appending lines to the runner's log files ("-output", "-debugoutput"), which must get them even
// once the game holds every descriptor the process may have (a game that opens files and never
// closes them): a descriptor held in reserve since before main is lent for the append.
#include <mutex>
#include <string>
#include <string_view>

// The descriptor held back (platform_process.h); -1 while it is lent or could not be had.
struct LogDescriptorReserve {
    std::mutex lock;
    int descriptor = -1;
};

// File_AppendText; when no descriptor is left for it, the reserve is let go for the append and
// taken again after it. False as File_AppendText.
bool File_AppendLogText(const std::string& path, std::string_view text);
