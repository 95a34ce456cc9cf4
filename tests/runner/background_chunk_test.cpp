// The BGND chunk read into the background table, with and without the tile-set words of
// camera-mode data, damaged records, and what rooms read of the backgrounds through the service.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "container_builder.h"
#include "draw/background_table.h"
#include "runner/load/background_chunk_loader.h"
#include "runner/load/chunk_dispatch.h"
#include "runner/load/load_state.h"
#include "runner/rooms/background_table_service.h"
#include "runner_test_support.h"

namespace {

using container_builder::ContainerBuilder;
using container_builder::Gen8Fields;
using container_builder::WriteGen8;
using Bytes = std::vector<uint8_t>;

struct BackgroundWords {
    std::string name = "bg_sky";
    uint32_t transparent = 1, smooth = 0, preload = 1;
    uint32_t entryOffset = 0;    // 0: the entry placed in the chunk
    uint32_t recordOffset = 0;   // 0: the record placed in the chunk
    uint32_t nameOffset = 0;     // 0: the text
    // Camera-mode words from offset 20: the version, then seven fields, an unread word and two more.
    std::vector<uint32_t> tileWords;
};

// BGND with slot 0 empty and slot 1 the record, a 22-byte texture-page entry of a 16 x 8 frame
// between them.
Bytes BackgroundGame(const BackgroundWords& w, uint32_t majorVersion = 1)
{
    ContainerBuilder b;
    Gen8Fields gen8;
    gen8.majorVersion = majorVersion;
    WriteGen8(b.Chunk("GEN8"), gen8);
    const size_t entryAt = 12;
    const size_t recordAt = entryAt + 24;
    b.Chunk("BGND").U32(2).U32(0);
    if (w.recordOffset != 0) b.U32(w.recordOffset);
    else b.PlaceRef(recordAt);
    for (uint16_t field : {0, 0, 16, 8, 0, 0, 16, 8, 16, 8, 3}) b.U16(field);
    b.Zeros(2);
    if (w.nameOffset != 0) b.U32(w.nameOffset);
    else b.TextRef(w.name);
    b.U32(w.transparent).U32(w.smooth).U32(w.preload);
    if (w.entryOffset != 0) b.U32(w.entryOffset);
    else b.PlaceRef(entryAt);
    for (uint32_t word : w.tileWords) b.U32(word);
    return b.Finish();
}

class BackgroundChunkTest : public runner_test::ContainerLoadTest {
protected:
    void TearDown() override { BackgroundTable_Reset(); }
};

TEST_F(BackgroundChunkTest, RecordsGiveNameFlagsAndTheSizeOfTheirFrame)
{
    ASSERT_TRUE(Process(BackgroundGame(BackgroundWords{}))) << console.Text();
    EXPECT_EQ(Background_Count(), 2);
    EXPECT_FALSE(Background_Exists(0));
    EXPECT_EQ(Background_Find("bg_sky"), 1);
    const CBackgroundImage& background = *Background_Get(1);
    EXPECT_TRUE(background.transparent);
    EXPECT_FALSE(background.smooth);
    EXPECT_TRUE(background.preload);
    EXPECT_TRUE(background.HasPage());
    EXPECT_EQ(background.width, 16);
    EXPECT_EQ(background.height, 8);
    EXPECT_EQ(background.tileSet.version, 0u) << "no tile set before camera mode";

    // Rooms read the size through the installed service.
    int32_t width = 0, height = 0;
    ASSERT_TRUE(Backgrounds_Table().Size(1, width, height));
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 8);
    EXPECT_FALSE(Backgrounds_Table().Size(0, width, height));
    EXPECT_FALSE(Backgrounds_Table().Size(2, width, height));
}

TEST_F(BackgroundChunkTest, CameraModeRecordsKeepTheirTileSetFromVersionTwo)
{
    BackgroundWords w;
    w.tileWords = {2, 11, 12, 13, 14, 15, 16, 17, 99, 21, 22};
    ASSERT_TRUE(Process(BackgroundGame(w, 2))) << console.Text();
    const BackgroundTileSet& tiles = Background_Get(1)->tileSet;
    EXPECT_EQ(tiles.version, 2u);
    EXPECT_EQ(std::vector<uint32_t>(std::begin(tiles.fields), std::end(tiles.fields)),
              (std::vector<uint32_t>{11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(tiles.extra[0], 21u);
    EXPECT_EQ(tiles.extra[1], 22u);
    EXPECT_NE(tiles.tableOffset, 0u);

    w.tileWords = {1};
    ASSERT_TRUE(Process(BackgroundGame(w, 2))) << console.Text();
    EXPECT_EQ(Background_Get(1)->tileSet.version, 1u);
    EXPECT_EQ(Background_Get(1)->tileSet.fields[0], 0u) << "version 1 carries no tile set";
    EXPECT_EQ(Background_Get(1)->tileSet.tableOffset, 0u);
}

TEST_F(BackgroundChunkTest, DamagedRecordsFailTheLoad)
{
    struct Case {
        const char* what;
        std::function<void(BackgroundWords&)> damage;
        const char* message;
    };
    const Case cases[] = {
        {"record", [](BackgroundWords& w) { w.recordOffset = 0x7FFFFFF0u; }, "a background record lies outside the game data"},
        {"name", [](BackgroundWords& w) { w.nameOffset = 0x7FFFFFF0u; }, "a background's name lies outside the game data"},
        {"entry", [](BackgroundWords& w) { w.entryOffset = 0xFFFFFFF0u; },
         "a background's texture-page entry lies outside the game data"},
    };
    for (const Case& c : cases) {
        BackgroundWords w;
        c.damage(w);
        console.Clear();
        EXPECT_FALSE(Process(BackgroundGame(w))) << c.what;
        EXPECT_TRUE(console.Contains(std::string("Damaged chunk BGND: ") + c.message)) << c.what << ": " << console.Text();
    }
}

TEST_F(BackgroundChunkTest, ACameraModeRecordCutShortInItsTileSetIsDamaged)
{
    // A list of one record at 8 whose tile-set version (2) is its last whole word: the name "b" ends
    // the data two bytes after it.
    Bytes data;
    auto word = [&](uint32_t value) {
        for (int i = 0; i < 4; ++i) data.push_back(uint8_t(value >> (8 * i)));
    };
    for (uint32_t value : {1u, 8u, 32u, 0u, 0u, 0u, 0u, 2u}) word(value);
    data.push_back('b');
    data.push_back(0);
    LoadState_Get().header.majorVersion = 2;
    EXPECT_FALSE(Background_LoadChunk(ByteSpan{data.data(), data.size()}, 0, data.size()));
    EXPECT_TRUE(console.Contains("Damaged chunk BGND: a background's tile set lies outside the game data"))
        << console.Text();

    LoadState_Get().header.majorVersion = 1;
    console.Clear();
    EXPECT_TRUE(Background_LoadChunk(ByteSpan{data.data(), data.size()}, 0, data.size())) << console.Text();
    EXPECT_STREQ(Background_GetName(0), "b");
}

}  // namespace
