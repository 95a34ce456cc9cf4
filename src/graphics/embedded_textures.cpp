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
    if (EmbeddedTextures_State().maker) return EmbeddedTextures_State().makerCount;
    if (!EmbeddedTextures_State().table || EmbeddedTextures_State().size < 4) return 0;
    const uint64_t count = U32(EmbeddedTextures_State().table);
    const uint64_t fitting = (EmbeddedTextures_State().size - 4) / 8;
    return int32_t(count < fitting ? count : fitting);
}

GRTextureHandle EmbeddedTexture_Create(int32_t index, TextureInfo* info)
{
    if (index < 0 || index >= EmbeddedTexture_Count()) return kNoTexture;
    if (EmbeddedTextures_State().maker) {
        const ByteSpan image = EmbeddedTextures_State().maker(index);
        return GRTexture_CreateFromImage(image.data, image.size, info, kTextureKindImage, true);
    }
    const uint8_t* entry = EmbeddedTextures_State().table + 4 + size_t(index) * 8;
    const uint64_t size = U32(entry), offset = U32(entry + 4);
    if (offset > EmbeddedTextures_State().size || size > EmbeddedTextures_State().size - offset) return kNoTexture;
    return GRTexture_CreateFromImage(EmbeddedTextures_State().table + offset, size_t(size), info, kTextureKindImage, true);
}
