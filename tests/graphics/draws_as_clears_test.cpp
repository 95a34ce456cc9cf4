// Draws over the whole of a surface that come out as one colour whatever the surface held are made
// as clears: each case draws into a see-through surface twice, once as the device draws it and once
// with every such draw drawn (the plain path), and the two surfaces must agree pixel for pixel.
// The cases that must stay draws (a colour the blend mixes with the destination, a part of the
// surface, a texture of more than one colour or of a colour GL would round, a write mask, a turned
// quad, an alpha test) are made as draws.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/draw_state.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/primitive_batcher.h"
#include "graphics/surface.h"
#include "graphics/texture_objects.h"
#include "graphics/texture_table.h"
#include "effect_test_scene.h"
#include "pixel_test_kit.h"
#include "quad_draws.h"

namespace {

using pixel_test::Device;
using pixel_test::Frame;
using namespace quad_draws;

// Device blend factors: 1 zero, 2 one, 3 source colour, 5 source alpha, 6 its complement, 11 the
// source's alpha saturated.
constexpr uint32_t kOne = 2, kSourceColour = 3, kSourceAlphaSaturated = 11;

const Quad kWhole{0, 0, float(kSceneWidth), float(kSceneHeight), kOpaqueWhite};

// Blending of (source alpha saturated, source colour), as the title lays its black picture.
void Saturated(uint32_t colour, const Quad& q, void (*draw)(const Quad&, GRTextureHandle))
{
    GR_D3D_SetBlendModeExt(kSourceAlphaSaturated, kSourceColour);
    WithTexture(colour, colour, q, draw);
    GR_D3D_SetBlendMode(0);
}

struct ClearCase {
    const char* name;
    uint64_t clears;   // the draws made clears
    void (*draw)();
};

const ClearCase kClearCases[] = {
    {"an opaque black picture over all of it under (source alpha saturated, source colour)", 1,
     [] { Saturated(kOpaqueBlack, kWhole, DrawQuad); }},
    {"the same from the batcher's vertex buffer", 1, [] { Saturated(kOpaqueBlack, kWhole, BatchQuad); }},
    {"the same reaching past every side", 1,
     [] { Saturated(kOpaqueBlack, {-7, -3, kSceneWidth + 9.0f, kSceneHeight + 2.0f, kOpaqueWhite}, BatchQuad); }},
    {"an opaque colour over all of it, blended by the source's alpha", 1,
     [] { DrawQuad({0, 0, float(kSceneWidth), float(kSceneHeight), kOpaqueTeal}, kNoTexture); }},
    {"an opaque texture of one colour drawn as it is, under vertices at half alpha", 1,
     [] {
         GR_D3D_SetTextureBlending(false);
         WithTexture(kOpaqueTeal, kOpaqueTeal, {0, 0, float(kSceneWidth), float(kSceneHeight), kHalfTeal}, DrawQuad);
         GR_D3D_SetTextureBlending(true);
     }},
    {"the black picture under vertices at half alpha: the destination's alpha counts", 0,
     [] { Saturated(kOpaqueBlack, {0, 0, float(kSceneWidth), float(kSceneHeight), kHalfTeal}, DrawQuad); }},
    {"a colour at half alpha", 0,
     [] { DrawQuad({0, 0, float(kSceneWidth), float(kSceneHeight), kHalfTeal}, kNoTexture); }},
    {"the black picture added", 0,
     [] {
         GR_D3D_SetBlendModeExt(kOne, kOne);
         WithTexture(kOpaqueBlack, kOpaqueBlack, kWhole, DrawQuad);
         GR_D3D_SetBlendMode(0);
     }},
    {"half of the surface", 0,
     [] { Saturated(kOpaqueBlack, {0, 0, kSceneWidth / 2.0f, float(kSceneHeight), kOpaqueWhite}, DrawQuad); }},
    {"a turned quad", 0,
     [] { Saturated(kOpaqueBlack, {0, 0, float(kSceneWidth), float(kSceneHeight), kOpaqueWhite, true}, DrawQuad); }},
    {"a texture with one texel of another colour", 0,
     [] {
         GR_D3D_SetBlendModeExt(kSourceAlphaSaturated, kSourceColour);
         WithTexture(kOpaqueBlack, kOpaqueTeal, kWhole, DrawQuad);
         GR_D3D_SetBlendMode(0);
     }},
    {"a grey texture times a colour, a product GL rounds", 0,
     [] { WithTexture(kOpaqueGrey, kOpaqueGrey, {0, 0, float(kSceneWidth), float(kSceneHeight), kOpaqueTeal}, DrawQuad); }},
    {"an opaque colour with alpha left unwritten", 0,
     [] {
         GR_D3D_SetColourWriteEnable(true, true, true, false);
         DrawQuad({0, 0, float(kSceneWidth), float(kSceneHeight), kOpaqueTeal}, kNoTexture);
         GR_D3D_SetColourWriteEnable(true, true, true, true);
     }},
    {"the black picture under an alpha test", 0,
     [] {
         GR_D3D_SetAlphaTest(true);
         GR_D3D_SetAlphaTestRef(128);
         Saturated(kOpaqueBlack, kWhole, DrawQuad);
         GR_D3D_SetAlphaTest(false);
         GR_D3D_SetAlphaTestRef(0);
     }},
};

class DrawsAsClearsTest : public pixel_test::GlDeviceTest {
protected:
    void TearDown() override
    {
        Device().KeepDrawingClearingDraws(false);
        Surface_FreeAll();
        pixel_test::GlDeviceTest::TearDown();
    }

    // A surface of see-through bands (alpha varying over it), then the case's draw, every such draw
    // drawn when `plain`; the surface's pixels and how many draws were made clears.
    Frame Draw(const ClearCase& c, bool plain, uint64_t& clears)
    {
        return quad_draws::SurfaceDrawnWithChoice(
            kSceneWidth, kSceneHeight, &GlGraphicsDevice::KeepDrawingClearingDraws, &GlGraphicsDevice::DrawsMadeClears,
            plain, [] { pixel_test::DrawSeeThroughBands(kSceneHeight); }, c.draw, clears);
    }
};

TEST_F(DrawsAsClearsTest, DrawsOfOneColourOverTheWholeSurfaceThatIgnoreItAreClearsOfTheSamePixels)
{
    for (const ClearCase& c : kClearCases) {
        SCOPED_TRACE(c.name);
        const Frame plain = quad_draws::ExpectChoiceKeepsPixels(
            [&](bool plainPath, uint64_t& clears) { return Draw(c, plainPath, clears); }, c.clears);
        if (c.clears > 0) {
            EXPECT_EQ(plain.pixels, std::vector<uint32_t>(plain.pixels.size(), plain.At(0, 0)))
                << "the draw left more than one colour: it is no clear";
        }
    }
}

}  // namespace
