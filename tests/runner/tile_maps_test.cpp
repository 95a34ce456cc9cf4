// Tile maps and single tiles drawn from a tile set: the cells' tile words through the masks, the
// animation frame, mirror, flip and turn, culling to the cells the view region can show, the
// batcher requests it takes, and the part-by-part road of a trimmed page image.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/device_layer.h"
#include "graphics/graphics_pass.h"
#include "graphics/null/null_graphics_device.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_batcher.h"
#include "graphics/texture_table.h"
#include "graphics/vertex_recording_device.h"
#include "runner/rooms/tile_maps.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00, kYellow = 0xFFFFFF00;
constexpr uint32_t kBlack = 0xFF000000, kClear = 0x00000000;

// A 16 x 4 image of four 4 x 4 image cells: 0 black, 1 red left half and blue right half, 2 green
// top half and yellow bottom half, 3 black.
std::vector<uint32_t> TileImage()
{
    std::vector<uint32_t> pixels(16 * 4, kBlack);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            pixels[size_t(y * 16 + 4 + x)] = x < 2 ? kRed : kBlue;
            pixels[size_t(y * 16 + 8 + x)] = y < 2 ? kGreen : kYellow;
        }
    }
    return pixels;
}

// Tiles 1 and 2, two frames each: tile 1 shows cell 1 then cell 2, tile 2 cell 2 then nothing.
TileSet MakeTileSet(int32_t texture)
{
    TileSet set;
    set.tileWidth = 4;
    set.tileHeight = 4;
    set.columns = 4;
    set.framesPerTile = 2;
    set.tileCount = 3;
    set.tileTable = {0, 0, 1, 2, 2, 0};
    set.texture = texture;
    return set;
}

TilemapElement Map(int32_t width, int32_t height, std::vector<uint32_t> cells)
{
    TilemapElement element;
    element.width = width;
    element.height = height;
    element.cells.assign(cells.begin(), cells.end());
    return element;
}

class TileMapPixels : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        pixel_test::GlDeviceTest::SetUp();
        Tilemap_SetGlobalMask(kDefaultGlobalTileMask);
        const std::vector<uint32_t> image = TileImage();
        texture = Texture_CreateFromPixels(16, 4, reinterpret_cast<const uint8_t*>(image.data()), image.size() * 4);
        set = MakeTileSet(texture);
        GR_D3D_Clear(0, 1.0f, 0, 7);
    }
    void TearDown() override
    {
        Tilemap_SetGlobalMask(kDefaultGlobalTileMask);
        pixel_test::GlDeviceTest::TearDown();
    }

    int32_t texture = -1;
    TileSet set;
    const IntRect whole{0, 0, kWidth, kHeight};
};

using pixel_test::PixelIs;
using pixel_test::RectIs;

TEST_F(TileMapPixels, CellsShowTheirTilesInTheAnimationFrameAndEmptyCellsNothing)
{
    // Row 0: tile 1, empty, tile 2; frame 0.
    TilemapElement map = Map(3, 1, {1, 0, 2});
    Tilemap_Draw(whole, &set, map, 8, 8, 0);
    pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(RectIs(frame, 8, 8, 10, 12, kRed));
    EXPECT_TRUE(RectIs(frame, 10, 8, 12, 12, kBlue));
    EXPECT_TRUE(RectIs(frame, 12, 8, 16, 12, kClear));
    EXPECT_TRUE(RectIs(frame, 16, 8, 20, 10, kGreen));
    EXPECT_TRUE(RectIs(frame, 16, 10, 20, 12, kYellow));

    // Frame 1: tile 1 shows cell 2, tile 2 has no cell in that frame.
    GR_D3D_Clear(0, 1.0f, 0, 7);
    map.frame = 1;
    Tilemap_Draw(whole, &set, map, 8, 8, 0);
    frame = Drawn();
    EXPECT_TRUE(RectIs(frame, 8, 8, 12, 10, kGreen));
    EXPECT_TRUE(RectIs(frame, 16, 8, 20, 12, kClear));
    pixel_test::SavePngIfFailed(frame);
}

TEST_F(TileMapPixels, MirrorFlipAndTurnFollowTheWordsBitsThroughTheMasks)
{
    struct Case {
        const char* what;
        uint32_t word;
        uint32_t elementMask;
        uint32_t topLeft, topRight, bottomLeft;   // pixels (1, 0), (2, 0), (1, 3) of the tile... at its corners
    };
    const Case cases[] = {
        {"plain", 1, 0xFFFFFFFF, kRed, kBlue, kRed},
        {"mirrored", 1 | kTileMirror, 0xFFFFFFFF, kBlue, kRed, kBlue},
        {"bit 31 is not part of the tile", 1 | 0x80000000u, 0xFFFFFFFF, kRed, kBlue, kRed},
        {"turned clockwise", 1 | kTileRotate, 0xFFFFFFFF, kRed, kRed, kBlue},
        {"flipped", 2 | kTileFlip, 0xFFFFFFFF, kYellow, kYellow, kGreen},
        {"the element's mask takes the mirror away", 1 | kTileMirror, ~kTileMirror, kRed, kBlue, kRed},
        {"mirrored and flipped", 2 | kTileMirror | kTileFlip, 0xFFFFFFFF, kYellow, kYellow, kGreen},
    };
    for (const Case& c : cases) {
        GR_D3D_Clear(0, 1.0f, 0, 7);
        TilemapElement map = Map(1, 1, {c.word});
        map.mask = c.elementMask;
        Tilemap_Draw(whole, &set, map, 20, 20, 0);
        const pixel_test::Frame frame = Drawn();
        EXPECT_TRUE(PixelIs(frame, 20, 20, c.topLeft)) << c.what;
        EXPECT_TRUE(PixelIs(frame, 23, 20, c.topRight)) << c.what;
        EXPECT_TRUE(PixelIs(frame, 20, 23, c.bottomLeft)) << c.what;
        pixel_test::SavePngIfFailed(frame);
    }
}

TEST_F(TileMapPixels, TheGlobalMaskAppliesToMapsAndSingleTiles)
{
    Tilemap_SetGlobalMask(~kTileMirror);
    TilemapElement map = Map(1, 1, {1 | kTileMirror});
    Tilemap_Draw(whole, &set, map, 0, 0, 0);
    Tile_Draw(&set, 1 | kTileMirror, 0, 8, 0, 0);
    pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 0, 0, kRed));
    EXPECT_TRUE(PixelIs(frame, 8, 0, kRed));
    Tilemap_SetGlobalMask(kDefaultGlobalTileMask);
    Tile_Draw(&set, 1 | kTileMirror, 0, 8, 0, 0);
    frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 8, 0, kBlue));
}

TEST_F(TileMapPixels, ASingleTileTakesItsFrameModuloTheFramesPerTile)
{
    Tile_Draw(&set, 1, 7, 0, 0, 0);   // frame 7 of 2 is frame 1: cell 2
    Tile_Draw(&set, 1, -2, 8, 0, 0);  // frame -2 is frame 0: cell 1
    Tile_Draw(&set, 2, 3, 16, 0, 0);  // frame 1 of tile 2 has no cell
    Tile_Draw(&set, 3, 0, 24, 0, 0);  // no tile 3 in this set
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 0, 0, kGreen));
    EXPECT_TRUE(PixelIs(frame, 8, 0, kRed));
    EXPECT_TRUE(RectIs(frame, 16, 0, 28, 4, kClear));
}

TEST_F(TileMapPixels, ATrimmedPageImageIsDrawnTileByTileAsParts)
{
    // The tile set's image on a page trimmed of its bottom row: the page holds the top 16 x 3 and
    // its source scale is 3 / 4 vertically, so each tile shows three rows stretched over four.
    TexturePageEntry page;
    page.sourceWidth = 16;
    page.sourceHeight = 3;
    page.targetWidth = 16;
    page.targetHeight = 3;
    page.frameWidth = 16;
    page.frameHeight = 4;
    page.texture = int16_t(texture);
    set.texture = -1;
    set.page = &page;
    TileTexCoords tc;
    ASSERT_TRUE(Tileset_GetTexCoords(set, tc));
    EXPECT_FALSE(tc.fastPath);
    EXPECT_EQ(tc.scaleX, 1.0f);
    EXPECT_EQ(tc.scaleY, 0.75f);

    TilemapElement map = Map(2, 1, {1, 2 | kTileFlip});
    const IntRect nothing{1000, 1000, 1001, 1001};   // the part road does not cull
    Tilemap_Draw(nothing, &set, map, 8, 8, 0);
    const pixel_test::Frame frame = Drawn();
    pixel_test::SavePngIfFailed(frame);
    EXPECT_TRUE(PixelIs(frame, 9, 11, kRed));
    EXPECT_TRUE(PixelIs(frame, 10, 8, kBlue));
    EXPECT_TRUE(PixelIs(frame, 12, 8, kYellow));    // flipped: the yellow row at the top
    EXPECT_TRUE(PixelIs(frame, 15, 11, kGreen));
    EXPECT_TRUE(PixelIs(frame, 16, 8, kClear));
}

// On a recording device: which cells go to the batcher and in how many requests.
class TileMapVertices : public ::testing::Test {
protected:
    void SetUp() override
    {
        GraphicsPass_Begin();
        Tilemap_SetGlobalMask(kDefaultGlobalTileMask);
        Graphics_Device.Install(&device);
        device.Init(DevicePresentation{.width = 64, .height = 48});
        const std::vector<uint32_t> image = TileImage();
        set = MakeTileSet(Texture_CreateFromPixels(16, 4, reinterpret_cast<const uint8_t*>(image.data()), image.size() * 4));
        ASSERT_TRUE(device.BeginFrame());
    }
    void TearDown() override
    {
        Graphics_Device.Install(nullptr);
        GraphicsPass_Begin();
    }
    // The left edges of the quads drawn (one per six vertices).
    std::vector<float> QuadLefts()
    {
        GraphicsFlush();
        std::vector<float> lefts;
        for (size_t i = 0; i + 5 < device.vertices.size(); i += 6) lefts.push_back(device.vertices[i].x);
        return lefts;
    }

    pixel_test::VertexRecordingDevice device;
    TileSet set;
};

TEST_F(TileMapVertices, OnlyTheCellsTheRegionCanShowAreDrawn)
{
    // 100 cells of tile 1, 4 pixels wide, from x = -10: columns 2 (x -2) to 18 (x 62) meet 0..64.
    TilemapElement map = Map(100, 1, std::vector<uint32_t>(100, 1));
    Tilemap_Draw(IntRect{0, 0, 64, 48}, &set, map, -10.0f, 0.0f, 5.0f);
    const std::vector<float> lefts = QuadLefts();
    ASSERT_EQ(lefts.size(), 17u);
    EXPECT_EQ(lefts.front(), -2.0f);
    EXPECT_EQ(lefts.back(), 62.0f);
    EXPECT_EQ(device.vertices[0].z, 5.0f);
    EXPECT_EQ(device.vertices[0].colour, 0xFFFFFFFFu);

    // Tiles 16 wide at x = -10 with the region from 0: the first column is 0.
    device.vertices.clear();
    set.tileWidth = 16;
    Tilemap_Draw(IntRect{0, 0, 20, 48}, &set, map, -10.0f, 0.0f, 0.0f);
    const std::vector<float> wide = QuadLefts();
    ASSERT_EQ(wide.size(), 2u);   // columns 0 and 1: the end is (20 + 10 + 16) div 16 = 2
    EXPECT_EQ(wide.front(), -10.0f);

    // Rows are culled the same way; a map wholly outside draws nothing.
    device.vertices.clear();
    Tilemap_Draw(IntRect{0, 100, 64, 148}, &set, map, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(QuadLefts().empty());
}

TEST_F(TileMapVertices, LargeMapsGoInRequestsWithinTheBatcherLimitAndGiveBackWhatEmptyCellsLeft)
{
    // 150 x 100 one-pixel cells, every seventh empty: more quads than one request holds.
    set.tileWidth = set.tileHeight = 1;
    std::vector<uint32_t> cells(15000);
    size_t filled = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        cells[i] = i % 7 == 0 ? 0 : 1;
        filled += cells[i];
    }
    ASSERT_GT(filled, size_t(kBatchMaxVertices / 6));
    TilemapElement map = Map(150, 100, cells);
    Tilemap_Draw(IntRect{0, 0, 150, 100}, &set, map, 0.0f, 0.0f, 0.0f);
    GraphicsFlush();
    ASSERT_EQ(device.vertices.size(), filled * 6);
    for (const BatchVertex24& v : device.vertices) ASSERT_EQ(v.colour, 0xFFFFFFFFu) << "a vertex left unwritten";
}

}  // namespace
