// A held surface cleared opaque, drawn into by see-through lines in one corner and then by a
// picture over all of it that leaves opaque pixels as they were (white, blended by the source's
// alpha saturated and the source's colour), is made with that picture over the lines' tiles alone.
// Each case draws four frames, the lines moving a pixel a frame; once as the device draws them and
// once with every draw made at once (the plain path). Every frame's pixels must agree, and the
// last frame's picture must have been made over the tiles the case says (or whole).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/draw_state.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/primitive_batcher.h"
#include "graphics/surface.h"
#include "graphics/texture_objects.h"
#include "effect_test_scene.h"
#include "pixel_test_kit.h"

namespace see_through_tiles {

using pixel_test::Device;
using pixel_test::Frame;

constexpr int32_t kSceneWidth = 96;
constexpr int32_t kSceneHeight = 64;
constexpr int32_t kFrames = 4;
constexpr int32_t kQuadCorners = 6;
constexpr int32_t kTileSide = 16;
constexpr uint32_t kClearColour = 0x205080;
constexpr uint32_t kWhite = 0xFFFFFFFF;
// The game's blend factors: the source's colour, its alpha saturated.
constexpr uint32_t kSourceColour = 3;
constexpr uint32_t kSourceAlphaSaturated = 11;
constexpr int64_t kSurfacePixels = int64_t(kSceneWidth) * kSceneHeight;
// The lines' tiles: two at most across, one down (both frames' places).
constexpr int64_t kLineTilePixels = 2 * kTileSide * kTileSide;

void Quad(GlVertex* v, float x, float y, float w, float h, uint32_t colour)
{
    const GlVertex corners[4] = {{x, y, 0, colour, 0, 0},
                                 {x + w, y, 0, colour, 1, 0},
                                 {x, y + h, 0, colour, 0, 1},
                                 {x + w, y + h, 0, colour, 1, 1}};
    const int order[kQuadCorners] = {0, 1, 2, 1, 3, 2};
    for (int i = 0; i < kQuadCorners; ++i) v[i] = corners[order[i]];
}

// Two see-through lines in the top left tile, `slide` pixels right.
void SeeThroughLines(float slide, uint32_t alpha)
{
    auto* line = static_cast<GlVertex*>(Batch_AllocVerts(kBatchLines, kNoTexture, int32_t(sizeof(GlVertex)), 4));
    ASSERT_NE(line, nullptr);
    const uint32_t colour = alpha << 24;
    line[0] = {2.5f + slide, 3.5f, 0, colour | 0xE0A020, 0, 0};
    line[1] = {12.5f + slide, 9.5f, 0, colour | 0xE0A020, 0, 0};
    line[2] = {3.5f + slide, 12.5f, 0, colour | 0x20A0E0, 0, 0};
    line[3] = {13.5f + slide, 6.5f, 0, colour | 0x20A0E0, 0, 0};
    GraphicsFlush();
}

// A picture of one colour over the whole surface, blended as the title's white is.
void SaturatedPicture(GRTextureHandle texture, uint32_t colour)
{
    GR_D3D_SetBlendModeExt(kSourceAlphaSaturated, kSourceColour);
    auto* v = static_cast<GlVertex*>(Batch_AllocVerts(kBatchTriangles, texture, int32_t(sizeof(GlVertex)), kQuadCorners));
    ASSERT_NE(v, nullptr);
    Quad(v, 0, 0, float(kSceneWidth), float(kSceneHeight), colour);
    GraphicsFlush();
    GR_D3D_SetBlendMode(0);
}

// A see-through square over the middle, drawn after the picture, `shift` pixels right.
void SquareOver(float shift = 0)
{
    auto* v = static_cast<GlVertex*>(Batch_AllocVerts(kBatchTriangles, kNoTexture, int32_t(sizeof(GlVertex)), kQuadCorners));
    ASSERT_NE(v, nullptr);
    Quad(v, 30 + shift, 20, 40, 30, 0x80C04020);
    GraphicsFlush();
}

struct Scene {
    GRTextureHandle white = kNoTexture;
    GRTextureHandle picture = kNoTexture;
};

struct TilesCase {
    const char* name;
    float clearAlpha;
    // The last frame's picture made over see-through tiles, and over at most so many pixels.
    bool overTiles;
    int64_t mostPixels;
    void (*draw)(const Scene& scene, int32_t frame);
};

const TilesCase kTilesCases[] = {
    {"lines at half alpha, then the white picture and a square", 1.0f, true, kLineTilePixels,
     [](const Scene& s, int32_t frame) {
         SeeThroughLines(float(frame), 0x80);
         SaturatedPicture(s.white, kWhite);
         SquareOver();
     }},
    {"the picture untextured", 1.0f, true, kLineTilePixels,
     [](const Scene&, int32_t frame) {
         SeeThroughLines(float(frame), 0x80);
         SaturatedPicture(kNoTexture, kWhite);
     }},
    {"the picture's colour see-through: its alpha would change", 1.0f, false, 0,
     [](const Scene&, int32_t frame) {
         SeeThroughLines(float(frame), 0x80);
         SaturatedPicture(kNoTexture, 0x60FFFFFF);
     }},
    {"nothing see-through under it, a square moving over it: the picture left out whole", 1.0f, false, 0,
     [](const Scene& s, int32_t frame) {
         SaturatedPicture(s.white, kWhite);
         SquareOver(float(frame));
     }},
    {"a surface cleared see-through: the picture whole", 0.5f, false, 0,
     [](const Scene& s, int32_t frame) {
         SeeThroughLines(float(frame), 0x80);
         SaturatedPicture(s.white, kWhite);
     }},
    {"a picture of a texture of several colours: whole", 1.0f, false, 0,
     [](const Scene& s, int32_t frame) {
         SeeThroughLines(float(frame), 0x80);
         SaturatedPicture(s.picture, kWhite);
     }},
    {"a picture under the device's usual blend: whole", 1.0f, false, 0,
     [](const Scene& s, int32_t frame) {
         SeeThroughLines(float(frame), 0x80);
         auto* v = static_cast<GlVertex*>(Batch_AllocVerts(kBatchTriangles, s.white, int32_t(sizeof(GlVertex)), kQuadCorners));
         ASSERT_NE(v, nullptr);
         Quad(v, 0, 0, float(kSceneWidth), float(kSceneHeight), 0x40FFFFFF);
         GraphicsFlush();
     }},
};

struct Counts {
    uint64_t draws = 0;
    int64_t pixels = 0;
};

Counts CountsNow() { return {Device().DrawsMadeOverSeeThroughTiles(), Device().SeeThroughTilePixels()}; }

class SeeThroughTilesTest : public pixel_test::GlDeviceTest {
protected:
    void TearDown() override
    {
        Device().MakeDrawsAtOnce(false);
        Surface_FreeAll();
        pixel_test::GlDeviceTest::TearDown();
    }

    std::vector<Frame> Draw(const TilesCase& c, bool plain, Counts& last)
    {
        Device().MakeDrawsAtOnce(plain);
        const std::vector<uint32_t> white(size_t(kTileSide) * kTileSide, kWhite);
        std::vector<uint32_t> picture = white;
        picture[5] = 0xFF3366CC;
        Scene scene{GRTexture_CreateFromPixels(white.data(), kTileSide, kTileSide, nullptr),
                    GRTexture_CreateFromPixels(picture.data(), kTileSide, kTileSide, nullptr)};
        const int32_t surface = Surface_Create(kSceneWidth, kSceneHeight, -1);
        EXPECT_GE(surface, 0);
        std::vector<Frame> frames;
        for (int32_t frame = 0; frame < kFrames; ++frame) {
            const Counts before = CountsNow();
            EXPECT_TRUE(Surface_SetTarget(0, surface));
            Draw_ClearAlpha(kClearColour, c.clearAlpha);
            c.draw(scene, frame);
            GraphicsFlush();
            EXPECT_TRUE(Surface_ResetTarget());
            frames.push_back(pixel_test::SurfacePixels(surface, kSceneWidth, kSceneHeight));
            const Counts after = CountsNow();
            last = {after.draws - before.draws, after.pixels - before.pixels};
        }
        Surface_Free(surface, false);
        GRTexture_Free(scene.white);
        GRTexture_Free(scene.picture);
        return frames;
    }
};

TEST_F(SeeThroughTilesTest, PicturesThatKeepOpaquePixelsAreMadeOverSeeThroughTilesToTheSamePixels)
{
    for (const TilesCase& c : kTilesCases) {
        SCOPED_TRACE(c.name);
        Counts held, plain;
        const std::vector<Frame> heldFrames = Draw(c, false, held);
        const std::vector<Frame> plainFrames = Draw(c, true, plain);
        ASSERT_EQ(heldFrames.size(), plainFrames.size());
        EXPECT_TRUE(pixel_test::SameFrameRuns(heldFrames, plainFrames));
        const std::vector<uint32_t>& shown = plainFrames.back().pixels;
        EXPECT_NE(size_t(std::count(shown.begin(), shown.end(), shown.front())), shown.size()) << "one colour";
        EXPECT_EQ(plain.draws, 0u) << "the plain path made a draw over tiles";
        EXPECT_EQ(held.draws, c.overTiles ? 1u : 0u);
        if (c.overTiles) {
            EXPECT_LE(held.pixels, c.mostPixels);
            EXPECT_LT(held.pixels, kSurfacePixels);
        }
    }
}

}  // namespace see_through_tiles
