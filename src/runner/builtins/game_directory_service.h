#pragma once
// The directories the file layer gives the game: the temporary directory (temp_directory) and the
// save area's prefix (game_save_id). The file layer installs itself here; without it both are
// empty.
#include <string>

#include "platform/service_slot.h"
class GameDirectoryService {
public:
    virtual ~GameDirectoryService() = default;
    virtual std::string TempDirectory() = 0;
    virtual std::string SaveIdPrefix() = 0;
};

// The installed file layer, or the one without directories.
// Installing null puts back the one without directories.
extern constinit ServiceSlot<GameDirectoryService> GameDirectories;
