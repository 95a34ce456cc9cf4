// Texture filtering on the GL device: a texture of one-texel lines drawn scaled up, scaled down and
// half a pixel off reads back blends of its texels with interpolation on and only its texels' own
// values with it off, for all stages and for one stage at a time.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "graphics/device_layer.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/presentation.h"
#include "graphics/primitive_batcher.h"
#include "graphics/surface.h"
#include "graphics/texture_objects.h"
#include "pixel_test_kit.h"
#include "quad_draws.h"

namespace {

using pixel_test::Device;
using pixel_test::Frame;

constexpr uint32_t kBlack = quad_draws::kOpaqueBlack;
constexpr uint32_t kWhite = quad_draws::kOpaqueWhite;
constexpr int32_t kPatternSide = 8;
// The game option flags' bits: interpolate colours between pixels, vertical sync.
constexpr uint32_t kOptionInterpolate = 0x8;
constexpr uint32_t kOptionVerticalSync = 0x2;

// Opaque columns alternating black and white, one texel wide.
GRTextureHandle LinesTexture()
{
    std::vector<uint32_t> texels(size_t(kPatternSide) * kPatternSide);
    for (int32_t y = 0; y < kPatternSide; ++y)
        for (int32_t x = 0; x < kPatternSide; ++x) texels[size_t(y * kPatternSide + x)] = x % 2 ? kWhite : kBlack;
    return GRTexture_CreateFromPixels(texels.data(), kPatternSide, kPatternSide, nullptr);
}

// The whole texture over the rectangle, through the batcher as sprites are drawn.
void DrawTexture(GRTextureHandle texture, float left, float top, float right, float bottom)
{
    auto* v = static_cast<GlVertex*>(Batch_AllocVerts(kBatchTriangles, texture, int32_t(sizeof(GlVertex)), 6));
    ASSERT_NE(v, nullptr);
    const GlVertex corners[4] = {{left, top, 0, kWhite, 0, 0}, {right, top, 0, kWhite, 1, 0},
                                 {left, bottom, 0, kWhite, 0, 1}, {right, bottom, 0, kWhite, 1, 1}};
    const int order[6] = {0, 1, 2, 1, 3, 2};
    for (int i = 0; i < 6; ++i) v[i] = corners[order[i]];
    GraphicsFlush();
}

// The grey levels (the red channel) of a row of the rectangle's pixels.
std::set<int> GreysOfRow(const Frame& frame, int32_t left, int32_t right, int32_t y)
{
    std::set<int> greys;
    for (int32_t x = left; x < right; ++x) greys.insert(int((frame.At(x, y) >> 16) & 0xFF));
    return greys;
}

bool OnlyTexels(const std::set<int>& greys)
{
    for (int grey : greys)
        if (grey != 0 && grey != 255) return false;
    return true;
}

std::string Listed(const std::set<int>& greys)
{
    std::string text;
    for (int grey : greys) text += std::to_string(grey) + " ";
    return text;
}

struct Placement {
    const char* name;
    float left, top, right, bottom;   // where the 8 x 8 texture lands
};

// The scaled ones first: they lie on whole pixels, as the application surface is put on the window.
const Placement kPlacements[] = {
    {"scaled up 4 times", 0.0f, 0.0f, 32.0f, 32.0f},
    {"scaled down to half", 40.0f, 4.0f, 44.0f, 8.0f},
    {"at its size, half a pixel right", 40.5f, 20.0f, 48.5f, 28.0f},
};
constexpr size_t kScaledPlacements = 2;

using PlacementDraw = std::function<void(const Placement&)>;

class TextureFilteringTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        pixel_test::GlDeviceTest::SetUp();
        GR_D3D_Clear(kBlack, 1.0f, 0, 1);
        m_lines = LinesTexture();
    }
    void TearDown() override
    {
        GRTexture_Free(m_lines);
        pixel_test::GlDeviceTest::TearDown();
    }

    // Draws each placement (the texture's own draw unless `draw` is given) and checks each row it
    // covers wholly: blends among its greys when `filtered`, only 0 and 255 otherwise.
    void ExpectEveryPlacement(bool filtered, const std::string& how, const PlacementDraw& draw = nullptr,
                              size_t count = std::size(kPlacements))
    {
        GR_D3D_Clear(kBlack, 1.0f, 0, 1);
        for (size_t i = 0; i < count; ++i) {
            const Placement& p = kPlacements[i];
            if (draw) draw(p);
            else DrawTexture(m_lines, p.left, p.top, p.right, p.bottom);
        }
        const Frame frame = Drawn();
        for (size_t i = 0; i < count; ++i) {
            const Placement& p = kPlacements[i];
            const int32_t left = int32_t(p.left + 1.0f), right = int32_t(p.right) - 1;
            const std::set<int> greys = GreysOfRow(frame, left, right, int32_t(p.top) + 1);
            if (filtered)
                EXPECT_FALSE(OnlyTexels(greys)) << how << ", " << p.name << ": " << Listed(greys);
            else
                EXPECT_TRUE(OnlyTexels(greys)) << how << ", " << p.name << ": " << Listed(greys);
        }
    }

    GRTextureHandle m_lines = kNoTexture;
};

TEST_F(TextureFilteringTest, InterpolationOnBlendsNeighbouringTexelsAndOffReadsOnlyTheTexels)
{
    for (bool on : {true, false, true}) {
        GR_D3D_SetTextureInterpolation(on);
        EXPECT_EQ(GR_D3D_GetTextureInterpolation(), on);
        ExpectEveryPlacement(on, on ? "interpolation on" : "interpolation off");
    }
}

// A surface is sampled as the setting stands when it is drawn, and so is the application surface
// put over the window scaled.
TEST_F(TextureFilteringTest, SurfacesAreFilteredAsTheSettingStandsAtTheirDraw)
{
    const int32_t surface = Surface_Create(kPatternSide, kPatternSide, -1);
    ASSERT_GE(surface, 0);
    ASSERT_TRUE(Surface_SetTarget(0, surface));
    DrawTexture(m_lines, 0.0f, 0.0f, float(kPatternSide), float(kPatternSide));
    ASSERT_TRUE(Surface_ResetTarget());
    struct Case {
        const char* name;
        PlacementDraw draw;
        size_t placements;
    };
    const Case cases[] = {
        {"a surface",
         [&](const Placement& p) {
             Surface_DrawStretched(surface, p.left, p.top, p.right - p.left, p.bottom - p.top, 0xFFFFFF, 1.0f);
         },
         std::size(kPlacements)},
        {"the application surface",
         [&](const Placement& p) {
             AppSurface_DrawToWindow(surface, int32_t(p.left), int32_t(p.top), int32_t(p.right - p.left),
                                     int32_t(p.bottom - p.top), false, true);
         },
         kScaledPlacements},
    };
    for (const Case& c : cases) {
        for (bool on : {false, true, false}) {
            GR_D3D_SetTextureInterpolation(on);
            ExpectEveryPlacement(on, std::string(c.name) + (on ? ", interpolation on" : ", interpolation off"), c.draw,
                                 c.placements);
        }
    }
    Surface_Free(surface, false);
}

// The one-stage form sets that stage alone: stage 0 is what the device's program samples, and each
// other stage's sampler takes its own filter, which reading the setting back does not see.
TEST_F(TextureFilteringTest, TheOneStageFormFiltersItsStageAlone)
{
    struct Case {
        bool all;           // the setting of every stage first
        int32_t stage;      // then this stage
        bool on;            // set to this
        bool stageZeroFiltered;
    };
    const Case cases[] = {
        {true, 0, false, false},
        {false, 0, true, true},
        {true, 3, false, true},
        {false, 7, true, false},
        {true, 8, false, true},    // no such stage: nothing changes
        {false, -1, true, false},
    };
    for (const Case& c : cases) {
        const std::string how = std::string(c.all ? "all on" : "all off") + ", stage " + std::to_string(c.stage) +
                                (c.on ? " on" : " off");
        GR_D3D_SetTextureInterpolation(c.all);
        GR_D3D_SetTextureInterpolationExt(c.stage, c.on);
        EXPECT_EQ(GR_D3D_GetTextureInterpolation(), c.stageZeroFiltered) << how;
        ExpectEveryPlacement(c.stageZeroFiltered, how);
        for (int32_t stage = 1; stage < kSamplerStageCount; ++stage) {
            const GLint expected = (stage == c.stage ? c.on : c.all) ? GL_LINEAR : GL_NEAREST;
            EXPECT_EQ(pixel_test::SamplerParameter(stage, GL_TEXTURE_MAG_FILTER), expected) << how << ": stage " << stage;
            EXPECT_EQ(pixel_test::SamplerParameter(stage, GL_TEXTURE_MIN_FILTER), expected) << how << ": stage " << stage;
        }
    }
}

// The device starts with the game's option: filtered with the interpolation bit, nearest without.
TEST_F(TextureFilteringTest, TheDeviceStartsWithTheGamesInterpolationOption)
{
    for (uint32_t options : {kOptionInterpolate, 0u, kOptionInterpolate | kOptionVerticalSync}) {
        const bool on = (options & kOptionInterpolate) != 0;
        GRTexture_Free(m_lines);
        Device().Quit();
        ASSERT_TRUE(GR_D3D_Init(kWidth, kHeight, options)) << "no OpenGL device";
        ASSERT_TRUE(Device().BeginFrame());
        m_lines = LinesTexture();
        EXPECT_EQ(GR_D3D_GetTextureInterpolation(), on) << options;
        ExpectEveryPlacement(on, "started with options " + std::to_string(options));
    }
}

}  // namespace
