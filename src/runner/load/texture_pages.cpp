#include "runner/load/texture_pages.h"

#include <vector>

#include "core/console.h"
#include "graphics/graphics_device.h"
#include "runner/load/chunk_fields.h"
#include "runner/load/game_data.h"

bool Runner_KeepTexturePages(const ByteSpan& data, size_t payloadOffset, size_t payloadSize)
{
    ChunkFields fields(data, payloadOffset, payloadSize);
    const ContainerList pages = fields.List(0);
    for (uint32_t i = 0; i < pages.count && !fields.Failed(); ++i) {
        const uint32_t entry = fields.U32(4 + 4 * size_t(i));
        if (!data.Contains(entry, kTexturePageEntrySize)) fields.Fail("a texture page lies outside the game data");
    }
    if (fields.Failed()) {
        Chunk_ReportDamage("TPAG", fields.What());
        return false;
    }
    g_GameData.texturePageList = pages;
    return true;
}

bool Runner_LoadTextures(const ByteSpan& data, size_t payloadOffset, size_t payloadSize)
{
    ChunkFields fields(data, payloadOffset, payloadSize);
    const ContainerList textures = fields.List(0);
    std::vector<int32_t> ids;
    ids.reserve(fields.Failed() ? 0 : textures.count);
    for (uint32_t i = 0; i < textures.count && !fields.Failed(); ++i) {
        uint32_t entry = fields.U32(4 + 4 * size_t(i));
        uint32_t flags = 0, image = 0;
        if (!data.ReadU32(entry, flags) || !data.ReadU32(size_t(entry) + 4, image) || image >= data.size) {
            fields.Fail("a texture lies outside the game data");
            break;
        }
        // The image's bytes run at most to the end of the container.
        const size_t available = data.size - image;
        const size_t size = payloadSize < available ? payloadSize : available;
        ids.push_back(Graphics_Device().CreateTextureFromImage(data.data + image, size, (flags & 1) != 0));
    }
    if (fields.Failed()) {
        Chunk_ReportDamage("TXTR", fields.What());
        return false;
    }
    g_GameData.textureIds = ids;

    uint8_t* bytes = GameData_Writable(data);
    const ContainerList pages = bytes ? g_GameData.texturePageList : ContainerList{};
    for (uint32_t i = 0; i < pages.count; ++i) {
        // Checked again here although TPAG checked it: an entry may overlap the list, and the
        // rewrite of an earlier entry then changes a later offset.
        uint32_t entry = 0;
        if (!data.ReadU32(pages.firstEntry + 4 * size_t(i), entry) || !data.Contains(entry, kTexturePageEntrySize)) {
            DebugConsole.Output("what!!!!\n");
            continue;
        }
        uint8_t* field = bytes + entry + kTexturePageTextureField;
        const int16_t index = static_cast<int16_t>(field[0] | field[1] << 8);
        if (index < 0 || size_t(index) >= ids.size()) {
            DebugConsole.Output("what!!!!\n");
            continue;
        }
        const uint16_t id = static_cast<uint16_t>(ids[size_t(index)]);
        field[0] = static_cast<uint8_t>(id);
        field[1] = static_cast<uint8_t>(id >> 8);
    }
    return true;
}
