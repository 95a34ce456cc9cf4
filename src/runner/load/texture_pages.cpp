/*
 * Reads the lists of the texture chunks and hands them to the texture-page table, reporting the
 * damage text if either step gives one. TPAG has to be loaded before TXTR, since binding works on
 * the entries that the first loader kept.
 */
#include "runner/load/texture_pages.h"

#include "graphics/texture_pages.h"
#include "runner/load/chunk_fields.h"
#include "runner/load/game_data.h"

bool Runner_KeepTexturePages(const ByteSpan& data, size_t payloadOffset, size_t payloadSize)
{
    ChunkFields fields(data, payloadOffset, payloadSize);
    const ContainerList pages = fields.List(0);
    // A list that failed to read is not handed on; its own damage text is reported instead.
    const char* damage = fields.Failed() ? fields.What() : TexturePages_Keep(data, pages.firstEntry, pages.count);
    if (damage != nullptr) {
        Chunk_ReportDamage("TPAG", damage);
        return false;
    }
    return true;
}

bool Runner_LoadTextures(const ByteSpan& data, size_t payloadOffset, size_t payloadSize)
{
    ChunkFields fields(data, payloadOffset, payloadSize);
    const ContainerList textures = fields.List(0);
    // The images stay in the container, which the game data keeps until the textures are gone (or
    // hands them copies first).
    const char* damage = fields.Failed() ? fields.What()
                                         : TexturePages_MakeTextures(data, textures.firstEntry, textures.count,
                                                                     payloadOffset + payloadSize, ImageKeeping::InPlace);
    if (damage != nullptr) {
        Chunk_ReportDamage("TXTR", damage);
        return false;
    }
    // Binding rewrites entries inside the game data, hence the writable access, and it waits until
    // the textures have been made.
    TexturePages_BindTextures(data, GameData_Writable(data));
    return true;
}
