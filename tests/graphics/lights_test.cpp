// The light cache and lighting on the GL device, read back: the device's own program lights each
// vertex from the cache, and shaders receive the cache as their cl_ lighting uniforms, sent again
// only after a change.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/core_service_fakes.h"
#include "graphics/device_layer.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/graphics_pass.h"
#include "graphics/lights.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_batcher.h"
#include "graphics/shaders.h"

namespace {

using pixel_test::Device;
using pixel_test::PixelIs;
using pixel_test::ReadFrame;

// Red is an engine colour's lowest byte, which a grey does not show; as floats these are 0.251 and
// 0.502.
constexpr uint32_t kGrey25 = 0x404040;   // engine colours
constexpr uint32_t kGrey50 = 0x808080;

TEST(LightCacheTest, DefinitionsFillTheCacheAndLeaveTheSwitchesAlone)
{
    GraphicsPass_Begin();
    Light_Enable(3, true);
    // (0, 0, -2) becomes the unit vector (0, 0, -1) and is stored negated, so z is 1. The fourth
    // value is 1 for a direction and 0 for a point light. 0x0000FF is pure red.
    Light_DefineDirection(3, 0.0f, 0.0f, -2.0f, 0x0000FF);
    const LightCache& cache = Lights_Cache();
    EXPECT_EQ(cache.type[3], kLightDirectional);
    EXPECT_FLOAT_EQ(cache.direction[3][2], 1.0f) << "the negated unit direction";
    EXPECT_FLOAT_EQ(cache.direction[3][3], 1.0f);
    EXPECT_FLOAT_EQ(cache.colour[3][0], 1.0f);
    EXPECT_FLOAT_EQ(cache.colour[3][2], 0.0f);
    EXPECT_FLOAT_EQ(cache.colour[3][3], 1.0f);
    EXPECT_FLOAT_EQ(cache.enabled[3], 1.0f) << "defining does not switch it";
    Light_DefinePoint(11, 1.0f, 2.0f, 3.0f, 0.0f, 0xFFFFFF);   // index 11 is light 3
    EXPECT_EQ(cache.type[3], kLightPoint);
    EXPECT_FLOAT_EQ(cache.positionRange[3][2], 3.0f);
    EXPECT_FLOAT_EQ(cache.direction[3][3], 0.0f);
    const uint64_t version = cache.version;
    // Alpha 0x80, blue 0x40, green 0x20, red 0x10: all four differ, so taking the wrong byte for
    // red or alpha would show.
    Light_DefineAmbient(0x80402010);
    EXPECT_GT(cache.version, version);
    float ambient[4];
    Light_AmbientFloats(ambient);
    EXPECT_FLOAT_EQ(ambient[0], float(0x10) / 255.0f) << "red first";
    EXPECT_FLOAT_EQ(ambient[3], float(0x80) / 255.0f);
    // A vector of length 0 has no unit vector; dividing by its length would give NaN, which fails
    // the comparison.
    Light_DefineDirection(0, 0.0f, 0.0f, 0.0f, 0xFFFFFF);
    EXPECT_FLOAT_EQ(cache.direction[0][2], 0.0f) << "the zero vector lights nothing";
    GraphicsPass_Begin();
}

// Starts each test with a black target, a dim grey ambient and lighting on, and with blending off
// so that a pixel read back is the lit colour itself. Each test defines and enables the lights it
// needs.
class LightingTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        pixel_test::GlDeviceTest::SetUp();
        GpuStates().SetRenderState(kRsAlphaBlending, 0);
        GR_D3D_Clear(0, 1.0f, 0, 7);
        Light_DefineAmbient(kGrey25);
        Light_SetLighting(true);
    }
    // A white quad at [left, left + 8) x [0, 8) whose normal faces the viewer (-z).
    static void LitQuad(float left)
    {
        // A vertex is position, normal, colour and texture coordinates, 36 bytes in all. White
        // vertices leave the sum of the lights to be read back unchanged.
        const float right = left + 8.0f;
        const BatchVertex36 quad[6] = {
            {left, 0, 0, 0, 0, -1, 0xFFFFFFFF, 0, 0},  {right, 0, 0, 0, 0, -1, 0xFFFFFFFF, 0, 0},
            {left, 8, 0, 0, 0, -1, 0xFFFFFFFF, 0, 0},  {right, 0, 0, 0, 0, -1, 0xFFFFFFFF, 0, 0},
            {right, 8, 0, 0, 0, -1, 0xFFFFFFFF, 0, 0}, {left, 8, 0, 0, 0, -1, 0xFFFFFFFF, 0, 0}};
        // The quad goes straight to the device, past the open batch, so whatever is batched goes
        // out before it.
        GraphicsFlush();
        Device().DrawVertices(kBatchTriangles, 36, quad, 6);
    }
};

TEST_F(LightingTest, AQuadFacingAnEnabledDirectionalLightIsBrighterThanWithTheLightOff)
{
    // Four quads side by side, each drawn under its own light state and all read back at the end.
    // The first gives 0x40 + 0x80 = 0xC0.
    Light_DefineDirection(0, 0.0f, 0.0f, 1.0f, kGrey50);   // shining into the screen, at the quad
    Light_Enable(0, true);
    LitQuad(0);
    Light_Enable(0, false);
    LitQuad(8);
    // On again, so the third quad can be dark only because of the direction: its normal points
    // away from the light, and that share stops at 0 instead of being subtracted.
    Light_Enable(0, true);
    Light_DefineDirection(0, 0.0f, 0.0f, -1.0f, kGrey50);  // from behind it
    LitQuad(16);
    Light_SetLighting(false);
    LitQuad(24);
    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(PixelIs(frame, 4, 4, 0xFFC0C0C0, 2)) << "ambient plus the light";
    EXPECT_TRUE(PixelIs(frame, 12, 4, 0xFF404040, 1)) << "ambient alone";
    EXPECT_TRUE(PixelIs(frame, 20, 4, 0xFF404040, 1)) << "the light reaches its back only";
    EXPECT_TRUE(PixelIs(frame, 28, 4, 0xFFFFFFFF)) << "unlit";
}

TEST_F(LightingTest, APointLightReachesNothingBeyondItsRangeAndFallsOffWithin)
{
    Light_Enable(1, true);
    // Each light stands over the middle of its quad, so the four corners are equally far from it
    // and the quad comes out in one flat colour. Here they are sqrt(16 + 16 + 100) = 11.5 away,
    // beyond the range of 5.
    Light_DefinePoint(1, 4.0f, 4.0f, -10.0f, 5.0f, 0xFFFFFF);
    LitQuad(0);
    // Each corner is sqrt(96) from the light, at the edge of its range, 8 / sqrt(96) along the normal.
    Light_DefinePoint(1, 12.0f, 4.0f, -8.0f, 9.797959f, 0xFFFFFF);
    LitQuad(8);
    Light_DefinePoint(1, 20.0f, 4.0f, -10.0f, 0.0f, kGrey50);
    LitQuad(16);
    const pixel_test::Frame frame = ReadFrame();
    // Lighting is worked out at the corners.
    EXPECT_TRUE(PixelIs(frame, 4, 4, 0xFF404040, 1)) << "the corners lie beyond the range";
    // 0.251 ambient + 0.8165 x 1 / (1 + 1) = 0.659.
    EXPECT_TRUE(PixelIs(frame, 12, 4, 0xFFA8A8A8, 2)) << pixel_test::Hex(frame.At(12, 4));
    // 0.251 + 0.502 x 10 / sqrt(132) = 0.688: range 0 does not fall off.
    EXPECT_TRUE(PixelIs(frame, 20, 4, 0xFFAFAFAF, 2)) << pixel_test::Hex(frame.At(20, 4));
}

// A quad drawn as the 3D built-ins draw it, into the open batch, lit as the lights stand when it is
// asked for: a light changed before the batch is drawn does not reach it.
TEST_F(LightingTest, ALightChangedAfterADrawLeavesThatDrawAsItWasLit)
{
    const auto batchedQuad = [](float left) {
        const float right = left + 8.0f;
        const BatchVertex36 quad[6] = {
            {left, 0, 0, 0, 0, -1, 0xFFFFFFFF, 0, 0},  {right, 0, 0, 0, 0, -1, 0xFFFFFFFF, 0, 0},
            {left, 8, 0, 0, 0, -1, 0xFFFFFFFF, 0, 0},  {right, 0, 0, 0, 0, -1, 0xFFFFFFFF, 0, 0},
            {right, 8, 0, 0, 0, -1, 0xFFFFFFFF, 0, 0}, {left, 8, 0, 0, 0, -1, 0xFFFFFFFF, 0, 0}};
        // The vertices are only copied into the open batch; the device gets them at a later flush.
        // A failed ASSERT leaves this lambda, not the test.
        void* room = Batch_AllocVerts(kBatchTriangles, kBatchNoTexture, 36, 6);
        ASSERT_NE(room, nullptr);
        std::memcpy(room, quad, sizeof quad);
    };
    // Each change would show if it reached the quad: the first three would leave 0x40 of ambient,
    // the last 0x80 of the light, against the expected 0xC0.
    const struct {
        const char* change;
        void (*apply)();
    } changes[] = {
        {"the light turned away", [] { Light_DefineDirection(0, 0.0f, 0.0f, -1.0f, kGrey50); }},
        {"the light made a point out of reach", [] { Light_DefinePoint(0, 4.0f, 4.0f, -100.0f, 1.0f, kGrey50); }},
        {"the light switched off", [] { Light_Enable(0, false); }},
        {"the ambient made black", [] { Light_DefineAmbient(0); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        GR_D3D_Clear(0, 1.0f, 0, 7);
        // A change carries over into the next round, so the ambient, the light's kind and
        // direction, and its switch are all set again.
        Light_DefineAmbient(kGrey25);
        Light_DefineDirection(0, 0.0f, 0.0f, 1.0f, kGrey50);
        Light_Enable(0, true);
        GraphicsFlush();
        batchedQuad(0);
        c.apply();
        GraphicsFlush();
        const pixel_test::Frame frame = ReadFrame();
        EXPECT_TRUE(PixelIs(frame, 4, 4, 0xFFC0C0C0, 2)) << pixel_test::Hex(frame.At(4, 4));
    }
}

constexpr const char* kVertex = R"(#version 330 core
in vec3 in_Position;
uniform mat4 cl_Matrices[5];
void main() { gl_Position = cl_Matrices[4] * vec4(in_Position, 1.0); }
)";
// The test's red light and black ambient cannot add up to blue, so blue can only mean that
// lighting is off.
constexpr const char* kFragment = R"(#version 330 core
uniform vec4 cl_Lights_Colour[8];
uniform vec4 cl_AmbientColour;
uniform bool cl_LightingEnabled;
out vec4 o_colour;
void main() { o_colour = cl_LightingEnabled ? cl_Lights_Colour[1] + cl_AmbientColour : vec4(0.0, 0.0, 1.0, 1.0); }
)";

TEST_F(LightingTest, ShadersReceiveTheCacheAsTheirLightingUniformsSentOnlyAfterAChange)
{
    ShaderRecordFields record;
    record.name = "lights";
    record.sources[kShaderGlslVertex] = kVertex;
    record.sources[kShaderGlslFragment] = kFragment;
    record.attributes = {"in_Position"};
    Shader_Load({&record});
    ASSERT_FALSE(Shader_Get(0)->failed) << Shader_Get(0)->error;
    // The light's switch multiplies its alpha too, so this ambient keeps the sum opaque once the
    // light is off: 0xFF000000 and not 0.
    Light_DefineAmbient(0xFF000000);   // alpha only
    Light_DefinePoint(1, 0, 0, 0, 0, 0x0000FF);
    Light_Enable(1, true);
    Shader_Request(0);
    Shader_Apply();
    // This first draw may have uniforms to send, so its calls stay out of the count.
    LitQuad(0);
    const uint64_t before = GlCalls().calls;
    LitQuad(0);
    const uint64_t unchanged = GlCalls().calls - before;
    LitQuad(0);
    EXPECT_EQ(GlCalls().calls - before, 2 * unchanged) << "two draws without a change cost the same";
    Light_Enable(1, false);
    // Counted from after the switch, so the extra calls belong to the draw and not to
    // Light_Enable.
    const uint64_t beforeChange = GlCalls().calls;
    LitQuad(8);
    EXPECT_GT(GlCalls().calls - beforeChange, unchanged) << "a change is sent with the next draw";
    Light_SetLighting(false);
    LitQuad(16);
    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(PixelIs(frame, 4, 4, 0xFFFF0000)) << "colour times its switch, plus the ambient";
    EXPECT_TRUE(PixelIs(frame, 12, 4, 0xFF000000)) << "switched off";
    EXPECT_TRUE(PixelIs(frame, 20, 4, 0xFF0000FF)) << "cl_LightingEnabled follows the switch";
}

}  // namespace
