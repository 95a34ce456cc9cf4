// Particles drawn into the GL device and read back: shape quads at the system's position, size,
// scale, colour and alpha, the draw order, additive blending, and where drawing stops.
#include <gtest/gtest.h>

#include <vector>

#include "core/random.h"
#include "draw/draw_pass.h"
#include "draw/particle_shapes.h"
#include "draw/particle_state.h"
#include "draw/particle_system.h"
#include "draw/particle_types.h"
#include "draw/sprite.h"
#include "draw/sprite_table.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/pixel_test_kit.h"

namespace {

// Colours as 0xRRGGBB: the frame's alpha is not compared, since blending writes it too.
constexpr uint32_t kBlack = 0x000000;
// Frame colours have red in the high byte, while the colours given to particle types have it in
// the low byte: a type coloured 0x0000FF is drawn as kRed, and 0xFF0000 as kBlue.
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;

::testing::AssertionResult RgbIs(const pixel_test::Frame& frame, int32_t x, int32_t y, uint32_t rgb, int tolerance = 0)
{
    // The frame's own alpha is put into the expected word, so the comparison can fail on red,
    // green or blue but not on alpha. The bounds are tested first because At may not be asked for
    // a pixel outside the frame.
    const uint32_t alpha = (x >= 0 && y >= 0 && x < frame.width && y < frame.height) ? frame.At(x, y) & 0xFF000000 : 0;
    return pixel_test::PixelIs(frame, x, y, alpha | rgb, tolerance);
}

::testing::AssertionResult RgbRectIs(const pixel_test::Frame& frame, int32_t left, int32_t top, int32_t right,
                                     int32_t bottom, uint32_t rgb)
{
    // Right and bottom are exclusive, so 22 to 38 means 16 columns. The first wrong pixel ends the
    // search and its message becomes the result.
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
            if (::testing::AssertionResult result = RgbIs(frame, x, y, rgb); !result) return result;
    return ::testing::AssertionSuccess();
}

// Every test starts with a black frame, a fixed random seed and one empty particle system; types
// and particles are made by the test itself.
class ParticleDrawingTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since creating the shape textures and clearing the frame work
        // on its device. TearDown ends with the base for the same reason.
        pixel_test::GlDeviceTest::SetUp();
        DrawPass_Begin();
        Random_SetSeed(3);
        Particle_CreateTextures();
        Draw_Clear(0x000000);
        system = ParticleSystem_Create();
    }
    void TearDown() override
    {
        SpriteTable_Reset();
        DrawPass_Begin();
        Random_SetSeed(0);
        pixel_test::GlDeviceTest::TearDown();
    }
    // A square type of `size` (16 pixels per 0.25) in one colour.
    int32_t Square(float size, uint32_t colour)
    {
        // Equal smallest and largest sizes with no growth leave nothing to chance, so the edges
        // can be checked to the pixel: 0.25 gives 16 pixels and 0.125 gives 8.
        const int32_t type = ParticleType_Create();
        ParticleType_Shape(type, kShapeSquare);
        ParticleType_Size(type, size, size, 0, 0);
        ParticleType_Colour1(type, int32_t(colour));
        return type;
    }
    // Draws the system over whatever the frame already holds. Nothing is cleared here, so a test
    // that needs a black background again must call Draw_Clear itself.
    pixel_test::Frame Drawn()
    {
        ParticleSystem_Draw(system);
        // Quads are collected in batches; without the flush the frame could be read before they
        // reach it.
        GraphicsFlush();
        return pixel_test::ReadFrame();
    }

    int32_t system = -1;
};

TEST_F(ParticleDrawingTest, EveryShapeHasAPictureAndATexture)
{
    std::vector<uint32_t> pixels(kParticleShapeSide * kParticleShapeSide);
    // Empty at first, so shape 0 passes the comparison; from then on each shape is compared with
    // its direct predecessor, not with all the others.
    std::vector<uint32_t> previous;
    for (int32_t shape = 0; shape < kParticleShapeCount; ++shape) {
        ASSERT_TRUE(ParticleShape_Pixels(shape, pixels.data()));
        int32_t covered = 0;
        // Counts the pixels whose alpha byte is not zero, so a picture that is wholly clear fails.
        for (uint32_t pixel : pixels) covered += (pixel >> 24) != 0;
        EXPECT_GT(covered, 0) << "shape " << shape;
        EXPECT_NE(pixels, previous) << "shape " << shape << " looks like the one before";
        previous = pixels;
        EXPECT_NE(Particle_ShapeTexture(shape), kNoTexture);
    }
    // Both ends of the index range are tried: one past the last shape, and -1.
    EXPECT_FALSE(ParticleShape_Pixels(kParticleShapeCount, pixels.data()));
    EXPECT_EQ(Particle_ShapeTexture(-1), kNoTexture);
}

TEST_F(ParticleDrawingTest, AShapeParticleCoversItsScaledQuadAtTheSystemPosition)
{
    const int32_t type = Square(0.25f, 0x0000FF);
    ParticleType_SetScale(type, 1.0f, 0.5f);
    // The position is added to the particle's: 10 + 20.7 and 5 + 15.2 give (30.7, 20.2), of which
    // the whole part (30, 20) counts. Rounding to the nearest pixel would move the quad to column
    // 31.
    ParticleSystem_SetPosition(system, 10, 5);
    ParticleSystem_CreateParticles(system, 20.7f, 15.2f, type, 1);
    const pixel_test::Frame frame = Drawn();
    // Centre (30, 20) in whole pixels; 16 x 8.
    EXPECT_TRUE(RgbRectIs(frame, 22, 16, 38, 24, kRed));
    // One pixel beyond each edge: columns 22 to 37 and rows 16 to 23 are covered, so 21, 38, 15
    // and 24 must stay black.
    EXPECT_TRUE(RgbIs(frame, 21, 20, kBlack));
    EXPECT_TRUE(RgbIs(frame, 38, 20, kBlack));
    EXPECT_TRUE(RgbIs(frame, 30, 15, kBlack));
    EXPECT_TRUE(RgbIs(frame, 30, 24, kBlack));
}

TEST_F(ParticleDrawingTest, AlphaBlendsAndATurnedQuadTurns)
{
    const int32_t type = Square(0.25f, 0xFF0000);
    // Half of 255 over black is 127.5, which may end as 0x7F or 0x80; hence the tolerance of 1
    // below.
    ParticleType_SetAlpha1(type, 0.5f);
    ParticleType_SetOrientation(type, 45, 45, 0, 0, false);
    ParticleSystem_CreateParticles(system, 32, 24, type, 1);
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(RgbIs(frame, 32, 24, 0x00007F, 1));
    // Turned by 45 degrees the square reaches about 11 pixels along the axes, not its corners.
    EXPECT_TRUE(RgbIs(frame, 32 + 10, 24, 0x00007F, 1));
    // Half the diagonal is 8 * 1.41 = 11.3. The point 10 to the right lies inside only when
    // turned, as the upright square ends at 8; the point (7, 7) lies inside only when upright, as
    // 7 + 7 is more than 11.3.
    EXPECT_TRUE(RgbIs(frame, 32 + 7, 24 + 7, kBlack));
}

TEST_F(ParticleDrawingTest, DrawOrderPutsTheNewestOnTopUnlessReversed)
{
    // Both squares are opaque and share one centre, so the pixel there shows which was drawn last.
    // The second Drawn paints over the first picture, which needs no clearing.
    const int32_t red = Square(0.25f, 0x0000FF), blue = Square(0.25f, 0xFF0000);
    ParticleSystem_CreateParticles(system, 20, 20, red, 1);
    ParticleSystem_CreateParticles(system, 20, 20, blue, 1);
    EXPECT_TRUE(RgbIs(Drawn(), 20, 20, kBlue));
    ParticleSystem_SetDrawOrder(system, false);
    EXPECT_TRUE(RgbIs(Drawn(), 20, 20, kRed));
}

TEST_F(ParticleDrawingTest, AdditiveTypesAddTheirColourAndTheBlendIsPutBack)
{
    // Two particles at one place add up to 0x60 + 0x60 = 0xC0 in red; with normal blending the
    // pixel would stay at 0x60.
    const int32_t type = Square(0.25f, 0x000060);
    ParticleType_SetBlend(type, true);
    ParticleSystem_CreateParticles(system, 20, 20, type, 2);
    EXPECT_TRUE(RgbIs(Drawn(), 20, 20, 0xC00000, 1));
    // After the system the blend is normal again: a plain quad covers what lies below it.
    ParticleSystem_ClearParticles(system);
    // The frame still holds 0xC00000 here, because clearing the particles does not clear the
    // picture. Had the additive blend stayed on, the result would be 0xC0FF00.
    ParticleSystem_CreateParticles(system, 20, 20, Square(0.25f, 0x00FF00), 1);
    EXPECT_TRUE(RgbIs(Drawn(), 20, 20, 0x00FF00));
}

TEST_F(ParticleDrawingTest, AParticleWithNoLifeOrNoShapeEndsTheDrawingOfItsSystem)
{
    // Squares of 8 pixels centred at 10, 30 and 50 do not touch, so each checked pixel belongs to
    // one particle.
    const int32_t red = Square(0.125f, 0x0000FF);
    const int32_t lifeless = Square(0.125f, 0x0000FF);
    // No update runs before the drawing, so the lifeless particle is still in the list between the
    // two red ones. The third particle is sound in itself and stays undrawn merely because it
    // comes later.
    ParticleType_SetLife(lifeless, 0, 0);
    const int32_t shapeless = Square(0.125f, 0x0000FF);
    ParticleType_Shape(shapeless, 14);
    ParticleSystem_CreateParticles(system, 10, 10, red, 1);
    ParticleSystem_CreateParticles(system, 30, 10, lifeless, 1);
    ParticleSystem_CreateParticles(system, 50, 10, red, 1);
    pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(RgbIs(frame, 10, 10, kRed));
    EXPECT_TRUE(RgbIs(frame, 30, 10, kBlack));
    EXPECT_TRUE(RgbIs(frame, 50, 10, kBlack));

    // The red square of the first half has to go from both the frame and the list before the
    // second half begins.
    Draw_Clear(0x000000);
    ParticleSystem_ClearParticles(system);
    ParticleSystem_CreateParticles(system, 10, 30, red, 1);
    ParticleSystem_CreateParticles(system, 30, 30, shapeless, 1);
    ParticleSystem_CreateParticles(system, 50, 30, red, 1);
    frame = Drawn();
    EXPECT_TRUE(RgbIs(frame, 10, 30, kRed));
    EXPECT_TRUE(RgbIs(frame, 50, 30, kBlack));
}

TEST_F(ParticleDrawingTest, SpriteParticlesPickTheirFrameByAnimationAndStretch)
{
    // Three 4 x 4 frames: red, green, blue.
    std::vector<uint32_t> pixels;
    // The pixels form one strip 12 wide and 4 high, written row by row: four red, four green, four
    // blue in each row. With an imageCount of 3 it is cut into frames lying side by side.
    for (int32_t row = 0; row < 4; ++row)
        for (uint32_t colour : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu})
            for (int32_t column = 0; column < 4; ++column) pixels.push_back(colour);
    const int32_t sprite = Sprite_CreateEmpty();
    SpriteImageSettings settings;
    settings.imageCount = 3;
    settings.keepAlpha = true;
    settings.precise = false;
    Sprite_Get(sprite)->LoadFromPixels(pixels.data(), 12, 4, settings);
    // Without filtering the pixel read back is the plain colour of one frame, with no neighbour
    // mixed in.
    GR_D3D_SetTextureInterpolation(false);
    struct Case {
        bool animate, stretch;
        int32_t age;
        uint32_t colour;
    };
    const int32_t type = ParticleType_Create();
    ParticleType_SetLife(type, 6, 6);
    // Without animation the frame stays 0. With it the frame is the age modulo 3, so ages 1 and 4
    // both give green. Stretched, the three frames are spread over the life of 6: 3 * 1 / 6 is 0
    // (red), 3 * 2 / 6 is 1 (green) and 3 * 5 / 6 is 2 (blue).
    for (const Case c : {Case{false, false, 2, kRed}, Case{true, false, 1, 0x00FF00}, Case{true, false, 4, 0x00FF00},
                         Case{true, true, 1, kRed}, Case{true, true, 2, 0x00FF00}, Case{true, true, 5, kBlue}}) {
        ParticleType_SetSprite(type, sprite, c.animate, c.stretch, false);
        ParticleSystem_ClearParticles(system);
        ParticleSystem_CreateParticles(system, 30, 20, type, 1);
        // The age is reached by real updates; it stays below the life of 6 in every case, or there
        // would be no particle left to draw.
        for (int32_t step = 0; step < c.age; ++step) ParticleSystem_Update(system);
        EXPECT_TRUE(RgbIs(Drawn(), 31, 21, c.colour)) << c.animate << c.stretch << " at age " << c.age;
    }
    // A sprite without frames ends the drawing of its system.
    const int32_t red = Square(0.125f, 0x0000FF);
    // The new sprite has no pictures loaded. The red square created after it is the probe: its
    // place must stay black.
    ParticleType_SetSprite(type, Sprite_CreateEmpty(), true, false, false);
    Draw_Clear(0x000000);
    ParticleSystem_ClearParticles(system);
    ParticleSystem_CreateParticles(system, 10, 10, type, 1);
    ParticleSystem_CreateParticles(system, 50, 10, red, 1);
    EXPECT_TRUE(RgbIs(Drawn(), 50, 10, kBlack));
}

}  // namespace
