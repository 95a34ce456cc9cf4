// What the runner's wiring gives capture: surfaces reached from the buffers' surface transfers, and
// PNG files written into the save area.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/game_state.h"
#include "graphics/capture_files.h"
#include "graphics/images/png_decoder.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/surface.h"
#include "io/buffer.h"
#include "io/buffer_surfaces.h"
#include "io/buffer_table.h"
#include "io/file_test_support.h"
#include "io/io_pass.h"

namespace {

class CaptureWiringTest : public pixel_test::GlDeviceTest {
protected:
    void TearDown() override
    {
        // Runs before the base teardown, so the I/O state is reset while the graphics fixture is
        // still up.
        IoPass_Begin();
        GlDeviceTest::TearDown();
        // The game state outlives the test, so the application surface is set back to none for
        // whichever test runs next.
        GameState_Get().applicationSurface = kNoApplicationSurface;
    }
};

TEST_F(CaptureWiringTest, ABufferWrittenOverASurfaceComesBackThroughIt)
{
    const int32_t surface = Surface_Create(3, 2, -1);
    ASSERT_GE(surface, 0);
    // 24 bytes hold 3 x 2 pixels of 4 bytes each. With separate source and target buffers, the
    // pixels compared can only have arrived through the surface.
    const int32_t from = Buffer_Create(24, BufferType::Fixed, 1), to = Buffer_Create(24, BufferType::Fixed, 1);
    // All six pixels differ and their alpha varies, so swapped rows, blending or a dropped alpha
    // would show.
    const uint32_t pixels[6] = {0xFF102030, 0xFF405060, 0x80FFFFFF, 0xFF000000, 0xFFABCDEF, 0x01020304};
    std::memcpy(Buffer_Get(from)->Data(), pixels, sizeof(pixels));
    Buffer_SetSurface(*Buffer_Get(from), surface, 0);
    Buffer_GetSurface(*Buffer_Get(to), surface, 0, 0);
    uint32_t back[6] = {};
    std::memcpy(back, Buffer_Get(to)->Data(), sizeof(back));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(back[i], pixels[i]) << "pixel " << i;
    int32_t width = 0, height = 0;
    EXPECT_TRUE(BufferSurfaces().Size(surface, width, height));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    // An id that this test never created has no size.
    EXPECT_FALSE(BufferSurfaces().Size(surface + 1, width, height));
}

class CaptureFilesTest : public file_test::FileTest {};

TEST_F(CaptureFilesTest, APngGoesIntoTheSaveArea)
{
    const uint8_t rgba[8] = {1, 2, 3, 255, 200, 100, 50, 25};
    ASSERT_TRUE(Png_WriteFile("shots/one.png", rgba, 2, 1));
    const std::string bytes = file_test::ReadFile(save / "shots" / "one.png");
    const DecodedImage image = Png_Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ASSERT_TRUE(image.Ok());
    // A decoded pixel holds alpha in the top byte, then red, green and blue: bytes 1, 2, 3, 255
    // become 0xFF010203. In the second pixel 200, 100, 50, 25 are C8, 64, 32, 19 in hex, giving
    // 0x19C86432.
    EXPECT_EQ(image.pixels[0], 0xFF010203u);
    EXPECT_EQ(image.pixels[1], 0x19C86432u);
    EXPECT_FALSE(Png_WriteFile("../outside.png", rgba, 2, 1)) << "names that leave the save area are refused";
    EXPECT_FALSE(std::filesystem::exists(data / "outside.png"));
}

}  // namespace
