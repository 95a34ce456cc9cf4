/*
 * Supplies the fallback folder service, which raises the unwired report and answers with an empty
 * path, and the slot that starts with it.
 */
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

}  // namespace

constinit ServiceSlot<GameFolderService> GameFolder{"GameFolder", g_unwired};
const ServiceListing g_folderListed{GameFolder};
