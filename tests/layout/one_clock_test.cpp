// The program reads the time one way: through the installed clock (core/clock.h). Outside the
// platform layer, only the system clock itself reads the system's time, but for the few places
// listed here with their reasons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "source_dir.h"

namespace {

namespace fs = std::filesystem;

// Source files (from src/) that may read the system's time directly, and why.
const std::map<std::string, std::string> kDirectReaders = {
    {"core/clock.cpp", "the system clock"},
    {"core/timing.cpp", "the clock's start and the system's monotonic reading"},
    {"core/timing.h", "declares that reading"},
    {"library/random_builtins.cpp", "the random seed takes the system's microseconds as entropy, not as a time"},
    {"io/net/script_socket.cpp", "a blocking connect waits in real time for the socket"},
    {"audio/ogg_streams.cpp", "the decoding thread budgets its pass; the clock belongs to the game thread"},
    {"audio/sync_group.cpp", "the decoding thread budgets its pass; the clock belongs to the game thread"},
};

// What reads the system's time.
const char* const kSystemTime[] = {
    "Platform_MonotonicMicros", "Platform_WallClockSeconds", "Timing_SystemMicros", "steady_clock",
    "system_clock", "high_resolution_clock", "std::time(", "clock_gettime", "gettimeofday",
};

bool ReadsSystemTime(const std::string& text)
{
    for (const char* name : kSystemTime)
        if (text.find(name) != std::string::npos) return true;
    return false;
}

TEST(OneClock, OnlyTheSystemClockReadsTheSystemsTime)
{
    const fs::path src = fs::path(test_support::SourceDir()) / "src";
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        const std::string relative = fs::relative(entry.path(), src).generic_string();
        if (relative.rfind("platform/", 0) == 0 || kDirectReaders.count(relative)) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            if (ReadsSystemTime(line)) found.push_back(relative + ":" + std::to_string(number) + ": " + line);
    }
    std::ostringstream list;
    for (const std::string& place : found) list << place << "\n";
    EXPECT_TRUE(found.empty()) << "read the time through Clock() instead:\n" << list.str();
}

// Each listed reader still reads the system's time, so the list cannot keep a stale entry.
TEST(OneClock, TheListedReadersStillReadIt)
{
    const fs::path src = fs::path(test_support::SourceDir()) / "src";
    for (const auto& [file, reason] : kDirectReaders) {
        std::ifstream in(src / file);
        std::ostringstream text;
        text << in.rdbuf();
        EXPECT_TRUE(ReadsSystemTime(text.str())) << file << " (" << reason << ")";
    }
}

}  // namespace
