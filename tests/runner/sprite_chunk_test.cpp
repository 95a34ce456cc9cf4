// The SPRT chunk read into the sprite table, in both record layouts, and what the instances see of
// the sprites through the sprite service.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "container_builder.h"
#include "container_writer/container_writer.h"
#include "container_writer/skeleton_sprite_block.h"
#include "container_writer/vector_sprite_words.h"
#include "draw/sprite_table.h"
#include "runner/instances/instance_mask.h"
#include "runner/instances/sprite_table_service.h"
#include "runner/load/chunk_dispatch.h"
#include "runner/load/game_data.h"
#include "runner_test_support.h"

namespace {

using container_builder::ContainerBuilder;
using container_builder::Gen8Fields;
using container_builder::WriteGen8;
using Bytes = std::vector<uint8_t>;

// Where the record's words go; each field can be changed by a test to damage the record.
struct SpriteWords {
    // The defaults make a sound record, so a test changes just the words it is about. Frame size,
    // mask count and mask bytes depend on each other: a 10-pixel row packs into 2 bytes, so 2 rows
    // take 4 bytes a mask, and a test that changes one of them must change the rest unless a
    // mismatch is the point.
    std::string name = "spr_block";
    int32_t width = 10, height = 2;
    int32_t left = 1, right = 8, bottom = 1, top = 0;
    uint32_t transparent = 1, smooth = 0, preload = 1;
    int32_t boxMode = 0;
    uint32_t precise = 1;
    int32_t originX = 5, originY = 1;
    // The older layout: a frame count; the newer one: -1, version, type, then what `newer` adds.
    int32_t frames = 2;
    // When set, it writes the words between the frames word and the frame offsets. It has to go
    // with `frames` = -1, since that value marks the newer layout.
    std::function<void(ContainerBuilder&)> newer;
    // Kept apart from `frames`, the count the record claims, so a test can claim far more frames
    // than there are offsets in the data.
    int32_t frameCount = 2;   // frame offsets written
    uint32_t frameOffset = 0;    // 0: the entry placed in the chunk
    int32_t maskCount = 1;
    // Row by row, the highest bit is the leftmost pixel. Row 0 is 00 80, which sets pixel 8; row 1
    // is 81 40, which sets pixels 0 and 7 from the first byte and pixel 9 from the second.
    Bytes masks = {0x00, 0x80, 0x81, 0x40};
    uint32_t recordOffset = 0;   // 0: the record placed in the chunk
    uint32_t nameOffset = 0;     // 0: the text
};

// SPRT with slot 0 empty and slot 1 the record, a 22-byte texture-page entry between them.
Bytes SpriteGame(const SpriteWords& w, uint32_t majorVersion = 1)
{
    ContainerBuilder b;
    Gen8Fields gen8;
    gen8.majorVersion = majorVersion;
    WriteGen8(b.Chunk("GEN8"), gen8);
    // Both are positions within the chunk. The count and the two slot offsets take 3 x 4 = 12
    // bytes, so the entry starts at 12; the 24 bytes kept for it put the record at 36. A word
    // added before either one must move these numbers too.
    const size_t entryAt = 12;
    const size_t recordAt = entryAt + 24;
    b.Chunk("SPRT").U32(2).U32(0);
    if (w.recordOffset != 0) b.U32(w.recordOffset);
    else b.PlaceRef(recordAt);
    b.Zeros(24);
    if (w.nameOffset != 0) b.U32(w.nameOffset);
    else b.TextRef(w.name);
    // The box goes out as left, right, bottom, top, which is not the order of InstanceBox: the
    // tests expect left, top, right, bottom.
    b.I32(w.width).I32(w.height).I32(w.left).I32(w.right).I32(w.bottom).I32(w.top);
    b.U32(w.transparent).U32(w.smooth).U32(w.preload).I32(w.boxMode).U32(w.precise).I32(w.originX).I32(w.originY);
    b.I32(w.frames);
    if (w.newer) w.newer(b);
    // These offsets and the masks below are written for either layout, so a test of a record
    // without frames has to set both counts to 0 itself.
    for (int32_t k = 0; k < w.frameCount; ++k) {
        if (w.frameOffset != 0) b.U32(w.frameOffset);
        else b.PlaceRef(entryAt);
    }
    b.I32(w.maskCount).Bytes(w.masks);
    return b.Finish();
}

class SpriteChunkTest : public runner_test::ContainerLoadTest {
protected:
    // Sprites() answers from the installed service, so it must be pointed at the sprite table
    // before a test asks it for anything.
    void SetUp() override { Sprites.Install(&Sprites_Table()); }
    // The sprite table outlives the fixture; without the reset, one test's sprites would still be
    // there for the next.
    void TearDown() override { SpriteTable_Reset(); }
};

TEST_F(SpriteChunkTest, OlderRecordsGiveFramesBoxFlagsAndPackedMasks)
{
    ASSERT_TRUE(Process(SpriteGame(SpriteWords{}))) << console.Text();
    EXPECT_EQ(Sprite_Count(), 2);
    EXPECT_EQ(Sprite_Get(0), nullptr);
    EXPECT_EQ(Sprite_Find("spr_block"), 1);
    const CSprite* sprite = Sprite_Get(1);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->width, 10);
    EXPECT_EQ(sprite->box, (InstanceBox{1, 0, 8, 1}));
    EXPECT_EQ(sprite->frameCount, 2);
    EXPECT_EQ(sprite->frameEntries.size(), 2u);
    EXPECT_TRUE(sprite->transparent);
    EXPECT_FALSE(sprite->smooth);
    EXPECT_TRUE(sprite->precise);
    EXPECT_EQ(sprite->originX, 5);
    EXPECT_EQ(sprite->cullRadius, 6);   // ceil(sqrt(5^2 + 1^2))
    EXPECT_FALSE(sprite->MasksReady());   // still packed

    InstanceSpriteInfo info;
    ASSERT_TRUE(Sprites().Find(1, info));
    // Find leaves packed masks alone and reports none; FindMasked is the call that expands them,
    // one byte a pixel, so the order of these two lookups matters here.
    EXPECT_EQ(info.maskCount, 0);
    ASSERT_TRUE(Sprites().FindMasked(1, info));
    ASSERT_EQ(info.maskCount, 1);
    EXPECT_EQ(info.frameCount, 2);
    EXPECT_EQ(info.originX, 5);
    // Row 0: pixel 8; row 1: pixels 0, 7 and 9.
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1};
    EXPECT_EQ(std::vector<uint8_t>(info.masks[0], info.masks[0] + 20), expected);
    // One mask for two frames, so the frames share it.
    EXPECT_FALSE(Sprite_Get(1)->oneMaskPerFrame);
    // Slot 0 was written with a zero offset: it still counts towards the sprite count, but holds
    // no sprite.
    EXPECT_FALSE(Sprites().Find(0, info));
}

TEST_F(SpriteChunkTest, PackedMasksAreReadInTheGameDataUntilItGoes)
{
    SpriteWords two;
    two.maskCount = 2;
    two.masks = {0x00, 0x80, 0x81, 0x40, 0xFF, 0xC0, 0x00, 0x00};
    // Row 0 of the second mask: pixels 0 to 9; row 1: none.
    const std::vector<uint8_t> second = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<uint8_t> first = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1};
    // Both orders matter. Masks expanded early must not depend on the game data afterwards, and
    // masks still packed when the data goes must remain available to a later FindMasked.
    for (bool expandFirst : {true, false}) {
        SCOPED_TRACE(expandFirst ? "expanded before the game data goes" : "expanded after");
        ASSERT_TRUE(Process(SpriteGame(two))) << console.Text();
        const ByteSpan data = GameData_Span();
        const CSprite* sprite = Sprite_Get(1);
        ASSERT_NE(sprite, nullptr);
        EXPECT_GE(sprite->PackedMasks(), data.data) << "read where they lie";
        EXPECT_LT(sprite->PackedMasks(), data.data + data.size);
        InstanceSpriteInfo info;
        if (expandFirst) {
            ASSERT_TRUE(Sprites().FindMasked(1, info));
        }
        Runner_FreeGameData();   // its block is freed (AddressSanitizer sees any read of it)
        // Freeing the game data must keep the sprite itself at the same address, with its table
        // slot intact.
        ASSERT_EQ(Sprite_Get(1), sprite);
        ASSERT_TRUE(Sprites().FindMasked(1, info));
        ASSERT_EQ(info.maskCount, 2);
        EXPECT_EQ(std::vector<uint8_t>(info.masks[0], info.masks[0] + 20), first);
        EXPECT_EQ(std::vector<uint8_t>(info.masks[1], info.masks[1] + 20), second);
        // Empties the table so the second pass starts with masks that are packed again.
        SpriteTable_Reset();
    }
}

TEST_F(SpriteChunkTest, NewerRecordsReadTheSpeedAndFramesOnlyFromMajorVersionTwo)
{
    SpriteWords w;
    w.frames = -1;
    // Version 1, type 0, then the two words that major version 2 adds: the speed and the frame
    // count. The frame count read here replaces the one in the frames word, which is taken up by
    // the -1.
    w.newer = [](ContainerBuilder& b) { b.U32(1).U32(0).F32(15.0f).I32(2); };
    ASSERT_TRUE(Process(SpriteGame(w, 2))) << console.Text();
    EXPECT_EQ(Sprite_Get(1)->speed, 15.0f);
    EXPECT_EQ(Sprite_Get(1)->frameCount, 2);
    EXPECT_TRUE(Sprite_Get(1)->HasPackedMasks());

    // Major version 1: no speed and no frame count follow, so the sprite has no frames.
    w.newer = [](ContainerBuilder& b) { b.U32(1).U32(0); };
    // No count is read in this case, so offsets or mask bytes left in the record would be taken
    // for the words that follow the type.
    w.frameCount = 0;
    w.maskCount = 0;
    w.masks.clear();
    ASSERT_TRUE(Process(SpriteGame(w, 1))) << console.Text();
    EXPECT_EQ(Sprite_Get(1)->frameCount, 0);
    // The speed a sprite has when its record gives none.
    EXPECT_EQ(Sprite_Get(1)->speed, 30.0f);
    EXPECT_FALSE(Sprite_Get(1)->HasPackedMasks());
}

TEST_F(SpriteChunkTest, DamagedRecordsFailTheLoad)
{
    struct Case {
        const char* what;
        std::function<void(SpriteWords&)> damage;
        const char* message;
    };
    // Several values are picked to overflow 32-bit arithmetic. 65536 x 65536 is 2^32, which wraps
    // to 0; a frame at 0xFFFFFFF0 plus its 22 bytes wraps to 6; 8192 bytes a mask times 0x7FFFFFFF
    // wraps to -8192 as a signed number. Checks done in 32 bits could let these through. The count
    // -5 is there because only -1 selects the newer layout.
    const Case cases[] = {
        {"record", [](SpriteWords& w) { w.recordOffset = 0x7FFFFFF0u; }, "a sprite record lies outside the game data"},
        {"name", [](SpriteWords& w) { w.nameOffset = 0x7FFFFFF0u; }, "a sprite's name lies outside the game data"},
        {"width", [](SpriteWords& w) { w.width = -1; }, "a sprite's frame size is not a picture's"},
        {"height", [](SpriteWords& w) { w.height = -3; }, "a sprite's frame size is not a picture's"},
        {"area", [](SpriteWords& w) { w.width = w.height = 1 << 16; }, "a sprite's frame size is not a picture's"},
        {"frames", [](SpriteWords& w) { w.frames = 1 << 28; }, "a sprite's frame list lies outside the game data"},
        {"negative frames", [](SpriteWords& w) { w.frames = -5; }, "a sprite's frame list lies outside the game data"},
        {"frame", [](SpriteWords& w) { w.frameOffset = 0xFFFFFFF0u; }, "a sprite's frame lies outside the game data"},
        {"masks", [](SpriteWords& w) { w.maskCount = 1 << 20; }, "a sprite's masks lie outside the game data"},
        {"huge masks", [](SpriteWords& w) { w.maskCount = 0x7FFFFFFF; w.height = 1 << 12; },
         "a sprite's masks lie outside the game data"},
    };
    for (const Case& c : cases) {
        // A fresh record for each case keeps the damage to one field, and the cleared console
        // keeps an earlier case's message from satisfying this one.
        SpriteWords w;
        c.damage(w);
        console.Clear();
        EXPECT_FALSE(Process(SpriteGame(w))) << c.what;
        EXPECT_TRUE(console.Contains(std::string("Damaged chunk SPRT: ") + c.message)) << c.what << ": " << console.Text();
    }
}

// A sprite with no width or no height loads; its masks hold nothing, so it has none.
// A sprite of no width or no height loads; its masks (a record's count of them, each of no bytes)
// hold no pixel, so a precise test finds nothing where a sprite without masks would leave it to
// the box.
TEST_F(SpriteChunkTest, ASpriteOfNoWidthOrHeightLoadsWithMasksThatHoldNoPixel)
{
    const std::pair<int32_t, int32_t> sizes[] = {{0, 2}, {10, 0}, {0, 0}};
    for (const auto& [width, height] : sizes) {
        SpriteWords w;
        w.width = width;
        w.height = height;
        // A row of 0 pixels takes 0 bytes, and 0 rows take none either, so the mask count of 1 is
        // followed by no data.
        w.masks.clear();
        ASSERT_TRUE(Process(SpriteGame(w))) << width << " x " << height << ": " << console.Text();
        ASSERT_NE(Sprite_Get(1), nullptr);
        EXPECT_EQ(Sprite_Get(1)->width, width);
        EXPECT_EQ(Sprite_Get(1)->height, height);
        EXPECT_EQ(Sprite_Get(1)->frameCount, 2);
        InstanceSpriteInfo info;
        ASSERT_TRUE(Sprites().FindMasked(1, info)) << width << " x " << height;
        EXPECT_EQ(info.maskCount, w.maskCount) << width << " x " << height;
        // The instance's box covers the tested point and rectangle, so only the mask can make the
        // collision tests fail.
        const InstancePlacement place{.box = {0, 0, 10, 10}, .x = 5, .y = 1};
        EXPECT_FALSE(Mask_CollidePoint(info, place, 5, 1)) << width << " x " << height;
        EXPECT_FALSE(Mask_CollideRectangle(info, place, {0, 0, 10, 10})) << width << " x " << height;
        SpriteTable_Reset();
    }
}

// A vector record from the container writer: a 10 x 10 square with a 4 x 4 mask in the left half.
std::vector<uint8_t> VectorGame(bool precise, uint32_t majorVersion, bool damaged = false)
{
    container_writer::VectorSpriteWords shapes;
    shapes.Header(6);
    shapes.U32(1);
    shapes.Rectangle(1, 6, [](container_writer::VectorSpriteWords& w) { w.U32(1), w.Colour(0xFFFF0000); }, 0, 0, 200, 200);
    shapes.Timeline(1, 0, 200, 0, 200, 1, 4, 4);
    shapes.Frame(1, 0, 200, 0, 200);
    // Item 0 exists in this data and item 5 does not; that one index is the whole damage, and the
    // rest of the record stays well formed.
    shapes.Placed(damaged ? 5 : 0, 1, 0);
    shapes.Mask({0x81, 0x01, 0x81, 0x01, 0x81, 0x01, 0x81, 0x01});
    container_writer::ContainerWriter w;
    w.Gen8({.name = "vectors", .majorVersion = majorVersion});
    container_writer::SpriteRecord record{.name = "spr_shape", .width = 32, .height = 32, .xOrigin = 2, .yOrigin = 3,
                                          .boxMode = 2, .boxLeft = 1, .boxRight = 30, .boxBottom = 30, .boxTop = 1,
                                          .precise = precise};
    record.type = 1;
    // The speed word belongs to the record only from major version 2. It has to agree with the
    // version in GEN8, or the reader would look for the type's data 4 bytes off.
    record.speedWord = majorVersion >= 2;
    record.typeData = shapes.Data();
    w.Sprites({record});
    std::vector<uint8_t> bytes = w.Finish();
    EXPECT_FALSE(bytes.empty()) << w.Error();
    return bytes;
}

TEST_F(SpriteChunkTest, VectorRecordsReadTheirShapesAndTheirMasksWhenPrecise)
{
    // Both versions are tried because the speed word moves where the vector data begins.
    for (uint32_t major : {1u, 2u}) {
        ASSERT_TRUE(Process(VectorGame(true, major))) << console.Text();
        CSprite* sprite = Sprite_Get(0);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->type, kSpriteTypeVector) << major;
        EXPECT_EQ(sprite->frameCount, 1);
        // The record says 32 x 32, but a precise vector sprite takes the size of its mask, so that
        // mask pixels can be indexed by it.
        EXPECT_EQ(sprite->width, 4);   // the mask's size
        EXPECT_EQ(sprite->box, (InstanceBox{0, 0, 10, 10}));   // precise: the data's box
        EXPECT_EQ(sprite->originX, 2);
        ASSERT_EQ(sprite->MaskCount(), 1);
        // Pixel 0 lies in the filled left half of the 4-wide first row, pixel 2 in the empty right
        // half.
        EXPECT_EQ(sprite->Mask(0)[0], 1);
        EXPECT_EQ(sprite->Mask(0)[2], 0);
        SpriteTable_Reset();
    }
    // Not precise: the record's box and origin stay, and there are no masks.
    ASSERT_TRUE(Process(VectorGame(false, 1))) << console.Text();
    const CSprite* sprite = Sprite_Get(0);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->type, kSpriteTypeVector);
    EXPECT_EQ(sprite->box, (InstanceBox{1, 1, 30, 30}));
    EXPECT_EQ(sprite->MaskCount(), 0);
}

TEST_F(SpriteChunkTest, DamagedVectorDataFailsTheLoad)
{
    EXPECT_FALSE(Process(VectorGame(true, 1, true)));
    EXPECT_TRUE(console.Contains("Damaged chunk SPRT: a placed vector shape names an item that does not exist"))
        << console.Text();
}

// A skeleton record from the container writer: one bone, one slot showing a 4 x 4 region.
std::vector<uint8_t> SkeletonGame(const std::string& skeletonText, uint32_t pngLength = 0)
{
    // The region's name, "dot", has to match the attachment in the skeleton text, which is how the
    // slot finds its picture.
    const std::string atlas = "page.png\nsize: 4, 4\ndot\n  xy: 0, 0\n  size: 4, 4\n";
    container_writer::ContainerWriter w;
    w.Gen8({.name = "skeletons"});
    container_writer::SpriteRecord record{.name = "spr_bones", .width = 4, .height = 4};
    record.type = 2;
    record.typeData = container_writer::SkeletonSpriteBlock(skeletonText, atlas, {}, 4, 4);
    // Overwrites the four length bytes at offset 8 of the type's data, lowest byte first:
    // 0x7FFFFFF0 becomes F0 FF FF 7F.
    if (pngLength != 0)   // a PNG length that runs past the data
        for (int b = 0; b < 4; ++b) record.typeData[8 + size_t(b)] = uint8_t(pngLength >> (8 * b));
    w.Sprites({record});
    std::vector<uint8_t> bytes = w.Finish();
    EXPECT_FALSE(bytes.empty()) << w.Error();
    return bytes;
}

const char* const kOneBone = R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "dot"}],
  "skins": [{"name": "default", "attachments": [{"slot": "s", "name": "dot"}]}]})";

TEST_F(SpriteChunkTest, SkeletonRecordsUnscrambleTheirTextsAndMakeSkeletonsForInstances)
{
    ASSERT_TRUE(Process(SkeletonGame(kOneBone))) << console.Text();
    CSprite* sprite = Sprite_Get(0);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->type, kSpriteTypeSkeleton);
    // A skeleton sprite has no list of frames, so its count is the largest int and no frame number
    // runs past it.
    EXPECT_EQ(sprite->frameCount, INT32_MAX);
    ASSERT_TRUE(sprite->skeleton && sprite->skeleton->IsLoaded());
    EXPECT_EQ(sprite->skeleton->data.slots.at(0).attachment, "dot");
    InstanceSpriteInfo info;
    ASSERT_TRUE(Sprites().Find(0, info));
    EXPECT_EQ(info.kind, kSpriteKindSkeleton);
    InstanceSkeleton* state = Sprites().MakeSkeleton(0);
    ASSERT_NE(state, nullptr);
    // MakeSkeleton hands over a new object that the caller owns.
    delete state;
}

TEST_F(SpriteChunkTest, DamagedSkeletonTextsLeaveTheSpriteWithoutASkeleton)
{
    // Two kinds of damage end differently. A text that can be read but makes no sense is reported
    // and costs the sprite its skeleton, while the load succeeds; a length that runs past the
    // data, as below, fails the whole load.
    ASSERT_TRUE(Process(SkeletonGame("{\"bones\": 7}"))) << console.Text();
    EXPECT_TRUE(console.Contains("Error: \"bones\" is not an array\n")) << console.Text();
    const CSprite* sprite = Sprite_Get(0);
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->skeleton);
    EXPECT_EQ(Sprites().MakeSkeleton(0), nullptr);
    SpriteTable_Reset();
    console.Clear();
    EXPECT_FALSE(Process(SkeletonGame(kOneBone, 0x7FFFFFF0u)));
    EXPECT_TRUE(console.Contains("Damaged chunk SPRT: a skeleton sprite's texts lie outside the game data"))
        << console.Text();
}

}  // namespace
