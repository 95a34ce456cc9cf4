/*
 * Keeps one source of embedded images, a table or a maker, and turns one of its images into a
 * texture on request. Installing either source resets the whole state first, so the two are never
 * set together, and creation checks the index against the count before it touches the source.
 */
#include "graphics/embedded_textures.h"

namespace {

uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

void EmbeddedTexture_Init(const uint8_t* table, size_t size)
{
    EmbeddedTextures_State() = EmbeddedTextureState{};
    EmbeddedTextures_State().table = table;
    EmbeddedTextures_State().size = table ? size : 0;
}

void EmbeddedTexture_InitMaker(EmbeddedImageMaker maker, int32_t count)
{
    EmbeddedTextures_State() = EmbeddedTextureState{};
    if (!maker || count < 1) return;
    EmbeddedTextures_State().maker = maker;
    EmbeddedTextures_State().makerCount = count;
}

int32_t EmbeddedTexture_Count()
{
    EmbeddedTextureState& embedded = EmbeddedTextures_State();
    if (embedded.maker) return embedded.makerCount;
    if (!embedded.table || embedded.size < 4) return 0;
    const uint64_t count = U32(embedded.table);
    // The count takes 4 bytes and each entry 8: a 28-byte table has room for 3 entries, so a
    // stated count of 10 comes out as 3.
    const uint64_t fitting = (embedded.size - 4) / 8;
    return int32_t(count < fitting ? count : fitting);
}

GRTextureHandle EmbeddedTexture_Create(int32_t index, TextureInfo* info)
{
    EmbeddedTextureState& embedded = EmbeddedTextures_State();
    if (index < 0 || index >= EmbeddedTexture_Count()) return kNoTexture;
    if (embedded.maker) {
        const ByteSpan image = embedded.maker(index);
        return GRTexture_CreateFromImage(image.data, image.size, info, kTextureKindImage, true);
    }
    const uint8_t* entry = embedded.table + 4 + size_t(index) * 8;
    const uint64_t size = U32(entry), offset = U32(entry + 4);
    // The offset is tested first because the subtraction after it would wrap for an offset past
    // the end.
    if (offset > embedded.size || size > embedded.size - offset) return kNoTexture;
    return GRTexture_CreateFromImage(embedded.table + offset, size_t(size), info, kTextureKindImage, true);
}
