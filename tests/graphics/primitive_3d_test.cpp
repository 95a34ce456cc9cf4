// The 3D primitive builder and its shapes: how a full array is drawn and continued for each kind,
// the vertex colours' marker bits, the shapes' vertex counts and the texture-repeat setting they
// leave as it was. What the builder hands on is caught where a model recorder would take it.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/device_layer.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/graphics_pass.h"
#include "graphics/primitive_3d.h"
#include "graphics/transform_stack.h"

namespace {

// One batch as the builder handed it on. The vertices are copied because the builder goes on
// filling its own array after a send.
struct Sent {
    int32_t kind;
    std::vector<BatchVertex36> vertices;
};
std::vector<Sent> g_sent;

// Has the plain function form that the sink takes, with no place for a fixture pointer, which is
// why the batches gather in a global.
void Catch(int32_t kind, int32_t, const BatchVertex36* vertices, int32_t count)
{
    g_sent.push_back({kind, std::vector<BatchVertex36>(vertices, vertices + count)});
}

class Primitive3DTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GraphicsPass_Begin();
        g_sent.clear();
        Primitive3D_SetSink(Catch);
    }
    void TearDown() override
    {
        g_sent.clear();
        GraphicsPass_Begin();
    }
    static std::vector<int32_t> Counts()
    {
        std::vector<int32_t> counts;
        for (const Sent& s : g_sent) counts.push_back(int32_t(s.vertices.size()));
        return counts;
    }
};

// Covers three ways to continue. A triangle list is cut at 999, the last multiple of three within
// 1000, and repeats nothing: 999 + 501 = 1500. A line strip repeats its last vertex, so 1000 is
// followed by 1 + 500. A fan repeats its centre and its last rim vertex, so the 1001st vertex
// makes a second batch of three: 0, 999, 1000.
TEST_F(Primitive3DTest, AFullArrayIsSentAndContinuedSoNothingIsLost)
{
    GR_D3D_PrimitiveBegin(kBatchTriangles, -1);
    for (int32_t i = 0; i < 1500; ++i) D3D_Vertex(float(i), 0, 0);
    D3D_PrimitiveEnd();
    EXPECT_EQ(Counts(), (std::vector<int32_t>{999, 501}));

    g_sent.clear();
    GR_D3D_PrimitiveBegin(kBatchLineStrip, -1);
    for (int32_t i = 0; i < 1500; ++i) D3D_Vertex(float(i), 0, 0);
    D3D_PrimitiveEnd();
    ASSERT_EQ(Counts(), (std::vector<int32_t>{1000, 501}));
    EXPECT_EQ(g_sent[1].vertices[0].x, 999.0f) << "the strip goes on from its last vertex";

    g_sent.clear();
    GR_D3D_PrimitiveBegin(kBatchTriangleFan, -1);
    for (int32_t i = 0; i < 1001; ++i) D3D_Vertex(float(i), 0, 0);
    D3D_PrimitiveEnd();
    ASSERT_EQ(Counts(), (std::vector<int32_t>{1000, 3}));
    EXPECT_EQ(g_sent[1].vertices[0].x, 0.0f) << "the fan keeps its centre";
    EXPECT_EQ(g_sent[1].vertices[1].x, 999.0f);
}

// Triangles in a strip alternate their winding, so the continuation must start on the same parity
// as the cut. After 1000 vertices the next triangle is 998, 999, 1000, an even one, and two
// repeated vertices are enough.
TEST_F(Primitive3DTest, AStripSplitAfterAnOddCountRepeatsItsSecondToLastVertex)
{
    GR_D3D_PrimitiveBegin(kBatchTriangleStrip, -1);
    for (int32_t i = 0; i < 1001; ++i) D3D_Vertex(float(i), 0, 0);   // 1000 held when the 1001st arrives: even
    D3D_PrimitiveEnd();
    ASSERT_EQ(Counts(), (std::vector<int32_t>{1000, 3}));
    EXPECT_EQ(g_sent[1].vertices[0].x, 998.0f);
    EXPECT_EQ(g_sent[1].vertices[1].x, 999.0f);

    // An odd count held: a line list of 999 fills nothing; a strip after an odd split keeps three.
    g_sent.clear();
    Primitive3DState& state = Primitive3D_State();
    GR_D3D_PrimitiveBegin(kBatchTriangleStrip, -1);
    // A limit of five forces the odd split: 0 to 4 are sent, then 3, 3, 4, 5 are held. The doubled
    // 3 makes an empty first triangle, which puts 3, 4, 5 in second place with the winding it had
    // in the uncut strip.
    state.limit = 5;
    for (int32_t i = 0; i < 6; ++i) D3D_Vertex(float(i), 0, 0);
    ASSERT_EQ(Counts(), (std::vector<int32_t>{5}));
    // The primitive has not been ended, so the continuation is read from the builder's state and
    // not from the sink.
    ASSERT_EQ(state.count, 4);
    EXPECT_EQ(state.vertices[0].x, 3.0f);
    EXPECT_EQ(state.vertices[1].x, 3.0f);
    EXPECT_EQ(state.vertices[2].x, 4.0f);
    EXPECT_EQ(state.vertices[3].x, 5.0f);
}

TEST_F(Primitive3DTest, OwnColoursSetTheLowestRedBitAndTheCurrentColourClearsTheLowestBlueBit)
{
    // White has its lowest blue bit set and black its lowest red bit clear, so either marker
    // visibly changes the colour it is applied to.
    Draw_SetColour(0xFFFFFF);
    GR_D3D_PrimitiveBegin(kBatchPoints, -1);
    D3D_Vertex(0, 0, 0);
    D3D_AddVertex(0, 0, 0, 0, 0, 0, 0, 0, true, 0x000000, 1.0f);
    D3D_PrimitiveEnd();
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0].vertices[0].colour, 0xFFFFFFFEu);
    EXPECT_EQ(g_sent[0].vertices[1].colour, 0xFF010000u);
}

TEST_F(Primitive3DTest, ShapesSendTheirPiecesAndLeaveTextureRepeatAsItWas)
{
    // Starting from off, a shape that switched repeat on and did not put it back would be noticed.
    GR_D3D_SetTextureRepeat(false);
    D3D_DrawCylinder(0, 0, 0, 10, 10, 10, -1, 1, 1, true, 16);
    EXPECT_EQ(Counts(), (std::vector<int32_t>{18, 34, 18})) << "17 + 1 a cap, 34 the side";
    EXPECT_FALSE(GR_D3D_GetTextureRepeat());
    g_sent.clear();
    D3D_DrawCylinder(0, 0, 0, 10, 10, 10, -1, 1, 1, false, 2);
    // Two segments are raised to three, and the open side takes 2 x (3 + 1) = 8 vertices.
    EXPECT_EQ(Counts(), (std::vector<int32_t>{8})) << "at least 3 segments";
    g_sent.clear();
    D3D_DrawCone(0, 0, 0, 10, 10, 10, -1, 1, 1, true, 500);
    // 500 segments are cut to 128: the side takes 2 x 129 = 258 vertices, the base a centre and
    // 129 rim vertices.
    EXPECT_EQ(Counts(), (std::vector<int32_t>{258, 130})) << "at most 128 segments; no top cap";
    g_sent.clear();
    D3D_DrawBlock(0, 0, 0, 10, 10, 10, -1, 2, 3);
    // Six faces of two triangles each, 6 x 2 x 3 = 36, in a single batch.
    ASSERT_EQ(Counts(), (std::vector<int32_t>{36}));
    EXPECT_EQ(g_sent[0].vertices[2].u, 2.0f);
    EXPECT_EQ(g_sent[0].vertices[2].v, 3.0f);
    EXPECT_EQ(g_sent[0].vertices[0].nz, -1.0f);
    g_sent.clear();
    D3D_DrawEllipsoid(0, 0, 0, 10, 10, 10, -1, 1, 1, 8);
    // Eight steps give four batches of 2 x (8 + 1) = 18.
    EXPECT_EQ(Counts(), (std::vector<int32_t>{18, 18, 18, 18}));
    g_sent.clear();
    // The wall's two ends share x and y, and the floor has no extent along x. Repeat is checked
    // again afterwards, since a shape that draws nothing must leave it alone too.
    D3D_DrawWall(5, 5, 0, 5, 5, 10, -1, 1, 1);
    D3D_DrawFloor(5, 0, 5, 5, 10, 5, -1, 1, 1);
    EXPECT_TRUE(g_sent.empty()) << "no length, nothing drawn";
    EXPECT_FALSE(GR_D3D_GetTextureRepeat());
    D3D_DrawWall(0, 0, 0, 10, 0, 10, -1, 1, 1);
    ASSERT_EQ(Counts(), (std::vector<int32_t>{4}));
    EXPECT_EQ(g_sent[0].vertices[0].ny, -1.0f);
}

class SolidDrawTest : public pixel_test::GlDeviceTest {};

// The left pair is drawn far block first, the right pair near block first. In this projection the
// smaller z is nearer, so blue at z 10 to 50 must cover red at 200 to 300 in both orders.
TEST_F(SolidDrawTest, WithDepthTestOnTheNearerOfTwoOverlappingBlocksWinsWhicheverIsDrawnFirst)
{
    GpuStates().SetRenderState(kRsAlphaBlending, 0);
    // 3D mode turns the depth test on; an orthographic projection keeps the pixels where they are.
    GR_D3D_Set3DMode(true);
    D3D_SetProjectionOrtho(0, 0, float(kWidth), float(kHeight), 0);
    GR_D3D_Clear(0, 1.0f, 0, 7);
    Draw_SetColour(0x0000FF);   // red, far
    D3D_DrawBlock(4, 4, 200, 20, 20, 300, -1, 1, 1);
    Draw_SetColour(0xFF0000);   // blue, near
    D3D_DrawBlock(12, 12, 10, 28, 28, 50, -1, 1, 1);
    Draw_SetColour(0xFF0000);
    D3D_DrawBlock(36, 12, 10, 52, 28, 50, -1, 1, 1);
    Draw_SetColour(0x0000FF);
    D3D_DrawBlock(28, 4, 200, 44, 20, 300, -1, 1, 1);
    // Batched draws have to reach the device before the frame is read.
    GraphicsFlush();
    const pixel_test::Frame frame = pixel_test::ReadFrame();
    // (16, 16) lies in the overlap of the left pair, 12 to 20 on both axes, and (40, 16) in that
    // of the right pair; (6, 6) and (30, 6) are covered by red alone. The tolerance of 1 allows
    // for the marker that clears the lowest blue bit, turning 0xFF into 0xFE.
    EXPECT_TRUE(pixel_test::PixelIs(frame, 16, 16, 0xFF0000FF, 1)) << "the near block drawn second";
    EXPECT_TRUE(pixel_test::PixelIs(frame, 40, 16, 0xFF0000FF, 1)) << "the near block drawn first";
    EXPECT_TRUE(pixel_test::PixelIs(frame, 6, 6, 0xFFFF0000, 1));
    EXPECT_TRUE(pixel_test::PixelIs(frame, 30, 6, 0xFFFF0000, 1));
}

}  // namespace
