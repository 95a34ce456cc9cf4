// Shaders built from GLSL texts on the GL device, read back: where they draw, how their uniforms
// are found and filled from short value lists, arrays and matrices, the failure road, programs
// kept as binaries until chosen, and programs built again on a new device; the null device builds
// every shader.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/core_pass.h"
#include "core/core_service_fakes.h"
#include "core/error_report.h"
#include "core/runner_options.h"
#include "draw/draw_console_lines.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/null/null_graphics_device.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/shaders.h"
#include "graphics/vertex_attributes.h"

namespace {

using pixel_test::Device;
using pixel_test::PixelIs;
using pixel_test::ReadFrame;
using pixel_test::RectIs;

// cl_Matrices[4] alone places the vertex, so a shader whose matrices were not filled in would not
// draw where the device's own program does. in_TextureCoord is declared but takes no part in the
// result. v_colour has to keep the name and type that Fragment() declares, or the two stages do
// not link.
constexpr const char* kVertex = R"(#version 330 core
in vec3 in_Position;
in vec4 in_Colour;
in vec2 in_TextureCoord;
uniform mat4 cl_Matrices[5];
out vec4 v_colour;
void main()
{
    gl_Position = cl_Matrices[4] * vec4(in_Position, 1.0);
    v_colour = in_Colour;
}
)";

// The vertex text with a matrix of the script's between the vertex and the runner's matrices.
constexpr const char* kOffsetVertex = R"(#version 330 core
in vec3 in_Position;
in vec4 in_Colour;
uniform mat4 cl_Matrices[5];
uniform mat4 u_offset;
out vec4 v_colour;
void main()
{
    gl_Position = cl_Matrices[4] * (u_offset * vec4(in_Position, 1.0));
    v_colour = in_Colour;
}
)";

// Puts the declarations at global scope and the colour expression into main, so Fragment("",
// "v_colour") ends in "o_colour = v_colour;". The expression must come out as a vec4. An unknown
// name in it gives a text that does not compile, which the failure tests use. The string is
// returned by value, so a caller that keeps its c_str() must keep the string too.
std::string Fragment(const char* declarations, const char* colour)
{
    return std::string("#version 330 core\nin vec4 v_colour;\n") + declarations +
           "\nout vec4 o_colour;\nvoid main()\n{\n    o_colour = " + colour + ";\n}\n";
}

// Records whose texts outlive the table.
struct ShaderTexts {
    std::string name, vertex, fragment;
};

// Keeps the shader texts and the records that point into them as members, so that both last as
// long as the test that loaded them.
class ShaderTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        CorePass_Begin();
        pixel_test::GlDeviceTest::SetUp();
        TestErrorHost_Install();
        g_RunnerOptions.headless = true;
        g_RunnerOptions.showErrorDialogs = false;
        // Written colours are read back as they are.
        GpuStates().SetRenderState(kRsAlphaBlending, 0);
        // Clears to 0 in all four channels, so that a pixel no draw has touched compares equal to
        // 0 in the tests below.
        GR_D3D_Clear(0, 1.0f, 0, 7);
    }
    void TearDown() override
    {
        // The options are global. Putting the defaults back keeps a test's manualClears, for one,
        // from reaching the next test.
        g_RunnerOptions = RunnerOptions{};
        TestErrorHost_Remove();
        pixel_test::GlDeviceTest::TearDown();
        CorePass_End();
    }

    // Loads the shaders as a table in this order; a text left empty stays empty.
    void Load(std::vector<ShaderTexts> shaders)
    {
        // The texts are put in place before any c_str() is taken: a short string may hold its
        // characters inside the string object, so moving it later would leave the record pointing
        // at the old place.
        texts = std::move(shaders);
        // Sized in full before the loop takes addresses of the elements. Growing the vector while
        // the slots are collected would move the records and leave the earlier pointers dangling.
        records.assign(texts.size(), ShaderRecordFields{});
        std::vector<const ShaderRecordFields*> slots;
        for (size_t i = 0; i < texts.size(); ++i) {
            ShaderRecordFields& record = records[i];
            record.name = texts[i].name.c_str();
            record.sources[kShaderGlslVertex] = texts[i].vertex.c_str();
            record.sources[kShaderGlslFragment] = texts[i].fragment.c_str();
            // The same list serves every table loaded here, also one with kOffsetVertex, which has
            // no in_TextureCoord: a listed name may be absent from the text.
            record.attributes = {"in_Position", "in_Colour", "in_TextureCoord"};
            slots.push_back(&record);
        }
        Shader_Load(slots);
    }
    // Chooses a shader by its index in the table, or with -1 the device's own program. A request
    // alone is not enough: it is Shader_Apply that sets the program, and that reports a shader
    // which failed to build.
    void Use(int32_t index)
    {
        Shader_Request(index);
        Shader_Apply();
    }
    // Looks in the shader at index 0 only, so tests that use it load the shader they ask about
    // first. The result is an index into that shader's uniforms, or -1 if the name is not found.
    int32_t Uniform(const char* name) { return Shader_GetUniformIndex(*Shader_Get(0), name); }

    // Two triangles over the pixels [left, right) x [top, bottom) of the default view.
    static void FillRect(float left, float top, float right, float bottom, uint32_t colour)
    {
        // The two triangles share the diagonal from the top right to the bottom left corner. Edges
        // lie on whole coordinates and pixel centres on halves, so 8 to 16 lights the pixels 8 to
        // 15. The texture coordinates are all 0, and the colour has its alpha in the top byte, as
        // in the values read back.
        const GlVertex quad[6] = {{left, top, 0, colour, 0, 0},     {right, top, 0, colour, 0, 0},
                                  {left, bottom, 0, colour, 0, 0},  {right, top, 0, colour, 0, 0},
                                  {right, bottom, 0, colour, 0, 0}, {left, bottom, 0, colour, 0, 0}};
        // The draw below goes straight to the device, so whatever still waits in the batch has to
        // go out first to keep the order of the calls.
        GraphicsFlush();
        Device().DrawPrimitives(GlPrimitive::Triangles, quad, 6);
    }

    // The records hold bare pointers into these strings, so neither vector may be changed after
    // Load except by another Load.
    std::vector<ShaderTexts> texts;
    std::vector<ShaderRecordFields> records;
};

TEST_F(ShaderTest, AShaderDrawsWhereTheDevicesOwnProgramDrawsWithItsMatrices)
{
    // The fragment ignores the vertex colour. A white rectangle that comes out red therefore
    // proves that this shader drew it.
    Load({{"red", kVertex, Fragment("", "vec4(1.0, 0.0, 0.0, 1.0)")}});
    ASSERT_FALSE(Shader_Get(0)->failed) << Shader_Get(0)->error;
    Use(0);
    FillRect(8, 4, 16, 12, 0xFFFFFFFF);
    Use(-1);
    FillRect(30, 20, 34, 24, 0xFF00FF00);
    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(RectIs(frame, 8, 4, 16, 12, 0xFFFF0000));
    // These three pixels touch the rectangle from outside: column 7 on its left, column 16 on its
    // right and row 12 below. With the full rectangle above they would show a shift of a single
    // pixel.
    EXPECT_TRUE(PixelIs(frame, 7, 4, 0));
    EXPECT_TRUE(PixelIs(frame, 16, 11, 0));
    EXPECT_TRUE(PixelIs(frame, 8, 12, 0));
    EXPECT_TRUE(RectIs(frame, 30, 20, 34, 24, 0xFF00FF00)) << "the device's own program is back";
}

// A clear drawn as a quad (manual clears) is drawn without the game's shader, which draws again
// after it.
TEST_F(ShaderTest, ADrawnClearIsNotDrawnThroughTheChosenShader)
{
    Load({{"red", kVertex, Fragment("", "vec4(1.0, 0.0, 0.0, 1.0)")}});
    ASSERT_FALSE(Shader_Get(0)->failed) << Shader_Get(0)->error;
    Use(0);
    g_RunnerOptions.manualClears = true;
    // Seen through the chosen shader this green clear would turn red. The pixel checked for it,
    // (30, 20), lies outside the rectangle drawn next.
    GR_D3D_Clear(0xFF00FF00, 1.0f, 0, 1);
    FillRect(8, 4, 16, 12, 0xFFFFFFFF);
    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(PixelIs(frame, 30, 20, 0xFF00FF00)) << "the clear's own colour";
    EXPECT_TRUE(RectIs(frame, 8, 4, 16, 12, 0xFFFF0000)) << "the shader is back";
    // The clear steps around the shader without changing the choice: index 0 still counts as
    // applied, with no new request made.
    EXPECT_EQ(Shaders_State().applied, 0);
}

TEST_F(ShaderTest, UniformsAreFoundWithALeadingUnderscoreFirstThenByTheirName)
{
    // All five uniforms take part in the expression on purpose. GL may drop a uniform that does
    // not affect the output, and a dropped one could not be found by name.
    Load({{"names", kVertex,
           Fragment("uniform vec4 _tint;\nuniform vec4 tint;\nuniform float plain;\nuniform sampler2D cl_BaseTexture;\n"
                    "uniform sampler2D u_second;",
                    "_tint + tint * plain + texture(cl_BaseTexture, vec2(0.0)) + texture(u_second, vec2(0.0))")}});
    const CShader& shader = *Shader_Get(0);
    ASSERT_FALSE(shader.failed) << shader.error;
    ASSERT_GE(Uniform("tint"), 0);
    // Both _tint and tint exist, and asking for "tint" gives the one with the underscore. There is
    // no _plain, so "plain" falls back to the name as asked.
    EXPECT_EQ(shader.uniforms[size_t(Uniform("tint"))].name, "_tint");
    ASSERT_GE(Uniform("plain"), 0);
    EXPECT_EQ(shader.uniforms[size_t(Uniform("plain"))].name, "plain");
    EXPECT_EQ(Uniform("missing"), -1);
    EXPECT_EQ(Uniform(std::string(1100, 'a').c_str()), -1) << "longer than the lookup key holds";
    EXPECT_EQ(Shader_GetSamplerIndex(shader, "cl_BaseTexture"), 0);
    // Sampler indices are counted apart from uniform indices: the base texture has 0 and the other
    // sampler 1.
    EXPECT_EQ(Shader_GetSamplerIndex(shader, "u_second"), 1);
    EXPECT_EQ(Shader_GetSamplerIndex(shader, "plain"), -1) << "not a sampler";
    EXPECT_EQ(Shader_Find("names"), 0);
    // Names of shaders are compared with their case.
    EXPECT_EQ(Shader_Find("Names"), -1);
}

TEST_F(ShaderTest, ShortValueListsAndArraysFillTheUniformsRegisterByRegister)
{
    // The fragment picks a uniform by the pixel's column, in bands of 8 pixels, so that one
    // rectangle 32 pixels wide shows all the values: u_four, the first two pairs, the third pair,
    // and then the integers.
    Load({{"values", kVertex,
           Fragment("uniform vec4 u_four;\nuniform vec2 u_pairs[3];\nuniform ivec2 u_ints;",
                    "gl_FragCoord.x < 8.0 ? u_four : gl_FragCoord.x < 16.0 ? vec4(u_pairs[0], u_pairs[1]) "
                    ": gl_FragCoord.x < 24.0 ? vec4(u_pairs[2], 1.0, 1.0) : vec4(vec2(u_ints) / 4.0, 0.0, 1.0)")}});
    ASSERT_FALSE(Shader_Get(0)->failed) << Shader_Get(0)->error;
    Use(0);
    // Two values for a vec4: the components not given read as 0. As bytes, 0.2 x 255 = 51 = 0x33
    // and 0.6 x 255 = 153 = 0x99, which gives red 33, green 99, and blue and alpha 00.
    const float two[] = {0.2f, 0.6f};
    EXPECT_TRUE(Shader_SetUniformFloat(Uniform("u_four"), 2, two));
    // Six floats fill three vec2 elements without padding: (0, 0.2), (0.4, 0.6), (0.8, 1). If each
    // element took four floats from the list, the second band would show other colours.
    const float six[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    EXPECT_TRUE(Shader_SetUniformFloatArray(Uniform("u_pairs"), 6, six));
    const int32_t ints[] = {1, 3};
    EXPECT_TRUE(Shader_SetUniformInt(Uniform("u_ints"), 2, ints));
    EXPECT_FALSE(Shader_SetUniformFloat(-1, 2, two));
    // The number of uniforms is one past the last valid index, so this and -1 test both ends of
    // the range.
    EXPECT_FALSE(Shader_SetUniformFloat(int32_t(Shader_Get(0)->uniforms.size()), 2, two));
    FillRect(0, 0, 32, 8, 0xFFFFFFFF);
    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(PixelIs(frame, 2, 2, 0x00339900, 1)) << "(0.2, 0.6, 0, 0)";
    // The first two pairs make the vec4 (0, 0.2, 0.4, 0.6). Its last part is the alpha, which the
    // value read back holds in its top byte: 99, then 00, 33, 66.
    EXPECT_TRUE(PixelIs(frame, 10, 2, 0x99003366, 1)) << "(0, 0.2), (0.4, 0.6)";
    EXPECT_TRUE(PixelIs(frame, 18, 2, 0xFFCCFFFF, 1)) << "(0.8, 1)";
    // 1/4 gives 0x40 and 3/4 gives 0xBF. The last argument lets a channel be off by 1, as rounding
    // to a byte may differ.
    EXPECT_TRUE(PixelIs(frame, 26, 2, 0xFF40BF00, 1)) << "(1, 3) / 4";
    Use(-1);
    // Index 0 was valid a moment ago. It is refused now because the sets go to the applied shader,
    // and there is none.
    EXPECT_FALSE(Shader_SetUniformFloat(0, 2, two)) << "no shader applied";
}

TEST_F(ShaderTest, ARowVectorMatrixMovesThePictureAsTheRunnerWouldWhetherGivenAsAMatrixOrAsValues)
{
    Load({{"offset", kOffsetVertex, Fragment("", "v_colour")}});
    ASSERT_FALSE(Shader_Get(0)->failed) << Shader_Get(0)->error;
    Use(0);
    Matrix offset = Matrix_Identity();
    // The shader multiplies the matrix by a column vector, so row 3 of this row-vector matrix has
    // to arrive as the fourth column for the 20 to be added to x.
    offset.At(3, 0) = 20.0f;   // a translation by 20 pixels along x, in row 3
    EXPECT_TRUE(Shader_SetUniformMatrixArray(Uniform("u_offset"), 1, offset.m));
    FillRect(0, 0, 8, 8, 0xFFFF0000);
    // The 20 along x stays, so the second rectangle lands at (20, 24). The same matrix now goes in
    // as a plain list of 16 floats and must be laid out the same way. The first rectangle is
    // already drawn and keeps its place.
    offset.At(3, 1) = 24.0f;
    EXPECT_TRUE(Shader_SetUniformFloatArray(Uniform("u_offset"), 16, offset.m));
    FillRect(0, 0, 8, 8, 0xFF0000FF);
    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(RectIs(frame, 20, 0, 28, 8, 0xFFFF0000));
    // Neither rectangle may appear where its vertices stand without the offset, as both would if
    // the matrix had stayed at identity.
    EXPECT_TRUE(RectIs(frame, 0, 0, 8, 8, 0));
    EXPECT_TRUE(RectIs(frame, 20, 24, 28, 32, 0xFF0000FF));
}

TEST_F(ShaderTest, AShaderThatDoesNotBuildIsReportedAsFatalWhenApplied)
{
    struct Case {
        ShaderTexts texts;
        const char* headline;
    };
    // The broken vertex text is paired with a fragment that is sound, so the headline must name
    // the stage that failed. With both texts empty it is the vertex stage that is named. The empty
    // case has to stay last, since the check after the loop reads the error of the last table
    // loaded.
    const Case cases[] = {
        {{"broken_fragment", kVertex, Fragment("", "undeclared")}, "FATAL ERROR in Fragment Shader compilation\n\nShaderName: broken_fragment"},
        {{"broken_vertex", "#version 330 core\nvoid main() { gl_Position = nothing; }\n", Fragment("", "v_colour")},
         "FATAL ERROR in Vertex Shader compilation\n\nShaderName: broken_vertex"},
        {{"empty", "", ""}, "FATAL ERROR in Vertex Shader compilation\n\nShaderName: empty"},
    };
    for (const Case& c : cases) {
        CorePass_Begin();   // a pass for each case: the error ends the game
        Load({c.texts});
        const CShader& shader = *Shader_Get(0);
        // Loading only records the failure in the shader. The report with its headline comes from
        // Use below, so the error is checked here before it is raised.
        EXPECT_TRUE(shader.failed) << c.texts.name;
        EXPECT_FALSE(shader.error.empty()) << c.texts.name;
        Use(0);
        EXPECT_NE(Error_LastText().find(c.headline), std::string::npos) << Error_LastText();
        EXPECT_NE(Error_LastText().find(shader.error), std::string::npos) << "the compiler's text follows";
        EXPECT_TRUE(ErrorState_Get().endedByError) << c.texts.name;
        EXPECT_EQ(Device().ShaderProgramInUse(), 0u) << "no program of the shader is set";
    }
    // For empty texts the error is this fixed message.
    EXPECT_EQ(Shader_Get(0)->error, "Invalid shader");
}

TEST_F(ShaderTest, EmptySlotsKeepTheirIndicesAndProgramsAreBuiltAgainOnANewDevice)
{
    records.assign(2, ShaderRecordFields{});
    // The record holds only a pointer to this text, so the string lives to the end of the test,
    // past the second build on the new device.
    const std::string fragment = Fragment("", "vec4(0.0, 0.0, 1.0, 1.0)");
    records[1].name = "blue";
    records[1].sources[kShaderGlslVertex] = kVertex;
    records[1].sources[kShaderGlslFragment] = fragment.c_str();
    records[1].attributes = {"in_Position", "in_Colour", "in_TextureCoord"};
    // Load always passes a record for each slot, so the table is made by hand here to have a null
    // in slot 0. The shader behind it keeps index 1, and just one program is built for the two
    // slots.
    Shader_Load({nullptr, &records[1]});
    EXPECT_EQ(Shader_Count(), 2);
    EXPECT_FALSE(Shader_Exists(0));
    ASSERT_TRUE(Shader_Exists(1));
    EXPECT_EQ(Shader_Find("blue"), 1);
    EXPECT_EQ(Device().ShaderProgramCount(), 1u);

    GR_D3D_Quit();
    // Quitting drops the program but keeps the shader in the table. The next GR_D3D_Init builds it
    // again without another Shader_Load.
    EXPECT_EQ(Shader_Get(1)->program, 0u);
    ASSERT_TRUE(GR_D3D_Init(kWidth, kHeight, 0));
    ASSERT_TRUE(Device().BeginFrame());
    // SetUp made this setting on the device that is gone, so it is made again for the new one, as
    // is the start of the frame.
    GpuStates().SetRenderState(kRsAlphaBlending, 0);
    EXPECT_NE(Shader_Get(1)->program, 0u);
    Use(1);
    FillRect(0, 0, 4, 4, 0xFFFFFFFF);
    EXPECT_TRUE(RectIs(ReadFrame(), 0, 0, 4, 4, 0xFF0000FF));
}

// Letting go of the compiler (start-up does, once the game's programs are built) keeps every
// program built, and builds after it, the device's own programs included, work and fail as before.
TEST_F(ShaderTest, ProgramsKeepDrawingOnceTheCompilerIsLetGoAndLaterBuildsWorkAndFailAsBefore)
{
    const ShaderTexts broken{"broken", kVertex, Fragment("", "undeclared")};
    Load({{"red", kVertex, Fragment("", "vec4(1.0, 0.0, 0.0, 1.0)")}, broken});
    ASSERT_FALSE(Shader_Get(0)->failed) << Shader_Get(0)->error;
    ASSERT_TRUE(Shader_Get(1)->failed);
    // Copied, because the second Load replaces the table this shader is in.
    const std::string errorBefore = Shader_Get(1)->error;

    Device().ReleaseShaderCompiler();
    Use(0);
    FillRect(0, 0, 8, 8, 0xFFFFFFFF);
    Use(-1);
    EXPECT_TRUE(RectIs(ReadFrame(), 0, 0, 8, 8, 0xFFFF0000)) << "a program built before still draws";

    // The broken shader goes in again with the same texts, so any difference from the first error
    // could only come from the compiler having been let go.
    Load({{"blue", kVertex, Fragment("", "vec4(0.0, 0.0, 1.0, 1.0)")}, broken});
    ASSERT_FALSE(Shader_Get(0)->failed) << Shader_Get(0)->error;
    EXPECT_TRUE(Shader_Get(1)->failed);
    EXPECT_EQ(Shader_Get(1)->error, errorBefore) << "the same compiler text";
    Use(0);
    FillRect(10, 0, 18, 8, 0xFFFFFFFF);
    Use(-1);

    // Alpha testing needs a program of the device's own not built so far.
    Device().ReleaseShaderCompiler();
    // The count is taken just before the draw that needs the new program. It must rise by exactly
    // 1, which shows that the build happened after the release and that the program was not there
    // already.
    const int32_t builtBefore = Device().BuiltinPrograms().BuiltCount();
    GpuStates().SetRenderState(kRsAlphaTest, 1);
    FillRect(20, 0, 28, 8, 0xFF00FF00);
    GpuStates().SetRenderState(kRsAlphaTest, 0);
    EXPECT_EQ(Device().BuiltinPrograms().BuiltCount(), builtBefore + 1);
    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(RectIs(frame, 10, 0, 18, 8, 0xFF0000FF)) << "a program built after draws";
    EXPECT_TRUE(RectIs(frame, 20, 0, 28, 8, 0xFF00FF00)) << "so does the device's own one built after";
}

// A program waits as GL's binary of it from its build until it is first chosen. Linked from the
// binary it draws as the program built: the second sampler reads stage 1 (on stage 0 it would read
// the red texture there), the runner's matrices reach it (without them nothing lands in the
// rectangle), and values the script sets from then on stay with it while other programs draw.
TEST_F(ShaderTest, AProgramKeptAsItsBinaryIsLinkedWhenFirstChosenAndDrawsWithItsStagesMatricesAndUniforms)
{
    ASSERT_TRUE(Device().KeepsShaderProgramBinaries()) << "the offscreen GL offers a binary format";
    // The base texture is multiplied by 0.0, so it adds no colour but is still named in the
    // expression. u_second is then the second sampler and has to read stage 1.
    Load({{"second", kVertex,
           Fragment("uniform sampler2D cl_BaseTexture;\nuniform sampler2D u_second;\nuniform vec4 u_tint;",
                    "texture(u_second, vec2(0.5)) * u_tint + texture(cl_BaseTexture, vec2(0.5)) * 0.0")}});
    ASSERT_FALSE(Shader_Get(0)->failed) << Shader_Get(0)->error;
    // This is the device's own handle for the program. ShaderProgramName turns it into the GL
    // name, which is 0 for as long as only the binary is kept.
    const uint32_t program = Shader_Get(0)->program;
    ASSERT_EQ(Shader_GetSamplerIndex(*Shader_Get(0), "u_second"), 1);
    EXPECT_EQ(Device().ShaderProgramName(program), 0u) << "kept as a binary until chosen";

    const uint32_t red = 0xFFFF0000, green = 0xFF00FF00;
    // With a single texel in each texture every coordinate reads the same colour, so the results
    // depend only on which stage a sampler reads.
    const uint32_t textures[2] = {Device().CreateTexture(1, 1, 1, TextureFormat::Argb8888, false),
                                  Device().CreateTexture(1, 1, 1, TextureFormat::Argb8888, false)};
    ASSERT_TRUE(Device().WriteTexture(textures[0], 0, 0, 0, 1, 1, reinterpret_cast<const uint8_t*>(&red), 4));
    ASSERT_TRUE(Device().WriteTexture(textures[1], 0, 0, 0, 1, 1, reinterpret_cast<const uint8_t*>(&green), 4));
    Device().BindTexture(0, textures[0]);
    Device().BindTexture(1, textures[1]);

    Use(0);
    EXPECT_NE(Device().ShaderProgramName(program), 0u) << "linked from its binary";
    EXPECT_EQ(Device().ShaderProgramInUse(), program);
    // Only the green part is scaled: 0.6 x 255 = 153 = 0x99, so stage 1's green comes out as
    // 0xFF009900.
    const float tint[] = {1.0f, 0.6f, 1.0f, 1.0f};
    EXPECT_TRUE(Shader_SetUniformFloat(Uniform("u_tint"), 4, tint));
    FillRect(8, 4, 16, 12, 0xFFFFFFFF);
    Use(-1);
    FillRect(20, 4, 24, 8, 0xFFFFFFFF);
    // The tint is not set again here. The last rectangle shows whether the value outlived the draw
    // made with the other program.
    Use(0);
    FillRect(30, 4, 34, 8, 0xFFFFFFFF);
    Use(-1);
    Device().BindTexture(1, 0);
    for (const uint32_t texture : textures) Device().ReleaseTexture(texture);

    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(RectIs(frame, 8, 4, 16, 12, 0xFF009900)) << "stage 1's green, tinted";
    EXPECT_TRUE(PixelIs(frame, 7, 4, 0));
    EXPECT_TRUE(RectIs(frame, 20, 4, 24, 8, red)) << "the device's own program between, stage 0's texture";
    EXPECT_TRUE(RectIs(frame, 30, 4, 34, 8, 0xFF009900)) << "the tint kept while it was not in use";
    pixel_test::SavePngIfFailed(frame);
}

// The device names programs by handles of its own: GL hands the name of a deleted program (every
// program's, once kept as a binary) to the next one it makes, so GL names cannot tell them apart.
TEST_F(ShaderTest, ProgramHandlesStayWithTheirProgramsWhileGLHandsDeletedNamesToNewOnes)
{
    struct Source {
        std::string fragment;
        uint32_t colour;
    };
    const Source sources[] = {{Fragment("", "vec4(1.0, 0.0, 0.0, 1.0)"), 0xFFFF0000},
                              {Fragment("", "vec4(0.0, 1.0, 0.0, 1.0)"), 0xFF00FF00},
                              {Fragment("", "vec4(0.0, 0.0, 1.0, 1.0)"), 0xFF0000FF}};
    const char* const attributes[] = {"in_Position", "in_Colour"};
    // Builds on the device directly, past the shader table, so the test has to release each
    // program itself. A lambda that returns a value cannot use ASSERT, so a failed build is noted
    // by EXPECT and the handle is returned all the same.
    const auto build = [&](const Source& source) {
        ShaderProgramSource text;
        text.name = "colour";
        text.vertex = kVertex;
        text.fragment = source.fragment.c_str();
        text.attributes = attributes;
        text.attributeCount = 2;
        const ShaderProgramBuild built = Device().BuildShaderProgram(text);
        EXPECT_NE(built.program, 0u) << built.error;
        return built.program;
    };
    // Draws a white square 4 pixels wide from the given column and then goes back to the device's
    // own program, so each square depends only on the handle passed in.
    const auto drawWith = [&](uint32_t program, float left) {
        Device().UseShaderProgram(program);
        FillRect(left, 0, left + 4, 4, 0xFFFFFFFF);
        Device().UseShaderProgram(0);
    };

    // Green is built here but first chosen after red is released and blue is built and drawn. Its
    // binary is thus linked at a time when GL may be handing out red's old name.
    const uint32_t red = build(sources[0]), green = build(sources[1]);
    drawWith(red, 0);
    const GLuint redName = Device().ShaderProgramName(red);
    EXPECT_NE(redName, 0u);
    Device().ReleaseShaderProgram(red);
    const uint32_t blue = build(sources[2]);
    EXPECT_NE(blue, red) << "a released handle is not given out again";
    EXPECT_NE(blue, green);
    // The old handle must not lead to blue, even if GL has given blue the name red had.
    Device().UseShaderProgram(red);
    EXPECT_EQ(Device().ShaderProgramInUse(), 0u) << "a released handle chooses nothing";
    // Blue, green and blue again: the third square shows that linking green in between did not
    // disturb the program linked before it.
    drawWith(blue, 8);
    drawWith(green, 16);
    drawWith(blue, 24);
    EXPECT_NE(Device().ShaderProgramName(green), Device().ShaderProgramName(blue));
    Device().ReleaseShaderProgram(blue);
    Device().ReleaseShaderProgram(green);

    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(RectIs(frame, 0, 0, 4, 4, 0xFFFF0000));
    EXPECT_TRUE(RectIs(frame, 8, 0, 12, 4, 0xFF0000FF));
    EXPECT_TRUE(RectIs(frame, 16, 0, 20, 4, 0xFF00FF00));
    EXPECT_TRUE(RectIs(frame, 24, 0, 28, 4, 0xFF0000FF));
}

// Uniform sets go to the program chosen as GL names it now: the one linked from its binary when it
// was chosen, never a released program's (whose name GL hands on), and none once the device's own
// program is back.
TEST_F(ShaderTest, UniformSetsReachTheChosenProgramAsLinkedFromItsBinaryAndNoReleasedOne)
{
    const std::string fragment = Fragment("uniform vec4 u_tint;", "v_colour * u_tint");
    const char* const attributes[] = {"in_Position", "in_Colour"};
    // Hands back the program and, through the reference, what the build says about u_tint. It is
    // searched by name because the vertex text has a uniform of its own. The location check fails
    // the test if u_tint was not listed.
    const auto build = [&](ShaderUniformInfo& tint) {
        ShaderProgramSource text;
        text.name = "tinted";
        text.vertex = kVertex;
        text.fragment = fragment.c_str();
        text.attributes = attributes;
        text.attributeCount = 2;
        const ShaderProgramBuild built = Device().BuildShaderProgram(text);
        EXPECT_NE(built.program, 0u) << built.error;
        for (const ShaderUniformInfo& uniform : built.uniforms)
            if (uniform.name == "u_tint") tint = uniform;
        EXPECT_GE(tint.location, 0);
        return built.program;
    };
    const float green[] = {0.0f, 1.0f, 0.0f, 1.0f}, red[] = {1.0f, 0.0f, 0.0f, 1.0f}, blue[] = {0.0f, 0.0f, 1.0f, 1.0f};

    // Each build fills its own info, and each set below goes with the info of the program it is
    // meant for, although both are built from the same texts.
    ShaderUniformInfo firstTint, secondTint;
    const uint32_t first = build(firstTint);
    ASSERT_EQ(Device().ShaderProgramName(first), 0u) << "kept as a binary until chosen";
    Device().UseShaderProgram(first);
    Device().SetShaderUniformFloats(firstTint, green, 1);   // before anything is drawn with it
    FillRect(0, 0, 4, 4, 0xFFFFFFFF);

    // Released while it is still chosen, which leaves no shader program in use. The next rectangle
    // is therefore drawn by the device's own program in its white vertex colour.
    Device().ReleaseShaderProgram(first);
    EXPECT_EQ(Device().ShaderProgramInUse(), 0u);
    Device().SetShaderUniformFloats(firstTint, red, 1);   // no program chosen: nothing to set
    FillRect(8, 0, 12, 4, 0xFFFFFFFF);

    // Built after the release, so GL may give it the first program's name. Blue in its rectangle
    // shows that neither the green nor the red set before has carried over.
    const uint32_t second = build(secondTint);
    Device().UseShaderProgram(second);
    Device().SetShaderUniformFloats(secondTint, blue, 1);
    FillRect(16, 0, 20, 4, 0xFFFFFFFF);
    Device().UseShaderProgram(0);
    Device().SetShaderUniformFloats(secondTint, red, 1);   // the device's own program: nothing to set
    FillRect(24, 0, 28, 4, 0xFFFFFFFF);
    // Chosen again without a new set. The rectangle at column 32 would be red if the set made
    // under the device's own program had reached this one, and it has to stay blue.
    Device().UseShaderProgram(second);
    FillRect(32, 0, 36, 4, 0xFFFFFFFF);
    Device().UseShaderProgram(0);
    Device().ReleaseShaderProgram(second);

    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(RectIs(frame, 0, 0, 4, 4, 0xFF00FF00)) << "set on the program linked as it was chosen";
    EXPECT_TRUE(RectIs(frame, 8, 0, 12, 4, 0xFFFFFFFF)) << "the device's own program after the release";
    EXPECT_TRUE(RectIs(frame, 16, 0, 20, 4, 0xFF0000FF)) << "the next program, linked from its binary";
    EXPECT_TRUE(RectIs(frame, 24, 0, 28, 4, 0xFFFFFFFF));
    EXPECT_TRUE(RectIs(frame, 32, 0, 36, 4, 0xFF0000FF)) << "a set while it was not chosen did not reach it";
    pixel_test::SavePngIfFailed(frame);
}

TEST(ShaderNullDeviceTest, TheNullDeviceBuildsEveryShaderSoHeadlessRunsCarryOn)
{
    GraphicsPass_Begin();
    ASSERT_TRUE(GR_D3D_Init(64, 48, 0));
    ShaderRecordFields record;
    record.name = "any";
    // Neither text is GLSL, and the build must still succeed: the null device does not look at
    // them.
    record.sources[kShaderGlslVertex] = "not GLSL at all";
    record.sources[kShaderGlslFragment] = "nor this";
    Shader_Load({&record});
    EXPECT_FALSE(Shader_Get(0)->failed);
    Shader_Request(0);
    Shader_Apply();
    EXPECT_EQ(Shaders_State().applied, 0);
    const float value = 1.0f;
    // The shader is applied, but its list of uniforms is empty, so even index 0 is out of range.
    EXPECT_FALSE(Shader_SetUniformFloat(0, 1, &value)) << "it has no uniforms";
    GR_D3D_Quit();
    GraphicsPass_Begin();
}

// A compiler that refuses a text without saying why.
class SilentlyFailingDevice final : public NullGraphicsDevice {
public:
    // The stage the failure is blamed on: 0 leads to the vertex headline and 1 to the fragment
    // one, as the test below checks.
    int32_t stage = 0;
    ShaderProgramBuild BuildShaderProgram(const ShaderProgramSource&) override
    {
        ShaderProgramBuild build;
        // Only the stage is filled in. The program and the error text stay as constructed, which
        // the loader has to take as a failure without a message.
        build.errorStage = stage;
        return build;
    }
};

TEST(ShaderSilentFailureTest, AFailureWithoutAMessageIsKeptAsTheFactAloneAndPrintsNothing)
{
    // There is no fixture here, so each round sets up the passes, the error host and the options,
    // and takes them down again at its end.
    for (const int32_t stage : {0, 1}) {
        CorePass_Begin();
        GraphicsPass_Begin();
        TestErrorHost_Install();
        g_RunnerOptions.headless = true;
        g_RunnerOptions.showErrorDialogs = false;
        SilentlyFailingDevice device;
        device.stage = stage;
        // Installed before GR_D3D_Init, so that the set-up runs on this device. It lives on the
        // stack of one round, so it must be uninstalled before the round ends or the layer would
        // point at a destroyed object.
        Graphics_Device.Install(&device);
        ASSERT_TRUE(GR_D3D_Init(64, 48, 0));
        ShaderRecordFields record;
        record.name = "quiet";
        record.sources[kShaderGlslVertex] = kVertex;
        record.sources[kShaderGlslFragment] = "#version 330 core\nvoid main() {}\n";
        {
            // Catches only what loading prints. The block closes before Shader_Apply, so the text
            // of the fatal report does not count here.
            draw_test::ConsoleLines console;
            Shader_Load({&record});
            EXPECT_EQ(console.Text(), "") << "stage " << stage;
        }
        const CShader& shader = *Shader_Get(0);
        EXPECT_TRUE(shader.failed);
        // With nothing from the compiler to keep, this fixed line is stored as the error, and the
        // report below repeats it after the headline.
        EXPECT_EQ(shader.error, "D3DXCompile failed - result\n");
        EXPECT_EQ(shader.errorStage, stage);
        Shader_Request(0);
        Shader_Apply();
        EXPECT_NE(Error_LastText().find(stage == 0 ? "FATAL ERROR in Vertex Shader compilation\n\nShaderName: quiet"
                                                   : "FATAL ERROR in Fragment Shader compilation\n\nShaderName: quiet"),
                  std::string::npos)
            << Error_LastText();
        EXPECT_NE(Error_LastText().find("D3DXCompile failed - result"), std::string::npos);
        GR_D3D_Quit();
        Graphics_Device.Install(nullptr);
        GraphicsPass_Begin();
        g_RunnerOptions = RunnerOptions{};
        TestErrorHost_Remove();
        CorePass_End();
    }
}

TEST(VertexAttributeTest, ElementsAndAttributeNamesMeetAtOneLocation)
{
    struct Case {
        const char* name;
        VertexUsage usage;
        int32_t index;
    };
    // A name without a number means index 0, so in_Colour and in_Colour0 must give the same
    // location, while in_Colour1 gives another.
    const Case cases[] = {
        {"in_Position", VertexUsage::Position, 0}, {"in_Colour", VertexUsage::Colour, 0},
        {"in_Colour0", VertexUsage::Colour, 0},    {"in_Colour1", VertexUsage::Colour, 1},
        {"in_TextureCoord", VertexUsage::TexCoord, 0}, {"in_TextureCoord3", VertexUsage::TexCoord, 3},
        {"in_Normal", VertexUsage::Normal, 0},     {"in_PositionT", VertexUsage::PositionT, 0},
        {"in_BlendWeight", VertexUsage::BlendWeight, 0},
    };
    std::vector<int32_t> seen;
    for (const Case& c : cases) {
        const int32_t location = VertexAttribute_LocationOfName(c.name);
        // The shader side goes by name and the vertex layout by usage and index. Both must reach
        // the same location, or an attribute would read another element's data.
        EXPECT_EQ(location, VertexAttribute_Location(c.usage, c.index)) << c.name;
        EXPECT_GE(location, 0) << c.name;
        EXPECT_LT(location, kVertexAttributeLocations) << c.name;
    }
    // The device's own layouts feed these places.
    EXPECT_EQ(VertexAttribute_Location(VertexUsage::Position, 0), 0);
    EXPECT_EQ(VertexAttribute_Location(VertexUsage::Colour, 0), 1);
    EXPECT_EQ(VertexAttribute_Location(VertexUsage::TexCoord, 0), 2);
    EXPECT_EQ(VertexAttribute_Location(VertexUsage::Normal, 0), 3);
    // Names with no location: an unknown word, a two-digit index, a missing in_ prefix, the index
    // just past in_TextureCoord3, and the empty name.
    for (const char* name : {"in_Custom", "in_Colour12", "position", "in_TextureCoord4", ""})
        EXPECT_EQ(VertexAttribute_LocationOfName(name), -1) << name;
    // No two elements share a place.
    for (int32_t usage = 0; usage <= int32_t(VertexUsage::Sample); ++usage)
        for (int32_t index = 0; index < 4; ++index)
            if (const int32_t location = VertexAttribute_Location(VertexUsage(usage), index); location >= 0)
                seen.push_back(location);
    // Once sorted, equal locations stand side by side, so finding no equal neighbours proves them
    // all different. Elements without a location gave a negative value and were left out above, or
    // they would count as duplicates.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

}  // namespace
