// What the pixel cover counts as painted over: only pixels the device paints with a later triangle,
// under the view's scale and shift, and nothing while a state lets a triangle leave what it paints
// showing through or the view turns.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "graphics/device_layer.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/pixel_cover.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_batcher.h"
#include "graphics/shaders.h"
#include "graphics/user_primitive.h"

namespace {

using pixel_test::ReadFrame;

constexpr uint32_t kWhite = 0xFFFFFFFF;

class PixelCoverTest : public pixel_test::GlDeviceTest {};

void DrawTriangleIn(uint32_t colour, const float (&x)[3], const float (&y)[3])
{
    Draw_PrimitiveBegin(kBatchTriangles, -1);
    UserPrimitiveState& p = UserPrimitive_State();
    for (int i = 0; i < 3; ++i) p.vertices[p.count++] = BatchVertex24{x[i], y[i], 0.0f, colour, 0.0f, 0.0f};
    Draw_PrimitiveEnd();
    GraphicsFlush();
}

void DrawWhiteTriangle(const float (&x)[3], const float (&y)[3]) { DrawTriangleIn(kWhite, x, y); }

TEST_F(PixelCoverTest, PixelsCountedPaintedAreThoseTheDevicePaintsUnderTheView)
{
    struct View {
        float x, y, width, height;
    };
    const View views[] = {{0.0f, 0.0f, 64.0f, 48.0f}, {-3.3f, 2.7f, 64.0f * 0.77f, 48.0f * 0.77f}, {5.25f, -1.5f, 128.0f, 96.0f}};
    const float triangles[][2][3] = {{{3.2f, 40.7f, 11.1f}, {2.6f, 9.3f, 37.9f}},
                                     {{60.0f, 20.5f, 47.3f}, {44.4f, 30.0f, 1.2f}},
                                     {{-10.0f, 80.0f, 30.0f}, {-10.0f, -10.0f, 70.0f}},
                                     // Unscaled, a right edge 0.0015 px right of the centres at x 10.5,
                                     // which the device's subpixel grid moves onto them.
                                     {{0.0f, 10.5015f, 10.5015f}, {0.0f, 0.0f, 40.0f}}};
    for (const View& view : views) {
        GR_D3D_SetView(view.x, view.y, view.width, view.height, 0.0f);
        for (const auto& triangle : triangles) {
            GR_D3D_Clear(0xFF000000, 1.0f, 0, 1);
            DrawWhiteTriangle(triangle[0], triangle[1]);
            const pixel_test::Frame frame = ReadFrame();
            PixelMap map;
            ASSERT_TRUE(PixelCover_Map(map));
            PixelCover cover;
            cover.Start(map);
            cover.AddTriangle(1, triangle[0], triangle[1]);
            int painted = 0, counted = 0;
            for (int32_t y = 0; y < frame.height; ++y)
                for (int32_t x = 0; x < frame.width; ++x) {
                    // The world point the pixel's centre shows: a rectangle of no size covering that pixel alone.
                    const float wx = float((x + 0.5 - map.shiftX) / map.scaleX), wy = float((y + 0.5 - map.shiftY) / map.scaleY);
                    const bool white = frame.At(x, y) == kWhite;
                    const bool hidden = cover.Hidden(0, wx, wy, wx, wy);
                    painted += white;
                    counted += hidden;
                    EXPECT_TRUE(white || !hidden) << "pixel " << x << ", " << y << " counted painted, view at " << view.x;
                    EXPECT_FALSE(cover.Hidden(1, wx, wy, wx, wy)) << "drawn with the triangle, not before it";
                }
            EXPECT_GT(painted, 40);
            // Only centres within the margin of an edge may be left uncounted.
            EXPECT_GE(counted, painted - 2) << "view at " << view.x;
        }
    }
}

// A quad is drawn as two triangles sharing a diagonal; the pixel centres along it count painted
// as the device paints them, so a wall's corner under a later wall counts covered.
TEST_F(PixelCoverTest, QuadsCountThePixelsTheirTwoTrianglesPaintDiagonalIncluded)
{
    struct Quad {
        const char* name;
        float x[4], y[4];
        bool exact;   // every edge half a pixel from the centres: each painted pixel counted
    };
    const Quad quads[] = {
        {"a 32-pixel square at whole pixels", {2.0f, 34.0f, 34.0f, 2.0f}, {3.0f, 3.0f, 35.0f, 35.0f}, true},
        {"a rectangle at fractions of a pixel", {4.3f, 50.6f, 50.6f, 4.3f}, {1.7f, 1.7f, 30.2f, 30.2f}, false},
        {"a slanted convex quad", {10.0f, 55.0f, 48.0f, 3.0f}, {2.0f, 8.0f, 44.0f, 30.0f}, false},
    };
    for (float scale : {1.0f, 0.77f}) {
        GR_D3D_SetView(scale == 1.0f ? 0.0f : -3.3f, scale == 1.0f ? 0.0f : 2.7f, 64.0f * scale, 48.0f * scale, 0.0f);
        for (const Quad& quad : quads) {
            GR_D3D_Clear(0xFF000000, 1.0f, 0, 1);
            DrawWhiteTriangle({quad.x[0], quad.x[1], quad.x[2]}, {quad.y[0], quad.y[1], quad.y[2]});
            DrawWhiteTriangle({quad.x[2], quad.x[3], quad.x[0]}, {quad.y[2], quad.y[3], quad.y[0]});
            const pixel_test::Frame frame = ReadFrame();
            PixelMap map;
            ASSERT_TRUE(PixelCover_Map(map));
            PixelCover cover;
            cover.Start(map);
            cover.AddQuad(1, quad.x, quad.y);
            int painted = 0, counted = 0, diagonalCounted = 0;
            for (int32_t y = 0; y < frame.height; ++y)
                for (int32_t x = 0; x < frame.width; ++x) {
                    const float wx = float((x + 0.5 - map.shiftX) / map.scaleX), wy = float((y + 0.5 - map.shiftY) / map.scaleY);
                    const bool white = frame.At(x, y) == kWhite;
                    const bool hidden = cover.Hidden(0, wx, wy, wx, wy);
                    painted += white;
                    counted += hidden;
                    EXPECT_TRUE(white || !hidden) << quad.name << ": pixel " << x << ", " << y << " counted painted";
                    // Within a pixel of the diagonal from corner 0 to corner 2.
                    const double dx = quad.x[2] - quad.x[0], dy = quad.y[2] - quad.y[0];
                    const double across = std::fabs((wx - quad.x[0]) * dy - (wy - quad.y[0]) * dx) / std::hypot(dx, dy);
                    diagonalCounted += hidden && across < 0.5 / double(scale) ? 1 : 0;
                }
            EXPECT_GT(painted, 400) << quad.name;
            EXPECT_GT(diagonalCounted, 20) << quad.name << ": the pixels along the shared diagonal";
            if (quad.exact && scale == 1.0f) {
                EXPECT_EQ(counted, painted) << quad.name;
            }
            // Only centres within the margin of the outer edges may be left uncounted.
            EXPECT_GE(counted, painted - 4) << quad.name << ", scale " << scale;
        }
    }
}

// Two triangles drawn apart that share an edge exactly paint each pixel centre on it once between
// them: those centres count painted at the earlier triangle's order, and only when the ends are the
// very same vertices and the triangles lie on either side of the edge.
TEST_F(PixelCoverTest, AnEdgeTwoTrianglesShareExactlyCountsPaintedAtTheEarlierOrder)
{
    GR_D3D_SetView(0.0f, 0.0f, 64.0f, 48.0f, 0.0f);
    // The first triangle lies above the diagonal from (2.5, 2.5) to (40.5, 40.5), through pixel centres.
    const float firstX[3] = {2.5f, 40.5f, 40.5f}, firstY[3] = {2.5f, 40.5f, 2.5f};
    struct Second {
        const char* name;
        float x[3], y[3];
        bool shared;
    };
    const float nearly = std::nextafter(2.5f, 3.0f);
    const Second seconds[] = {
        {"below the edge, the same ends", {40.5f, 2.5f, 2.5f}, {40.5f, 2.5f, 40.5f}, true},
        {"below the edge, an end a step of single precision off", {40.5f, nearly, 2.5f}, {40.5f, 2.5f, 40.5f}, false},
        {"above the edge too", {40.5f, 2.5f, 30.5f}, {40.5f, 2.5f, 0.5f}, false},
    };
    for (const Second& second : seconds) {
        GR_D3D_Clear(0xFF000000, 1.0f, 0, 1);
        DrawWhiteTriangle(firstX, firstY);
        DrawWhiteTriangle(second.x, second.y);
        const pixel_test::Frame frame = ReadFrame();
        PixelMap map;
        ASSERT_TRUE(PixelCover_Map(map));
        PixelCover cover;
        cover.Start(map);
        cover.AddTriangle(3, firstX, firstY);
        cover.AddTriangle(5, second.x, second.y);
        cover.AddSharedEdges();
        for (int32_t y = 0; y < frame.height; ++y)
            for (int32_t x = 0; x < frame.width; ++x) {
                const float wx = x + 0.5f, wy = y + 0.5f;
                EXPECT_TRUE(frame.At(x, y) == kWhite || !cover.Hidden(0, wx, wy, wx, wy))
                    << second.name << ": pixel " << x << ", " << y << " counted painted";
            }
        int onEdge = 0;
        for (int32_t k = 4; k < 39; ++k) {
            const float centre = k + 0.5f;
            if (second.shared) {
                ASSERT_EQ(frame.At(k, k), kWhite) << second.name << ": the centres on the edge are painted";
            }
            onEdge += cover.Hidden(2, centre, centre, centre, centre);
            // Either triangle may be the one that paints them.
            EXPECT_FALSE(cover.Hidden(3, centre, centre, centre, centre)) << second.name << ", centre " << k;
        }
        EXPECT_EQ(onEdge, second.shared ? 35 : 0) << second.name;
    }
}

TEST_F(PixelCoverTest, RectanglesAreHiddenOnlyWhollyUnderALaterTriangleOrOutsideTheViewport)
{
    PixelMap map;
    map.right = 64;
    map.bottom = 48;
    map.margin = 0.01;
    PixelCover cover;
    cover.Start(map);
    const float x[3] = {0.0f, 60.0f, 0.0f}, y[3] = {0.0f, 0.0f, 40.0f};
    cover.AddTriangle(5, x, y);
    struct Case {
        const char* name;
        int32_t order;
        float left, top, right, bottom;
        bool hidden;
    };
    const Case cases[] = {
        {"inside, drawn before", 4, 5.0f, 5.0f, 12.0f, 14.0f, true},
        {"inside, drawn with the triangle", 5, 5.0f, 5.0f, 12.0f, 14.0f, false},
        {"inside, drawn after", 7, 5.0f, 5.0f, 12.0f, 14.0f, false},
        {"across the slanted edge", 4, 20.0f, 20.0f, 30.0f, 30.0f, false},
        // Along the row of centres at y 5.5 the triangle paints up to x 51.75.
        {"ending 0.005 short of an unpainted centre", 4, 40.0f, 5.2f, 52.495f, 5.8f, false},
        {"ending half a pixel short of it", 4, 40.0f, 5.2f, 52.0f, 5.8f, true},
        {"off the viewport", 4, 70.0f, 50.0f, 80.0f, 60.0f, true},
        {"partly off the viewport, over nothing", 4, 62.0f, 44.0f, 80.0f, 60.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cover.Hidden(c.order, c.left, c.top, c.right, c.bottom), c.hidden) << c.name;
    // A triangle added out of drawing order leaves the later one's cover.
    cover.AddTriangle(2, x, y);
    EXPECT_TRUE(cover.Hidden(4, 5.0f, 5.0f, 12.0f, 14.0f)) << "still under the triangle drawn fifth";
    EXPECT_FALSE(cover.Hidden(5, 5.0f, 5.0f, 12.0f, 14.0f));
    // A triangle whose edge passes within the margin of a pixel centre does not count that pixel.
    PixelCover near;
    near.Start(map);
    const float nx[3] = {0.0f, 10.505f, 10.505f}, ny[3] = {0.0f, 0.0f, 30.0f};
    near.AddTriangle(3, nx, ny);
    EXPECT_TRUE(near.Hidden(2, 9.5f, 20.5f, 9.5f, 20.5f)) << "centre 1.005 inside the edge x = 10.505";
    EXPECT_FALSE(near.Hidden(2, 10.5f, 20.5f, 10.5f, 20.5f)) << "centre 0.005 inside the edge";
}

TEST_F(PixelCoverTest, RectanglesTouchThePixelsWhoseCentresLieWithinTheMarginOfThem)
{
    PixelMap map;
    map.right = 64;
    map.bottom = 48;
    map.margin = 0.01;
    PixelTouch touch;
    touch.Start(map);
    EXPECT_FALSE(touch.Touched(0.0f, 0.0f, 64.0f, 48.0f)) << "nothing marked yet";
    touch.Mark(10.0f, 10.0f, 20.0f, 20.0f);
    struct Case {
        const char* name;
        float left, top, right, bottom;
        bool touched;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {"overlapping", 15.0f, 15.0f, 25.0f, 25.0f, true},
        {"sharing the edge x = 20", 20.0f, 10.0f, 30.0f, 20.0f, false},
        {"within the margin of the centre at x 19.5", 19.505f, 10.0f, 30.0f, 20.0f, true},
        {"0.02 past that centre", 19.52f, 10.0f, 30.0f, 20.0f, false},
        {"below", 10.0f, 21.0f, 20.0f, 30.0f, false},
        {"off the viewport", 70.0f, 50.0f, 80.0f, 60.0f, false},
        {"not finite", nan, 0.0f, 5.0f, 5.0f, true},
    };
    for (const Case& c : cases) EXPECT_EQ(touch.Touched(c.left, c.top, c.right, c.bottom), c.touched) << c.name;
    touch.Mark(nan, 0.0f, 1.0f, 1.0f);
    EXPECT_TRUE(touch.Touched(60.0f, 40.0f, 61.0f, 41.0f)) << "a rectangle marked nowhere known touches everything";
}

TEST_F(PixelCoverTest, StatesThatLetWhatIsUnderShowAndTurnedViewsLeaveTheCoverUnknown)
{
    struct Case {
        const char* name;
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"additive blending", [](bool on) { GR_D3D_SetBlendMode(on ? 1 : 0); }},
        {"alpha test", [](bool on) { GR_D3D_SetAlphaTest(on); }},
        {"colour write mask", [](bool on) { GR_D3D_SetColourWriteEnable(true, !on, true, true); }},
        {"culling", [](bool on) { GR_D3D_SetCulling(on); }},
        {"depth test", [](bool on) { GpuStates().SetRenderState(kRsDepthTest, on ? 1 : 0); }},
        {"stencil test", [](bool on) { GpuStates().SetRenderState(kRsStencilTest, on ? 1 : 0); }},
        {"fog", [](bool on) { GR_D3D_SetFog(on, 0xFF0000, 0, 100); }},
        {"lighting", [](bool on) { GR_D3D_SetLighting(on); }},
        {"turned view", [](bool on) { GR_D3D_SetView(0.0f, 0.0f, 64.0f, 48.0f, on ? 30.0f : 0.0f); }},
    };
    PixelMap map;
    for (const Case& c : cases) {
        c.set(true);
        EXPECT_FALSE(PixelCover_Map(map)) << c.name;
        c.set(false);
        EXPECT_TRUE(PixelCover_Map(map)) << c.name << " back off";
    }
}

TEST_F(PixelCoverTest, AShaderOfTheGamesOwnAskedForOrInUseLeavesTheCoverUnknown)
{
    ShaderRecordFields record;
    record.name = "sh_plain";
    record.sources[kShaderGlslVertex] = R"(#version 330 core
in vec3 in_Position;
in vec4 in_Colour;
uniform mat4 cl_Matrices[5];
out vec4 v_colour;
void main() { gl_Position = cl_Matrices[4] * vec4(in_Position, 1.0); v_colour = in_Colour; }
)";
    record.sources[kShaderGlslFragment] = R"(#version 330 core
in vec4 v_colour;
out vec4 o_colour;
void main() { o_colour = v_colour; }
)";
    record.attributes = {"in_Position", "in_Colour", "in_TextureCoord"};
    Shader_Load({&record});
    ASSERT_TRUE(Shader_Exists(0));
    PixelMap map;
    Shader_Request(0);
    EXPECT_FALSE(PixelCover_Map(map)) << "asked for, applied at the next draw";
    Shader_Apply();
    EXPECT_FALSE(PixelCover_Map(map)) << "in use";
    Shader_Request(-1);
    Shader_Apply();
    EXPECT_TRUE(PixelCover_Map(map)) << "the built-in program again";
}

}  // namespace

TEST_F(PixelCoverTest, PassesPutDrawingAfterEarlierDrawingOfTheOtherKindItMayTouch)
{
    PixelMap map;
    map.right = 64;
    map.bottom = 48;
    map.margin = 0.01;
    PixelPasses passes;
    passes.Start(map, 16);
    struct Step {
        const char* name;
        int32_t kind;
        bool triangle;
        float x[3], y[3];   // a rectangle's left, top and right, bottom in x[0], y[0], x[1], y[1]
        int32_t pass;
    };
    const Step steps[] = {
        {"text over nothing", 1, false, {10.0f, 20.0f}, {10.0f, 20.0f}, 1},
        {"a triangle over it", 0, true, {0.0f, 30.0f, 0.0f}, {0.0f, 0.0f, 30.0f}, 2},
        {"a triangle away from both", 0, true, {40.0f, 60.0f, 40.0f}, {30.0f, 30.0f, 45.0f}, 0},
        {"text over the first triangle", 1, false, {2.0f, 5.0f}, {2.0f, 5.0f}, 3},
        {"text over the lone triangle", 1, false, {45.0f, 48.0f}, {32.0f, 35.0f}, 1},
        {"a triangle over the lone triangle", 0, true, {41.0f, 50.0f, 41.0f}, {31.0f, 31.0f, 40.0f}, 2},
        {"text on column 50 alone", 1, false, {50.2f, 50.8f}, {2.0f, 8.0f}, 1},
        // Its left edge 0.005 right of the centres at x 50.5: the device may still paint them.
        {"a triangle within the margin of that column", 0, true, {50.505f, 60.0f, 50.505f}, {1.0f, 1.0f, 9.0f}, 2},
        {"text on column 50 lower down", 1, false, {50.2f, 50.8f}, {12.0f, 18.0f}, 1},
        {"a triangle 0.02 right of that column", 0, true, {50.52f, 60.0f, 50.52f}, {11.0f, 11.0f, 19.0f}, 0},
        {"text on a row of the room's foot", 1, false, {20.0f, 21.0f}, {46.2f, 46.8f}, 1},
        // No area: the device's grid may still give it some, anywhere within its corners' bounds.
        {"a triangle of no area along that row", 0, true, {5.0f, 30.0f, 55.0f}, {46.5f, 46.5f, 46.5f}, 2},
        {"text nowhere known", 1, false, {std::nanf(""), 1.0f}, {0.0f, 1.0f}, 3},
        {"a triangle anywhere after it", 0, true, {61.0f, 63.0f, 61.0f}, {1.0f, 1.0f, 3.0f}, 4},
    };
    for (const Step& step : steps) {
        const int32_t pass = step.triangle ? passes.PlaceTriangle(step.kind, step.x, step.y)
                                           : passes.PlaceRectangle(step.kind, step.x[0], step.y[0], step.x[1], step.y[1]);
        EXPECT_EQ(pass, step.pass) << step.name;
    }
    EXPECT_EQ(passes.Passes(), 5);

    // Past the limit the passes are given up.
    passes.Start(map, 3);
    const float x[3] = {0.0f, 30.0f, 0.0f}, y[3] = {0.0f, 0.0f, 30.0f};
    EXPECT_EQ(passes.PlaceRectangle(1, 5.0f, 5.0f, 8.0f, 8.0f), 1);
    EXPECT_EQ(passes.PlaceTriangle(0, x, y), 2);
    EXPECT_EQ(passes.PlaceRectangle(1, 5.0f, 5.0f, 8.0f, 8.0f), -1) << "a fourth pass";
    EXPECT_EQ(passes.PlaceTriangle(0, x, y), -1) << "given up";
    EXPECT_EQ(passes.Passes(), 0);
}

// Drawn in turn, a red quad on pixel column 10 and then a white triangle whose left edge lies
// 0.0015 px right of that column's centres, which the device's subpixel grid moves onto them (a
// left edge paints the centres on it). In passes the quad's pass comes first, so the picture stays.
TEST_F(PixelCoverTest, DrawingInPassesGivesThePictureOfDrawingInTurnAtTheEdgeOfWhatIsPainted)
{
    constexpr uint32_t kRed = 0xFFFF0000;
    const float quadX[4] = {10.2f, 10.8f, 10.8f, 10.2f}, quadY[4] = {4.0f, 4.0f, 40.0f, 40.0f};
    const float triangleX[3] = {10.5015f, 30.0f, 10.5015f}, triangleY[3] = {2.0f, 2.0f, 44.0f};
    const auto quad = [&] {
        DrawTriangleIn(kRed, {quadX[0], quadX[1], quadX[2]}, {quadY[0], quadY[1], quadY[2]});
        DrawTriangleIn(kRed, {quadX[2], quadX[3], quadX[0]}, {quadY[2], quadY[3], quadY[0]});
    };
    const auto triangle = [&] { DrawWhiteTriangle(triangleX, triangleY); };
    GR_D3D_SetView(0.0f, 0.0f, 64.0f, 48.0f, 0.0f);
    GR_D3D_Clear(0xFF000000, 1.0f, 0, 1);
    quad();
    triangle();
    const pixel_test::Frame inTurn = ReadFrame();
    ASSERT_EQ(inTurn.At(10, 20), kWhite) << "the device paints the centres 0.0015 px outside the left edge";

    PixelMap map;
    ASSERT_TRUE(PixelCover_Map(map));
    PixelPasses passes;
    passes.Start(map, 8);
    const int32_t quadPass = passes.PlaceRectangle(1, quadX[0], quadY[0], quadX[1], quadY[2]);
    const int32_t trianglePass = passes.PlaceTriangle(0, triangleX, triangleY);
    ASSERT_GE(quadPass, 0);
    ASSERT_GE(trianglePass, 0);
    GR_D3D_Clear(0xFF000000, 1.0f, 0, 1);
    for (int32_t pass = 0; pass < passes.Passes(); ++pass) {
        if (pass == quadPass) quad();
        if (pass == trianglePass) triangle();
    }
    const pixel_test::Frame inPasses = ReadFrame();
    int differing = 0;
    for (int32_t y = 0; y < inTurn.height; ++y)
        for (int32_t x = 0; x < inTurn.width; ++x) differing += inTurn.At(x, y) != inPasses.At(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0) << "quad in pass " << quadPass << ", triangle in pass " << trianglePass;
}
