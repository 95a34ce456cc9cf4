#pragma once
// A sprite: an animation of equally sized frames with an origin, an inclusive bounding box in frame
// pixels and per-pixel collision masks. Frames either lie in the game data's texture pages (their
// entry offsets are kept) or are bitmaps made at run time. Masks are one byte per pixel, row-major,
// 1 = solid; a loaded sprite keeps its masks packed (one bit per pixel) until they are first needed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/borrowed_bytes.h"
#include "core/byte_span.h"
#include "core/instance_box.h"
#include "core/instance_skeleton.h"
#include "draw/skeleton/skeleton_sprite.h"
#include "draw/vector_sprite.h"
#include "graphics/images/bitmap32.h"
#include "graphics/texture_pages.h"

constexpr int32_t kSpriteTypeBitmap = 0;
constexpr int32_t kSpriteTypeVector = 1;
constexpr int32_t kSpriteTypeSkeleton = 2;

constexpr int32_t kBoxModeAutomatic = 0;
constexpr int32_t kBoxModeFullImage = 1;
constexpr int32_t kBoxModeManual = 2;

// How a run-time collision mask is shaped.
enum class MaskShape : int32_t { Precise = 0, Rectangle = 1, Ellipse = 2, Diamond = 3 };

// Bytes of one packed mask row: one bit per pixel, rows start on a new byte.
inline int64_t PackedMask_RowBytes(int32_t width) { return (int64_t{width} + 7) / 8; }

// How frames are made from an image: a strip of `imageCount` frames side by side (fewer than 1
// counts as 1), the origin, per-pixel collision, and whether the image's own alpha is kept or the
// image is made opaque (then optionally with its bottom-left colour removed and edges smoothed).
struct SpriteImageSettings {
    int32_t imageCount = 1;
    bool precise = true;
    bool removeBackground = false;
    bool smooth = false;
    bool keepAlpha = false;
    int32_t originX = 0;
    int32_t originY = 0;
};

class CSprite {
public:
    CSprite() { Clear(); }
    ~CSprite() { FreeTextures(); }
    // A sprite owns its textures: copies are made with Assign; a moved-from sprite keeps none.
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;
    CSprite(CSprite&&) noexcept = default;
    CSprite& operator=(CSprite&&) = delete;

    // Back to an empty sprite: no frames, no textures, no masks, size 1 x 1, box mode automatic,
    // precise and transparent, origin (0, 0). The playback speed is kept.
    void Clear();

    // Run-time frames: one texture per bitmap (made ahead of use when preload is set) and a page
    // entry per texture covering it whole. Nothing for frames that lie in the game data, and
    // nothing until there is a graphics device.
    void CreateTextures();
    void FreeTextures();
    // Frames in the game data: their page entries read from the data, once its textures are bound.
    void ReadFrameEntries(const ByteSpan& data);

    // Drawing (sprite_drawing.cpp). The image index picks frame index mod frame count (negative
    // indices count back from the last frame); nothing is drawn without frames. Angles are degrees,
    // counter-clockwise; colours 0x00BBGGRR with an alpha of 0..1. Draw, DrawSimple and DrawGeneral
    // skip sprites wholly outside the view by the cull radius. A frame that cannot be drawn prints
    // "Error attempting to draw sprite <name>" on the console.
    void Draw(int32_t image, float x, float y, float xScale, float yScale, float angle, uint32_t colour, float alpha);
    // Unscaled, unturned, white with the draw alpha.
    void DrawSimple(int32_t image, float x, float y);
    // The quad DrawSimple draws now for the image at (x, y), as left, top, right and bottom, and
    // its page entry; false when it would draw anything else (not a bitmap sprite, no frame, culled).
    bool SimpleQuad(int32_t image, float x, float y, float (&box)[4], const TexturePageEntry*& entry);
    // A rectangle of the frame (frame pixels), its top-left at (x, y): no origin, no turn, no culling.
    void DrawPart(int32_t image, float left, float top, float partWidth, float partHeight, float x, float y,
                  float xScale, float yScale, uint32_t colour, float alpha);
    // A part scaled and turned about (x, y), with a colour per corner (top-left, top-right,
    // bottom-right, bottom-left).
    void DrawGeneral(int32_t image, float left, float top, float partWidth, float partHeight, float x, float y,
                     float xScale, float yScale, float angle, uint32_t colourTopLeft, uint32_t colourTopRight,
                     uint32_t colourBottomRight, uint32_t colourBottomLeft, float alpha);
    // The frame's top-left corner at (x, y), stretched to the target size; nothing when a size is 0
    // or less. Not culled; the origin is not used.
    void DrawStretched(int32_t image, float x, float y, float targetWidth, float targetHeight, uint32_t colour,
                       float alpha);
    // Copies of the frame the scaled size apart through (x, y), in either or both directions
    // (neither: drawn once like Draw without a turn): a bitmap frame's over the current view region,
    // a vector sprite's over the area (left, top, width, height) the caller names.
    void DrawTiled(int32_t image, float x, float y, float xScale, float yScale, bool tileHorizontally,
                   bool tileVertically, float areaLeft, float areaTop, float areaWidth, float areaHeight,
                   uint32_t colour, float alpha);
    // The frame stretched over four corners (top-left, top-right, bottom-right, bottom-left).
    void DrawPos(int32_t image, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                 uint32_t colour, float alpha);

    // The distance from the origin to the farthest frame corner, rounded up.
    void ComputeCullRadius();
    // The cull radius, then the box by the box mode: manual keeps it, full image is the whole frame,
    // automatic is the union of the run-time frames' visible pixels ({width-1, height-1, 0, 0} when
    // there is none). A sprite whose frames lie in the game data keeps the box it was loaded with;
    // a vector sprite's automatic box is its shapes' box.
    void ComputeBoundingBox();
    // Modes 0, 1 and 2 that differ from the current one are stored and the box computed again.
    void SetBoundingBoxMode(int32_t mode);
    // Only in manual mode.
    void SetBoundingBox(const InstanceBox& box);

    // Keeps `count` packed masks (PackedMask_RowBytes(width) x height bytes each, leftmost pixel in
    // the top bit); they become byte masks on the first ExpandMasks.
    void SetPackedMasks(std::vector<uint8_t> packed, int32_t count);
    // The same read where they lie: the bytes stay until the sprite is cleared or given other masks,
    // or CopyPackedMasksWithin names them.
    void KeepPackedMasksInPlace(const uint8_t* packed, size_t size, int32_t count);
    // The bytes [data, data + size) are about to go: packed masks kept in place there are copied.
    void CopyPackedMasksWithin(const uint8_t* data, size_t size);
    // Where the packed masks are read (null for none).
    const uint8_t* PackedMasks() const { return m_packed.data(); }
    // Expands the packed masks once; nothing when masks exist or none are packed.
    void ExpandMasks();
    // Run-time sprites: one mask per bitmap from its alpha, when precise and transparent.
    void BuildMasks();
    void FreeMasks();
    // Masks of a chosen shape for a run-time sprite (box mode 0 or 1: the whole frame; 2: the given
    // box clamped to the frame). Precise masks count pixels whose alpha word (pixel & 0xFF000000)
    // exceeds the tolerance. Without separate masks every frame's mask also holds frame 0's.
    void SetCollisionMask(bool separate, int32_t boxMode, const InstanceBox& box, MaskShape shape, uint32_t tolerance);
    void SetPrecise(bool flag);

    bool MasksReady() const { return m_masksReady; }
    int32_t MaskCount() const { return static_cast<int32_t>(m_masks.size()); }
    const std::vector<uint8_t>& Mask(int32_t k) const { return m_masks[static_cast<size_t>(k)]; }
    bool HasPackedMasks() const { return m_packedCount > 0; }
    bool FramesInGameData() const { return !frameEntries.empty(); }

    // Frames from an image file's bytes: JPEG (FF D8 FF) and GIF (GIF8) by their signature, anything
    // else as PNG. False, and the sprite unchanged, when nothing decodes.
    bool LoadFromImageBytes(const uint8_t* data, size_t size, const SpriteImageSettings& settings);
    // Frames cut from decoded pixels (a strip); box mode automatic, box, masks made.
    void LoadFromPixels(const uint32_t* pixels, int32_t pixelWidth, int32_t pixelHeight, const SpriteImageSettings& settings);
    // A copy of a bitmap sprite (other types leave this one as it is): frames in the game data are
    // shared, run-time frames copied, masks built again (packed masks are not copied).
    void Assign(const CSprite& other);
    // One frame of the image (made as LoadFromPixels makes frames); box mode automatic, box, masks.
    void CreateFromBitmap(TBitmap& image, bool precise, bool removeBackground, bool smooth, bool preload,
                          int32_t originX, int32_t originY, bool keepAlpha);
    // The image as a new last frame, stretched to the sprite's size (a sprite without frames takes
    // the image's size); textures, box and masks again. False, nothing added, for a sprite whose
    // frames lie in the game data.
    bool AddFrameFromBitmap(TBitmap& image, bool removeBackground, bool smooth, bool keepAlpha);
    // Frames of the game data read back from their texture pages into run-time bitmaps (the trimmed
    // border clear); false, nothing changed, when a frame cannot be read.
    bool ReadBitmapsFromTextures();
    // Appends the other's frames stretched to this sprite's size. Null when merged, else why not.
    const char* Merge(const CSprite& other);
    // Frame k's alpha from the other's frame k (wrapping). Null when done, else why not.
    const char* SetAlphaFromSprite(const CSprite& other);

    // Vector sprites (vector_sprite_draw.cpp). Reads vector data at `offset` of the span and makes
    // this a vector sprite: its frames, masks (when precise), size and cull radius. A sprite from a
    // file takes the data's box and the origin, box mode automatic, and is precise exactly when the
    // data has masks; a sprite from the game data takes the box and origin only when precise.
    // False, the sprite unchanged and `damage` saying why, when the data is damaged.
    bool LoadVector(const ByteSpan& data, size_t offset, int32_t xOrigin, int32_t yOrigin, bool fromFile,
                    std::string& damage);
    // The frame (image mod frame count) with its clip layers; angle in degrees, counter-clockwise.
    void DrawVector(int32_t image, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                    float angle, uint32_t colour, float alpha);
    // Copies the scaled size apart through (x, y) over the area, in either or both directions.
    void DrawVectorTiled(int32_t image, float x, float y, float xScale, float yScale, bool tileHorizontally,
                         bool tileVertically, float areaLeft, float areaTop, float areaWidth, float areaHeight,
                         uint32_t colour, float alpha);

    // What the instance collision tests read; with `expandMasks` the packed masks are expanded first.
    InstanceSpriteInfo Info(bool expandMasks);
    // The texture handle of a frame (frame mod frame count, negative frames counting back): the
    // handle of its page entry for frames in the game data, else its own texture index; -1 for a
    // sprite that is not a bitmap sprite or has no frames.
    int32_t GetTexture(int32_t frame) const;

    int32_t boxMode = kBoxModeAutomatic;
    InstanceBox box;
    int32_t frameCount = 0;
    int32_t width = 1;
    int32_t height = 1;
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t cullRadius = 0;
    bool precise = true;
    bool transparent = true;
    bool smooth = false;
    bool preload = true;
    bool oneMaskPerFrame = true;
    int32_t type = kSpriteTypeBitmap;
    float speed = 30.0f;
    int32_t index = 0;
    // Offsets in the game data of the frames' texture-page entries (0: none).
    std::vector<uint32_t> frameEntries;
    // Frames made at run time.
    std::vector<CBitmap32> bitmaps;
    // The frames as the drawers read them: entries read from the game data, or entries of the
    // sprite's own textures. Empty until they are read or made.
    std::vector<TexturePageEntry> pageEntries;
    // Texture-table indices of the run-time frames (-1: none), owned.
    std::vector<int32_t> textures;
    // The shapes of a vector sprite; null for other types.
    std::unique_ptr<VectorSpriteData> vector;
    // The skeleton of a skeleton sprite; null for other types.
    std::unique_ptr<CSkeletonSprite> skeleton;
    // Makes this a skeleton sprite (any image index is valid) holding a loaded skeleton.
    void BecomeSkeleton(std::unique_ptr<CSkeletonSprite> loaded);

    // The page entry of an image index (the index wrapped into the frames), or null when the sprite
    // has no frames (hasFrames false) or no entry for that frame.
    TexturePageEntry* FrameFor(int32_t image, bool& hasFrames);

private:
    void ReportDrawFailure() const;
    // Box, masks and radius again after the frames changed.
    void FramesChanged();
    void SetMasks(std::vector<std::vector<uint8_t>> masks);
    // The automatic box of a vector sprite: its shapes' box; without shapes {0, 0, 0, 0} when it has
    // no frames, the whole frame when it is not transparent, else the box it has.
    void ComputeVectorBoundingBox();

    std::vector<std::vector<uint8_t>> m_masks;
    std::vector<const uint8_t*> m_maskPointers;
    bool m_masksReady = false;
    BorrowedBytes m_packed;   // borrowed from the game data when read where they lie
    int32_t m_packedCount = 0;
};
