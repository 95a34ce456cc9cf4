// Long lists of separate primitives reach GL in runs of whole primitives, in order, and give the
// pixels of one draw; strips, fans and short lists go in one draw.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "graphics/device_layer.h"
#include "graphics/gl/gl_draw_runs.h"
#include "graphics/primitive_batcher.h"
#include "graphics/pixel_test_kit.h"

namespace {

using pixel_test::Device;
using pixel_test::PixelIs;
using pixel_test::ReadFrame;

class GlDrawRunsTest : public pixel_test::GlDeviceTest {};

std::vector<std::pair<GLint, GLsizei>> g_calls;

PFNGLDRAWARRAYSPROC g_realDraw = nullptr;

void RecordDraw(GLenum, GLint first, GLsizei count) { g_calls.emplace_back(first, count); }

void RecordAndDraw(GLenum mode, GLint first, GLsizei count)
{
    g_calls.emplace_back(first, count);
    g_realDraw(mode, first, count);
}

TEST_F(GlDrawRunsTest, ALongListIsDrawnInRunsOfWholePrimitivesAndAStripOrFanWhole)
{
    struct Case {
        GLenum mode;
        GLint first;
        GLsizei count;
        std::vector<std::pair<GLint, GLsizei>> runs;
    };
    const Case cases[] = {
        {GL_TRIANGLES, 0, 3000, {{0, 768}, {768, 768}, {1536, 768}, {2304, 696}}},
        {GL_TRIANGLES, 10, 1538, {{10, 768}, {778, 768}, {1546, 2}}},
        {GL_TRIANGLES, 4, 768, {{4, 768}}},
        {GL_TRIANGLES, 0, 6, {{0, 6}}},
        {GL_LINES, 0, 1537, {{0, 768}, {768, 768}, {1536, 1}}},
        {GL_POINTS, 7, 800, {{7, 768}, {775, 32}}},
        {GL_TRIANGLE_STRIP, 0, 5000, {{0, 5000}}},
        {GL_TRIANGLE_FAN, 3, 5000, {{3, 5000}}},
        {GL_LINE_STRIP, 0, 5000, {{0, 5000}}},
    };
    const PFNGLDRAWARRAYSPROC real = GlFunctions_Get().glDrawArrays;
    GlFunctions_Get().glDrawArrays = RecordDraw;
    for (const Case& c : cases) {
        g_calls.clear();
        const int32_t draws = GlDrawArraysInRuns(c.mode, c.first, c.count);
        EXPECT_EQ(g_calls, c.runs) << "mode " << c.mode << ", " << c.count << " vertices from " << c.first;
        EXPECT_EQ(draws, int32_t(c.runs.size())) << "mode " << c.mode << ", " << c.count << " vertices";
    }
    GlFunctions_Get().glDrawArrays = real;
}

// 400 quads of one draw (2,400 vertices, four runs), each a whole column of the frame, column q
// mod 64 for quad q, in a colour of its own: each column shows the last quad drawn over it.
TEST_F(GlDrawRunsTest, QuadsOverEachOtherAcrossRunsShowTheLastOneDrawn)
{
    GR_D3D_Clear(0xFF000000, 1.0f, 0, 1);
    constexpr int kQuads = 400;
    std::vector<GlVertex> vertices;
    const auto colourOf = [](int q) { return 0xFF000000u | uint32_t(q) << 8; };
    for (int q = 0; q < kQuads; ++q) {
        const float left = float(q % kWidth), right = left + 1.0f, bottom = float(kHeight);
        const uint32_t colour = colourOf(q);
        for (const auto& [x, y] : {std::pair{left, 0.0f}, {right, 0.0f}, {left, bottom}, {right, 0.0f}, {right, bottom}, {left, bottom}})
            vertices.push_back({x, y, 0, colour, 0, 0});
    }
    GraphicsFlush();
    const uint64_t before = GlCalls().draws;
    g_calls.clear();
    g_realDraw = GlFunctions_Get().glDrawArrays;
    GlFunctions_Get().glDrawArrays = RecordAndDraw;
    Device().DrawPrimitives(GlPrimitive::Triangles, vertices.data(), int32_t(vertices.size()));
    GlFunctions_Get().glDrawArrays = g_realDraw;
    EXPECT_EQ(GlCalls().draws - before, 1u) << "one draw of the device";
    EXPECT_EQ(g_calls.size(), 4u) << "in four runs";
    const pixel_test::Frame frame = ReadFrame();
    for (int x = 0; x < kWidth; ++x) {
        const int last = x + (kQuads - 1 - x) / kWidth * kWidth;
        EXPECT_TRUE(PixelIs(frame, x, 0, colourOf(last)));
        EXPECT_TRUE(PixelIs(frame, x, kHeight - 1, colourOf(last)));
    }
}

}  // namespace
