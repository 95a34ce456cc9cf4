#include "audio/legacy/game_folder.h"
#include "platform/service_slot.h"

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
constinit ServiceSlot<GameFolderService> g_folder{"GameFolder", g_unwired};
const ServiceListing g_folderListed{g_folder};

}  // namespace

GameFolderService& GameFolder() { return g_folder.Get(); }

void GameFolder_Install(GameFolderService* service) { g_folder.Install(service); }
