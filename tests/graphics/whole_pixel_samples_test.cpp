// With 4 samples, a rectangle whose sides lie on pixel borders is drawn into the single-sampled
// picture where the samples hold nothing yet, even when its texture coordinates or colours differ
// from corner to corner (linearly) and through a game's program that places and hands on vertices
// as the device's does: each scene is drawn twice, once as it is and once with every tile taken
// into the samples first (so everything goes through them), and the two pictures must agree pixel
// for pixel. Rectangles half a pixel off, turned, with values not linear over them, or drawn by a
// program that asks for per-sample work still go through the samples.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core_pass.h"
#include "core/core_service_fakes.h"
#include "core/runner_options.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/presentation.h"
#include "graphics/primitive_batcher.h"
#include "graphics/primitive_shapes.h"
#include "graphics/user_primitive.h"
#include "graphics/shaders.h"
#include "graphics/surface.h"
#include "pixel_test_kit.h"

namespace {

using pixel_test::Device;
using pixel_test::Frame;
using pixel_test::ReadFrame;

constexpr int32_t kSceneWidth = 300;
constexpr int32_t kSceneHeight = 200;

constexpr const char* kPassVertex = R"(#version 330 core
in vec3 in_Position;
in vec4 in_Colour;
in vec2 in_TextureCoord;
uniform mat4 cl_Matrices[5];
out vec2 v_vTexcoord;
out vec4 v_vColour;
void main()
{
    gl_Position = cl_Matrices[4] * vec4(in_Position, 1.0);   // placed as the device places
    v_vColour = in_Colour;
    v_vTexcoord = in_TextureCoord;
}
)";

// The texture coordinates squared: not linear over the rectangle any more.
constexpr const char* kSquaringVertex = R"(#version 330 core
in vec3 in_Position;
in vec4 in_Colour;
in vec2 in_TextureCoord;
uniform mat4 cl_Matrices[5];
out vec2 v_vTexcoord;
out vec4 v_vColour;
void main()
{
    gl_Position = cl_Matrices[4] * vec4(in_Position, 1.0);
    v_vColour = in_Colour;
    v_vTexcoord = in_TextureCoord * in_TextureCoord;
}
)";

// Each channel's distance from 0.8, a little see-through so the blend over the picture counts.
constexpr const char* kInvertFragment = R"(#version 330 core
in vec2 v_vTexcoord;
in vec4 v_vColour;
uniform sampler2D cl_BaseTexture;
out vec4 fragColour;
void main()
{
    vec4 texel = texture(cl_BaseTexture, v_vTexcoord);
    fragColour = vec4(abs(texel.rgb - vec3(0.8)), texel.a * 0.6) * v_vColour;
}
)";

// The same read at the centroid: a program asking where in the pixel it is run.
constexpr const char* kCentroidFragment = R"(#version 330 core
centroid in vec2 v_vTexcoord;
in vec4 v_vColour;
uniform sampler2D cl_BaseTexture;
out vec4 fragColour;
void main()
{
    vec4 texel = texture(cl_BaseTexture, v_vTexcoord);
    fragColour = vec4(abs(texel.rgb - vec3(0.8)), texel.a * 0.6) * v_vColour;
}
)";

// Told which way the triangle faces: the rectangle's two triangles may be told apart.
constexpr const char* kFacingFragment = R"(#version 330 core
in vec2 v_vTexcoord;
in vec4 v_vColour;
uniform sampler2D cl_BaseTexture;
out vec4 fragColour;
void main()
{
    vec4 texel = texture(cl_BaseTexture, v_vTexcoord);
    fragColour = gl_FrontFacing ? texel * v_vColour : vec4(1.0 - texel.rgb, texel.a);
}
)";

// A vertex stage placing and handing on vertices as the device does, and handing every pixel a
// vec4 worked out by the statements given.
#define GS_WORKED_VERTEX(STATEMENTS)                                  \
    "#version 330 core\n"                                            \
    "in vec3 in_Position; in vec4 in_Colour; in vec2 in_TextureCoord;\n" \
    "uniform mat4 cl_Matrices[5]; uniform vec2 shift;\n"             \
    "out vec2 v_vTexcoord; out vec4 v_vColour; out vec4 v_worked;\n" \
    "void main()\n{\n"                                               \
    "    gl_Position = cl_Matrices[4] * vec4(in_Position, 1.0);\n"   \
    "    v_vColour = in_Colour;\n"                                   \
    "    v_vTexcoord = in_TextureCoord;\n" STATEMENTS "}\n"

// A shift and a level worked out from a uniform alone, once a vertex: the same at every corner.
constexpr const char* kWorkedVertex = GS_WORKED_VERTEX(
    "    vec2 part = vec2(1.0 / shift.x, 1.0 / shift.y);\n"
    "    part.x *= shift.x / shift.y;\n"
    "    v_worked = vec4(part * 0.5, shift.x / 600.0, 1.0);\n");

// The same with the vertex's own texture coordinate in the worked value.
constexpr const char* kWorkedFromInputVertex = GS_WORKED_VERTEX(
    "    vec2 part = vec2(1.0 / shift.x, 1.0 / shift.y);\n"
    "    v_worked = vec4(part * 0.5, in_TextureCoord.x * shift.x / 600.0, 1.0);\n");

constexpr const char* kWorkedFragment = R"(#version 330 core
in vec2 v_vTexcoord;
in vec4 v_vColour;
in vec4 v_worked;
uniform sampler2D cl_BaseTexture;
out vec4 fragColour;
void main()
{
    vec4 texel = texture(cl_BaseTexture, v_vTexcoord + v_worked.xy);
    fragColour = vec4(abs(texel.rgb - vec3(v_worked.z)), texel.a * 0.6) * v_vColour;
}
)";

constexpr int32_t kInvert = 0, kSquaring = 1, kCentroid = 2, kFacing = 3, kWorked = 4, kWorkedFromInput = 5;
constexpr float kShift[] = {40.0f, 25.0f};

// The shaders' table, kept while the device has it.
struct WholePixelShaders {
    std::vector<ShaderRecordFields> records;
    void Load()
    {
        const char* texts[][2] = {{kPassVertex, kInvertFragment},      {kSquaringVertex, kInvertFragment},
                                  {kPassVertex, kCentroidFragment},    {kPassVertex, kFacingFragment},
                                  {kWorkedVertex, kWorkedFragment}, {kWorkedFromInputVertex, kWorkedFragment}};
        const char* names[] = {"invert", "squaring", "centroid", "facing", "worked", "worked from an input"};
        records.assign(std::size(names), ShaderRecordFields{});
        std::vector<const ShaderRecordFields*> slots;
        for (size_t i = 0; i < records.size(); ++i) {
            records[i].name = names[i];
            records[i].sources[kShaderGlslVertex] = texts[i][0];
            records[i].sources[kShaderGlslFragment] = texts[i][1];
            records[i].attributes = {"in_Position", "in_Colour", "in_TextureCoord"};
            slots.push_back(&records[i]);
        }
        Shader_Load(slots);
    }
};

// A picture no two places share: bands of colour over a clear, a disc.
int32_t BandedSurface(uint32_t seed, int32_t width, int32_t height)
{
    const int32_t id = Surface_Create(width, height, -1);
    EXPECT_GE(id, 0);
    EXPECT_TRUE(Surface_SetTarget(0, id));
    Draw_Clear(0x203040 + seed);
    for (int32_t band = 0; band < 10; ++band) {
        Draw_SetColour(uint32_t(band * 0x1A2B3C + seed * 0x010101) & 0xFFFFFF);
        Draw_Rectangle(float(band * width / 10), float(band * 7), float(band * width / 10 + 7),
                       float(height - band * 5), false);
    }
    Draw_SetColour(0x00FFFF);
    Draw_Circle(float(width / 2 + int32_t(seed)), float(height / 2), float(height / 5), false);
    GraphicsFlush();
    EXPECT_TRUE(Surface_ResetTarget());
    Draw_SetColour(0xFFFFFF);
    return id;
}

void ThroughShader(int32_t shader, bool (*draw)(int32_t), int32_t surface)
{
    Shader_Request(shader);
    Shader_Apply();
    if (const int32_t shift = Shader_GetUniformIndex(*Shader_Get(shader), "shift"); shift >= 0) {
        EXPECT_TRUE(Shader_SetUniformFloat(shift, 2, kShift));
    }
    draw(surface);
    Shader_Request(-1);
    Shader_Apply();
    GraphicsFlush();
}

// Two triangles over [20, 220) x [30, 150), the corners' colours from the top left clockwise.
void ColouredQuad(uint32_t topLeft, uint32_t topRight, uint32_t bottomRight, uint32_t bottomLeft, float alpha)
{
    Draw_PrimitiveBegin(kBatchTriangles, -1);
    Draw_VertexColour(20.0f, 30.0f, topLeft, alpha);
    Draw_VertexColour(220.0f, 30.0f, topRight, alpha);
    Draw_VertexColour(220.0f, 150.0f, bottomRight, alpha);
    Draw_VertexColour(220.0f, 150.0f, bottomRight, alpha);
    Draw_VertexColour(20.0f, 150.0f, bottomLeft, alpha);
    Draw_VertexColour(20.0f, 30.0f, topLeft, alpha);
    Draw_PrimitiveEnd();
    GraphicsFlush();
}

struct WholePixelCase {
    const char* name;
    bool skipsSamples;
    void (*draw)(int32_t surface);   // the surface holds a picture of the window's size
};

const WholePixelCase kWholePixelCases[] = {
    {"a game's program over the window, 1:1 (the hub's invert)", true,
     [](int32_t s) { ThroughShader(kInvert, [](int32_t id) { return Surface_Draw(id, 0.0f, 0.0f); }, s); }},
    {"a game's program, stretched twice across onto whole pixels", true,
     [](int32_t s) {
         ThroughShader(kInvert, [](int32_t id) { return Surface_DrawExt(id, 37.0f, 21.0f, 2.0f, 0.5f, 0.0f, 0xFFFFFF, 1.0f); }, s);
     }},
    {"the device's program, a part stretched 3 x 2, texture filtered", true,
     [](int32_t s) {
         GR_D3D_SetTextureInterpolation(true);
         Draw_SetAlpha(0.7f);
         Surface_DrawPart(s, 10.0f, 10.0f, 50.0f, 40.0f, 100.0f, 50.0f, 3.0f, 2.0f, 0xFFFFFF, 0.7f);
         Draw_SetAlpha(1.0f);
         GraphicsFlush();
         GR_D3D_SetTextureInterpolation(false);
     }},
    {"colours changing left to right only", true, [](int32_t) { ColouredQuad(0xFF0000, 0x0000FF, 0x0000FF, 0xFF0000, 0.5f); }},
    {"a game's program handing every pixel a value worked out from uniforms alone", true,
     [](int32_t s) { ThroughShader(kWorked, [](int32_t id) { return Surface_Draw(id, 0.0f, 0.0f); }, s); }},
    {"a game's program half a pixel off", false,
     [](int32_t s) { ThroughShader(kInvert, [](int32_t id) { return Surface_Draw(id, 0.5f, 0.0f); }, s); }},
    {"a game's program, turned by 30 degrees", false,
     [](int32_t s) {
         ThroughShader(kInvert, [](int32_t id) { return Surface_DrawExt(id, 60.0f, 10.0f, 0.5f, 0.5f, 30.0f, 0xFFFFFF, 1.0f); }, s);
     }},
    {"the device's program half a pixel off, stretched", false,
     [](int32_t s) {
         Surface_DrawPart(s, 10.0f, 10.0f, 50.0f, 40.0f, 100.5f, 50.0f, 3.0f, 2.0f, 0xFFFFFF, 0.7f);
         GraphicsFlush();
     }},
    {"colours at the corners not in one plane", false,
     [](int32_t) { ColouredQuad(0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0.5f); }},
    {"a game's program that squares its texture coordinates", false,
     [](int32_t s) { ThroughShader(kSquaring, [](int32_t id) { return Surface_Draw(id, 0.0f, 0.0f); }, s); }},
    {"a game's program read at the centroid", false,
     [](int32_t s) { ThroughShader(kCentroid, [](int32_t id) { return Surface_Draw(id, 0.0f, 0.0f); }, s); }},
    {"a game's program working a vertex's own coordinate into a value", false,
     [](int32_t s) { ThroughShader(kWorkedFromInput, [](int32_t id) { return Surface_Draw(id, 0.0f, 0.0f); }, s); }},
    {"a game's program told which way each triangle faces", false,
     [](int32_t s) { ThroughShader(kFacing, [](int32_t id) { return Surface_Draw(id, 0.0f, 0.0f); }, s); }},
};

class WholePixelSamplesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CorePass_Begin();
        TestErrorHost_Install();
        g_RunnerOptions.headless = true;
        g_RunnerOptions.showErrorDialogs = false;
        StartDevice();
    }
    void TearDown() override
    {
        if (Device().IsInitialised() && HasFailure()) pixel_test::SavePngIfFailed(ReadFrame());
        StopDevice();
        g_RunnerOptions = RunnerOptions{};
        TestErrorHost_Remove();
        CorePass_End();
    }
    void StartDevice()
    {
        GraphicsPass_Begin();
        Graphics_Device.Install(&Device());
        ASSERT_TRUE(GR_D3D_Init(kSceneWidth, kSceneHeight, 0)) << "no OpenGL device";
        if ((DeviceSetup_State().multisampleSupport & 4) == 0) GTEST_SKIP() << "the device offers no 4 samples";
        Display_SetAntialias(4);
        ASSERT_TRUE(GR_D3D_ResetDevice());
        ASSERT_EQ(Device().Samples(), 4);
        ASSERT_TRUE(Device().BeginFrame());
        shaders.Load();
        for (int32_t i = 0; i < Shader_Count(); ++i) ASSERT_FALSE(Shader_Get(i)->failed) << Shader_Get(i)->error;
    }
    void StopDevice()
    {
        Shader_Request(-1);
        Shader_Apply();
        Shaders_ResetState();
        Surface_FreeAll();
        Device().Quit();
        Graphics_Device.Install(nullptr);
        GraphicsPass_Begin();
    }

    // The picture copied over the window (a blit), then, when `throughSamples`, every tile taken
    // into the samples by a draw that changes no pixel, then the case's draw.
    Frame Draw(const WholePixelCase& c, bool throughSamples, int32_t& tilesHeld, bool& samplesMade)
    {
        const int32_t picture = BandedSurface(3, kSceneWidth, kSceneHeight);
        const int32_t drawn = BandedSurface(7, kSceneWidth, kSceneHeight);
        AppSurface_DrawToWindow(picture, 0, 0, kSceneWidth, kSceneHeight, false, true);
        if (throughSamples) {
            GR_D3D_SetBlendModeExt(1, 2);   // zero, one: the destination kept
            Draw_Triangle(-4.0f, -4.0f, float(2 * kSceneWidth + 8), -4.0f, -4.0f, float(2 * kSceneHeight + 8), false);
            GraphicsFlush();
            GR_D3D_SetBlendMode(0);
        }
        c.draw(drawn);
        tilesHeld = Device().MultisampleTilesHeld();
        samplesMade = Device().MultisampleFrameBuffer() != 0;
        return ReadFrame();
    }

    WholePixelShaders shaders;
};

TEST_F(WholePixelSamplesTest, RectanglesOnWholePixelsSkipTheSamplesWithTheSamePicture)
{
    for (const WholePixelCase& c : kWholePixelCases) {
        SCOPED_TRACE(c.name);
        int32_t lazyTiles = 0, wholeTiles = 0;
        bool lazyMade = false, wholeMade = false;
        const Frame lazy = Draw(c, false, lazyTiles, lazyMade);
        StopDevice();
        StartDevice();
        const Frame whole = Draw(c, true, wholeTiles, wholeMade);
        StopDevice();
        StartDevice();
        EXPECT_TRUE(pixel_test::SameFrames(lazy, whole));
        EXPECT_NE(lazy.pixels, std::vector<uint32_t>(lazy.pixels.size(), lazy.At(0, 0))) << "the picture is one colour";
        EXPECT_TRUE(wholeMade);
        if (c.skipsSamples) {
            EXPECT_EQ(lazyTiles, 0) << "the rectangle's tiles went into the samples";
            EXPECT_FALSE(lazyMade) << "the samples were made";
        } else {
            EXPECT_GT(lazyTiles, 0) << "the rectangle skipped the samples";
        }
    }
}

}  // namespace
