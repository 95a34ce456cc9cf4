// Vector sprites: reading their data (and refusing damaged data), gradients, run-length masks,
// loading into sprites from files, and drawing read back pixel by pixel: solid and gradient fills,
// colour transforms, fringes, clip layers (with the stencil read back) and tiling.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "container_writer/vector_sprite_words.h"
#include "draw/draw_flags.h"
#include "draw/draw_pass.h"
#include "draw/sprite_table.h"
#include "draw/vector_sprite.h"
#include "draw_console_lines.h"
#include "draw_game_folder.h"
#include "graphics/device_layer.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_batcher.h"
#include "graphics/texture_drawing.h"
#include "io/io_pass.h"
#include "io/save_area.h"
#include "vector_sprite_fixture.h"

namespace {

namespace fs = std::filesystem;
using container_writer::VectorSpriteWords;
using vector_fixture::kPixel;
using vector_fixture::OneFrame;
using vector_fixture::Solid;
using vector_fixture::SolidRectangle;
using pixel_test::PixelIs;

constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00, kClear = 0;
// A solid fill drawn in white: each style channel x 255 / 256 gives 254, alpha 254 included, which
// blended over the clear frame reads back as 253.
constexpr uint32_t kShownRed = 0xFDFD0000, kShownGreen = 0xFD00FD00, kShownBlue = 0xFD0000FD;
constexpr uint32_t kScriptWhite = 0xFFFFFF;

std::vector<uint8_t> RedSquare(int32_t version = 6)
{
    return OneFrame([&](VectorSpriteWords& w) { SolidRectangle(w, 1, kRed, 2, 2, 10, 10, version); }, 1, {0}, 12,
                    version);
}

TEST(VectorGradientTest, ColoursBetweenStopsFollowTheIntegerBlend)
{
    const std::vector<VectorGradientStop> redToBlue = {{0, 0xFFFF0000}, {255, 0xFF0000FF}};
    const std::vector<VectorGradientStop> middle = {{64, 0xFF000000}, {64, 0xFFFFFFFF}, {192, 0x00FFFFFF}};
    struct Case {
        const std::vector<VectorGradientStop>* stops;
        int32_t ratio;
        uint32_t colour;
    };
    const Case cases[] = {
        {&redToBlue, 128, 0xFE7F007F},   // d = 128: each end halved, alpha 127 + 127
        {&redToBlue, 0, 0xFFFF0000},
        {&redToBlue, 255, 0xFF0000FF},
        {&redToBlue, 300, 0xFF0000FF},   // clamped to 255
        {&redToBlue, -5, 0xFFFF0000},
        {&middle, 10, 0xFF000000},       // below the first stop
        {&middle, 64, 0xFF000000},       // equal ratios blend with d = 0: the earlier colour
        {&middle, 128, 0x7FFEFEFE},      // d = 128 between the 2nd and 3rd stops: 127 + 127
        {&middle, 250, 0x00FFFFFF},      // past the last stop
    };
    for (const Case& c : cases)
        EXPECT_EQ(VectorGradient_ColourAt(*c.stops, c.ratio), c.colour) << "ratio " << c.ratio;
}

TEST(VectorGradientTest, TexelsOfLinearAndRadialGradients)
{
    VectorFillStyle linear;
    linear.gradientType = kVectorGradientLinear;
    linear.stops = {{0, 0xFFFF0000}, {255, 0xFF0000FF}};
    VectorGradient_BuildTexels(linear);
    ASSERT_EQ(linear.texels.size(), 256u);
    EXPECT_EQ(linear.texels[128], 0xFE7F007Fu);
    EXPECT_EQ(linear.texels[0], 0xFFFF0000u);

    VectorFillStyle radial = linear;
    radial.gradientType = kVectorGradientRadial;
    VectorGradient_BuildTexels(radial);
    ASSERT_EQ(radial.texels.size(), 64u * 64u);
    EXPECT_EQ(radial.texels[31 * 64 + 31], 0xFFFF0000u);   // the centre: ratio 0
    // (62, 31) lies 31 from the centre: ratio 255.
    EXPECT_EQ(radial.texels[31 * 64 + 62], 0xFF0000FFu);
    EXPECT_EQ(radial.texels[0], 0xFF0000FFu);              // beyond the circle: clamped

    VectorFillStyle other = linear;
    other.gradientType = 7;
    VectorGradient_BuildTexels(other);
    EXPECT_TRUE(other.texels.empty());
}

TEST(VectorMaskTest, RunsFillRowsAndStopAtTheEnd)
{
    // 3 clear, 2 solid, 1 clear, then a run of 100 solid cut at the end of a 4 x 3 mask.
    const std::vector<uint8_t> runs = {0x02, 0x81, 0x00, 0xE3, 0x85};
    const std::vector<uint8_t> mask = VectorMask_Decode(runs.data(), runs.size(), 4, 3);
    EXPECT_EQ(mask, (std::vector<uint8_t>{0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1}));
    // Too few runs leave the rest clear.
    const std::vector<uint8_t> shortRuns = {0x81};
    EXPECT_EQ(VectorMask_Decode(shortRuns.data(), shortRuns.size(), 2, 2), (std::vector<uint8_t>{1, 1, 0, 0}));
}

TEST(VectorReadTest, ReadsItemsFramesAndPlacedShapes)
{
    VectorSpriteWords w;
    w.Header(6);
    w.U32(3);
    SolidRectangle(w, 7, kRed, 1, 1, 3, 3);
    w.I32(9), w.I32(8);   // an item of an unknown kind: nothing more
    // Bitmap kind 6: raw RGBA pixels, 2 x 1.
    w.I32(2), w.I32(5), w.I32(6), w.I32(2), w.I32(1), w.U32(8), w.U32(0), w.U32(0);
    w.Bytes({255, 0, 0, 255, 0, 0, 255, 128});
    w.Timeline(2, -20, 80, 0, 60);
    w.Frame(1, 0, 40, 0, 40);
    w.Placed(0, 1, 0, 5, 6, {128, 256, 256, 256}, {1, 2, 3, 4});
    w.Frame(0, 0, 0, 0, 0);
    VectorSpriteData data;
    const std::vector<uint8_t> bytes = w.Data();
    ASSERT_EQ(VectorSprite_Read(ByteSpan{bytes.data(), bytes.size()}, 0, data), nullptr);
    EXPECT_EQ(data.version, 6);
    ASSERT_EQ(data.items.size(), 3u);
    EXPECT_EQ(data.items[0].kind, kVectorItemShape);
    ASSERT_EQ(data.items[0].subShapes.size(), 1u);
    const VectorMesh& mesh = data.items[0].subShapes[0].meshes.at(0);
    EXPECT_EQ(mesh.vertices, (std::vector<float>{20, 20, 60, 20, 60, 60, 20, 60}));
    EXPECT_EQ(mesh.triangles.size(), 6u);
    EXPECT_EQ(mesh.edges.size(), 8u);
    EXPECT_EQ(data.items[0].subShapes[0].fills.at(0).colour, kRed);
    EXPECT_EQ(data.items[1].kind, 9);
    EXPECT_EQ(data.items[2].pixels, (std::vector<uint32_t>{0xFFFF0000, 0x800000FF}));
    EXPECT_FLOAT_EQ(data.minX, -1.0f);
    EXPECT_FLOAT_EQ(data.maxY, 3.0f);
    ASSERT_EQ(data.frames.size(), 2u);
    EXPECT_EQ(data.frames[0].right, 2);
    const VectorPlaced& placed = data.frames[0].placed.at(0);
    EXPECT_EQ(placed.multiply[0], 128);
    EXPECT_EQ(placed.add[3], 4);
    EXPECT_FLOAT_EQ(placed.matrix[2], 5.0f);
    EXPECT_FLOAT_EQ(placed.matrix[5], 6.0f);
    EXPECT_TRUE(data.frames[1].placed.empty());
}

TEST(VectorReadTest, AMeshKeepsTheVerticesItsIndicesReach)
{
    // A rectangle whose mesh carries vertices past the 65,536 a 16-bit index names: the data reads,
    // the mesh keeps the first 65,536 vertices and fringe vectors, and what follows is still read.
    constexpr size_t kReached = 65536;
    std::vector<float> vertices(2 * (kReached + 3), 0.0f);
    const float corners[8] = {40, 40, 200, 40, 200, 200, 40, 200};
    std::copy(corners, corners + 8, vertices.begin());
    const std::vector<float> fringes(vertices.size(), 1.0f);
    VectorSpriteWords w;
    w.Header(6);
    w.U32(1);
    w.Shape(1, 6, [](VectorSpriteWords& s) { Solid(s, kRed); }, vertices, {0, 1, 2, 0, 2, 3}, {0, 1, 1, 2}, fringes);
    w.Timeline(1, 0, 240, 0, 240);
    w.Frame(1, 0, 240, 0, 240);
    w.Placed(0, 1, 0);
    const std::vector<uint8_t> bytes = w.Data();
    VectorSpriteData data;
    ASSERT_EQ(VectorSprite_Read(ByteSpan{bytes.data(), bytes.size()}, 0, data), nullptr);
    const VectorMesh& mesh = data.items.at(0).subShapes.at(0).meshes.at(0);
    EXPECT_EQ(mesh.vertices.size(), 2 * kReached);
    EXPECT_EQ(mesh.fringes.size(), 2 * kReached);
    EXPECT_FLOAT_EQ(mesh.vertices[2], 200.0f);
    EXPECT_EQ(mesh.triangles, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(mesh.edges, (std::vector<uint16_t>{0, 1, 1, 2}));
    ASSERT_EQ(data.frames.size(), 1u);
    EXPECT_EQ(data.frames[0].placed.size(), 1u);
}

TEST(VectorReadTest, APictureThatDoesNotDecodeLeavesItsBitmapWithoutPixels)
{
    // A PNG bitmap of bytes that are no PNG, a JPEG that is none, and the shape after them: the data
    // reads, the two bitmaps hold no pixels, and the shape is there.
    VectorSpriteWords w;
    w.Header(6);
    w.U32(3);
    const std::vector<uint8_t> notAPicture = {1, 2, 3, 4, 5, 6, 7, 8};
    w.I32(2), w.I32(4), w.I32(3), w.I32(2), w.I32(2), w.U32(8), w.U32(0), w.U32(0);
    w.Bytes(notAPicture);
    w.I32(2), w.I32(5), w.I32(1), w.I32(2), w.I32(2), w.U32(8), w.U32(0), w.U32(0);
    w.Bytes(notAPicture);
    SolidRectangle(w, 7, kRed, 1, 1, 3, 3);
    w.Timeline(1, 0, 80, 0, 80);
    w.Frame(1, 0, 80, 0, 80);
    w.Placed(2, 1, 0);
    const std::vector<uint8_t> bytes = w.Data();
    VectorSpriteData data;
    ASSERT_EQ(VectorSprite_Read(ByteSpan{bytes.data(), bytes.size()}, 0, data), nullptr);
    ASSERT_EQ(data.items.size(), 3u);
    EXPECT_EQ(data.items[0].kind, kVectorItemBitmap);
    EXPECT_TRUE(data.items[0].pixels.empty());
    EXPECT_TRUE(data.items[1].pixels.empty());
    EXPECT_EQ(data.items[2].kind, kVectorItemShape);
    EXPECT_EQ(data.frames.at(0).placed.size(), 1u);
}

TEST(VectorReadTest, OlderVersionsHaveNoFringeCounts)
{
    const std::vector<uint8_t> bytes = RedSquare(4);
    VectorSpriteData data;
    ASSERT_EQ(VectorSprite_Read(ByteSpan{bytes.data(), bytes.size()}, 0, data), nullptr);
    EXPECT_EQ(data.version, 4);
    EXPECT_TRUE(data.items[0].subShapes[0].meshes[0].edges.empty());
    EXPECT_EQ(data.items[0].subShapes[0].meshes[0].triangles.size(), 6u);
}

// Damaged data is refused with a reason and nothing is read past its end.
TEST(VectorReadTest, DamagedDataIsRefused)
{
    const std::vector<uint8_t> whole = RedSquare();
    // Every shorter length is refused.
    for (size_t length = 0; length < whole.size(); length += 4) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(length));
        VectorSpriteData data;
        EXPECT_NE(VectorSprite_Read(ByteSpan{cut.data(), cut.size()}, 0, data), nullptr) << "length " << length;
    }
    VectorSpriteData none;
    EXPECT_NE(VectorSprite_Read(ByteSpan{}, 0, none), nullptr);

    // Word positions in RedSquare(): header 0-1, item count 2, item {kind, id, 4 bounds, sub-shapes 9,
    // counts 10-12, fill 13-14}, mesh {stored word 15, fill style 16, line style 17, counts 18-26},
    // vertices 27-34, triangles 35-40, edges 41-48, fringes 49-56.
    struct Case {
        const char* what;
        size_t word;
        uint32_t value;
    };
    const Case cases[] = {
        {"item count beyond the data", 2, 0x40000000},
        {"sub-shape count beyond the data", 9, 0x7FFFFFFF},
        {"fill count beyond the data", 10, 0x10000000},
        {"mesh fill style it does not have", 16, 3},
        {"vertex count beyond the data", 18, 0x3FFFFFFF},
        {"triangle count beyond the data", 20, 0x0FFFFFFF},
        {"fringe count differing from the vertices", 24, 3},
        {"triangle naming vertex 4 of 4", 35, 4},
        {"edge naming vertex 9 of 4", 41, 9},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = whole;
        ASSERT_LT(c.word * 4 + 3, bytes.size());
        for (int b = 0; b < 4; ++b)
            bytes[c.word * 4 + size_t(b)] = uint8_t(c.value >> (8 * b));
        VectorSpriteData data;
        EXPECT_NE(VectorSprite_Read(ByteSpan{bytes.data(), bytes.size()}, 0, data), nullptr) << c.what;
    }
}

TEST(VectorReadTest, PlacedShapesMustNameAnItemAndMasksMustFit)
{
    VectorSpriteWords w;
    w.Header(6);
    w.U32(1);
    SolidRectangle(w, 1, kRed, 0, 0, 2, 2);
    w.Timeline(1, 0, 40, 0, 40);
    w.Frame(1, 0, 40, 0, 40);
    w.Placed(1, 1, 0);   // item 1 of 1
    VectorSpriteData data;
    std::vector<uint8_t> bytes = w.Data();
    EXPECT_NE(VectorSprite_Read(ByteSpan{bytes.data(), bytes.size()}, 0, data), nullptr);

    const std::vector<uint8_t> hugeMasks = OneFrame([](VectorSpriteWords& s) { SolidRectangle(s, 1, kRed, 0, 0, 2, 2); },
                                                    1, {0}, 2, 6, [](VectorSpriteWords& s) { s.Mask({0x81}); }, 1, 100000);
    VectorSpriteData masks;
    EXPECT_NE(VectorSprite_Read(ByteSpan{hugeMasks.data(), hugeMasks.size()}, 0, masks), nullptr);

    const std::vector<uint8_t> longMask = OneFrame([](VectorSpriteWords& s) { SolidRectangle(s, 1, kRed, 0, 0, 2, 2); },
                                                   1, {0}, 2, 6, [](VectorSpriteWords& s) { s.U32(4000); }, 1, 2);
    VectorSpriteData cut;
    EXPECT_NE(VectorSprite_Read(ByteSpan{longMask.data(), longMask.size()}, 0, cut), nullptr);
}

class VectorFileTest : public ::testing::Test, public draw_test::GameFolder {
protected:
    void SetUp() override
    {
        SpriteTable_Reset();
        MakeGameFolder("vector_sprites", "VectorGame");
    }
    void TearDown() override
    {
        SpriteTable_Reset();
        RemoveGameFolder();
    }
    static SpriteImageSettings Origin(int32_t x, int32_t y)
    {
        SpriteImageSettings settings;
        settings.originX = x;
        settings.originY = y;
        return settings;
    }
};

TEST_F(VectorFileTest, AFileWithoutMasksGivesASpriteThatIsNotPrecise)
{
    WriteFile("square.QMS", RedSquare());
    const int32_t index = Sprite_Add("square.QMS", Origin(6, 6));
    ASSERT_GE(index, 0);
    const CSprite* sprite = Sprite_Get(index);
    EXPECT_EQ(sprite->type, kSpriteTypeVector);
    EXPECT_FALSE(sprite->precise);
    EXPECT_EQ(sprite->frameCount, 1);
    EXPECT_EQ(sprite->width, 12);
    EXPECT_EQ(sprite->height, 12);
    EXPECT_EQ(sprite->box, (InstanceBox{0, 0, 12, 12}));
    EXPECT_EQ(sprite->originX, 6);
    EXPECT_EQ(sprite->cullRadius, 8);   // trunc(sqrt(72))
    EXPECT_EQ(sprite->MaskCount(), 0);
}

// Without masks the size is the timeline's right and bottom bound cut to whole pixels, a bound
// under one pixel giving a size of 0.
TEST_F(VectorFileTest, AFileWithoutMasksTakesItsSizeFromTheTimelineCutToWholePixels)
{
    struct Case {
        float timelineSize;
        int32_t size;
    };
    for (const Case& c : {Case{0.5f, 0}, Case{12.75f, 12}}) {
        WriteFile("sized.qms", OneFrame([](VectorSpriteWords& w) { SolidRectangle(w, 1, kRed, 0, 0, 0.5f, 0.5f); }, 1,
                                        {0}, c.timelineSize));
        const int32_t index = Sprite_Add("sized.qms", Origin(0, 0));
        ASSERT_GE(index, 0) << c.timelineSize;
        EXPECT_EQ(Sprite_Get(index)->width, c.size) << c.timelineSize;
        EXPECT_EQ(Sprite_Get(index)->height, c.size) << c.timelineSize;
    }
}

TEST_F(VectorFileTest, MasksThatComeWithTheDataMakeItPrecise)
{
    // A 4 x 2 mask: the left half solid.
    WriteFile("masked.qms",
              OneFrame([](VectorSpriteWords& w) { SolidRectangle(w, 1, kRed, 0, 0, 4, 2); }, 1, {0}, 4, 6,
                       [](VectorSpriteWords& w) { w.Mask({0x81, 0x01, 0x81, 0x01}); }, 1, 4));
    const int32_t index = Sprite_Add("masked.qms", Origin(0, 0));
    ASSERT_GE(index, 0);
    CSprite* sprite = Sprite_Get(index);
    EXPECT_TRUE(sprite->precise);
    EXPECT_EQ(sprite->width, 4);
    EXPECT_EQ(sprite->height, 4);
    ASSERT_EQ(sprite->MaskCount(), 1);
    EXPECT_EQ(sprite->Mask(0), (std::vector<uint8_t>{1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const InstanceSpriteInfo info = sprite->Info(true);
    EXPECT_TRUE(info.precise);
    EXPECT_EQ(info.maskCount, 1);
}

TEST_F(VectorFileTest, DamagedFilesAndAlphaAddsDoNotMakeVectorSprites)
{
    std::vector<uint8_t> damaged = RedSquare();
    damaged.resize(damaged.size() - 8);
    WriteFile("damaged.qms", damaged);
    draw_test::ConsoleLines console;
    EXPECT_EQ(Sprite_Add("damaged.qms", Origin(0, 0)), -1);
    EXPECT_NE(console.Text().find("Vector sprite file damaged.qms is damaged: "), std::string::npos) << console.Text();
    EXPECT_EQ(Sprite_Count(), 0);
    // The alpha form reads images only: vector data is no image.
    WriteFile("square.qms", RedSquare());
    EXPECT_EQ(Sprite_AddAlpha("square.qms", 1, false, 0, 0), -1);
    EXPECT_EQ(Sprite_Add("missing.qms", Origin(0, 0)), -1);
}

class VectorDrawingTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        pixel_test::GlDeviceTest::SetUp();
        SpriteTable_Reset();
        DrawPass_Begin();
        GR_D3D_SetView(0, 0, float(kWidth), float(kHeight), 0);
        GR_D3D_Clear(0, 1.0f, 0, 7);
    }
    void TearDown() override
    {
        SpriteTable_Reset();
        DrawPass_Begin();
        pixel_test::GlDeviceTest::TearDown();
    }
    static std::unique_ptr<CSprite> Load(const std::vector<uint8_t>& bytes, int32_t originX = 0, int32_t originY = 0)
    {
        auto sprite = std::make_unique<CSprite>();
        std::string damage;
        EXPECT_TRUE(sprite->LoadVector(ByteSpan{bytes.data(), bytes.size()}, 0, originX, originY, true, damage))
            << damage;
        return sprite;
    }
    // The stencil of the whole frame, top row first.
    static std::vector<uint8_t> Stencil()
    {
        GraphicsFlush();
        std::vector<uint8_t> values(size_t(kWidth) * kHeight);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, values.data());
        return values;
    }
};

TEST_F(VectorDrawingTest, ASolidShapeLandsAtItsOriginScaleAndTurn)
{
    const auto sprite = Load(RedSquare(), 6, 6);
    sprite->Draw(0, 10, 10, 1, 1, 0, kScriptWhite, 1);      // square from (6, 6) to (14, 14)
    sprite->Draw(0, 40, 20, 2, 1, 0, kScriptWhite, 1);      // doubled across: x 32..48, y 16..24
    sprite->Draw(0, 20, 36, 1, 1, 90, kScriptWhite, 1);     // a quarter turn about the origin: same square
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(pixel_test::RectIs(frame, 6, 6, 14, 14, kShownRed));
    EXPECT_TRUE(PixelIs(frame, 5, 10, kClear));
    EXPECT_TRUE(PixelIs(frame, 14, 10, kClear));
    EXPECT_TRUE(pixel_test::RectIs(frame, 32, 16, 48, 24, kShownRed));
    EXPECT_TRUE(PixelIs(frame, 31, 20, kClear));
    EXPECT_TRUE(PixelIs(frame, 48, 20, kClear));
    EXPECT_TRUE(pixel_test::RectIs(frame, 17, 33, 23, 39, kShownRed));
}

TEST_F(VectorDrawingTest, DrawColourAndPlacedColourTransformCombine)
{
    // White shape: draw colour red x multiplier half red, full green, plus 40 blue.
    const auto sprite = Load(OneFrame(
        [](VectorSpriteWords& w) { SolidRectangle(w, 1, 0xFFFFFFFF, 0, 0, 8, 8); }, 1, {}, 8));
    VectorSpriteData& data = *sprite->vector;
    data.frames[0].placed.push_back(VectorPlaced{});
    VectorPlaced& placed = data.frames[0].placed.back();
    placed.shown = true;
    placed.depth = 1;
    placed.multiply[0] = 128;
    placed.add[2] = 40;
    sprite->Draw(0, 4, 4, 1, 1, 0, 0x0000FF, 1);   // red
    sprite->Draw(0, 20, 4, 1, 1, 0, 0x00FF00, 0.5f);   // green, half alpha: blue offset only on top of it
    const pixel_test::Frame frame = Drawn();
    // Red: 255 x 255 / 256 = 254, x 128 / 256 = 127; blue 0 + 40; alpha 254, blended over the
    // clear frame.
    EXPECT_TRUE(PixelIs(frame, 8, 8, 0xFD7E0028, 2));
    // The draw alpha byte is trunc(0.5 x 255) = 127, white x 127 / 256 = 126 of alpha.
    const uint32_t blended = frame.At(24, 8);
    EXPECT_EQ((blended >> 16) & 0xFF, 0u);
    EXPECT_NEAR(double((blended >> 8) & 0xFF), 254.0 * 126 / 255, 2.0);
}

TEST_F(VectorDrawingTest, FringesAreDrawnOnlyWithAntiAliasing)
{
    const auto sprite = Load(RedSquare());
    EXPECT_EQ(TrianglesOf([&] { sprite->Draw(0, 0, 0, 1, 1, 0, kScriptWhite, 1); }), 2);
    DrawFlags_Get().vectorAntiAlias = true;
    EXPECT_EQ(TrianglesOf([&] { sprite->Draw(0, 20, 0, 1, 1, 0, kScriptWhite, 1); }), 2 + 4 * 2);
    const pixel_test::Frame frame = Drawn();
    // Without: the pixel outside the edge stays clear. With: the fringe reaches about a pixel out
    // and fades there.
    EXPECT_TRUE(PixelIs(frame, 1, 6, kClear));
    EXPECT_TRUE(PixelIs(frame, 25, 6, kShownRed));
    const uint32_t fringe = frame.At(21, 6);
    EXPECT_GT((fringe >> 16) & 0xFF, 0u);
    EXPECT_LT((fringe >> 24) & 0xFF, 255u);
}

TEST_F(VectorDrawingTest, GradientsFillFromTheirTexels)
{
    // Linear red to blue across a 40-pixel-wide shape: the gradient square (-16384..16384) spans it.
    const float width = 40 * kPixel;
    const float scale = 32768.0f / width;
    const auto sprite = Load(OneFrame(
        [&](VectorSpriteWords& w) {
            w.Rectangle(1, 6,
                        [&](VectorSpriteWords& s) {
                            s.U32(2), s.U32(0);
                            s.F32(scale), s.F32(0), s.F32(-16384.0f), s.F32(0), s.F32(scale), s.F32(-16384.0f);
                            s.U32(0), s.U32(0), s.U32(0);
                            s.U32(2), s.U32(0), s.Colour(kRed), s.U32(255), s.Colour(kBlue);
                        },
                        0, 0, width, 8 * kPixel);
        },
        1, {0}, 40));
    GR_D3D_SetTextureInterpolation(false);
    sprite->Draw(0, 10, 10, 1, 1, 0, kScriptWhite, 1);
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 10, 12, kRed, 8));
    EXPECT_TRUE(PixelIs(frame, 49, 12, kBlue, 8));
    // The middle: texel 127 or 128, about half of each.
    EXPECT_TRUE(PixelIs(frame, 30, 12, 0xFE7F007F, 6));
}

TEST_F(VectorDrawingTest, ClipLayersMaskTheShapesUpToTheirDepthAndLeaveTheStencilAsItWas)
{
    // Shape 0 (depth 1) clips depths 2 and 3: the clip is the left half x 0..16. Shapes at depths 2
    // and 3 cover x 0..32 in rows 0..8 and 8..16; depth 4 covers rows 16..24 whole.
    const auto sprite = Load(OneFrame(
        [](VectorSpriteWords& w) {
            SolidRectangle(w, 1, kBlue, 0, 0, 16, 24);
            SolidRectangle(w, 2, kRed, 0, 0, 32, 8);
            SolidRectangle(w, 3, kGreen, 0, 8, 32, 16);
            SolidRectangle(w, 4, kRed, 0, 16, 32, 24);
        },
        4, {3, 0, 0, 0}, 32));
    sprite->Draw(0, 0, 0, 1, 1, 0, kScriptWhite, 1);
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(pixel_test::RectIs(frame, 0, 0, 16, 8, kShownRed));
    EXPECT_TRUE(pixel_test::RectIs(frame, 16, 0, 32, 16, kClear));   // outside the clip
    EXPECT_TRUE(pixel_test::RectIs(frame, 0, 8, 16, 16, kShownGreen));
    EXPECT_TRUE(pixel_test::RectIs(frame, 0, 16, 32, 24, kShownRed));     // depth 4 closed the clip first
    // The clip shape itself never shows, and the stencil is back to 0 everywhere.
    const std::vector<uint8_t> stencil = Stencil();
    EXPECT_EQ(std::count(stencil.begin(), stencil.end(), 0), std::ptrdiff_t(stencil.size()));
    // The states the drawing changed are restored.
    EXPECT_EQ(GpuStates().GetRenderState(kRsStencilTest), 0u);
    EXPECT_EQ(GpuStates().GetRenderState(kRsColourWriteMask), 15u);
    EXPECT_EQ(GpuStates().GetRenderState(kRsStencilFunction), 8u);
}

TEST_F(VectorDrawingTest, NestedClipsShowOnlyWhereBothCover)
{
    // Clip A (x 0..20) to depth 4, clip B (x 10..30) to depth 4, then a shape over x 0..40.
    const auto sprite = Load(OneFrame(
        [](VectorSpriteWords& w) {
            SolidRectangle(w, 1, kBlue, 0, 0, 20, 8);
            SolidRectangle(w, 2, kBlue, 10, 0, 30, 8);
            SolidRectangle(w, 3, kRed, 0, 0, 40, 8);
        },
        3, {4, 4, 0}, 40));
    sprite->Draw(0, 0, 0, 1, 1, 0, kScriptWhite, 1);
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(pixel_test::RectIs(frame, 10, 0, 20, 8, kShownRed));
    EXPECT_TRUE(pixel_test::RectIs(frame, 0, 0, 10, 8, kClear));
    EXPECT_TRUE(pixel_test::RectIs(frame, 20, 0, 40, 8, kClear));
    const std::vector<uint8_t> stencil = Stencil();
    EXPECT_EQ(std::count(stencil.begin(), stencil.end(), 0), std::ptrdiff_t(stencil.size()));
}

TEST_F(VectorDrawingTest, TiledCopiesRepeatAcrossTheView)
{
    // A 4 x 4 red square in an 8 x 8 sprite, tiled across the view from x = 2. Down, where it is not
    // tiled, its one row of copies is wrapped by the sprite's height too: y = 16 puts it at y = 0.
    const auto sprite = Load(OneFrame([](VectorSpriteWords& w) { SolidRectangle(w, 1, kRed, 0, 0, 4, 4); }, 1, {0}, 8));
    ASSERT_EQ(sprite->width, 8);
    sprite->DrawTiled(0, 2, 16, 1, 1, true, false, 0, 0, float(kWidth), float(kHeight), kScriptWhite, 1);
    const pixel_test::Frame frame = Drawn();
    for (int32_t x = 2 - 8; x < kWidth; x += 8) {
        for (int32_t dx : {0, 3}) {
            if (x + dx >= 0) {
                EXPECT_TRUE(PixelIs(frame, x + dx, 1, kShownRed)) << "copy at " << x;
            }
        }
        if (x + 5 >= 0) {
            EXPECT_TRUE(PixelIs(frame, x + 5, 1, kClear)) << "gap after " << x;
        }
    }
    EXPECT_TRUE(PixelIs(frame, 3, 9, kClear));    // not tiled down
    EXPECT_TRUE(PixelIs(frame, 3, 17, kClear));   // nor drawn at the given y
}

TEST_F(VectorDrawingTest, FramesWrapAndHiddenShapesDrawNothing)
{
    VectorSpriteWords w;
    w.Header(6);
    w.U32(2);
    SolidRectangle(w, 1, kRed, 0, 0, 4, 4);
    SolidRectangle(w, 2, kBlue, 0, 0, 4, 4);
    w.Timeline(3, 0, 80, 0, 80);
    w.Frame(1, 0, 80, 0, 80), w.Placed(0, 1, 0);
    w.Frame(1, 0, 80, 0, 80), w.Placed(1, 1, 0);
    w.Frame(1, 0, 80, 0, 80), w.Placed(1, 1, 0, 0, 0, VectorSpriteWords::kIdentity, VectorSpriteWords::kNone, false);
    const auto sprite = Load(w.Data());
    ASSERT_EQ(sprite->frameCount, 3);
    const struct {
        int32_t image;
        uint32_t colour;
    } cases[] = {{0, kShownRed}, {1, kShownBlue}, {2, kClear}, {3, kShownRed}, {-1, kClear}, {-2, kShownBlue}, {4, kShownBlue}};
    for (size_t k = 0; k < std::size(cases); ++k)
        sprite->Draw(cases[k].image, float(k) * 6, 0, 1, 1, 0, kScriptWhite, 1);
    const pixel_test::Frame frame = Drawn();
    for (size_t k = 0; k < std::size(cases); ++k)
        EXPECT_TRUE(PixelIs(frame, int32_t(k) * 6 + 2, 2, cases[k].colour)) << "image " << cases[k].image;
}

}  // namespace

namespace {

TEST(VectorReadTest, HugeAndNotANumberBoundsSaturate)
{
    VectorSpriteWords w;
    w.Header(6);
    w.U32(1);
    SolidRectangle(w, 1, kRed, 0, 0, 2, 2);
    w.Timeline(1, 0, 1e30f, 0, 40);
    w.Frame(1, -1e30f, 1e30f, std::numeric_limits<float>::quiet_NaN(), 40);
    w.Placed(0, 1, 0);
    const std::vector<uint8_t> bytes = w.Data();
    VectorSpriteData data;
    ASSERT_EQ(VectorSprite_Read(ByteSpan{bytes.data(), bytes.size()}, 0, data), nullptr);
    EXPECT_EQ(data.frames[0].left, INT32_MIN);
    EXPECT_EQ(data.frames[0].right, INT32_MAX);
    EXPECT_EQ(data.frames[0].top, 0);
    CSprite sprite;
    std::string damage;
    ASSERT_TRUE(sprite.LoadVector(ByteSpan{bytes.data(), bytes.size()}, 0, 0, 0, true, damage));
    EXPECT_EQ(sprite.width, INT32_MAX);
}

}  // namespace

namespace {

// Counts read just before the data ends are refused before anything is sized by them.
TEST(VectorReadTest, CountsBeforeTheEndOfTheDataSizeNothing)
{
    VectorSpriteWords frame;
    frame.Header(6);
    frame.U32(1);
    SolidRectangle(frame, 1, kRed, 0, 0, 2, 2);
    frame.Timeline(1, 0, 40, 0, 40);
    frame.U32(0x7FFFFFFF), frame.F32(0);   // a placed count, then the frame's bounds cut short
    VectorSpriteWords shape;
    shape.Header(6);
    shape.U32(1);
    shape.I32(1), shape.I32(1);
    for (int k = 0; k < 4; ++k) shape.U32(0);
    shape.U32(1), shape.U32(0x7FFFFFFF), shape.U32(0x7FFFFFFF);   // fill and line counts, mesh count cut
    VectorSpriteWords masks;
    masks.Header(6);
    masks.U32(0);
    masks.Timeline(1, 0, 40, 0, 40, 1000, 8192, 8192);   // 1000 masks of 8192 x 8192
    masks.Frame(0, 0, 40, 0, 40);
    for (int k = 0; k < 1000; ++k) masks.Mask({0x81});
    for (const VectorSpriteWords* words : {&frame, &shape, &masks}) {
        const std::vector<uint8_t> bytes = words->Data();
        VectorSpriteData data;
        EXPECT_NE(VectorSprite_Read(ByteSpan{bytes.data(), bytes.size()}, 0, data), nullptr);
    }
}

}  // namespace
