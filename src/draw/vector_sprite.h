#pragma once
// Vector sprites: frames made of placed shapes, each shape already cut into triangles with
// anti-aliasing fringes, filled with solid colours, gradients or bitmaps, and clip layers that mask
// the shapes above them. The data is a run of little-endian 32-bit words (coordinates in twentieths
// of a pixel); the reader checks every count, offset and index against the data before it keeps
// anything, so damaged data is refused with a message instead of being read past its end.
#include <cstddef>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "core/byte_span.h"

// Twentieths of a pixel to pixels.
constexpr float kVectorUnit = 0.05f;

// Pixels truncated to a whole number, saturating (stored bounds may be any float; NaN gives 0).
inline int32_t VectorSprite_WholePixels(float pixels)
{
    if (!(pixels > -2147483520.0f))
        return pixels < 0 ? INT32_MIN : 0;
    return pixels < 2147483520.0f ? int32_t(pixels) : INT32_MAX;
}

constexpr int32_t kVectorItemShape = 1;
constexpr int32_t kVectorItemBitmap = 2;

constexpr int32_t kVectorFillNone = 0;
constexpr int32_t kVectorFillSolid = 1;
constexpr int32_t kVectorFillGradient = 2;
constexpr int32_t kVectorFillBitmap = 3;

constexpr int32_t kVectorGradientLinear = 0;
constexpr int32_t kVectorGradientRadial = 1;

struct VectorGradientStop {
    int32_t ratio = 0;       // 0..255
    uint32_t colour = 0;     // 0xAARRGGBB
};

struct VectorFillStyle {
    int32_t kind = kVectorFillNone;
    uint32_t colour = 0;                 // solid fills, 0xAARRGGBB
    int32_t gradientType = kVectorGradientLinear;
    std::vector<VectorGradientStop> stops;
    int32_t bitmapFillKind = 0;          // 0 and 2 repeat, 1 and 3 clamp
    int32_t bitmapItem = -1;             // item index of the bitmap, -1 none
    // Shape space into the gradient square (-16384..16384) or into bitmap pixels:
    // u = x a + y b + c, v = x d + y e + f.
    float matrix[6] = {1, 0, 0, 0, 1, 0};
    // Gradient texels (256 x 1 linear, 64 x 64 radial) and their texture once made (-1 none).
    std::vector<uint32_t> texels;
    int32_t texelWidth = 0;
    int32_t texelHeight = 0;
    int32_t texture = -1;
};

struct VectorMesh {
    int32_t fillStyle = -1;   // index into the sub-shape's fills, -1 none
    int32_t lineStyle = -1;   // index into the sub-shape's line colours, -1 none
    std::vector<float> vertices;           // x, y pairs
    std::vector<uint16_t> triangles;       // three vertex indices each
    std::vector<float> lineVertices;
    std::vector<uint16_t> lineTriangles;
    std::vector<uint16_t> edges;           // two vertex indices each: the outline the fringe runs along
    std::vector<float> fringes;            // x, y per vertex: the outward offset of the fringe
    std::vector<uint16_t> lineEdges;
    std::vector<float> lineFringes;
};

struct VectorSubShape {
    std::vector<VectorFillStyle> fills;
    std::vector<uint32_t> lineColours;     // 0xAARRGGBB
    std::vector<VectorMesh> meshes;
};

struct VectorItem {
    int32_t kind = 0;
    int32_t id = 0;
    std::vector<VectorSubShape> subShapes;   // shapes
    // Bitmaps: decoded pixels (0xAARRGGBB) until their texture is made (-1 none).
    int32_t bitmapWidth = 0;
    int32_t bitmapHeight = 0;
    std::vector<uint32_t> pixels;
    int32_t texture = -1;
};

struct VectorPlaced {
    bool shown = false;
    int32_t item = 0;
    int32_t depth = 0;
    int32_t clipDepth = 0;                 // >= 1: a clip layer for the shapes up to that depth
    int32_t multiply[4] = {256, 256, 256, 256};   // red, green, blue, alpha; 256 = 1.0
    int32_t add[4] = {0, 0, 0, 0};
    int32_t left = 0, right = 0, top = 0, bottom = 0;   // whole pixels
    float matrix[6] = {1, 0, 0, 0, 1, 0};  // x' = x a + y b + c, y' = x d + y e + f
};

struct VectorFrame {
    std::vector<VectorPlaced> placed;
    int32_t left = 0, right = 0, top = 0, bottom = 0;   // whole pixels
};

class VectorSpriteData {
public:
    VectorSpriteData() = default;
    ~VectorSpriteData() { FreeTextures(); }
    VectorSpriteData(const VectorSpriteData&) = delete;
    VectorSpriteData& operator=(const VectorSpriteData&) = delete;

    // Gradient and bitmap textures, once there is a graphics device; nothing when made already.
    void MakeTextures();
    void FreeTextures();

    int32_t version = 4;
    std::vector<uint8_t> jpegTables;
    std::vector<VectorItem> items;
    std::vector<VectorFrame> frames;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;   // pixels
    int32_t maskWidth = 0;
    int32_t maskHeight = 0;
    std::vector<std::vector<uint8_t>> masks;        // one byte per pixel, 1 solid
    bool texturesMade = false;
    // Room for one mesh's transformed vertices and fringes, sized at load, so drawing allocates
    // nothing.
    std::vector<float> scratch;
    // The clip layers open while a frame draws (indices of its placed shapes), reserved at load.
    std::vector<size_t> openClips;
};

// Reads vector sprite data from `offset` to at most the end of the span. Null when it is whole,
// else what is wrong (the output is then incomplete and must not be used).
const char* VectorSprite_Read(const ByteSpan& data, size_t offset, VectorSpriteData& out);

// A gradient's colour at a ratio (clamped to 0..255), by its stops.
uint32_t VectorGradient_ColourAt(const std::vector<VectorGradientStop>& stops, int32_t ratio);
// The gradient's texels: 256 x 1 for linear, 64 x 64 for radial; none for other types.
void VectorGradient_BuildTexels(VectorFillStyle& style);

// Expands run-length masks: each byte is a run of (byte & 0x7F) + 1 mask bytes of value byte >> 7,
// filling width x height bytes row by row; runs past the end are cut there.
std::vector<uint8_t> VectorMask_Decode(const uint8_t* runs, size_t length, int32_t width, int32_t height);

// Decodes a bitmap item of that kind (0..9; others give no pixels). Null when decoded, ignored or a
// picture that does not decode (the item then has no pixels); else what is wrong with its data.
const char* VectorBitmap_Decode(VectorItem& item, int32_t bitmapKind, int32_t width, int32_t height,
                                const uint8_t* data, size_t dataLength, const uint8_t* alpha, size_t alphaLength,
                                const uint8_t* colourTable, size_t tableLength, const std::vector<uint8_t>& jpegTables);
