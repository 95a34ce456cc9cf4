// Game-data sprites and backgrounds read their frames' page entries once the game is prepared, when
// the texture pages hold the ids of their textures (the pages are bound after the sprites load).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "container_builder.h"
#include "draw/background_table.h"
#include "draw/sprite_table.h"
#include "graphics/graphics_pass.h"
#include "graphics/null/null_graphics_device.h"
#include "graphics/texture_pages.h"
#include "graphics/texture_table.h"
#include "runner/load/chunk_dispatch.h"
#include "runner/load/prepare_game.h"
#include "runner_test_support.h"

namespace {

using container_builder::ContainerBuilder;
using container_builder::Gen8Fields;
using container_builder::WriteGen8;
using runner_test::ConsoleCapture;
using runner_test::RunnerStateScope;
using runner_test::UseContainer;
using Bytes = std::vector<uint8_t>;

// A sprite and a background whose one frame is the page entry at `entryOffset` (0: none), the
// entry (texture 0, a 4 x 4 frame) in TPAG, and one texture in TXTR.
Bytes FramesGame(uint32_t entryOffset)
{
    ContainerBuilder b;
    WriteGen8(b.Chunk("GEN8"), Gen8Fields{});
    b.Chunk("SPRT").U32(1).PlaceRef(8);
    b.TextRef("spr_a").I32(4).I32(4).I32(0).I32(3).I32(3).I32(0);
    b.U32(0).U32(0).U32(0).I32(0).U32(0).I32(0).I32(0).I32(1).U32(entryOffset).I32(0);
    b.Chunk("BGND").U32(1).PlaceRef(8);
    b.TextRef("bg_a").U32(0).U32(0).U32(0).U32(entryOffset);
    b.Chunk("TPAG").U32(1).PlaceRef(8);
    for (uint16_t field : {0, 0, 4, 4, 0, 0, 4, 4, 4, 4, 0}) b.U16(field);
    b.Chunk("TXTR").U32(1).PlaceRef(8);
    b.U32(0).PlaceRef(16).U32(0x474E5089).U32(0x0A1A0A0D);
    return b.Finish();
}

// Where a chunk's payload starts in the container.
size_t Payload(const Bytes& bytes, const char* tag)
{
    for (size_t at = 8; at + 8 <= bytes.size();) {
        const size_t size = bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 | size_t(bytes[at + 7]) << 24;
        if (std::memcmp(&bytes[at], tag, 4) == 0) return at + 8;
        at += 8 + size;
    }
    return 0;
}

class AllStepsSucceed final : public AssetPreparation {
public:
    AllStepsSucceed() { AssetSteps.Install(this); }
    ~AllStepsSucceed() override { AssetSteps.Install(nullptr); }
    bool Extensions() override { return true; }
    bool Constants() override { return true; }
    bool Scripts() override { return true; }
    bool Timelines() override { return true; }
    bool Objects() override { return true; }
    void Rooms() override {}
    bool Sounds() override { return true; }
    void AudioGroups() override {}
};

TEST(GameDataFrames, PreparingTheGameReadsTheBoundPageEntries)
{
    RunnerStateScope state;
    ConsoleCapture console;
    NullGraphicsDevice device;
    device.Init(DevicePresentation{.width = 64, .height = 48});
    Graphics_Device.Install(&device);
    const uint32_t white = 0xFFFFFFFF;
    Texture_CreateFromPixels(1, 1, reinterpret_cast<const uint8_t*>(&white), 4);   // ids start at 1

    const uint32_t entry = uint32_t(Payload(FramesGame(0), "TPAG") + 8);
    UseContainer(FramesGame(entry));
    Runner_ScanHeaderChunks();
    ASSERT_TRUE(Runner_ProcessChunks()) << console.Text();
    ASSERT_EQ(TexturePages_State().textureIds, std::vector<int32_t>{1});
    EXPECT_TRUE(Sprite_Get(0)->pageEntries.empty()) << "not read while loading";

    AllStepsSucceed steps;
    ASSERT_TRUE(Runner_PrepareAssets());
    ASSERT_EQ(Sprite_Get(0)->pageEntries.size(), 1u);
    EXPECT_EQ(Sprite_Get(0)->pageEntries[0].texture, 1);
    EXPECT_EQ(Sprite_Get(0)->pageEntries[0].frameWidth, 4);
    EXPECT_EQ(Background_Get(0)->page.texture, 1);
    EXPECT_EQ(Background_Get(0)->width, 4);
    Graphics_Device.Install(nullptr);
}

}  // namespace
