#include "runner/load/game_data.h"

#include <cstring>

#include "core/console.h"
#include "core/memory_manager.h"
#include "draw/sprite_table.h"
#include "graphics/texture_objects.h"
#include "graphics/texture_pages.h"
#include "runner/load/load_state.h"
#include "runner/load/runner_process.h"


namespace {

// The address of the list that follows a chunk's count, when the count's entries fit the chunk.
bool KeepList(const ByteSpan& data, const ContainerChunk& chunk, ContainerList& list)
{
    return ChunkReader(data, chunk.payloadOffset, chunk.payloadSize).List(0, list);
}

void ReleaseContainer()
{
    GameData& data = LoadState_Get().gameData;
    // Texture pages read their images from the container, sprites their packed masks.
    if (data.bytes != nullptr) {
        GRTexture_CopyImagesWithin(data.bytes, data.size);
        SpriteTable_CopyPackedMasksWithin(data.bytes, data.size);
    }
    if (data.Mapped()) {
        Platform_UnmapFile(data.mapping);
    } else {
        MemFree(data.bytes);
    }
    data.bytes = nullptr;
    data.size = 0;
}

}  // namespace

ByteSpan GameData_Span() { return ByteSpan{LoadState_Get().gameData.bytes, LoadState_Get().gameData.bytes ? LoadState_Get().gameData.size : 0}; }

ByteSpan GameData_DebugInfoSpan()
{
    return ByteSpan{LoadState_Get().gameData.debugInfo, LoadState_Get().gameData.debugInfo ? LoadState_Get().gameData.debugInfoSize : 0};
}

uint8_t* GameData_Writable(const ByteSpan& data)
{
    return data.data && data.data == LoadState_Get().gameData.bytes && data.size == LoadState_Get().gameData.size ? LoadState_Get().gameData.bytes : nullptr;
}

void GameData_Adopt(uint8_t* bytes, size_t size)
{
    if (LoadState_Get().gameData.bytes != bytes) ReleaseContainer();
    LoadState_Get().gameData.bytes = bytes;
    LoadState_Get().gameData.size = bytes ? size : 0;
}

void GameData_AdoptMapping(const MappedFile& mapping)
{
    ReleaseContainer();
    LoadState_Get().gameData.bytes = mapping.bytes;
    LoadState_Get().gameData.size = mapping.bytes ? mapping.size : 0;
    LoadState_Get().gameData.mapping = mapping;
}

size_t GameData_ReleaseReadPages()
{
    const GameData& data = LoadState_Get().gameData;
    return data.Mapped() ? Platform_ReleaseReadPages(data.mapping) : 0;
}

bool Runner_ReadDebugInfo(uint8_t* data, size_t length)
{
    MemFree(LoadState_Get().gameData.debugInfo == data ? nullptr : LoadState_Get().gameData.debugInfo);
    LoadState_Get().gameData.debugInfo = data;
    LoadState_Get().gameData.debugInfoSize = data ? length : 0;
    LoadState_Get().gameData.debugCodeInfoList = {};
    LoadState_Get().gameData.debugScriptTextList = {};
    LoadState_Get().gameData.debugInstanceList = {};

    const ByteSpan span = GameData_DebugInfoSpan();
    if (!Container_SizeMatches(span)) return true;
    ChunkWalker walker(span);
    ContainerChunk chunk;
    while (walker.Next(chunk)) {
        DebugConsole.Output("Process Chunk: %s   %d\n", chunk.tag, int(chunk.payloadSize));
        ContainerList list;
        if (std::memcmp(chunk.tag, "DBGI", 4) == 0 && KeepList(span, chunk, list)) {
            LoadState_Get().gameData.debugCodeInfoList = list;
        } else if (std::memcmp(chunk.tag, "SCPT", 4) == 0 && KeepList(span, chunk, list)) {
            LoadState_Get().gameData.debugScriptTextList = list;
        } else if (std::memcmp(chunk.tag, "INST", 4) == 0 && KeepList(span, chunk, list)) {
            LoadState_Get().gameData.debugInstanceList = list;
        }
    }
    return true;
}

void Runner_FreeGameData()
{
    ReleaseContainer();
    MemFree(LoadState_Get().gameData.debugInfo);
    LoadState_Get().gameData = GameData{};
    TexturePages_ResetState();
}

const std::string& Runner_FirstGamePath() { return RunnerProcess_Get().firstGamePath; }
void Runner_SetFirstGamePath(const std::string& path) { RunnerProcess_Get().firstGamePath = path; }
