#include "runner/builtins/game_directory_service.h"

namespace {

class NoGameDirectories final : public GameDirectoryService {
public:
    const char* TempDirectory() override { return ""; }
    const char* SaveIdPrefix() override { return ""; }
};

NoGameDirectories g_noDirectories;
GameDirectoryService* g_directories = &g_noDirectories;

}  // namespace

GameDirectoryService& GameDirectories() { return *g_directories; }

void GameDirectories_Install(GameDirectoryService* service)
{
    g_directories = service != nullptr ? service : &g_noDirectories;
}
