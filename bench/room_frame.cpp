// One frame of a room on the GL device in a window on the display (bench/run gives this program a
// virtual one): 2,000 or 4,000 sprite instances (drawn by their sprites, no draw events) and 5,000
// tiles seen through one view of the whole room, drawn by the room pass (view update, tile sort
// check, the depth merge, culling, the draw events' walks), against the batcher drawing the same
// quads straight from the same page entries in the same order (neither side presents), and against
// a raw SDL2 + GL program (both sides present). Both frames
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
#include "support/gl_minimal_program.h"
#include "support/gl_window_device.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "draw/background.h"
#include "draw/background_table.h"
#include "draw/sprite.h"
#include "draw/sprite_table.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/gl/gl_device.h"
#include "graphics/graphics_pass.h"
#include "graphics/presentation.h"
#include "graphics/primitive_batcher.h"
#include "graphics/surface.h"
#include "graphics/texture_drawing.h"
#include "runner/app/game_pass.h"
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
    GamePass_Begin();
    if (!bench::StartGlDeviceInWindow(state, kWidth, kHeight)) return false;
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
    bench::StopGlDeviceInWindow();
    GamePass_Begin();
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
        Surface_SetTarget(0, GameState_Get().applicationSurface);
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
        AppSurface_DrawToWindow(GameState_Get().applicationSurface, 0, 0, kWidth, kHeight,
                                DeviceSetup_State().keepAspectRatio, true);
        GraphicsFlush();
    };
    bench::TimeGlFramePairs(state, roomFrame, batcherFrame);
    Stop(scene);
}
BENCHMARK(BM_RoomAgainstBatcher)->Arg(2000)->Arg(4000)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMicrosecond);

// A raw SDL2 + GL program's frame of the same room in a window: its own 640 x 480 texture (blue first,
// as the device's) as the application surface, cleared to the room's colour, the 5,000 tiles (16 x
// 16 parts of a 64 x 64 texture) and the instances' 16 x 16 sprites written into one mapped vertex
// buffer in the order the room draws them and drawn with blending by the benchmarks' minimal program,
// one call per texture, then the surface blitted upside down onto the window and the window swapped,
// as the device presents its copy. Textures of the same sizes as the room's, quads at the same
// places: what drawing and showing this frame costs on this GL without an engine.
class RawRoom {
public:
    RawRoom(const RoomScene& scene, GLuint program) : m_program(program)
    {
        std::vector<uint32_t> pixels(64 * 64);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
        m_tileTexture = MakeTexture(64, 64, pixels.data());
        m_spriteTexture = MakeTexture(kSide, kSide, pixels.data());
        m_surface = MakeTexture(kWidth, kHeight, nullptr);
        m_framebuffer = bench::FramebufferOver(m_surface);
        glGenVertexArrays(1, &m_vertexArray);
        glBindVertexArray(m_vertexArray);
        glGenBuffers(1, &m_buffer);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        m_quads = int32_t(scene.room.tiles.size());
        for (CInstance* i = scene.room.activeInstances.first; i != nullptr; i = i->next) ++m_instances;
        m_bytes = GLsizeiptr(m_quads + m_instances) * 6 * GLsizeiptr(sizeof(GlVertex));
        glBufferData(GL_ARRAY_BUFFER, m_bytes, nullptr, GL_STREAM_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 24, reinterpret_cast<void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(16));
        for (GLuint attribute = 0; attribute < 3; ++attribute) glEnableVertexAttribArray(attribute);
        m_colour = uint32_t(scene.room.colour);
    }
    ~RawRoom()
    {
        glDeleteBuffers(1, &m_buffer);
        glDeleteVertexArrays(1, &m_vertexArray);
        glDeleteFramebuffers(1, &m_framebuffer);
        const GLuint textures[3] = {m_tileTexture, m_spriteTexture, m_surface};
        glDeleteTextures(3, textures);
    }
    RawRoom(const RawRoom&) = delete;
    RawRoom& operator=(const RawRoom&) = delete;

    // The GL state the device keeps track of (blending, unit 0's texture) is left as it was found.
    void operator()(const CGameRoom& room) const
    {
        GLint texture = 0, source = 0, destination = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_BLEND_SRC_RGB, &source);
        glGetIntegerv(GL_BLEND_DST_RGB, &destination);
        const GLboolean blending = glIsEnabled(GL_BLEND);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(float(m_colour & 0xFF) / 255.0f, float((m_colour >> 8) & 0xFF) / 255.0f,
                     float((m_colour >> 16) & 0xFF) / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(m_program);
        glBindVertexArray(m_vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        auto* v = static_cast<GlVertex*>(
            glMapBufferRange(GL_ARRAY_BUFFER, 0, m_bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT));
        for (const RoomTile& tile : room.tiles)
            v = Quad(v, tile.x, tile.y, float(tile.width), float(tile.height), float(tile.left) / 64.0f,
                     float(tile.top) / 64.0f, float(tile.left + tile.width) / 64.0f, float(tile.top + tile.height) / 64.0f);
        for (CInstance* instance = room.activeInstances.last; instance != nullptr; instance = instance->previous)
            v = Quad(v, instance->x, instance->y, float(kSide), float(kSide), 0.0f, 0.0f, 1.0f, 1.0f);
        glUnmapBuffer(GL_ARRAY_BUFFER);
        glBindTexture(GL_TEXTURE_2D, m_tileTexture);
        glDrawArrays(GL_TRIANGLES, 0, m_quads * 6);
        glBindTexture(GL_TEXTURE_2D, m_spriteTexture);
        glDrawArrays(GL_TRIANGLES, m_quads * 6, m_instances * 6);
        glDisable(GL_BLEND);
        bench::RawPresent(m_framebuffer, kWidth, kHeight);
        glBindTexture(GL_TEXTURE_2D, GLuint(texture));
        glBlendFunc(GLenum(source), GLenum(destination));
        if (blending) glEnable(GL_BLEND);
    }

private:
    static GLuint MakeTexture(int32_t width, int32_t height, const uint32_t* pixels)
    {
        return bench::BlueFirstTexture(width, height, pixels);
    }
    static GlVertex* Quad(GlVertex* v, float x, float y, float w, float h, float u0, float v0, float u1, float v1)
    {
        constexpr uint32_t kWhite = 0xFFFFFFFF;
        v[0] = {x, y, 0, kWhite, u0, v0};
        v[1] = {x + w, y, 0, kWhite, u1, v0};
        v[2] = {x + w, y + h, 0, kWhite, u1, v1};
        v[3] = v[2];
        v[4] = {x, y + h, 0, kWhite, u0, v1};
        v[5] = v[0];
        return v + 6;
    }

    GLuint m_program;
    GLuint m_tileTexture = 0, m_spriteTexture = 0, m_surface = 0;
    GLuint m_framebuffer = 0, m_vertexArray = 0, m_buffer = 0;
    int32_t m_quads = 0, m_instances = 0;
    GLsizeiptr m_bytes = 0;
    uint32_t m_colour = 0;
};

// The room pass's frame, presented, against the raw GL program's frame of the same room, in the same
// iterations.
void BM_RoomAgainstRawGl(benchmark::State& state)
{
    RoomScene scene;
    if (!Start(state, scene, int32_t(state.range(0)))) return;
    if (const GLuint program = bench::ReadyMinimalProgram(state, kWidth, kHeight)) {
        {
            const RawRoom raw(scene, program);
            bench::TimeWholeFramePairs(
                state,
                [] {
                    Start_Frame();
                    Room_Draw();
                    End_Frame(true);
                },
                [&raw, &scene] { raw(scene.room); });
        }
        glDeleteProgram(program);
    }
    Stop(scene);
}
BENCHMARK(BM_RoomAgainstRawGl)->Arg(4000)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RunTimes& times)
{
    {
        const bench::RatioTable raw(times, "room frame in a window against a raw SDL2 + GL program drawing and presenting the same tiles and sprites (same frames)",
                                    {-44, 12, 3, "us"}, "", "room us", "raw GL us");
        const std::string benchmark = "BM_RoomAgainstRawGl/4000/min_time:2.000/manual_time";
        bench::PairRows(raw, "frame through one view, 4000 instances", benchmark, "at most 1.2x");
        raw.RowOfCounters("frame through one view, 4000 instances, CPU of all threads", benchmark,
                          bench::kOursProcessCpu, bench::kBaseProcessCpu, 1, "at most 1.2x");
    }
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
