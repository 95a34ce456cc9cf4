/*
 * Supplies the game-directory slot with a fallback that answers with empty strings, so callers get
 * a valid string before a file layer is installed.
 */
#include "runner/builtins/game_directory_service.h"
#include "platform/service_slot.h"

namespace {

class NoGameDirectories final : public GameDirectoryService {
public:
    std::string TempDirectory() override { return {}; }
    std::string SaveIdPrefix() override { return {}; }
};

NoGameDirectories g_noDirectories;

}  // namespace

constinit ServiceSlot<GameDirectoryService> GameDirectories{"GameDirectories", g_noDirectories};
const ServiceListing g_directoriesListed{GameDirectories};
