#include "audio/legacy/game_folder.h"

#include "platform/gs_assert.h"

namespace {

class UnwiredGameFolder final : public GameFolderService {
public:
    std::string Path() override
    {
        GS_UNWIRED("GameFolder::Path");
        return std::string();
    }
};

UnwiredGameFolder g_unwired;
GameFolderService* g_folder = &g_unwired;

}  // namespace

GameFolderService& GameFolder() { return *g_folder; }

void GameFolder_Install(GameFolderService* service) { g_folder = service ? service : &g_unwired; }
