/*
 * Gives page entries numeric handles and resolves them back, using a list of copies and a map from
 * an entry's field values to its slot. Slots are only appended here, so later additions don't
 * renumber earlier handles.
 */
#include "graphics/texture_handles.h"

#include "graphics/texture_table.h"

namespace {

std::array<int16_t, 11> Key(const TexturePageEntry& e)
{
    return {e.sourceX,     e.sourceY,     e.sourceWidth, e.sourceHeight, e.targetX,   e.targetY,
            e.targetWidth, e.targetHeight, e.frameWidth, e.frameHeight,  e.texture};
}

}  // namespace

int32_t TextureHandle_FromPageEntry(const TexturePageEntry& entry)
{
    TextureHandleState& handles = TextureHandles_State();
    auto [place, added] = handles.slotOfEntry.try_emplace(Key(entry), int32_t(handles.entries.size()));
    if (added) handles.entries.push_back(entry);
    return kTexturePageHandleBase + place->second;
}

bool TextureHandle_IsPageEntry(int32_t handle)
{
    // The signed comparison keeps -1 a texture index; as size_t it would exceed any count.
    return int64_t{handle} > int64_t(TextureTable_State().entries.size());
}

const TexturePageEntry* TextureHandle_PageEntry(int32_t handle)
{
    if (!TextureHandle_IsPageEntry(handle) || handle < kTexturePageHandleBase) return nullptr;
    const size_t slot = size_t(handle - kTexturePageHandleBase);
    // Points into the vector, so adding another entry can invalidate it.
    return slot < TextureHandles_State().entries.size() ? &TextureHandles_State().entries[slot] : nullptr;
}

int32_t TextureHandle_TextureIndex(int32_t handle)
{
    if (!TextureHandle_IsPageEntry(handle)) return handle;
    const TexturePageEntry* entry = TextureHandle_PageEntry(handle);
    return entry ? entry->texture : -1;
}
