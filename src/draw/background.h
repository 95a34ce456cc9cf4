#pragma once
// A background: one image drawn behind or in front of a room, as tiles, or by scripts. A background
// of the game data draws from its texture-page entry; one made at run time owns a 32-bit bitmap and
// a texture made from it.
#include <cstddef>
#include <cstdint>

#include "core/byte_span.h"
#include "graphics/images/bitmap.h"
#include "graphics/images/bitmap32.h"
#include "graphics/texture_pages.h"

// The tile-set words of a camera-mode record, kept as read.
struct BackgroundTileSet {
    uint32_t version = 0;
    uint32_t fields[7] = {};
    uint32_t extra[2] = {};
    size_t tableOffset = 0;   // where the record's tile table starts in the game data; 0 none
};

class CBackgroundImage {
public:
    CBackgroundImage() = default;
    ~CBackgroundImage() { FreeTexture(); }
    // A background owns its texture: copies are made with Assign.
    CBackgroundImage(const CBackgroundImage&) = delete;
    CBackgroundImage& operator=(const CBackgroundImage&) = delete;

    // Empty: no bitmap, no texture, no page entry, size and flags 0.
    void Clear();
    // The texture made again from the bitmap (none without one, or without a graphics device).
    void InitTexture();
    void FreeTexture();
    // A game-data background: the page entry at `entryOffset` read from the data, once its
    // textures are bound; nothing for a run-time background.
    void ReadPageEntry(const ByteSpan& data);
    // Clears, then copies size, flags, page entry and a copy of the bitmap; the texture is made
    // again. Assigning a background to itself changes nothing.
    void Assign(const CBackgroundImage& source);
    // A background that only has a page entry gets its own pixels: the entry's rectangle read back
    // from its page, the entry forgotten, the texture made. Nothing when that cannot be read.
    void MakeOwnBitmap();
    // From a decoded image: opaque (then, as asked, the bottom-left colour removed and the edges
    // smoothed) or with its own alpha. An image over the device's largest texture side becomes an
    // opaque blue image of the largest size, with a message.
    void CreateFromBitmap(TBitmap& image, bool removeBackground, bool smooth, bool preload, bool keepAlpha);
    void CreateColour(int32_t width, int32_t height, uint32_t colour, bool preload);
    // Gradients of CBitmap32::CreateGradient (kinds 0-5).
    void CreateGradient(int32_t width, int32_t height, uint32_t colour1, uint32_t colour2, int32_t kind, bool preload);
    // The alpha from the other's brightness; false (and a console line) unless both have bitmaps.
    bool SetAlphaFrom(const CBackgroundImage& other);
    // JPEG, GIF or PNG data by its signature; false, the background left empty, when nothing decodes.
    bool LoadFromMemory(const uint8_t* data, size_t size, bool removeBackground, bool smooth, bool preload,
                        bool keepAlpha);
    // The file (save area first, then the game's files) decoded as LoadFromMemory; a file that does
    // not decode prints "Failed to decode background data in <path>", leaves it empty and answers false.
    bool LoadFromFile(const char* fileName, bool removeBackground, bool smooth, bool preload, bool keepAlpha);

    // Drawing through the page entry, else the own texture; false when neither can draw. Angles are
    // degrees, counter-clockwise; colours 0x00BBGGRR with an alpha of 0..1.
    // At (x, y), white with the draw alpha.
    bool Draw(float x, float y);
    bool DrawExt(float x, float y, float xScale, float yScale, float angle, uint32_t colour, float alpha);
    // Nothing (and true) when a size is 0 or less.
    bool DrawStretched(float x, float y, float targetWidth, float targetHeight, uint32_t colour, float alpha);
    bool DrawPart(float left, float top, float partWidth, float partHeight, float x, float y, float xScale,
                  float yScale, uint32_t colour, float alpha);
    bool DrawGeneral(float left, float top, float partWidth, float partHeight, float x, float y, float xScale,
                     float yScale, float angle, uint32_t colourTopLeft, uint32_t colourTopRight,
                     uint32_t colourBottomRight, uint32_t colourBottomLeft, float alpha);
    // Copies the scaled size apart through (x, y) in either or both directions: over the view
    // region for a page entry, over the area (left, top, width, height) for an own texture.
    bool DrawTiled(float x, float y, float xScale, float yScale, bool tileHorizontally, bool tileVertically,
                   float areaLeft, float areaTop, float areaWidth, float areaHeight, uint32_t colour, float alpha);

    bool HasPage() const { return entryOffset != 0; }
    const CBitmap32& Bitmap() const { return m_bitmap; }
    int32_t Texture() const { return m_texture; }

    int32_t width = 0;
    int32_t height = 0;
    bool transparent = false;
    bool smooth = false;
    bool preload = false;
    // The game data's page entry: its offset (0 none) and the entry read from it.
    uint32_t entryOffset = 0;
    TexturePageEntry page;
    BackgroundTileSet tileSet;

private:
    CBitmap32 m_bitmap;
    int32_t m_texture = -1;
};
