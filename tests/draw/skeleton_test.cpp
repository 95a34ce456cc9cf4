// Skeletons: the scrambled texts, atlas and skeleton text (and refusing damaged ones), bone world
// positions of a small hand-written skeleton posed by image index, animation mixing, the bounding
// polygon tests, drawing read back pixel by pixel, and skeleton sprites added from files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "container_writer/skeleton_sprite_block.h"
#include "draw/skeleton/skeleton_sprite.h"
#include "draw/skeleton_drawing_fixture.h"
#include "draw/skeleton_fixture.h"
#include "draw/sprite_table.h"
#include "draw_console_lines.h"
#include "draw_game_folder.h"
#include "graphics/device_layer.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_batcher.h"
#include "io/io_pass.h"
#include "io/save_area.h"

namespace {

namespace fs = std::filesystem;

using skeleton_fixture::kAtlas;
using skeleton_fixture::PagePng;

// root at the origin; arm 10 along it; hand 5 along the arm, turned a quarter. The arm carries a
// 10 x 4 bounding box; the body an 8 x 8 region on the root.
const char* const kSkeleton = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "length": 5},
    {"name": "hand", "parent": "arm", "x": 5, "rotation": 90}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "hitbox", "bone": "arm", "attachment": "box"}
  ],
  "skins": [
    {"name": "default", "attachments": [
      {"slot": "body", "name": "body", "type": "region", "width": 8, "height": 8},
      {"slot": "hitbox", "name": "box", "type": "boundingbox", "vertices": [0, -2, 10, -2, 10, 2, 0, 2]}
    ]},
    {"name": "blue", "attachments": [
      {"slot": "body", "name": "body", "path": "bluebody"}
    ]}
  ],
  "animations": [
    {"name": "wave", "timelines": [
      {"type": "rotate", "bone": "arm", "keys": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}
    ]},
    {"name": "slide", "timelines": [
      {"type": "translate", "bone": "arm", "keys": [{"time": 0, "x": 0, "y": 0}, {"time": 2, "x": 20, "y": 0}]}
    ]}
  ]
})";

std::unique_ptr<CSkeletonSprite> Loaded() { return skeleton_fixture::Load(kSkeleton); }

class SkeletonTest : public skeleton_fixture::FixedRateTest {};

TEST(SkeletonTextTest, TheRollingKeyScramblesAndUnscrambles)
{
    std::vector<uint8_t> bytes = {'a', 'b'};
    SkeletonText_Scramble(bytes.data(), bytes.size(), kSkeletonTextKey);
    // 'a' + 0x5A; the key becomes 0x5A * 5 + 17 + 'a' = 0x34 (mod 256); 'b' + 0x34.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0xBB, 0x96}));
    const std::string text = kSkeleton;
    std::vector<uint8_t> round(text.begin(), text.end());
    SkeletonText_Scramble(round.data(), round.size(), kSkeletonAtlasKey);
    EXPECT_NE(std::string(round.begin(), round.end()), text);
    SkeletonText_Unscramble(round.data(), round.size(), kSkeletonAtlasKey);
    EXPECT_EQ(std::string(round.begin(), round.end()), text);
    // The container writer's scrambling is the same transform.
    const std::vector<uint8_t> written = container_writer::ScrambleSkeletonText("ab", kSkeletonTextKey);
    EXPECT_EQ(written, (std::vector<uint8_t>{0xBB, 0x96}));
}

TEST(SkeletonAtlasTest, PagesAndRegionsWithTheirTextureCoordinates)
{
    SkeletonAtlas atlas;
    ASSERT_EQ(SkeletonAtlas_Read(kAtlas, std::string(kAtlas).size(), atlas), nullptr);
    ASSERT_EQ(atlas.pages.size(), 1u);
    EXPECT_EQ(atlas.pages[0].name, "page.png");
    EXPECT_EQ(atlas.pages[0].width, 16);
    ASSERT_EQ(atlas.regions.size(), 2u);
    const AtlasRegion* blue = atlas.Find("bluebody");
    ASSERT_NE(blue, nullptr);
    EXPECT_FLOAT_EQ(blue->u, 0.5f);
    EXPECT_FLOAT_EQ(blue->u2, 1.0f);
    EXPECT_FLOAT_EQ(blue->v2, 1.0f);
}

TEST(SkeletonAtlasTest, DamagedAtlasTextIsRefused)
{
    const char* const cases[] = {
        "",                                                    // no page
        "page.png\n",                                          // no size line
        "page.png\nsize: 16\n",                                // size without its height
        "page.png\nsize: 16, 8\nbody\n  size: 8, 8\n",        // no xy line
        "page.png\nsize: 16, 8\nbody\n  xy: 12, 0\n  size: 8, 8\n",   // beyond the page
        "page.png\nsize: 16, 8\nbody\n  xy: -1, 0\n  size: 8, 8\n",   // negative
        "page.png\nsize: 99999999999, 8\n",                    // out of range
    };
    for (const char* text : cases) {
        SkeletonAtlas atlas;
        EXPECT_NE(SkeletonAtlas_Read(text, std::string(text).size(), atlas), nullptr) << text;
    }
}

TEST(SkeletonDataTest, DamagedSkeletonTextIsRefusedWithItsError)
{
    SkeletonAtlas atlas;
    ASSERT_EQ(SkeletonAtlas_Read(kAtlas, std::string(kAtlas).size(), atlas), nullptr);
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"{\"bones\": [", "bad JSON"},
        {"[1, 2]", "not an object"},
        {"{}", "no bones"},
        {R"({"bones": [{"name": "a"}, {"name": "b", "parent": "c"}]})", "parent bone not found: c"},
        {R"({"bones": [{"name": "a"}, {"name": "b"}]})", "only the first bone"},
        {R"({"bones": [{"name": "a", "x": "far"}]})", "\"x\" is not a number"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "z"}]})", "slot bone not found: z"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
            "skins": [{"name": "default", "attachments": [{"slot": "s", "name": "gone"}]}]})",
         "region not found in atlas: gone"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
            "skins": [{"name": "default", "attachments": [{"slot": "s", "name": "body", "type": "mesh",
              "vertices": [0, 0, 1, 0, 0, 1], "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 3]}]}]})",
         "a mesh triangle names a vertex it does not have"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
            "skins": [{"name": "default", "attachments": [{"slot": "s", "name": "body", "type": "skinnedmesh",
              "vertices": [1, 4, 0, 0, 1], "uvs": [0, 0], "triangles": []}]}]})",
         "a skinned mesh names a bone that does not exist"},
        {R"({"bones": [{"name": "a"}], "animations": [{"name": "x", "timelines": [{"type": "rotate", "bone": "a",
              "keys": [{"time": 1, "angle": 0}, {"time": 0.5, "angle": 0}]}]}]})",
         "timeline keys are not in time order"},
    };
    for (const auto& c : cases) {
        SkeletonData data;
        std::string error;
        EXPECT_NE(SkeletonData_Read(c.text, std::string(c.text).size(), atlas, data, error), nullptr) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(SkeletonTest, BonesTakeTheirWorldPlacesAndTheImageIndexDrivesTheAnimation)
{
    const auto sprite = Loaded();
    SkeletonInstance instance(*sprite);
    ASSERT_EQ(instance.GetAnimationName(0), "wave");
    EXPECT_EQ(instance.FrameCount(), 30);   // 30 images per second, 1 s
    EXPECT_TRUE(instance.Pose(0, 100, 50, 1, 1, 0));
    const std::vector<Bone>& bones = instance.skeleton.bones;
    // y-up bone space turned y-down on the screen at (100, 50).
    float x, y;
    instance.skeleton.ToScreen(1, 0, 0, x, y);
    EXPECT_FLOAT_EQ(x, 110);
    EXPECT_FLOAT_EQ(y, 50);
    instance.skeleton.ToScreen(2, 0, 0, x, y);
    EXPECT_FLOAT_EQ(x, 115);
    EXPECT_FLOAT_EQ(y, 50);
    EXPECT_NEAR(bones[2].worldRotation, 90, 1e-4);

    // Image 15 of 30: half a second, the arm turned 45 degrees.
    EXPECT_TRUE(instance.Pose(15, 100, 50, 1, 1, 0));
    EXPECT_NEAR(bones[1].rotation, 45, 1e-3);
    instance.skeleton.ToScreen(2, 0, 0, x, y);
    EXPECT_NEAR(x, 110 + 5 * std::sqrt(0.5), 1e-3);
    EXPECT_NEAR(y, 50 - 5 * std::sqrt(0.5), 1e-3);
    EXPECT_NEAR(bones[2].worldRotation, 135, 1e-3);
    // The same pose again does not advance.
    EXPECT_FALSE(instance.Pose(15, 100, 50, 1, 1, 0));
    EXPECT_NEAR(bones[1].rotation, 45, 1e-3);

    // From image 29 to image 1: two images on, wrapped into the loop (1/30 s in: 3 degrees).
    instance.Pose(29, 100, 50, 1, 1, 0);
    instance.Pose(1, 100, 50, 1, 1, 0);
    EXPECT_NEAR(bones[1].rotation, 3, 1e-3);

    // A negative x scale flips the skeleton and keeps its size as the root's scale.
    instance.Pose(1, 100, 50, -2, 1, 0);
    EXPECT_TRUE(instance.skeleton.flipX);
    EXPECT_FLOAT_EQ(bones[0].scaleX, 2);
    instance.skeleton.ToScreen(1, 0, 0, x, y);
    EXPECT_NEAR(x, 80, 1e-3);
}

TEST_F(SkeletonTest, MixesBlendFromTheAnimationBeforeAndTracksAreNamed)
{
    const auto sprite = Loaded();
    SkeletonInstance instance(*sprite);
    instance.SetMix("wave", "slide", 0.5f);
    instance.SetAnimation("slide", 0);
    EXPECT_EQ(instance.GetAnimationName(0), "slide");
    instance.state.Update(0.25f);
    instance.state.Apply(instance.skeleton);
    // Slide at 0.25 s puts the arm at 10 + 2.5; halfway through the mix from the set-up 10.
    EXPECT_NEAR(instance.skeleton.bones[1].x, 11.25f, 1e-4);
    instance.state.Update(0.5f);
    instance.state.Apply(instance.skeleton);
    EXPECT_NEAR(instance.skeleton.bones[1].x, 10 + 20 * 0.75f / 2, 1e-4);
    // Names that do not exist change nothing; empty tracks have no name.
    instance.SetAnimation("missing", 0);
    EXPECT_EQ(instance.GetAnimationName(0), "slide");
    EXPECT_EQ(instance.GetAnimationName(3), "");
    instance.ClearTrack(0);
    EXPECT_EQ(instance.GetAnimationName(0), "");
    draw_test::ConsoleLines console;
    EXPECT_FLOAT_EQ(instance.GetAnimationDuration("slide"), 2.0f);
    EXPECT_FLOAT_EQ(instance.GetAnimationDuration("nothing"), 0.0f);
    EXPECT_TRUE(console.Contains("WARNING: Could not find animation \"nothing\"\n"));
    // Skins and attachments.
    EXPECT_EQ(instance.GetSkinName(), "default");
    instance.SetSkin("blue");
    EXPECT_EQ(instance.GetSkinName(), "blue");
    EXPECT_EQ(instance.GetAttachmentName("hitbox"), "box");
    instance.SetAttachment("hitbox", nullptr);
    EXPECT_EQ(instance.GetAttachmentName("hitbox"), "");
    instance.SetAttachment("hitbox", "box");
    EXPECT_EQ(instance.GetAttachmentName("hitbox"), "box");
}

TEST_F(SkeletonTest, TheBoundingPolygonAnswersTheCollisionTests)
{
    const auto sprite = Loaded();
    SkeletonInstance instance(*sprite);
    InstancePlacement place;
    place.x = 100, place.y = 50;
    // The box on the arm covers x 110..120, y 48..52 on the screen.
    InstanceBox box;
    // Never posed, it has no box of its own, and asking does not pose it.
    EXPECT_FALSE(instance.ComputeBoundingBox(box, 5, 100, 50, 1, 1, 0));
    EXPECT_EQ(instance.frame, 0);
    EXPECT_TRUE(instance.CollidePoint(place, 115, 50));
    ASSERT_TRUE(instance.ComputeBoundingBox(box, 0, 100, 50, 1, 1, 0));
    EXPECT_EQ(box, (InstanceBox{110, 48, 120, 52}));
    EXPECT_TRUE(instance.CollidePoint(place, 115, 50));
    EXPECT_FALSE(instance.CollidePoint(place, 125, 50));
    EXPECT_FALSE(instance.CollidePoint(place, 115, 55));
    EXPECT_TRUE(instance.CollideLine(place, 115, 40, 115, 60));
    EXPECT_FALSE(instance.CollideLine(place, 130, 40, 130, 60));
    EXPECT_TRUE(instance.CollideRectangle(place, InstanceBox{105, 45, 115, 55}));
    EXPECT_FALSE(instance.CollideRectangle(place, InstanceBox{112, 49, 118, 51}));   // wholly inside
    EXPECT_TRUE(instance.CollideEllipse(place, InstanceBox{108, 44, 116, 56}));
    EXPECT_FALSE(instance.CollideEllipse(place, InstanceBox{90, 40, 100, 60}));
    // Unscaled, the box's last two columns (119 and 120) are left out.
    EXPECT_TRUE(instance.CollideEllipse(place, InstanceBox{117, 46, 125, 54}));
    EXPECT_FALSE(instance.CollideEllipse(place, InstanceBox{119, 46, 127, 54}));
    // The ellipse's centre and half-axis are whole pixels: across 105..110 they are 107 and 2, so
    // it ends at column 109, short of the box's first column.
    EXPECT_FALSE(instance.CollideEllipse(place, InstanceBox{105, 46, 110, 54}));
    EXPECT_TRUE(instance.CollideEllipse(place, InstanceBox{105, 46, 111, 54}));
    // A sprite without masks over the polygon, and one beside it.
    InstanceSpriteInfo info;
    info.frameCount = 1, info.width = 4, info.height = 4;
    InstancePlacement spot;
    spot.x = 113, spot.y = 49, spot.box = {113, 49, 116, 52};
    EXPECT_TRUE(instance.CollideSprite(place, info, spot));
    spot.x = 130, spot.box = {130, 49, 133, 52};
    EXPECT_FALSE(instance.CollideSprite(place, info, spot));
    // Two skeletons: the other's box placed over ours, then away.
    SkeletonInstance other(*sprite);
    InstancePlacement near = place, far = place;
    near.x = 105, far.x = 300;
    EXPECT_TRUE(instance.CollideSkeleton(place, other, near));
    EXPECT_FALSE(instance.CollideSkeleton(place, other, far));
    // Twice as wide the box covers x 120..140, its last columns included: an ellipse over a point
    // that collides collides too.
    InstancePlacement wide = place;
    wide.xscale = 2;
    EXPECT_TRUE(instance.CollidePoint(wide, 130, 50));
    EXPECT_TRUE(instance.CollideEllipse(wide, InstanceBox{125, 46, 135, 54}));
    EXPECT_TRUE(instance.CollideEllipse(wide, InstanceBox{139, 46, 147, 54}));
    // Twice as tall (y 46..54) the box's every row.
    InstancePlacement tall = place;
    tall.yscale = 2;
    EXPECT_TRUE(instance.CollideEllipse(tall, InstanceBox{115, 40, 119, 47}));
    EXPECT_TRUE(instance.CollideEllipse(tall, InstanceBox{119, 46, 127, 54}));
}

class SkeletonDrawingTest : public skeleton_fixture::DrawingTest {};

TEST_F(SkeletonDrawingTest, RegionsDrawFromTheAtlasPageInTheirSkin)
{
    auto sprite = Loaded();
    sprite->DrawInstance(nullptr, nullptr, 0, 12, 12, 1, 1, 0, 0xFFFFFF, 1, nullptr);
    sprite->DrawInstance(nullptr, "blue", 0, 40, 12, 1, 1, 0, 0xFFFFFF, 1, nullptr);
    sprite->DrawInstance(nullptr, nullptr, 0, 12, 32, 2, 1, 0, 0x00FF00, 1, nullptr);   // green tint: no red
    GraphicsFlush();
    const pixel_test::Frame frame = pixel_test::ReadFrame();
    EXPECT_TRUE(pixel_test::RectIs(frame, 8, 8, 16, 16, 0xFFFF0000));
    EXPECT_TRUE(pixel_test::PixelIs(frame, 7, 12, 0));
    EXPECT_TRUE(pixel_test::PixelIs(frame, 16, 12, 0));
    EXPECT_TRUE(pixel_test::RectIs(frame, 36, 8, 44, 16, 0xFF0000FF));
    // Doubled across: x 4..20; red times a green colour draws black.
    EXPECT_TRUE(pixel_test::RectIs(frame, 4, 28, 20, 36, 0xFF000000));
    sprite.reset();   // its page texture goes before the device
}

// The game data holds one picture for a skeleton: every page of its atlas is that picture, at the
// record's page size.
TEST_F(SkeletonDrawingTest, EveryAtlasPageOfTheGameDataShowsItsOnePicture)
{
    const std::string twoPages = "page.png\nsize: 16, 8\nbody\n  xy: 0, 0\n  size: 8, 8\n\n"
                                 "second.png\nsize: 16, 8\nbluebody\n  xy: 8, 0\n  size: 8, 8\n";
    auto sprite = skeleton_fixture::Load(kSkeleton, twoPages);
    sprite->DrawInstance(nullptr, nullptr, 0, 12, 12, 1, 1, 0, 0xFFFFFF, 1, nullptr);
    sprite->DrawInstance(nullptr, "blue", 0, 40, 12, 1, 1, 0, 0xFFFFFF, 1, nullptr);
    GraphicsFlush();
    const pixel_test::Frame frame = pixel_test::ReadFrame();
    EXPECT_TRUE(pixel_test::RectIs(frame, 8, 8, 16, 16, 0xFFFF0000));
    EXPECT_TRUE(pixel_test::RectIs(frame, 36, 8, 44, 16, 0xFF0000FF)) << "the second page's region, blue";
    sprite.reset();
}

class SkeletonFileTest : public SkeletonTest, public draw_test::GameFolder {
protected:
    void SetUp() override
    {
        SkeletonTest::SetUp();
        SpriteTable_Reset();
        MakeGameFolder("skeletons", "SkeletonGame");
        fs::create_directories(m_game / "anim");
    }
    void TearDown() override
    {
        SpriteTable_Reset();
        RemoveGameFolder();
        SkeletonTest::TearDown();
    }
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_game / name, std::ios::binary) << text;
    }
};

TEST_F(SkeletonFileTest, AJsonFileWithItsAtlasMakesASkeletonSprite)
{
    Write("anim/hero.json", kSkeleton);
    Write("anim/hero.atlas", kAtlas);
    const std::vector<uint8_t> png = PagePng();
    Write("anim/page.png", std::string(png.begin(), png.end()));
    draw_test::ConsoleLines console;
    const int32_t index = Sprite_Add("anim/hero.json", SpriteImageSettings{});
    ASSERT_GE(index, 0) << console.Text();
    CSprite* sprite = Sprite_Get(index);
    EXPECT_EQ(sprite->type, kSpriteTypeSkeleton);
    EXPECT_EQ(sprite->frameCount, INT32_MAX);
    ASSERT_TRUE(sprite->skeleton);
    EXPECT_EQ(sprite->skeleton->AnimationNames(), (std::vector<std::string>{"wave", "slide"}));
    EXPECT_EQ(sprite->skeleton->SkinNames(), (std::vector<std::string>{"default", "blue"}));
    EXPECT_TRUE(console.Contains("First region name: body, x: 0, y: 0\n")) << console.Text();
    EXPECT_TRUE(console.Contains("First page name: page.png, size: 16, 8\n"));
    EXPECT_TRUE(console.Contains("Default skin name: default\n"));
    EXPECT_EQ(sprite->Info(false).kind, kSpriteKindSkeleton);
}

TEST_F(SkeletonFileTest, DamagedOrMissingSkeletonFilesAreNotSkeletons)
{
    Write("bad.json", "{\"bones\": [{\"name\": 3}]}");
    Write("bad.atlas", kAtlas);
    draw_test::ConsoleLines console;
    EXPECT_EQ(Sprite_Add("bad.json", SpriteImageSettings{}), -1);   // then read as an image, which fails
    EXPECT_TRUE(console.Contains("Error: \"name\" is not a string\n")) << console.Text();
    Write("lonely.json", kSkeleton);   // no atlas beside it
    EXPECT_EQ(Sprite_Add("lonely.json", SpriteImageSettings{}), -1);
    Write("broken.json", kSkeleton);
    Write("broken.atlas", "page.png\n");
    EXPECT_EQ(Sprite_Add("broken.json", SpriteImageSettings{}), -1);
    EXPECT_TRUE(console.Contains("Skeleton atlas broken.atlas is damaged: "));
    Write("anim/orphan.atlas", kAtlas);   // no skeleton text beside it: the reader says so
    EXPECT_EQ(Sprite_Add("anim/orphan.json", SpriteImageSettings{}), -1);
    EXPECT_TRUE(console.Contains("Error: Unable to read skeleton file: anim/orphan.json\n")) << console.Text();
}

}  // namespace
