// Untextured user primitives (strips, fans, lists) and textured triangles drawn in turn, overlapping
// and blended: through the batcher, where untextured vertices join a textured batch and strips and
// fans go as triangle lists, the frame is the one each shape drawn on its own gives (a strip as a
// strip, untextured without a texture), pixel for pixel, in a handful of draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/device_layer.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_batcher.h"
#include "graphics/texture_objects.h"
#include "graphics/user_primitive.h"

namespace {

using pixel_test::Device;
using pixel_test::Hex;
using pixel_test::ReadFrame;

struct Shape {
    int32_t kind;
    bool textured;
    std::vector<BatchVertex24> vertices;
};

// A fixed scatter of shapes over the 64 x 48 frame: each untextured strip, fan or list followed by
// a textured quad (as a glyph or a sprite is), vertex colours and alphas all different.
std::vector<Shape> Scene()
{
    uint32_t seed = 12345;
    const auto next = [&](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    const auto point = [&](float u, float v) {
        const uint32_t colour = 0xFF000000u | next(0x1000000), alpha = 0x60 + next(0xA0);
        return BatchVertex24{float(next(256)) / 4.0f, float(next(192)) / 4.0f, 0.0f, (alpha << 24) | (colour & 0xFFFFFF), u, v};
    };
    std::vector<Shape> shapes;
    const int32_t kinds[] = {kBatchTriangleStrip, kBatchTriangleFan, kBatchTriangles, kBatchTriangleStrip};
    for (int32_t i = 0; i < 24; ++i) {
        Shape bare{kinds[i % 4], false, {}};
        const int32_t count = bare.kind == kBatchTriangles ? 6 : 3 + int32_t(next(5));
        for (int32_t v = 0; v < count; ++v) bare.vertices.push_back(point(0.0f, 0.0f));
        shapes.push_back(bare);
        Shape quad{kBatchTriangles, true, {}};
        const float x = float(next(200)) / 4.0f, y = float(next(150)) / 4.0f, w = 3.0f + float(next(40)) / 4.0f;
        const BatchVertex24 a = point(0, 0), b = point(1, 0), c = point(0, 1), d = point(1, 1);
        for (BatchVertex24 corner : {a, b, c, d, c, b}) {
            corner.x = x + corner.u * w;
            corner.y = y + corner.v * w;
            quad.vertices.push_back(corner);
        }
        shapes.push_back(quad);
    }
    return shapes;
}

struct Case {
    const char* name;
    bool smooth;
    bool modulate;     // stage 0: texture times colour, or the texture alone
    int32_t mostDraws;  // through the batcher
};

const Case kCases[] = {
    {"smooth shading", true, true, 1},
    {"flat shading", false, true, 1},
    // The texture alone would colour untextured vertices with it: they keep draws of their own.
    {"texture alone", true, false, 48},
};

class MixedBatchPixelsTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        pixel_test::GlDeviceTest::SetUp();
        const uint32_t texels[16] = {0xFFFF0000, 0xFF00FF00, 0x800000FF, 0xFFFFFFFF, 0x40FF8000, 0xFF008080,
                                     0xC0808080, 0xFF102030, 0xFFFFFF00, 0x20FFFFFF, 0xFF00FFFF, 0xFF800080,
                                     0xFF404040, 0xA0C0C0C0, 0xFF0080FF, 0xFF000000};
        m_texture = GRTexture_CreateFromPixels(texels, 4, 4, nullptr);
        ASSERT_NE(m_texture, kNoTexture);
        GR_D3D_SetTextureInterpolation(true);
    }

    // Each shape its own draw with its own texture, as the device drew them before batches mixed.
    pixel_test::Frame DrawnAlone(const std::vector<Shape>& shapes)
    {
        GR_D3D_Clear(0xFF000000, 1.0f, 0, 1);
        for (const Shape& shape : shapes) {
            GraphicsFlush();
            GR_D3D_SetTexture(0, shape.textured ? m_texture : kNoTexture);
            Device().DrawVertices(shape.kind, 24, shape.vertices.data(), int32_t(shape.vertices.size()));
        }
        return ReadFrame();
    }

    // Untextured shapes as scripts draw them (begin, vertices, end), textured ones as requests for room.
    pixel_test::Frame DrawnThroughBatches(const std::vector<Shape>& shapes, int64_t& draws)
    {
        GR_D3D_Clear(0xFF000000, 1.0f, 0, 1);
        const int64_t before = Batcher_State().drawsThisFrame;
        for (const Shape& shape : shapes) {
            if (shape.textured) {
                void* room = Batch_AllocVerts(shape.kind, m_texture, 24, int32_t(shape.vertices.size()));
                EXPECT_NE(room, nullptr);
                if (room) std::memcpy(room, shape.vertices.data(), shape.vertices.size() * sizeof(BatchVertex24));
                continue;
            }
            Draw_PrimitiveBegin(shape.kind, -1);
            UserPrimitiveState& p = UserPrimitive_State();
            // Each vertex as the primitive's own Add keeps it, its colour in the primitive's alpha.
            for (const BatchVertex24& v : shape.vertices) {
                p.vertices[p.count++] = v;
                p.colours &= v.colour;
            }
            Draw_PrimitiveEnd();
        }
        GraphicsFlush();
        draws = Batcher_State().drawsThisFrame - before;
        return ReadFrame();
    }

    GRTextureHandle m_texture = kNoTexture;
};

TEST_F(MixedBatchPixelsTest, ABatchOfUntexturedStripsAndTexturedTrianglesDrawsThePixelsOfEachDrawnAlone)
{
    const std::vector<Shape> shapes = Scene();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        GraphicsFlush();
        GR_D3D_SetShading(c.smooth);
        GR_D3D_SetTextureBlending(c.modulate);
        GraphicsFlush();
        const pixel_test::Frame alone = DrawnAlone(shapes);
        int64_t draws = 0;
        const pixel_test::Frame batched = DrawnThroughBatches(shapes, draws);
        EXPECT_LE(draws, c.mostDraws);
        int32_t differing = 0, covered = 0;
        for (int32_t y = 0; y < alone.height; ++y)
            for (int32_t x = 0; x < alone.width; ++x) {
                if (alone.At(x, y) != 0xFF000000) ++covered;
                if (alone.At(x, y) == batched.At(x, y)) continue;
                if (++differing <= 3)
                    ADD_FAILURE() << "(" << x << ", " << y << ") alone " << Hex(alone.At(x, y)) << ", batched "
                                  << Hex(batched.At(x, y));
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(covered, alone.width * alone.height / 2) << "the scene covers most of the frame";
    }
}

// A list whose count is no multiple of three leaves an unfinished triangle in the open batch; a strip
// or fan after it still draws as it does alone.
TEST_F(MixedBatchPixelsTest, AStripOrFanAfterAListWithAnUnfinishedTriangleDrawsAsItDoesAlone)
{
    const auto vertex = [](float x, float y, uint32_t colour) { return BatchVertex24{x, y, 0.0f, colour, 0.0f, 0.0f}; };
    const std::vector<BatchVertex24> square = {vertex(4, 24, 0xFFFFFFFF), vertex(20, 24, 0xFFFFFFFF),
                                               vertex(20, 40, 0xFFFFFFFF), vertex(4, 40, 0xFFFFFFFF)};
    const std::vector<BatchVertex24> stripSquare = {square[0], square[1], square[3], square[2]};
    const std::vector<BatchVertex24> list = {vertex(40, 2, 0xFF00FF00), vertex(60, 2, 0xFF00FF00),
                                             vertex(40, 14, 0xFF00FF00), vertex(60, 14, 0xFF0000FF),
                                             vertex(44, 18, 0xFF0000FF)};
    GraphicsFlush();
    GR_D3D_SetShading(true);
    GR_D3D_SetTextureBlending(true);
    for (const int32_t listCount : {4, 5}) {
        for (const int32_t kind : {kBatchTriangleFan, kBatchTriangleStrip}) {
            SCOPED_TRACE(std::to_string(listCount) + " listed vertices before a " +
                         (kind == kBatchTriangleFan ? "fan" : "strip"));
            const std::vector<Shape> shapes = {
                {kBatchTriangles, false, std::vector<BatchVertex24>(list.begin(), list.begin() + listCount)},
                {kind, false, kind == kBatchTriangleFan ? square : stripSquare}};
            const pixel_test::Frame alone = DrawnAlone(shapes);
            int64_t draws = 0;
            const pixel_test::Frame batched = DrawnThroughBatches(shapes, draws);
            int32_t differing = 0;
            for (int32_t y = 0; y < alone.height; ++y)
                for (int32_t x = 0; x < alone.width; ++x) differing += alone.At(x, y) != batched.At(x, y) ? 1 : 0;
            EXPECT_EQ(differing, 0);
            EXPECT_EQ(alone.At(12, 32), 0xFFFFFFFFu) << "the square is drawn";
        }
    }
}

}  // namespace
