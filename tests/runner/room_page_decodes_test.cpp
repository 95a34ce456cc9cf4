// The pages a room is about to draw go to the page decoders when the room starts: the room drawn
// from them shows what pages decoded at their first draw show; a device that keeps no pixels gets
// nothing decoded.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "core/game_state.h"
#include "core/runner_options.h"
#include "draw/background.h"
#include "draw/background_table.h"
#include "draw/sprite.h"
#include "draw/sprite_table.h"
#include "graphics/capture.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/graphics_pass.h"
#include "graphics/images/png_writer.h"
#include "graphics/null/null_graphics_device.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/texture_drawing.h"
#include "graphics/texture_page_decodes.h"
#include "graphics/texture_table.h"
#include "room_test_support.h"
#include "runner/rooms/room_page_decodes.h"
#include "runner/rooms/room_render.h"
#include "runner/rooms/room_switch.h"
#include "runner/rooms/rooms_state.h"

using event_test::Object;
using event_test::On;

namespace {

constexpr int32_t kSide = 16;
constexpr int32_t kPages = 4;

// Pixel i of page `seed`, 0xAARRGGBB: every pixel its own opaque colour.
uint32_t PageColour(int seed, int32_t i)
{
    const uint32_t red = uint8_t(i * 5 + seed * 60 + 1), green = uint8_t(i / kSide * 13 + seed), blue = uint8_t(i ^ (seed * 33));
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

std::vector<uint8_t> PagePng(int seed)
{
    std::vector<uint8_t> rgba;
    for (int32_t i = 0; i < kSide * kSide; ++i) {
        const uint32_t colour = PageColour(seed, i);
        rgba.insert(rgba.end(), {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour), 0xFF});
    }
    std::vector<uint8_t> png;
    Png_Encode(rgba.data(), kSide, kSide, png);
    return png;
}

std::vector<int32_t> MakePages()
{
    std::vector<int32_t> made;
    for (int i = 0; i < kPages; ++i) {
        const std::vector<uint8_t> png = PagePng(i);
        made.push_back(Texture_CreateFromImage(png.data(), png.size(), false));
    }
    return made;
}

TexturePageEntry WholePage(int32_t texture)
{
    TexturePageEntry entry;
    entry.sourceWidth = entry.targetWidth = entry.frameWidth = kSide;
    entry.sourceHeight = entry.targetHeight = entry.frameHeight = kSide;
    entry.texture = int16_t(texture);
    return entry;
}

// A one-frame sprite whose frame is the whole page.
int32_t PageSprite(int32_t texture)
{
    const int32_t index = Sprite_CreateEmpty();
    CSprite* sprite = Sprite_Get(index);
    sprite->frameCount = 1;
    sprite->width = sprite->height = kSide;
    sprite->cullRadius = kSide;
    sprite->pageEntries = {WholePage(texture)};
    return index;
}

class RoomPageDecodesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GraphicsPass_Begin();
        // Object 0 draws its sprite; object 1 has a Draw event of its own, which draws nothing.
        container_writer::ObjectRecord drawsOwn = Object("draws its own");
        On(drawsOwn, EventType::Draw, DrawEvent::Draw, world.Bind([](CInstance*, CInstance*) {}));
        ASSERT_TRUE(world.Load({Object("plain"), drawsOwn}));
        world.room.width = 64;
        world.room.height = 48;
    }
    void TearDown() override
    {
        SpriteTable_Reset();
        Texture_FreeAll();
        Graphics_Device.Install(nullptr);
        GraphicsPass_Begin();
    }

    // One instance per page along the top row.
    void PlaceInstances(const std::vector<int32_t>& pages)
    {
        for (int32_t i = 0; i < int32_t(pages.size()); ++i) world.Make(0, float(i * kSide), 0)->spriteIndex = PageSprite(pages[size_t(i)]);
    }

    room_test::RoomWorld world;
};

TEST_F(RoomPageDecodesTest, TheRoomDrawnFromPagesDecodedAheadShowsWhatPagesDecodedAtTheirDrawShow)
{
    Graphics_Device.Install(&pixel_test::Device());
    ASSERT_TRUE(GR_D3D_Init(64, 48, 0)) << "no OpenGL device";
    ASSERT_TRUE(pixel_test::Device().BeginFrame());
    Draw_SetAlpha(1.0f);
    GR_D3D_SetTextureInterpolation(false);
    PlaceInstances(MakePages());
    const PageDecodeCounts before = TexturePages_DecodeCounts();
    Room_StartPageDecodes(world.room);
    TexturePages_WaitForDecodes();
    Room_Draw();
    GraphicsFlush();
    EXPECT_GE(TexturePages_DecodeCounts().taken - before.taken, 3u) << "the pages asked for at the start were drawn";

    // The same pages again, decoded where they are drawn, below the room's row.
    const std::vector<int32_t> again = MakePages();
    for (int32_t i = 0; i < kPages; ++i) {
        TexturePageEntry entry = WholePage(again[size_t(i)]);
        ASSERT_TRUE(TexturePage_Draw(&entry, float(i * kSide), float(kSide)));
    }
    GraphicsFlush();
    const pixel_test::Frame frame = pixel_test::ReadFrame();
    int32_t differing = 0, unlike = 0;
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kPages * kSide; ++x) {
            if (frame.At(x, y) != frame.At(x, y + kSide)) ++differing;
            if (frame.At(x, y) != PageColour(x / kSide, y * kSide + x % kSide)) ++unlike;
        }
    }
    EXPECT_EQ(differing, 0) << "pixels unlike those of the pages decoded at their draw";
    EXPECT_EQ(unlike, 0) << "pixels unlike the pages' own";
    if (HasFailure()) pixel_test::SavePngIfFailed(frame);
    pixel_test::Device().Quit();
}

// Holds each decode at its start until the test lets the decoders go.
std::atomic<bool> g_held{false};
std::atomic<int32_t> g_started{0};
void HoldDecode(GRTextureHandle)
{
    ++g_started;
    while (g_held) std::this_thread::yield();
}

class PixelKeepingDevice final : public NullGraphicsDevice {
public:
    bool KeepsTexturePixels() const override { return true; }
};

TEST_F(RoomPageDecodesTest, TheNextRoomsStartEndsTheDecodesInFlightAndTheirThreads)
{
    PixelKeepingDevice device;
    Graphics_Device.Install(&device);
    ASSERT_TRUE(device.Init(DevicePresentation{.width = 64, .height = 48}));
    PlaceInstances(MakePages());
    g_held = true;
    g_started = 0;
    TexturePages_SetDecodeStartHook(HoldDecode);
    const PageDecodeCounts before = TexturePages_DecodeCounts();
    Room_StartPageDecodes(world.room);
    while (g_started < 2) std::this_thread::yield();
    EXPECT_EQ(TexturePages_DecodeThreads(), 2);
    // The next room (as after a room change or a restart) has nothing to draw from pages.
    CGameRoom next;
    std::thread release([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        g_held = false;
    });
    Room_StartPageDecodes(next);
    release.join();
    TexturePages_SetDecodeStartHook(nullptr);
    EXPECT_EQ(TexturePages_DecodeThreads(), 0);
    EXPECT_EQ(TexturePages_DecodeCounts().dropped - before.dropped, 4u) << "every decode the room asked for went";
    Texture_FreeAll();
    device.Quit();
    Graphics_Device.Install(nullptr);
}

TEST_F(RoomPageDecodesTest, OnlyThePagesOfInstancesThatDrawTheirSpriteAreDecodedAhead)
{
    PixelKeepingDevice device;
    Graphics_Device.Install(&device);
    ASSERT_TRUE(device.Init(DevicePresentation{.width = 64, .height = 48}));
    struct Case {
        std::vector<int32_t> objects;   // one instance per page, of these objects
        uint32_t decodedAhead;
    };
    const Case cases[] = {
        {{0, 1, 0, 1}, 2},
        {{1, 1, 1, 0}, 0},   // one page alone is decoded where it is drawn
        {{1, 1, 1, 1}, 0},
        {{0, 0, 0, 0}, 3},   // the fourth waits until a page decoded ahead is taken
    };
    for (const Case& c : cases) {
        const std::vector<int32_t> pages = MakePages();
        std::vector<CInstance*> made;
        for (size_t i = 0; i < pages.size(); ++i) {
            made.push_back(world.Make(c.objects[i], float(i) * kSide, 0));
            made.back()->spriteIndex = PageSprite(pages[i]);
        }
        const PageDecodeCounts before = TexturePages_DecodeCounts();
        Room_StartPageDecodes(world.room);
        TexturePages_WaitForDecodes();
        EXPECT_EQ(TexturePages_DecodeCounts().decodedAhead - before.decodedAhead, c.decodedAhead)
            << c.objects[0] << c.objects[1] << c.objects[2] << c.objects[3];
        TexturePages_StopDecodes();
        world.room.ClearActiveInstances();
        SpriteTable_Reset();
        Texture_FreeAll();
    }
    device.Quit();
    Graphics_Device.Install(nullptr);
}

// The pages asked for are those of each drawn instance's frame (the image truncated, taken modulo the
// frame count) and then of each visible tile's background, in the room's order, a page that follows
// itself once.
TEST_F(RoomPageDecodesTest, ThePagesAskedForFollowTheDrawnFramesAndTilesInTheRoomsOrder)
{
    PixelKeepingDevice device;
    Graphics_Device.Install(&device);
    ASSERT_TRUE(device.Init(DevicePresentation{.width = 64, .height = 48}));
    const std::vector<int32_t> pages = MakePages();
    // Two frames, on pages 0 and 1; one frame, on page 2.
    const int32_t twoFrames = PageSprite(pages[0]);
    Sprite_Get(twoFrames)->frameCount = 2;
    Sprite_Get(twoFrames)->pageEntries.push_back(WholePage(pages[1]));
    const int32_t oneFrame = PageSprite(pages[2]);
    struct Placed {
        int32_t sprite;
        float image;
        bool visible;
    };
    const Placed placed[] = {
        {twoFrames, 0.0f, true},  {twoFrames, 0.5f, true}, {twoFrames, 1.0f, true}, {oneFrame, 0.0f, false},
        {twoFrames, 1.9f, true},  {oneFrame, 0.0f, true},  {twoFrames, 2.0f, true}, {twoFrames, 0.0f, true},
        {twoFrames, -1.0f, true},
    };
    for (const Placed& p : placed) {
        CInstance* instance = world.Make(0, 0, 0);
        instance->spriteIndex = p.sprite;
        instance->imageIndex = p.image;
        instance->visible = p.visible;
    }
    const auto pagedBackground = [](int32_t page) {
        const int32_t index = Background_AddEmpty();
        Background_Get(index)->entryOffset = 1;
        Background_Get(index)->page = WholePage(page);
        return index;
    };
    const int32_t onPage3 = pagedBackground(pages[3]), onPage0 = pagedBackground(pages[0]);
    const std::pair<int32_t, bool> tiles[] = {{onPage3, true}, {onPage3, true}, {onPage0, false}, {onPage3, true}, {onPage0, true}};
    for (const auto& [background, visible] : tiles) {
        RoomTile tile;
        tile.backgroundIndex = background;
        tile.visible = visible;
        world.room.AddTile(tile);
    }
    Room_StartPageDecodes(world.room);
    TexturePages_StopDecodes();
    const std::vector<int32_t> expected = {pages[0], pages[1], pages[2], pages[0], pages[1], pages[3], pages[0]};
    EXPECT_EQ(RoomsState_Get().pagesAhead, expected);
    world.room.ClearActiveInstances();
    world.room.tiles.clear();
    BackgroundTable_Reset();
    Texture_FreeAll();
    device.Quit();
    Graphics_Device.Install(nullptr);
}

TEST_F(RoomPageDecodesTest, NothingIsDecodedAheadForADeviceThatKeepsNoPixels)
{
    NullGraphicsDevice device;
    Graphics_Device.Install(&device);
    ASSERT_TRUE(device.Init(DevicePresentation{.width = 64, .height = 48}));
    PlaceInstances(MakePages());
    const PageDecodeCounts before = TexturePages_DecodeCounts();
    Room_StartPageDecodes(world.room);
    Room_Draw();
    const PageDecodeCounts after = TexturePages_DecodeCounts();
    EXPECT_EQ(TexturePages_DecodeThreads(), 0);
    EXPECT_EQ(after.threadsStarted, before.threadsStarted);
    EXPECT_EQ(after.taken + after.takenBeforeStart, before.taken + before.takenBeforeStart);
    Texture_FreeAll();
    device.Quit();
    Graphics_Device.Install(nullptr);
}

}  // namespace

TEST_F(RoomPageDecodesTest, APageMadeInARoomLetsGoOfThePagesBeforeItThatTheRoomsInstancesDoNotDraw)
{
    PixelKeepingDevice device;
    Graphics_Device.Install(&device);
    ASSERT_TRUE(device.Init(DevicePresentation{.width = 64, .height = 48}));
    const std::vector<int32_t> pages = MakePages();
    const auto live = [](int32_t page) { return GRTexture_Get(Texture_GetDeviceTexture(page))->deviceTexture != 0; };
    // The room before drew with every page but the last.
    GRTexture_StartUseRound();
    for (int32_t i = 0; i < kPages - 1; ++i) GR_D3D_SetTexture(0, Texture_GetDeviceTexture(pages[size_t(i)]));
    // This room's instances draw pages 0 and 1; its first page made (the last) lets page 2 go.
    GRTexture_StartUseRound();
    PlaceInstances({pages[0], pages[1]});
    Room_StartPageDecodes(world.room);
    TexturePages_StopDecodes();
    for (int32_t i = 0; i < kPages - 1; ++i) EXPECT_TRUE(live(pages[size_t(i)])) << i << ": nothing made yet";
    GR_D3D_SetTexture(0, Texture_GetDeviceTexture(pages[kPages - 1]));
    EXPECT_TRUE(live(pages[0]));
    EXPECT_TRUE(live(pages[1]));
    EXPECT_FALSE(live(pages[2]));
    EXPECT_TRUE(live(pages[3]));
    // Made again in this round, page 2 lets nothing go.
    GR_D3D_SetTexture(0, Texture_GetDeviceTexture(pages[2]));
    for (int32_t i = 0; i < kPages; ++i) EXPECT_TRUE(live(pages[size_t(i)])) << i;
    world.room.ClearActiveInstances();
    Texture_FreeAll();
    device.Quit();
    Graphics_Device.Install(nullptr);
}

// A room's start lets go of the pages the rooms before drew with that its instances do not draw,
// before its first frame makes pages of its own beside them; they come back with their pixels when
// bound. A room that asks for another as it starts lets nothing go: the next room's start decides.
TEST_F(RoomPageDecodesTest, ARoomsStartLetsGoOfThePagesBeforeItThatItsInstancesDoNotDraw)
{
    Graphics_Device.Install(&pixel_test::Device());
    ASSERT_TRUE(GR_D3D_Init(64, 48, 0)) << "no OpenGL device";
    const std::vector<int32_t> pages = MakePages();
    const auto handle = [&pages](int32_t i) { return Texture_GetDeviceTexture(pages[size_t(i)]); };
    const auto live = [&handle](int32_t i) { return GRTexture_Get(handle(i))->deviceTexture != 0; };
    // The room before drew with every page.
    GRTexture_StartUseRound();
    std::vector<std::vector<uint32_t>> drawn;
    for (int32_t i = 0; i < kPages; ++i) {
        GR_D3D_SetTexture(0, handle(i));
        drawn.push_back(GRTexture_ReadPixels(handle(i), 0, 0, kSide, kSide));
        ASSERT_EQ(drawn.back().size(), size_t(kSide * kSide));
    }
    // The room that stays: an instance that draws page 0's sprite, and one of an object with a Draw
    // event of its own, whose sprite (page 1) nothing says it draws.
    const int32_t spriteOfPage0 = PageSprite(pages[0]), spriteOfPage1 = PageSprite(pages[1]);
    room_test::RoomInstance draws;
    draws.objectIndex = 0;
    draws.id = 100001;
    draws.creationCodeId = world.Bind([spriteOfPage0](CInstance* self, CInstance*) { self->spriteIndex = spriteOfPage0; });
    room_test::RoomInstance drawsItsOwn;
    drawsItsOwn.objectIndex = 1;
    drawsItsOwn.id = 100002;
    drawsItsOwn.creationCodeId = world.Bind([spriteOfPage1](CInstance* self, CInstance*) { self->spriteIndex = spriteOfPage1; });
    room_test::RoomRecord leaves;
    leaves.name = "room_leaves";
    leaves.creationCodeId = world.Bind([](CInstance*, CInstance*) { GameState_Get().pendingRoomChange = 1; });
    room_test::RoomRecord stays;
    stays.name = "room_stays";
    stays.instances = {draws, drawsItsOwn};
    ASSERT_TRUE(world.LoadRooms({leaves, stays}, {0, 1}));

    // As in a window: a headless run ends at its first room's creation code.
    const bool headless = std::exchange(g_RunnerOptions.headless, false);
    Run_StartRoom(0, false);
    for (int32_t i = 0; i < kPages; ++i) EXPECT_TRUE(live(i)) << i << ": the room asked for another as it started";
    Run_EndRoom(false);
    Run_StartRoom(1, false);
    TexturePages_StopDecodes();
    EXPECT_TRUE(live(0)) << "drawn by the room's instance";
    for (int32_t i = 1; i < kPages; ++i) EXPECT_FALSE(live(i)) << i;
    for (int32_t i = 1; i < kPages; ++i) {
        GR_D3D_SetTexture(0, handle(i));
        EXPECT_TRUE(live(i)) << i;
        EXPECT_EQ(GRTexture_ReadPixels(handle(i), 0, 0, kSide, kSide), drawn[size_t(i)]) << i;
    }
    Run_EndGame();
    Run_FreeCarriedInstances();
    g_RunnerOptions.headless = headless;
    pixel_test::Device().Quit();
}
