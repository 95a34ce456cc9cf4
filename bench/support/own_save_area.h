#pragma once
// A benchmark that starts the game works in a save area of its own: the game writes its save file
// there and the benchmark its level files, and neither may land in the user's own save area (a level
// file there is played instead of the shipped level, and the save file holds the player's progress).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

inline std::string& SaveAreaFolder()
{
    static std::string folder;
    return folder;
}

// Removes the save area now: a benchmark that ends with std::_Exit (no exit handlers, no teardown of
// the driver) calls it first.
inline void RemoveSaveAreaOfItsOwn()
{
    std::string& folder = SaveAreaFolder();
    if (folder.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    folder.clear();
}

// Points XDG_DATA_HOME at a new folder under TMPDIR (or /tmp), removed when the program exits. Call
// it before the game starts; false, said on standard error, when no folder could be made.
inline bool UseSaveAreaOfItsOwn()
{
    std::string& folder = SaveAreaFolder();
    if (!folder.empty()) return true;
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/gelshape-bench-XXXXXX";
    if (mkdtemp(name.data()) == nullptr) {
        std::perror("benchmark: no save area of its own could be made");
        return false;
    }
    folder = name;
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    std::atexit(RemoveSaveAreaOfItsOwn);
    return true;
}

}  // namespace bench
