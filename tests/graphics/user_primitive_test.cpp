// The user primitive: what begin, the vertex calls and end hand to the batcher, seen on a device
// that records every draw.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/graphics_pass.h"
#include "graphics/null/null_graphics_device.h"
#include "graphics/primitive_batcher.h"
#include "graphics/texture_table.h"
#include "graphics/transform_stack.h"
#include "graphics/user_primitive.h"

namespace {

struct Draw {
    int32_t primitive;
    int32_t size;
    std::vector<BatchVertex24> vertices;
};

class RecordingDevice final : public NullGraphicsDevice {
public:
    void DrawVertices(int32_t primitive, int32_t size, const void* data, int32_t count) override
    {
        Draw draw{primitive, size, std::vector<BatchVertex24>(size_t(count))};
        if (size == 24) std::memcpy(draw.vertices.data(), data, size_t(count) * 24);
        draws.push_back(draw);
    }
    std::vector<Draw> draws;
};

class UserPrimitiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GraphicsPass_Begin();
        Graphics_Device.Install(&device);
        device.Init(DevicePresentation{.width = 64, .height = 48});
    }
    void TearDown() override
    {
        GraphicsPass_Begin();
        Graphics_Device.Install(nullptr);
    }
    const std::vector<Draw>& Drawn()
    {
        GraphicsFlush();
        return device.draws;
    }
    RecordingDevice device;
};

TEST_F(UserPrimitiveTest, VerticesKeepTheirPositionsDepthColourAndCoordinates)
{
    Transform_State().depth = 0.25f;
    Draw_SetColour(0x0000FF);
    Draw_SetAlpha(0.5f);
    ASSERT_TRUE(Draw_PrimitiveBegin(kBatchTriangleStrip, -1));
    Draw_Vertex(1.5f, 2.5f);
    Draw_VertexColour(3, 4, 0x00FF00, 2.0f);
    Draw_VertexTexture(5, 6, 0.25f, 0.75f);
    Draw_VertexTextureColour(7, 8, 1, 0.5f, 0xFF0000, 0.0f);
    Draw_PrimitiveEnd();
    const std::vector<Draw>& draws = Drawn();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].primitive, kBatchTriangleStrip);
    EXPECT_EQ(draws[0].size, 24);
    const BatchVertex24 expected[4] = {{1.5f, 2.5f, 0.25f, 0x7FFF0000, 0, 0},
                                       {3, 4, 0.25f, 0xFF00FF00, 0, 0},
                                       {5, 6, 0.25f, 0x7FFF0000, 0.25f, 0.75f},
                                       {7, 8, 0.25f, 0x000000FF, 1, 0.5f}};
    ASSERT_EQ(draws[0].vertices.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const BatchVertex24& v = draws[0].vertices[size_t(i)];
        EXPECT_EQ(v.x, expected[i].x) << i;
        EXPECT_EQ(v.y, expected[i].y) << i;
        EXPECT_EQ(v.z, expected[i].z) << i;
        EXPECT_EQ(v.colour, expected[i].colour) << i;
        EXPECT_EQ(v.u, expected[i].u) << i;
        EXPECT_EQ(v.v, expected[i].v) << i;
    }
}

TEST_F(UserPrimitiveTest, ThePrimitiveHoldsAtMost1001VerticesAndKeepsThemAfterItsEnd)
{
    ASSERT_TRUE(Draw_PrimitiveBegin(kBatchPoints, -1));
    for (int i = 0; i < 1005; ++i) Draw_Vertex(float(i), 0);
    EXPECT_EQ(UserPrimitive_State().count, 1001);
    Draw_PrimitiveEnd();
    Draw_PrimitiveEnd();
    const std::vector<Draw>& draws = Drawn();
    ASSERT_EQ(draws.size(), 1u) << "two ends of points make one batch";
    ASSERT_EQ(draws[0].vertices.size(), 2002u);
    EXPECT_EQ(draws[0].vertices[1000].x, 1000.0f);
    EXPECT_EQ(draws[0].vertices[1001].x, 0.0f) << "the second end sends the same vertices";
}

TEST_F(UserPrimitiveTest, TooFewVerticesOrAnUnknownKindDrawNothing)
{
    struct Case {
        int32_t kind;
        int32_t vertices;
    } cases[] = {{kBatchTriangles, 2}, {kBatchLines, 1}, {kBatchTriangleFan, 2}, {kBatchLineStrip, 1}, {7, 6}, {0, 6},
                 {kBatchPoints, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Draw_PrimitiveBegin(c.kind, -1));
        for (int i = 0; i < c.vertices; ++i) Draw_Vertex(float(i), float(i));
        Draw_PrimitiveEnd();
        EXPECT_EQ(Batcher_State().primitive, -1) << c.kind << " with " << c.vertices;
    }
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(UserPrimitiveTest, OnlyATableIndexInUseOrMinusOneIsATexture)
{
    const uint32_t pixel = 0xFFFFFFFF;
    const int32_t index = Texture_CreateFromPixels(1, 1, reinterpret_cast<const uint8_t*>(&pixel), 4);
    EXPECT_TRUE(Draw_PrimitiveBegin(kBatchLines, index));
    Draw_Vertex(0, 0);
    Draw_Vertex(1, 1);
    Draw_PrimitiveEnd();
    EXPECT_EQ(Batcher_State().texture, Texture_GetDeviceTexture(index));
    EXPECT_FALSE(Draw_PrimitiveBegin(kBatchLines, index + 1));
    EXPECT_FALSE(Draw_PrimitiveBegin(kBatchLines, -2));
    EXPECT_EQ(UserPrimitive_State().texture, index) << "a refused begin starts nothing";
    // A texture freed before the end: drawn with none.
    Texture_Free(index);
    Draw_PrimitiveEnd();
    EXPECT_EQ(Batcher_State().texture, kBatchNoTexture);
}

TEST_F(UserPrimitiveTest, PageCoordinatesUseTheTargetSizeAndThePageTextureSize)
{
    const std::vector<uint32_t> pixels(100 * 60, 0xFFFFFFFF);   // a 128 x 64 texture
    const int32_t page = Texture_CreateFromPixels(100, 60, reinterpret_cast<const uint8_t*>(pixels.data()),
                                                  pixels.size() * 4);
    const TexturePageEntry entry{32, 16, 20, 10, 3, 2, 40, 20, 50, 30, int16_t(page)};
    Draw_PrimitiveBeginPage(kBatchPoints, &entry);
    Draw_VertexTexture(0, 0, 0, 0);
    Draw_VertexTexture(0, 0, 1, 1);
    Draw_VertexTextureColour(0, 0, 0.5f, 0.25f, 0, 1);
    Draw_Vertex(0, 0);   // the plain forms keep 0 and 0, unmapped
    Draw_VertexColour(0, 0, 0, 1);
    const BatchVertex24* v = UserPrimitive_State().vertices;
    EXPECT_FLOAT_EQ(v[0].u, 32.0f / 128);
    EXPECT_FLOAT_EQ(v[0].v, 16.0f / 64);
    EXPECT_FLOAT_EQ(v[1].u, (40.0f + 32) / 128);
    EXPECT_FLOAT_EQ(v[1].v, (20.0f + 16) / 64);
    EXPECT_FLOAT_EQ(v[2].u, (20.0f + 32) / 128);
    EXPECT_FLOAT_EQ(v[2].v, (5.0f + 16) / 64);
    for (int plain = 3; plain < 5; ++plain) {
        EXPECT_EQ(v[plain].u, 0.0f) << plain;
        EXPECT_EQ(v[plain].v, 0.0f) << plain;
    }
    Draw_PrimitiveEnd();
    EXPECT_EQ(Batcher_State().texture, Texture_GetDeviceTexture(page));

    Draw_PrimitiveBeginPage(kBatchPoints, nullptr);
    Draw_VertexTexture(0, 0, 0.5f, 0.5f);
    EXPECT_EQ(UserPrimitive_State().vertices[0].u, 0.5f) << "no entry: coordinates as given";
    EXPECT_EQ(UserPrimitive_State().texture, -1);
}

}  // namespace
