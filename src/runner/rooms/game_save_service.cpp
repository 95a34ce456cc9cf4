#include "runner/rooms/game_save_service.h"
#include "platform/service_slot.h"

#include "core/console.h"

namespace {

// No save module: there is no buffer to write into or to queue, and no record to write to a file.
class NoGameSave final : public GameSaveService {
public:
    void SaveToFile(const char* name) override
    {
        DebugConsole.Output("WARNING: Game save failed, %s not written: saved games are not available\n",
                            name != nullptr ? name : "");
    }
    // As for any missing buffer, nothing is written.
    bool SaveToBuffer(int32_t) override { return false; }
    void QueueLoadFile(const char* name) override
    {
        if (name == nullptr) {
            DebugConsole.Output("WARNING: Game load failed, null filename passed\n");
            return;
        }
        DebugConsole.Output("WARNING: Game load failed, %s not read: saved games are not available\n", name);
    }
    bool QueueLoadBuffer(int32_t buffer) override
    {
        DebugConsole.Output("WARNING: No buffer available for %d\n", buffer);
        return false;
    }
    // Nothing is ever queued.
    void ApplyQueuedLoad() override {}
};

NoGameSave g_noGameSave;

}  // namespace

constinit ServiceSlot<GameSaveService> GameSave{"GameSave", g_noGameSave};
const ServiceListing g_gameSaveListed{GameSave};
