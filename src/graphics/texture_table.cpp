/*
 * Gives textures small integer indices and keeps each image's size and texture coordinate scale
 * beside its texture object. The creation functions make the object first, then take a slot from
 * Texture_AllocEntry and write it with Fill; Texture_CreateFromAlpha8 and Texture_CreateFromBitmap
 * go through other creators. Public calls that take an index check it with Valid, so a stale or
 * negative one does nothing or gets a neutral answer. The entries live in the shared
 * TextureTableState, and teardown runs surfaces, textures, table, then the decode threads.
 */
#include "graphics/texture_table.h"

#include "graphics/images/bitmap32.h"
#include "graphics/surface.h"
#include "graphics/texture_page_decodes.h"

namespace {

// A creation can grow this vector and move its entries, so a reference into it must not be held
// across Texture_AllocEntry.
std::vector<TextureTableEntry>& Entries() { return TextureTable_State().entries; }

bool Valid(int32_t index)
{
    // The range tests come first so that the subscript is reached only with an index inside the
    // vector; a freed entry then fails on inUse.
    return index >= 0 && size_t(index) < Entries().size() && Entries()[size_t(index)].inUse;
}

// Fills an entry for the texture: the image's size, the texture's inverse size.
int32_t Fill(int32_t index, GRTextureHandle texture, int32_t width, int32_t height)
{
    TextureTableEntry& entry = Entries()[size_t(index)];
    entry = TextureTableEntry{};
    entry.texture = texture;
    entry.width = int16_t(width);
    entry.height = int16_t(height);
    // Without an object the inverse sizes stay 1, but the entry is still marked in use: a failed
    // creation yields a valid index whose texture is kNoTexture.
    if (const GRTexture* object = GRTexture_Get(texture)) {
        entry.inverseWidth = 1.0f / float(object->width);
        entry.inverseHeight = 1.0f / float(object->height);
    }
    entry.inUse = true;
    return index;
}

}  // namespace

// The slot is only found, not reserved: until Fill sets inUse, a second call returns the same
// index.
int32_t Texture_AllocEntry()
{
    TextureTableState& table = TextureTable_State();
    for (size_t i = 0; i < table.entries.size(); ++i)
        if (!table.entries[i].inUse) return int32_t(i);
    table.entries.emplace_back();
    return int32_t(table.entries.size() - 1);
}

int32_t Texture_CreateEmpty(int32_t width, int32_t height, bool renderTarget, bool extra, int32_t kind)
{
    const int32_t formatKind = kind == 1 ? 12 : kind == 2 ? 13 : kTextureKindArgb;
    const uint32_t flags = (renderTarget ? kTextureCreateRenderTarget : 0) | (extra ? 8 : 0);
    const GRTextureHandle texture = GRTexture_Create(width, height, flags, formatKind);
    return Fill(Texture_AllocEntry(), texture, width, height);
}

int32_t Texture_AddGRTexture(GRTextureHandle texture, int32_t width, int32_t height)
{
    const int32_t index = Fill(Texture_AllocEntry(), texture, width, height);
    TextureTableEntry& entry = Entries()[size_t(index)];
    // Replaces the inverses Fill took from the texture object, so the image counts as covering the
    // whole texture; a size of zero or less gets 1 instead of a division by zero.
    entry.inverseWidth = width > 0 ? 1.0f / float(width) : 1.0f;
    entry.inverseHeight = height > 0 ? 1.0f / float(height) : 1.0f;
    return index;
}

int32_t Texture_CreateFromPixels(int32_t width, int32_t height, const uint8_t* data, size_t bytes)
{
    GRTextureHandle texture = kNoTexture;
    // A 2 x 2 image counts as raw pixels only with exactly 16 bytes. Anything else is decoded as
    // an image, yet the entry still records the caller's width and height.
    if (width > 0 && height > 0 && bytes == size_t(width) * size_t(height) * 4)
        texture = GRTexture_CreateFromPixels(reinterpret_cast<const uint32_t*>(data), width, height, nullptr);
    else
        texture = GRTexture_CreateFromImage(data, bytes, nullptr, kTextureKindArgb, false);
    return Fill(Texture_AllocEntry(), texture, width, height);
}

int32_t Texture_CreateFromImage(const uint8_t* data, size_t size, bool onDemandHint, ImageKeeping keeping)
{
    TextureInfo info;
    const GRTextureHandle texture = GRTexture_CreateFromImage(data, size, &info, kTextureKindArgb, onDemandHint, keeping);
    // The recorded size is the one reported in info, as the caller passes none.
    return Fill(Texture_AllocEntry(), texture, info.width, info.height);
}

int32_t Texture_CreateFromBitmap(const CBitmap32& bitmap)
{
    if (!bitmap.IsValid()) return -1;
    const std::vector<uint32_t>& pixels = bitmap.GetData();
    // The byte count comes from the vector itself, so the pixels are taken as raw only when it
    // holds exactly width x height values.
    return Texture_CreateFromPixels(bitmap.GetWidth(), bitmap.GetHeight(), reinterpret_cast<const uint8_t*>(pixels.data()),
                                    pixels.size() * 4);
}

int32_t Texture_CreateFromAlpha8(int32_t width, int32_t height, const uint8_t* alpha)
{
    const int32_t index = Texture_CreateEmpty(width, height, false, false, 0);
    const TextureTableEntry& entry = Entries()[size_t(index)];
    bool filled = false;
    if (entry.texture != kNoTexture && alpha != nullptr) {
        std::vector<uint32_t> pixels(size_t(width) * size_t(height));
        // An alpha byte of 0x80 becomes 0x80FFFFFF.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint32_t(alpha[i]) << 24 | 0xFFFFFF;
        filled = GRTexture_FillPixels(entry.texture, 0, width, height, reinterpret_cast<const uint8_t*>(pixels.data()));
    }
    if (filled) return index;
    // Gives back the slot along with the texture, so a failed fill leaves no entry in use.
    Texture_Free(index);
    return -1;
}

void Texture_Free(int32_t index)
{
    if (!Valid(index)) return;
    TextureTableEntry& entry = Entries()[size_t(index)];
    GRTexture_Free(entry.texture);
    // Clearing inUse frees the slot for reuse and makes a second free of the same index do
    // nothing.
    entry = TextureTableEntry{};
}

bool Texture_Exists(int32_t index) { return Valid(index); }

float Texture_GetWidth(int32_t index)
{
    // An image 100 wide in a texture 128 wide gives 100 / 128 = 0.78125.
    return Valid(index) ? float(Entries()[size_t(index)].width) * Entries()[size_t(index)].inverseWidth : 1.0f;
}

float Texture_GetHeight(int32_t index)
{
    return Valid(index) ? float(Entries()[size_t(index)].height) * Entries()[size_t(index)].inverseHeight : 1.0f;
}

void Texture_Preload(int32_t index)
{
    if (Valid(index)) GRTexture_EnsureCreated(Entries()[size_t(index)].texture);
}

void Texture_SetPriority(int32_t index, uint32_t priority)
{
    if (Valid(index)) GRTexture_SetPriority(Entries()[size_t(index)].texture, priority);
}

GRTextureHandle Texture_GetDeviceTexture(int32_t index) { return Valid(index) ? Entries()[size_t(index)].texture : kNoTexture; }

void Texture_FlushAll()
{
    for (const TextureTableEntry& entry : Entries())
        if (entry.inUse) GRTexture_Flush(entry.texture);
}

void Texture_FreeAll()
{
    // Surfaces first: a surface that is a current target is reset before its texture goes.
    Surface_FreeAll();
    for (TextureTableEntry& entry : Entries())
        if (entry.inUse) GRTexture_Free(entry.texture);
    // Resets cornerIds as well, which Texture_FreeTable leaves as it was.
    TextureTable_State() = TextureTableState{};
}

void Texture_FreeTable() { Entries().clear(); }

void Texture_Quit()
{
    Texture_FreeAll();
    TexturePages_StopDecodes();
}
