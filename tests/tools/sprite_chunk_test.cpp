// Sprites from a manifest: the SPRT record with its box and packed mask made from the drawn
// pixels, the TPAG entry of each frame and the TXTR page (a PNG image) that holds its pixels.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "container_writer/manifest.h"

namespace {

using namespace container_writer;

uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 | uint32_t(b.at(at + 3)) << 24;
}
int32_t I32(const std::vector<uint8_t>& b, size_t at) { return int32_t(U32(b, at)); }
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b.at(at) | b.at(at + 1) << 8); }

struct Built {
    std::vector<uint8_t> bytes;
    uint32_t sprt = 0, tpag = 0, txtr = 0;   // payload offsets
};

Built Build(const std::string& manifest)
{
    ContainerWriter w;
    std::string error;
    EXPECT_TRUE(BuildFromManifest(manifest, w, error)) << error;
    Built built;
    built.bytes = w.Finish();
    EXPECT_FALSE(built.bytes.empty()) << w.Error();
    for (const char* tag : {"SPRT", "TPAG", "TXTR"})
        EXPECT_NE(w.FindPlacement(tag), nullptr) << tag;
    if (!built.bytes.empty()) {
        built.sprt = w.FindPlacement("SPRT")->payloadOffset;
        built.tpag = w.FindPlacement("TPAG")->payloadOffset;
        built.txtr = w.FindPlacement("TXTR")->payloadOffset;
    }
    return built;
}

// The solid columns of each row of a packed mask, as "first-last" runs.
std::vector<std::string> MaskRows(const std::vector<uint8_t>& b, size_t at, int width, int height)
{
    std::vector<std::string> rows;
    const size_t rowBytes = size_t(width + 7) / 8;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const bool solid = b.at(at + size_t(y) * rowBytes + size_t(x / 8)) & (0x80 >> (x % 8));
            const bool before = x > 0 && (b.at(at + size_t(y) * rowBytes + size_t((x - 1) / 8)) & (0x80 >> ((x - 1) % 8)));
            if (solid && !before) row += (row.empty() ? "" : ",") + std::to_string(x) + "-";
            if (!solid && before) row += std::to_string(x - 1);
        }
        if (!row.empty() && row.back() == '-') row += std::to_string(width - 1);
        rows.push_back(row);
    }
    return rows;
}

// The discs the game's sprites show, checked row by row against their stated pixel rows.
TEST(SpriteChunk, DiscsGiveTheirStatedMasksAndAutomaticBoxes)
{
    struct Case {
        const char* drawing;
        int size;
        std::vector<std::string> rows;   // "" for an empty row
        int box[4];                      // left, right, bottom, top
    };
    const Case cases[] = {
        // 16 x 16, a disc 15 pixels across in rows and columns 0 to 14.
        {"disc 7.5 7.5 7.4", 16,
         {"5-9", "3-11", "2-12", "1-13", "1-13", "0-14", "0-14", "0-14", "0-14", "0-14", "1-13", "1-13", "2-12", "3-11",
          "5-9", ""},
         {0, 14, 14, 0}},
        // 32 x 32, a disc of 37 pixels in rows and columns 12 to 18.
        {"disc 15.5 15.5 3.5", 32,
         {"", "", "", "", "", "", "", "", "", "", "", "", "14-16", "13-17", "12-18", "12-18", "12-18", "13-17", "14-16",
          "", "", "", "", "", "", "", "", "", "", "", "", ""},
         {12, 18, 18, 12}},
    };
    for (const Case& c : cases) {
        const std::string size = std::to_string(c.size);
        const Built b = Build("sprite_asset s\n  size " + size + " " + size + "\n  precise 1\n  " + c.drawing + "\n");
        const size_t record = U32(b.bytes, b.sprt + 4);
        EXPECT_EQ(I32(b.bytes, record + 4), c.size);
        for (int side = 0; side < 4; ++side) EXPECT_EQ(I32(b.bytes, record + 12 + 4 * size_t(side)), c.box[side]) << side;
        EXPECT_EQ(I32(b.bytes, record + 40), 0);   // automatic box
        EXPECT_EQ(I32(b.bytes, record + 44), 1);   // precise
        ASSERT_EQ(I32(b.bytes, record + 56), 1);   // one frame
        EXPECT_EQ(I32(b.bytes, record + 64), 1);   // one mask
        EXPECT_EQ(MaskRows(b.bytes, record + 68, c.size, c.size), c.rows) << c.drawing;
    }
}

TEST(SpriteChunk, BoxModesAndTheRecordsFields)
{
    const Built b = Build(R"(sprite_asset -
sprite_asset bar
  size 20 4
  origin 10 2
  box_mode 1
  smooth 1
  preload 0
  rect 2 1 6 2
sprite_asset handmade
  size 8 8
  box 1 6 5 2
  span 3 2 4
)");
    ASSERT_EQ(U32(b.bytes, b.sprt), 3u);
    EXPECT_EQ(U32(b.bytes, b.sprt + 4), 0u);   // the empty slot
    const size_t bar = U32(b.bytes, b.sprt + 8);
    const int32_t expected[] = {20, 4, 0, 19, 3, 0, 1, 1, 0, 1, 0, 10, 2, 1};
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(I32(b.bytes, bar + 4 + 4 * i), expected[i]) << i;
    EXPECT_EQ(MaskRows(b.bytes, bar + 68, 20, 4), (std::vector<std::string>{"", "2-7", "2-7", ""}));
    const size_t handmade = U32(b.bytes, b.sprt + 12);
    const int32_t box[] = {1, 6, 5, 2, 1, 0, 1, 2};
    for (size_t i = 0; i < std::size(box); ++i) EXPECT_EQ(I32(b.bytes, handmade + 12 + 4 * i), box[i]) << i;
    EXPECT_EQ(MaskRows(b.bytes, handmade + 68, 8, 8)[3], "2-4");
}

// Frames that show the same picture share one texture-page entry; the page holds the pixels.
TEST(SpriteChunk, FramesLieOnAPngPageThroughTheirEntries)
{
    const Built b = Build(R"(sprite_asset ring
  size 6 5
  frames 3
  rect 1 1 3 2
sprite_asset dot
  size 2 2
  span 1 1 1
)");
    const size_t ring = U32(b.bytes, b.sprt + 4);
    ASSERT_EQ(I32(b.bytes, ring + 56), 3);
    const uint32_t entry = U32(b.bytes, ring + 60);
    EXPECT_EQ(U32(b.bytes, ring + 64), entry);
    EXPECT_EQ(U32(b.bytes, ring + 68), entry);
    EXPECT_EQ(U32(b.bytes, b.tpag), 2u);   // one entry per distinct picture
    EXPECT_EQ(U32(b.bytes, b.tpag + 4), entry);
    const size_t dotEntry = U32(b.bytes, U32(b.bytes, b.sprt + 8) + 60);
    EXPECT_EQ(U32(b.bytes, b.tpag + 8), dotEntry);

    ASSERT_EQ(U32(b.bytes, b.txtr), 1u);
    const size_t page = U32(b.bytes, b.txtr + 4);
    const size_t png = U32(b.bytes, page + 4);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, b.bytes.data() + png, b.bytes.size() - png));
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    auto alphaAt = [&](uint32_t x, uint32_t y) { return pixels.at((size_t(y) * image.width + x) * 4 + 3); };
    struct Picture {
        size_t entry;
        std::vector<std::string> rows;   // '#' solid
    };
    const Picture pictures[] = {{entry, {"......", ".###..", ".###..", "......", "......"}}, {dotEntry, {"..", ".#"}}};
    for (const Picture& p : pictures) {
        const uint16_t x = U16(b.bytes, p.entry), y = U16(b.bytes, p.entry + 2);
        const uint16_t w = U16(b.bytes, p.entry + 4), h = U16(b.bytes, p.entry + 6);
        ASSERT_EQ(h, p.rows.size());
        ASSERT_EQ(w, p.rows[0].size());
        EXPECT_EQ(U16(b.bytes, p.entry + 16), w);   // the frame is the whole picture
        EXPECT_EQ(U16(b.bytes, p.entry + 18), h);
        EXPECT_EQ(U16(b.bytes, p.entry + 20), 0);   // page 0
        for (uint16_t row = 0; row < h; ++row)
            for (uint16_t column = 0; column < w; ++column)
                EXPECT_EQ(alphaAt(x + column, y + row), p.rows[row][column] == '#' ? 255 : 0) << row << "," << column;
    }
}

// A TXTR page as RGBA bytes, rows top-down.
struct PagePixels {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::vector<int> At(uint32_t x, uint32_t y) const
    {
        const size_t at = (size_t(y) * width + x) * 4;
        return {rgba.at(at), rgba.at(at + 1), rgba.at(at + 2), rgba.at(at + 3)};
    }
};

PagePixels ReadPage(const Built& b, uint32_t index)
{
    const size_t page = U32(b.bytes, b.txtr + 4 + 4 * index);
    const size_t png = U32(b.bytes, page + 4);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    PagePixels out;
    if (!png_image_begin_read_from_memory(&image, b.bytes.data() + png, b.bytes.size() - png)) return out;
    image.format = PNG_FORMAT_RGBA;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) return {};
    out.width = image.width;
    out.height = image.height;
    return out;
}

// Sprites with own_pages: each distinct frame on a page of its own, a picture of one colour as a
// 4 x 4 block drawn from its middle 2 x 2 over the whole frame, any other trimmed to its solid box
// and a clear pixel around it where the frame has one; the others keep sharing page 0, whole.
TEST(SpriteChunk, OwnPagesHoldEachFrameKeptSmall)
{
    const Built b = Build(R"(sprite_asset plain
  size 6 5
  rect 1 1 3 2
sprite_asset words
  size 12 10
  frames 2
  own_pages
  rect 3 2 4 3
sprite_asset cover
  size 40 30
  own_pages
  colour 28 1 53
  fill
sprite_asset edge
  size 5 4
  own_pages
  rect 0 0 2 4
)");
    ASSERT_EQ(U32(b.bytes, b.txtr), 4u) << "page 0 shared, one page each for the others";
    struct Case {
        const char* sprite;
        uint16_t entry[11];   // source x, y, w, h; target x, y, w, h; frame w, h; page
        std::vector<std::string> page;   // '#' solid in the pen's colour, '.' clear
    } cases[] = {
        {"plain", {0, 0, 6, 5, 0, 0, 6, 5, 6, 5, 0}, {}},
        {"words", {0, 0, 6, 5, 2, 1, 6, 5, 12, 10, 1}, {"......", ".####.", ".####.", ".####.", "......"}},
        {"cover", {1, 1, 2, 2, 0, 0, 40, 30, 40, 30, 2}, {"####", "####", "####", "####"}},
        {"edge", {0, 0, 3, 4, 0, 0, 3, 4, 5, 4, 3}, {"##.", "##.", "##.", "##."}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.sprite);
        const size_t sprite = U32(b.bytes, b.sprt + 4 + 4 * i);
        const size_t entry = U32(b.bytes, sprite + 60);
        for (int field = 0; field < 11; ++field)
            EXPECT_EQ(U16(b.bytes, entry + 2 * size_t(field)), c.entry[field]) << "field " << field;
        if (std::string(c.sprite) == "words") {
            EXPECT_EQ(U32(b.bytes, sprite + 64), entry) << "equal frames share it";
        }
        if (c.page.empty()) continue;
        const PagePixels page = ReadPage(b, c.entry[10]);
        ASSERT_EQ(page.height, c.page.size());
        ASSERT_EQ(page.width, c.page[0].size());
        const std::vector<int> pen = std::string(c.sprite) == "cover" ? std::vector<int>{28, 1, 53, 255}
                                                                        : std::vector<int>{255, 255, 255, 255};
        for (uint32_t y = 0; y < page.height; ++y)
            for (uint32_t x = 0; x < page.width; ++x)
                EXPECT_EQ(page.At(x, y), (c.page[y][x] == '#' ? pen : std::vector<int>(4, 0))) << x << "," << y;
    }
    // The shared page holds only the sprite that did not ask for a page of its own.
    const PagePixels shared = ReadPage(b, 0);
    EXPECT_EQ(shared.width, 6u);
    EXPECT_EQ(shared.height, 5u);
}

// own_pages_keeping_place: the frame goes on a page of its own as with own_pages, and its place on
// the shared page is left clear, so that page keeps its size and the pictures after it their places.
TEST(SpriteChunk, OwnPagesKeepingPlaceLeavesTheSharedPageAsItWas)
{
    const auto manifest = [](const char* iconField) {
        return std::string("sprite_asset before\n  size 6 5\n  rect 1 1 3 2\nsprite_asset icon\n  size 9 7\n") +
               iconField + "  colour 28 1 53\n  fill\n  colour 255 255 255\n  rect 2 2 4 3\n" +
               "sprite_asset after\n  size 5 8\n  rect 0 0 5 8\n";
    };
    const Built shared = Build(manifest(""));
    const Built moved = Build(manifest("  own_pages_keeping_place\n"));
    ASSERT_EQ(U32(shared.bytes, shared.txtr), 1u);
    ASSERT_EQ(U32(moved.bytes, moved.txtr), 2u) << "the icon on a page of its own";
    const auto entryOf = [](const Built& b, size_t sprite) { return U32(b.bytes, U32(b.bytes, b.sprt + 4 + 4 * sprite) + 60); };
    constexpr int kEntryFields = 11;   // source x, y, w, h; target x, y, w, h; frame w, h; page
    for (size_t sprite : {size_t(0), size_t(2)}) {
        for (int field = 0; field < kEntryFields; ++field)
            EXPECT_EQ(U16(moved.bytes, entryOf(moved, sprite) + 2 * size_t(field)),
                      U16(shared.bytes, entryOf(shared, sprite) + 2 * size_t(field)))
                << "sprite " << sprite << " field " << field;
    }
    const PagePixels was = ReadPage(shared, 0);
    const PagePixels is = ReadPage(moved, 0);
    ASSERT_EQ(is.width, was.width);
    ASSERT_EQ(is.height, was.height);
    const size_t iconShared = entryOf(shared, 1);
    const uint16_t left = U16(shared.bytes, iconShared), top = U16(shared.bytes, iconShared + 2);
    for (uint32_t y = 0; y < is.height; ++y)
        for (uint32_t x = 0; x < is.width; ++x) {
            const bool icon = x >= left && x < left + 9u && y >= top && y < top + 7u;
            EXPECT_EQ(is.At(x, y), icon ? std::vector<int>(4, 0) : was.At(x, y)) << x << "," << y;
        }
    // The icon's own page holds its picture whole (it has no clear pixels to trim), drawn from
    // there over its frame.
    const size_t icon = entryOf(moved, 1);
    EXPECT_EQ(U16(moved.bytes, icon + 20), 1);
    const PagePixels own = ReadPage(moved, 1);
    ASSERT_EQ(own.width, 9u);
    ASSERT_EQ(own.height, 7u);
    for (uint32_t y = 0; y < 7; ++y)
        for (uint32_t x = 0; x < 9; ++x)
            EXPECT_EQ(own.At(x, y), was.At(left + x, top + y)) << x << "," << y;
    // A frame wider than a shared page never lay on one: it keeps no place, and no clear page is
    // made for it.
    const Built wide = Build("sprite_asset wide\n  size 2100 6\n  own_pages_keeping_place\n  rect 0 0 2100 6\n");
    EXPECT_EQ(U32(wide.bytes, wide.txtr), 1u);
}

// "frame N": frame N starts from the picture drawn so far for every frame and takes the drawings
// after it alone; the frames without one show that picture.
TEST(SpriteChunk, AFrameOfItsOwnShowsItsOwnDrawingsOverThePictureOfEveryFrame)
{
    const Built b = Build(R"(sprite_asset pad
  size 4 2
  frames 4
  colour 10 20 30
  fill
  frame 2
  colour 200 0 0
  rect 0 0 1 1
  frame 1
  rect 3 1 1 1
)");
    const std::vector<int> base{10, 20, 30, 255}, red{200, 0, 0, 255};
    const std::vector<int> frames[][2] = {
        // pixels (0, 0) and (3, 1)
        {base, base},
        {base, red},
        {red, base},
        {base, base},
    };
    const size_t record = U32(b.bytes, b.sprt + 4);
    ASSERT_EQ(I32(b.bytes, record + 56), 4);
    for (size_t frame = 0; frame < std::size(frames); ++frame) {
        SCOPED_TRACE(frame);
        const size_t entry = U32(b.bytes, record + 60 + 4 * frame);
        const PagePixels page = ReadPage(b, U16(b.bytes, entry + 20));
        const uint16_t x0 = U16(b.bytes, entry), y0 = U16(b.bytes, entry + 2);
        ASSERT_EQ(U16(b.bytes, entry + 4), 4);
        EXPECT_EQ(page.At(x0, y0), frames[frame][0]);
        EXPECT_EQ(page.At(x0 + 3u, y0 + 1u), frames[frame][1]);
        EXPECT_EQ(page.At(x0 + 1u, y0), base) << "the rest is the picture of every frame";
    }
}

// The pen: drawings are white until a colour, then in that colour, each over what lies below.
TEST(SpriteChunk, DrawingsTakeThePensColour)
{
    const Built b = Build(R"(sprite_asset dark
  size 4 3
  rect 0 0 1 1
  colour 10 20 30
  rect 1 0 3 3
  colour 200 100 0
  span 2 2 3
)");
    const size_t entry = U32(b.bytes, U32(b.bytes, b.sprt + 4) + 60);
    const size_t page = U32(b.bytes, b.txtr + 4);
    const size_t png = U32(b.bytes, page + 4);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, b.bytes.data() + png, b.bytes.size() - png));
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    const uint16_t x0 = U16(b.bytes, entry), y0 = U16(b.bytes, entry + 2);
    const auto rgba = [&](int x, int y) {
        const size_t at = (size_t(y0 + y) * image.width + size_t(x0 + x)) * 4;
        return std::vector<int>{pixels.at(at), pixels.at(at + 1), pixels.at(at + 2), pixels.at(at + 3)};
    };
    EXPECT_EQ(rgba(0, 0), (std::vector<int>{255, 255, 255, 255})) << "white before any colour";
    EXPECT_EQ(rgba(0, 1)[3], 0) << "clear where nothing is drawn";
    EXPECT_EQ(rgba(1, 1), (std::vector<int>{10, 20, 30, 255}));
    EXPECT_EQ(rgba(2, 2), (std::vector<int>{200, 100, 0, 255})) << "the later drawing over the earlier";
    EXPECT_EQ(rgba(1, 2), (std::vector<int>{10, 20, 30, 255}));
}

// A sprite that shows nothing yet collides: its drawings make the mask and the automatic box, and
// its page holds clear pixels only.
TEST(SpriteChunk, AMaskOnlySpriteCollidesAsItsDrawingAndShowsNothing)
{
    const Built b = Build("sprite_asset s\n  size 8 8\n  precise 1\n  mask_only\n  rect 2 3 4 2\n");
    const size_t record = U32(b.bytes, b.sprt + 4);
    const int32_t box[] = {2, 5, 4, 3};   // left, right, bottom, top
    for (size_t side = 0; side < 4; ++side) EXPECT_EQ(I32(b.bytes, record + 12 + 4 * side), box[side]) << side;
    ASSERT_EQ(I32(b.bytes, record + 56), 1);   // one frame
    ASSERT_EQ(I32(b.bytes, record + 64), 1);   // one mask
    EXPECT_EQ(MaskRows(b.bytes, record + 68, 8, 8), (std::vector<std::string>{"", "", "", "2-5", "2-5", "", "", ""}));
    const size_t entry = U32(b.bytes, record + 60);
    const size_t page = U32(b.bytes, b.txtr + 4);
    const size_t png = U32(b.bytes, page + 4);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, b.bytes.data() + png, b.bytes.size() - png));
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    const uint16_t x0 = U16(b.bytes, entry), y0 = U16(b.bytes, entry + 2), w = U16(b.bytes, entry + 4), h = U16(b.bytes, entry + 6);
    for (uint16_t y = 0; y < h; ++y)
        for (uint16_t x = 0; x < w; ++x) EXPECT_EQ(pixels.at((size_t(y0 + y) * image.width + size_t(x0 + x)) * 4 + 3), 0) << x << "," << y;
}

TEST(SpriteChunk, FaultsNameTheirLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"sprite_asset s\n  fill", "line 2: \"fill\" before the sprite's size"},
        {"sprite_asset s\n  size 0 4", "line 2: a sprite is 1 to 67108864 pixels"},
        {"sprite_asset s\n  size 4 4\n  size 4 4", "line 3: a second \"size\" for this sprite"},
        {"sprite_asset s\n  size 4 4\n  frames -1", "line 3: a sprite has 0 to 256 frames"},
        {"sprite_asset s\n  size 4 4\n  disc 1 1", "line 3: \"disc\" takes 3 values"},
        {"sprite_asset s\n  size 4 4\n  hue 3", "line 3: \"hue\" is not a sprite field"},
        {"sprite_asset s\n  size 4 4\n  own_pages 1", "line 3: \"own_pages\" takes 0 values"},
        {"sprite_asset s\n  size 4 4\n  own_pages_keeping_place 1", "line 3: \"own_pages_keeping_place\" takes 0 values"},
        {"sprite_asset s\n  size 4 4\n  mask_only 1", "line 3: \"mask_only\" takes 0 values"},
        {"sprite_asset s\n  frames 2\n  frame 1", "line 3: \"frame\" before the sprite's size"},
        {"sprite_asset s\n  size 4 4\n  frames 2\n  frame 2", "line 4: the sprite has no frame 2"},
        {"sprite_asset s\n  size 4 4\n  frame -1", "line 3: the sprite has no frame -1"},
        {"sprite_asset s\n  size 4 4\n  frames 2\n  frame 1\n  frame 1", "line 5: a second \"frame 1\""},
        {"sprite_asset s\n  size 4 4\n  frames 2\n  mask_only\n  frame 1", "line 5: a mask_only sprite shows no frame"},
        {"sprite_asset s\n  size 4 4\n  frames 2\n  frame 1\n  mask_only", "line 5: a mask_only sprite shows no frame"},
        {"sprite_asset s\n  size 4 4\n  colour 0 256 0", "line 3: a colour's parts are 0 to 255"},
        {"sprite_asset s\n  size 4 4\n  colour 0 0", "line 3: \"colour\" takes 3 values"},
        {"sprite_asset a\n  size 1 1\nsprite_asset s\n  origin 1 1", "line 3: sprite s has no size"},
    };
    for (const auto& [manifest, message] : cases) {
        ContainerWriter w;
        std::string error;
        const bool built = BuildFromManifest(manifest, w, error);
        EXPECT_FALSE(built) << manifest;
        EXPECT_NE(error.find(message), std::string::npos) << manifest << "\n got: " << error;
    }
}

}  // namespace
