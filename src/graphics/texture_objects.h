#pragma once
// Texture objects: the textures the runner draws with, each with its device texture and, for all
// but render targets, a memory copy of its pixels (every mip level, in its format's layout), from
// which the device texture is made again whenever it is missing: after it was flushed, when
// textures are made on demand and it was never bound, or after the device was made again.
//
// Objects are named by handles, indices into one table counted from 1 (0 is none); a freed handle's
// slot is reused. Sizes are rounded up to powers of two, at most GR_D3D_MaxTextureSize, except for
// render targets and textures made on demand.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/borrowed_bytes.h"
#include "graphics/texture_formats.h"
#include "core/pass_slot.h"

using GRTextureHandle = uint32_t;
constexpr GRTextureHandle kNoTexture = 0;

constexpr uint32_t kTextureCreateRenderTarget = 2;
constexpr uint32_t kTextureResolvePending = 0x1;
constexpr uint32_t kTextureDefaultPool = 0x10000;
constexpr uint32_t kTextureManagedPool = 0x20000;
// The largest side a texture can have.
constexpr int32_t kMaxTextureSide = 8192;

// Whether a creator's image bytes may be kept where they are instead of copied.
enum class ImageKeeping {
    Copy,      // the bytes may go once the creator returns: the texture keeps a copy
    InPlace,   // the bytes stay until the texture is freed or GRTexture_CopyImagesWithin names them
};

struct GRTexture {
    bool inUse = false;
    int32_t kind = 0;                            // the format kind it was asked for
    TextureFormat format = TextureFormat::None;  // how its pixels are laid out
    int32_t width = 0;                           // the texture's size (not the image's)
    int32_t height = 0;
    int32_t levels = 1;
    uint32_t flags = 0;
    bool renderTarget = false;
    uint32_t deviceTexture = 0;    // 0 none
    uint64_t deviceEpoch = 0;      // the device it was made on
    // Which textures a device short of memory should keep first (higher first); the GL device keeps
    // every texture resident, so it orders nothing there.
    uint32_t priority = 0;
    // The memory copy as 32-bit words (a format of 16-bit pixels pads the last word); empty for none.
    std::vector<uint32_t> pixels;
    // The encoded image it is made from (its own copy, or borrowed from the game data); empty for
    // none. Decoded when the device texture is made, on a device that keeps pixels only.
    BorrowedBytes source;
    // The scale the source is decoded at; 0 takes the global scale at the first decode.
    int32_t sourceScale = 0;
    // The memory copy of a decoded image is not held: the source stands for it and is decoded
    // again when the device texture must be made again or the copy is asked for.
    bool copyInSource = false;
    // Its image did not decode: it has no device texture, and none is made for it.
    bool imageUnreadable = false;
    // Its image is grey: while the memory copy is in the source, the device texture keeps only grey
    // and alpha (half the bytes of 32-bit pixels), read as the same pixels.
    bool greySource = false;
    // The device texture keeps grey and alpha (TextureFormat::GreyAlpha88) instead of `format`.
    bool deviceGrey = false;
    // The last round of use (see GRTexture_StartUseRound) in which it was bound, expected or made,
    // and the last frame (TextureObjectState::frames) in which it was.
    uint64_t usedInRound = 0;
    uint64_t usedInFrame = 0;
    // The round in which it was let go though the round had used it (its last frames had not): a
    // texture that comes back in that round is kept for the rest of it.
    uint64_t letGoInRound = 0;
};

// What the creators tell the texture table.
struct TextureInfo {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;   // 32, or 16 for kind 11
    int32_t levels = 0;
    int32_t kind = 0;
};

struct TextureObjectState {
    std::vector<GRTexture> objects;   // handle h is objects[h - 1]
    GRTextureHandle lastBound = kNoTexture;
    uint64_t textureChanges = 0;      // binds of a texture other than the last one
    // Counts every texture made or freed and every write of pixels into one, so that what is known
    // of textures' pixels can tell when it may be out of date.
    uint64_t pixelChanges = 0;
    // The factor (a power of two) by which images of textures made on demand are reduced when they
    // are decoded; the texture_global_scale built-in sets it.
    int32_t globalScale = 1;
    // The rows of a PNG decoded in strips: at most this many pixels at a time (at least a row), in
    // a block kept for the next decode.
    size_t stripPixels = 65536;
    std::vector<uint32_t> strip;
    // The round of use the drawing is in: a room, for the runner.
    uint64_t useRound = 0;
    // The round's first frame has been drawn (GRTexture_EndRoundFrame).
    bool roundFrameDrawn = false;
    // Frames drawn (GRTexture_EndRoundFrame calls), counting the one being drawn.
    uint64_t frames = 0;
    // What GR_D3D_SetTexture last bound to each sampler stage. Stage 0 is bound again by every draw;
    // a texture on another stage stays bound from round to round and is never let go while it is.
    GRTextureHandle stageTextures[9] = {};
    // Device textures let go because a round did not use them; for tests and benchmarks.
    uint64_t unusedReleased = 0;
};
extern constinit PassSlot<TextureObjectState> TextureObjectsPass;
inline TextureObjectState& TextureObjects_State() { return TextureObjectsPass.Get(); }
// Releases the device textures of every object (of the device in use) when the pass ends.
void TextureObjects_Release();

void Texture_SetGlobalScale(int32_t scale);
int32_t Texture_GlobalScale();

// The object behind a handle; null for none, a handle out of the table or a freed one.
const GRTexture* GRTexture_Get(GRTextureHandle texture);
// The memory copy (level 0 first), for writing pixels that GRTexture_UpdateRect then sends; null
// when there is none. A copy held in the source is decoded now, and the texture keeps it from then on.
uint8_t* GRTexture_Pixels(GRTextureHandle texture);

// An empty texture of format kind `kind`; flags 2 make a render target. None, with
// "CreateTexture failed - %08x" on the console, when the device refuses.
GRTextureHandle GRTexture_Create(int32_t width, int32_t height, uint32_t flags, int32_t kind);
// A kind-6 texture holding 32-bit pixels (0xAARRGGBB words, rows top-down) in its top-left corner.
GRTextureHandle GRTexture_CreateFromPixels(const uint32_t* pixels, int32_t width, int32_t height, TextureInfo* info);
// A texture from an image in memory: a raw block ("RAW ", width, height, pixel kind 0 RGBA or
// 1 4-4-4-4, pixels), a PNG, JPEG, GIF or DDS image. None when it cannot be read. The hint is
// taken and not used. Made on demand, only the image's size is read now (PNG, JPEG and GIF images
// divided by the global scale, to which they are reduced when decoded at the first bind). A whole
// PNG is decoded at its first bind too, without the scale. With "-compresstextures" decoded PNG,
// JPEG and GIF images become DXT5 textures, kept in the memory copy; the 32-bit pixels of a decoded
// image are let go once the device holds them (see `copyInSource`). A whole PNG decoded at its first
// bind on a device that keeps pixels (at its own size, not decoded ahead) goes to the device a strip
// of rows at a time, so that its pixels are never held whole beside the device's copy.
GRTextureHandle GRTexture_CreateFromImage(const uint8_t* data, size_t size, TextureInfo* info, int32_t kind,
                                          bool onDemandHint, ImageKeeping keeping = ImageKeeping::Copy);
// The bytes [data, data + size) are about to go: textures whose images are kept in place there take
// copies of them.
void GRTexture_CopyImagesWithin(const uint8_t* data, size_t size);
// Writes w x h pixels (the format's layout, rows w pixels apart) into the top-left of a level: the
// memory copy first, then the device texture. False when the device texture did not take them.
bool GRTexture_FillPixels(GRTextureHandle texture, int32_t level, int32_t width, int32_t height, const uint8_t* pixels);
// Sends a rectangle of the memory copy's level 0 to the device texture (clipped to the texture).
// False without a memory copy; true when there is no device texture to send to.
bool GRTexture_UpdateRect(GRTextureHandle texture, int32_t x, int32_t y, int32_t width, int32_t height);
// True when the texture's first bind would decode a whole PNG now, for a device that keeps pixels:
// the image (which stays the texture's until it is freed or its memory copy is taken) and the scale.
bool GRTexture_ImageToDecode(GRTextureHandle texture, const uint8_t*& image, size_t& size, int32_t& scale);
// Makes the device texture from the memory copy or source when it has none.
void GRTexture_EnsureCreated(GRTextureHandle texture);
// The same, only while textures are made on demand.
void GRTexture_Prefetch(GRTextureHandle texture);
// While textures are made on demand: releases the device texture (made again on its next bind).
void GRTexture_Flush(GRTextureHandle texture);
// Releases everything and frees the handle.
void GRTexture_Free(GRTextureHandle texture);

// Rounds of use: what one round (a room) draws with is often not what the next draws with. A round
// starts; from then on, each time a device texture is made from an image it kept (a texture page)
// or, once the round's first frame is drawn, a render target is made (a screen's surface can be a
// page's size), the device textures of the other textures made from their images that the round
// has not used (bound or expected) are let go first, so that the pages of a room left behind are
// never held beside the new room's. So are those the round used that neither the frame being drawn
// nor the one before it used, once a round: a room whose screens change (a title, its menus, a
// chapter hub) would otherwise hold the pages of every screen it has shown beside the new screen's,
// and a page that comes back in the round is not let go again in it (it would be decoded again at
// each turn of a screen that comes and goes). They are made again from their images, with the same
// pixels, when next bound. Textures with a memory copy and render targets are never let go.
void GRTexture_StartUseRound();
// The device textures made from their images that the round has not used (bound, expected or made)
// go now, as they would when its next texture is made from an image, and the device gives back the
// storage of every texture released so far (GraphicsDevice::GiveBackReleasedStorage).
void GRTexture_ReleaseUnusedInRound();
// A frame of the round has been drawn. After the round's first, the device textures it has not used
// go as they would when its next texture is made from an image: a room that makes none (it draws
// with pages the rooms before made) would otherwise hold the other pages of those rooms for as long
// as it runs. Later frames of the round let nothing go.
void GRTexture_EndRoundFrame();
// The texture is expected in the round (it is about to be drawn): it is not let go in it.
void GRTexture_ExpectUse(GRTextureHandle texture);
// Sets the residency priority; answers the one it had (0 for no object).
uint32_t GRTexture_SetPriority(GRTextureHandle texture, uint32_t priority);

// Binds the texture (made first when it has no device texture) to a sampler stage 0..8; none
// unbinds. Nothing for another stage.
void GR_D3D_SetTexture(int32_t stage, GRTextureHandle texture);
// Stage 0 on: texture times vertex colour; off: the texture alone.
void GR_D3D_SetTextureStageBlend(bool on);
// The device's largest texture side, 8,192 when it does not say, and never more.
int32_t GR_D3D_MaxTextureSize();
// A requested side rounded up to a power of two, stopping at the size limit.
int32_t Texture_RoundSize(int32_t side);
