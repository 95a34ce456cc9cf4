#include "graphics/texture_pages.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "core/console.h"
#include "graphics/texture_table.h"
#include "platform/mapped_file.h"

void TexturePages_ResetState() { TexturePages_State() = TexturePageState{}; }

const char* TexturePages_Keep(const ByteSpan& data, size_t listOffset, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t entry = 0;
        if (!data.ReadU32(listOffset + 4 * size_t(i), entry) || !data.Contains(entry, kTexturePageEntrySize))
            return "a texture page lies outside the game data";
    }
    TexturePages_State().pageListOffset = listOffset;
    TexturePages_State().pageCount = count;
    return nullptr;
}

const char* TexturePages_MakeTextures(const ByteSpan& data, size_t listOffset, uint32_t count, size_t imagesEnd,
                                      ImageKeeping keeping)
{
    struct Texture {
        uint32_t flags;
        size_t image;
    };
    std::vector<Texture> textures;
    textures.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t entry = 0, flags = 0, image = 0;
        if (!data.ReadU32(listOffset + 4 * size_t(i), entry) || !data.ReadU32(entry, flags) ||
            !data.ReadU32(size_t(entry) + 4, image) || image >= data.size)
            return "a texture lies outside the game data";
        textures.push_back({flags, image});
    }
    // The entries give where each image starts, not its length: an image ends where the next one
    // starts, so each is handed only its own bytes.
    std::vector<size_t> starts;
    starts.reserve(textures.size());
    for (const Texture& t : textures) starts.push_back(t.image);
    std::sort(starts.begin(), starts.end());
    std::vector<int32_t> ids;
    ids.reserve(count);
    for (const Texture& t : textures) {
        size_t end = t.image < imagesEnd ? std::min(imagesEnd, data.size) : data.size;
        const auto next = std::upper_bound(starts.begin(), starts.end(), t.image);
        if (next != starts.end() && *next < end) end = *next;
        ids.push_back(Texture_CreateFromImage(data.data + t.image, end - t.image, (t.flags & 1) != 0, keeping));
    }
    TexturePages_State().textureIds = std::move(ids);
    return nullptr;
}

namespace {

// The id that entry `i`'s texture field changes to, or -1 when the entry is left alone (unchanged,
// or unreadable: the writing pass reports those).
int32_t ChangedId(const ByteSpan& data, const uint8_t* bytes, uint32_t i, size_t& field)
{
    const TexturePageState& pages = TexturePages_State();
    const std::vector<int32_t>& ids = pages.textureIds;
    uint32_t entry = 0;
    if (!data.ReadU32(pages.pageListOffset + 4 * size_t(i), entry) || !data.Contains(entry, kTexturePageEntrySize))
        return -1;
    field = entry + kTexturePageTextureField;
    const int16_t index = static_cast<int16_t>(bytes[field] | bytes[field + 1] << 8);
    if (index < 0 || size_t(index) >= ids.size()) return -1;
    const uint16_t id = static_cast<uint16_t>(ids[size_t(index)]);
    return uint16_t(index) == id ? -1 : id;
}

// The container is usually a private mapping of the program file, where each page's first write
// costs a fault that copies it. The fields about to change lie close together: their pages are
// copied in a few runs at once.
void PrepareChangedFields(const ByteSpan& data, uint8_t* bytes)
{
    constexpr size_t kGap = 4096;   // fields this close share a run
    struct Run {
        size_t begin, end;
    };
    std::vector<Run> runs;
    for (uint32_t i = 0; i < TexturePages_State().pageCount; ++i) {
        size_t field = 0;
        if (ChangedId(data, bytes, i, field) < 0) continue;
        if (!runs.empty() && field + 2 + kGap >= runs.back().begin && field <= runs.back().end + kGap) {
            runs.back().begin = std::min(runs.back().begin, field);
            runs.back().end = std::max(runs.back().end, field + 2);
        } else {
            runs.push_back({field, field + 2});
        }
    }
    for (const Run& run : runs) Platform_PrepareWrites(bytes + run.begin, run.end - run.begin);
}

}  // namespace

void TexturePages_BindTextures(const ByteSpan& data, uint8_t* bytes)
{
    TexturePageState& pages = TexturePages_State();
    if (bytes == nullptr)
        return;
    PrepareChangedFields(data, bytes);
    const std::vector<int32_t>& ids = pages.textureIds;
    for (uint32_t i = 0; i < pages.pageCount; ++i) {
        // Checked again although Keep checked it: an entry may overlap the list, and the rewrite
        // of an earlier entry then changes a later offset.
        uint32_t entry = 0;
        if (!data.ReadU32(pages.pageListOffset + 4 * size_t(i), entry) ||
            !data.Contains(entry, kTexturePageEntrySize)) {
            DebugConsole.Output("what!!!!\n");
            continue;
        }
        uint8_t* field = bytes + entry + kTexturePageTextureField;
        const int16_t index = static_cast<int16_t>(field[0] | field[1] << 8);
        if (index < 0 || size_t(index) >= ids.size()) {
            DebugConsole.Output("what!!!!\n");
            continue;
        }
        // Writing an unchanged id would still copy its page: only changed ids are written.
        const uint16_t id = static_cast<uint16_t>(ids[size_t(index)]);
        if (uint16_t(index) == id)
            continue;
        field[0] = static_cast<uint8_t>(id);
        field[1] = static_cast<uint8_t>(id >> 8);
    }
}

bool TexturePage_Read(const ByteSpan& data, size_t offset, TexturePageEntry& entry)
{
    int16_t* fields[] = {&entry.sourceX, &entry.sourceY, &entry.sourceWidth, &entry.sourceHeight,
                         &entry.targetX, &entry.targetY, &entry.targetWidth, &entry.targetHeight,
                         &entry.frameWidth, &entry.frameHeight, &entry.texture};
    if (!data.Contains(offset, kTexturePageEntrySize)) return false;
    for (size_t i = 0; i < std::size(fields); ++i) {
        const uint8_t* p = data.data + offset + 2 * i;
        *fields[i] = static_cast<int16_t>(p[0] | p[1] << 8);
    }
    return true;
}
