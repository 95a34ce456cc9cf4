#include "runner/load/game_data.h"

#include <cstring>

#include "core/console.h"
#include "core/memory_manager.h"
#include "graphics/texture_pages.h"

GameData g_GameData;

namespace {

std::string g_firstGamePath;

// The address of the list that follows a chunk's count, when the count's entries fit the chunk.
bool KeepList(const ByteSpan& data, const ContainerChunk& chunk, ContainerList& list)
{
    return ChunkReader(data, chunk.payloadOffset, chunk.payloadSize).List(0, list);
}

}  // namespace

ByteSpan GameData_Span() { return ByteSpan{g_GameData.bytes, g_GameData.bytes ? g_GameData.size : 0}; }

ByteSpan GameData_DebugInfoSpan()
{
    return ByteSpan{g_GameData.debugInfo, g_GameData.debugInfo ? g_GameData.debugInfoSize : 0};
}

uint8_t* GameData_Writable(const ByteSpan& data)
{
    return data.data && data.data == g_GameData.bytes && data.size == g_GameData.size ? g_GameData.bytes : nullptr;
}

void GameData_Adopt(uint8_t* bytes, size_t size)
{
    if (g_GameData.bytes != bytes) MemFree(g_GameData.bytes);
    g_GameData.bytes = bytes;
    g_GameData.size = bytes ? size : 0;
}

bool Runner_ReadDebugInfo(uint8_t* data, size_t length)
{
    MemFree(g_GameData.debugInfo == data ? nullptr : g_GameData.debugInfo);
    g_GameData.debugInfo = data;
    g_GameData.debugInfoSize = data ? length : 0;
    g_GameData.debugCodeInfoList = {};
    g_GameData.debugScriptTextList = {};
    g_GameData.debugInstanceList = {};

    const ByteSpan span = GameData_DebugInfoSpan();
    if (!Container_SizeMatches(span)) return true;
    ChunkWalker walker(span);
    ContainerChunk chunk;
    while (walker.Next(chunk)) {
        DebugConsole.Output("Process Chunk: %s   %d\n", chunk.tag, int(chunk.payloadSize));
        ContainerList list;
        if (std::memcmp(chunk.tag, "DBGI", 4) == 0 && KeepList(span, chunk, list)) {
            g_GameData.debugCodeInfoList = list;
        } else if (std::memcmp(chunk.tag, "SCPT", 4) == 0 && KeepList(span, chunk, list)) {
            g_GameData.debugScriptTextList = list;
        } else if (std::memcmp(chunk.tag, "INST", 4) == 0 && KeepList(span, chunk, list)) {
            g_GameData.debugInstanceList = list;
        }
    }
    return true;
}

void Runner_FreeGameData()
{
    MemFree(g_GameData.bytes);
    MemFree(g_GameData.debugInfo);
    g_GameData = GameData{};
    TexturePages_ResetState();
}

const std::string& Runner_FirstGamePath() { return g_firstGamePath; }
void Runner_SetFirstGamePath(const std::string& path) { g_firstGamePath = path; }
