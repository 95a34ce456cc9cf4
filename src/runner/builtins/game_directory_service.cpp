#include "runner/builtins/game_directory_service.h"
#include "platform/service_slot.h"

namespace {

class NoGameDirectories final : public GameDirectoryService {
public:
    const char* TempDirectory() override { return ""; }
    const char* SaveIdPrefix() override { return ""; }
};

NoGameDirectories g_noDirectories;
constinit ServiceSlot<GameDirectoryService> g_directories{"GameDirectories", g_noDirectories};
const ServiceListing g_directoriesListed{g_directories};

}  // namespace

GameDirectoryService& GameDirectories() { return g_directories.Get(); }

void GameDirectories_Install(GameDirectoryService* service) { g_directories.Install(service); }
