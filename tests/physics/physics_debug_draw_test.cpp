// Debug drawing of the world and of one body, read back from the frame.
#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/pixel_test_kit.h"
#include "physics/physics_units.h"
#include "physics_test_support.h"

namespace {

using namespace physics_test;

// Draws physics shapes to a real GL frame and reads pixels back. The frame is cleared to black
// after the base class has set up the device, so a pixel of 0 means that nothing was drawn there.
class PhysicsDebugDrawTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        pixel_test::GlDeviceTest::SetUp();
        Draw_Clear(0x000000);
        ASSERT_TRUE(room.world.Load({Object("ball")}));
        room.MakeWorld(0.1f);
        // A circle of radius 1 m (10 pixels) around (30, 24) pixels.
        ball = room.MakeBound(0, 30.0f, 24.0f, PhysicsRoom::Circle(1.0f, 1.0f));
    }
    // Drops the top byte and keeps the three colour bytes.
    static uint32_t Rgb(const pixel_test::Frame& frame, int32_t x, int32_t y) { return frame.At(x, y) & 0xFFFFFFu; }

    PhysicsRoom room;
    CInstance* ball = nullptr;
};

TEST(PhysicsDebugColourTest, LibraryColoursBecomeScriptColoursByTheLowEightBits)
{
    EXPECT_EQ(PhysicsDebug_Colour(b2Color(0.5f, 0.9f, 0.5f)), 128u | 230u << 8 | 128u << 16);
    // A channel is multiplied by 256 and cut to eight bits: 0.25 gives 64 and 0.9 gives 230, but
    // 1.0 gives 256, whose low byte is 0. Red sits in the lowest byte.
    EXPECT_EQ(PhysicsDebug_Colour(b2Color(1.0f, 0.0f, 0.25f)), 0u | 0u << 8 | 64u << 16);
    struct Case {
        uint32_t script;
        uint32_t library;
    } cases[] = {{1, b2Draw::e_shapeBit}, {2, b2Draw::e_jointBit}, {4, b2Draw::e_centerOfMassBit},
                 {8, b2Draw::e_aabbBit}, {16, 0}, {32, 0}, {64, b2Draw::e_pairBit},
                 {1 | 64, b2Draw::e_shapeBit | b2Draw::e_pairBit}};
    for (const Case& c : cases) EXPECT_EQ(PhysicsDebug_LibraryFlags(c.script), c.library) << c.script;
}

TEST_F(PhysicsDebugDrawTest, TheWorldDrawsItsShapesFilledInTheLibrarysColours)
{
    // 16 maps to no library flag, so this call leaves the centre black.
    room.World().DrawDebug(16);
    // The flush sends queued drawing out before the pixels are read.
    GraphicsFlush();
    EXPECT_EQ(Rgb(pixel_test::ReadFrame(), 30, 24), 0u);
    room.World().DrawDebug(1);
    GraphicsFlush();
    const pixel_test::Frame frame = pixel_test::ReadFrame();
    // An awake dynamic body: (0.9, 0.7, 0.7).
    EXPECT_EQ(Rgb(frame, 30, 24), 0xE6B3B3u);
    EXPECT_EQ(Rgb(frame, 5, 5), 0u);
    // The flags are back to 0 once the drawing is done.
    EXPECT_EQ(room.World().DebugDrawFlags(), 0u);
}

TEST_F(PhysicsDebugDrawTest, ABodyDrawsTheOutlineOfItsCircleInTheDrawColour)
{
    Draw_SetColour(0x00FF00u);
    ball->physicsBody->DrawDebug(Physics_PixelsPerMetre(room.World().scale));
    GraphicsFlush();
    const pixel_test::Frame frame = pixel_test::ReadFrame();
    EXPECT_EQ(Rgb(frame, 30, 24), 0u);
    int outline = 0;
    // With a radius of 10 pixels the circle's left edge is at x = 20; two pixels either side allow
    // for rasterising.
    for (int x = 18; x <= 22; ++x) outline += Rgb(frame, x, 24) == 0x00FF00u;
    EXPECT_GT(outline, 0);
}

}  // namespace
