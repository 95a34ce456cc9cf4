// One frame of a room on the GL device offscreen: 2,000 or 4,000 sprite instances (drawn by their sprites, no
// draw events) and 5,000 tiles seen through one view of the whole room, drawn by the room pass
// (view update, tile sort check, the depth merge, culling, the draw events' walks), against the
// batcher drawing the same quads straight from the same page entries in the same order. Both frames
// are drawn in the same iterations, in turn (support/frame_pairs.h); each is timed by the wall clock
// up to GL's finish and by this thread's CPU time, and its draw calls are counted. Neither may
// allocate once warm. The C library's heap is set up as the program sets it (large blocks mapped
// apart, the heap's top kept), so the driver's frees cost what they cost in the game.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/bench_support.h"
#include "support/frame_pairs.h"
#include "support/gl_bench_device.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "draw/background.h"
#include "draw/background_table.h"
#include "draw/sprite.h"
#include "draw/sprite_table.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/graphics_state.h"
#include "graphics/presentation.h"
#include "graphics/primitive_batcher.h"
#include "graphics/surface.h"
#include "graphics/texture_drawing.h"
#include "runner/app/engine_state.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_render.h"
#include "platform/large_blocks.h"

GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int32_t kTiles = 5000;
constexpr int32_t kSide = 16;


// The room, its sprite (16 x 16) and its tile background (64 x 64, tiles cut from its 16 parts).
struct RoomScene {
    CGameRoom room;
    int32_t sprite = -1;
    int32_t background = -1;
};

void Place(int32_t i, int32_t step, float& x, float& y)
{
    x = float((i * step) % (kWidth - kSide));
    y = float((i * (step + 16)) % (kHeight - kSide));
}

bool Start(benchmark::State& state, RoomScene& scene, int32_t instances)
{
    Engine_ResetState();
    if (!bench::StartGlDevice(state, kWidth, kHeight)) return false;
    std::vector<uint32_t> pixels(size_t(kSide * kSide));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    scene.sprite = Sprite_CreateEmpty();
    SpriteImageSettings settings;
    settings.keepAlpha = true;
    settings.precise = false;
    Sprite_Get(scene.sprite)->LoadFromPixels(pixels.data(), kSide, kSide, settings);
    scene.background = Background_CreateGradient(64, 64, 0x0000FF, 0xFF0000, 0, true);

    CGameRoom& room = scene.room;
    room.width = kWidth;
    room.height = kHeight;
    room.viewsEnabled = 1;
    room.views[0].visible = 1;
    GameState_SetCurrentRoom(&room);
    for (int32_t i = 0; i < kTiles; ++i) {
        RoomTile tile;
        Place(i, 29, tile.x, tile.y);
        tile.backgroundIndex = scene.background;
        tile.left = i % 4 * kSide;
        tile.top = i / 4 % 4 * kSide;
        tile.width = tile.height = kSide;
        tile.depth = float(1000 + i % 7);   // behind every instance
        room.AddTile(tile);
    }
    for (int32_t i = 0; i < instances; ++i) {
        float x, y;
        Place(i, 37, x, y);
        CInstance* instance = room.CreateInstanceAtDepth(x, y, float(-(i % 5)), 0);
        instance->spriteIndex = scene.sprite;
    }
    room.SortTiles();
    return true;
}

void Stop(RoomScene& scene)
{
    scene.room.Reset();
    GameState_SetCurrentRoom(nullptr);
    SpriteTable_Reset();
    BackgroundTable_Reset();
    bench::StopGlDevice();
    Engine_ResetState();
}

// The room pass against the same quads in the order the room draws them (tiles deepest first, then
// the instances from the deepest), straight through the page drawers, in the same iterations. The
// baseline frame does what the room pass does around its quads: the application surface as the
// target, cleared to the room's colour, then copied to the window; so the two differ only by the
// room pass's own work per frame and per instance and tile.
void BM_RoomAgainstBatcher(benchmark::State& state)
{
    RoomScene scene;
    if (!Start(state, scene, int32_t(state.range(0)))) return;
    TexturePageEntry* spriteEntry = &Sprite_Get(scene.sprite)->pageEntries[0];
    CBackgroundImage* background = Background_Get(scene.background);
    CGameRoom& room = scene.room;
    auto roomFrame = [] { Room_Draw(); };
    auto batcherFrame = [&] {
        Surface_SetTarget(0, g_GameState.applicationSurface);
        GR_D3D_SetView(0, 0, float(kWidth), float(kHeight), 0);
        GR_D3D_Clear(uint32_t(room.colour) | 0xFF000000u, 1.0f, 0, 7);
        for (const RoomTile& tile : room.tiles)
            background->DrawPart(float(tile.left), float(tile.top), float(tile.width), float(tile.height), tile.x,
                                 tile.y, 1.0f, 1.0f, 0xFFFFFF, 1.0f);
        for (CInstance* instance = room.activeInstances.last; instance != nullptr; instance = instance->previous)
            TexturePage_Draw(spriteEntry, instance->x, instance->y);
        GraphicsFlush();
        Surface_ResetTarget();
        GR_D3D_SetViewport(0, 0, kWidth, kHeight);
        GR_D3D_SetView(0, 0, float(kWidth), float(kHeight), 0);
        AppSurface_DrawToWindow(g_GameState.applicationSurface, 0, 0, kWidth, kHeight,
                                DeviceSetup_State().keepAspectRatio, true);
        GraphicsFlush();
    };
    bench::TimeGlFramePairs(state, roomFrame, batcherFrame);
    Stop(scene);
}
BENCHMARK(BM_RoomAgainstBatcher)->Arg(2000)->Arg(4000)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "room frame against the batcher alone, 5,000 tiles (same frames)",
                                  {-44, 12, 3, "us"}, "", "room us", "batcher us");
    for (const char* instances : {"2000", "4000"}) {
        const std::string benchmark = std::string("BM_RoomAgainstBatcher/") + instances + "/min_time:2.000/manual_time";
        bench::PairRows(table, std::string("frame through one view, ") + instances + " instances", benchmark, "close to 1x");
        std::printf("draw calls per frame, %s instances (room / batcher): %.0f / %.0f\n", instances,
                    times.FindCounter(benchmark, bench::kOursDraws), times.FindCounter(benchmark, bench::kBaseDraws));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    Platform_MapLargeBlocksApart();
    return bench::RunBenchmarks(argc, argv, PrintRatios);
}
