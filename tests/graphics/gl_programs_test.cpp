// The GL device's own programs, one per combination of texture (with the vertex colour or alone),
// alpha test, fog, flat shading and lights: each combination, drawn between others in one frame, is
// drawn by its own program and gives the pixels its states call for (worked out here from the
// states); programs are built only when a draw needs them; and a setting changed while another
// program was in use reaches a program at its next draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "graphics/device_layer.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/lights.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_batcher.h"
#include "graphics/texture_objects.h"

namespace {

using pixel_test::Device;
using pixel_test::Hex;
using pixel_test::PixelIs;
using pixel_test::ReadFrame;

constexpr uint32_t kBackground = 0xFF000000;
constexpr uint32_t kAmbient = 0x404040;   // engine colour
constexpr uint32_t kLight = 0x808080;
constexpr uint32_t kFogColour = 0xFF2040E0;   // device colour
constexpr uint32_t kOpaqueTexel = 0xFF80C0FF;
constexpr uint32_t kFaintTexel = 0x40FFFF80;   // alpha 0x40
constexpr int32_t kCell = 8;

float Channel(uint32_t colour, int shift) { return float((colour >> shift) & 0xFF) / 255.0f; }

// Red, green, blue, alpha of a 0xAARRGGBB colour.
struct Rgba {
    float c[4];
};
Rgba Floats(uint32_t colour) { return {{Channel(colour, 16), Channel(colour, 8), Channel(colour, 0), Channel(colour, 24)}}; }
uint32_t Packed(const Rgba& colour)
{
    auto byte = [](float value) { return uint32_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); };
    return byte(colour.c[3]) << 24 | byte(colour.c[0]) << 16 | byte(colour.c[1]) << 8 | byte(colour.c[2]);
}

enum class Texture { None, Modulate, Alone };
enum class Fog { Off, Linear, Exponential, OnWithoutMode };

struct Case {
    const char* name;
    Texture texture;
    uint32_t texel;
    bool alphaTest;
    uint32_t alphaFunction, alphaReference;
    Fog fog;
    bool flat;
    bool lighting;
    uint32_t first, others;   // the first vertex's colour and the other vertices'
    uint32_t variant;         // the program the states call for
};

// The colour the states make of the first vertex's colour, as the device's pipeline orders it: lit
// per vertex, then the texture, the alpha test (false: the pixel is dropped), the fog.
bool Expected(const Case& c, uint32_t& out)
{
    Rgba colour = Floats(c.first);
    if (c.lighting) {
        const Rgba ambient = Floats(0xFF000000 | kAmbient), light = Floats(0xFF000000 | kLight);
        for (int i = 0; i < 3; ++i) colour.c[i] = std::clamp(ambient.c[i] + colour.c[i] * light.c[i], 0.0f, 1.0f);
    }
    const Rgba texel = Floats(c.texel);
    if (c.texture == Texture::Alone) colour = texel;
    if (c.texture == Texture::Modulate)
        for (int i = 0; i < 4; ++i) colour.c[i] *= texel.c[i];
    if (c.alphaTest) {
        const float alpha = std::floor(colour.c[3] * 255.0f + 0.5f), reference = float(c.alphaReference);
        // The device's comparisons 1..8: never, less, equal, less or equal, greater, not equal,
        // greater or equal, always.
        const bool results[] = {false, alpha < reference, alpha == reference, alpha <= reference,
                                alpha > reference, alpha != reference, alpha >= reference, true};
        const bool passes = c.alphaFunction >= 1 && c.alphaFunction <= 8 ? results[c.alphaFunction - 1] : true;
        if (!passes) return false;
    }
    // The default 2D view puts z = 0 half way through the depth range: linear fog from 0 to 1 leaves
    // half, exponential fog exp(-0.5).
    if (c.fog == Fog::Linear || c.fog == Fog::Exponential) {
        const float kept = c.fog == Fog::Linear ? 0.5f : std::exp(-0.5f);
        const Rgba fog = Floats(kFogColour);
        for (int i = 0; i < 3; ++i) colour.c[i] = fog.c[i] + (colour.c[i] - fog.c[i]) * kept;
    }
    out = Packed(colour);
    return true;
}

class GlProgramsTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        pixel_test::GlDeviceTest::SetUp();
        GR_D3D_Clear(kBackground, 1.0f, 0, 1);
        GR_D3D_SetBlendModeExt(2, 1);   // one, zero: the colour as it comes
        GR_D3D_SetTextureInterpolation(false);
        Light_DefineAmbient(kAmbient);
        Light_DefineDirection(0, 0.0f, 0.0f, 1.0f, kLight);   // at the quads' faces
        Light_Enable(0, true);
        const uint32_t opaque = kOpaqueTexel, faint = kFaintTexel;
        m_opaque = GRTexture_CreateFromPixels(&opaque, 1, 1, nullptr);
        m_faint = GRTexture_CreateFromPixels(&faint, 1, 1, nullptr);
        ASSERT_NE(m_opaque, kNoTexture);
        ASSERT_NE(m_faint, kNoTexture);
    }
    void TearDown() override
    {
        Light_SetLighting(false);
        pixel_test::GlDeviceTest::TearDown();
    }

    void SetStates(const Case& c)
    {
        GraphicsFlush();
        GR_D3D_SetTexture(0, c.texture == Texture::None ? kNoTexture : c.texel == kFaintTexel ? m_faint : m_opaque);
        GR_D3D_SetTextureStageBlend(c.texture != Texture::Alone);
        GR_D3D_SetAlphaTest(c.alphaTest);
        GpuStates().SetRenderState(kRsAlphaFunction, c.alphaFunction);
        GR_D3D_SetAlphaTestRef(c.alphaReference);
        GpuStates().SetRenderState(kRsFog, c.fog != Fog::Off);
        GpuStates().SetRenderState(kRsFogColour, kFogColour);
        GpuStates().SetRenderState(kRsFogTableMode,
                                   c.fog == Fog::Exponential ? 1u : c.fog == Fog::OnWithoutMode ? 0u : 3u);
        GpuStates().SetRenderState(kRsFogVertexMode, c.fog == Fog::OnWithoutMode ? 0u : 3u);
        GpuStates().SetRenderState(kRsFogStart, std::bit_cast<uint32_t>(0.0f));
        GpuStates().SetRenderState(kRsFogEnd, std::bit_cast<uint32_t>(1.0f));
        GR_D3D_SetShading(!c.flat);
        Light_SetLighting(c.lighting);
    }

    // A quad facing the light over cell `index` (8 across), its texture coordinates on texel (0, 0).
    static void Quad(int32_t index, uint32_t first, uint32_t others)
    {
        const float left = float(index % 8 * kCell), top = float(index / 8 * kCell);
        const float right = left + kCell, bottom = top + kCell;
        const BatchVertex36 quad[6] = {
            {left, top, 0, 0, 0, -1, first, 0.5f, 0.5f},    {right, top, 0, 0, 0, -1, others, 0.5f, 0.5f},
            {left, bottom, 0, 0, 0, -1, others, 0.5f, 0.5f}, {right, bottom, 0, 0, 0, -1, first, 0.5f, 0.5f},
            {left, bottom, 0, 0, 0, -1, others, 0.5f, 0.5f}, {right, top, 0, 0, 0, -1, others, 0.5f, 0.5f}};
        GraphicsFlush();
        Device().DrawVertices(kBatchTriangles, 36, quad, 6);
    }

    static GLuint CurrentProgram()
    {
        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        return GLuint(current);
    }

    GRTextureHandle m_opaque = kNoTexture;
    GRTextureHandle m_faint = kNoTexture;
};

constexpr uint32_t kT = kGlProgramTextured, kAlone = kGlProgramTextureAlone, kA = kGlProgramAlphaTest,
                   kF = kGlProgramFog, kFlat = kGlProgramFlat, kL = kGlProgramLighting;
constexpr uint32_t kC = 0xFFC08040;   // the vertex colour
constexpr uint32_t kD = 0xFF20E0A0;   // other vertices' colour where shading is looked at

const Case kCases[] = {
    {"plain colour", Texture::None, 0, false, 5, 0, Fog::Off, false, false, kC, kC, 0},
    {"flat", Texture::None, 0, false, 5, 0, Fog::Off, true, false, kC, kD, kFlat},
    {"texture times colour", Texture::Modulate, kOpaqueTexel, false, 5, 0, Fog::Off, false, false, kC, kC, kT},
    {"texture alone", Texture::Alone, kOpaqueTexel, false, 5, 0, Fog::Off, false, false, kC, kC, kT | kAlone},
    {"texture, alpha test fails", Texture::Modulate, kFaintTexel, true, 5, 0x80, Fog::Off, false, false, kC, kC, kT | kA},
    {"texture, alpha test passes", Texture::Modulate, kFaintTexel, true, 5, 0x20, Fog::Off, false, false, kC, kC, kT | kA},
    {"texture alone, alpha test", Texture::Alone, kFaintTexel, true, 3, 0x40, Fog::Off, false, false, kC, kC,
     kT | kAlone | kA},
    {"colour, alpha test equal", Texture::None, 0, true, 3, 0xFF, Fog::Off, false, false, kC, kC, kA},
    {"colour, alpha test less", Texture::None, 0, true, 2, 0xFF, Fog::Off, false, false, kC, kC, kA},
    {"linear fog", Texture::None, 0, false, 5, 0, Fog::Linear, false, false, kC, kC, kF},
    {"texture, exponential fog", Texture::Modulate, kOpaqueTexel, false, 5, 0, Fog::Exponential, false, false, kC, kC,
     kT | kF},
    {"fog on without a mode", Texture::None, 0, false, 5, 0, Fog::OnWithoutMode, false, false, kC, kC, 0},
    {"lights", Texture::None, 0, false, 5, 0, Fog::Off, false, true, kC, kC, kL},
    {"lights, texture times colour", Texture::Modulate, kOpaqueTexel, false, 5, 0, Fog::Off, false, true, kC, kC,
     kT | kL},
    {"lights, texture alone", Texture::Alone, kOpaqueTexel, false, 5, 0, Fog::Off, false, true, kC, kC,
     kT | kAlone | kL},
    {"flat lights with fog", Texture::None, 0, false, 5, 0, Fog::Linear, true, true, kC, kD, kF | kFlat | kL},
    {"everything, alpha test passes", Texture::Modulate, kFaintTexel, true, 7, 0x40, Fog::Linear, true, true, kC, kD,
     kT | kA | kF | kFlat | kL},
    {"everything, alpha test fails", Texture::Modulate, kFaintTexel, true, 7, 0x41, Fog::Linear, true, true, kC, kD,
     kT | kA | kF | kFlat | kL},
};

TEST_F(GlProgramsTest, EachStateCombinationDrawsThroughItsOwnProgramAsItsStatesSay)
{
    constexpr int32_t count = int32_t(std::size(kCases));
    static_assert(count <= 48);
    std::set<uint32_t> used{kT};   // the textured program is built with the device
    for (int32_t i = 0; i < count; ++i) {
        SetStates(kCases[i]);
        Quad(i, kCases[i].first, kCases[i].others);
        EXPECT_EQ(CurrentProgram(), Device().BuiltinPrograms().Program(kCases[i].variant)) << kCases[i].name;
        EXPECT_NE(CurrentProgram(), 0u) << kCases[i].name;
        used.insert(kCases[i].variant);
    }
    // Smooth shading between different vertex colours, beside the flat cases.
    SetStates(kCases[0]);
    Quad(count, kC, kD);
    const pixel_test::Frame frame = ReadFrame();
    for (int32_t i = 0; i < count; ++i) {
        uint32_t colour = kBackground;
        const bool drawn = Expected(kCases[i], colour);
        EXPECT_TRUE(PixelIs(frame, i % 8 * kCell + 4, i / 8 * kCell + 4, drawn ? colour : kBackground, 1))
            << kCases[i].name;
    }
    EXPECT_FALSE(PixelIs(frame, count % 8 * kCell + 4, count / 8 * kCell + 4, kC, 8)) << "smooth shading blends";
    EXPECT_EQ(Device().BuiltinPrograms().BuiltCount(), int32_t(used.size())) << "only the programs drawn with";
}

TEST_F(GlProgramsTest, TheSameStatesKeepTheirProgramAndSendNothingAgain)
{
    SetStates(kCases[16]);
    Quad(0, kC, kD);
    const GLuint program = CurrentProgram();
    const uint64_t before = GlCalls().calls;
    Quad(1, kC, kD);
    const uint64_t again = GlCalls().calls - before;
    SetStates(kCases[0]);
    Quad(2, kC, kC);
    SetStates(kCases[16]);
    const uint64_t back = GlCalls().calls;
    Quad(3, kC, kD);
    EXPECT_EQ(CurrentProgram(), program);
    EXPECT_EQ(GlCalls().calls - back, again) << "its uniforms are as it left them";
    EXPECT_EQ(Device().BuiltinPrograms().BuiltCount(), 3) << "textured, plain and the one of everything";
}

// A setting changed while another program draws reaches the program that uses it at its next draw.
TEST_F(GlProgramsTest, ASettingChangedWhileAnotherProgramDrewReachesEachProgramAtItsNextDraw)
{
    const Case& passes = kCases[5];   // texture, alpha test greater than 0x20 passes 0x40
    SetStates(passes);
    Quad(0, kC, kC);
    SetStates(kCases[0]);
    GR_D3D_SetAlphaTestRef(0x80);   // set while the plain program is in use
    Quad(1, kC, kC);
    Case fails = passes;
    fails.alphaReference = 0x80;
    SetStates(fails);
    Quad(2, kC, kC);

    // Fog colour.
    SetStates(kCases[9]);
    Quad(3, kC, kC);
    SetStates(kCases[0]);
    GpuStates().SetRenderState(kRsFogColour, 0xFFFFFFFF);
    Quad(4, kC, kC);
    SetStates(kCases[9]);
    GpuStates().SetRenderState(kRsFogColour, 0xFFFFFFFF);
    Quad(5, kC, kC);

    // The light's colour.
    SetStates(kCases[12]);
    Quad(6, kC, kC);
    SetStates(kCases[0]);
    Light_DefineDirection(0, 0.0f, 0.0f, 1.0f, 0x000000);
    Quad(7, kC, kC);
    SetStates(kCases[12]);
    Quad(8, kC, kC);

    // The view: the plain program draws with a view moved 8 pixels left, then the textured one.
    SetStates(kCases[2]);
    Quad(9, kC, kC);
    SetStates(kCases[0]);
    GR_D3D_SetView(8, 0, float(kWidth), float(kHeight), 0);
    Quad(11, kC, kC);   // lands on cell 10
    SetStates(kCases[2]);
    Quad(12, kC, kC);   // lands on cell 11
    GR_D3D_SetView(0, 0, float(kWidth), float(kHeight), 0);

    const pixel_test::Frame frame = ReadFrame();
    auto cellIs = [&](int32_t cell, uint32_t colour, int tolerance) {
        return PixelIs(frame, cell % 8 * kCell + 4, cell / 8 * kCell + 4, colour, tolerance);
    };
    uint32_t textured = 0, fogged = 0, lit = 0, modulated = 0;
    ASSERT_TRUE(Expected(passes, textured));
    ASSERT_TRUE(Expected(kCases[9], fogged));
    ASSERT_TRUE(Expected(kCases[12], lit));
    ASSERT_TRUE(Expected(kCases[2], modulated));
    EXPECT_TRUE(cellIs(0, textured, 1));
    EXPECT_TRUE(cellIs(2, kBackground, 0)) << "the new alpha reference";
    EXPECT_TRUE(cellIs(3, fogged, 1));
    // Linear fog keeps half: half way between the colour and white.
    const Rgba colour = Floats(kC);
    EXPECT_TRUE(cellIs(5, Packed({{(colour.c[0] + 1) / 2, (colour.c[1] + 1) / 2, (colour.c[2] + 1) / 2, 1}}), 1))
        << "the new fog colour";
    EXPECT_TRUE(cellIs(6, lit, 1));
    const Rgba ambient = Floats(kAmbient);
    EXPECT_TRUE(cellIs(8, Packed({{ambient.c[0], ambient.c[1], ambient.c[2], 1}}), 1)) << "the light turned black";
    EXPECT_TRUE(cellIs(10, kC, 0));
    EXPECT_TRUE(cellIs(11, modulated, 1)) << "the moved view";
    EXPECT_TRUE(cellIs(12, kBackground, 0));
}

}  // namespace
