#include "runner/rooms/game_save.h"

#include <vector>

#include "core/console.h"
#include "io/buffer_table.h"
#include "io/save_area.h"
#include "runner/rooms/game_save_service.h"
#include "runner/rooms/game_save_record.h"

namespace {

// The size of the buffer a saved game is built in before it goes to its file.
constexpr int32_t kSaveFileBufferSize = 128 * 1024;

class RunnerGameSave final : public GameSaveService {
public:
    void SaveToFile(const char* name) override
    {
        const int32_t index = Buffer_Create(kSaveFileBufferSize, BufferType::Grow, 1);
        SaveToBuffer(index);
        const IBuffer* buffer = Buffer_Get(index);
        buffer->Save(name, 0, buffer->Position());
        Buffer_Free(index);
    }

    bool SaveToBuffer(int32_t index) override
    {
        IBuffer* buffer = Buffer_Get(index);
        if (buffer == nullptr)
            return false;
        GameSave_WriteRecord(*buffer);
        return true;
    }

    void QueueLoadFile(const char* name) override
    {
        if (name == nullptr) {
            DebugConsole.Output("WARNING: Game load failed, null filename passed\n");
            return;
        }
        std::vector<uint8_t> bytes;
        const bool read = LoadSave_SaveFileExists(name) ? LoadSave_ReadSaveFile(name, bytes)
                                                          : LoadSave_ReadBundleFile(name, bytes);
        if (!read) {
            DebugConsole.Output("WARNING: Game load failed, %s not found\n", name);
            return;
        }
        const int32_t index = Buffer_Create(int32_t(bytes.size()), BufferType::Grow, 1);
        Buffer_Get(index)->CopyIn(bytes.data(), int64_t(bytes.size()), 0, int64_t(bytes.size()), 0);
        if (QueueLoadBuffer(index))
            GameSaveState_Get().fileLoadBuffer = index;
        else
            Buffer_Free(index);
    }

    bool QueueLoadBuffer(int32_t index) override
    {
        if (GameSaveState_Get().fileLoadBuffer >= 0) {
            DebugConsole.Output("WARNING: Load game being ignored due to load game already queued\n");
            return false;
        }
        if (Buffer_Get(index) == nullptr) {
            DebugConsole.Output("WARNING: No buffer available for %d\n", index);
            return false;
        }
        GameSaveState_Get().queuedBuffer = index;
        return true;
    }

    void ApplyQueuedLoad() override
    {
        const int32_t queued = GameSaveState_Get().queuedBuffer;
        if (queued < 0)
            return;
        GameSaveState_Get().queuedBuffer = -1;
        if (!GameSave_LoadFromBuffer(queued))
            DebugConsole.Output("WARNING: Game load failed, the saved game is damaged or not of this game\n");
        if (GameSaveState_Get().fileLoadBuffer >= 0) {
            Buffer_Free(GameSaveState_Get().fileLoadBuffer);
            GameSaveState_Get().fileLoadBuffer = -1;
        }
    }
};

RunnerGameSave g_runnerGameSave;

}  // namespace

GameSaveService& GameSave_Runner() { return g_runnerGameSave; }

bool GameSave_LoadFromBuffer(int32_t index)
{
    IBuffer* buffer = Buffer_Get(index);
    if (buffer == nullptr)
        return false;
    // The record is read in place and staged whole before anything is replaced: a damaged record
    // loads nothing, where applying it as it reads would leave the game half loaded. A record that
    // loads leaves the position past it; one that does not leaves it where it was.
    StagedGamePtr staged = GameSave_Stage(*buffer);
    if (staged == nullptr)
        return false;
    GameSave_Apply(std::move(staged));
    return true;
}
