// A copy onto the whole of a texture waits until something could see it: copies into the same
// texture in a row reach GL as the last one alone, and whatever is done with either texture's
// pixels afterwards sees the copy made as it was asked for.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/device_layer.h"
#include "graphics/draw_state.h"
#include "graphics/presentation.h"
#include "graphics/primitive_batcher.h"
#include "graphics/primitive_shapes.h"
#include "graphics/surface.h"
#include "graphics/texture_objects.h"
#include "graphics/texture_table.h"
#include "pixel_test_kit.h"

namespace {

using pixel_test::Device;
using pixel_test::PixelIs;

// Surfaces are filled with known colours, a whole copy is asked for, and two things are checked:
// how many blits reached GL and which pixels a later read returns. The fixture swaps the GL blit
// entry for a counter, so a waiting copy shows as a count of zero. One test follows a row of
// copies into one target; the other runs a table of actions after a single waiting copy. The width
// of 64 puts the seam of the two-coloured surface at x = 32.
constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;
// As read back; the scripts' colours are blue-green-red.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

class WholeCopiesTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        pixel_test::GlDeviceTest::SetUp();
        // Kept before any test installs the counter, since CountBlit forwards to this pointer.
        // Saving it in CountBlits instead would make the counter call itself on a second use.
        s_realBlit = GlFunctions_Get().glBlitFramebuffer;
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test with the counter still installed, so the real entry is put
        // back here as well.
        GlFunctions_Get().glBlitFramebuffer = s_realBlit;
        Surface_FreeAll();
        pixel_test::GlDeviceTest::TearDown();
    }
    // Static because the GL table holds a plain function pointer with no object behind it; the
    // count and the real entry are static for the same reason. The blit is still carried out, so
    // the pixels can be checked too.
    static void CountBlit(GLint a, GLint b, GLint c, GLint d, GLint e, GLint f, GLint g, GLint h, GLbitfield mask,
                          GLenum filter)
    {
        ++s_blits;
        s_realBlit(a, b, c, d, e, f, g, h, mask, filter);
    }
    // Called once the surfaces are ready, so that blits made while preparing them don't count.
    static void CountBlits()
    {
        s_blits = 0;
        GlFunctions_Get().glBlitFramebuffer = CountBlit;
    }
    static inline PFNGLBLITFRAMEBUFFERPROC s_realBlit = nullptr;
    static inline int s_blits = 0;
};

// Goes from surface to texture table entry to GRTexture to the device's own number, and gives 0
// when either lookup finds nothing.
uint32_t DeviceTextureOf(int32_t surface)
{
    const TextureTableEntry* entry = Texture_Entry(Surface_GetTexture(surface));
    if (entry == nullptr) return 0;
    const GRTexture* texture = GRTexture_Get(entry->texture);
    return texture != nullptr ? texture->deviceTexture : 0;
}

// A surface cleared to a script colour, and one whose left half is red and right half green.
int32_t FilledSurface(uint32_t colour)
{
    const int32_t id = Surface_Create(kWidth, kHeight, -1);
    // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
    // returning an id can't do.
    EXPECT_TRUE(Surface_SetTarget(0, id));
    Draw_ClearAlpha(colour, 1.0f);
    GraphicsFlush();
    EXPECT_TRUE(Surface_ResetTarget());
    return id;
}

int32_t HalvesSurface()
{
    const int32_t id = FilledSurface(0x0000FF);
    EXPECT_TRUE(Surface_SetTarget(0, id));
    Draw_SetColour(0x00FF00);
    // Covers x from 32 on, leaving columns 0 to 31 red.
    Draw_Rectangle(32.0f, 0.0f, float(kWidth), float(kHeight), false);
    GraphicsFlush();
    EXPECT_TRUE(Surface_ResetTarget());
    // The draw colour outlives this function, and WhiteRectangle relies on it being white.
    Draw_SetColour(0xFFFFFF);
    return id;
}

// Zero offsets and the full size on both sides are what make the copy a whole one.
bool CopyWhole(int32_t destination, int32_t source)
{
    return Device().CopyTexture(DeviceTextureOf(destination), 0, 0, DeviceTextureOf(source), 0, 0, kWidth, kHeight);
}

pixel_test::Frame ReadSurface(int32_t surface)
{
    pixel_test::Frame frame{kWidth, kHeight, std::vector<uint32_t>(size_t(kWidth) * kHeight)};
    EXPECT_TRUE(Device().ReadTexture(DeviceTextureOf(surface), 0, 0, kWidth, kHeight, frame.pixels.data()));
    return frame;
}

TEST_F(WholeCopiesTest, WholeCopiesIntoOneTextureInARowReachGlAsTheLastOneAlone)
{
    const int32_t red = FilledSurface(0x0000FF), green = FilledSurface(0x00FF00), blue = FilledSurface(0xFF0000);
    const int32_t target = FilledSurface(0xFFFFFF);
    CountBlits();
    for (const int32_t source : {red, green, blue}) {
        const uint64_t writes = GlCalls().pixelWrites;
        ASSERT_TRUE(CopyWhole(target, source));
        // Whatever follows the pixel-write count sees the target changed as each copy is asked for.
        EXPECT_EQ(GlCalls().pixelWrites, writes + 1);
    }
    EXPECT_EQ(s_blits, 0) << "the copies wait";
    const pixel_test::Frame frame = ReadSurface(target);
    // The read forces out one blit for three requests; the blue check below shows it was the last
    // of them.
    EXPECT_EQ(s_blits, 1);
    EXPECT_TRUE(pixel_test::RectIs(frame, 0, 0, kWidth, kHeight, kBlue));
    // A copy of part of the texture is made at once, and so is the one waiting before it.
    ASSERT_TRUE(CopyWhole(target, red));
    ASSERT_TRUE(Device().CopyTexture(DeviceTextureOf(target), 8, 8, DeviceTextureOf(green), 0, 0, 8, 8));
    // The count runs on from 1: the waiting red copy adds one and the 8 by 8 part another.
    EXPECT_EQ(s_blits, 3);
    const pixel_test::Frame parts = ReadSurface(target);
    EXPECT_TRUE(pixel_test::RectIs(parts, 8, 8, 16, 16, kGreen));
    // Red outside the square and green inside it show that the waiting copy went first; the other
    // way round, red would have covered the green.
    EXPECT_TRUE(PixelIs(parts, 4, 4, kRed));
    EXPECT_TRUE(PixelIs(parts, 40, 30, kRed));
}

// After the copy of the halves into a blue surface (the destination) waits, something is done with
// the pixels of either surface or of a third, white one; then the destination, the third surface or
// the window is read.
enum class Read { Destination, Other, Window };

struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything. A failed
    // ASSERT inside one leaves only that lambda, and the test goes on to its read.
    void (*after)(int32_t source, int32_t destination, int32_t other);
    Read read;
    // Expected: the halves, with this rectangle (right and bottom exclusive) white instead.
    int32_t left, top, right, bottom;
};

void ClearTo(int32_t surface, uint32_t colour)
{
    ASSERT_TRUE(Surface_SetTarget(0, surface));
    Draw_ClearAlpha(colour, 1.0f);
    ASSERT_TRUE(Surface_ResetTarget());
}

void WhiteRectangle(int32_t surface)
{
    ASSERT_TRUE(Surface_SetTarget(0, surface));
    // The far edges are drawn too: 10 to 19 fills ten pixels each way, which the table gives as 10
    // to 20 exclusive.
    Draw_Rectangle(10.0f, 10.0f, 19.0f, 19.0f, false);
    GraphicsFlush();
    ASSERT_TRUE(Surface_ResetTarget());
}

// Four zeros make an empty rectangle, so the plain halves are expected. Rows that change the
// source expect this as well: a copy made too late would bring the changed pixels along.
const Case kCases[] = {
    {"nothing", [](int32_t, int32_t, int32_t) {}, Read::Destination, 0, 0, 0, 0},
    {"the source cleared", [](int32_t source, int32_t, int32_t) { ClearTo(source, 0xFFFFFF); }, Read::Destination, 0, 0, 0, 0},
    {"the source drawn into", [](int32_t source, int32_t, int32_t) { WhiteRectangle(source); }, Read::Destination, 0, 0, 0, 0},
    {"the source written from pixels",
     [](int32_t source, int32_t, int32_t) {
         const std::vector<uint32_t> white(kWidth * kHeight, kWhite);
         ASSERT_TRUE(Device().WriteTexture(DeviceTextureOf(source), 0, 0, 0, kWidth, kHeight,
                                           reinterpret_cast<const uint8_t*>(white.data()), kWidth * 4));
     },
     Read::Destination, 0, 0, 0, 0},
    {"the source freed", [](int32_t source, int32_t, int32_t) { Surface_Free(source, false); }, Read::Destination, 0, 0, 0, 0},
    {"a whole copy into the source",
     [](int32_t source, int32_t, int32_t other) { ASSERT_TRUE(CopyWhole(source, other)); }, Read::Destination, 0, 0, 0, 0},
    {"a whole copy into another texture",
     [](int32_t, int32_t, int32_t other) {
         // The second copy has its own source and destination, so it must not replace the one
         // already waiting.
         const int32_t red = FilledSurface(0x0000FF);
         ASSERT_TRUE(CopyWhole(other, red));
     },
     Read::Destination, 0, 0, 0, 0},
    {"the destination drawn into", [](int32_t, int32_t destination, int32_t) { WhiteRectangle(destination); },
     Read::Destination, 10, 10, 20, 20},
    {"a part of the destination cleared",
     [](int32_t, int32_t destination, int32_t) {
         ASSERT_TRUE(Surface_SetTarget(0, destination));
         // The viewport limits the clear to x 28 to 36 and y 4 to 10, across the seam at 32, so
         // both red and green must survive around it.
         GR_D3D_SetViewport(28, 4, 8, 6);
         GR_D3D_Clear(0xFFFFFFFF, 1.0f, 0, 1);
         ASSERT_TRUE(Surface_ResetTarget());
     },
     Read::Destination, 28, 4, 36, 10},
    {"a part of the destination written from pixels",
     [](int32_t, int32_t destination, int32_t) {
         const std::vector<uint32_t> white(16, kWhite);
         // Four pixels of 4 bytes make the row pitch of 16; the block at (2, 3) ends at (6, 7).
         ASSERT_TRUE(Device().WriteTexture(DeviceTextureOf(destination), 0, 2, 3, 4, 4,
                                           reinterpret_cast<const uint8_t*>(white.data()), 16));
     },
     Read::Destination, 2, 3, 6, 7},
    {"a part of another texture copied into the destination",
     [](int32_t, int32_t destination, int32_t other) {
         ASSERT_TRUE(Device().CopyTexture(DeviceTextureOf(destination), 40, 20, DeviceTextureOf(other), 0, 0, 8, 8));
     },
     Read::Destination, 40, 20, 48, 28},
    {"the destination copied whole into another texture",
     [](int32_t, int32_t destination, int32_t other) { ASSERT_TRUE(CopyWhole(other, destination)); }, Read::Other, 0, 0, 0, 0},
    {"the destination drawn into another texture",
     [](int32_t, int32_t destination, int32_t other) {
         ASSERT_TRUE(Surface_SetTarget(0, other));
         ASSERT_TRUE(Surface_Draw(destination, 0.0f, 0.0f));
         GraphicsFlush();
         ASSERT_TRUE(Surface_ResetTarget());
     },
     Read::Other, 0, 0, 0, 0},
    {"the destination copied to the window",
     [](int32_t, int32_t destination, int32_t) { AppSurface_DrawToWindow(destination, 0, 0, kWidth, kHeight, false, true); },
     Read::Window, 0, 0, 0, 0},
};

TEST_F(WholeCopiesTest, WhateverFollowsAWaitingCopySeesItMadeAsItWasAskedFor)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The window is shared by all rounds, so it is cleared lest the window case read something
        // left from before.
        GR_D3D_Clear(0xFF000000, 1.0f, 0, 1);
        const int32_t source = HalvesSurface(), destination = FilledSurface(0xFF0000), other = FilledSurface(0xFFFFFF);
        CountBlits();
        ASSERT_TRUE(CopyWhole(destination, source));
        ASSERT_EQ(s_blits, 0) << "the copy waits";
        c.after(source, destination, other);
        const pixel_test::Frame frame = c.read == Read::Window      ? pixel_test::ReadFrame()
                                        : c.read == Read::Other     ? ReadSurface(other)
                                                                    : ReadSurface(destination);
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                // For the rectangle 28, 4, 36, 10, pixel (28, 4) must be white, (27, 4) red and
                // (36, 4) green.
                const bool over = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                // ASSERT ends the test at the first wrong pixel instead of reporting up to 3072 of
                // them.
                ASSERT_TRUE(PixelIs(frame, x, y, over ? kWhite : x < 32 ? kRed : kGreen));
            }
        }
        // The next round prepares its surfaces with the real entry again. Freeing everything also
        // takes the extra red surface that one case makes for itself.
        GlFunctions_Get().glBlitFramebuffer = s_realBlit;
        Surface_FreeAll();
    }
}

}  // namespace
