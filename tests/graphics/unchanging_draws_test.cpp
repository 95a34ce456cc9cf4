// Draws that leave every pixel of a surface as it was are left out where the device knows the
// surface's alpha is 1 everywhere: each case lays a ground into a surface and draws over it twice,
// once as the device draws it and once with every such draw drawn (the plain path), and the two
// surfaces must agree pixel for pixel, with as many draws left out as the case says. The cases that
// must be drawn: a ground of alpha below 1 anywhere (cleared so, or drawn so after an opaque clear,
// or cleared opaque only in part), a texture not white or of more than one colour, a vertex colour
// not white or not opaque, a blend that paints, and a draw that writes the stencil a later draw
// tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/device_layer.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/primitive_batcher.h"
#include "graphics/primitive_shapes.h"
#include "graphics/shaders.h"
#include "graphics/surface.h"
#include "graphics/texture_objects.h"
#include "effect_test_scene.h"
#include "pixel_test_kit.h"
#include "quad_draws.h"

namespace {

using pixel_test::Device;
using pixel_test::Frame;
using namespace quad_draws;

constexpr int32_t kHalfWidth = kSceneWidth / 2;
constexpr uint32_t kQuarterWhite = 0x40FFFFFF;
constexpr uint32_t kGroundColour = 0x203040;
// Device blend factors: 1 zero, 2 one, 3 source colour, 7 destination alpha, 11 the source's alpha
// saturated; blend mode 1 adds.
constexpr uint32_t kZero = 1, kOne = 2, kSourceColour = 3, kDestinationAlpha = 7, kSourceAlphaSaturated = 11;
constexpr int32_t kAddMode = 1;
// Stencil comparisons and operations as the device numbers them.
constexpr uint32_t kStencilEqual = 3, kStencilAlways = 8, kStencilKeep = 1, kStencilReplace = 3;
constexpr uint32_t kStencilMarked = 1, kAllStencilBits = 0xFF;

// The whole surface in one colour.
constexpr Quad Whole(uint32_t colour) { return {0, 0, float(kSceneWidth), float(kSceneHeight), colour}; }
const Quad kWhole = Whole(kOpaqueWhite);
const Quad kLeftHalf{0, 0, float(kHalfWidth), float(kSceneHeight), kOpaqueWhite};

// Opaque bands over an opaque clear, then see-through bands added (adding keeps alpha 1).
void OpaqueGround()
{
    Draw_ClearAlpha(kGroundColour, 1.0f);
    for (int32_t band = 0; band < 8; ++band) {
        Draw_SetColour(uint32_t(band * 0x1A2B3C) & 0xFFFFFF);
        Draw_Rectangle(float(band * 8), float(band * 3), float(band * 8 + 5), float(kSceneHeight - band * 4), false);
    }
    GR_D3D_SetBlendMode(kAddMode);
    Draw_SetAlpha(0.5f);
    for (int32_t band = 0; band < 4; ++band) {
        Draw_SetColour(uint32_t(band * 0x2B3C4D) & 0xFFFFFF);
        Draw_Rectangle(float(band * 15 + 3), 0, float(band * 15 + 10), float(kSceneHeight), false);
    }
    GraphicsFlush();
    GR_D3D_SetBlendMode(0);
    Draw_SetAlpha(1.0f);
    Draw_SetColour(0xFFFFFF);
}

void SeeThroughGround() { pixel_test::DrawSeeThroughBands(kSceneHeight); }

// A clear of the left half of the surface at `alpha`.
void ClearLeftHalf(float alpha)
{
    GR_D3D_SetViewport(0, 0, kHalfWidth, kSceneHeight);
    Draw_ClearAlpha(kGroundColour, alpha);
    GR_D3D_SetViewport(0, 0, kSceneWidth, kSceneHeight);
}

// The quad under the blend (source, destination), the texture of `texel` (one texel `off`), then
// the blend back to the source's alpha and its complement.
void Blended(uint32_t source, uint32_t destination, uint32_t texel, uint32_t off, const Quad& q, QuadDraw draw)
{
    GR_D3D_SetBlendModeExt(source, destination);
    WithTexture(texel, off, q, draw);
    GR_D3D_SetBlendMode(0);
}

// The title's white picture: (source alpha saturated, source colour), the texture white.
void WhitePicture(const Quad& q, QuadDraw draw)
{
    Blended(kSourceAlphaSaturated, kSourceColour, kOpaqueWhite, kOpaqueWhite, q, draw);
}

void StencilTest(uint32_t function, uint32_t pass)
{
    GpuStates().SetRenderState(kRsStencilFunction, function);
    GpuStates().SetRenderState(kRsStencilReference, kStencilMarked);
    GpuStates().SetRenderState(kRsStencilReadMask, kAllStencilBits);
    GpuStates().SetRenderState(kRsStencilWriteMask, kAllStencilBits);
    GpuStates().SetRenderState(kRsStencilFail, kStencilKeep);
    GpuStates().SetRenderState(kRsStencilDepthFail, kStencilKeep);
    GpuStates().SetRenderState(kRsStencilPass, pass);
    GpuStates().SetRenderState(kRsStencilTest, 1);
}

const Quad kInner{4, 4, 40, 30, kOpaqueWhite};

// A quad under a texture of half-see-through teal through a game's effect (effect_test_scene.h:
// alpha 1, or the texel's), blended by the source's alpha and its complement.
void ThroughEffect(int32_t shader)
{
    Shader_Request(shader);
    Shader_Apply();
    WithTexture(kHalfTeal, kHalfTeal, kInner, BatchQuad);
    Shader_Request(-1);
    Shader_Apply();
}

struct UnchangingCase {
    const char* name;
    void (*ground)();
    uint64_t leftOut;   // the draws left out
    void (*draw)();
};

const UnchangingCase kCases[] = {
    {"the white picture over all of an opaque surface", OpaqueGround, 1, [] { WhitePicture(kWhole, DrawQuad); }},
    {"the same from the batcher's vertex buffer", OpaqueGround, 1, [] { WhitePicture(kWhole, BatchQuad); }},
    {"the same over half of the surface: each fragment leaves its pixel", OpaqueGround, 1,
     [] { WhitePicture(kLeftHalf, BatchQuad); }},
    {"the same within a viewport of half of the surface", OpaqueGround, 1,
     [] {
         GR_D3D_SetViewport(0, 0, kHalfWidth, kSceneHeight);
         WhitePicture(kWhole, BatchQuad);
         GR_D3D_SetViewport(0, 0, kSceneWidth, kSceneHeight);
     }},
    {"the same untextured", OpaqueGround, 1,
     [] {
         GR_D3D_SetBlendModeExt(kSourceAlphaSaturated, kSourceColour);
         DrawQuad(kWhole, kNoTexture);
         GR_D3D_SetBlendMode(0);
     }},
    {"the same under an alpha test", OpaqueGround, 1,
     [] {
         GR_D3D_SetAlphaTest(true);
         GR_D3D_SetAlphaTestRef(128);
         WhitePicture(kWhole, BatchQuad);
         GR_D3D_SetAlphaTest(false);
         GR_D3D_SetAlphaTestRef(0);
     }},
    {"black added", OpaqueGround, 1, [] { Blended(kOne, kOne, kOpaqueBlack, kOpaqueBlack, kWhole, BatchQuad); }},
    {"white times the destination's alpha, nothing added", OpaqueGround, 1,
     [] { Blended(kZero, kDestinationAlpha, kOpaqueWhite, kOpaqueWhite, kWhole, BatchQuad); }},
    {"a see-through quad with alpha not written keeps the surface opaque", OpaqueGround, 1,
     [] {
         GR_D3D_SetColourWriteEnable(true, true, true, false);
         DrawQuad({4, 4, 40, 30, kHalfTeal}, kNoTexture);
         GR_D3D_SetColourWriteEnable(true, true, true, true);
         WhitePicture(kWhole, BatchQuad);
     }},
    {"a game's program writing alpha 1, blended, keeps the surface opaque", OpaqueGround, 1,
     [] {
         ThroughEffect(pixel_test::kOpaqueEffectShader);
         WhitePicture(kWhole, BatchQuad);
     }},
    {"a see-through surface cleared opaque all over", SeeThroughGround, 1,
     [] {
         Draw_ClearAlpha(kGroundColour, 1.0f);
         WhitePicture(kWhole, BatchQuad);
     }},
    {"the white picture over a see-through surface", SeeThroughGround, 0, [] { WhitePicture(kWhole, BatchQuad); }},
    {"a see-through surface cleared opaque in half", SeeThroughGround, 0,
     [] {
         ClearLeftHalf(1.0f);
         WhitePicture(kWhole, BatchQuad);
     }},
    {"an opaque surface cleared see-through in half", OpaqueGround, 0,
     [] {
         ClearLeftHalf(0.5f);
         WhitePicture(kWhole, BatchQuad);
     }},
    {"an opaque surface under a see-through quad, blended", OpaqueGround, 0,
     [] {
         DrawQuad({4, 4, 40, 30, kHalfTeal}, kNoTexture);
         WhitePicture(kWhole, BatchQuad);
     }},
    {"an opaque surface under a see-through quad, unblended", OpaqueGround, 0,
     [] {
         GpuStates().SetRenderState(kRsAlphaBlending, 0);
         DrawQuad({4, 4, 40, 30, kHalfTeal}, kNoTexture);
         GpuStates().SetRenderState(kRsAlphaBlending, 1);
         WhitePicture(kWhole, BatchQuad);
     }},
    {"an opaque surface under a game's program giving its texel's alpha, blended", OpaqueGround, 0,
     [] {
         ThroughEffect(pixel_test::kSeeThroughEffectShader);
         WhitePicture(kWhole, BatchQuad);
     }},
    {"a white texture with one grey texel", OpaqueGround, 0,
     [] { Blended(kSourceAlphaSaturated, kSourceColour, kOpaqueWhite, kOpaqueGrey, kWhole, BatchQuad); }},
    {"a grey texture", OpaqueGround, 0,
     [] { Blended(kSourceAlphaSaturated, kSourceColour, kOpaqueGrey, kOpaqueGrey, kWhole, BatchQuad); }},
    {"a teal vertex colour", OpaqueGround, 0,
     [] { Blended(kSourceAlphaSaturated, kSourceColour, kOpaqueWhite, kOpaqueWhite, Whole(kOpaqueTeal), BatchQuad); }},
    {"a white vertex colour at a quarter alpha", OpaqueGround, 0,
     [] { Blended(kSourceAlphaSaturated, kSourceColour, kOpaqueWhite, kOpaqueWhite, Whole(kQuarterWhite), BatchQuad); }},
    {"white blended by the source's alpha: it paints", OpaqueGround, 0,
     [] { WithTexture(kOpaqueWhite, kOpaqueWhite, kWhole, BatchQuad); }},
    {"the white picture marking the stencil a later draw tests", OpaqueGround, 0,
     [] {
         StencilTest(kStencilAlways, kStencilReplace);
         WhitePicture(kLeftHalf, BatchQuad);
         StencilTest(kStencilEqual, kStencilKeep);
         DrawQuad(Whole(kOpaqueTeal), kNoTexture);
         GpuStates().SetRenderState(kRsStencilTest, 0);
     }},
};

class UnchangingDrawsTest : public pixel_test::EffectShadersDeviceTest {
protected:
    // The ground, then the case's draws, every such draw drawn when `plain`; the surface's pixels
    // and how many draws were left out.
    Frame Draw(const UnchangingCase& c, bool plain, uint64_t& leftOut)
    {
        return quad_draws::SurfaceDrawnWithChoice(kSceneWidth, kSceneHeight, &GlGraphicsDevice::KeepDrawingUnchangingDraws,
                                                  &GlGraphicsDevice::UnchangingDrawsLeftOut, plain, c.ground, c.draw,
                                                  leftOut);
    }
};

TEST_F(UnchangingDrawsTest, DrawsThatLeaveAnOpaqueSurfaceAsItWasAreLeftOutAndTheSurfaceIsTheSame)
{
    for (const UnchangingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        quad_draws::ExpectChoiceKeepsPixels([&](bool plain, uint64_t& leftOut) { return Draw(c, plain, leftOut); },
                                            c.leftOut);
    }
}

// A case that draws must change the ground: otherwise it could not tell a draw left out wrongly.
TEST_F(UnchangingDrawsTest, EveryCaseThatDrawsChangesTheGround)
{
    for (const UnchangingCase& c : kCases) {
        if (c.leftOut > 0) continue;
        SCOPED_TRACE(c.name);
        uint64_t leftOut = 0;
        const UnchangingCase groundAlone{c.name, c.ground, 0, [] {}};
        const Frame ground = Draw(groundAlone, true, leftOut);
        const Frame drawn = Draw(c, true, leftOut);
        EXPECT_FALSE(pixel_test::SameFrames(drawn, ground)) << "the case's draws changed nothing";
    }
}

}  // namespace
