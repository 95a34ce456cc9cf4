// The runner's own image table: seventeen images of the stated formats and sizes, whose pictures
// are the particle shapes, the built-in font's face and a colour palette, and the textures the
// particles and the built-in font are made from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "draw/draw_pass.h"
#include "draw/font_builtin.h"
#include "draw/particle_shapes.h"
#include "draw/particle_state.h"
#include "draw/particle_system.h"
#include "draw/particle_types.h"
#include "draw/runner_images.h"
#include "graphics/embedded_textures.h"
#include "graphics/graphics_pass.h"
#include "graphics/images/dds_reader.h"
#include "graphics/images/png_decoder.h"
#include "core/md5.h"

namespace {

// A borrowed view of one encoded image: it copies and frees nothing, so it is good only while the
// image table keeps the bytes it points to.
struct Image {
    const uint8_t* bytes;
    size_t size;
};

Image ImageAt(int32_t index)
{
    const ByteSpan image = RunnerImages_Image(index);
    return {image.data, image.size};
}

// Width and height are filled in before the checks, so they are set even when the returned vector
// is empty.
std::vector<uint32_t> DecodedDds(int32_t index, int32_t& width, int32_t& height)
{
    const Image image = ImageAt(index);
    const DdsImage dds = Dds_Read(image.bytes, image.size);
    width = dds.width;
    height = dds.height;
    // A failed read or another format gives an empty vector, which the callers' size assertions
    // catch before any pixel is indexed.
    if (!dds.Ok() || dds.format != TextureFormat::Dxt5) return {};
    return Dxt_Decode(dds.format, dds.data.data(), dds.width, dds.height);
}

TEST(RunnerImagesTest, ThereAreSeventeenImagesOfTheStatedFormatsAndSizes)
{
    // The nearest index on either side of the valid range 0..16; both must answer with an empty
    // span.
    for (int32_t index : {-1, 17}) EXPECT_EQ(RunnerImages_Image(index).size, 0u) << index;
    for (int32_t index = 0; index < 16; ++index) {
        const Image image = ImageAt(index);
        ASSERT_NE(image.bytes, nullptr) << index;
        // Compares addresses, not contents: a second request must hand back the same buffer, so
        // pointers taken earlier stay usable.
        EXPECT_EQ(image.bytes, RunnerImages_Image(index).data) << "made once: " << index;
        const DdsImage dds = Dds_Read(image.bytes, image.size);
        EXPECT_EQ(dds.format, TextureFormat::Dxt5) << index;
        EXPECT_EQ(dds.width, index == 15 ? 256 : 64) << index;
        EXPECT_EQ(dds.height, index == 15 ? 128 : 64) << index;
    }
    const Image palette = ImageAt(kRunnerImagePalette);
    const DecodedImage decoded = Png_Decode(palette.bytes, palette.size);
    EXPECT_EQ(decoded.width, 1024);
    EXPECT_EQ(decoded.height, 1024);
}

std::string Md5Hex(const Image& image)
{
    MD5Context context;
    MD5_Init(&context);
    MD5_Update(&context, image.bytes, image.size);
    MD5_Final(&context);
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    // High half first, so the byte 0xB0 becomes "b0" and the 16-byte digest 32 characters.
    for (uint8_t byte : context.digest) text += {kDigits[byte >> 4], kDigits[byte & 15]};
    return text;
}

// The images' encoded bytes are fixed: textures, captures and the game's pixels depend on them,
// whichever way or order the images are made in.
TEST(RunnerImagesTest, EveryImagesBytesStayTheSame)
{
    // In image index order. Entries 0 and 3 are equal because those two images are byte for byte
    // the same. The digests cover the encoded files, so a change of encoder fails here even if the
    // decoded pixels stay equal.
    static const char* const kDigests[kRunnerImageCount] = {
        "b0bccd9c60cd1b2ceaf03f4002c64357",
        "985eb1b1d878c7080d9f20ba079bb91b",
        "9e74fd9c5fe06fc330b9f4b724073cc5",
        "b0bccd9c60cd1b2ceaf03f4002c64357",
        "17c78392e9bca1af6be6c4de54784623",
        "2b8e6838baeeb8bb65b2e4ab65ed9bdb",
        "59136630d65598f9ef5a3fadc86d50a3",
        "66493b44be5ebf81bf3373e7ec9ed242",
        "6e98750e68065228624453801ce5c49d",
        "090fb282958a781a81ee2707e14bd4cc",
        "135d6ebbac94535f24f8f52056945801",
        "b575ad8a14ebb9429f3a16e5ddd4139e",
        "21983f90271f3bfaee738a9921074096",
        "d0af62bf6cc7d816991131efa46f6252",
        "4aad5c6dfd12c7bcaed80f55f336b2ef",
        "2dcc11169087c975e5c523a913943c06",
        "b2c5a71efc746ea55c3ecfbb60cfce74",
    };
    for (int32_t index = 0; index < kRunnerImageCount; ++index)
        EXPECT_STREQ(Md5Hex(ImageAt(index)).c_str(), kDigests[index]) << "image " << index;
}

TEST(RunnerImagesTest, TheFontImageIsTheBuiltInFaceExactly)
{
    int32_t width = 0, height = 0;
    const std::vector<uint32_t> pixels = DecodedDds(kRunnerImageOverlayFont, width, height);
    const std::vector<uint8_t> face = BuiltInFont_Picture();
    // One face byte stands for one pixel, so equal counts let a single index walk both pictures.
    ASSERT_EQ(pixels.size(), face.size());
    int32_t ink = 0;
    for (size_t i = 0; i < face.size(); ++i) {
        // No tolerance, unlike the particle shapes: the face is compared with the alpha in the
        // pixel's top byte. The picture is 256 wide, so i = 300 is reported as pixel 44, 1.
        ASSERT_EQ(pixels[i] >> 24, face[i]) << "pixel " << i % 256 << ", " << i / 256;
        ink += face[i] != 0;
        // Colour matters only where there is ink; a pixel with alpha 0 may hold any colour.
        if (face[i] != 0) {
            ASSERT_EQ(pixels[i] & 0xFFFFFF, 0xFFFFFFu);
        }
    }
    // Without this, two entirely blank pictures would pass the loop above.
    EXPECT_GT(ink, 500) << "the face has glyphs";
}

// Block compression keeps a shape's alpha to within the eight steps its block's range is cut in.
TEST(RunnerImagesTest, ParticleShapeImagesKeepTheShapesAlpha)
{
    std::vector<uint32_t> shape(size_t(kParticleShapeSide) * kParticleShapeSide);
    for (int32_t s = 0; s < kParticleShapeCount; ++s) {
        ASSERT_TRUE(ParticleShape_Pixels(s, shape.data()));
        int32_t width = 0, height = 0;
        // The shapes lie one after another in the table, in the order of their shape numbers.
        const std::vector<uint32_t> image = DecodedDds(kRunnerImageFirstParticleShape + s, width, height);
        ASSERT_EQ(image.size(), shape.size()) << "shape " << s;
        int32_t worst = 0;
        // The alphas are made signed before subtracting; unsigned, 10 - 12 would wrap to a huge
        // difference.
        for (size_t i = 0; i < shape.size(); ++i)
            worst = std::max(worst, std::abs(int32_t(image[i] >> 24) - int32_t(shape[i] >> 24)));
        // Eight levels over the full range 0..255 lie 255 / 7, about 36.4, apart, so the nearest
        // is at most about 18.2 away; 19 is the next whole number.
        EXPECT_LE(worst, 19) << "shape " << s;
    }
}

TEST(RunnerImagesTest, ThePaletteRunsFromFullColoursToGreys)
{
    const Image palette = ImageAt(kRunnerImagePalette);
    const DecodedImage decoded = Png_Decode(palette.bytes, palette.size);
    ASSERT_EQ(decoded.width, 1024);
    // Drops the alpha and assumes rows of 1024 pixels, which the width assertion before it
    // guarantees.
    const auto at = [&](int32_t x, int32_t y) { return decoded.pixels[size_t(y) * 1024 + size_t(x)] & 0xFFFFFF; };
    EXPECT_EQ(at(0, 0), 0xFF0000u) << "red first";
    EXPECT_EQ(at(63, 63), 0xFF0000u) << "cells are 64 pixels";
    EXPECT_NE(at(64, 0), 0xFF0000u) << "the next hue";
    EXPECT_EQ(at(0, 1023), 0x000000u) << "the last row is grey, black at the left";
    EXPECT_EQ(at(1023, 1023), 0xFFFFFFu) << "and white at the right";
}

TEST(RunnerImagesTest, ParticleShapeTexturesComeFromTheTable)
{
    GraphicsPass_Begin();
    DrawPass_Begin();
    EXPECT_EQ(EmbeddedTexture_Count(), 0);
    // Must be asked before Particle_CreateTextures, since afterwards the same call makes the
    // texture.
    EXPECT_EQ(Particle_ShapeTexture(0), kNoTexture) << "no shape before start-up makes them available";
    Particle_CreateTextures();
    EXPECT_EQ(EmbeddedTexture_Count(), 0) << "start-up makes no shape's texture";
    EXPECT_TRUE(TextureObjects_State().objects.empty());
    for (int32_t s = 0; s < kParticleShapeCount; ++s) {
        const GRTextureHandle texture = Particle_ShapeTexture(s);
        // Checked on the first round only: asking for one shape already registers the whole table,
        // not just that shape's image.
        if (s == 0) {
            EXPECT_EQ(EmbeddedTexture_Count(), kRunnerImageCount) << "the first texture asked for hands the table over";
        }
        ASSERT_NE(texture, kNoTexture) << s;
        EXPECT_EQ(Particle_ShapeTexture(s), texture) << "made once";
        const GRTexture* object = GRTexture_Get(texture);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->width, 64) << s;
    }
    // One object per shape although each was asked for twice, and none for the table's other
    // images: registering an image does not by itself make a texture object.
    EXPECT_EQ(TextureObjects_State().objects.size(), size_t(kParticleShapeCount));
    Particle_Shutdown();
    EXPECT_EQ(Particle_ShapeTexture(0), kNoTexture) << "shut-down frees the shapes and makes none again";
    GraphicsPass_Begin();
}

}  // namespace
