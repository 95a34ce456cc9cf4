// The SHDR chunk read into the shader table (empty offsets take no slot, the version block,
// damaged records) and the shader built-ins as scripts call them, read back from the GL device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtin_call_test_support.h"
#include "container_builder.h"
#include "core/builtin_registry.h"
#include "core/counted_array.h"
#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/value_elements.h"
#include "core/value_string.h"
#include "graphics/device_layer.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/shaders.h"
#include "graphics/texture_table.h"
#include "graphics/shader_builtins.h"
#include "runner/app/game_pass.h"
#include "runner/load/chunk_dispatch.h"
#include "runner_test_support.h"

namespace {

using container_builder::ContainerBuilder;
using container_builder::Gen8Fields;
using container_builder::WriteGen8;
using pixel_test::PixelIs;
using pixel_test::RectIs;
using Bytes = std::vector<uint8_t>;

// Builds a small game container and loads it to check the shader table, then loads one shader
// straight into that table and draws with it to check the script calls. The drawing tests run
// built-ins by name through Call and Real, put quads on the device with FillRect and compare the
// pixels of the frame read back. Both halves use the two GLSL texts here and share the global
// shader table, so ids depend on what was loaded before.
constexpr const char* kVertex = R"(#version 330 core
in vec3 in_Position;
in vec4 in_Colour;
in vec2 in_TextureCoord;
uniform mat4 cl_Matrices[5];
out vec4 v_colour;
out vec2 v_texcoord;
void main()
{
    gl_Position = cl_Matrices[4] * vec4(in_Position, 1.0);
    v_colour = in_Colour;
    v_texcoord = in_TextureCoord;
}
)";

// The base texture is multiplied by 0.0, so the program refers to cl_BaseTexture while the output
// is _colour alone. The tests count on u_second having sampler index 1, after the base texture. GL
// starts uniforms at 0, so u_useSecond is false until it is set.
constexpr const char* kFragment = R"(#version 330 core
in vec4 v_colour;
in vec2 v_texcoord;
uniform sampler2D cl_BaseTexture;
uniform sampler2D u_second;
uniform vec4 _colour;
uniform bool u_useSecond;
out vec4 o_colour;
void main()
{
    o_colour = u_useSecond ? texture(u_second, v_texcoord) : _colour + 0.0 * texture(cl_BaseTexture, v_texcoord);
}
)";

// One shader for ShaderGame to write. An empty name asks for an offset of 0. A wrong
// attributeCount changes only the stored number, as three names follow whatever it says.
struct ShaderWords {
    std::string name;
    uint32_t attributeCount = 3;   // the names written are in_Position, in_Colour, in_TextureCoord
};

// SHDR with the records in order, an offset of 0 where a name is empty; every record has the version
// block (version 2) and desktop GLSL texts only.
Bytes ShaderGame(const std::vector<ShaderWords>& shaders)
{
    ContainerBuilder b;
    WriteGen8(b.Chunk("GEN8"), Gen8Fields{});
    b.Chunk("SHDR").U32(uint32_t(shaders.size()));
    // The name, type, two zeros, six text offsets and the attribute count make 11 words; then come
    // 3 names, the version and its 12 words. These 27 words, 108 bytes, must match what the loop
    // below writes, or the offsets miss their records.
    const size_t recordWords = 11 + 3 + 1 + 12;
    // Records start after the count and the offsets. With four shaders that is byte 20, so the
    // record at i = 3 starts at 20 + 3 * 108 = 344.
    const size_t first = 4 + 4 * shaders.size();
    for (size_t i = 0; i < shaders.size(); ++i) {
        if (shaders[i].name.empty()) b.U32(0);
        else b.PlaceRef(first + i * recordWords * 4);
    }
    // A shader without a name still gets a record, which no offset points to. This keeps the
    // distance between records fixed, so the later offsets stay right.
    for (const ShaderWords& s : shaders) {
        b.TextRef(s.name.empty() ? "unused" : s.name).U32(0x80000001u).U32(0).U32(0);
        b.TextRef(kVertex).TextRef(kFragment).U32(0).U32(0).U32(0).U32(0);
        b.U32(s.attributeCount).TextRef("in_Position").TextRef("in_Colour").TextRef("in_TextureCoord");
        b.U32(2);
        for (int i = 0; i < 12; ++i) b.U32(0);
    }
    return b.Finish();
}

class ShaderChunkTest : public runner_test::ContainerLoadTest {
protected:
    // The shader table outlives the fixture, and shaders left in it would shift the counts and ids
    // of the next test.
    void TearDown() override { Shaders_ResetState(); }
};

TEST_F(ShaderChunkTest, RecordsFillTheTableAndEmptyOffsetsTakeNoSlot)
{
    // Two of the four offsets are 0, so shd_ripple gets id 1 although it stands fourth in the
    // chunk.
    ASSERT_TRUE(Process(ShaderGame({{"shd_first"}, {""}, {""}, {"shd_ripple"}}))) << console.Text();
    EXPECT_EQ(Shader_Count(), 2);
    EXPECT_TRUE(Shader_Exists(0));
    EXPECT_TRUE(Shader_Exists(1));
    EXPECT_FALSE(Shader_Exists(2));
    EXPECT_FALSE(Shader_Exists(3));
    EXPECT_EQ(Shader_Find("shd_first"), 0);
    EXPECT_EQ(Shader_Find("shd_ripple"), 1);
    const CShader& shader = *Shader_Get(1);
    EXPECT_EQ(shader.record.type, 1) << "the version bit is not part of the type";
    EXPECT_STREQ(shader.record.sources[kShaderGlslVertex], kVertex);
    EXPECT_STREQ(shader.record.sources[kShaderGlslFragment], kFragment);
    // A text offset of 0 gives a null pointer, not an empty string.
    EXPECT_EQ(shader.record.sources[kShaderHlslVertex], nullptr);
    ASSERT_EQ(shader.record.attributes.size(), 3u);
    EXPECT_STREQ(shader.record.attributes[2], "in_TextureCoord");
    EXPECT_EQ(shader.record.versionData.size(), 12u);
}

TEST_F(ShaderChunkTest, ARecordWhoseAttributeNamesLeaveTheDataIsDamage)
{
    // 0x40000000 names of 4 bytes take 2^32 bytes, which wraps to 0 in 32 bits, so a bounds check
    // that multiplied in 32 bits would let this count pass.
    EXPECT_FALSE(Process(ShaderGame({{"shd_first", 0x40000000u}})));
    EXPECT_NE(console.Text().find("SHDR"), std::string::npos) << console.Text();
}

class ShaderBuiltinsTest : public pixel_test::GlDeviceTest {
protected:
    // The game pass begins before the device is set up, and TearDown ends it after the device is
    // gone. The registry is emptied first, so no rows of an earlier test remain.
    void SetUp() override
    {
        GamePass_Begin();
        pixel_test::GlDeviceTest::SetUp();
        Code_Function_FreeAll();
        Shader_RegisterBuiltins();
        // With blending off a pixel holds what the shader wrote, alpha included; one test draws
        // with alpha 0 and still expects to read the red.
        GpuStates().SetRenderState(kRsAlphaBlending, 0);
        GR_D3D_Clear(0, 1.0f, 0, 7);
        ShaderRecordFields record;
        record.name = "shd_test";
        record.sources[kShaderGlslVertex] = kVertex;
        record.sources[kShaderGlslFragment] = kFragment;
        record.attributes = {"in_Position", "in_Colour", "in_TextureCoord"};
        Shader_Load({&record});
        ASSERT_FALSE(Shader_Get(0)->failed) << Shader_Get(0)->error;
    }
    void TearDown() override
    {
        Code_Function_FreeAll();
        pixel_test::GlDeviceTest::TearDown();
        GamePass_End();
    }
    // The arguments are released after the call, so callers pass values made for that one call.
    // The result is handed over unreleased.
    static ScriptValue Call(const char* name, std::vector<ScriptValue> args)
    {
        ScriptValue result = ScriptValue::MakeUndefined();
        builtin_test::CallByName(result, name, nullptr, nullptr, args);
        for (ScriptValue& arg : args) arg.Release();
        return result;
    }
    static double Real(const char* name, std::vector<ScriptValue> args)
    {
        ScriptValue result = Call(name, std::move(args));
        const double real = builtin_test::RealResult(result, name);
        result.Release();
        return real;
    }
    static ScriptValue Array(const std::vector<double>& values)
    {
        ScriptValue array = ScriptValue::MakeUndefined();
        ScriptValue_SetRealArray(array, values.data(), int32_t(values.size()));
        return array;
    }
    static ScriptValue Text(const char* text)
    {
        ScriptValue value = ScriptValue::MakeUndefined();
        ScriptValue_InitString(value, text);
        return value;
    }
    // The quad goes straight to the device as two white triangles, so the flush comes first to
    // keep queued work from being overtaken.
    static void FillRect(float left, float top, float right, float bottom)
    {
        const GlVertex quad[6] = {{left, top, 0, 0xFFFFFFFF, 0, 0},     {right, top, 0, 0xFFFFFFFF, 1, 0},
                                  {left, bottom, 0, 0xFFFFFFFF, 0, 1},  {right, top, 0, 0xFFFFFFFF, 1, 0},
                                  {right, bottom, 0, 0xFFFFFFFF, 1, 1}, {left, bottom, 0, 0xFFFFFFFF, 0, 1}};
        GraphicsFlush();
        pixel_test::Device().DrawPrimitives(GlPrimitive::Triangles, quad, 6);
    }
    static bool Reported(const char* message) { return Error_LastText().find(message) != std::string::npos; }
};

TEST_F(ShaderBuiltinsTest, AScriptSetsTheShaderAndItsUniformAndDrawsWithIt)
{
    EXPECT_EQ(Real("shader_is_compiled", builtin_test::Reals({0})), 1.0);
    EXPECT_EQ(Real("shaders_are_supported", {}), 1.0);
    // The shader has no uniform called "colour"; the lookup has to find the one with a leading
    // underscore.
    const double colour = Real("shader_get_uniform", {ScriptValue::MakeReal(0), Text("colour")});
    ASSERT_GE(colour, 0.0) << "found as _colour";
    EXPECT_EQ(Real("shader_get_sampler_index", {ScriptValue::MakeReal(0), Text("u_second")}), 1.0);
    Call("shader_set", builtin_test::Reals({0}));
    // Two values for a vec4 leave the others at 0: (1, 0, 0, 0) is red with alpha 0, read back as
    // 0x00FF0000.
    Call("shader_set_uniform_f", builtin_test::Reals({colour, 1.0, 0.0}));
    FillRect(0, 0, 8, 8);
    Call("shader_set_uniform_f_array", {ScriptValue::MakeReal(colour), Array({0.0, 0.0, 1.0, 1.0})});
    FillRect(8, 0, 16, 8);
    Call("shader_set", builtin_test::Reals({-1}));
    FillRect(16, 0, 24, 8);
    const pixel_test::Frame frame = pixel_test::ReadFrame();
    EXPECT_TRUE(RectIs(frame, 0, 0, 8, 8, 0x00FF0000)) << "(1, 0) and two zeros";
    EXPECT_TRUE(RectIs(frame, 8, 0, 16, 8, 0xFF0000FF));
    EXPECT_TRUE(RectIs(frame, 16, 0, 24, 8, 0xFFFFFFFF)) << "-1 puts the device's own program back";
    EXPECT_EQ(Error_LastText(), "");
}

TEST_F(ShaderBuiltinsTest, ATextureSetOnAStageReachesTheSamplerOfThatStage)
{
    const int32_t texture = Texture_CreateEmpty(4, 4, true, false, 0);
    ASSERT_GE(texture, 0);
    std::vector<uint32_t> green(16, 0xFF00FF00);
    ASSERT_TRUE(Texture_CreateFromPixels(4, 4, reinterpret_cast<const uint8_t*>(green.data()), 64) >= 0);
    // Takes the last table entry, which counts on the texture just created having been appended.
    const int32_t greenTexture = TextureTable_State().entries.size() > 0 ? int32_t(TextureTable_State().entries.size()) - 1 : -1;
    // One texel is 1 / 4 = 0.25 of a texture 4 wide; the index -1 gives 1.0.
    EXPECT_EQ(Real("texture_get_texel_width", builtin_test::Reals({double(greenTexture)})), 0.25);
    EXPECT_EQ(Real("texture_get_texel_height", builtin_test::Reals({-1})), 1.0);
    Call("shader_set", builtin_test::Reals({0}));
    // Without this switch the quad would show _colour, and the texture on stage 1 would not be
    // seen.
    Call("shader_set_uniform_i", builtin_test::Reals({Real("shader_get_uniform", {ScriptValue::MakeReal(0), Text("u_useSecond")}), 1}));
    Call("texture_set_stage", builtin_test::Reals({1, double(greenTexture)}));
    FillRect(0, 0, 8, 8);
    EXPECT_TRUE(RectIs(pixel_test::ReadFrame(), 0, 0, 8, 8, 0xFF00FF00));
    Call("shader_reset", {});
}

TEST_F(ShaderBuiltinsTest, MisuseIsReportedAndChangesNothing)
{
    struct Case {
        const char* builtin;
        std::vector<ScriptValue> arguments;
        const char* message;
    };
    std::vector<Case> cases;
    // Only shader 0 is loaded, so 1 is out of range. The next row uses -1, which shader_set
    // accepts but shader_is_compiled does not.
    cases.push_back({"shader_set", builtin_test::Reals({1}), "Illegal shader handle"});
    cases.push_back({"shader_is_compiled", builtin_test::Reals({-1}), "Illegal shader handle"});
    cases.push_back({"shader_reset", builtin_test::Reals({0}), "shader_set: Illegal argument count"});
    cases.push_back({"shader_set_uniform_f_array", builtin_test::Reals({0, 1}), "Illegal argument type"});
    cases.push_back({"shader_set_uniform_i_array", {ScriptValue::MakeReal(0), Array({})}, "Illegal array count"});
    // 15 numbers are one short of a 4 x 4 matrix.
    cases.push_back({"shader_set_uniform_matrix_array", {ScriptValue::MakeReal(0), Array(std::vector<double>(15, 1.0))},
                     "Illegal array count"});
    for (Case& c : cases) {
        // Cleared for each case, or the message of the case before could satisfy the check.
        ErrorVariables_Clear();
        ScriptValue result = Call(c.builtin, c.arguments);
        result.Release();
        EXPECT_TRUE(Reported(c.message)) << c.builtin << " reported '" << Error_LastText() << "'";
        EXPECT_FALSE(ErrorState_Get().endedByError) << c.builtin;
    }
    // No case got as far as applying a shader, so the applied id is still -1.
    EXPECT_EQ(Shaders_State().applied, -1);
    EXPECT_EQ(Real("shader_get_uniform", {ScriptValue::MakeReal(5), Text("colour")}), -1.0);
}

}  // namespace
