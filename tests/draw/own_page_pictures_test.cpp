// A frame the container writer keeps on a page of its own (container_writer::KeepOnOwnPage: a
// picture of one colour as a small block, any other trimmed to its solid box) draws the pixels of
// the whole frame on a shared page, placed, scaled, mirrored, turned, tinted and blended as the
// game draws its sprites (without texture filtering; filtered, where the frame is drawn at its own
// size on whole pixels).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "container_writer/sprite_chunk_encoding.h"
#include "graphics/device_layer.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_batcher.h"
#include "graphics/texture_drawing.h"
#include "graphics/texture_pages.h"
#include "graphics/texture_table.h"

namespace {

using pixel_test::ReadFrame;

constexpr uint32_t kNeighbour = 0xFF20C040;   // R, G, B, A bytes of the pictures beside a frame

// R, G, B, A bytes (the writer's pixels) as a 0xAARRGGBB word (the texture table's).
uint32_t Argb(uint32_t rgba) { return (rgba & 0xFF00FF00u) | (rgba & 0xFFu) << 16 | (rgba >> 16 & 0xFFu); }

int32_t MakeTexture(const std::vector<uint32_t>& rgba, uint32_t width, uint32_t height)
{
    std::vector<uint32_t> argb;
    for (uint32_t pixel : rgba) argb.push_back(Argb(pixel));
    return Texture_CreateFromPixels(int32_t(width), int32_t(height), reinterpret_cast<const uint8_t*>(argb.data()),
                                    argb.size() * 4);
}

// The whole frame on a shared page as the writer lays one out: two clear pixels to the next picture.
TexturePageEntry WholeOnSharedPage(const std::vector<uint32_t>& frame, int16_t width, int16_t height)
{
    const uint32_t pageWidth = uint32_t(width) + 8, pageHeight = uint32_t(height) + 8;
    std::vector<uint32_t> page(size_t(pageWidth) * pageHeight, kNeighbour);
    for (uint32_t y = 2; y < uint32_t(height) + 6; ++y)
        for (uint32_t x = 2; x < uint32_t(width) + 6; ++x) page[y * pageWidth + x] = 0;
    for (uint32_t y = 0; y < uint32_t(height); ++y)
        for (uint32_t x = 0; x < uint32_t(width); ++x) page[(y + 4) * pageWidth + x + 4] = frame[y * uint32_t(width) + x];
    const int32_t texture = MakeTexture(page, pageWidth, pageHeight);
    return TexturePageEntry{4, 4, width, height, 0, 0, width, height, width, height, int16_t(texture)};
}

TexturePageEntry KeptOnOwnPage(const std::vector<uint32_t>& frame, int16_t width, int16_t height)
{
    const container_writer::KeptPicture kept = container_writer::KeepOnOwnPage(frame, uint32_t(width), uint32_t(height));
    const int32_t texture = MakeTexture(kept.pixels, kept.width, kept.height);
    return TexturePageEntry{int16_t(kept.sourceX),     int16_t(kept.sourceY),     int16_t(kept.sourceWidth),
                            int16_t(kept.sourceHeight), int16_t(kept.targetX),     int16_t(kept.targetY),
                            int16_t(kept.targetWidth),  int16_t(kept.targetHeight), width,
                            height,                     int16_t(texture)};
}

struct Picture {
    const char* name;
    int16_t width, height;
    std::vector<uint32_t> pixels;
};

// Words: clear all round, solid and half-covered pixels in a box off the middle. A cover: one
// colour, solid or see-through.
std::vector<Picture> Pictures()
{
    Picture words{"words", 24, 16, std::vector<uint32_t>(24 * 16, 0)};
    for (int y = 5; y <= 10; ++y)
        for (int x = 7; x <= 15; ++x)
            if ((x * 7 + y * 3) % 5 != 0) words.pixels[size_t(y * 24 + x)] = (x + y) % 3 ? 0xFFF0E0D0u : 0x80FF4020u;
    return {words, {"solid cover", 30, 20, std::vector<uint32_t>(30 * 20, 0xFF35011Cu)},
            {"faint cover", 30, 20, std::vector<uint32_t>(30 * 20, 0x60A0B0C0u)}};
}

class OwnPagePictures : public pixel_test::GlDeviceTest {
protected:
    pixel_test::Frame Drawn(TexturePageEntry& entry, float x, float y, float xScale, float yScale, float angle,
                            int32_t blend, bool filtered)
    {
        GR_D3D_SetBlendMode(0);
        GR_D3D_Clear(0xFF806040, 1.0f, 0, 1);
        GR_D3D_SetTextureInterpolation(filtered);
        GR_D3D_SetBlendMode(blend);
        EXPECT_TRUE(TexturePage_DrawExt(&entry, 3, 2, x, y, xScale, yScale, angle, 0xC0FFA0, 0.75f));
        GraphicsFlush();
        GR_D3D_SetBlendMode(0);
        return ReadFrame();
    }
};

TEST_F(OwnPagePictures, DrawTheWholeFramesPixels)
{
    // A trimmed frame's pixels sit where they sat in the whole frame, but the quad's corners are
    // others: where a pixel's centre falls exactly on a texel border (a scale of 1.5 puts every
    // third one there), which texel it takes is a matter of rounding, which may then differ. At
    // whole scales no centre falls on a border; a cover's block has only its one colour either way.
    // Filtered between whole pixels, the words' edge fades into the clear border as it faded into
    // the clear pixels around it; a cover's block has no clear pixels to fade into.
    enum class Shown { All, Covers, Words };
    struct Draw {
        float x, y, xScale, yScale, angle;
        bool filtered;
        Shown shown;
    } draws[] = {
        {5, 4, 1, 1, 0, false, Shown::All},           {5.25f, 4.75f, 1, 1, 0, false, Shown::All},
        {2, 3, 2, 3, 0, false, Shown::All},           {40, 6, -1, 1, 0, false, Shown::All},
        {30, 20, 1.3f, 0.7f, 0.5f, false, Shown::All}, {20, 30, 1, -2, 2.0f, false, Shown::All},
        {5, 4, 1, 1, 0, true, Shown::All},            {2, 3, 2, 1.5f, 0, false, Shown::Covers},
        {5.5f, 4.25f, 1, 1, 0, true, Shown::Words},
    };
    for (const Picture& picture : Pictures()) {
        TexturePageEntry whole = WholeOnSharedPage(picture.pixels, picture.width, picture.height);
        TexturePageEntry kept = KeptOnOwnPage(picture.pixels, picture.width, picture.height);
        ASSERT_LT(int32_t(kept.sourceWidth) * kept.sourceHeight, int32_t(picture.width) * picture.height)
            << picture.name << ": kept smaller than the frame";
        const bool cover = picture.name != std::string("words");
        for (const Draw& d : draws)
            for (int32_t blend : {0, 1, 3}) {
                if ((d.shown == Shown::Covers && !cover) || (d.shown == Shown::Words && cover)) continue;
                SCOPED_TRACE(std::string(picture.name) + " at " + std::to_string(d.x) + ", " + std::to_string(d.y) +
                             " scaled " + std::to_string(d.xScale) + " x " + std::to_string(d.yScale) + ", angle " +
                             std::to_string(d.angle) + ", blend " + std::to_string(blend) +
                             (d.filtered ? ", filtered" : ""));
                const pixel_test::Frame expected = Drawn(whole, d.x, d.y, d.xScale, d.yScale, d.angle, blend, d.filtered);
                const pixel_test::Frame actual = Drawn(kept, d.x, d.y, d.xScale, d.yScale, d.angle, blend, d.filtered);
                int differing = 0;
                for (size_t i = 0; i < actual.pixels.size(); ++i) differing += actual.pixels[i] != expected.pixels[i];
                EXPECT_EQ(differing, 0);
                EXPECT_NE(expected.pixels, std::vector<uint32_t>(expected.pixels.size(), expected.pixels[0]))
                    << "the frame shows";
            }
    }
}

}  // namespace
