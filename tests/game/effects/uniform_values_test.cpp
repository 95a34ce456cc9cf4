// The values the game hands to shader uniforms, read back from the device's programs: the two
// colour scripts through a shader of the test's own with a four-component uniform, and the radial
// blur's GUI draw through the blur shader.
#include <GL/glcorearb.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "game/effects/effects_test_kit.h"
#include "graphics/gl/gl_device.h"
#include "graphics/shaders.h"
#include "platform/gl_context.h"

namespace {

using namespace effects_test::names;
using Four = std::array<float, 4>;

constexpr int32_t kRadialBlurShader = 2;   // shd_radial_blur
constexpr Four kUnread = {-99, -99, -99, -99};

const char* const kColourVertex = R"(#version 330 core
in vec3 in_Position;
in vec4 in_Colour;
in vec2 in_TextureCoord;
uniform mat4 cl_Matrices[5];
void main() { gl_Position = cl_Matrices[4] * vec4(in_Position, 1.0); }
)";
const char* const kColourFragment = R"(#version 330 core
uniform vec4 colour;
out vec4 fragColour;
void main() { fragColour = colour; }
)";

// A shader whose one uniform, "colour", is a vec4 that the fragment writes out, appended to the
// game's table and built on the device; answers its index.
int32_t AddColourShader()
{
    ShaderState& state = Shaders_State();
    CShader shader;
    shader.index = int32_t(state.table.size());
    shader.record.name = "test_colour";
    shader.record.sources[kShaderGlslVertex] = kColourVertex;
    shader.record.sources[kShaderGlslFragment] = kColourFragment;
    shader.record.attributes = {"in_Position", "in_Colour", "in_TextureCoord"};
    state.table.push_back(shader);
    Shaders_BuildAll();
    return shader.index;
}

// What the shader's program holds for that uniform (as many components as it has), kUnread for a
// uniform the program lacks.
Four UniformValue(int32_t shaderIndex, const char* name)
{
    Four values = kUnread;
    static const auto getUniform = reinterpret_cast<PFNGLGETUNIFORMFVPROC>(Platform_GlProcAddress("glGetUniformfv"));
    const CShader* shader = Shader_Get(shaderIndex);
    // The shader holds the device's handle of its program; GL knows it by the name beside it.
    const auto* device = dynamic_cast<const GlGraphicsDevice*>(&Graphics_Device());
    const GLuint program = device && shader ? device->ShaderProgramName(shader->program) : 0;
    if (!getUniform || program == 0) return values;
    const int32_t uniform = Shader_GetUniformIndex(*shader, name);
    if (uniform < 0) return values;
    getUniform(program, shader->uniforms[size_t(uniform)].location, values.data());
    return values;
}

std::string Text(const Four& values, int count)
{
    std::string text = "(";
    for (int i = 0; i < count; ++i) text += (i ? ", " : "") + std::to_string(values[size_t(i)]);
    return text + ")";
}

void CheckUniform(GameChild& game, int32_t shader, const char* name, const Four& expected, int count, const std::string& what)
{
    const Four got = UniformValue(shader, name);
    bool same = true;
    for (int i = 0; i < count; ++i) same = same && std::abs(got[size_t(i)] - expected[size_t(i)]) <= 1e-6f;
    game.Check(same, what + ": " + name + " holds " + Text(got, count) + ", expected " + Text(expected, count));
}

TEST(UniformValues, TheColourScriptsAndTheRadialBlurReachTheShaderPrograms)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;

        const int32_t colourShader = AddColourShader();
        const double handle = CallNamed(globals, "shader_get_uniform", colourShader, "colour").Real();
        if (handle < 0) return game.Check(false, "the test shader is built with its uniform");
        const struct {
            const char* what;
            void (*call)(CInstance*, double);
            Four expected;
        } colours[] = {
            {"white at 0.5",
             [](CInstance* s, double h) { Game_RunScript(ksl_Script_shader_set_uniform_color, s, s, h, 16777215, 0.5); },
             {1, 1, 1, 0.5f}},
            {"255 (red) at 0.25",
             [](CInstance* s, double h) { Game_RunScript(ksl_Script_shader_set_uniform_color, s, s, h, 255, 0.25); },
             {1, 0, 0, 0.25f}},
            {"blue 128, green 64, red 32",
             [](CInstance* s, double h) { Game_RunScript(ksl_Script_shader_set_uniform_color, s, s, h, 0x804020, 1); },
             {32 / 255.0f, 64 / 255.0f, 128 / 255.0f, 1}},
            {"rgba 255, 128, 0, 1",
             [](CInstance* s, double h) { Game_RunScript(ksl_Script_shader_set_uniform_rgba, s, s, h, 255, 128, 0, 1); },
             {1, 128 / 255.0f, 0, 1}},
            {"rgba 0, 51, 255, 0.75",
             [](CInstance* s, double h) { Game_RunScript(ksl_Script_shader_set_uniform_rgba, s, s, h, 0, 51, 255, 0.75); },
             {0, 0.2f, 1, 0.75f}},
        };
        CallNamed(globals, "shader_set", colourShader);
        for (const auto& row : colours) {
            CallNamed(globals, "shader_set_uniform_f", handle, -1, -1, -1, -1);
            row.call(globals, handle);
            CheckUniform(game, colourShader, "colour", row.expected, 4, row.what);
        }
        // A colour set with no shader applied reaches no program.
        CallNamed(globals, "shader_reset");
        Game_RunScript(ksl_Script_shader_set_uniform_rgba, globals, globals, handle, 0, 0, 0, 0);
        CheckUniform(game, colourShader, "colour", {0, 51 / 255.0f, 1, 0.75f}, 4, "with the shader reset");

        // The radial blur's GUI draw hands the blur shader its centre, the window size it was made
        // with, its offset, brightness and strength.
        CInstance* blur = Instance(Create(globals, 12, 20, obj::obj_radial_blur));
        if (!blur) return game.Check(false, "a radial blur");
        const float width = float(Global_Real(global::game_window_width));
        const float height = float(Global_Real(global::game_window_height));
        Builtin_SetReal(blur, var::x, 40);
        Builtin_SetReal(blur, var::y, 7.5);
        SetVar(blur, slot::var_radial_blur_offset, 0.0123);
        SetVar(blur, slot::var_invert_strength, 1);
        SetVar(blur, slot::var_radial_brightness, 0.75);
        effects_test::Canvas canvas(globals, 16, 16);
        canvas.Draw([&] { ksl_Object_obj_radial_blur_Draw_64(blur, blur); });
        const std::string what = "after the blur's GUI draw";
        CheckUniform(game, kRadialBlurShader, "mouse_pos", {40, 7.5f, 0, 0}, 2, what);
        CheckUniform(game, kRadialBlurShader, "resolution", {width, height, 0, 0}, 2, what);
        CheckUniform(game, kRadialBlurShader, "radial_blur_offset", {0.0123f, 0, 0, 0}, 1, what);
        CheckUniform(game, kRadialBlurShader, "radial_brightness", {0.75f, 0, 0, 0}, 1, what);
        CheckUniform(game, kRadialBlurShader, "strength", {1, 0, 0, 0}, 1, what);
        // The next draw follows the blur's values.
        SetVar(blur, slot::var_radial_blur_offset, -0.25);
        SetVar(blur, slot::var_invert_strength, 0);
        canvas.Draw([&] { ksl_Object_obj_radial_blur_Draw_64(blur, blur); });
        CheckUniform(game, kRadialBlurShader, "radial_blur_offset", {-0.25f, 0, 0, 0}, 1, "the second draw");
        CheckUniform(game, kRadialBlurShader, "strength", {0, 0, 0, 0}, 1, "the second draw");
        CallNamed(blur, "instance_destroy");
    });
}

}  // namespace
