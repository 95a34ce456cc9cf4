// Layer elements drawn by kind and read back: a background element tiling its sprite or filling the
// whole target, sprites, single tiles and old tile blocks as parts of sprites where their boxes meet
// the view region, everything moved by the layer's offsets; and a tile set read from a background.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "draw/background.h"
#include "draw/background_table.h"
#include "draw/sprite.h"
#include "draw/sprite_table.h"
#include "graphics/device_layer.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/shaders.h"
#include "runner/rooms/layer_elements.h"
#include "runner_test_support.h"

namespace {

using pixel_test::PixelIs;
using pixel_test::RectIs;

// Each drawing test hands an element and a layer offset to a LayerElement_Draw call, then reads
// the target back through Drawn() and compares pixels. The fixture gives those tests a view
// matching the target, a cleared target and a sprite table holding two sprites, which they name by
// bare index. The sprite and background tables are shared by the whole program, so they are reset
// around the tests. The last test draws nothing: it fills the game data and the background table,
// then checks what TileSet_FromBackground makes of them.
constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kClear = 0x00000000;

class LayerElements : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the calls below need its device; TearDown runs in the
        // opposite order.
        pixel_test::GlDeviceTest::SetUp();
        // An empty table makes the two sprites below take indices 0 and 1.
        SpriteTable_Reset();
        // Without blending between neighbouring texels, colours can be compared exactly, even
        // where red meets blue.
        GR_D3D_SetTextureInterpolation(false);
        // One room unit is one pixel here, with no rotation, so element positions can be read as
        // pixel positions.
        GR_D3D_SetView(0, 0, float(kWidth), float(kHeight), 0);
        // Sprite 0: 4 x 4 red. Sprite 1: 8 x 4, red left half, blue right half.
        AddSprite(4, 4, [](int32_t) { return kRed; });
        AddSprite(8, 4, [](int32_t x) { return x < 4 ? kRed : kBlue; });
        GR_D3D_Clear(0, 1.0f, 0, 7);
    }
    void TearDown() override
    {
        SpriteTable_Reset();
        pixel_test::GlDeviceTest::TearDown();
    }
    // Fills the pixels row by row. The colour is asked for by column alone, so all rows are alike.
    template <typename Colour>
    static void AddSprite(int32_t width, int32_t height, Colour colour)
    {
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) pixels.push_back(colour(x));
        SpriteImageSettings settings;
        settings.imageCount = 1;
        settings.keepAlpha = true;
        Sprite_Get(Sprite_CreateEmpty())->LoadFromPixels(pixels.data(), width, height, settings);
    }
    pixel_test::Frame Drawn()
    {
        // Draws still queued have to reach the target before it is read.
        GraphicsFlush();
        pixel_test::Frame frame = pixel_test::ReadFrame();
        pixel_test::SavePngIfFailed(frame);
        return frame;
    }

    // Covers the target, so tests that pass it don't depend on elements being left out by region.
    const IntRect whole{0, 0, kWidth, kHeight};
};

TEST_F(LayerElements, ABackgroundWithoutASpriteFillsTheWholeTargetAndPutsTheMatricesBack)
{
    // A fill drawn through this small, rotated view would miss most of the target.
    GR_D3D_SetView(100, 100, 10, 10, 30);   // a view that shows none of the target's corners at (0, 0)
    Matrix before[3];
    for (int i = 0; i < 3; ++i) GR_D3D_GetMatrix(i, before[i]);
    BackgroundElement element;
    // Index 9 names no sprite, which selects the fill instead of tiling.
    element.spriteIndex = 9;
    // Blend is 0xBBGGRR while the frame is 0xAARRGGBB, so this reads back as kBlue.
    element.blend = 0xFF0000;   // blue
    element.alpha = 1.0f;
    LayerElement_DrawBackground(whole, ElementLayer{}, element);
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(RectIs(frame, 0, 0, kWidth, kHeight, kBlue));
    for (int i = 0; i < 3; ++i) {
        Matrix after;
        GR_D3D_GetMatrix(i, after);
        for (int k = 0; k < 16; ++k) EXPECT_EQ(after.m[k], before[i].m[k]) << "matrix " << i << " element " << k;
    }
    // An invisible background draws nothing.
    GR_D3D_Clear(0, 1.0f, 0, 7);
    // The target has just been cleared, so blue at (5, 5) could only come from this second call.
    element.visible = false;
    LayerElement_DrawBackground(whole, ElementLayer{}, element);
    EXPECT_TRUE(PixelIs(Drawn(), 5, 5, kClear));
}

TEST_F(LayerElements, UnderAGamesShaderTheFillRunsTextureCoordinatesAcrossTheTarget)
{
    ShaderRecordFields record;
    record.name = "sh_coordinates";
    record.sources[kShaderGlslVertex] = R"(#version 330 core
in vec3 in_Position;
in vec4 in_Colour;
in vec2 in_TextureCoord;
uniform mat4 cl_Matrices[5];
out vec2 v_uv;
void main() { gl_Position = cl_Matrices[4] * vec4(in_Position, 1.0); v_uv = in_TextureCoord; }
)";
    // Writes u as red and v as green and ignores the blend colour, so each pixel shows its own
    // coordinates.
    record.sources[kShaderGlslFragment] = R"(#version 330 core
in vec2 v_uv;
out vec4 o_colour;
void main() { o_colour = vec4(v_uv.x, v_uv.y, 0.0, 1.0); }
)";
    record.attributes = {"in_Position", "in_Colour", "in_TextureCoord"};
    Shader_Load({&record});
    ASSERT_TRUE(Shader_Exists(0));
    Shader_Request(0);
    Shader_Apply();
    BackgroundElement element;
    element.spriteIndex = 9;
    element.blend = 0xFF0000;
    element.alpha = 1.0f;
    LayerElement_DrawBackground(whole, ElementLayer{}, element);
    // The frame is flushed and read while the shader is still set; only then is it taken off, so
    // that later tests don't draw with it.
    const pixel_test::Frame frame = Drawn();
    Shader_Request(-1);
    Shader_Apply();
    // u runs left to right, v bottom to top.
    constexpr int kTolerance = 8;
    // Pixels are sampled at their centres, so the corners come close to 0 and 1 without reaching
    // them; hence the tolerance. Row 0 of the frame is the top.
    EXPECT_TRUE(PixelIs(frame, 0, kHeight - 1, 0xFF000000, kTolerance)) << "bottom left: u 0, v 0";
    EXPECT_TRUE(PixelIs(frame, kWidth - 1, kHeight - 1, 0xFFFF0000, kTolerance)) << "bottom right: u 1, v 0";
    EXPECT_TRUE(PixelIs(frame, 0, 0, 0xFF00FF00, kTolerance)) << "top left: u 0, v 1";
    EXPECT_TRUE(PixelIs(frame, kWidth - 1, 0, 0xFFFFFF00, kTolerance)) << "top right: u 1, v 1";
}

TEST_F(LayerElements, ABackgroundWithASpriteTilesItFromTheLayersOffset)
{
    BackgroundElement element;
    element.spriteIndex = 1;
    element.tileHorizontally = true;
    LayerElement_DrawBackground(whole, ElementLayer{2.0f, 8.0f}, element);
    const pixel_test::Frame frame = Drawn();
    // Copies are 8 wide and start at x 2, so red covers 2..5 and blue 6..9. The copy before spans
    // -6..1 and ends in blue; 58 is 2 + 7 * 8, the first red column of a later copy.
    EXPECT_TRUE(PixelIs(frame, 2, 8, kRed));
    EXPECT_TRUE(PixelIs(frame, 6, 8, kBlue));
    EXPECT_TRUE(PixelIs(frame, 1, 9, kBlue));     // the copy before it
    EXPECT_TRUE(PixelIs(frame, 58, 11, kRed));    // one far along the row
    EXPECT_TRUE(PixelIs(frame, 2, 12, kClear));   // not tiled downwards
    EXPECT_TRUE(PixelIs(frame, 2, 7, kClear));
}

TEST_F(LayerElements, ASpriteElementIsDrawnAtItsPositionMovedByTheLayer)
{
    SpriteElement element;
    element.spriteIndex = 0;
    element.x = 10;
    element.y = 10;
    LayerElement_DrawSprite(whole, ElementLayer{5.0f, 6.0f}, element);
    // The position stays (10, 10) with no layer offset, so anything drawn by mistake would show at
    // the pixel checked last.
    element.spriteIndex = 7;   // no such sprite
    LayerElement_DrawSprite(whole, ElementLayer{}, element);
    const pixel_test::Frame frame = Drawn();
    // 10 + 5 and 10 + 6 give the corner (15, 16). The right and bottom bounds are exclusive.
    EXPECT_TRUE(RectIs(frame, 15, 16, 19, 20, kRed));
    EXPECT_TRUE(PixelIs(frame, 14, 16, kClear));
    EXPECT_TRUE(PixelIs(frame, 10, 10, kClear));
}

TEST_F(LayerElements, ATileIsAPartOfItsSpriteDrawnOnlyWhereItsBoxMeetsTheRegion)
{
    const IntRect region{0, 0, 10, 40};
    TileElement tile;
    tile.spriteIndex = 1;
    tile.left = 4;   // the blue half
    tile.width = 4;
    tile.height = 4;
    tile.x = 2;
    tile.y = 2;
    LayerElement_DrawTile(region, ElementLayer{}, tile);
    tile.x = 12;   // box 12..16: beyond the region's right edge
    LayerElement_DrawTile(region, ElementLayer{}, tile);
    // The region ends at x 10 but the whole box 8..12 is expected below: the region decides
    // whether a tile is drawn and does not clip it.
    tile.xscale = -1.0f;   // box 8..12, running leftwards: it meets the region
    tile.y = 20;
    LayerElement_DrawTile(region, ElementLayer{}, tile);
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(RectIs(frame, 2, 2, 6, 6, kBlue));
    EXPECT_TRUE(PixelIs(frame, 13, 3, kClear));
    EXPECT_TRUE(RectIs(frame, 8, 20, 12, 24, kBlue));

    GR_D3D_Clear(0, 1.0f, 0, 7);
    tile.xscale = 1.0f;
    tile.x = 0;
    tile.y = 0;
    // The box 0..4 lies inside the region, so only this flag can keep the tile from being drawn.
    tile.visible = false;
    LayerElement_DrawTile(region, ElementLayer{}, tile);
    EXPECT_TRUE(PixelIs(Drawn(), 1, 1, kClear));
}

TEST_F(LayerElements, OldTileBlocksDrawTheirVisibleTilesMovedByTheLayer)
{
    OldTileBlock blocks[2];
    OldTilemapElement element;
    // The blocks are filled after they are appended, so the element has to refer to them and not
    // to copies; they must outlive it.
    element.Append(&blocks[0]);
    element.Append(&blocks[1]);
    RoomTile tile;
    tile.backgroundIndex = 1;   // names a sprite
    tile.width = 4;
    tile.height = 4;
    tile.x = 0;
    blocks[0].tiles[0] = tile;
    tile.x = 8;
    tile.visible = 0;
    blocks[0].tiles[1] = tile;
    blocks[0].count = 2;
    tile.x = 16;
    tile.left = 4;
    tile.visible = 1;
    blocks[1].tiles[0] = tile;
    blocks[1].count = 1;
    LayerElement_DrawOldTilemap(whole, ElementLayer{1.0f, 1.0f}, element);
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(RectIs(frame, 1, 1, 5, 5, kRed));
    // The hidden tile would cover x 9..12 after the layer's offset of 1.
    EXPECT_TRUE(PixelIs(frame, 10, 2, kClear));
    // Comes from the second block: 16 + 1 is 17, and left 4 picks the blue half.
    EXPECT_TRUE(RectIs(frame, 17, 1, 21, 5, kBlue));
}

TEST(TileSetFromBackground, TheTileSetWordsAndTableComeFromTheBackgroundAndTheGameData)
{
    runner_test::RunnerStateScope state;
    // Game data: 8 bytes of padding, then the table of 3 tiles x 2 frames.
    std::vector<uint8_t> bytes(8, 0);
    // Each word is stored lowest byte first. Six words make 24 bytes, so the data is 32 bytes
    // long.
    for (uint32_t word : {0u, 0u, 1u, 2u, 2u, 0u})
        for (int b = 0; b < 4; ++b) bytes.push_back(uint8_t(word >> (8 * b)));
    runner_test::UseContainer(bytes);
    BackgroundTable_Reset();
    Background_MakeSlots(2);
    auto background = std::make_unique<CBackgroundImage>();
    // In order: tile width and height, border x and y, columns, frames per tile, tile count.
    const uint32_t words[7] = {16, 8, 1, 2, 5, 2, 3};
    for (int i = 0; i < 7; ++i) background->tileSet.fields[i] = words[i];
    // Skips the padding, so the table starts at its first word.
    background->tileSet.tableOffset = 8;
    Background_Fill(0, std::move(background), "tiles");
    Background_Fill(1, std::make_unique<CBackgroundImage>(), "plain");

    TileSet set;
    ASSERT_TRUE(TileSet_FromBackground(0, set));
    EXPECT_EQ(set.tileWidth, 16);
    EXPECT_EQ(set.tileHeight, 8);
    EXPECT_EQ(set.borderX, 1);
    EXPECT_EQ(set.borderY, 2);
    EXPECT_EQ(set.columns, 5);
    EXPECT_EQ(set.framesPerTile, 2);
    EXPECT_EQ(set.tileCount, 3);
    EXPECT_EQ(set.tileTable, (std::vector<uint32_t>{0, 0, 1, 2, 2, 0}));
    EXPECT_FALSE(TileSet_FromBackground(1, set));   // no tile set
    EXPECT_FALSE(TileSet_FromBackground(5, set));   // no background

    // A table running past the game data is refused.
    Background_Get(0)->tileSet.fields[6] = 4;
    EXPECT_FALSE(TileSet_FromBackground(0, set));
    BackgroundTable_Reset();
}

}  // namespace
