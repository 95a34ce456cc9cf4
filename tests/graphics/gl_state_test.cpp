// The state cache on the GL device: what reaches GL (counted calls and GL's own state), and states
// that GL core has no switch for, seen in the pixels the built-in program draws.
#include <gtest/gtest.h>

#include "graphics/device_layer.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/pixel_test_kit.h"

namespace {

using pixel_test::Device;
using pixel_test::PixelIs;
using pixel_test::ReadFrame;
using pixel_test::SamplerParameter;

// Device colours are 0xAARRGGBB, so this is black with full alpha. A pixel that a test expects to
// be dropped is compared with this value, alpha included.
constexpr uint32_t kBlack = 0xFF000000;

// Draws on the device directly instead of through the batcher, so it flushes first. The corners go
// to GL in the order given, which decides the winding that the culling test relies on.
void Triangle(float x0, float y0, float x1, float y1, float x2, float y2, uint32_t colour)
{
    const GlVertex vertices[3] = {{x0, y0, 0, colour, 0, 0}, {x1, y1, 0, colour, 0, 0}, {x2, y2, 0, colour, 0, 0}};
    GraphicsFlush();
    Device().DrawPrimitives(GlPrimitive::Triangles, vertices, 3);
}

// Splits the rectangle along the diagonal from top right to bottom left. Both halves run clockwise
// on screen, and GL gives each pixel on the shared edge to just one of them, so blended fills do
// not blend twice there.
void FillRect(float left, float top, float right, float bottom, uint32_t colour)
{
    Triangle(left, top, right, top, left, bottom, colour);
    Triangle(right, top, right, bottom, left, bottom, colour);
}

// For names that yield a single value. The polygon mode and the colour mask can return several, so
// they are read into arrays where they are tested.
GLint Integer(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

class GlStateTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        pixel_test::GlDeviceTest::SetUp();
        GR_D3D_Clear(kBlack, 1.0f, 0, 1);
    }
};

TEST_F(GlStateTest, AStateSetToTheValueTheDeviceHoldsMakesNoGlCall)
{
    // Sends whatever SetUp left pending, so that the count taken next covers just the setters
    // below.
    GraphicsFlush();
    uint64_t before = GlCalls().calls;
    GR_D3D_SetZWriteEnable(true);
    GR_D3D_SetBlendMode(0);
    GR_D3D_SetTextureRepeat(false);
    GraphicsFlush();
    EXPECT_EQ(GlCalls().calls, before);

    // The two changes cancel out before the flush. No call is made, because the flush compares the
    // final value with what the device holds, not each setter as it comes.
    GR_D3D_SetZWriteEnable(false);
    GR_D3D_SetZWriteEnable(true);
    GraphicsFlush();
    EXPECT_EQ(GlCalls().calls, before);

    GR_D3D_SetZWriteEnable(false);
    GraphicsFlush();
    EXPECT_EQ(GlCalls().calls, before + 1);   // glDepthMask

    before = GlCalls().calls;
    GR_D3D_SetTextureRepeatExt(2, true);   // both addresses of stage 2
    GraphicsFlush();
    EXPECT_EQ(GlCalls().calls, before + 2);   // glSamplerParameteri twice

    before = GlCalls().calls;
    GR_D3D_SetAlphaTestRef(40);   // a uniform of the built-in program, uploaded when drawing
    GraphicsFlush();
    EXPECT_EQ(GlCalls().calls, before);
}

// Factors go in by the device's numbers and are read back from GL. Factors 12 and 13 decide both
// sides: the destination 2, GL_ONE in the first row, is ignored with them. The unknown factor 20
// becomes GL_ZERO.
TEST_F(GlStateTest, BlendFactorsReachGlTranslated)
{
    struct Case {
        uint32_t source, destination;
        GLint glSource, glDestination;
    };
    const Case cases[] = {
        {5, 2, GL_SRC_ALPHA, GL_ONE},
        {5, 4, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR},
        {1, 4, GL_ZERO, GL_ONE_MINUS_SRC_COLOR},
        {20, 8, GL_ZERO, GL_ONE_MINUS_DST_ALPHA},
        {9, 10, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR},
        {12, 2, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {13, 2, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA},
        {14, 15, GL_CONSTANT_COLOR, GL_ONE_MINUS_CONSTANT_COLOR},
    };
    for (const Case& c : cases) {
        GR_D3D_SetBlendModeExt(c.source, c.destination);
        GraphicsFlush();
        EXPECT_EQ(Integer(GL_BLEND_SRC_RGB), c.glSource) << c.source;
        EXPECT_EQ(Integer(GL_BLEND_DST_RGB), c.glDestination) << c.destination;
        // The alpha channel takes the same source factor as the colour channels.
        EXPECT_EQ(Integer(GL_BLEND_SRC_ALPHA), c.glSource) << c.source;
    }
}

TEST_F(GlStateTest, DepthStencilCullAndMaskStatesReachGl)
{
    GpuStates().SetRenderState(kRsDepthTest, 1);
    // Comparisons count from 1, so 0 names none of them; it is expected to arrive as GL_ALWAYS.
    GpuStates().SetRenderState(kRsDepthFunction, 0);
    GpuStates().SetRenderState(kRsStencilTest, 1);
    GpuStates().SetRenderState(kRsStencilFunction, 3);
    GpuStates().SetRenderState(kRsStencilReference, 5);
    GpuStates().SetRenderState(kRsStencilReadMask, 0x0F);
    GpuStates().SetRenderState(kRsStencilFail, 3);
    GpuStates().SetRenderState(kRsStencilDepthFail, 6);
    // Stencil operations run from 1 to 8. The 9 lies outside and is expected to fall back to
    // GL_KEEP, while 3 and 6 become GL_REPLACE and GL_INVERT.
    GpuStates().SetRenderState(kRsStencilPass, 9);
    GpuStates().SetRenderState(kRsStencilWriteMask, 0xF0);
    GpuStates().SetRenderState(kRsFillMode, 2);
    GR_D3D_SetColourWriteEnable(true, false, true, false);
    GR_D3D_SetCulling(true);
    GraphicsFlush();
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_ALWAYS);
    EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(Integer(GL_STENCIL_FUNC), GL_EQUAL);
    EXPECT_EQ(Integer(GL_STENCIL_REF), 5);
    EXPECT_EQ(Integer(GL_STENCIL_VALUE_MASK), 0x0F);
    EXPECT_EQ(Integer(GL_STENCIL_FAIL), GL_REPLACE);
    EXPECT_EQ(Integer(GL_STENCIL_PASS_DEPTH_FAIL), GL_INVERT);
    EXPECT_EQ(Integer(GL_STENCIL_PASS_DEPTH_PASS), GL_KEEP);
    EXPECT_EQ(Integer(GL_STENCIL_WRITEMASK), 0xF0);
    // Room for two values, since GL may report front and back modes separately; the first is
    // enough here.
    GLint polygonMode[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    EXPECT_EQ(polygonMode[0], GL_LINE);
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ(mask[0], GL_TRUE);
    EXPECT_EQ(mask[1], GL_FALSE);
    EXPECT_EQ(mask[2], GL_TRUE);
    EXPECT_EQ(mask[3], GL_FALSE);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(Integer(GL_CULL_FACE_MODE), GL_BACK);
    GR_D3D_SetCulling(false);
    GraphicsFlush();
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(GlStateTest, SamplerStatesBecomeGlSamplerObjects)
{
    // The setters without a stage reach stage 3 too. The Ext forms then change stage 3 alone,
    // which is why stage 2 must still be linear at the end.
    GR_D3D_SetTextureInterpolation(true);
    GR_D3D_SetTextureRepeat(true);
    GraphicsFlush();
    EXPECT_EQ(SamplerParameter(3, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(SamplerParameter(3, GL_TEXTURE_WRAP_S), GL_REPEAT);
    GR_D3D_SetTextureInterpolationExt(3, false);
    GR_D3D_SetTextureRepeatExt(3, false);
    GraphicsFlush();
    EXPECT_EQ(SamplerParameter(3, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(SamplerParameter(3, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(SamplerParameter(3, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(SamplerParameter(3, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(SamplerParameter(2, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    GLint bound = 0;
    // GL_SAMPLER_BINDING answers for the active texture unit, so unit 3 is selected for the query
    // and unit 0 put back afterwards.
    glActiveTexture(GL_TEXTURE3);
    glGetIntegerv(GL_SAMPLER_BINDING, &bound);
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(GLuint(bound), Device().Sampler(3));
}

TEST_F(GlStateTest, CullingOnDropsCounterClockwiseTrianglesAsTheScreenShowsThem)
{
    GR_D3D_SetCulling(true);
    // Clockwise on screen (y down): top-left, top-right, bottom-left.
    Triangle(0, 0, 20, 0, 0, 20, 0xFFFF0000);
    // Counter-clockwise: top-left, bottom-left, top-right.
    Triangle(30, 0, 30, 20, 50, 0, 0xFF00FF00);
    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(PixelIs(frame, 3, 3, 0xFFFF0000));
    EXPECT_TRUE(PixelIs(frame, 33, 3, kBlack));
    GR_D3D_SetCulling(false);
    // The same triangle again with culling off: now it shows, so its winding and not its place
    // kept it out before.
    Triangle(30, 0, 30, 20, 50, 0, 0xFF00FF00);
    EXPECT_TRUE(PixelIs(ReadFrame(), 33, 3, 0xFF00FF00));
}

TEST_F(GlStateTest, TheAlphaTestComparesTheAlphaWithTheReference)
{
    struct Case {
        uint32_t function, reference;
        bool drawn;
    };
    // The quad's alpha is 0x40.
    const Case cases[] = {{5, 0x80, false}, {5, 0x20, true}, {3, 0x40, true}, {3, 0x41, false},
                          {2, 0x41, true},  {1, 0x00, false}, {8, 0xFF, true}, {0, 0xFF, true}};
    GR_D3D_SetAlphaTest(true);
    // With blending reduced to a copy, a drawn pixel keeps the quad's own alpha of 0x40 and can be
    // compared exactly.
    GR_D3D_SetBlendModeExt(2, 1);   // one, zero: the colour as it comes
    for (const Case& c : cases) {
        // Cleared for each case, or a dropped quad would leave the previous case's pixel showing.
        GR_D3D_Clear(kBlack, 1.0f, 0, 1);
        GpuStates().SetRenderState(kRsAlphaFunction, c.function);
        GR_D3D_SetAlphaTestRef(c.reference);
        FillRect(0, 0, 10, 10, 0x40FF0000);
        EXPECT_TRUE(PixelIs(ReadFrame(), 5, 5, c.drawn ? 0x40FF0000 : kBlack)) << c.function << " " << c.reference;
    }
    GR_D3D_SetAlphaTest(false);
    GR_D3D_Clear(kBlack, 1.0f, 0, 1);
    GR_D3D_SetAlphaTestRef(0xFF);
    FillRect(0, 0, 10, 10, 0x40FF0000);
    EXPECT_TRUE(PixelIs(ReadFrame(), 5, 5, 0x40FF0000));
}

TEST_F(GlStateTest, BlendingMixesWithTheTargetAsTheFactorsSay)
{
    // The clear takes red in the low byte, whereas vertex colours have blue there: the same 0000FF
    // is red here and blue in the fills below.
    GR_D3D_Clear(0xFF0000FF, 1.0f, 0, 1);   // red
    GR_D3D_SetBlendMode(1);                 // source alpha, one
    FillRect(0, 0, 10, 10, 0x800000FF);     // half-transparent blue
    // Blue adds 0xFF * 0x80 / 0xFF = 0x80 to the untouched red; alpha would pass 0xFF and is
    // clamped.
    EXPECT_TRUE(PixelIs(ReadFrame(), 5, 5, 0xFFFF0080, 1));
    GR_D3D_SetBlendMode(0);
    FillRect(20, 0, 30, 10, 0x800000FF);
    // Source alpha against one minus source alpha: red keeps 127 of 255 (0x7F), and alpha is 128 *
    // 128 / 255 + 127, about 191 (0xBF).
    EXPECT_TRUE(PixelIs(ReadFrame(), 25, 5, 0xBF7F0080, 1));
}

TEST_F(GlStateTest, FogBlendsTowardsItsColourByDepth)
{
    GR_D3D_SetBlendModeExt(2, 1);
    // The default 2D view puts z = 0 half way through the depth range.
    GR_D3D_SetFog(true, 0x00FF0000, 0, 32000);
    FillRect(0, 0, 10, 10, 0xFFFF0000);
    // The fog colour also has red in its low byte, so 0x00FF0000 is blue. Half way through the
    // range, half the red quad and half the fog remain.
    EXPECT_TRUE(PixelIs(ReadFrame(), 5, 5, 0xFF800080, 2));
    GR_D3D_SetFog(true, 0x00FF0000, 100, 600);
    FillRect(0, 0, 10, 10, 0xFFFF0000);
    // The quad's depth is now far beyond the fog's end at 600, so nothing of its own colour is
    // left.
    EXPECT_TRUE(PixelIs(ReadFrame(), 5, 5, 0xFF0000FF));
    GR_D3D_SetFog(false, 0, 0, 0);
    FillRect(0, 0, 10, 10, 0xFFFF0000);
    EXPECT_TRUE(PixelIs(ReadFrame(), 5, 5, 0xFFFF0000));
}

// GL by default takes a flat colour from the last vertex, so red here shows that the first one is
// used instead.
TEST_F(GlStateTest, FlatShadingTakesTheFirstVertexColour)
{
    const GlVertex vertices[3] = {{0, 0, 0, 0xFFFF0000, 0, 0}, {40, 0, 0, 0xFF00FF00, 0, 0}, {0, 40, 0, 0xFF0000FF, 0, 0}};
    GR_D3D_SetShading(false);
    GraphicsFlush();
    Device().DrawPrimitives(GlPrimitive::Triangles, vertices, 3);
    EXPECT_TRUE(PixelIs(ReadFrame(), 15, 10, 0xFFFF0000));
    GR_D3D_SetShading(true);
    GraphicsFlush();
    Device().DrawPrimitives(GlPrimitive::Triangles, vertices, 3);
    // Smooth shading leaves red a weight of about 1 - 15.5/40 - 10.5/40 = 0.35 at this pixel, far
    // outside the tolerance of 8.
    EXPECT_FALSE(PixelIs(ReadFrame(), 15, 10, 0xFFFF0000, 8));
}

}  // namespace
