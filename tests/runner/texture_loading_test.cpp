// The textures of the game data: each image is handed only its own bytes, whatever lies after it
// in the chunk or after the chunk.
#include <gtest/gtest.h>

#include <vector>

#include "container_builder.h"
#include "core/runner_options.h"
#include "draw/sprite.h"
#include "graphics/dds_test_images.h"
#include "graphics/graphics_device.h"
#include "graphics/graphics_pass.h"
#include "graphics/images/png_writer.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/null/null_graphics_device.h"
#include "graphics/texture_pages.h"
#include "graphics/texture_table.h"
#include "runner/load/chunk_dispatch.h"
#include "runner_test_support.h"

namespace {

using container_builder::ContainerBuilder;
using runner_test::ConsoleCapture;
using runner_test::RunnerStateScope;
using runner_test::UseContainer;
using Bytes = std::vector<uint8_t>;

Bytes SolidDds(uint32_t side, uint8_t blue)
{
    Bytes pixels;
    for (uint32_t i = 0; i < side * side; ++i) pixels.insert(pixels.end(), {blue, 0, 0, 0xFF});
    return dds_test::Dds(nullptr, side, side, 1, pixels);
}

// The encoded image each texture made from the TXTR chunk keeps (textures made on demand keep it
// until their first bind).
std::vector<size_t> SourceSizes()
{
    std::vector<size_t> sizes;
    for (int32_t id : TexturePages_State().textureIds) {
        const GRTexture* object = GRTexture_Get(Texture_GetDeviceTexture(id));
        sizes.push_back(object ? object->source.size() : 0);
    }
    return sizes;
}

TEST(TextureLoading, EachImageOfTheChunkKeepsOnlyItsOwnBytes)
{
    RunnerStateScope state;
    ConsoleCapture console;
    NullGraphicsDevice device;
    device.Init(DevicePresentation{.width = 640, .height = 480});
    Graphics_Device.Install(&device);
    g_RunnerOptions.createTexturesOnDemand = true;

    // Three images of different lengths, the list naming them out of their order in the chunk,
    // and a chunk after the textures.
    const Bytes small = SolidDds(2, 0x10), large = SolidDds(8, 0x20), middle = SolidDds(4, 0x30);
    const size_t images = 4 + 3 * 4 + 3 * 8;
    ContainerBuilder b;
    b.Chunk("TPAG").U32(0);
    b.Chunk("TXTR").U32(3).PlaceRef(16).PlaceRef(24).PlaceRef(32);
    b.U32(0).PlaceRef(images + small.size());                          // large
    b.U32(0).PlaceRef(images);                                         // small
    b.U32(0).PlaceRef(images + small.size() + large.size());           // middle, the last
    b.Bytes(small).Bytes(large).Bytes(middle);
    b.Chunk("DAFL").Zeros(4096);
    UseContainer(b.Finish());
    ASSERT_TRUE(Runner_ProcessChunks()) << console.Text();

    ASSERT_EQ(TexturePages_State().textureIds.size(), 3u);
    EXPECT_EQ(SourceSizes(), (std::vector<size_t>{large.size(), small.size(), middle.size()}))
        << "the last image ends with the chunk, every other one where the next begins";
    GraphicsPass_Begin();
    Graphics_Device.Install(nullptr);
}

class PageReadBack : public pixel_test::GlDeviceTest {};

TEST_F(PageReadBack, FramesOnAPageNeverDrawnAreReadBackFromItsImage)
{
    // A 4 x 2 page: red on the left half, blue on the right.
    constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 8; ++i)
        rgba.insert(rgba.end(), i % 4 < 2 ? std::initializer_list<uint8_t>{255, 0, 0, 255}
                                          : std::initializer_list<uint8_t>{0, 0, 255, 255});
    std::vector<uint8_t> png;
    ASSERT_TRUE(Png_Encode(rgba.data(), 4, 2, png));
    const int32_t page = Texture_CreateFromImage(png.data(), png.size(), false);
    ASSERT_NE(GRTexture_Get(Texture_GetDeviceTexture(page)), nullptr);

    // Two 3 x 2 frames trimmed to 2 x 2: the red half one pixel in, the blue half at the left.
    CSprite sprite;
    sprite.frameCount = 2;
    sprite.width = 3;
    sprite.height = 2;
    TexturePageEntry red, blue;
    red.sourceX = 0, red.sourceWidth = 2, red.sourceHeight = 2, red.targetX = 1;
    blue.sourceX = 2, blue.sourceWidth = 2, blue.sourceHeight = 2, blue.targetX = 0;
    for (TexturePageEntry* entry : {&red, &blue}) {
        entry->targetWidth = entry->targetHeight = 2;
        entry->frameWidth = 3;
        entry->frameHeight = 2;
        entry->texture = int16_t(page);
    }
    sprite.pageEntries = {red, blue};
    ASSERT_TRUE(sprite.ReadBitmapsFromTextures());
    ASSERT_EQ(sprite.bitmaps.size(), 2u);
    EXPECT_EQ(sprite.bitmaps[0].GetData(), (std::vector<uint32_t>{0, kRed, kRed, 0, kRed, kRed}));
    EXPECT_EQ(sprite.bitmaps[1].GetData(), (std::vector<uint32_t>{kBlue, kBlue, 0, kBlue, kBlue, 0}));
    EXPECT_TRUE(GRTexture_Get(Texture_GetDeviceTexture(page))->pixels.empty())
        << "the page's pixels were read from the device, not kept beside it";
    GraphicsPass_Begin();
}

}  // namespace
