// The built-in programs' plain 2-D form against their full form: the same quads (fractional
// places, flipped and fractional scales, smooth texels, many small ones scattered) through views that are offset, scaled,
// turned, or seen in perspective, drawn once with the 2-D form allowed and once with it off, give
// the same pixels to the bit; the 2-D form is taken exactly where the transform only scales and
// moves.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/device_layer.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_batcher.h"
#include "graphics/primitive_shapes.h"
#include "graphics/texture_drawing.h"
#include "graphics/texture_table.h"
#include "graphics/transform_stack.h"

namespace {

using pixel_test::Device;

struct ViewCase {
    const char* name;
    float x, y, width, height, angle;
    float worldXScale;      // the world matrix: this x scale, then a move of worldXMove
    float worldXMove;
    bool perspective;
    bool plain;             // the 2-D form is expected
};

const ViewCase kViews[] = {
    {"the window's own view", 0, 0, 64, 48, 0, 1, 0, false, true},
    {"an offset view", 3.25f, -2.5f, 64, 48, 0, 1, 0, false, true},
    {"a scaled view", 0, 0, 50, 37, 0, 1, 0, false, true},
    {"offset, scaled, through a flipped world", -70.75f, 5.5f, 81, 29, 0, -1, 0, false, true},
    {"a scaled world moved by a fraction", 1.5f, 0, 64, 48, 0, 0.75f, 9.125f, false, true},
    {"a turned view", 2, 1, 64, 48, 30, 1, 0, false, false},
    {"a perspective view", 0, 0, 64, 48, 0, 1, 0, true, false},
};

class GlPlain2DFormTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        pixel_test::GlDeviceTest::SetUp();
        // An 8 x 8 texture whose texels all differ, sampled smoothly: a texture coordinate off by a
        // little shows.
        std::vector<uint32_t> pixels(64);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
        texture = Texture_CreateFromPixels(8, 8, reinterpret_cast<const uint8_t*>(pixels.data()), pixels.size() * 4);
        GR_D3D_SetTextureInterpolation(true);
    }
    void TearDown() override
    {
        Device().SetPlain2DForm(true);
        pixel_test::GlDeviceTest::TearDown();
    }

    // The case's view and world, the quads drawn, the frame read; `program` the textured variant's
    // program that drew them.
    pixel_test::Frame Draw(const ViewCase& view, bool plainForm, GLuint& program)
    {
        Device().SetPlain2DForm(plainForm);
        GR_D3D_SetView(0, 0, 64, 48, 0);
        D3D_TransformSetIdentity();
        Draw_Clear(0x000000);
        if (view.perspective) D3D_SetProjectionPerspective(view.x, view.y, view.width, view.height, view.angle);
        else GR_D3D_SetView(view.x, view.y, view.width, view.height, view.angle);
        D3D_TransformSetScaling(view.worldXScale, 1, 1);
        D3D_TransformAddTranslation(view.worldXMove, 0, 0);
        const float xs[] = {2.3f, 17.5f, 30.71f, 44.125f, 9.9f, 51.01f};
        const float scales[][2] = {{1, 1}, {1.37f, 0.5f}, {-1, 1}, {2.5f, -1.75f}, {0.3f, 3}, {-0.66f, -0.66f}};
        for (int32_t i = 0; i < 6; ++i) {
            const float y = 3.6f + 6.55f * float(i);
            Texture_DrawExt(texture, 1.5f, 2.25f, xs[i], y, scales[i][0], scales[i][1], 0, 0xFFFFFF, 1.0f);
        }
        Texture_DrawExt(texture, 0, 0, 40.4f, 30.3f, 1.1f, 1.1f, 0.4f, 0x80FF40, 0.7f);
        // Many small quads at scattered fractions of a pixel: edges that pass near pixel centres.
        uint32_t seed = 12345;
        auto next = [&seed](float range) {
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1u << 24) * range;
        };
        for (int32_t i = 0; i < 150; ++i) {
            const float x = next(60), y = next(44), scale = 0.2f + next(0.5f);
            Texture_DrawExt(texture, 0, 0, x, y, i % 3 == 0 ? -scale : scale, scale, 0, 0xFFFFFF, 1.0f);
        }
        GraphicsFlush();
        program = Device().BuiltinPrograms().Program(kGlProgramTextured);
        return pixel_test::ReadFrame();
    }

    int32_t texture = -1;
};

int32_t Differing(const pixel_test::Frame& a, const pixel_test::Frame& b)
{
    int32_t count = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) count += a.pixels[i] != b.pixels[i];
    return count;
}

int32_t PixelsNot(const pixel_test::Frame& frame, uint32_t colour)
{
    int32_t count = 0;
    for (uint32_t pixel : frame.pixels) count += pixel != colour;
    return count;
}

TEST_F(GlPlain2DFormTest, ThePlainFormDrawsThePixelsOfTheFullFormWhereverItIsTaken)
{
    for (const ViewCase& view : kViews) {
        GLuint plainProgram = 0, fullProgram = 0;
        const pixel_test::Frame allowed = Draw(view, true, plainProgram);
        const pixel_test::Frame full = Draw(view, false, fullProgram);
        ASSERT_NE(fullProgram, 0u) << view.name;
        EXPECT_GT(PixelsNot(full, 0xFF000000), 200) << view.name << ": the quads show";
        EXPECT_EQ(plainProgram != fullProgram, view.plain) << view.name << ": the form taken";
        EXPECT_EQ(Differing(allowed, full), 0) << view.name << ": pixels that differ";
    }
}

// Going back and forth between the forms keeps each form's uniforms right: a transform sent to one
// form while the other drew reaches it at its next draw.
TEST_F(GlPlain2DFormTest, EachFormTakesTheTransformChangedWhileTheOtherDrew)
{
    GLuint first = 0, second = 0;
    const pixel_test::Frame before = Draw(kViews[1], true, first);
    Draw(kViews[5], true, second);   // the full form, under another transform
    const pixel_test::Frame scaled = Draw(kViews[2], true, second);
    GLuint full = 0;
    const pixel_test::Frame scaledFull = Draw(kViews[2], false, full);
    EXPECT_EQ(first, second) << "both plain views through the 2-D form";
    EXPECT_GT(Differing(before, scaled), 200) << "the two plain views show different pictures";
    EXPECT_EQ(Differing(scaled, scaledFull), 0) << "the 2-D form drew under the transform it was last given";
}

}  // namespace
