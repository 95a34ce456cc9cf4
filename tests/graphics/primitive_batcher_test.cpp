// The primitive batcher on the GL device, with each vertex-buffer method (the device ring, the pool
// of device buffers, the system-memory array): which requests share a draw call (counted where they
// reach GL), what the batched vertices look like on the frame, which states a batch is drawn
// with, and the system-memory array and the device's vertex stream as they grow and start again.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "core/runner_options.h"
#include "graphics/device_layer.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_batcher.h"
#include "graphics/texture_objects.h"

namespace {

using pixel_test::Device;
using pixel_test::PixelIs;
using pixel_test::ReadFrame;
using pixel_test::RectIs;

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;

// The pixel rectangle [left, right) x [top, bottom) as two triangles of the layout `size`.
void WriteQuad(void* room, int32_t size, float left, float top, float right, float bottom, uint32_t colour)
{
    const float corners[6][2] = {{left, top}, {right, top}, {left, bottom}, {right, top}, {right, bottom}, {left, bottom}};
    auto* bytes = static_cast<uint8_t*>(room);
    for (const auto& corner : corners) {
        if (size == 16) {
            *reinterpret_cast<BatchVertex16*>(bytes) = {corner[0], corner[1], 0, colour};
        } else if (size == 24) {
            *reinterpret_cast<BatchVertex24*>(bytes) = {corner[0], corner[1], 0, colour, 0, 0};
        } else {
            *reinterpret_cast<BatchVertex36*>(bytes) = {corner[0], corner[1], 0, 0, 0, 1, colour, 0, 0};
        }
        bytes += size;
    }
}

void Quad(BatchTexture texture, float left, float top, float right, float bottom, uint32_t colour, int32_t size = 24)
{
    void* room = Batch_AllocVerts(kBatchTriangles, texture, size, 6);
    ASSERT_NE(room, nullptr);
    WriteQuad(room, size, left, top, right, bottom, colour);
}

// Draws through the GL device with the vertex-buffer method the settings give, put back afterwards.
class BatcherFixture : public pixel_test::GlDeviceTest {
protected:
    void UseMethod(int32_t method)
    {
        g_RunnerOptions.noVertexBuffer = method == kBatchArray;
        g_RunnerOptions.singleVertexBuffer = method != kBatchPool;
        ASSERT_EQ(Batch_Method(), method);
    }
    void SetUp() override
    {
        m_off = g_RunnerOptions.noVertexBuffer;
        m_single = g_RunnerOptions.singleVertexBuffer;
        pixel_test::GlDeviceTest::SetUp();
        GR_D3D_Clear(kBlack, 1.0f, 0, 1);
        GraphicsFlush();
        m_drawsBefore = GlCalls().draws;
    }
    void TearDown() override
    {
        pixel_test::GlDeviceTest::TearDown();
        g_RunnerOptions.noVertexBuffer = m_off;
        g_RunnerOptions.singleVertexBuffer = m_single;
    }
    uint64_t DrawsSinceSetUp() const { return GlCalls().draws - m_drawsBefore; }

private:
    uint64_t m_drawsBefore = 0;
    bool m_off = false;
    bool m_single = true;
};

// What every method does alike.
class BatcherTest : public BatcherFixture, public ::testing::WithParamInterface<int32_t> {
protected:
    void SetUp() override
    {
        BatcherFixture::SetUp();
        UseMethod(GetParam());
    }
};

// The system-memory array and the device's own vertex stream behind it.
class BatcherArrayTest : public BatcherFixture {
protected:
    void SetUp() override
    {
        BatcherFixture::SetUp();
        UseMethod(kBatchArray);
    }
};

// One request of a run; the blend mode is set (through the state cache) just before it.
struct Request {
    int32_t primitive;
    BatchTexture texture;
    int32_t size;
    int32_t count;
    int32_t blendBefore = 0;
};

TEST_P(BatcherTest, RequestsShareADrawCallOnlyWhileTypeTextureLayoutAndStatesStayTheSame)
{
    struct Case {
        const char* what;
        std::vector<Request> requests;
        uint64_t draws;
    };
    const Case cases[] = {
        {"quads of one texture", {{4, 3, 24, 6}, {4, 3, 24, 6}, {4, 3, 24, 6}}, 1},
        {"a blend change between two quads", {{4, 3, 24, 6}, {4, 3, 24, 6, 1}}, 2},
        {"a blend set to the mode in force", {{4, 3, 24, 6}, {4, 3, 24, 6, 0}}, 1},
        {"two textures", {{4, 3, 24, 6}, {4, 4, 24, 6}}, 2},
        // Untextured triangles join a textured batch and the other way round; only in the 24-byte
        // layout's triangle lists, and never a second texture.
        {"no texture and a texture", {{4, kBatchNoTexture, 24, 6}, {4, 3, 24, 6}}, 1},
        {"a texture, no texture, the texture", {{4, 3, 24, 6}, {4, kBatchNoTexture, 24, 6}, {4, 3, 24, 3}}, 1},
        {"a texture, no texture, another texture", {{4, 3, 24, 6}, {4, kBatchNoTexture, 24, 6}, {4, 4, 24, 6}}, 2},
        {"no texture and a texture in lines", {{2, kBatchNoTexture, 24, 2}, {2, 3, 24, 2}}, 2},
        {"no texture and a texture in 36-byte triangles", {{4, kBatchNoTexture, 36, 3}, {4, 3, 36, 3}}, 2},
        {"two layouts", {{4, 3, 24, 6}, {4, 3, 16, 6}}, 2},
        {"triangles then lines", {{4, 3, 24, 6}, {2, 3, 24, 2}}, 2},
        {"lines after lines", {{2, 3, 16, 2}, {2, 3, 16, 4}}, 1},
        {"points after points", {{1, 3, 16, 1}, {1, 3, 16, 3}}, 1},
        {"two identical fans", {{6, 3, 24, 10}, {6, 3, 24, 10}}, 2},
        {"two identical strips", {{5, 3, 24, 4}, {5, 3, 24, 4}}, 2},
        {"two identical line strips", {{3, 3, 16, 3}, {3, 3, 16, 3}}, 2},
        {"a list after a fan", {{6, 3, 24, 4}, {4, 3, 24, 3}, {4, 3, 24, 3}}, 2},
        {"36-byte triangles", {{4, 3, 36, 3}, {4, 3, 36, 3}}, 1},
    };
    for (const Case& c : cases) {
        GraphicsFlush();
        const uint64_t before = GlCalls().draws;
        for (const Request& r : c.requests) {
            GR_D3D_SetBlendMode(r.blendBefore);
            void* room = Batch_AllocVerts(r.primitive, r.texture, r.size, r.count);
            ASSERT_NE(room, nullptr) << c.what;
            std::vector<uint8_t> zeros(size_t(r.size) * size_t(r.count));
            std::memcpy(room, zeros.data(), zeros.size());
        }
        GraphicsFlush();
        EXPECT_EQ(GlCalls().draws - before, c.draws) << c.what;
        GR_D3D_SetBlendMode(0);
    }
}

TEST_P(BatcherTest, QuadsOfOneBatchEachLandWhereTheirOwnVerticesSay)
{
    Quad(7, 2, 2, 10, 8, kRed);
    Quad(7, 20, 4, 30, 12, kGreen);
    Quad(7, 40, 30, 44, 40, kBlue);
    EXPECT_EQ(DrawsSinceSetUp(), 0u) << "nothing is drawn before the batch is flushed";
    GraphicsFlush();
    EXPECT_EQ(DrawsSinceSetUp(), 1u);
    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(RectIs(frame, 2, 2, 10, 8, kRed));
    EXPECT_TRUE(RectIs(frame, 20, 4, 30, 12, kGreen));
    EXPECT_TRUE(RectIs(frame, 40, 30, 44, 40, kBlue));
    EXPECT_TRUE(PixelIs(frame, 15, 6, kBlack));
    EXPECT_TRUE(PixelIs(frame, 44, 30, kBlack));
    pixel_test::SavePngIfFailed(frame);
}

TEST_P(BatcherTest, EveryVertexLayoutCarriesItsPositionAndColour)
{
    Quad(kBatchNoTexture, 0, 0, 8, 8, kRed, 16);
    Quad(kBatchNoTexture, 10, 0, 18, 8, kGreen, 24);
    Quad(kBatchNoTexture, 20, 0, 28, 8, kBlue, 36);
    Quad(kBatchNoTexture, 30, 0, 38, 8, 0xFF808080, 16);
    GraphicsFlush();
    EXPECT_EQ(DrawsSinceSetUp(), 4u);
    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(RectIs(frame, 0, 0, 8, 8, kRed));
    EXPECT_TRUE(RectIs(frame, 10, 0, 18, 8, kGreen));
    EXPECT_TRUE(RectIs(frame, 20, 0, 28, 8, kBlue));
    EXPECT_TRUE(RectIs(frame, 30, 0, 38, 8, 0xFF808080));
    EXPECT_TRUE(PixelIs(frame, 9, 4, kBlack));
    pixel_test::SavePngIfFailed(frame);
}

// Each batch is drawn with the states in force when it was filled; the new states reach the
// device only after it.
TEST_P(BatcherTest, ABatchIsDrawnWithTheStatesItWasFilledUnder)
{
    GR_D3D_Clear(0xFF800000, 1.0f, 0, 1);   // script colour 0x00BBGGRR: blue 0x80
    GraphicsFlush();
    Quad(1, 0, 0, 8, 8, 0x80FF0000);
    GR_D3D_SetBlendMode(1);   // additive
    Quad(1, 10, 0, 18, 8, 0x80FF0000);
    GraphicsFlush();
    const pixel_test::Frame frame = ReadFrame();
    // Normal blending: red x 0.5 over blue x 0.5 (alpha too); additive: red x 0.5 plus the whole blue.
    EXPECT_TRUE(PixelIs(frame, 4, 4, 0xBF800040, 2));
    EXPECT_TRUE(PixelIs(frame, 14, 4, 0xFF800080, 2));
    pixel_test::SavePngIfFailed(frame);
}

TEST_P(BatcherTest, WhatChangesTheDevicesTransformOrTargetDrawsTheOpenBatchFirst)
{
    struct Case {
        const char* what;
        void (*change)();
        uint32_t expected;   // at (4, 4) afterwards
    };
    const Case cases[] = {
        {"a clear", [] { GR_D3D_Clear(0xFF00FF00, 1.0f, 0, 1); }, kGreen},
        {"a view moved away", [] { GR_D3D_SetView(100, 100, float(kWidth), float(kHeight), 0); }, kRed},
        {"the end of the frame", [] { End_Frame(false); }, kRed},
    };
    for (const Case& c : cases) {
        GR_D3D_SetView(0, 0, float(kWidth), float(kHeight), 0);
        Start_Frame();
        GR_D3D_Clear(kBlack, 1.0f, 0, 1);
        Quad(1, 0, 0, 8, 8, kRed);
        c.change();
        EXPECT_TRUE(PixelIs(ReadFrame(), 4, 4, c.expected)) << c.what;
    }
}

TEST_P(BatcherTest, TheBatchTextureIsBoundToTheBaseStageWhenTheBatchIsDrawn)
{
    const uint32_t white = 0xFFFFFFFF;
    const GRTextureHandle first = GRTexture_CreateFromPixels(&white, 1, 1, nullptr);
    const GRTextureHandle second = GRTexture_CreateFromPixels(&white, 1, 1, nullptr);
    const uint32_t firstOnDevice = GRTexture_Get(first)->deviceTexture;
    const uint32_t secondOnDevice = GRTexture_Get(second)->deviceTexture;
    GR_D3D_SetTexture(0, kNoTexture);
    Quad(first, 0, 0, 4, 4, kRed);
    EXPECT_EQ(Device().BoundTexture(0), 0u);
    Quad(second, 0, 0, 4, 4, kRed);   // another texture: the first batch is drawn
    EXPECT_EQ(Device().BoundTexture(0), firstOnDevice);
    GraphicsFlush();
    EXPECT_EQ(Device().BoundTexture(0), secondOnDevice);
    Quad(kBatchNoTexture, 0, 0, 4, 4, kRed);
    GraphicsFlush();
    EXPECT_EQ(Device().BoundTexture(0), 0u);
}

// Quads taken from a quad room, across a refill and between textures, against the same quads
// asked for one request each: the same vertices in the same batches, the same draws, and a request
// after the room is given back follows its last quad directly.
TEST_P(BatcherTest, AQuadRoomPutsEachQuadWhereItsOwnRequestWouldAndGivesBackTheRest)
{
    const uint32_t white = 0xFFFFFFFF;
    const GRTextureHandle a = GRTexture_CreateFromPixels(&white, 1, 1, nullptr);
    const GRTextureHandle b = GRTexture_CreateFromPixels(&white, 1, 1, nullptr);
    std::vector<GRTextureHandle> textures(70, a);   // more than one refill's quads
    textures.insert(textures.end(), 3, b);
    textures.insert(textures.end(), 2, a);
    // Quad i fills its own 3 x 3 cell in a colour of its own.
    auto fill = [](BatchVertex24* v, size_t quad) {
        const float x = float(quad % 16 * 4), y = float(quad / 16 * 4);
        const uint32_t colour = 0xFF000000u | uint32_t((quad + 1) * 0x0B1D3Fu & 0xFFFFFF);
        const float corners[6][2] = {{0, 0}, {3, 0}, {3, 3}, {3, 3}, {0, 3}, {0, 0}};
        for (int32_t i = 0; i < 6; ++i) v[i] = {x + corners[i][0], y + corners[i][1], 0, colour, 0.5f, 0.5f};
    };
    struct Seen {
        uint64_t draws;
        int32_t lastBatch;
        std::vector<uint8_t> lastVertices;
        bool follows;
        pixel_test::Frame frame;
    };
    auto run = [&](bool throughRoom) {
        GR_D3D_Clear(kBlack, 1.0f, 0, 1);
        GraphicsFlush();
        const uint64_t before = DrawsSinceSetUp();
        BatchQuadRoom room;
        for (size_t i = 0; i < textures.size(); ++i) {
            BatchVertex24* v = throughRoom ? room.Take(textures[i])
                                           : static_cast<BatchVertex24*>(Batch_AllocVerts(kBatchTriangles, textures[i], 24, 6));
            if (v) fill(v, i);
        }
        room.GiveBack();
        Seen seen{0, Batch_OpenVertexCount(), {}, false, {}};
        if (const uint8_t* open = Batch_OpenVertices())
            seen.lastVertices.assign(open, open + size_t(seen.lastBatch) * sizeof(BatchVertex24));
        const uint8_t* next = static_cast<uint8_t*>(Batch_AllocVerts(kBatchTriangles, a, 24, 6));
        seen.follows = next != nullptr && Batch_OpenVertices() != nullptr &&
                       next == Batch_OpenVertices() + size_t(seen.lastBatch) * sizeof(BatchVertex24);
        Batch_Unalloc(6);
        GraphicsFlush();
        seen.draws = DrawsSinceSetUp() - before;
        seen.frame = ReadFrame();
        return seen;
    };
    const Seen own = run(false);
    const Seen room = run(true);
    EXPECT_EQ(own.draws, 3u) << "three runs of textures";
    EXPECT_EQ(room.draws, own.draws);
    EXPECT_EQ(own.lastBatch, 12) << "the last run's two quads";
    EXPECT_EQ(room.lastBatch, own.lastBatch) << "the room's rest given back";
    EXPECT_EQ(room.lastVertices, own.lastVertices);
    EXPECT_TRUE(own.follows);
    EXPECT_TRUE(room.follows) << "no gap after the last quad taken";
    EXPECT_TRUE(PixelIs(own.frame, 69 % 16 * 4 + 1, 69 / 16 * 4 + 1, 0xFF000000u | (70 * 0x0B1D3Fu & 0xFFFFFF)))
        << "the quads show";
    EXPECT_EQ(room.frame.pixels, own.frame.pixels) << "every quad where its own request put it";
}

TEST_P(BatcherTest, VerticesGivenBackAreNotDrawn)
{
    // Three triangles asked for; the last is given back before the flush.
    void* room = Batch_AllocVerts(kBatchTriangles, 1, 24, 9);
    ASSERT_NE(room, nullptr);
    WriteQuad(room, 24, 0, 0, 8, 8, kRed);
    auto* third = static_cast<BatchVertex24*>(room) + 6;
    third[0] = {20, 0, 0, kGreen, 0, 0};
    third[1] = {30, 0, 0, kGreen, 0, 0};
    third[2] = {20, 10, 0, kGreen, 0, 0};
    Batch_Unalloc(3);
    const BatcherState& b = Batcher_State();
    if (GetParam() == kBatchArray) {
        EXPECT_EQ(b.arrayCount, 6);
    } else {
        ASSERT_NE(b.current, nullptr);
    }
    if (GetParam() == kBatchRing) {
        EXPECT_EQ(b.current->used - b.current->batchStart, 6 * 24) << "bytes";
    }
    if (GetParam() == kBatchPool) {
        EXPECT_EQ(b.current->used - b.current->batchStart, 6) << "vertices";
    }
    GraphicsFlush();
    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(RectIs(frame, 0, 0, 8, 8, kRed));
    EXPECT_TRUE(PixelIs(frame, 21, 1, kBlack));
}

// Strips and fans given one after another: each corner list drawn as one primitive of the type.
struct Corners {
    std::vector<std::pair<float, float>> points;
    uint32_t colour;
};

struct StripsSeen {
    pixel_test::Frame frame;
    uint64_t draws = 0;        // the device's draws
    uint64_t glDraws = 0;      // GL calls that drew
    int64_t triangles = 0;     // the frame's count
};

// Draws the shapes as primitives of one type, with the blend mode set to `blendAt[i]` (when not
// -1) before shape i; apart, each shape's batch is drawn before the next is asked for.
StripsSeen DrawStrips(int32_t primitive, const std::vector<Corners>& shapes, bool apart, const std::vector<int32_t>& blendAt = {})
{
    GR_D3D_Clear(kBlack, 1.0f, 0, 1);
    GraphicsFlush();
    StripsSeen seen;
    const uint64_t draws = GlCalls().draws, writes = GlCalls().pixelWrites;
    const int64_t triangles = Batcher_State().trianglesThisFrame;
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (i < blendAt.size() && blendAt[i] >= 0) GR_D3D_SetBlendMode(blendAt[i]);
        const Corners& shape = shapes[i];
        auto* room = static_cast<BatchVertex16*>(Batch_AllocVerts(primitive, 1, 16, int32_t(shape.points.size())));
        if (!room) return seen;
        for (size_t v = 0; v < shape.points.size(); ++v) room[v] = {shape.points[v].first, shape.points[v].second, 0, shape.colour};
        if (apart) GraphicsFlush();
    }
    GraphicsFlush();
    seen.draws = GlCalls().draws - draws;
    seen.glDraws = GlCalls().pixelWrites - writes;
    seen.triangles = Batcher_State().trianglesThisFrame - triangles;
    seen.frame = ReadFrame();
    GR_D3D_SetBlendMode(0);
    return seen;
}

TEST_P(BatcherTest, StripsAndFansInARowAreEachADrawOfTheirOwnAndShowAsIfDrawnApart)
{
    // Overlapping shapes of different colours, each over the last, and one too short to draw.
    const std::vector<Corners> quads = {
        {{{2, 2}, {20, 2}, {20, 12}, {2, 12}}, kRed},
        {{{10, 6}, {30, 6}, {30, 18}, {10, 18}}, kGreen},
        {{{40, 40}, {44, 40}}, kRed},
        {{{16, 10}, {26, 4}, {36, 10}, {36, 20}, {26, 26}, {16, 20}}, kBlue},
        {{{4, 8}, {24, 8}, {24, 22}, {4, 22}}, 0xFFFF00FF},
    };
    // The same outlines in strip order.
    std::vector<Corners> strips = quads;
    for (Corners& shape : strips)
        if (shape.points.size() == 4) std::swap(shape.points[2], shape.points[3]);
    struct Case {
        const char* what;
        int32_t primitive;
        const std::vector<Corners>& shapes;
        std::vector<int32_t> blendAt;
        uint64_t draws, triangles;
        uint64_t glDrawsInBuffers;   // with the ring and the pool; the array draws each apart
    };
    const Case cases[] = {
        {"fans", kBatchTriangleFan, quads, {}, 4, 10, 1},
        {"triangle strips", kBatchTriangleStrip, strips, {}, 4, 10, 1},
        {"line strips", kBatchLineStrip, quads, {}, 5, 0, 1},
        {"fans with a blend change", kBatchTriangleFan, quads, {-1, -1, -1, 1}, 4, 10, 2},
    };
    for (const Case& c : cases) {
        const StripsSeen together = DrawStrips(c.primitive, c.shapes, false, c.blendAt);
        const StripsSeen apart = DrawStrips(c.primitive, c.shapes, true, c.blendAt);
        EXPECT_EQ(together.frame.pixels, apart.frame.pixels) << c.what;
        EXPECT_FALSE(RectIs(together.frame, 0, 0, 40, 30, kBlack)) << c.what << ": the shapes show";
        EXPECT_EQ(together.draws, c.draws) << c.what;
        EXPECT_EQ(apart.draws, c.draws) << c.what;
        EXPECT_EQ(together.triangles, int64_t(c.triangles)) << c.what;
        EXPECT_EQ(apart.triangles, int64_t(c.triangles)) << c.what;
        EXPECT_EQ(together.glDraws, GetParam() == kBatchArray ? c.draws : c.glDrawsInBuffers) << c.what;
        EXPECT_EQ(apart.glDraws, c.draws) << c.what;
        pixel_test::SavePngIfFailed(together.frame);
    }
}

TEST_P(BatcherTest, AFanGivenBackAfterAnotherIsNotDrawn)
{
    const uint64_t before = GlCalls().draws;
    auto* first = static_cast<BatchVertex16*>(Batch_AllocVerts(kBatchTriangleFan, 1, 16, 4));
    ASSERT_NE(first, nullptr);
    const float square[4][2] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
    for (int32_t i = 0; i < 4; ++i) first[i] = {square[i][0], square[i][1], 0, kRed};
    auto* second = static_cast<BatchVertex16*>(Batch_AllocVerts(kBatchTriangleFan, 1, 16, 4));
    ASSERT_NE(second, nullptr);
    for (int32_t i = 0; i < 4; ++i) second[i] = {square[i][0] + 20, square[i][1], 0, kGreen};
    Batch_Unalloc(4);
    GraphicsFlush();
    EXPECT_EQ(GlCalls().draws - before, 1u);
    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(RectIs(frame, 0, 0, 8, 8, kRed));
    EXPECT_TRUE(PixelIs(frame, 23, 3, kBlack));
}

TEST_P(BatcherTest, OnlyWholePrimitivesAreDrawnAndTrianglesAreCountedForTheFrame)
{
    struct Case {
        int32_t primitive;
        int32_t vertices;
        int32_t primitives;
        int64_t triangles;   // added to the frame's count
    };
    const Case cases[] = {
        {kBatchPoints, 5, 5, 0},   {kBatchLines, 5, 2, 0},         {kBatchLineStrip, 5, 4, 0},
        {kBatchTriangles, 7, 2, 2}, {kBatchTriangleStrip, 7, 5, 5}, {kBatchTriangleFan, 7, 5, 5},
        {kBatchTriangles, 2, 0, 0}, {kBatchLineStrip, 1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Batch_PrimitiveCount(c.primitive, c.vertices), c.primitives) << c.primitive;
        GraphicsFlush();
        const int64_t trianglesBefore = Batcher_State().trianglesThisFrame;
        const uint64_t drawsBefore = GlCalls().draws;
        auto* room = static_cast<BatchVertex16*>(Batch_AllocVerts(c.primitive, 1, 16, c.vertices));
        ASSERT_NE(room, nullptr);
        for (int32_t i = 0; i < c.vertices; ++i) room[i] = {float(i * 3), float(i % 2 * 5), 0, kRed};
        GraphicsFlush();
        EXPECT_EQ(Batcher_State().trianglesThisFrame - trianglesBefore, c.triangles) << c.primitive;
        EXPECT_EQ(GlCalls().draws - drawsBefore, c.primitives > 0 ? 1u : 0u) << c.primitive;
    }
    End_Frame(false);
    EXPECT_EQ(Batcher_State().trianglesThisFrame, 0);
}

TEST_P(BatcherTest, RequestsOutsideTheLayoutsAndTypesGetNoRoom)
{
    EXPECT_EQ(Batch_AllocVerts(kBatchTriangles, 1, 0x8000, 3), nullptr) << "a format with bits that name nothing";
    EXPECT_EQ(Batch_AllocVerts(kBatchTriangles, 1, 0x1000005, 3), nullptr) << "a vertex format that does not exist";
    EXPECT_EQ(Batch_AllocVerts(kBatchTriangles, 1, 24, 0), nullptr);
    EXPECT_EQ(Batch_AllocVerts(0, 1, 24, 3), nullptr);
    EXPECT_EQ(Batch_AllocVerts(7, 1, 24, 3), nullptr);
    EXPECT_EQ(Batch_AllocVerts(kBatchTriangles, 1, 24, 100000000), nullptr) << "2.4 GB";
    GraphicsFlush();
    EXPECT_EQ(DrawsSinceSetUp(), 0u);
}

TEST_F(BatcherArrayTest, TheArrayDoublesForALargeRequestAndAFullArrayStartsANewBatch)
{
    EXPECT_EQ(Batcher_State().arrayCapacity, kBatchInitialArrayBytes);
    // 12,500 vertices of 24 bytes: 300,000 bytes.
    ASSERT_NE(Batch_AllocVerts(kBatchPoints, 1, 24, 12500), nullptr);
    EXPECT_EQ(Batcher_State().arrayCapacity, 589824);
    GraphicsFlush();
    // 589,824 bytes hold 24,576 vertices: one more does not fit in the open batch.
    auto* first = static_cast<BatchVertex24*>(Batch_AllocVerts(kBatchTriangles, 1, 24, 24573));
    ASSERT_NE(first, nullptr);
    for (int32_t i = 0; i < 24573; ++i) first[i] = {0, 0, 0, 0, 0, 0};
    WriteQuad(first + 24567, 24, 0, 0, 8, 8, kRed);
    const uint64_t before = GlCalls().draws;
    Quad(1, 10, 0, 18, 8, kGreen);
    EXPECT_EQ(GlCalls().draws - before, 1u) << "the full batch is drawn before the new one starts";
    EXPECT_EQ(Batcher_State().arrayCount, 6);
    EXPECT_EQ(Batcher_State().arrayCapacity, 589824) << "the array never shrinks";
    GraphicsFlush();
    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(RectIs(frame, 0, 0, 8, 8, kRed));
    EXPECT_TRUE(RectIs(frame, 10, 0, 18, 8, kGreen));
}

// Batches of distinct colours that together pass the end of the vertex ring in one frame: the
// ring starts again at the front and every batch still lands where its vertices say; the next
// frame finds the ring large enough for all of them.
TEST_F(BatcherArrayTest, TheVertexRingStartsAgainAtTheFrontAndGrowsToHoldAFrame)
{
    const int64_t capacity = Device().StreamCapacity();
    // Each batch: one 1x1 quad of its own colour followed by filler vertices drawn off the target.
    constexpr int32_t kFiller = 6000;
    const int32_t batches = int32_t(capacity / (int64_t(kFiller + 6) * 24)) + 3;
    ASSERT_LE(batches, kWidth);
    auto drawFrame = [&] {
        for (int32_t i = 0; i < batches; ++i) {
            GR_D3D_SetBlendMode(i % 2);   // a state change: one batch each
            auto* room = static_cast<BatchVertex24*>(Batch_AllocVerts(kBatchTriangles, 1, 24, kFiller + 6));
            ASSERT_NE(room, nullptr);
            WriteQuad(room, 24, float(i), 0, float(i + 1), 1, 0xFF000000 | uint32_t(i * 4) << 16 | 0xFF);
            for (int32_t v = 6; v < kFiller + 6; ++v) room[v] = {-50, -50, 0, kGreen, 0, 0};
        }
        GraphicsFlush();
    };
    const int64_t restartsBefore = Device().StreamRestarts();
    drawFrame();
    EXPECT_GT(Device().StreamRestarts(), restartsBefore);
    pixel_test::Frame frame = ReadFrame();
    for (int32_t i = 0; i < batches; ++i)
        EXPECT_TRUE(PixelIs(frame, i, 0, 0xFF000000 | uint32_t(i * 4) << 16 | 0xFF, 1)) << "batch " << i;
    pixel_test::SavePngIfFailed(frame);

    End_Frame(false);
    EXPECT_GE(Device().StreamCapacity(), int64_t(batches) * (kFiller + 6) * 24);
    Start_Frame();
    GR_D3D_Clear(kBlack, 1.0f, 0, 1);
    const int64_t restartsWarm = Device().StreamRestarts();
    drawFrame();
    EXPECT_EQ(Device().StreamRestarts(), restartsWarm) << "a warm ring holds the whole frame";
    frame = ReadFrame();
    for (int32_t i = 0; i < batches; ++i)
        EXPECT_TRUE(PixelIs(frame, i, 0, 0xFF000000 | uint32_t(i * 4) << 16 | 0xFF, 1)) << "batch " << i;
}

TEST_F(BatcherArrayTest, ABatchLargerThanTheVertexRingMakesTheRingLargeEnough)
{
    const int64_t capacity = Device().StreamCapacity();
    const int32_t count = int32_t(capacity / 24 / 6 * 6 + 600);
    auto* room = static_cast<BatchVertex24*>(Batch_AllocVerts(kBatchTriangles, 1, 24, count));
    ASSERT_NE(room, nullptr);
    for (int32_t i = 0; i < count - 6; ++i) room[i] = {-50, -50, 0, kGreen, 0, 0};
    WriteQuad(room + count - 6, 24, 30, 20, 40, 30, kBlue);
    GraphicsFlush();
    EXPECT_GE(Device().StreamCapacity(), int64_t(count) * 24);
    EXPECT_TRUE(RectIs(ReadFrame(), 30, 20, 40, 30, kBlue));
}

// Texels (u, v) of the texture's w x h top-left corner, one per pixel, at (x, y).
void TexelQuad(BatchTexture texture, float x, float y, float w, float h, float u, float v)
{
    auto* room = static_cast<BatchVertex24*>(Batch_AllocVerts(kBatchTriangles, texture, 24, 6));
    ASSERT_NE(room, nullptr);
    const uint32_t white = 0xFFFFFFFF;
    room[0] = {x, y, 0, white, 0, 0};
    room[1] = {x + w, y, 0, white, u, 0};
    room[2] = {x, y + h, 0, white, 0, v};
    room[3] = room[1];
    room[4] = {x + w, y + h, 0, white, u, v};
    room[5] = room[2];
}

TEST_P(BatcherTest, TexturedQuadsOfOneTextureAreOneDrawAndShowTheirTexels)
{
    const uint32_t texels[4] = {kRed, kGreen, kBlue, 0xFFFFFF00};
    const GRTextureHandle texture = GRTexture_CreateFromPixels(texels, 2, 2, nullptr);
    ASSERT_NE(texture, kNoTexture);
    GR_D3D_SetTextureInterpolation(false);
    GraphicsFlush();
    const uint64_t before = GlCalls().draws;
    TexelQuad(texture, 4, 4, 2, 2, 1, 1);
    TexelQuad(texture, 20, 10, 2, 2, 1, 1);
    GraphicsFlush();
    EXPECT_EQ(GlCalls().draws - before, 1u);
    const pixel_test::Frame frame = ReadFrame();
    for (const auto& [x, y] : {std::pair{4, 4}, {20, 10}}) {
        EXPECT_TRUE(PixelIs(frame, x, y, kRed));
        EXPECT_TRUE(PixelIs(frame, x + 1, y, kGreen));
        EXPECT_TRUE(PixelIs(frame, x, y + 1, kBlue));
        EXPECT_TRUE(PixelIs(frame, x + 1, y + 1, 0xFFFFFF00));
    }
    pixel_test::SavePngIfFailed(frame);
    GRTexture_Free(texture);
}

// Untextured quads between textured ones share their draw and keep their vertex colour; vertices
// given back from an untextured request and handed out again to a textured one show the texture.
// With the texture alone on stage 0 they keep draws of their own.
TEST_P(BatcherTest, UntexturedQuadsAmongTexturedOnesKeepTheirColourInTheTexturedDraw)
{
    const uint32_t texels[4] = {kGreen, kGreen, kGreen, kGreen};
    const GRTextureHandle texture = GRTexture_CreateFromPixels(texels, 2, 2, nullptr);
    ASSERT_NE(texture, kNoTexture);
    for (const bool modulate : {true, false}) {
        SCOPED_TRACE(modulate ? "texture times colour" : "texture alone");
        GR_D3D_Clear(kBlack, 1.0f, 0, 1);
        GR_D3D_SetTextureBlending(modulate);
        GraphicsFlush();
        const uint64_t before = GlCalls().draws;
        Quad(kBatchNoTexture, 0, 0, 8, 8, kRed);
        TexelQuad(texture, 10, 0, 8, 8, 1, 1);
        void* room = Batch_AllocVerts(kBatchTriangles, kBatchNoTexture, 24, 12);
        ASSERT_NE(room, nullptr);
        WriteQuad(room, 24, 20, 0, 28, 8, kBlue);
        WriteQuad(static_cast<BatchVertex24*>(room) + 6, 24, 30, 0, 38, 8, kRed);
        Batch_Unalloc(6);
        TexelQuad(texture, 40, 0, 8, 8, 1, 1);
        GraphicsFlush();
        EXPECT_EQ(GlCalls().draws - before, modulate ? 1u : 4u);
        const pixel_test::Frame frame = ReadFrame();
        EXPECT_TRUE(RectIs(frame, 0, 0, 8, 8, kRed));
        EXPECT_TRUE(RectIs(frame, 10, 0, 18, 8, kGreen));
        EXPECT_TRUE(RectIs(frame, 20, 0, 28, 8, kBlue));
        EXPECT_TRUE(RectIs(frame, 30, 0, 38, 8, kBlack)) << "given back";
        EXPECT_TRUE(RectIs(frame, 40, 0, 48, 8, kGreen));
        pixel_test::SavePngIfFailed(frame);
    }
    GR_D3D_SetTextureBlending(true);
    GRTexture_Free(texture);
}

// Alpha test on, reference 128, function greater: texels of alpha 128 or less are dropped.
TEST_P(BatcherTest, TheAlphaTestDropsTexelsAtOrBelowItsReference)
{
    const uint32_t texels[4] = {0x64FFFFFF, 0x80FFFFFF, 0x81FFFFFF, 0xC8FFFFFF};   // alpha 100, 128, 129, 200
    const GRTextureHandle texture = GRTexture_CreateFromPixels(texels, 4, 1, nullptr);
    ASSERT_NE(texture, kNoTexture);
    GR_D3D_SetTextureInterpolation(false);
    GpuStates().SetRenderState(kRsAlphaBlending, 0);   // texels land as they are
    struct Case {
        bool test;
        bool kept[4];
    };
    for (const Case& c : {Case{false, {true, true, true, true}}, Case{true, {false, false, true, true}}}) {
        GR_D3D_Clear(kBlack, 1.0f, 0, 1);
        GR_D3D_SetAlphaTest(c.test);
        GR_D3D_SetAlphaTestRef(128);
        GpuStates().SetRenderState(kRsAlphaFunction, 5);   // greater
        TexelQuad(texture, 0, 0, 4, 1, 1, 1);
        GraphicsFlush();
        const pixel_test::Frame frame = ReadFrame();
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_TRUE(PixelIs(frame, i, 0, c.kept[i] ? texels[i] : kBlack)) << "alpha test " << c.test << " texel " << i;
    }
    GRTexture_Free(texture);
}

TEST_P(BatcherTest, ReleasingEverythingDropsTheOpenBatchAndTheNextRequestMakesTheArrayAgain)
{
    Quad(1, 0, 0, 8, 8, kRed);
    Batch_ReleaseAll();
    EXPECT_EQ(Batcher_State().array, nullptr);
    EXPECT_TRUE(Batcher_State().buffers.empty());
    EXPECT_EQ(Batcher_State().ring, nullptr);
    EXPECT_EQ(Device().VertexBufferCount(), 0u) << "the device buffers are gone";
    GraphicsFlush();
    EXPECT_EQ(DrawsSinceSetUp(), 0u);
    Quad(1, 0, 0, 8, 8, kGreen);
    GraphicsFlush();
    EXPECT_TRUE(PixelIs(ReadFrame(), 4, 4, kGreen));
}

// Frames of many batches that together pass the end of the ring and fill several pool buffers:
// every batch lands where its vertices say, frame after frame, while buffers are reused.
TEST_P(BatcherTest, FramesOfManyLargeBatchesLandWhereTheirVerticesSay)
{
    constexpr int32_t kFiller = 3000;
    constexpr int32_t kBatches = 24;   // 1.7 MB of vertices a frame
    for (int32_t frameIndex = 0; frameIndex < 8; ++frameIndex) {
        GR_D3D_Clear(kBlack, 1.0f, 0, 1);
        const uint64_t before = GlCalls().draws;
        for (int32_t i = 0; i < kBatches; ++i) {
            GR_D3D_SetBlendMode(i % 2);
            auto* room = static_cast<BatchVertex24*>(Batch_AllocVerts(kBatchTriangles, 1, 24, kFiller + 6));
            ASSERT_NE(room, nullptr);
            const uint32_t colour = 0xFF000000 | uint32_t(i * 8 + frameIndex) << 16 | 0x40;
            for (int32_t v = 0; v < kFiller; ++v) room[v] = {-50, -50, 0, kGreen, 0, 0};
            WriteQuad(room + kFiller, 24, float(i), float(frameIndex), float(i + 1), float(frameIndex + 1), colour);
        }
        GraphicsFlush();
        EXPECT_EQ(GlCalls().draws - before, uint64_t(kBatches)) << "frame " << frameIndex;
        const pixel_test::Frame frame = ReadFrame();
        for (int32_t i = 0; i < kBatches; ++i)
            EXPECT_TRUE(PixelIs(frame, i, frameIndex, 0xFF000000 | uint32_t(i * 8 + frameIndex) << 16 | 0x40))
                << "frame " << frameIndex << " batch " << i;
        pixel_test::SavePngIfFailed(frame);
        End_Frame(false);
        Start_Frame();
    }
    const BatcherState& b = Batcher_State();
    if (GetParam() == kBatchRing) {
        EXPECT_EQ(b.buffersMade, 1) << "one ring, never outgrown";
    }
    // Each frame fills 5 buffers of 16,384 vertices, and a buffer waits 4 frames after its last use.
    if (GetParam() == kBatchPool) {
        EXPECT_LE(b.buffersMade, 5 * 5);
    }
    if (GetParam() == kBatchPool) {
        EXPECT_GT(b.buffersMade, 5);
    }
    if (GetParam() == kBatchArray) {
        EXPECT_EQ(b.buffersMade, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, BatcherTest, ::testing::Values(kBatchRing, kBatchPool, kBatchArray),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return info.param == kBatchRing ? "Ring" : info.param == kBatchPool ? "Pool" : "Array";
                         });

}  // namespace
