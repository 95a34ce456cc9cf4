#include "graphics/texture_objects.h"

#include <algorithm>
#include <cstring>

#include "core/console.h"
#include "core/runner_options.h"
#include "graphics/graphics_device.h"
#include "graphics/images/dds_reader.h"
#include "graphics/images/dxt_encoder.h"
#include "graphics/images/gif_decoder.h"
#include "graphics/images/jpeg_decoder.h"
#include "graphics/images/png_decoder.h"
#include "graphics/primitive_batcher.h"
#include "graphics/surface_render_targets.h"
#include "graphics/texture_page_decodes.h"

namespace {

// The device's answer to a texture it cannot make.
constexpr uint32_t kInvalidCall = 0x8876086C;
constexpr size_t kRawHeaderSize = 16;

bool OnDemand() { return g_RunnerOptions.createTexturesOnDemand; }

GRTexture* Find(GRTextureHandle texture)
{
    if (texture == kNoTexture || texture > TextureObjects_State().objects.size()) return nullptr;
    GRTexture& object = TextureObjects_State().objects[texture - 1];
    return object.inUse ? &object : nullptr;
}

GRTextureHandle NewObject()
{
    auto& objects = TextureObjects_State().objects;
    auto free = std::find_if(objects.begin(), objects.end(), [](const GRTexture& o) { return !o.inUse; });
    if (free == objects.end()) free = objects.insert(objects.end(), GRTexture{});
    *free = GRTexture{};
    free->inUse = true;
    ++TextureObjects_State().pixelChanges;
    return GRTextureHandle(free - objects.begin()) + 1;
}

int32_t LevelSide(int32_t side, int32_t level) { return std::max(side >> level, 1); }

size_t LevelOffset(const GRTexture& o, int32_t level)
{
    size_t offset = 0;
    for (int32_t l = 0; l < level; ++l)
        offset += TextureFormat_ImageBytes(o.format, LevelSide(o.width, l), LevelSide(o.height, l));
    return offset;
}

size_t AllLevelsBytes(const GRTexture& o) { return LevelOffset(o, o.levels); }

uint8_t* CopyBytes(GRTexture& o) { return reinterpret_cast<uint8_t*>(o.pixels.data()); }

bool DeviceTextureLive(const GRTexture& o)
{
    return o.deviceTexture != 0 && o.deviceEpoch == Graphics_Device().Epoch();
}

void ReleaseDeviceTexture(GRTexture& o)
{
    if (DeviceTextureLive(o)) Graphics_Device().ReleaseTexture(o.deviceTexture);
    o.deviceTexture = 0;
    o.deviceEpoch = 0;
    o.deviceGrey = false;
}

// A grey image whose pixels are only in its source is kept on the device as grey and alpha.
bool KeptGreyOnDevice(const GRTexture& o)
{
    return o.greySource && o.pixels.empty() && !o.renderTarget && o.format == TextureFormat::Argb8888 &&
           o.levels == 1 && Graphics_Device().KeepsTexturePixels();
}

bool MakeDeviceTexture(GRTexture& o)
{
    GraphicsDevice& device = Graphics_Device();
    o.deviceGrey = KeptGreyOnDevice(o);
    const TextureFormat format = o.deviceGrey ? TextureFormat::GreyAlpha88 : o.format;
    o.deviceTexture = device.CreateTexture(o.width, o.height, o.levels, format, o.renderTarget);
    o.deviceEpoch = o.deviceTexture != 0 ? device.Epoch() : 0;
    return o.deviceTexture != 0;
}

// Writes `rows` rows of 32-bit grey pixels (`pitch` bytes apart) into a grey-and-alpha device
// texture at (x, y), a block of pairs at a time.
bool WriteGreyRows(const GRTexture& o, int32_t x, int32_t y, int32_t width, int32_t rows, const uint8_t* pixels,
                   size_t pitch)
{
    constexpr size_t kBlockPixels = 65536;
    const int32_t blockRows = int32_t(std::max<size_t>(1, kBlockPixels / size_t(width)));
    std::vector<uint8_t> pairs(size_t(width) * size_t(std::min(blockRows, rows)) * 2);
    bool written = true;
    for (int32_t first = 0; first < rows; first += blockRows) {
        const int32_t count = std::min(blockRows, rows - first);
        uint8_t* pair = pairs.data();
        for (int32_t row = first; row < first + count; ++row) {
            const uint8_t* pixel = pixels + size_t(row) * pitch;
            // Blue, green, red, alpha in memory: blue stands for the grey level.
            for (int32_t column = 0; column < width; ++column, pixel += 4, pair += 2) {
                pair[0] = pixel[0];
                pair[1] = pixel[3];
            }
        }
        written = Graphics_Device().WriteTexture(o.deviceTexture, 0, x, y + first, width, count, pairs.data(),
                                                 size_t(width) * 2) &&
                  written;
    }
    return written;
}

// Writes a rectangle of a level from `pixels`, laid out as the memory copy is (every level).
bool WriteLevelFrom(const GRTexture& o, const uint8_t* pixels, int32_t level, int32_t x, int32_t y, int32_t width,
                    int32_t height)
{
    ++TextureObjects_State().pixelChanges;
    const size_t pitch = TextureFormat_RowBytes(o.format, LevelSide(o.width, level));
    const size_t offset = LevelOffset(o, level) + size_t(TextureFormat_Rows(o.format, y + 1) - 1) * pitch +
                          TextureFormat_RowBytes(o.format, x + 1) - TextureFormat_RowBytes(o.format, 1);
    if (o.deviceGrey) return WriteGreyRows(o, x, y, width, height, pixels + offset, pitch);
    return Graphics_Device().WriteTexture(o.deviceTexture, level, x, y, width, height, pixels + offset, pitch);
}

bool WriteLevel(GRTexture& o, int32_t level, int32_t x, int32_t y, int32_t width, int32_t height)
{
    return WriteLevelFrom(o, CopyBytes(o), level, x, y, width, height);
}

void WriteAllLevels(const GRTexture& o, const uint8_t* pixels)
{
    for (int32_t level = 0; level < o.levels; ++level)
        WriteLevelFrom(o, pixels, level, 0, 0, LevelSide(o.width, level), LevelSide(o.height, level));
}

// Block-compressed pixels the device cannot keep are decoded into 32-bit ones.
void DecodeIfDeviceCannotHold(TextureFormat& format, int32_t width, int32_t height, int32_t& levels,
                              std::vector<uint32_t>& data)
{
    if (!TextureFormat_IsCompressed(format) || Graphics_Device().TakesCompressedTextures()) return;
    data = Dxt_Decode(format, reinterpret_cast<const uint8_t*>(data.data()), width, height);
    format = TextureFormat::Argb8888;
    levels = 1;
}

struct DecodedPixels {
    int32_t width = -1, height = -1, levels = 0;
    TextureFormat format = TextureFormat::None;
    std::vector<uint32_t> data;   // the pixels, unless they are in `block`
    PixelBlock block;             // 32-bit pixels of a PNG, decoded into a block that was not cleared

    const uint8_t* Bytes() const
    {
        return reinterpret_cast<const uint8_t*>(block.Ok() ? block.words.get() : data.data());
    }
    // The pixels as a memory copy.
    std::vector<uint32_t> TakeWords()
    {
        if (!block.Ok()) return std::move(data);
        return std::vector<uint32_t>(block.words.get(), block.words.get() + block.Count());
    }
};

bool IsPng(const uint8_t* data, size_t size)
{
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return size >= 8 && std::memcmp(data, kSignature, 8) == 0;
}

bool IsJpeg(const uint8_t* data, size_t size) { return size >= 2 && data[0] == 0xFF && data[1] == 0xD8; }

bool IsGif(const uint8_t* data, size_t size) { return size >= 3 && std::memcmp(data, "GIF", 3) == 0; }

// Raster images are halved (2x2 box filter) while the remaining scale is at least 2 and both sides
// are at least 2 pixels; DDS images keep their size.
bool HalveAgain(int32_t remaining, int32_t width, int32_t height) { return remaining >= 2 && width >= 2 && height >= 2; }

DecodedPixels DecodeImage(const uint8_t* data, size_t size, int32_t scale = 1)
{
    DecodedPixels out;
    if (Dds_IsDds(data, size)) {
        DdsImage dds = Dds_Read(data, size);
        if (!dds.Ok()) return out;
        out = {dds.width, dds.height, dds.levels, dds.format, std::vector<uint32_t>((dds.data.size() + 3) / 4), {}};
        std::memcpy(out.data.data(), dds.data.data(), dds.data.size());
        DecodeIfDeviceCannotHold(out.format, out.width, out.height, out.levels, out.data);
        return out;
    }
    if (IsPng(data, size) && !g_RunnerOptions.compressedTextures) {
        out.block = Png_DecodeBlock(data, size, scale);
        if (!out.block.Ok()) return out;
        out.width = out.block.width;
        out.height = out.block.height;
        out.levels = 1;
        out.format = TextureFormat::Argb8888;
        return out;
    }
    DecodedImage image;
    if (IsPng(data, size)) image = Png_Decode(data, size);
    else if (IsJpeg(data, size)) image = Jpeg_Decode(data, size);
    else if (IsGif(data, size)) image = Gif_Decode(data, size);
    if (!image.Ok()) return out;
    for (int32_t remaining = scale; HalveAgain(remaining, image.width, image.height); remaining /= 2)
        Png_HalveImage(image);
    out.width = image.width;
    out.height = image.height;
    out.levels = 1;
    out.format = TextureFormat::Argb8888;
    if (g_RunnerOptions.compressedTextures) {
        // "-compresstextures": decoded images are kept block-compressed.
        const std::vector<uint8_t> blocks = Dxt5_Encode(image.pixels.data(), image.width, image.height);
        out.format = TextureFormat::Dxt5;
        out.data.assign((blocks.size() + 3) / 4, 0);
        std::memcpy(out.data.data(), blocks.data(), blocks.size());
        DecodeIfDeviceCannotHold(out.format, out.width, out.height, out.levels, out.data);
        return out;
    }
    out.data = std::move(image.pixels);
    return out;
}

// The image's size at that scale without keeping its pixels.
bool ImageSize(const uint8_t* data, size_t size, int32_t scale, int32_t& width, int32_t& height, int32_t& levels)
{
    if (IsPng(data, size)) {
        levels = 1;
        if (!Png_GetSize(data, size, 1, width, height)) return false;
        for (int32_t remaining = scale; HalveAgain(remaining, width, height); remaining /= 2) {
            width /= 2;
            height /= 2;
        }
        return true;
    }
    const DecodedPixels image = DecodeImage(data, size, scale);
    width = image.width;
    height = image.height;
    levels = image.levels;
    return image.levels > 0;
}

void FillInfo(TextureInfo* info, const GRTexture& o)
{
    if (!info) return;
    info->width = o.width;
    info->height = o.height;
    info->bitsPerPixel = TextureFormat_PixelBytes(o.format) == 2 ? 16 : 32;
    info->levels = o.levels;
    info->kind = o.kind;
}

uint32_t PoolFlag(bool renderTarget) { return renderTarget ? kTextureDefaultPool : kTextureManagedPool; }

// "RAW " blocks: 32-bit RGBA pixels become ARGB words (red and blue swapped), 16-bit ones have their
// four fields reversed (RGBA 4-4-4-4 to ARGB). The block itself is left as it is.
GRTextureHandle CreateFromRaw(const uint8_t* data, size_t size, TextureInfo* info)
{
    if (size < kRawHeaderSize) return kNoTexture;
    auto u32 = [data](size_t at) {
        return uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 | uint32_t(data[at + 3]) << 24;
    };
    const uint32_t width = u32(4), height = u32(8), pixelKind = u32(12);
    if (pixelKind > 1 || width == 0 || height == 0 || width > uint32_t(kMaxTextureSide) ||
        height > uint32_t(kMaxTextureSide))
        return kNoTexture;
    const int32_t kind = pixelKind == 0 ? kTextureKindArgb : kTextureKindArgb4444;
    const size_t pixelBytes = pixelKind == 0 ? 4 : 2;
    const size_t bytes = size_t(width) * height * pixelBytes;
    if (size - kRawHeaderSize < bytes) return kNoTexture;
    std::vector<uint8_t> pixels(data + kRawHeaderSize, data + kRawHeaderSize + bytes);
    if (pixelKind == 0) {
        for (size_t i = 0; i < bytes; i += 4) std::swap(pixels[i], pixels[i + 2]);
    } else {
        for (size_t i = 0; i < bytes; i += 2) {
            const uint32_t v = uint32_t(pixels[i] | pixels[i + 1] << 8);
            const uint32_t reversed = (v & 0xF) << 12 | (v & 0xF0) << 4 | (v & 0xF00) >> 4 | (v & 0xF000) >> 12;
            pixels[i] = uint8_t(reversed);
            pixels[i + 1] = uint8_t(reversed >> 8);
        }
    }
    if (info) {
        info->width = int32_t(width);
        info->height = int32_t(height);
    }
    const GRTextureHandle texture = GRTexture_Create(int32_t(width), int32_t(height), 0, kind);
    if (texture != kNoTexture) GRTexture_FillPixels(texture, 0, int32_t(width), int32_t(height), pixels.data());
    return texture;
}

bool MakeDeviceTextureOrSay(GRTexture& o)
{
    if (MakeDeviceTexture(o)) return true;
    DebugConsole.Output("SetupD3DTexture failed - %08x\n", kInvalidCall);
    return false;
}

GRTextureHandle HandleOf(const GRTexture& o) { return GRTextureHandle(&o - TextureObjects_State().objects.data()) + 1; }

void KeepImage(BorrowedBytes& source, const uint8_t* data, size_t size, ImageKeeping keeping)
{
    if (keeping == ImageKeeping::InPlace)
        source.Borrow(data, size);
    else
        source.Copy(data, size);
}

// A whole PNG whose first decode gives a texture its pixels; the format follows from the options.
bool DecodesAsPng(const GRTexture& o)
{
    return !g_RunnerOptions.compressedTextures && IsPng(o.source.data(), o.source.size());
}

// The pixels a decoder made of the source ahead, when there are any.
bool TakeDecodedAhead(GRTexture& o, DecodedPixels& image)
{
    if (!DecodesAsPng(o) || !TexturePages_TakeDecoded(HandleOf(o), o.sourceScale, image.block)) return false;
    image.width = image.block.width;
    image.height = image.block.height;
    image.levels = 1;
    image.format = TextureFormat::Argb8888;
    return true;
}

// An image that did not decode: its source goes, and no device texture is made for it.
void MarkUnreadable(GRTexture& o)
{
    o.source.clear();
    o.copyInSource = false;
    o.imageUnreadable = true;
}

// The object takes the decoded image's layout; false (and the source let go) when it did not decode.
bool TakeLayout(GRTexture& o, const DecodedPixels& image)
{
    if (image.levels < 1) {
        MarkUnreadable(o);
        return false;
    }
    o.format = image.format;
    o.width = image.width;
    o.height = image.height;
    o.levels = image.levels;
    return true;
}

// Decodes the source, or takes the pixels a decoder made of it ahead; false (and the source let go)
// when it does not decode.
bool DecodeSource(GRTexture& o, DecodedPixels& image)
{
    if (o.sourceScale == 0) o.sourceScale = TextureObjects_State().globalScale;
    if (!TakeDecodedAhead(o, image)) image = DecodeImage(o.source.data(), o.source.size(), o.sourceScale);
    return TakeLayout(o, image);
}

// The device texture is made with the first strip, so an image that fails at its start gets none.
bool WriteStrip(void* context, int firstRow, int rows, const uint32_t* pixels)
{
    GRTexture& o = *static_cast<GRTexture*>(context);
    if (firstRow == 0 && !MakeDeviceTexture(o)) return false;
    ++TextureObjects_State().pixelChanges;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(pixels);
    if (o.deviceGrey)
        WriteGreyRows(o, 0, firstRow, o.width, rows, bytes, size_t(o.width) * 4);
    else
        Graphics_Device().WriteTexture(o.deviceTexture, 0, 0, firstRow, o.width, rows, bytes, size_t(o.width) * 4);
    return true;
}

// A whole PNG at its own size goes to its device texture a strip of rows at a time. Whole when it
// is to be decoded whole instead (scaled, compressed, interlaced), Stopped when the device refused
// the texture (the whole decode then says what there is to say).
PngStripDecode MakeInStrips(GRTexture& o)
{
    if (!DecodesAsPng(o) || o.sourceScale != 1 || o.levels != 1 || o.format != TextureFormat::Argb8888)
        return PngStripDecode::Whole;
    TextureObjectState& textures = TextureObjects_State();
    const PngStripDecode result = Png_DecodeInStrips(o.source.data(), o.source.size(), o.width, o.height,
                                                     textures.stripPixels, textures.strip, WriteStrip, &o);
    if (result != PngStripDecode::Done) ReleaseDeviceTexture(o);
    return result;
}

// A device texture that can be made again from the object's own image alone.
bool RemadeFromImage(const GRTexture& o)
{
    return o.inUse && !o.renderTarget && o.copyInSource && o.pixels.empty() && !o.source.empty() &&
           !o.imageUnreadable && DeviceTextureLive(o);
}

// The texture is used in the round and the frame being drawn.
void NoteUse(GRTexture& o)
{
    o.usedInRound = TextureObjects_State().useRound;
    o.usedInFrame = TextureObjects_State().frames;
}

// A texture used in the frame being drawn or the one before it: in use on the screen.
bool UsedInLastFrames(const GRTexture& o)
{
    constexpr uint64_t kFramesBefore = 1;
    return o.usedInFrame + kFramesBefore >= TextureObjects_State().frames;
}

// Before a device texture is made from an image (made): the ones the round has not used go, and
// those it used that the last frames did not (once a round). When asked and once the round's first
// frame is drawn (none): the ones the round has not used.
void ReleaseUnusedInRound(const GRTexture* made)
{
    // The open batch's texture is about to be drawn with: it is in use.
    const GRTextureHandle batched = Batcher_State().primitive >= 0 ? Batcher_State().texture : kNoTexture;
    TextureObjectState& textures = TextureObjects_State();
    for (GRTexture& o : textures.objects) {
        const bool usedInRound = o.usedInRound == textures.useRound;
        const bool inUse = usedInRound && (!made || UsedInLastFrames(o) || o.letGoInRound == textures.useRound);
        if (&o == made || inUse || !RemadeFromImage(o)) continue;
        const GRTextureHandle handle = HandleOf(o);
        if (handle == batched ||
            std::find(std::begin(textures.stageTextures) + 1, std::end(textures.stageTextures), handle) !=
                std::end(textures.stageTextures))
            continue;
        RenderTargets_Forget(handle);
        if (usedInRound) o.letGoInRound = textures.useRound;
        ReleaseDeviceTexture(o);
        ++textures.unusedReleased;
    }
}

// The device texture of an object whose pixels are in its source. A device that keeps no pixels
// gets the texture at the size already known, and nothing is decoded.
void MakeFromSource(GRTexture& o)
{
    NoteUse(o);
    if (!Graphics_Device().KeepsTexturePixels()) {
        MakeDeviceTextureOrSay(o);
        return;
    }
    ReleaseUnusedInRound(&o);
    if (o.sourceScale == 0) o.sourceScale = TextureObjects_State().globalScale;
    DecodedPixels image;
    if (!TakeDecodedAhead(o, image)) {
        switch (MakeInStrips(o)) {
        case PngStripDecode::Done:
            o.copyInSource = true;
            return;
        case PngStripDecode::Failed:
            MarkUnreadable(o);
            return;
        case PngStripDecode::Whole:
        case PngStripDecode::Stopped:
            image = DecodeImage(o.source.data(), o.source.size(), o.sourceScale);
            break;
        }
    }
    if (!TakeLayout(o, image)) return;
    if (MakeDeviceTextureOrSay(o)) WriteAllLevels(o, image.Bytes());
    if (TextureFormat_IsCompressed(o.format)) {
        // Block-compressed pixels are small: they are kept, and the source goes.
        o.pixels = image.TakeWords();
        o.source.clear();
        o.copyInSource = false;
        return;
    }
    // The 32-bit pixels go; the source makes them again when they are needed.
    o.copyInSource = true;
}

// Gives a texture whose memory copy is in its source that copy, for good: it is written to next.
void TakeCopyFromSource(GRTexture& o)
{
    if (!o.copyInSource || !o.pixels.empty()) return;
    DecodedPixels image;
    if (!DecodeSource(o, image)) return;
    o.pixels = image.TakeWords();
    o.source.clear();
    o.copyInSource = false;
    // Pixels written from now on need not be grey: the device texture is made again in 32 bits.
    o.greySource = false;
    if (o.deviceGrey && DeviceTextureLive(o)) {
        ReleaseDeviceTexture(o);
        if (MakeDeviceTextureOrSay(o)) WriteAllLevels(o, CopyBytes(o));
    }
}

}  // namespace

void TextureObjects_Release()
{
    TexturePages_StopDecodes();
    for (GRTexture& o : TextureObjects_State().objects) ReleaseDeviceTexture(o);
}

void Texture_SetGlobalScale(int32_t scale) { TextureObjects_State().globalScale = scale; }

int32_t Texture_GlobalScale() { return TextureObjects_State().globalScale; }

const GRTexture* GRTexture_Get(GRTextureHandle texture) { return Find(texture); }

uint8_t* GRTexture_Pixels(GRTextureHandle texture)
{
    GRTexture* o = Find(texture);
    if (o) TakeCopyFromSource(*o);
    return o && !o->pixels.empty() ? CopyBytes(*o) : nullptr;
}

int32_t GR_D3D_MaxTextureSize()
{
    const int32_t deviceMax = Graphics_Device().MaxTextureSize();
    return deviceMax > 0 ? std::min(deviceMax, kMaxTextureSide) : kMaxTextureSide;
}

int32_t Texture_RoundSize(int32_t side)
{
    const int32_t limit = GR_D3D_MaxTextureSize();
    int32_t p = 1;
    while (p < side && p < limit) p *= 2;
    return std::min(p, limit);
}

GRTextureHandle GRTexture_Create(int32_t width, int32_t height, uint32_t flags, int32_t kind)
{
    const bool renderTarget = (flags & kTextureCreateRenderTarget) != 0;
    if (!renderTarget && !OnDemand()) {
        width = Texture_RoundSize(width);
        height = Texture_RoundSize(height);
    }
    const TextureFormat format = TextureFormat_OfKind(kind);
    if (width < 1 || height < 1 || width > kMaxTextureSide || height > kMaxTextureSide || format == TextureFormat::None ||
        (renderTarget && TextureFormat_IsCompressed(format))) {
        DebugConsole.Output("CreateTexture failed - %08x\n", kInvalidCall);
        return kNoTexture;
    }
    const GRTextureHandle texture = NewObject();
    GRTexture& o = *Find(texture);
    o.kind = kind;
    o.format = format;
    o.width = width;
    o.height = height;
    o.renderTarget = renderTarget;
    o.flags = PoolFlag(renderTarget);
    // A render target's pixels live on the device only. Its storage can be as large as a page's (a
    // screen's surface), so once the round's first frame is drawn the pages the screen no longer
    // draws go first, as they do before a page is made. Before that frame the room is starting:
    // its pages are not yet expected, and the room's start lets go of the others itself.
    if (!renderTarget) o.pixels.assign((AllLevelsBytes(o) + 3) / 4, 0);
    else if (Graphics_Device().KeepsTexturePixels() && TextureObjects_State().roundFrameDrawn)
        ReleaseUnusedInRound(&o);
    if (!OnDemand() && !MakeDeviceTexture(o)) {
        DebugConsole.Output("CreateTexture failed - %08x\n", kInvalidCall);
        GRTexture_Free(texture);
        return kNoTexture;
    }
    return texture;
}

GRTextureHandle GRTexture_CreateFromPixels(const uint32_t* pixels, int32_t width, int32_t height, TextureInfo* info)
{
    if (!pixels || width < 1 || height < 1) return kNoTexture;
    const GRTextureHandle texture = GRTexture_Create(width, height, 0, kTextureKindArgb);
    if (texture == kNoTexture) return kNoTexture;
    FillInfo(info, *Find(texture));
    GRTexture_FillPixels(texture, 0, width, height, reinterpret_cast<const uint8_t*>(pixels));
    return texture;
}

GRTextureHandle GRTexture_CreateFromImage(const uint8_t* data, size_t size, TextureInfo* info, int32_t kind, bool,
                                          ImageKeeping keeping)
{
    if (!data || size == 0) return kNoTexture;
    if (size >= 4 && std::memcmp(data, "RAW ", 4) == 0) return CreateFromRaw(data, size, info);
    // A PNG is only its chunks up to IEND: whatever follows them is not kept with it.
    const size_t pngLength = IsPng(data, size) ? Png_ByteLength(data, size) : 0;
    if (pngLength > 0) size = pngLength;
    if (pngLength > 0 && !OnDemand()) {
        // A whole PNG is decoded when its texture is first needed; its header gives the size now.
        int32_t width = 0, height = 0;
        if (!Png_GetSize(data, size, 1, width, height)) return kNoTexture;
        const GRTextureHandle texture = NewObject();
        GRTexture& o = *Find(texture);
        o.kind = kind;
        o.format = g_RunnerOptions.compressedTextures ? TextureFormat::Dxt5 : TextureFormat::Argb8888;
        o.width = width;
        o.height = height;
        o.flags = PoolFlag(false);
        KeepImage(o.source, data, size, keeping);
        o.sourceScale = 1;
        o.copyInSource = true;
        o.greySource = Png_IsGrey(data, size);
        FillInfo(info, o);
        return texture;
    }
    if (OnDemand()) {
        // Only the size is read now; the image is decoded when the texture is first bound.
        int32_t width = 1, height = 1, levels = 1;
        if (!ImageSize(data, size, TextureObjects_State().globalScale, width, height, levels)) {
            if (!IsPng(data, size)) return kNoTexture;
            DebugConsole.Output("an error occured\n");
            width = height = levels = 1;
        }
        const GRTextureHandle texture = NewObject();
        GRTexture& o = *Find(texture);
        o.kind = IsPng(data, size) ? kTextureKindArgb : kind;
        o.format = TextureFormat_OfKind(o.kind);
        o.width = width;
        o.height = height;
        o.levels = levels;
        o.flags = PoolFlag(false);
        KeepImage(o.source, data, size, keeping);
        o.greySource = IsPng(data, size) && Png_IsGrey(data, size);
        FillInfo(info, o);
        return texture;
    }
    DecodedPixels image = DecodeImage(data, size);
    if (image.levels < 1) return kNoTexture;
    const GRTextureHandle texture = NewObject();
    GRTexture& o = *Find(texture);
    o.kind = kind;
    o.format = image.format;
    o.width = image.width;
    o.height = image.height;
    o.levels = image.levels;
    o.flags = PoolFlag(false);
    FillInfo(info, o);
    if (!Dds_IsDds(data, size) && !TextureFormat_IsCompressed(o.format)) {
        // A decoded picture: the device gets its pixels, and the image stands for the memory copy.
        KeepImage(o.source, data, size, keeping);
        o.sourceScale = 1;
        o.copyInSource = true;
        if (MakeDeviceTextureOrSay(o)) WriteAllLevels(o, image.Bytes());
        return texture;
    }
    o.pixels = image.TakeWords();
    GRTexture_EnsureCreated(texture);
    return texture;
}

void GRTexture_CopyImagesWithin(const uint8_t* data, size_t size)
{
    for (GRTexture& o : TextureObjects_State().objects)
        if (o.inUse) o.source.CopyIfWithin(data, size);
}

void GRTexture_EnsureCreated(GRTextureHandle texture)
{
    GRTexture* o = Find(texture);
    if (!o || o->imageUnreadable || DeviceTextureLive(*o)) return;
    if (!o->source.empty() && o->pixels.empty()) {
        MakeFromSource(*o);
        return;
    }
    if (!MakeDeviceTextureOrSay(*o) || o->pixels.empty()) return;
    WriteAllLevels(*o, CopyBytes(*o));
}

bool GRTexture_ImageToDecode(GRTextureHandle texture, const uint8_t*& image, size_t& size, int32_t& scale)
{
    const GRTexture* o = Find(texture);
    GraphicsDevice& device = Graphics_Device();
    if (!o || o->imageUnreadable || o->source.empty() || !o->pixels.empty() || DeviceTextureLive(*o) ||
        !DecodesAsPng(*o) || !device.IsInitialised() || !device.KeepsTexturePixels())
        return false;
    image = o->source.data();
    size = o->source.size();
    scale = o->sourceScale != 0 ? o->sourceScale : TextureObjects_State().globalScale;
    return true;
}

void GRTexture_Prefetch(GRTextureHandle texture)
{
    if (OnDemand()) GRTexture_EnsureCreated(texture);
}

bool GRTexture_FillPixels(GRTextureHandle texture, int32_t level, int32_t width, int32_t height, const uint8_t* pixels)
{
    GRTexture* o = Find(texture);
    if (o) TakeCopyFromSource(*o);
    if (!o || !pixels || level < 0 || level >= o->levels || width < 1 || height < 1) return false;
    ++TextureObjects_State().pixelChanges;
    const int32_t levelWidth = LevelSide(o->width, level), levelHeight = LevelSide(o->height, level);
    const int32_t keptWidth = std::min(width, levelWidth), keptHeight = std::min(height, levelHeight);
    const size_t sourcePitch = TextureFormat_RowBytes(o->format, width);
    if (o->pixels.empty()) {
        // A render target: straight to the device.
        return DeviceTextureLive(*o) &&
               Graphics_Device().WriteTexture(o->deviceTexture, level, 0, 0, keptWidth, keptHeight, pixels, sourcePitch);
    }
    const size_t pitch = TextureFormat_RowBytes(o->format, levelWidth);
    const size_t rowBytes = TextureFormat_RowBytes(o->format, keptWidth);
    uint8_t* level0 = CopyBytes(*o) + LevelOffset(*o, level);
    for (int32_t row = 0; row < TextureFormat_Rows(o->format, keptHeight); ++row)
        std::memcpy(level0 + size_t(row) * pitch, pixels + size_t(row) * sourcePitch, rowBytes);
    // A texture without its device texture is made from the memory copy, which holds the pixels now.
    if (!DeviceTextureLive(*o)) {
        GRTexture_EnsureCreated(texture);
        return DeviceTextureLive(*o);
    }
    return WriteLevel(*o, level, 0, 0, levelWidth, levelHeight);
}

bool GRTexture_UpdateRect(GRTextureHandle texture, int32_t x, int32_t y, int32_t width, int32_t height)
{
    GRTexture* o = Find(texture);
    if (o) TakeCopyFromSource(*o);
    if (!o || o->pixels.empty()) return false;
    if (!DeviceTextureLive(*o)) return true;
    int32_t left = std::max(x, 0), top = std::max(y, 0);
    int32_t right = int32_t(std::min<int64_t>(int64_t(x) + width, o->width));
    int32_t bottom = int32_t(std::min<int64_t>(int64_t(y) + height, o->height));
    if (right <= left || bottom <= top) return true;
    if (TextureFormat_IsCompressed(o->format)) {
        // Whole blocks.
        left &= ~3;
        top &= ~3;
        right = std::min((right + 3) & ~3, o->width);
        bottom = std::min((bottom + 3) & ~3, o->height);
    }
    return WriteLevel(*o, 0, left, top, right - left, bottom - top);
}

void GRTexture_Flush(GRTextureHandle texture)
{
    if (!OnDemand()) return;
    RenderTargets_Forget(texture);
    if (GRTexture* o = Find(texture)) ReleaseDeviceTexture(*o);
}

void GRTexture_Free(GRTextureHandle texture)
{
    TextureObjectState& textures = TextureObjects_State();
    GRTexture* o = Find(texture);
    if (!o) return;
    // What the open batch holds was asked for with this texture: it is drawn before the handle can
    // be given to another texture.
    if (Batcher_State().primitive >= 0 && Batcher_State().texture == texture) Batch_Draw();
    TexturePages_ForgetDecode(texture);
    RenderTargets_Forget(texture);
    ReleaseDeviceTexture(*o);
    *o = GRTexture{};
    ++textures.pixelChanges;
    for (GRTextureHandle& staged : textures.stageTextures)
        if (staged == texture) staged = kNoTexture;
    if (textures.lastBound == texture) textures.lastBound = kNoTexture;
}

void GRTexture_StartUseRound()
{
    ++TextureObjects_State().useRound;
    TextureObjects_State().roundFrameDrawn = false;
}

void GRTexture_ReleaseUnusedInRound()
{
    ReleaseUnusedInRound(nullptr);
    // A room about to start: what the rooms before drew with goes before its first frame makes its own.
    if (Graphics_Device().IsInitialised()) Graphics_Device().GiveBackReleasedStorage();
}

void GRTexture_EndRoundFrame()
{
    TextureObjectState& textures = TextureObjects_State();
    ++textures.frames;
    if (textures.roundFrameDrawn) return;
    textures.roundFrameDrawn = true;
    ReleaseUnusedInRound(nullptr);
}

void GRTexture_ExpectUse(GRTextureHandle texture)
{
    if (GRTexture* o = Find(texture)) NoteUse(*o);
}

uint32_t GRTexture_SetPriority(GRTextureHandle texture, uint32_t priority)
{
    GRTexture* o = Find(texture);
    if (!o) return 0;
    const uint32_t previous = o->priority;
    o->priority = priority;
    return previous;
}

void GR_D3D_SetTexture(int32_t stage, GRTextureHandle texture)
{
    TextureObjectState& textures = TextureObjects_State();
    if (stage < 0 || stage > 8) return;
    GraphicsDevice& device = Graphics_Device();
    if (!device.IsInitialised()) return;
    GRTexture* o = Find(texture);
    textures.stageTextures[stage] = o ? texture : kNoTexture;
    if (!o) {
        device.BindTexture(stage, 0);
        return;
    }
    NoteUse(*o);
    GRTexture_EnsureCreated(texture);
    if (o->flags & kTextureResolvePending) GRTexture_ResolveTarget(texture);
    device.BindTexture(stage, DeviceTextureLive(*o) ? o->deviceTexture : 0);
    if (texture != textures.lastBound) ++textures.textureChanges;
    textures.lastBound = texture;
}

void GR_D3D_SetTextureStageBlend(bool on) { Graphics_Device().SetTextureStageBlend(on); }
