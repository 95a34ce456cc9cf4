/*
 * Loads the BGND chunk into the background table, one slot per list entry. Each record is read
 * into a background of its own and moved into its slot only when whole. The first damaged record
 * is reported and ends the load, leaving the slots filled before it as they are.
 */
#include "runner/load/background_chunk_loader.h"

#include <memory>
#include <string>

#include "draw/background_table.h"
#include "graphics/texture_pages.h"
#include "runner/load/chunk_dispatch.h"
#include "runner/load/load_state.h"
#include "runner/load/record_words.h"

namespace {

// The name offset, three flags and entry offset come first: five words of 4 bytes, so 5 * 4 = 20.
constexpr size_t kTileSetStart = 20;
constexpr size_t kTileTableStart = 64;

// Reads one record into the background; null when it is whole, else what is wrong.
const char* ReadRecord(const ByteSpan& data, size_t offset, CBackgroundImage& background, std::string& name)
{
    WordReader words{data, offset};
    const uint32_t nameOffset = words.Next();
    background.transparent = words.NextFlag();
    background.smooth = words.NextFlag();
    background.preload = words.NextFlag();
    background.entryOffset = words.Next();
    // One check after the five reads covers them all, before any of their values is used to look
    // elsewhere in the data.
    if (!words.ok)
        return "a background record lies outside the game data";
    const char* text = data.TextAt(nameOffset);
    if (!text)
        return "a background's name lies outside the game data";
    name = text;
    if (background.HasPage()) {
        if (!TexturePage_Read(data, background.entryOffset, background.page))
            return "a background's texture-page entry lies outside the game data";
        background.width = background.page.frameWidth;
        background.height = background.page.frameHeight;
    }
    // The load state's header must already be filled, since its major version decides whether
    // tile-set words are read at all.
    if (LoadState_Get().header.majorVersion < 2)
        return nullptr;
    BackgroundTileSet& tiles = background.tileSet;
    WordReader tileWords{data, offset + kTileSetStart};
    tiles.version = tileWords.Next();
    if (!tileWords.ok)
        return "a background record lies outside the game data";
    // An older tile set keeps only its version; its other fields stay as they were.
    if (tiles.version < 2)
        return nullptr;
    for (uint32_t& field : tiles.fields)
        field = tileWords.Next();
    tileWords.Skip(1);
    for (uint32_t& field : tiles.extra)
        field = tileWords.Next();
    if (!tileWords.ok)
        return "a background's tile set lies outside the game data";
    // Counted from the start of the game data, not from the record: a record at 1000 gives 1064.
    tiles.tableOffset = offset + kTileTableStart;
    return nullptr;
}

}  // namespace

void Background_ConnectChunkLoader() { Runner_SetChunkLoader("BGND", Background_LoadChunk); }

bool Background_LoadChunk(const ByteSpan& data, size_t payloadOffset, size_t payloadSize)
{
    ContainerList list;
    if (!Chunk_PayloadList(data, payloadOffset, payloadSize, list)) {
        Chunk_ReportDamage("BGND", "a list is longer than its chunk");
        return false;
    }
    Background_MakeSlots(int32_t(list.count));
    for (uint32_t i = 0; i < list.count; ++i) {
        const uint32_t offset = ContainerList_Entry(data, list, i);
        // The slot stays unfilled but later indices do not shift: entries 500, 0, 700 fill slots 0
        // and 2.
        if (offset == 0)
            continue;
        auto background = std::make_unique<CBackgroundImage>();
        std::string name;
        if (const char* damage = ReadRecord(data, offset, *background, name)) {
            Chunk_ReportDamage("BGND", damage);
            return false;
        }
        Background_Fill(int32_t(i), std::move(background), name);
    }
    return true;
}
