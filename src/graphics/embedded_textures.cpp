#include "graphics/embedded_textures.h"

namespace {

EmbeddedTextureState g_embedded;

uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

EmbeddedTextureState& EmbeddedTextures_State() { return g_embedded; }

void EmbeddedTextures_ResetState() { g_embedded = EmbeddedTextureState{}; }

void EmbeddedTexture_Init(const uint8_t* table, size_t size)
{
    g_embedded = EmbeddedTextureState{};
    g_embedded.table = table;
    g_embedded.size = table ? size : 0;
}

void EmbeddedTexture_InitMaker(EmbeddedImageMaker maker, int32_t count)
{
    g_embedded = EmbeddedTextureState{};
    if (!maker || count < 1) return;
    g_embedded.maker = maker;
    g_embedded.makerCount = count;
}

int32_t EmbeddedTexture_Count()
{
    if (g_embedded.maker) return g_embedded.makerCount;
    if (!g_embedded.table || g_embedded.size < 4) return 0;
    const uint64_t count = U32(g_embedded.table);
    const uint64_t fitting = (g_embedded.size - 4) / 8;
    return int32_t(count < fitting ? count : fitting);
}

GRTextureHandle EmbeddedTexture_Create(int32_t index, TextureInfo* info)
{
    if (index < 0 || index >= EmbeddedTexture_Count()) return kNoTexture;
    if (g_embedded.maker) {
        const ByteSpan image = g_embedded.maker(index);
        return GRTexture_CreateFromImage(image.data, image.size, info, kTextureKindImage, true);
    }
    const uint8_t* entry = g_embedded.table + 4 + size_t(index) * 8;
    const uint64_t size = U32(entry), offset = U32(entry + 4);
    if (offset > g_embedded.size || size > g_embedded.size - offset) return kNoTexture;
    return GRTexture_CreateFromImage(g_embedded.table + offset, size_t(size), info, kTextureKindImage, true);
}
