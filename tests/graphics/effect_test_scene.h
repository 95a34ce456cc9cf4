#pragma once
// What the draw-path tests of the GL device share: the vertex text of a game's effect shader that
// places and hands on its vertices as the device's own program does, two effects that turn a
// texel's colours about (one at alpha 1, as a full-window effect gives, one with the texel's own
// alpha), a device test with those two loaded, and the see-through picture a case draws over.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "graphics/draw_state.h"
#include "graphics/primitive_batcher.h"
#include "graphics/primitive_shapes.h"
#include "graphics/shaders.h"
#include "pixel_test_kit.h"

namespace pixel_test {

inline constexpr const char* kPassingEffectVertex = R"(#version 330 core
in vec3 in_Position;
in vec4 in_Colour;
in vec2 in_TextureCoord;
uniform mat4 cl_Matrices[5];
out vec2 v_vTexcoord;
void main()
{
    gl_Position = cl_Matrices[4] * vec4(in_Position, 1.0);
    v_vTexcoord = in_TextureCoord;
}
)";
inline constexpr const char* kTurnedTexelOpaqueFragment = R"(#version 330 core
in vec2 v_vTexcoord;
uniform sampler2D cl_BaseTexture;
out vec4 fragColour;
void main()
{
    vec4 texel = texture(cl_BaseTexture, v_vTexcoord);
    fragColour = vec4(abs(texel.bgr - vec3(0.3)), 1.0);
}
)";
inline constexpr const char* kTurnedTexelAlphaFragment = R"(#version 330 core
in vec2 v_vTexcoord;
uniform sampler2D cl_BaseTexture;
out vec4 fragColour;
void main()
{
    vec4 texel = texture(cl_BaseTexture, v_vTexcoord);
    fragColour = vec4(abs(texel.bgr - vec3(0.3)), texel.a);
}
)";

// A game's shaders of `kPassingEffectVertex` and the given fragment texts, loaded as the game's
// shaders 0, 1, ... in order; the records stay in `records` while the device has them.
struct EffectShader {
    const char* name;
    const char* fragment;
};
inline ::testing::AssertionResult LoadEffectShaders(std::vector<ShaderRecordFields>& records,
                                                    std::initializer_list<EffectShader> shaders)
{
    records.assign(shaders.size(), ShaderRecordFields{});
    std::vector<const ShaderRecordFields*> slots;
    size_t i = 0;
    for (const EffectShader& shader : shaders) {
        records[i].name = shader.name;
        records[i].sources[kShaderGlslVertex] = kPassingEffectVertex;
        records[i].sources[kShaderGlslFragment] = shader.fragment;
        records[i].attributes = {"in_Position", "in_Colour", "in_TextureCoord"};
        slots.push_back(&records[i++]);
    }
    Shader_Load(slots);
    for (int32_t s = 0; s < Shader_Count(); ++s)
        if (Shader_Get(s)->failed) return ::testing::AssertionFailure() << Shader_Get(s)->error;
    return ::testing::AssertionSuccess();
}

// The game's shaders EffectShadersDeviceTest loads the two effects above as.
inline constexpr int32_t kOpaqueEffectShader = 0, kSeeThroughEffectShader = 1;

// A device test (GlDeviceTest) with the two effects above loaded as the game's shaders, and no
// shader chosen after.
class EffectShadersDeviceTest : public GlDeviceTest {
protected:
    void SetUp() override
    {
        GlDeviceTest::SetUp();
        ASSERT_TRUE(LoadEffectShaders(m_shaders, {{"opaque_effect", kTurnedTexelOpaqueFragment},
                                                  {"see_through_effect", kTurnedTexelAlphaFragment}}));
    }
    void TearDown() override
    {
        Shader_Request(-1);
        Shader_Apply();
        Shaders_ResetState();
        GlDeviceTest::TearDown();
    }

    std::vector<ShaderRecordFields> m_shaders;   // the records, kept while the device has them
};

// Bands at alpha 0.5 over a clear at alpha 0.25, flushed; then alpha 1 and white again.
inline void DrawSeeThroughBands(int32_t sceneHeight)
{
    Draw_ClearAlpha(0x203040, 0.25f);
    Draw_SetAlpha(0.5f);
    for (int32_t band = 0; band < 8; ++band) {
        Draw_SetColour(uint32_t(band * 0x1A2B3C) & 0xFFFFFF);
        Draw_Rectangle(float(band * 20), float(band * 3), float(band * 20 + 13), float(sceneHeight - band * 4), false);
    }
    GraphicsFlush();
    Draw_SetAlpha(1.0f);
    Draw_SetColour(0xFFFFFF);
}

}  // namespace pixel_test
