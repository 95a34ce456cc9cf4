// Texture objects on the GL device: sizes rounded to powers of two, pixels, raw blocks and image
// files drawn back exactly, the 16-bit and block-compressed formats, fills and updates of the
// memory copy, freeing, textures made on demand, and textures made again on a new device.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <string>
#include <vector>

#include "core/core_service_fakes.h"
#include "core/runner_options.h"
#include "graphics/capture.h"
#include "graphics/dds_test_images.h"
#include "graphics/embedded_textures.h"
#include "graphics/images/dxt_encoder.h"
#include "graphics/images/dds_reader.h"
#include "graphics/images/png_decoder.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/graphics_pass.h"
#include "graphics/image_writers.h"
#include "graphics/primitive_batcher.h"
#include "graphics/null/null_graphics_device.h"
#include "graphics/texture_test_kit.h"

namespace {

using pixel_test::Device;
using pixel_test::PixelIs;
using pixel_test::ReadFrame;
using pixel_test::RectIs;
using texture_test::DrawTexels;
using texture_test::DrawTexture;

// Text printed by the code under test, gathered in order of arrival. It lives at file scope
// because the sink is a free function with no access to the fixture, and because the tests below
// that do not use the fixture collect into it too.
std::string g_console;
void CollectConsole(const char* text) { g_console += text; }

class TextureObjectTest : public pixel_test::GlDeviceTest {
protected:
    // The sink goes in before the base fixture starts the device, so g_console may already hold
    // start-up text when a test body begins. A test that compares the whole text has to clear it
    // first.
    void SetUp() override
    {
        g_console.clear();
        TestConsoleSink_Install(CollectConsole);
        pixel_test::GlDeviceTest::SetUp();
    }
    // The device is shut down while the sink is still installed. The two options are globals that
    // outlive a test, so they are put back here rather than at the end of the tests that set them:
    // TearDown also runs after a failed ASSERT has left the body early.
    void TearDown() override
    {
        pixel_test::GlDeviceTest::TearDown();
        g_RunnerOptions.createTexturesOnDemand = false;
        g_RunnerOptions.compressedTextures = false;
        TestConsoleSink_Install(nullptr);
    }
};

// Colours are 32-bit words with alpha in the top byte, then red, green and blue, so 0xFFFF0000 is
// opaque red. Textures, frames and expected values in these tests share this layout.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// A 3 x 2 image of six colours.
const std::vector<uint32_t> kSixColours = {kRed, kGreen, kBlue, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};

// Checks the image as two rows of three with its top left corner at x, y: index 4 is column 4 % 3
// = 1 of row 4 / 3 = 1. It looks at those six pixels and no others, so a test that cares about
// what lies around the image has to check that itself.
void ExpectSixColoursAt(const pixel_test::Frame& frame, int32_t x, int32_t y)
{
    for (int32_t i = 0; i < 6; ++i) EXPECT_TRUE(PixelIs(frame, x + i % 3, y + i / 3, kSixColours[size_t(i)]));
}

// Rounding applies to ordinary textures made at once. 100 x 60 becomes 128 x 64, while on demand,
// or as a render target, it stays 100 x 60. 10000 stops at the 8192 limit instead of reaching
// 16384, and sizes of zero or below become 1.
TEST_F(TextureObjectTest, SizesRoundUpToPowersOfTwoExceptOnDemandAndForRenderTargets)
{
    struct Case {
        int32_t width, height;
        bool onDemand, renderTarget;
        int32_t expectedWidth, expectedHeight;
    } cases[] = {
        {100, 60, false, false, 128, 64}, {100, 60, true, false, 100, 60}, {100, 60, false, true, 100, 60},
        {1, 1, false, false, 1, 1},       {64, 65, false, false, 64, 128}, {10000, 3, false, false, 8192, 4},
        {0, -5, false, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        g_RunnerOptions.createTexturesOnDemand = c.onDemand;
        // Counted anew in every round, so the check below measures what this one creation added,
        // whatever else the device already holds.
        const size_t deviceTextures = Device().TextureCount();
        // Flag value 2 asks for a render target here. Kind 6 is the 32-bit format, the one whose
        // memory copy takes a whole word for each pixel.
        const GRTextureHandle texture = GRTexture_Create(c.width, c.height, c.renderTarget ? 2 : 0, 6);
        const GRTexture* object = GRTexture_Get(texture);
        // The fields are read through this pointer next, so a null must end the test here rather
        // than crash it.
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->width, c.expectedWidth);
        EXPECT_EQ(object->height, c.expectedHeight);
        EXPECT_EQ(object->flags, c.renderTarget ? kTextureDefaultPool : kTextureManagedPool);
        // The memory copy has the rounded size: 128 x 64 gives 8192 words for the 100 x 60
        // request. A render target is drawn into on the device and has no copy in memory.
        EXPECT_EQ(object->pixels.size(), c.renderTarget ? 0 : size_t(c.expectedWidth) * size_t(c.expectedHeight));
        // On demand nothing reaches the device before the first bind.
        EXPECT_EQ(Device().TextureCount(), deviceTextures + (c.onDemand ? 0 : 1));
        GRTexture_Free(texture);
    }
}

// The limit is the smaller of 8192 and what the device reports. With a device that reports nothing
// it is 8192, which makes the rounding results below independent of the graphics card the test
// runs on.
TEST_F(TextureObjectTest, TheSizeLimitIsTheDevicesCappedAt8192)
{
    // Makes sure the GL device does state a limit, so that the next comparison does not rest on
    // the fallback for a silent one.
    EXPECT_GT(Device().MaxTextureSize(), 0);
    EXPECT_EQ(GR_D3D_MaxTextureSize(), std::min(Device().MaxTextureSize(), 8192));
    NullGraphicsDevice silent;
    Graphics_Device.Install(&silent);
    EXPECT_EQ(GR_D3D_MaxTextureSize(), 8192) << "a device that does not say";
    // 8193 and 10000 would both round up to 16384 and are held at 8192, whereas 4097 reaches 8192
    // by ordinary rounding, 4096 being too small for it.
    EXPECT_EQ(Texture_RoundSize(10000), 8192);
    EXPECT_EQ(Texture_RoundSize(8193), 8192);
    EXPECT_EQ(Texture_RoundSize(4097), 8192);
    // The GL device has to be put back before the test ends: the null device is a local and dies
    // with this function, and the fixture still has its own device to tear down.
    Graphics_Device.Install(&Device());
}

// A refused request answers kNoTexture, prints one line and leaves no slot taken. The size cases
// are render targets because an ordinary texture would have its size corrected instead: 0 would
// become 1 and 9000 would become 8192.
TEST_F(TextureObjectTest, RequestsNoDeviceTakesGiveNoTextureAndSaySo)
{
    struct Case {
        const char* name;
        int32_t width, height;
        uint32_t flags;
        int32_t kind;
    } cases[] = {
        {"zero-wide target", 0, 8, 2, 6},   {"negative height", 8, -1, 2, 6},  {"unknown kind", 8, 8, 0, 99},
        {"kind 12", 8, 8, 0, 12},           {"compressed target", 8, 8, 2, 5}, {"target too wide", 9000, 8, 2, 6},
    };
    // Counts the slots in use rather than the length of the list, since a freed slot can stay in
    // the list and be taken again later.
    auto inUse = [] {
        const auto& objects = TextureObjects_State().objects;
        return std::count_if(objects.begin(), objects.end(), [](const GRTexture& o) { return o.inUse; });
    };
    const auto before = inUse();   // the white texture of graphics start-up
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison below is with the whole text, so the message of the case before must be
        // gone.
        g_console.clear();
        EXPECT_EQ(GRTexture_Create(c.width, c.height, c.flags, c.kind), kNoTexture);
        EXPECT_EQ(g_console, "CreateTexture failed - 8876086c\n");
    }
    EXPECT_EQ(inUse(), before);
}

// A 3 x 2 image goes into a 4 x 2 texture, and the info reports the rounded size. Whoever draws
// such a texture must therefore use the image's own width, as the first draw does with 3 x 2
// texels out of 4 x 2, or the padding is drawn as well.
TEST_F(TextureObjectTest, PixelsFillTheTopLeftOfTheRoundedTextureAndDrawExactly)
{
    TextureInfo info;
    const GRTextureHandle texture = GRTexture_CreateFromPixels(kSixColours.data(), 3, 2, &info);
    ASSERT_NE(texture, kNoTexture);
    EXPECT_EQ(info.width, 4);
    EXPECT_EQ(info.height, 2);
    EXPECT_EQ(info.bitsPerPixel, 32);
    EXPECT_EQ(info.levels, 1);
    EXPECT_EQ(info.kind, 6);
    DrawTexels(texture, 5, 7, 3, 2, 4, 2);
    const pixel_test::Frame frame = ReadFrame();
    ExpectSixColoursAt(frame, 5, 7);
    // The image starts at x 5 and is 3 wide, so x 8 is the first pixel beyond it.
    EXPECT_TRUE(PixelIs(frame, 8, 7, 0x00000000)) << "nothing drawn beside the image";
    // The padding column of the texture is clear.
    DrawTexture(texture, 20, 20);
    // This draw takes the whole texture, so its fourth column, the padding, lands on x 20 + 3 =
    // 23. Leftover memory in the padding would show up here.
    EXPECT_TRUE(PixelIs(ReadFrame(), 23, 20, 0x00000000));
}

// Builds a raw image: a 16-byte header holding the four letters, the width at byte 4, the height
// at 8 and the pixel kind at 12, followed by the pixels. The pixels are not checked against the
// width and height, which lets a test build a block that is too short.
std::vector<uint8_t> RawBlock(uint32_t width, uint32_t height, uint32_t pixelKind, const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> block(16, 0);
    // Copies four bytes, so the literal's closing zero stays out of the header.
    std::memcpy(block.data(), "RAW ", 4);
    dds_test::PutU32(block, 4, width);
    dds_test::PutU32(block, 8, height);
    dds_test::PutU32(block, 12, pixelKind);
    block.insert(block.end(), pixels.begin(), pixels.end());
    return block;
}

TEST_F(TextureObjectTest, RawBlocksOfBothPixelKindsDrawTheirColoursAndLeaveTheBlockAlone)
{
    struct Case {
        const char* name;
        uint32_t pixelKind;
        std::vector<uint8_t> pixels;   // two pixels
        int32_t kind;
        int32_t bits;
    } cases[] = {
        {"RGBA bytes", 0, {0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0xFF}, 6, 32},
        // 16-bit words whose four fields, from the lowest bits up, are alpha, red, green and blue:
        // their order is reversed into the device's ARGB.
        {"4-4-4-4 words", 1, {0xFF, 0x00, 0x0F, 0xF0}, 11, 16},
    };
    // In the 4-4-4-4 case the bytes FF 00 form the word 0x00FF: alpha F, red F, green 0, blue 0
    // from the low end, which is opaque red and becomes 0xFF00 when its fields are reversed. The
    // bytes 0F F0 form 0xF00F, opaque blue, which reads the same in both orders.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> block = RawBlock(2, 1, c.pixelKind, c.pixels);
        // Reversing the fields changes the words, so the copy shows that the loader does it in
        // memory of its own and not in the caller's block.
        const std::vector<uint8_t> before = block;
        TextureInfo info;
        const GRTextureHandle texture = GRTexture_CreateFromImage(block.data(), block.size(), &info, 6, false);
        ASSERT_NE(texture, kNoTexture);
        EXPECT_EQ(block, before);
        EXPECT_EQ(info.width, 2);
        EXPECT_EQ(info.height, 1);
        // The texture's kind comes from the block here, not from the 6 passed in: the 16-bit block
        // gives kind 11.
        EXPECT_EQ(GRTexture_Get(texture)->kind, c.kind);
        DrawTexels(texture, 0, 0, 2, 1, 2, 1);
        const pixel_test::Frame frame = ReadFrame();
        EXPECT_TRUE(PixelIs(frame, 0, 0, kRed));
        EXPECT_TRUE(PixelIs(frame, 1, 0, kBlue));
        GRTexture_Free(texture);
    }
}

// The blocks fail for different reasons: pixel kind 2 is not one of the two known ones, 2 x 2
// pixels need 16 bytes where 15 are given, a width of zero describes no image, and the last block
// ends after 7 of the header's 16 bytes.
TEST_F(TextureObjectTest, RawBlocksOfAnotherPixelKindOrShortOfPixelsGiveNoTexture)
{
    const std::vector<uint8_t> cases[] = {
        RawBlock(1, 1, 2, {0, 0, 0, 0}),
        RawBlock(2, 2, 0, std::vector<uint8_t>(15)),
        RawBlock(0, 2, 0, {}),
        std::vector<uint8_t>{'R', 'A', 'W', ' ', 1, 0, 0},
    };
    for (const std::vector<uint8_t>& block : cases)
        EXPECT_EQ(GRTexture_CreateFromImage(block.data(), block.size(), nullptr, 6, false), kNoTexture);
}

// Writes the six colours as an RGBA file. The shifts turn a word with alpha on top into bytes with
// alpha last, so 0xFF00FF00 becomes 00 FF 00 FF. Many tests below start from this file because its
// pixels are known exactly.
std::vector<uint8_t> SixColourPng()
{
    PngSpec spec;
    spec.width = 3;
    spec.height = 2;
    spec.colourType = 6;   // RGBA
    for (uint32_t pixel : kSixColours)
        spec.samples.insert(spec.samples.end(), {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel), uint8_t(pixel >> 24)});
    return WritePng(spec);
}

// The same picture through a palette: the raster holds the indices 0 to 5 into the colour table.
// The table is filled up with two blacks to eight entries because a GIF colour table has a power
// of two as its length.
std::vector<uint8_t> SixColourGif()
{
    GifSpec spec;
    spec.screenWidth = spec.width = 3;
    spec.screenHeight = spec.height = 2;
    spec.globalRgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0, 0, 255, 255, 255, 0, 255, 0, 0, 0, 0, 0, 0};
    spec.raster = {0, 1, 2, 3, 4, 5};
    return WriteGif(spec);
}

// Unlike textures made from bare pixels, those made from image files keep the file's size: the
// info says 3 x 2 with no rounding to 4. They can therefore be drawn whole, without leaving out
// any padding.
TEST_F(TextureObjectTest, ImageFilesDrawAtTheirOwnSize)
{
    const std::vector<uint8_t> grey = WriteJpeg(3, 2, 1, std::vector<uint8_t>(6, 0x80));
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        bool sixColours;
    } cases[] = {
        {"PNG", SixColourPng(), true},
        {"GIF", SixColourGif(), true},
        {"JPEG", grey, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextureInfo info;
        const GRTextureHandle texture = GRTexture_CreateFromImage(c.file.data(), c.file.size(), &info, 6, false);
        ASSERT_NE(texture, kNoTexture);
        EXPECT_EQ(info.width, 3);
        EXPECT_EQ(info.height, 2);
        // The frame is wiped between the cases, since they draw to the same place and the pixels
        // of the PNG would otherwise let the GIF pass.
        GR_D3D_Clear(0, 1.0f, 0, 1);
        DrawTexture(texture, 1, 1);
        const pixel_test::Frame frame = ReadFrame();
        if (c.sixColours) ExpectSixColoursAt(frame, 1, 1);
        else EXPECT_TRUE(RectIs(frame, 1, 1, 4, 3, 0xFF808080)) << "grey within JPEG's step";
        GRTexture_Free(texture);
    }
}

// Bytes in no known format and a null pointer are refused at creation in both modes. A PNG cut in
// half is refused at creation as well, unlike a PNG whose chunks are complete but whose pixel data
// is bad, which does get a handle further down.
TEST_F(TextureObjectTest, DataThatIsNoImageGivesNoTexture)
{
    std::vector<uint8_t> truncated = SixColourPng();
    truncated.resize(truncated.size() / 2);
    const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    for (bool onDemand : {false, true}) {
        g_RunnerOptions.createTexturesOnDemand = onDemand;
        EXPECT_EQ(GRTexture_CreateFromImage(text.data(), text.size(), nullptr, 6, false), kNoTexture);
        // The length is deliberately not zero, so the pointer itself has to be looked at.
        EXPECT_EQ(GRTexture_CreateFromImage(nullptr, 10, nullptr, 6, false), kNoTexture);
    }
    g_RunnerOptions.createTexturesOnDemand = false;
    EXPECT_EQ(GRTexture_CreateFromImage(truncated.data(), truncated.size(), nullptr, 6, false), kNoTexture);
}

// The pixels are handed over in the format of the texture's kind. Pure red is 0xFF00 with four
// bits to a field, 0xF800 in 5-6-5, and 0xFC00 in 1-5-5-5, where the top bit is alpha and the next
// five are red. A field with every bit set widens to exactly 255, so no tolerance is needed.
TEST_F(TextureObjectTest, SixteenBitFormatsDrawTheirColours)
{
    struct Case {
        const char* name;
        int32_t kind;
        uint16_t red, blue;
        int tolerance;
    } cases[] = {
        {"ARGB 4-4-4-4", 11, 0xFF00, 0xF00F, 0},
        {"device ARGB 4-4-4-4", 26, 0xFF00, 0xF00F, 0},
        {"RGB 5-6-5", 23, 0xF800, 0x001F, 0},
        {"ARGB 1-5-5-5", 25, 0xFC00, 0x801F, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GRTextureHandle texture = GRTexture_Create(2, 1, 0, c.kind);
        ASSERT_NE(texture, kNoTexture);
        const uint16_t words[2] = {c.red, c.blue};
        EXPECT_TRUE(GRTexture_FillPixels(texture, 0, 2, 1, reinterpret_cast<const uint8_t*>(words)));
        // The memory copy is stored in 32-bit words whatever the format, so a 16-bit texture has
        // half as many words as pixels.
        EXPECT_EQ(GRTexture_Get(texture)->pixels.size(), 1u) << "two 16-bit pixels in one word";
        DrawTexels(texture, 0, 0, 2, 1, 2, 1);
        const pixel_test::Frame frame = ReadFrame();
        EXPECT_TRUE(PixelIs(frame, 0, 0, kRed, c.tolerance));
        EXPECT_TRUE(PixelIs(frame, 1, 0, kBlue, c.tolerance));
        GRTexture_Free(texture);
    }
}

// One block is sent in three formats, and the drawn result has to be the same whether the device
// keeps blocks or has them decoded. The expected texture format is therefore chosen by asking the
// device, while the expected pixels do not depend on it.
TEST_F(TextureObjectTest, DdsImagesDrawTheirBlocksWhetherKeptCompressedOrDecoded)
{
    // The indices split the 4 x 4 block into quarters: index 0 top left, 1 top right, 2 bottom
    // left and 3 bottom right. With the end colours red and blue, index 2 is two thirds red and
    // one third blue, 0xAA0055, and index 3 is the reverse, 0x5500AA.
    constexpr uint8_t kHalves[16] = {0, 0, 1, 1, 0, 0, 1, 1, 2, 2, 3, 3, 2, 2, 3, 3};
    const std::vector<uint8_t> colours = dds_test::ColourBlock(0xF800, 0x001F, kHalves);
    // Every pixel takes alpha index 0, the first end value, which the DXT5 case sets to 255. The
    // DXT3 case gets its opaque pixels from eight bytes of FF instead, four bits of alpha for each
    // pixel.
    constexpr uint8_t kOpaque[16] = {};
    struct Case {
        const char* code;
        TextureFormat format;
        std::vector<uint8_t> block;
    } cases[] = {
        {"DXT1", TextureFormat::Dxt1, colours},
        {"DXT3", TextureFormat::Dxt3, dds_test::Join(std::vector<uint8_t>(8, 0xFF), colours)},
        {"DXT5", TextureFormat::Dxt5, dds_test::Join(dds_test::AlphaBlock(255, 0, kOpaque), colours)},
    };
    NullGraphicsDevice decodingDevice;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const std::vector<uint8_t> file = dds_test::Dds(c.code, 4, 4, 1, c.block);
        TextureInfo info;
        const GRTextureHandle texture = GRTexture_CreateFromImage(file.data(), file.size(), &info, 0, true);
        ASSERT_NE(texture, kNoTexture);
        EXPECT_EQ(info.width, 4);
        EXPECT_EQ(info.kind, 0);
        EXPECT_EQ(GRTexture_Get(texture)->format, Device().TakesCompressedTextures() ? c.format : TextureFormat::Argb8888);
        DrawTexture(texture, 2, 2);
        const pixel_test::Frame frame = ReadFrame();
        // The image is drawn at 2, 2, so its quarters begin at columns 2 and 4 and at rows 2 and
        // 4. The lower two hold mixed colours, where decoders may round the thirds differently,
        // hence the tolerance of 1 on them.
        EXPECT_TRUE(RectIs(frame, 2, 2, 4, 4, kRed));
        EXPECT_TRUE(RectIs(frame, 4, 2, 6, 4, kBlue));
        EXPECT_TRUE(PixelIs(frame, 2, 4, 0xFFAA0055, 1));
        EXPECT_TRUE(PixelIs(frame, 5, 5, 0xFF5500AA, 1));
        GRTexture_Free(texture);
    }
}

// A device that keeps no compressed textures gets them decoded.
class NoCompressionDevice final : public NullGraphicsDevice {
public:
    bool TakesCompressedTextures() const override { return false; }
};

// A PNG whose chunks are whole but whose pixel data is damaged: only decoding it finds that out.
std::vector<uint8_t> PngWithDamagedPixels()
{
    std::vector<uint8_t> png = SixColourPng();
    const auto idat = std::search(png.begin(), png.end(), std::begin("IDAT"), std::end("IDAT") - 1);
    // Steps over the four letters of the chunk's name and flips bits in up to eight bytes of its
    // data. The chunk's length is left as it was, so walking from chunk to chunk still works and
    // the damage shows up when the pixels are unpacked.
    for (auto byte = idat + 4; byte < idat + 12 && byte < png.end(); ++byte) *byte ^= 0x5A;
    return png;
}

// A device that shows no pixels still gets a texture of the right size, but the cost of decoding
// is saved. The damaged PNG makes this visible: if it were decoded anywhere along the way, the
// console would say so. This test runs without the fixture, so it installs the sink and the device
// itself.
TEST(TextureObjectsOnADeviceWithoutPixels, ImagesAreNotDecodedForIt)
{
    TestConsoleSink_Install(CollectConsole);
    NullGraphicsDevice device;
    Graphics_Device.Install(&device);
    device.Init(DevicePresentation{});
    const std::vector<uint8_t> png = PngWithDamagedPixels();
    for (bool onDemand : {false, true}) {
        SCOPED_TRACE(onDemand ? "on demand" : "at once");
        g_RunnerOptions.createTexturesOnDemand = onDemand;
        g_console.clear();
        TextureInfo info;
        const GRTextureHandle texture = GRTexture_CreateFromImage(png.data(), png.size(), &info, 6, false);
        ASSERT_NE(texture, kNoTexture);
        EXPECT_EQ(info.width, 3);
        // Taken after creation and before the bind, so the one extra texture below is the bind's
        // doing in both modes.
        const int32_t deviceTextures = device.TextureCount();
        GR_D3D_SetTexture(0, texture);
        EXPECT_EQ(device.TextureCount(), deviceTextures + 1) << "the texture is made, at the image's size";
        EXPECT_EQ(GRTexture_Get(texture)->width, 3);
        EXPECT_EQ(GRTexture_Get(texture)->height, 2);
        // The texture still holds the compressed file, byte for byte.
        EXPECT_EQ(GRTexture_Get(texture)->source, png) << "and its image is still to be decoded";
        EXPECT_TRUE(g_console.empty()) << g_console;
        // Decoding the image is what would have said it is damaged.
        EXPECT_FALSE(Png_Decode(png.data(), png.size()).Ok());
        // Shows that the silence checked above means something: decoding these very bytes does
        // print the message, and the sink does catch it.
        EXPECT_NE(g_console.find("ReadPNG :: a PNG error occured"), std::string::npos);
        GRTexture_Free(texture);
    }
    g_RunnerOptions.createTexturesOnDemand = false;
    GraphicsPass_Begin();
    // The device is a local of this test, so the global must stop pointing to it before the
    // function returns.
    Graphics_Device.Install(nullptr);
    TestConsoleSink_Install(nullptr);
}

// The handle is given out before the damage is known, because creation does not decode the pixels.
// The first use finds it out and prints the message. Later uses must remember the failure, or a
// texture drawn in every frame would decode and complain in every frame.
TEST_F(TextureObjectTest, AnImageThatDoesNotDecodeAtItsFirstUseSaysSoOnceAndGetsNoTexture)
{
    const std::vector<uint8_t> png = PngWithDamagedPixels();
    for (bool onDemand : {false, true}) {
        SCOPED_TRACE(onDemand ? "on demand" : "at once");
        g_RunnerOptions.createTexturesOnDemand = onDemand;
        g_console.clear();
        const GRTextureHandle texture = GRTexture_CreateFromImage(png.data(), png.size(), nullptr, 6, false);
        ASSERT_NE(texture, kNoTexture);
        const size_t deviceTextures = Device().TextureCount();
        // Two uses, each made of a bind and a read, give four chances to decode the image again.
        // One message is allowed in total.
        for (int use = 0; use < 2; ++use) {
            GR_D3D_SetTexture(0, texture);
            EXPECT_TRUE(GRTexture_ReadPixels(texture, 0, 0, 1, 1).empty());
        }
        EXPECT_EQ(Device().TextureCount(), deviceTextures);
        EXPECT_EQ(GRTexture_Get(texture)->deviceTexture, 0u);
        size_t said = 0;
        // Counts the occurrences, since a single find could not tell one message from four. Each
        // search starts one character after the last hit.
        for (size_t at = g_console.find("ReadPNG :: a PNG error occured"); at != std::string::npos;
             at = g_console.find("ReadPNG :: a PNG error occured", at + 1))
            ++said;
        EXPECT_EQ(said, 1u) << g_console;
        // The upload step must not add a complaint of its own to that of the decoder: the failure
        // is reported once, where it arose.
        EXPECT_EQ(g_console.find("SetupD3DTexture failed"), std::string::npos) << g_console;
        GRTexture_Free(texture);
    }
}

// The first row uses the indices 0 to 3 in turn, so its four pixels show the whole palette of the
// block. The mixed colours are worked out from red and blue: 2 x 255 / 3 = 170 = AA, and 255 / 3 =
// 85 = 55.
TEST(TextureObjectsWithoutCompression, BlockImagesAreDecodedIntoTheMemoryCopy)
{
    NoCompressionDevice device;
    Graphics_Device.Install(&device);
    device.Init(DevicePresentation{});
    constexpr uint8_t kIndices[16] = {0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<uint8_t> file = dds_test::Dds("DXT1", 4, 4, 1, dds_test::ColourBlock(0xF800, 0x001F, kIndices));
    const GRTextureHandle texture = GRTexture_CreateFromImage(file.data(), file.size(), nullptr, 0, false);
    const GRTexture* object = GRTexture_Get(texture);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->format, TextureFormat::Argb8888);
    // One word for each of the 4 x 4 pixels. A block kept compressed would take 8 bytes, which is
    // 2 words.
    ASSERT_EQ(object->pixels.size(), 16u);
    uint32_t firstRow[4];
    std::memcpy(firstRow, object->pixels.data(), sizeof(firstRow));
    EXPECT_EQ(firstRow[0], 0xFFFF0000u);
    EXPECT_EQ(firstRow[1], 0xFF0000FFu);
    EXPECT_EQ(firstRow[2], 0xFFAA0055u);
    EXPECT_EQ(firstRow[3], 0xFF5500AAu);
    GraphicsPass_Begin();
    Graphics_Device.Install(nullptr);
}

// Writing through GRTexture_Pixels changes the memory copy and nothing on the device.
// GRTexture_UpdateRect, given left, top, width and height, sends a part of it on. What was not
// sent still shows the old green, although the memory copy is red throughout.
TEST_F(TextureObjectTest, UpdateRectSendsOnlyItsRectangleOfTheMemoryCopy)
{
    const std::vector<uint32_t> green(16, kGreen);
    const GRTextureHandle texture = GRTexture_CreateFromPixels(green.data(), 4, 4, nullptr);
    ASSERT_NE(texture, kNoTexture);
    uint8_t* copy = GRTexture_Pixels(texture);
    ASSERT_NE(copy, nullptr);
    // The copy is handed out as bytes, so a pixel starts at 4 times its index.
    for (size_t i = 0; i < 16; ++i) std::memcpy(copy + 4 * i, &kRed, 4);
    // Covers columns 1 and 2 of rows 1 and 2. The clipped call after it spans x -10 to 0 and y 3
    // to 12, of which one pixel, 0, 3, lies inside the texture.
    EXPECT_TRUE(GRTexture_UpdateRect(texture, 1, 1, 2, 2));
    // A rectangle reaching outside is clipped to the texture; an empty one sends nothing.
    EXPECT_TRUE(GRTexture_UpdateRect(texture, -10, 3, 11, 10));
    // A width of zero still counts as success: there was nothing to do, and nothing failed.
    EXPECT_TRUE(GRTexture_UpdateRect(texture, 2, 2, 0, 5));
    DrawTexture(texture, 0, 0);
    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(RectIs(frame, 1, 1, 3, 3, kRed));
    EXPECT_TRUE(PixelIs(frame, 0, 3, kRed));
    // These greens lie right beside the two rectangles sent: 1, 3 next to the clipped one and
    // below the first, and 3, 2 to the right of the first. A rectangle sent one pixel too large
    // would turn one of them red.
    EXPECT_TRUE(PixelIs(frame, 1, 3, kGreen));
    EXPECT_TRUE(PixelIs(frame, 0, 0, kGreen));
    EXPECT_TRUE(PixelIs(frame, 3, 2, kGreen));

    const GRTextureHandle target = GRTexture_Create(4, 4, 2, 6);
    EXPECT_FALSE(GRTexture_UpdateRect(target, 0, 0, 4, 4)) << "a render target has no memory copy";
}

// The source is 3 pixels wide and the texture 2, so rows must be read 3 apart and cut to 2. Were
// they read 2 apart, the green of pixels[3] would land on 1, 1 instead of 0, 1, and the checks
// below would fail.
TEST_F(TextureObjectTest, AFillLargerThanTheTextureKeepsWhatFits)
{
    const GRTextureHandle texture = GRTexture_Create(2, 2, 0, 6);
    std::vector<uint32_t> pixels(3 * 3, kBlue);
    pixels[1] = kRed;   // row 0, column 1
    pixels[3] = kGreen; // row 1, column 0
    EXPECT_TRUE(GRTexture_FillPixels(texture, 0, 3, 3, reinterpret_cast<const uint8_t*>(pixels.data())));
    DrawTexture(texture, 0, 0);
    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(PixelIs(frame, 0, 0, kBlue));
    EXPECT_TRUE(PixelIs(frame, 1, 0, kRed));
    EXPECT_TRUE(PixelIs(frame, 0, 1, kGreen));
    EXPECT_TRUE(PixelIs(frame, 1, 1, kBlue));
    // The texture has a single level, numbered 0, so level 1 is refused even though the pixels
    // would fit.
    EXPECT_FALSE(GRTexture_FillPixels(texture, 1, 1, 1, reinterpret_cast<const uint8_t*>(pixels.data())))
        << "a level the texture does not have";
    EXPECT_FALSE(GRTexture_FillPixels(kNoTexture, 0, 1, 1, reinterpret_cast<const uint8_t*>(pixels.data())));
}

// After a free the handle names nothing, but its value comes back with the next texture that takes
// the slot. A holder that kept the old handle would then be using someone else's texture, so
// handles must be dropped when the texture is freed.
TEST_F(TextureObjectTest, AFreedHandleNamesNothingAndItsSlotIsTakenAgain)
{
    const GRTextureHandle first = GRTexture_CreateFromPixels(kSixColours.data(), 3, 2, nullptr);
    const GRTextureHandle second = GRTexture_CreateFromPixels(kSixColours.data(), 3, 2, nullptr);
    ASSERT_NE(first, second);
    const size_t deviceTextures = Device().TextureCount();
    // Bound before it is freed, so that the free also has to take it off stage 0. A stage left
    // pointing to a deleted device texture would break the next draw.
    GR_D3D_SetTexture(0, first);
    GRTexture_Free(first);
    EXPECT_EQ(GRTexture_Get(first), nullptr);
    EXPECT_EQ(Device().TextureCount(), deviceTextures - 1);
    EXPECT_EQ(Device().BoundTexture(0), 0u);
    // The second free must leave the slot in a state from which it can be handed out once, as the
    // next creation shows.
    GRTexture_Free(first);   // twice: nothing
    EXPECT_EQ(GRTexture_CreateFromPixels(kSixColours.data(), 3, 2, nullptr), first);
    EXPECT_NE(GRTexture_Get(second), nullptr);
}

// Follows one texture through its life in this mode: the handle and the size at creation, the
// device texture at the first draw, none after a flush, and a new one at the next draw. The device
// textures are counted relative to a start value, as the device may hold others.
TEST_F(TextureObjectTest, OnDemandATextureReachesTheDeviceAtItsFirstBindAndAFlushLetsItGo)
{
    g_RunnerOptions.createTexturesOnDemand = true;
    const std::vector<uint8_t> png = SixColourPng();
    TextureInfo info;
    const GRTextureHandle texture = GRTexture_CreateFromImage(png.data(), png.size(), &info, 6, false);
    ASSERT_NE(texture, kNoTexture);
    EXPECT_EQ(info.width, 3) << "the size comes from the header";
    const size_t deviceTextures = Device().TextureCount();
    EXPECT_EQ(GRTexture_Get(texture)->deviceTexture, 0u);
    DrawTexture(texture, 0, 0);
    EXPECT_EQ(Device().TextureCount(), deviceTextures + 1);
    ExpectSixColoursAt(ReadFrame(), 0, 0);
    // The flush gives up the device texture but not the handle or the image, which is what the
    // draw below makes it from again.
    GRTexture_Flush(texture);
    EXPECT_EQ(Device().TextureCount(), deviceTextures);
    GR_D3D_Clear(0, 1.0f, 0, 1);
    DrawTexture(texture, 10, 10);
    ExpectSixColoursAt(ReadFrame(), 10, 10);
    // The draw above has already made the texture again, so the prefetch finds it there and must
    // not make a second one.
    GRTexture_Prefetch(texture);
    EXPECT_EQ(Device().TextureCount(), deviceTextures + 1);
}

// The scale acts on images in on-demand mode and is ignored otherwise: the last case asks for 2
// and stays 4 x 2. Scale 4 is expected to give 2 x 1, the same as scale 2, rather than 1 x 1.
TEST_F(TextureObjectTest, OnDemandTheGlobalScaleReducesImagesWithABoxFilter)
{
    // A 4 x 2 RGB image: two 2 x 2 blocks, each averaging to one pixel at scale 2.
    PngSpec spec;
    spec.width = 4;
    spec.height = 2;
    spec.colourType = 2;
    spec.samples = {200, 0, 0, 100, 0, 0, 0, 0, 40, 0, 0, 40,
                    0, 0, 0, 100, 0, 0, 0, 0, 40, 0, 0, 40};
    const std::vector<uint8_t> png = WritePng(spec);
    struct Case {
        bool onDemand;
        int32_t scale;
        int32_t width, height;
    } cases[] = {{true, 2, 2, 1}, {true, 4, 2, 1}, {true, 1, 4, 2}, {false, 2, 4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "on demand " << c.onDemand << ", scale " << c.scale);
        g_RunnerOptions.createTexturesOnDemand = c.onDemand;
        Texture_SetGlobalScale(c.scale);
        TextureInfo info;
        const GRTextureHandle texture = GRTexture_CreateFromImage(png.data(), png.size(), &info, 6, false);
        ASSERT_NE(texture, kNoTexture);
        EXPECT_EQ(info.width, c.width) << "the size before the image is decoded";
        EXPECT_EQ(info.height, c.height);
        // Forces the image to be decoded and reduced. The size worked out beforehand and reported
        // in the info must agree with the real one, since callers lay out their drawing by it.
        GRTexture_EnsureCreated(texture);
        const GRTexture* object = GRTexture_Get(texture);
        EXPECT_EQ(object->width, c.width);
        EXPECT_EQ(object->height, c.height);
        if (c.width == 2) {
            // Both texels in one read. The red average is 100, hex 64, and the blue one 40, hex
            // 28. The file has no alpha, so the result is opaque.
            const std::vector<uint32_t> texels = GRTexture_ReadPixels(texture, 0, 0, 2, 1);
            ASSERT_EQ(texels.size(), 2u);
            EXPECT_EQ(texels[0], 0xFF640000u) << "(200 + 100 + 0 + 100) / 4 red";
            EXPECT_EQ(texels[1], 0xFF000028u) << "(40 x 4) / 4 blue";
            DrawTexture(texture, 0, 0);
            EXPECT_TRUE(PixelIs(ReadFrame(), 0, 0, 0xFF640000));
        }
        GRTexture_Free(texture);
    }
    // The scale is global and the fixture does not put it back, so the test returns it to 1 for
    // those that follow.
    Texture_SetGlobalScale(1);
}

// A PNG keeps its file as the source of its pixels and puts off decoding to the first use, even
// with the on-demand option off. Once the device has the pixels the memory copy is dropped, and
// the file is enough to make the texture again on a new device.
TEST_F(TextureObjectTest, AWholePngIsDecodedAtItsFirstUseAndItsPixelsAreNotKeptOnceTheDeviceHasThem)
{
    const std::vector<uint8_t> png = SixColourPng();
    std::vector<uint8_t> followed = png;
    // Adds 100 bytes behind the image. The loader must find where the PNG ends by itself, and the
    // comparison of the kept source with the bare file shows that it does.
    followed.resize(png.size() + 100, 0xAB);   // what follows an image in the game data is not its own
    TextureInfo info;
    const size_t deviceTextures = Device().TextureCount();
    const GRTextureHandle texture = GRTexture_CreateFromImage(followed.data(), followed.size(), &info, 6, false);
    ASSERT_NE(texture, kNoTexture);
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.height, 2);
    EXPECT_EQ(info.bitsPerPixel, 32);
    EXPECT_EQ(Device().TextureCount(), deviceTextures) << "nothing reaches the device before the texture is used";
    EXPECT_EQ(GRTexture_Get(texture)->source, png);

    DrawTexture(texture, 0, 0);
    ExpectSixColoursAt(ReadFrame(), 0, 0);
    EXPECT_EQ(Device().TextureCount(), deviceTextures + 1);
    EXPECT_TRUE(GRTexture_Get(texture)->pixels.empty()) << "the decoded pixels went once the device had them";
    // Reading pixels still works with the memory copy gone, so callers need not know whether one
    // is held.
    EXPECT_EQ(GRTexture_ReadPixels(texture, 0, 0, 3, 2), kSixColours);

    // A new device: the texture is made again from its image.
    Device().Quit();
    // Drawing needs a device, so a failed start ends the test here.
    ASSERT_TRUE(GR_D3D_Init(kWidth, kHeight, 0));
    ASSERT_TRUE(Device().BeginFrame());
    DrawTexture(texture, 5, 5);
    ExpectSixColoursAt(ReadFrame(), 5, 5);
    // The image has been decoded more than once by now, and none of those passes may have
    // complained.
    EXPECT_EQ(g_console.find("PNG"), std::string::npos) << g_console;
}

// Decoding in strips needs little memory at a time but must give the same pixels as decoding the
// whole image. The whole decode is therefore the reference for both files, in both modes.
TEST_F(TextureObjectTest, AWholePngReachesTheDeviceAStripOfRowsAtATimeWithTheWholeDecodesPixels)
{
    // 5 x 11: strips of 2 rows leave one row for the last strip.
    PngSpec spec{5, 11, 6, 8, false, {}, {}, {}};
    // Opaque pixels whose colours wrap around in a byte and hardly repeat, so rows that were
    // swapped, shifted or sent twice would not go unnoticed.
    for (int i = 0; i < 5 * 11 * 4; ++i) spec.samples.push_back(uint8_t(i % 4 == 3 ? 255 : i * 41 + i / 7));
    const std::vector<uint8_t> plain = WritePng(spec);
    spec.interlaced = true;
    const std::vector<uint8_t> interlaced = WritePng(spec);
    const DecodedImage expected = Png_Decode(plain.data(), plain.size());
    ASSERT_TRUE(expected.Ok());
    // A limit of 11 pixels holds two whole rows of 5, with one pixel to spare. The 11 rows then go
    // as five strips of two and a last one of one.
    TextureObjects_State().stripPixels = 2 * 5 + 1;
    for (bool onDemand : {false, true}) {
        g_RunnerOptions.createTexturesOnDemand = onDemand;
        for (const std::vector<uint8_t>* file : {&plain, &interlaced}) {
            const bool inStrips = file == &plain;
            SCOPED_TRACE(testing::Message() << (onDemand ? "on demand, " : "at once, ") << (inStrips ? "plain" : "interlaced"));
            // The strip block is shared between textures and keeps its size after use. Emptied
            // here, it tells afterwards whether this texture went through it.
            TextureObjects_State().strip.clear();
            const GRTextureHandle texture = GRTexture_CreateFromImage(file->data(), file->size(), nullptr, 6, false);
            ASSERT_NE(texture, kNoTexture);
            GR_D3D_SetTexture(0, texture);
            EXPECT_EQ(GRTexture_ReadPixels(texture, 0, 0, 5, 11), expected.pixels);
            // Empty pixels together with copyInSource is the state of a texture whose contents can
            // be had from its image at any time.
            EXPECT_TRUE(GRTexture_Get(texture)->pixels.empty());
            EXPECT_TRUE(GRTexture_Get(texture)->copyInSource);
            // The rows went through the strip block, which held two rows, unless the image had to be
            // decoded whole (an interlaced image completes its rows only in its last pass).
            EXPECT_EQ(TextureObjects_State().strip.size(), inStrips ? 2u * 5u : 0u);
            GRTexture_Free(texture);
        }
    }
    EXPECT_EQ(g_console.find("PNG"), std::string::npos) << g_console;
}

// An image kept in place is not copied: its texture points into the caller's bytes. The caller
// must keep them unchanged until it has called GRTexture_CopyImagesWithin for their range, which
// gives the textures inside it copies of their own.
TEST_F(TextureObjectTest, ImagesKeptInPlaceAreReadWhereTheyLieUntilTheirBytesAreAboutToGo)
{
    std::vector<uint8_t> container = SixColourPng();
    const std::vector<uint8_t> elsewhere = SixColourPng();
    for (bool onDemand : {false, true}) {
        SCOPED_TRACE(onDemand ? "on demand" : "at once");
        g_RunnerOptions.createTexturesOnDemand = onDemand;
        // Filled again in each round, because the round before ended by freeing these bytes.
        container = SixColourPng();
        const GRTextureHandle kept = GRTexture_CreateFromImage(container.data(), container.size(), nullptr, 6, false,
                                                               ImageKeeping::InPlace);
        const GRTextureHandle copied = GRTexture_CreateFromImage(container.data(), container.size(), nullptr, 6, false);
        const GRTextureHandle keptElsewhere = GRTexture_CreateFromImage(elsewhere.data(), elsewhere.size(), nullptr, 6,
                                                                        false, ImageKeeping::InPlace);
        ASSERT_NE(kept, kNoTexture);
        // Compares addresses rather than contents: the contents are the same whether or not a copy
        // was made.
        EXPECT_EQ(GRTexture_Get(kept)->source.data(), container.data());
        EXPECT_NE(GRTexture_Get(copied)->source.data(), container.data());
        EXPECT_EQ(GRTexture_Get(keptElsewhere)->source.data(), elsewhere.data());

        // From here on nothing may point into the container. The order matters: after the bytes
        // are overwritten there would be nothing left to copy.
        GRTexture_CopyImagesWithin(container.data(), container.size());
        EXPECT_NE(GRTexture_Get(kept)->source.data(), container.data());
        EXPECT_EQ(GRTexture_Get(kept)->source, SixColourPng());
        EXPECT_EQ(GRTexture_Get(keptElsewhere)->source.data(), elsewhere.data()) << "images outside the bytes stay";
        // The bytes go: overwritten, then freed (AddressSanitizer sees any read of them).
        std::fill(container.begin(), container.end(), uint8_t(0xAA));
        // Swapping with an empty vector gives the memory back. A clear would keep it allocated,
        // and a late read would go unseen.
        std::vector<uint8_t>().swap(container);
        // None of the three has been used yet, so the first draw decodes from whatever source the
        // texture now holds. This is where a pointer left in the container would be read.
        for (GRTextureHandle texture : {kept, copied, keptElsewhere}) {
            DrawTexture(texture, 0, 0);
            ExpectSixColoursAt(ReadFrame(), 0, 0);
            GRTexture_Free(texture);
        }
    }
    EXPECT_EQ(g_console.find("PNG"), std::string::npos) << g_console;
}

// Once something is written into the texture, its image file no longer describes it. The memory
// copy then has to stay, or a new device would get the old picture back. The test makes the device
// twice for each way of writing and looks at the written pixel both times.
TEST_F(TextureObjectTest, PixelsWrittenIntoATextureOfAnImageOutliveTheImage)
{
    const std::vector<uint8_t> png = SixColourPng();
    struct Case {
        const char* name;
        bool drawnFirst;   // the device holds the texture before the write
        bool writesAll;
        void (*write)(GRTextureHandle texture);
    } cases[] = {
        {"through the memory copy, before any use", false, false,
         [](GRTextureHandle texture) {
             uint8_t* copy = GRTexture_Pixels(texture);
             ASSERT_NE(copy, nullptr);
             uint32_t words[6];
             // Six words are the whole texture, since an image file keeps its width of 3 without
             // padding. Pixel 1, 1 is therefore word 1 x 3 + 1 = 4, at byte 4 x 4.
             std::memcpy(words, copy, sizeof(words));
             EXPECT_EQ(std::vector<uint32_t>(words, words + 6), kSixColours) << "the copy holds the image";
             std::memcpy(copy + 4 * 4, &kWhite, 4);   // row 1, column 1
             EXPECT_TRUE(GRTexture_UpdateRect(texture, 1, 1, 1, 1));
         }},
        {"through the memory copy, after a use", true, false,
         [](GRTextureHandle texture) {
             // The first draw has already let the memory copy go, so this call has to bring it
             // back, with the image in it, before the pointer can be handed out.
             uint8_t* copy = GRTexture_Pixels(texture);
             ASSERT_NE(copy, nullptr);
             std::memcpy(copy + 4 * 4, &kWhite, 4);
             EXPECT_TRUE(GRTexture_UpdateRect(texture, 1, 1, 1, 1));
         }},
        {"written as a block", true, false, [](GRTextureHandle texture) { GRTexture_WritePixels(&kWhite, texture, 1, 1, 1, 1); }},
        {"filled", true, true,
         [](GRTextureHandle texture) {
             const std::vector<uint32_t> white(6, kWhite);
             EXPECT_TRUE(GRTexture_FillPixels(texture, 0, 3, 2, reinterpret_cast<const uint8_t*>(white.data())));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GRTextureHandle texture = GRTexture_CreateFromImage(png.data(), png.size(), nullptr, 6, false);
        ASSERT_NE(texture, kNoTexture);
        // A texture used before the write has its pixels on the device and none in memory; an
        // unused one has not even been decoded. Writing has to cope with both states.
        if (c.drawnFirst) DrawTexture(texture, 0, 0);
        c.write(texture);
        DrawTexture(texture, 0, 0);
        // First the write has to show on the device as it stands, before that device is thrown
        // away.
        EXPECT_TRUE(PixelIs(ReadFrame(), 1, 1, kWhite));
        Device().Quit();
        ASSERT_TRUE(GR_D3D_Init(kWidth, kHeight, 0));
        ASSERT_TRUE(Device().BeginFrame());
        DrawTexture(texture, 0, 0);
        const pixel_test::Frame frame = ReadFrame();
        EXPECT_TRUE(PixelIs(frame, 1, 1, kWhite)) << "the texture made again shows what was written";
        // The pixel beside the written one tells whether the rest of the image was kept: still red
        // after a write to a single pixel, white when the whole texture was filled.
        EXPECT_TRUE(PixelIs(frame, 0, 0, c.writesAll ? kWhite : kRed));
        GRTexture_Free(texture);
    }
}

// With the option on, a decoded image is packed into DXT5 before it is stored. Each 4 x 4 block of
// this picture has one colour and one alpha value, so packing loses nothing and the result can be
// compared exactly.
TEST_F(TextureObjectTest, CompressedTexturesKeepDecodedImagesAsDxt5)
{
    // 8 x 4: a red block and a half-transparent blue one, which DXT5 holds exactly.
    PngSpec spec;
    spec.width = 8;
    spec.height = 4;
    spec.colourType = 6;
    for (int32_t i = 0; i < 32; ++i)
        spec.samples.insert(spec.samples.end(), i % 8 < 4 ? std::initializer_list<uint8_t>{255, 0, 0, 255}
                                                         : std::initializer_list<uint8_t>{0, 0, 255, 128});
    const std::vector<uint8_t> png = WritePng(spec);
    for (bool onDemand : {false, true}) {
        SCOPED_TRACE(onDemand ? "on demand" : "at once");
        g_RunnerOptions.createTexturesOnDemand = onDemand;
        g_RunnerOptions.compressedTextures = true;
        const GRTextureHandle texture = GRTexture_CreateFromImage(png.data(), png.size(), nullptr, 6, false);
        ASSERT_NE(texture, kNoTexture);
        GRTexture_EnsureCreated(texture);   // on demand the image is decoded here
        // The option may go off only after the call above: packing happens when the image is
        // decoded, and a PNG is decoded late.
        g_RunnerOptions.compressedTextures = false;
        ASSERT_TRUE(Device().TakesCompressedTextures());
        EXPECT_EQ(GRTexture_Get(texture)->format, TextureFormat::Dxt5);
        // DXT5 takes 16 bytes for 4 x 4 pixels, so 8 x 4 pixels make 32 bytes or 8 words, where
        // plain 32-bit pixels would take 32 words.
        ASSERT_EQ(GRTexture_Get(texture)->pixels.size(), 2u * 16 / 4) << "two blocks of 16 bytes";
        const std::vector<uint32_t> decoded = Dxt_Decode(
            TextureFormat::Dxt5, reinterpret_cast<const uint8_t*>(GRTexture_Get(texture)->pixels.data()), 8, 4);
        EXPECT_EQ(decoded[0], kRed);
        // Pixel 31 is the last one of the second block. Its alpha of 128 is the 80 in the top
        // byte.
        EXPECT_EQ(decoded[31], 0x800000FFu);
        GR_D3D_Clear(0, 1.0f, 0, 1);
        DrawTexture(texture, 0, 0);
        EXPECT_TRUE(RectIs(ReadFrame(), 0, 0, 4, 4, kRed));
        GRTexture_Free(texture);
    }
    // Without the option the same image stays 32-bit.
    const GRTextureHandle plain = GRTexture_CreateFromImage(png.data(), png.size(), nullptr, 6, false);
    EXPECT_EQ(GRTexture_Get(plain)->format, TextureFormat::Argb8888);
}

TEST_F(TextureObjectTest, EmbeddedImagesAreFoundByIndexInTheProgramsTable)
{
    // A table of four entries: a DXT5 DDS image of 64 x 64 (a red disc), the six-colour PNG, an
    // image said to lie past the table's end, and an entry cut off by the table's end.
    std::vector<uint32_t> disc(64 * 64, 0);
    // A pixel is red when it is nearer than 24 to the centre at 32, 32; the others stay fully
    // transparent. The middle checked later is well inside: its corner 28, 28 has 4 x 4 + 4 x 4 =
    // 32, far below 24 x 24 = 576.
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            if ((x - 32) * (x - 32) + (y - 32) * (y - 32) < 24 * 24) disc[size_t(y * 64 + x)] = kRed;
    const std::vector<uint8_t> dds = dds_test::Dds("DXT5", 64, 64, 1, Dxt5_Encode(disc.data(), 64, 64));
    const std::vector<uint8_t> png = SixColourPng();
    std::vector<uint8_t> table(4 + 3 * 8 + 4, 0);   // the fourth entry has only 4 of its bytes
    // Stores a word with its lowest byte first, whatever the byte order of the machine.
    auto put = [&table](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) table[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    put(0, 4);
    // An entry is two words, the size of the image and then its offset from the start of the
    // table. Entry 0 is at byte 4, behind the count, and the next ones follow 8 bytes apart.
    put(4, uint32_t(dds.size()));
    // The images are appended after the entries are written, so the table's present size, 32, is
    // where the first image will begin. Inserting the images any earlier would make these offsets
    // wrong.
    put(8, uint32_t(table.size()));
    put(12, uint32_t(png.size()));
    put(16, uint32_t(table.size() + dds.size()));
    put(20, 16);
    // Starts 8 bytes before the end of the data but claims 16 bytes, so the image would run 8
    // bytes past it.
    put(24, uint32_t(table.size() + dds.size() + png.size() - 8));
    table.insert(table.end(), dds.begin(), dds.end());
    table.insert(table.end(), png.begin(), png.end());

    EXPECT_EQ(EmbeddedTexture_Create(0), kNoTexture) << "no table yet";
    EmbeddedTexture_Init(table.data(), table.size());
    EXPECT_EQ(EmbeddedTexture_Count(), 4);
    TextureInfo info;
    const GRTextureHandle shape = EmbeddedTexture_Create(0, &info);
    ASSERT_NE(shape, kNoTexture);
    EXPECT_EQ(info.width, 64);
    EXPECT_EQ(info.kind, 0);
    EXPECT_EQ(GRTexture_Get(shape)->format, Device().TakesCompressedTextures() ? TextureFormat::Dxt5 : TextureFormat::Argb8888);
    const GRTextureHandle colours = EmbeddedTexture_Create(1);
    DrawTexture(shape, 0, 0);
    // Drawn over a corner of the disc's square where the disc itself is transparent, so the two
    // pictures do not disturb each other.
    DrawTexture(colours, 0, 40);
    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(RectIs(frame, 28, 28, 36, 36, kRed)) << "the disc's middle";
    ExpectSixColoursAt(frame, 0, 40);
    // The index is checked at both ends: 4 is the first one beyond the count, and -1 must not be
    // taken for a very large number that happens to pass.
    for (int32_t index : {2, 3, 4, 17, -1}) EXPECT_EQ(EmbeddedTexture_Create(index), kNoTexture) << index;
    EmbeddedTexture_Init(nullptr, 0);
    EXPECT_EQ(EmbeddedTexture_Count(), 0);
}

// A program's images from a maker: each is asked for only when its texture is made, and a table
// handed over later replaces the maker.
std::vector<int32_t> g_imagesAsked;
// The file is static because the answer merely points to its bytes, which have to outlive the
// call. The index is written down so the test can tell which images were asked for and when; it
// does not change the picture.
ByteSpan MakeSixColourImage(int32_t index)
{
    static const std::vector<uint8_t> png = SixColourPng();
    g_imagesAsked.push_back(index);
    return {png.data(), png.size()};
}

TEST_F(TextureObjectTest, EmbeddedImagesFromAMakerAreMadeOnlyWhenTheirTextureIs)
{
    g_imagesAsked.clear();
    // Handing over a maker sets the count at once, without asking for any image, so a program can
    // offer many images at no cost.
    EmbeddedTexture_InitMaker(MakeSixColourImage, 3);
    EXPECT_EQ(EmbeddedTexture_Count(), 3);
    EXPECT_TRUE(g_imagesAsked.empty()) << "handing the maker over makes nothing";
    const GRTextureHandle colours = EmbeddedTexture_Create(2);
    ASSERT_NE(colours, kNoTexture);
    EXPECT_EQ(g_imagesAsked, std::vector<int32_t>{2});
    DrawTexture(colours, 0, 0);
    ExpectSixColoursAt(ReadFrame(), 0, 0);
    for (int32_t index : {3, -1}) EXPECT_EQ(EmbeddedTexture_Create(index), kNoTexture) << index;
    // Still the single request from before: a bad index is turned away before the maker is called.
    EXPECT_EQ(g_imagesAsked, std::vector<int32_t>{2}) << "nothing is asked for outside the count";

    // A count of zero or less is taken as having no images.
    for (int32_t count : {0, -2}) {
        EmbeddedTexture_InitMaker(MakeSixColourImage, count);
        EXPECT_EQ(EmbeddedTexture_Count(), 0) << count;
    }
    // A working maker is put back first, so that the table below has something to replace.
    EmbeddedTexture_InitMaker(MakeSixColourImage, 3);
    // Four zero bytes are a complete table: a count of 0 and no entries.
    const std::vector<uint8_t> table = {0, 0, 0, 0};
    EmbeddedTexture_Init(table.data(), table.size());
    EXPECT_EQ(EmbeddedTexture_Count(), 0) << "the empty table replaced the maker";
    EmbeddedTexture_Init(nullptr, 0);
}

// The counterpart of the on-demand test: a texture made at once from pixels stays on the device,
// with its device texture unchanged in number, and the flush is simply ignored.
TEST_F(TextureObjectTest, AFlushDoesNothingUnlessTexturesAreMadeOnDemand)
{
    const GRTextureHandle texture = GRTexture_CreateFromPixels(kSixColours.data(), 3, 2, nullptr);
    const size_t deviceTextures = Device().TextureCount();
    GRTexture_Flush(texture);
    EXPECT_EQ(Device().TextureCount(), deviceTextures);
    EXPECT_NE(GRTexture_Get(texture)->deviceTexture, 0u);
}

// Covers a texture made from bare pixels and one made from an uncompressed DDS file. Both keep
// what they need in memory, so their handles stay valid when the device goes, and callers do not
// have to load anything again.
TEST_F(TextureObjectTest, TexturesAreMadeAgainOnANewDevice)
{
    const GRTextureHandle texture = GRTexture_CreateFromPixels(kSixColours.data(), 3, 2, nullptr);
    // A 1 x 1 image without a compression code. Its bytes are blue, green, red and alpha, so FF 00
    // 00 FF is opaque blue.
    const std::vector<uint8_t> dds = dds_test::Dds(nullptr, 1, 1, 1, {0xFF, 0x00, 0x00, 0xFF});
    const GRTextureHandle fromFile = GRTexture_CreateFromImage(dds.data(), dds.size(), nullptr, 0, false);
    ASSERT_NE(fromFile, kNoTexture);
    Device().Quit();
    EXPECT_EQ(Device().TextureCount(), 0u);
    ASSERT_TRUE(GR_D3D_Init(kWidth, kHeight, 0));
    ASSERT_TRUE(Device().BeginFrame());
    DrawTexels(texture, 3, 3, 3, 2, 4, 2);
    DrawTexture(fromFile, 0, 0);
    const pixel_test::Frame frame = ReadFrame();
    ExpectSixColoursAt(frame, 3, 3);
    EXPECT_TRUE(PixelIs(frame, 0, 0, kBlue));
    // The new device ends up with one texture for each of the two handles, so neither was made
    // twice.
    EXPECT_EQ(Device().TextureCount(), 2u);
}

// Setting the texture that is already bound is not counted as a change: a, a, b makes two changes,
// not three.
TEST_F(TextureObjectTest, BindingCountsOnlyChangesOfTexture)
{
    const GRTextureHandle a = GRTexture_CreateFromPixels(kSixColours.data(), 3, 2, nullptr);
    const GRTextureHandle b = GRTexture_CreateFromPixels(kSixColours.data(), 3, 2, nullptr);
    const uint64_t before = TextureObjects_State().textureChanges;
    GR_D3D_SetTexture(0, a);
    GR_D3D_SetTexture(0, a);
    GR_D3D_SetTexture(0, b);
    EXPECT_EQ(TextureObjects_State().textureChanges, before + 2);
    EXPECT_EQ(Device().BoundTexture(0), GRTexture_Get(b)->deviceTexture);
    GR_D3D_SetTexture(0, kNoTexture);
    EXPECT_EQ(Device().BoundTexture(0), 0u);
    // Stage 0 was emptied just above, so if the number were wrapped or cut down to a valid stage,
    // the texture would show up there.
    GR_D3D_SetTexture(9, a);
    EXPECT_EQ(Device().BoundTexture(0), 0u) << "stage 9 does not exist";
}

}  // namespace

namespace {

// With the blend on, a texel is multiplied by the vertex colour: grey 80 times a blue vertex
// leaves 80 in blue and 0 elsewhere. With it off the vertex colour has no effect. The tolerance of
// 1 allows for rounding in the multiplication.
TEST_F(TextureObjectTest, StageBlendOnModulatesTheVertexColourAndOffTakesTheTextureAlone)
{
    const std::vector<uint32_t> texels = {kWhite, 0xFF808080};
    const GRTextureHandle texture = GRTexture_CreateFromPixels(texels.data(), 2, 1, nullptr);
    struct Case {
        bool on;
        uint32_t vertexColour;
        uint32_t expectedOnWhite, expectedOnGrey;
    } cases[] = {
        {true, 0xFF0000FF, 0xFF0000FF, 0xFF000080},
        {false, 0xFF0000FF, kWhite, 0xFF808080},
        {true, kWhite, kWhite, 0xFF808080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on ? "on" : "off");
        GR_D3D_SetTextureStageBlend(c.on);
        DrawTexels(texture, 0, 0, 2, 1, 2, 1, c.vertexColour);
        const pixel_test::Frame frame = ReadFrame();
        EXPECT_TRUE(PixelIs(frame, 0, 0, c.expectedOnWhite, 1));
        EXPECT_TRUE(PixelIs(frame, 1, 0, c.expectedOnGrey, 1));
    }
}

// Counts GL calls to show that setting the blend costs nothing by itself. The first draw does the
// one-time work, the second gives the normal cost of a draw, and the later ones are held against
// that number.
TEST_F(TextureObjectTest, TheStageBlendReachesGlOnlyWhenItChanges)
{
    const GRTextureHandle texture = GRTexture_CreateFromPixels(kSixColours.data(), 3, 2, nullptr);
    DrawTexels(texture, 0, 0, 1, 1, 4, 2);
    // Set before the count is taken, so what is measured below is the draw, with any work this
    // call might have left for it.
    GR_D3D_SetTextureStageBlend(true);   // as it was
    uint64_t before = GlCalls().calls;
    DrawTexels(texture, 0, 0, 1, 1, 4, 2);
    const uint64_t unchanged = GlCalls().calls - before;
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(GLuint(current), Device().BuiltinPrograms().Program(kGlProgramTextured));
    before = GlCalls().calls;
    DrawTexels(texture, 0, 0, 1, 1, 4, 2);
    EXPECT_EQ(GlCalls().calls - before, unchanged) << "a draw with nothing changed costs the same";
    // The texture alone is a program of its own: the change reaches GL as that program in use.
    GR_D3D_SetTextureStageBlend(false);
    DrawTexels(texture, 0, 0, 1, 1, 4, 2);
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    const GLuint alone = Device().BuiltinPrograms().Program(kGlProgramTextured | kGlProgramTextureAlone);
    // Checked first because 0 is also what GL reports when no program is in use: the comparison
    // below would pass with two zeros.
    EXPECT_NE(alone, 0u);
    EXPECT_EQ(GLuint(current), alone);
    // Both programs built and holding their uniforms, going back and forth sends nothing more.
    GR_D3D_SetTextureStageBlend(true);
    // The program has been used before, so this draw may cost no more than one that changes
    // nothing.
    before = GlCalls().calls;
    DrawTexels(texture, 0, 0, 1, 1, 4, 2);
    EXPECT_EQ(GlCalls().calls - before, unchanged) << "back to the modulating program";
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(GLuint(current), Device().BuiltinPrograms().Program(kGlProgramTextured));
    GR_D3D_SetTextureStageBlend(false);
    before = GlCalls().calls;
    DrawTexels(texture, 0, 0, 1, 1, 4, 2);
    EXPECT_EQ(GlCalls().calls - before, unchanged) << "and to the texture alone";
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(GLuint(current), alone);
}

}  // namespace

namespace {

// A PNG of w x h pixels, each its own colour, different for each seed.
std::vector<uint8_t> SeededPng(int32_t seed, int32_t width, int32_t height)
{
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colourType = 6;
    // The values wrap at a byte. With seed 1, pixel 2 is red 2 x 7 + 50 = 64, green 2 x 3 + 1 = 7
    // and blue 2 ^ 1 = 3. Pages with different seeds therefore cannot be mistaken for each other
    // when their pixels are read back.
    for (int32_t i = 0; i < width * height; ++i)
        spec.samples.insert(spec.samples.end(), {uint8_t(i * 7 + seed * 50), uint8_t(i * 3 + seed), uint8_t(i ^ seed), 255});
    return WritePng(spec);
}

// Tells whether the texture is on the device right now. The handle must name a live texture, since
// GRTexture_Get answers null for a freed one.
bool HasDeviceTexture(GRTextureHandle texture) { return GRTexture_Get(texture)->deviceTexture != 0; }

// Textures made from `count` seeded PNGs of 5 x 4 pixels (at their first bind).
std::vector<GRTextureHandle> MakeSeededPages(int32_t count)
{
    std::vector<GRTextureHandle> pages;
    for (int32_t seed = 0; seed < count; ++seed) {
        // The file is gone at the end of each turn. That is fine because the texture keeps a copy
        // unless it is told to keep the image in place.
        const std::vector<uint8_t> image = SeededPng(seed, 5, 4);
        pages.push_back(GRTexture_CreateFromImage(image.data(), image.size(), nullptr, 6, false));
    }
    return pages;
}

// One round, as a room whose screens change: pages 0 to 2 drawn two frames ago, page 0 no more
// since, page 1 in the frame before, page 2 in this one. Answers page 0's pixels.
std::vector<uint32_t> DrawPagesOverThreeFrames(const std::vector<GRTextureHandle>& pages)
{
    // A round opens here and two frames are closed below, while the third stays open. On return
    // page 2 belongs to the current frame, page 1 to the one before it, and page 0 has been out of
    // use longer than that.
    GRTexture_StartUseRound();
    for (int32_t i = 0; i < 3; ++i) GR_D3D_SetTexture(0, pages[size_t(i)]);
    std::vector<uint32_t> first = GRTexture_ReadPixels(pages[0], 0, 0, 5, 4);
    GRTexture_EndRoundFrame();
    GR_D3D_SetTexture(0, pages[1]);
    GRTexture_EndRoundFrame();
    GR_D3D_SetTexture(0, pages[2]);
    return first;
}

}  // namespace

// Making a page frees room by letting go of pages the current round has not used. That is allowed
// only for textures that can be made again from an image file. The copied texture and the render
// target stay throughout, although later rounds do not use them.
TEST_F(TextureObjectTest, AMadePageLetsGoOfTheImageTexturesItsRoundHasNotUsedWhichComeBackWithTheirPixels)
{
    const std::vector<GRTextureHandle> pages = MakeSeededPages(5);   // made at their first bind
    for (GRTextureHandle page : pages) ASSERT_NE(page, kNoTexture);
    const GRTextureHandle copied = GRTexture_CreateFromPixels(kSixColours.data(), 3, 2, nullptr);   // a memory copy
    const GRTextureHandle target = GRTexture_Create(8, 8, kTextureCreateRenderTarget, 6);
    ASSERT_NE(target, kNoTexture);

    GRTexture_StartUseRound();
    std::vector<std::vector<uint32_t>> first;
    for (int32_t i = 0; i < 3; ++i) {
        // All three pages are made here, and their pixels are kept to compare with after they have
        // been let go and made again.
        GR_D3D_SetTexture(0, pages[size_t(i)]);
        first.push_back(GRTexture_ReadPixels(pages[size_t(i)], 0, 0, 5, 4));
    }
    // Bound in this round as well, so that in the next one they stand exactly where page 2 does:
    // on the device, but not used.
    GR_D3D_SetTexture(0, copied);
    GR_D3D_SetTexture(0, target);
    const uint64_t releasedBefore = TextureObjects_State().unusedReleased;

    // A new round: page 0 is bound, page 1 expected; binding what the device holds lets nothing go.
    GRTexture_StartUseRound();
    GR_D3D_SetTexture(0, pages[0]);
    // Announces a use without a bind. It protects the page just as a bind does, so a page needed a
    // little later is not dropped and decoded again.
    GRTexture_ExpectUse(pages[1]);
    EXPECT_EQ(TextureObjects_State().unusedReleased, releasedBefore);
    EXPECT_TRUE(HasDeviceTexture(pages[2]));
    // Making page 3 lets page 2 go, and only it.
    const size_t deviceTextures = Device().TextureCount();
    GR_D3D_SetTexture(0, pages[3]);
    EXPECT_EQ(TextureObjects_State().unusedReleased, releasedBefore + 1);
    // The count stays level because the page let go makes up for the one that was made.
    EXPECT_EQ(Device().TextureCount(), deviceTextures) << "one made, one let go";
    for (GRTextureHandle kept : {pages[0], pages[1], pages[3], copied, target}) EXPECT_TRUE(HasDeviceTexture(kept)) << kept;
    EXPECT_FALSE(HasDeviceTexture(pages[2]));
    // Bound again, page 2 is made again from its image with the same pixels.
    GR_D3D_SetTexture(0, pages[2]);
    EXPECT_EQ(GRTexture_ReadPixels(pages[2], 0, 0, 5, 4), first[2]);

    // A page held by the open batch is about to be drawn with, and one left bound to a stage
    // other than 0 stays bound: they stay when another is made.
    GR_D3D_SetTexture(1, pages[0]);
    // A fresh round in which nothing has been bound, so pages 0 and 1 have just the stage and the
    // batch to hold them.
    GRTexture_StartUseRound();
    // Room for three vertices of 24 bytes in a batch that uses page 1. The batch stays open until
    // the flush further down, and its texture must last until then though no stage has it bound.
    void* vertices = Batch_AllocVerts(kBatchTriangles, pages[1], 24, 3);
    ASSERT_NE(vertices, nullptr);
    // The batch is drawn in the end, so its vertices must not be whatever was in memory.
    std::memset(vertices, 0, 24 * 3);
    GR_D3D_SetTexture(0, pages[4]);
    EXPECT_TRUE(HasDeviceTexture(pages[1]));
    EXPECT_TRUE(HasDeviceTexture(pages[0]));
    for (GRTextureHandle gone : {pages[2], pages[3]}) EXPECT_FALSE(HasDeviceTexture(gone)) << gone;
    GR_D3D_SetTexture(1, kNoTexture);
    for (GRTextureHandle kept : {copied, target}) EXPECT_TRUE(HasDeviceTexture(kept)) << kept;
    // Draws the open batch, which is the moment its page is needed.
    GraphicsFlush();
    // Some of these pages stayed and some were let go on the way; either way they must read as
    // they did at first.
    for (int32_t i = 0; i < 3; ++i) {
        GR_D3D_SetTexture(0, pages[size_t(i)]);
        EXPECT_EQ(GRTexture_ReadPixels(pages[size_t(i)], 0, 0, 5, 4), first[size_t(i)]) << i;
    }
    EXPECT_EQ(g_console.find("PNG"), std::string::npos) << g_console;
    for (GRTextureHandle texture : pages) GRTexture_Free(texture);
    GRTexture_Free(copied);
    GRTexture_Free(target);
}

// A round that makes no page has no such moment to free room, so the end of its first frame does
// it instead. By then the round has shown what it draws with and said what it expects.
TEST_F(TextureObjectTest, TheRoundsFirstDrawnFrameLetsGoOfTheImageTexturesItHasNotUsedOnceWhichComeBackWithTheirPixels)
{
    const std::vector<GRTextureHandle> pages = MakeSeededPages(3);   // made at their first bind
    for (GRTextureHandle page : pages) ASSERT_NE(page, kNoTexture);
    const GRTextureHandle copied = GRTexture_CreateFromPixels(kSixColours.data(), 3, 2, nullptr);
    const GRTextureHandle target = GRTexture_Create(8, 8, kTextureCreateRenderTarget, 6);
    ASSERT_NE(target, kNoTexture);
    GRTexture_StartUseRound();
    std::vector<std::vector<uint32_t>> first;
    for (GRTextureHandle page : pages) {
        GR_D3D_SetTexture(0, page);
        first.push_back(GRTexture_ReadPixels(page, 0, 0, 5, 4));
    }
    GR_D3D_SetTexture(0, copied);
    GR_D3D_SetTexture(0, target);

    // A room that makes no texture of its own draws with page 0 and expects page 1: its first frame
    // lets page 2 go, and only it.
    GRTexture_StartUseRound();
    GR_D3D_SetTexture(0, pages[0]);
    GRTexture_ExpectUse(pages[1]);
    const uint64_t releasedBefore = TextureObjects_State().unusedReleased;
    // Nothing was made in this round, so the release counted next comes from the end of the frame.
    GRTexture_EndRoundFrame();
    EXPECT_EQ(TextureObjects_State().unusedReleased, releasedBefore + 1);
    for (GRTextureHandle kept : {pages[0], pages[1], copied, target}) EXPECT_TRUE(HasDeviceTexture(kept)) << kept;
    EXPECT_FALSE(HasDeviceTexture(pages[2]));

    // Its later frames let nothing go; page 2 bound again comes back with the same pixels.
    GRTexture_StartUseRound();
    // Ends the first frame of a new round, which is when its one clearing takes place. Page 2 is
    // bound and the count taken after that, so the next frame's end can be checked on its own.
    GRTexture_EndRoundFrame();
    GR_D3D_SetTexture(0, pages[2]);
    EXPECT_EQ(GRTexture_ReadPixels(pages[2], 0, 0, 5, 4), first[2]);
    const uint64_t releasedAfterFirstFrame = TextureObjects_State().unusedReleased;
    GRTexture_EndRoundFrame();
    EXPECT_EQ(TextureObjects_State().unusedReleased, releasedAfterFirstFrame);
    EXPECT_TRUE(HasDeviceTexture(pages[2]));
    for (GRTextureHandle texture : pages) GRTexture_Free(texture);
    GRTexture_Free(copied);
    GRTexture_Free(target);
}

// Within a round, a page that was used can still be let go when neither the current frame nor the
// one before drew it. This happens to a page once in a round; after it has come back it is left
// alone.
TEST_F(TextureObjectTest, AMadePageLetsGoOnceOfThePagesItsRoundUsedThatTheLastFramesDidNot)
{
    const std::vector<GRTextureHandle> pages = MakeSeededPages(5);   // made at their first bind
    for (GRTextureHandle page : pages) ASSERT_NE(page, kNoTexture);
    const std::vector<uint32_t> first = DrawPagesOverThreeFrames(pages);
    const uint64_t releasedBefore = TextureObjects_State().unusedReleased;
    // Making page 3 lets page 0 go, and only it.
    GR_D3D_SetTexture(0, pages[3]);
    // Page 0 goes, page 1 stays for its use in the previous frame and page 2 for its use in this
    // one.
    EXPECT_EQ(TextureObjects_State().unusedReleased, releasedBefore + 1);
    EXPECT_FALSE(HasDeviceTexture(pages[0]));
    for (int32_t kept : {1, 2, 3}) EXPECT_TRUE(HasDeviceTexture(pages[size_t(kept)])) << kept;
    // Page 0 comes back with its pixels, and the round keeps it from then on: frames later, making
    // page 4 lets go of pages 1 to 3 but not of it.
    GR_D3D_SetTexture(0, pages[0]);
    EXPECT_EQ(GRTexture_ReadPixels(pages[0], 0, 0, 5, 4), first);
    // Three frames without any of the pages, so by age alone page 0 would have to go together with
    // pages 1 to 3. Keeping it avoids a screen that is shown now and then being decoded over and
    // over.
    GRTexture_EndRoundFrame();
    GRTexture_EndRoundFrame();
    GRTexture_EndRoundFrame();
    GR_D3D_SetTexture(0, pages[4]);
    EXPECT_TRUE(HasDeviceTexture(pages[0])) << "a page that came back was let go again in its round";
    for (int32_t gone : {1, 2, 3}) EXPECT_FALSE(HasDeviceTexture(pages[size_t(gone)])) << gone;
    EXPECT_EQ(g_console.find("PNG"), std::string::npos) << g_console;
    for (GRTextureHandle texture : pages) GRTexture_Free(texture);
}

// A screen's surface is as large as a page: making one lets go first of the pages the last frames
// did not draw, as making a page does, so the screen left behind is not held beside it.
TEST_F(TextureObjectTest, AMadeRenderTargetLetsGoOfThePagesTheLastFramesDidNotDraw)
{
    const std::vector<GRTextureHandle> pages = MakeSeededPages(3);   // made at their first bind
    for (GRTextureHandle page : pages) ASSERT_NE(page, kNoTexture);
    const std::vector<uint32_t> first = DrawPagesOverThreeFrames(pages);
    ASSERT_TRUE(HasDeviceTexture(pages[0]));
    const uint64_t releasedBefore = TextureObjects_State().unusedReleased;

    // A render target is on the device as soon as it is created, so this call, and not a later
    // bind, is what makes room.
    const GRTextureHandle surface = GRTexture_Create(16, 16, kTextureCreateRenderTarget, 6);
    ASSERT_NE(surface, kNoTexture);
    EXPECT_TRUE(HasDeviceTexture(surface));
    // The same choice as for a new page: page 0 was last drawn two frames ago and goes, while
    // pages 1 and 2 stay.
    EXPECT_EQ(TextureObjects_State().unusedReleased, releasedBefore + 1);
    EXPECT_FALSE(HasDeviceTexture(pages[0]));
    for (int32_t kept : {1, 2}) EXPECT_TRUE(HasDeviceTexture(pages[size_t(kept)])) << kept;
    // Drawn again, page 0 comes back with its pixels.
    GR_D3D_SetTexture(0, pages[0]);
    EXPECT_EQ(GRTexture_ReadPixels(pages[0], 0, 0, 5, 4), first);
    // A room starting makes its surface in a creation event, before it says which pages it expects:
    // nothing goes then.
    GRTexture_StartUseRound();
    const uint64_t releasedAtStart = TextureObjects_State().unusedReleased;
    // No frame of the new round has ended and none of the pages has been named, so they would all
    // look unused. Letting them go here would mean decoding again the ones the room is about to
    // draw.
    const GRTextureHandle roomSurface = GRTexture_Create(16, 16, kTextureCreateRenderTarget, 6);
    ASSERT_NE(roomSurface, kNoTexture);
    EXPECT_EQ(TextureObjects_State().unusedReleased, releasedAtStart);
    for (GRTextureHandle page : pages) EXPECT_TRUE(HasDeviceTexture(page)) << page;
    EXPECT_EQ(g_console.find("PNG"), std::string::npos) << g_console;
    GRTexture_Free(roomSurface);
    GRTexture_Free(surface);
    for (GRTextureHandle texture : pages) GRTexture_Free(texture);
}
