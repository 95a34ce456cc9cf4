#pragma once
// The game's folder, where the legacy music finds the files it plays by relative name. The runner
// always installs it.
#include <string>

#include "platform/service_slot.h"

class GameFolderService {
public:
    virtual ~GameFolderService() = default;
    // The folder's path ending with '/'.
    virtual std::string Path() = 0;
};

// Installing null puts back the unwired one (an empty path, and a loud failure in test builds).
extern constinit ServiceSlot<GameFolderService> GameFolder;
