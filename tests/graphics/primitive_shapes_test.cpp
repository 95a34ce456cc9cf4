// The draw state and the primitive shapes: colours and alpha, circle precision, and the vertices
// each shape hands to the batcher, seen on a device that records every draw.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "graphics/draw_state.h"
#include "graphics/graphics_pass.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/null/null_graphics_device.h"
#include "graphics/primitive_batcher.h"
#include "graphics/primitive_shapes.h"
#include "graphics/transform_stack.h"

namespace {

// A drawn vertex, whatever its layout.
struct Vertex {
    // The three floats lie together, so one 12-byte copy starting at x fills the whole position.
    float x, y, z;
    uint32_t colour;
};

// One DrawVertices call as the batcher made it. The size is the vertex stride in bytes, which also
// tells which layout the vertices came in.
struct Draw {
    int32_t primitive;
    int32_t size;
    std::vector<Vertex> vertices;
};

// Stands in for the GPU. Vertices are copied out during the call, so the record does not depend on
// how long the batcher's buffer stays valid.
class DrawRecordingDevice final : public NullGraphicsDevice {
public:
    void DrawVertices(int32_t primitive, int32_t size, const void* data, int32_t count) override
    {
        Draw draw{primitive, size, {}};
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (int32_t i = 0; i < count; ++i, bytes += size) {
            Vertex v{};
            std::memcpy(&v.x, bytes, 12);
            // The colour follows the position at byte 12 in the 16- and 24-byte layouts, but sits
            // at byte 24 in the 36-byte one. A new layout with its colour elsewhere needs its own
            // case here.
            std::memcpy(&v.colour, bytes + (size == 36 ? 24 : 12), 4);
            draw.vertices.push_back(v);
        }
        draws.push_back(draw);
    }
    std::vector<Draw> draws;
};

class ShapesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Puts the draw state back to its defaults, so that a precision of 8 set by one test does
        // not reach the next, which may count on 24.
        GraphicsPass_Begin();
        Graphics_Device.Install(&device);
        device.Init(DevicePresentation{.width = 64, .height = 48});
        // Green is the middle byte, so it reads the same in script order and in device order.
        // Shapes that take no colour of their own are expected in it.
        Draw_SetColour(0x00FF00);   // green, as a script colour
    }
    void TearDown() override
    {
        // The global holds a pointer to this fixture's member, so it must let go before the
        // fixture is destroyed.
        Graphics_Device.Install(nullptr);
        GraphicsPass_Begin();
    }
    // What `shape` hands to the device, each batch one draw.
    std::vector<Draw> DrawsOf(const std::function<void()>& shape)
    {
        // Draws still waiting in the batcher would otherwise be recorded as part of the shape.
        // They are pushed out first and then forgotten by the clear.
        GraphicsFlush();
        device.draws.clear();
        shape();
        // The last batch reaches the device only on a flush; without this a shape that fills a
        // single batch would seem to draw nothing.
        GraphicsFlush();
        // Returned as a copy, so a test can keep one shape's draws while a later call clears the
        // record.
        return device.draws;
    }
    DrawRecordingDevice device;
};

// Device order, 0xAARRGGBB: the fixture's green at full alpha.
constexpr uint32_t kGreen = 0xFF00FF00;

::testing::AssertionResult At(const Vertex& v, float x, float y)
{
    // The tolerance is finer than the 0.01 some shapes add to an edge, so 11 and 11.01 are told
    // apart. A NaN coordinate fails both comparisons and is reported as a mismatch.
    if (std::fabs(v.x - x) < 1e-4f && std::fabs(v.y - y) < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "vertex at (" << v.x << ", " << v.y << "), expected (" << x << ", " << y << ")";
}

// Script colours are 0xBBGGRR and the state keeps 0xAARRGGBB. Script red 0x0000FF is thus stored
// as 0xFFFF0000, and the getter swaps it back with the alpha in the top byte.
TEST_F(ShapesTest, ColourAndAlphaKeepTheirByteAndTheirScriptOrder)
{
    Draw_SetColour(0x0000FF);
    EXPECT_EQ(DrawState_Get().colour, 0xFFFF0000u);
    EXPECT_EQ(Draw_GetColour(), 0xFF0000FFu);
    // 0.5 * 255 is 127.5, cut to 127 (0x7F). The getter divides that byte by 255, so it gives
    // about 0.498 and not the 0.5 that was set.
    Draw_SetAlpha(0.5f);
    EXPECT_EQ(DrawState_Get().alpha, 127);
    EXPECT_FLOAT_EQ(Draw_GetAlpha(), 127.0f / 255.0f);
    EXPECT_EQ(DrawState_Get().colour, 0x7FFF0000u);
    // Blue 0x12, green 0x34 and red 0x56 turn round to 0x563412 under the alpha byte 0x7F set
    // before.
    Draw_SetColour(0x123456);
    EXPECT_EQ(DrawState_Get().colour, 0x7F563412u) << "a new colour keeps the alpha";
    Draw_SetAlpha(2.0f);
    EXPECT_EQ(DrawState_Get().alpha, 255);
    Draw_SetAlpha(-1.0f);
    EXPECT_EQ(DrawState_Get().alpha, 0);
    Draw_SetAlpha(NAN);
    EXPECT_EQ(DrawState_Get().alpha, 0);
}

TEST_F(ShapesTest, ColourHelpers)
{
    EXPECT_EQ(Colour_MakeRGB(255, 128, 1), 0x0180FFu);
    // Channels wrap to their low eight bits and are not clamped: 259 becomes 3, -1 becomes 0xFF
    // and 512 becomes 0.
    EXPECT_EQ(Colour_MakeRGB(256 + 3, -1, 512), 0x00FF03u);
    EXPECT_EQ(Colour_PackARGB(0xCCBBAA, 0x80), 0x80AABBCCu);
    // Works on a colour already in device order: the low 24 bits stay put, and an alpha above 255
    // does not spill out of its byte.
    EXPECT_EQ(Colour_SetAlpha(0x80AABBCC, 0x1FF), 0xFFAABBCCu);
    struct Case {
        float alpha;
        uint32_t byte;
    };
    // The byte is cut, not rounded: 0.999 * 255 is 254.7 and gives 254, so 255 needs an alpha of
    // at least 1. Values outside 0 to 1 are clamped.
    for (const Case& c : {Case{0.0f, 0}, Case{0.5f, 127}, Case{0.999f, 254}, Case{1.0f, 255}, Case{7.0f, 255},
                          Case{-0.5f, 0}})
        EXPECT_EQ(Colour_AlphaToByte(c.alpha), c.byte) << c.alpha;
    // Each channel on its own: red 0 -> 255, green 255 -> 0, blue 10 -> 20.
    EXPECT_EQ(Colour_Lerp(0x0AFF00, 0x1400FF, 0.25), 0x0CBF40u);
    // At 1 the second colour comes out exactly. At the quarter above, red 63.75 becomes 64 (0x40),
    // green 191.25 becomes 191 (0xBF) and blue 12.5 becomes 12 (0x0C): to the nearest, where the
    // alpha byte is cut.
    EXPECT_EQ(Colour_Lerp(0x0AFF00, 0x1400FF, 1.0), 0x1400FFu);
}

TEST_F(ShapesTest, CirclePrecisionIsAMultipleOfFourFromFourTo64)
{
    struct Case {
        int32_t asked, kept;
    };
    // Rounded down to a multiple of four, then held within 4 to 64: 30 gives 28, 7 gives 4, and 2
    // would give 0 but is raised to 4.
    for (const Case& c : {Case{30, 28}, Case{2, 4}, Case{100, 64}, Case{24, 24}, Case{7, 4}, Case{-5, 4}}) {
        Draw_SetCirclePrecision(c.asked);
        const DrawState& d = DrawState_Get();
        ASSERT_EQ(d.circlePrecision, c.kept) << c.asked;
        // The tables have one entry past the last step, equal to the first, so that a shape can
        // close its ring without wrapping the index. At precision 64 that is index 64.
        EXPECT_FLOAT_EQ(d.cosines[c.kept], 1.0f);
        EXPECT_NEAR(d.sines[c.kept], 0.0f, 1e-6f);
        // A multiple of four puts a table entry exactly on each quarter turn. Values that should
        // be 0 are compared with an absolute margin, as a float sine or cosine there may be a tiny
        // number instead.
        EXPECT_NEAR(d.cosines[c.kept / 4], 0.0f, 1e-6f);
        EXPECT_FLOAT_EQ(d.sines[c.kept / 4], 1.0f);
        EXPECT_FLOAT_EQ(d.cosines[c.kept / 2], -1.0f);
    }
    // A new pass of the restart loop starts at 24 again.
    GraphicsPass_Begin();
    EXPECT_EQ(DrawState_Get().circlePrecision, 24);
}

// Vertex counts and primitive types per shape, at precision 24.
TEST_F(ShapesTest, EachShapeIsTheDrawsItsGeometryNeeds)
{
    struct Case {
        const char* what;
        std::function<void()> shape;
        // An empty list means the shape must draw nothing at all; the size below is then not
        // looked at.
        std::vector<std::pair<int32_t, size_t>> draws;   // (primitive, vertices) per draw
        int32_t size;                                     // of the first draw
    };
    // At precision 24 a filled circle is 24 separate triangles, 72 vertices, and its outline 24
    // points plus a closing one. A rounded rectangle has a centre, four quarters of 24 / 4 + 1 = 7
    // points and a closing point: 30. Shapes that mix primitive types, such as the arrow, need a
    // draw for each type.
    const Case cases[] = {
        {"point", [] { Draw_Point(3, 4); }, {{kBatchPoints, 1}}, 16},
        {"line", [] { Draw_Line(0, 0, 9, 9); }, {{kBatchLines, 2}}, 16},
        {"thick line", [] { Draw_LineWidth(0, 0, 9, 0, 3); }, {{kBatchTriangleFan, 4}}, 16},
        {"thick line of length 0", [] { Draw_LineWidth(4, 4, 4, 4, 3); }, {}, 0},
        {"filled triangle", [] { Draw_Triangle(0, 0, 9, 0, 0, 9, false); }, {{kBatchTriangles, 3}}, 24},
        {"triangle outline", [] { Draw_Triangle(0, 0, 9, 0, 0, 9, true); }, {{kBatchLineStrip, 4}}, 24},
        {"filled rectangle", [] { Draw_Rectangle(0, 0, 10, 10, false); }, {{kBatchTriangles, 6}}, 24},
        {"rectangle outline", [] { Draw_Rectangle(0, 0, 10, 10, true); }, {{kBatchLineStrip, 5}, {kBatchPoints, 4}}, 24},
        {"filled corner-coloured rectangle", [] { Draw_RectangleColour(0, 0, 10, 10, 1, 2, 3, 4, false); },
         {{kBatchTriangleFan, 5}}, 24},
        {"filled circle", [] { Draw_Circle(20, 20, 5, false); }, {{kBatchTriangles, 72}}, 16},
        {"circle outline", [] { Draw_Circle(20, 20, 5, true); }, {{kBatchLineStrip, 25}}, 16},
        {"filled ellipse", [] { Draw_Ellipse(0, 0, 20, 10, false); }, {{kBatchTriangles, 72}}, 16},
        {"filled rounded rectangle", [] { Draw_RoundRect(0, 0, 20, 10, 4, 4, false); }, {{kBatchTriangleFan, 30}}, 24},
        {"rounded rectangle outline", [] { Draw_RoundRect(0, 0, 20, 10, 4, 4, true); }, {{kBatchLineStrip, 30}}, 24},
        {"arrow", [] { Draw_Arrow(0, 0, 20, 0, 5); }, {{kBatchLines, 2}, {kBatchTriangles, 3}}, 16},
        {"arrow of length 0", [] { Draw_Arrow(5, 5, 5, 5, 5); }, {}, 0},
        {"button: two triangles and a face in one batch", [] { Draw_Button(0, 0, 20, 10, true); },
         {{kBatchTriangles, 12}}, 24},
    };
    for (const Case& c : cases) {
        const std::vector<Draw> draws = DrawsOf(c.shape);
        // Must stop the test on a mismatch, since the loop below indexes the expected list by the
        // recorded draws.
        ASSERT_EQ(draws.size(), c.draws.size()) << c.what;
        for (size_t i = 0; i < draws.size(); ++i) {
            EXPECT_EQ(draws[i].primitive, c.draws[i].first) << c.what << " draw " << i;
            EXPECT_EQ(draws[i].vertices.size(), c.draws[i].second) << c.what << " draw " << i;
        }
        if (!draws.empty()) {
            EXPECT_EQ(draws[0].size, c.size) << c.what;
        }
    }
}

TEST_F(ShapesTest, AFilledRectangleCoversBothEndPixelsAndItsOutlineRunsThroughTheMovedCorners)
{
    std::vector<Draw> draws = DrawsOf([] { Draw_Rectangle(10, 10, 0, 0, false); });   // corners in any order
    ASSERT_EQ(draws.size(), 1u);
    const std::vector<Vertex>& fill = draws[0].vertices;
    // The far edge is moved by one, 10 to 11, so pixels 0 to 10 are all covered. The two triangles
    // share the diagonal from (0, 0) to (11, 11).
    const float expected[6][2] = {{0, 0}, {11, 0}, {11, 11}, {11, 11}, {0, 11}, {0, 0}};
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(At(fill[i], expected[i][0], expected[i][1])) << i;

    draws = DrawsOf([] { Draw_Rectangle(0, 0, 10, 10, true); });
    ASSERT_EQ(draws.size(), 2u);
    // Unlike the fill, the outline moves both corners by one, so (0, 0) becomes (1, 1). The fifth
    // entry closes the strip; the corner points use only the first four.
    const float ring[5][2] = {{1, 1}, {11, 1}, {11, 11}, {1, 11}, {1, 1}};
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(At(draws[0].vertices[i], ring[i][0], ring[i][1])) << i;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(At(draws[1].vertices[i], ring[i][0], ring[i][1])) << "corner point " << i;
}

TEST_F(ShapesTest, ACornerColouredRectangleEndsJustPastItsMovedEdgeWithItsColoursClockwise)
{
    const std::vector<Draw> draws =
        DrawsOf([] { Draw_RectangleColour(0, 0, 10, 10, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, false); });
    ASSERT_EQ(draws.size(), 1u);
    const std::vector<Vertex>& v = draws[0].vertices;
    // A whole-number edge gets 0.01 on top of the offset: 10 + 1 + 0.01. The fifth vertex repeats
    // the first to close the shape, colour included.
    const float corners[5][2] = {{0, 0}, {11.01f, 0}, {11.01f, 11.01f}, {0, 11.01f}, {0, 0}};
    const uint32_t colours[5] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(At(v[i], corners[i][0], corners[i][1])) << i;
        EXPECT_EQ(v[i].colour, colours[i]) << i;
    }
    // A right edge that is not a whole number stays where it is.
    const std::vector<Draw> half = DrawsOf([] { Draw_RectangleColour(0, 0, 9.5f, 9.5f, 1, 1, 1, 1, true); });
    EXPECT_EQ(half[0].primitive, kBatchLineStrip);
    // Vertex 2 is the bottom right corner: 9.5 + 1, without the 0.01.
    EXPECT_TRUE(At(half[0].vertices[2], 10.5f, 10.5f));
}

TEST_F(ShapesTest, EllipsePointsGoRoundTheMovedBoxFromItsRightEdge)
{
    // Eight steps of 45 degrees keep the points easy to work out by hand: eight triangles, 24
    // vertices.
    Draw_SetCirclePrecision(8);
    const std::vector<Draw> draws = DrawsOf([] { Draw_EllipseColour(10, 20, 30, 28, 0x0000FF, 0xFF0000, false); });
    ASSERT_EQ(draws.size(), 1u);
    const std::vector<Vertex>& v = draws[0].vertices;
    ASSERT_EQ(v.size(), 24u);
    // Centre (21, 25) after the offset; radii 10 and 4.
    for (int i = 0; i < 8; ++i) {
        // Each triangle is centre, rim point, next rim point, so every third vertex is the centre
        // and carries the first colour; the rim carries the second.
        EXPECT_TRUE(At(v[3 * i], 21, 25)) << i;
        EXPECT_EQ(v[3 * i].colour, 0xFFFF0000u);
        EXPECT_EQ(v[3 * i + 1].colour, 0xFF0000FFu);
    }
    EXPECT_TRUE(At(v[1], 31, 25));
    EXPECT_TRUE(At(v[2], 21 + 10 * std::cos(float(M_PI) / 4), 25 + 4 * std::sin(float(M_PI) / 4)));
    // Triangle 2 starts at 2 * 45 = 90 degrees, where the sine is 1: y is 25 + 4 = 29.
    EXPECT_TRUE(At(v[3 * 2 + 1], 21, 29)) << "a quarter round: y grows downwards";
    EXPECT_TRUE(At(v[3 * 7 + 2], 31, 25)) << "the last triangle closes on the first point";

    const std::vector<Draw> circle = DrawsOf([] { Draw_Circle(10, 10, 5, true); });
    ASSERT_EQ(circle[0].vertices.size(), 9u);
    // The centre moves to (11, 11), so the ring starts at 11 + 5 = 16, is at 11 - 5 = 6 halfway
    // round, and ends where it began.
    EXPECT_TRUE(At(circle[0].vertices[0], 16, 11));
    EXPECT_TRUE(At(circle[0].vertices[4], 6, 11));
    EXPECT_TRUE(At(circle[0].vertices[8], 16, 11));
}

TEST_F(ShapesTest, RoundedRectangleCornersArcAboutTheirOwnCentres)
{
    Draw_SetCirclePrecision(8);
    // Box (0, 0)-(20, 10): x2 and y2 become 20.01 and 10.01, then the offset: (1, 1)-(21.01, 11.01).
    const std::vector<Draw> draws = DrawsOf([] { Draw_RoundRectColour(20, 10, 0, 0, 4, 6, 0x0000FF, 0x00FF00, false); });
    ASSERT_EQ(draws.size(), 1u);
    const std::vector<Vertex>& v = draws[0].vertices;
    ASSERT_EQ(v.size(), 14u);
    const float cx = 11.005f, cy = 6.005f, w = 20.01f, h = 10.01f;
    // The arc centres lie half a corner size inside the box edges: right is 11.005 + 8.005 =
    // 19.01, bottom 6.005 + 2.005 = 8.01.
    const float right = cx + (w - 4) / 2, left = cx - (w - 4) / 2, bottom = cy + (h - 6) / 2, top = cy - (h - 6) / 2;
    EXPECT_TRUE(At(v[0], cx, cy));
    EXPECT_EQ(v[0].colour, 0xFFFF0000u);
    // At precision 8 each quarter has three points, its ends shared with no other. The quarters
    // run bottom right, bottom left, top left, top right from vertices 1, 4, 7 and 10, and vertex
    // 13 repeats vertex 1.
    EXPECT_TRUE(At(v[1], right + 2, bottom));
    EXPECT_TRUE(At(v[3], right, bottom + 3));
    EXPECT_TRUE(At(v[4], left, bottom + 3));
    EXPECT_TRUE(At(v[6], left - 2, bottom));
    EXPECT_TRUE(At(v[7], left - 2, top));
    EXPECT_TRUE(At(v[9], left, top - 3));
    EXPECT_TRUE(At(v[10], right, top - 3));
    EXPECT_TRUE(At(v[12], right + 2, top));
    EXPECT_TRUE(At(v[13], right + 2, bottom));
    for (size_t i = 1; i < v.size(); ++i) EXPECT_EQ(v[i].colour, kGreen) << i;

    // Corners larger than the box are cut to it; the outline starts on the arc, not the centre.
    const std::vector<Draw> outline = DrawsOf([] { Draw_RoundRect(0, 0, 20, 10, 100, 100, true); });
    const std::vector<Vertex>& o = outline[0].vertices;
    // Slot 0 holds the centre in the fill. In the strip it repeats the first arc point, which
    // keeps the count the same without drawing a line from the middle.
    EXPECT_TRUE(At(o[0], o[1].x, o[1].y));
    // With the corners cut to the full box, the four arc centres fall together on the box centre
    // and the outline becomes an ellipse with radii w / 2 and h / 2.
    EXPECT_TRUE(At(o[1], cx + w / 2, cy));
}

TEST_F(ShapesTest, ThickLinesArrowsAndTrianglesPlaceTheirCorners)
{
    const std::vector<Draw> thick = DrawsOf([] { Draw_LineWidthColour(0, 0, 10, 0, 4, 0x0000FF, 0xFF0000); });
    ASSERT_EQ(thick.size(), 1u);
    const std::vector<Vertex>& t = thick[0].vertices;
    // Ends (1, 1) and (11, 1) after the offset, 2 on each side.
    EXPECT_TRUE(At(t[0], 1, 3));
    EXPECT_TRUE(At(t[1], 11, 3));
    EXPECT_TRUE(At(t[2], 11, -1));
    EXPECT_TRUE(At(t[3], 1, -1));
    // The vertices go start, end, end, start round the line, so each end has one colour across its
    // whole width.
    EXPECT_EQ(t[0].colour, 0xFFFF0000u);
    EXPECT_EQ(t[1].colour, 0xFF0000FFu);
    EXPECT_EQ(t[2].colour, 0xFF0000FFu);
    EXPECT_EQ(t[3].colour, 0xFFFF0000u);

    const std::vector<Draw> arrow = DrawsOf([] { Draw_Arrow(0, 0, 30, 0, 6); });
    ASSERT_EQ(arrow.size(), 2u);
    EXPECT_TRUE(At(arrow[0].vertices[0], 1, 1));
    EXPECT_TRUE(At(arrow[0].vertices[1], 31, 1));
    // The head has no offset: (30 - 6, 2), (30, 0), (30 - 6, -2).
    EXPECT_TRUE(At(arrow[1].vertices[0], 24, 2));
    EXPECT_TRUE(At(arrow[1].vertices[1], 30, 0));
    EXPECT_TRUE(At(arrow[1].vertices[2], 24, -2));
    // A head larger than the line is cut to its length.
    const std::vector<Draw> shortArrow = DrawsOf([] { Draw_Arrow(0, 0, 3, 0, 6); });
    // The head of 6 is cut to the line's length of 3, so its base is at x = 3 - 3 = 0. Half its
    // width is a third of the head size, here 1, as it was 2 for the head of 6.
    EXPECT_TRUE(At(shortArrow[1].vertices[0], 0, 1));

    const std::vector<Draw> triangle =
        DrawsOf([] { Draw_TriangleColour(1, 2, 3, 4, 5, 6, 0x0000FF, 0x00FF00, 0xFF0000, true); });
    const std::vector<Vertex>& tri = triangle[0].vertices;
    // Triangles take their corners as given, without the offset of one that lines get.
    EXPECT_TRUE(At(tri[0], 1, 2));
    EXPECT_TRUE(At(tri[2], 5, 6));
    EXPECT_TRUE(At(tri[3], 1, 2));
    EXPECT_EQ(tri[3].colour, 0xFFFF0000u) << "the closing vertex takes the first colour";
    EXPECT_EQ(tri[1].colour, 0xFF00FF00u);
}

TEST_F(ShapesTest, ShapeColoursTakeTheCurrentAlphaAndVerticesTheDrawDepth)
{
    Draw_SetAlpha(0.5f);
    // Set before the shapes are called, so that both the line and the point carry it as their z.
    Transform_State().depth = 7.5f;
    const std::vector<Draw> draws = DrawsOf([] {
        Draw_LineColour(0, 0, 5, 5, 0x0000FF, 0xFF0000);
        Draw_Point(1, 1);
    });
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].vertices[0].colour, 0x7FFF0000u);
    EXPECT_EQ(draws[0].vertices[1].colour, 0x7F0000FFu);
    EXPECT_EQ(draws[1].vertices[0].colour, 0x7F00FF00u);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].z, 7.5f);
    EXPECT_FLOAT_EQ(draws[1].vertices[0].z, 7.5f);
}

TEST_F(ShapesTest, AButtonIsLightAboveAndDarkBelowWhenUp)
{
    struct Case {
        bool up;
        uint32_t upperLeft, lowerRight;
    };
    // The button's batch is the upper left triangle (vertices 0 to 2), the lower right one (3 to
    // 5), then the face (6 to 11). Pressing it swaps the two edge colours.
    for (const Case& c : {Case{true, 0xFFFFFFFF, 0xFF808080}, Case{false, 0xFF808080, 0xFFFFFFFF}}) {
        const std::vector<Draw> draws = DrawsOf([&] { Draw_Button(0, 0, 20, 10, c.up); });
        ASSERT_EQ(draws.size(), 1u);
        const std::vector<Vertex>& v = draws[0].vertices;
        EXPECT_EQ(v[0].colour, c.upperLeft);
        EXPECT_EQ(v[3].colour, c.lowerRight);
        EXPECT_TRUE(At(v[6], 2, 2)) << "the face starts 2 pixels inside";
        EXPECT_TRUE(At(v[8], 19, 9));
        // The face takes the current draw colour, here the fixture's green.
        EXPECT_EQ(v[6].colour, kGreen);
    }
}

TEST_F(ShapesTest, AHealthBarClampsItsAmountAndBlendsItsColourThroughTheMiddle)
{
    struct Case {
        double amount;
        int32_t direction;
        size_t draws;         // back, border, bar, border
        // The far edge moves with the amount. At 25 percent in direction 0 it is 25 + 1.01 =
        // 26.01; at 75 in direction 1 the bar starts at 100 - 75 = 25, and in direction 3 at 20 -
        // 15 = 5.
        float barCorner[2];   // the bar's second corner (or first for direction 1 and 3)
        // Below 50 the colour runs from low to middle, above it from middle to high. 25 is halfway
        // through the first part, red and green at 127.5, each rounded to 0x80; 50 is the middle
        // colour itself.
        uint32_t barColour;
    };
    // Box (0, 0)-(100, 20); low red, middle green (script colours), high blue.
    const Case cases[] = {
        {150, 0, 4, {101.01f, 21.01f}, 0xFF0000FF},
        {0, 0, 2, {0, 0}, 0},
        {-3, 0, 2, {0, 0}, 0},
        {NAN, 0, 2, {0, 0}, 0},
        {25, 0, 4, {26.01f, 21.01f}, 0xFF808000},
        {50, 2, 4, {101.01f, 11.01f}, 0xFF00FF00},
        {75, 1, 4, {25, 0}, 0xFF008080},
        {75, 3, 4, {0, 5}, 0xFF008080},
    };
    for (const Case& c : cases) {
        const std::vector<Draw> draws =
            DrawsOf([&] { Draw_Healthbar(0, 0, 100, 20, c.amount, 0x808080, 0x0000FF, 0x00FF00, 0xFF0000, c.direction, true, true); });
        // An amount of 0, below 0 or NaN leaves only the back and its border; 150 counts as 100.
        ASSERT_EQ(draws.size(), c.draws) << c.amount;
        EXPECT_EQ(draws[0].vertices[0].colour, 0xFF808080u);
        EXPECT_EQ(draws[1].primitive, kBatchLineStrip);
        EXPECT_EQ(draws[1].vertices[0].colour, 0xFF000000u);
        // Without a bar there is no third draw to index, and the zeros in those cases are only
        // fillers.
        if (c.draws < 4) continue;
        const std::vector<Vertex>& bar = draws[2].vertices;
        EXPECT_EQ(bar[0].colour, c.barColour) << c.amount;
        // Directions 0 and 2 grow from the left or top, so the opposite corner moves; 1 and 3 grow
        // from the right or bottom, so the first corner does.
        const Vertex& corner = c.direction == 1 || c.direction == 3 ? bar[0] : bar[2];
        EXPECT_TRUE(At(corner, c.barCorner[0], c.barCorner[1])) << c.amount << " direction " << c.direction;
    }
    // Without the back only the bar and its border.
    const std::vector<Draw> bare =
        DrawsOf([] { Draw_Healthbar(0, 0, 100, 20, 60, 0, 0x0000FF, 0x00FF00, 0xFF0000, 0, false, false); });
    EXPECT_EQ(bare.size(), 1u);
}

}  // namespace
