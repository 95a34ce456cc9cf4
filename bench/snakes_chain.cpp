// The snakes' body chains for one frame: a queue body (200 segments, 400 history queues) and the
// big controller's first shooting snake (34 segments built, 30 in use), each its begin step, step
// and draw through the game's own entries
//                      vs the same queue operations (enqueue, head, size, dequeue) and the same
//                         circles and lines drawn alone.
// Neither may allocate once warm.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/snakes/snake_assets.h"
#include "level_world.h"
#include "runner/instances/instance_commands.h"
#include "runner/instances/instance_geometry.h"
#include "support/bench_support.h"
#include "support/gl_bench_device.h"

// Times one frame of two snake bodies through the game's own entries, and beside each a chain that
// makes only the queue and draw calls. SnakeRoom sets up the world, the globals and the instances,
// and moves the leading points; DirectChain keeps queues of its own and replays the calls on them.
// Each benchmark builds the room, starts the GL device, draws untimed frames until things settle,
// times the rest and stops the device. The final table sets each game run against its direct
// counterpart.
GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

namespace fn = game_function;
namespace slot = instance_slot;
namespace obj = game_object;

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;

struct SnakeRoom {
    // Declared first and built by its initializer, so the world stands before the constructor body
    // creates instances in it. The three instance pointers below are plain references that this
    // struct never frees.
    std::unique_ptr<level_kit::LevelWorld> world = std::make_unique<level_kit::LevelWorld>(248);
    CInstance* head = nullptr;
    CInstance* queueBody = nullptr;
    CInstance* snake = nullptr;
    int frame = 0;

    SnakeRoom()
    {
        world->room().room.width = kWidth;
        world->room().room.height = kHeight;
        world->room().room.speed = 60;
        Cell_Set(Global_Cell(global_slot::gameState), "active");
        Cell_Set(Global_Cell(global_slot::hard_mode), 0.0);
        // The colour globals are taken as one consecutive run from first_colour, in the order of
        // palette::kColours; the same n indexes both.
        for (int32_t n = 0; n < palette::kColourCount; ++n)
            Cell_Set(Global_Cell(global_slot::first_colour + n), double(palette::Value(palette::kColours[n])));
        Cell_Set(Global_Cell(global_slot::global_blend_mode), 0.0);
        head = Command_CreateInstance(obj::obj_player, 640, 360);
        queueBody = Command_CreateInstance(snake_asset::obj_queue_body, 600, 300);
        ksl_Object_obj_queue_body_Create_0(queueBody, queueBody);
        // The controller's first snake, far from the body so that it travels and starts no cycle.
        snake = Command_CreateInstance(snake_asset::obj_shmupsnake, 100, 100);
        ksl_Object_obj_shmupsnake_Create_0(snake, snake);
        // Set after the Create entry has run, so that it cannot overwrite them. The length of 30
        // and the delay of 10 are the figures the direct run passes to its DirectChain; change
        // them together or the two sides stop doing comparable work.
        Cell_Set(Self_Cell(snake, slot::bodylength), 30.0);
        Cell_Set(Self_Cell(snake, slot::line_width), 1.0);
        Cell_Set(Self_Cell(snake, slot::stepdelay), 10.0);
    }

    // The first body and the snake's head go round a circle, so that every segment moves.
    void Move()
    {
        ++frame;
        // At 0.02 radians a frame a full turn takes about 314 frames. The player, on a radius of
        // 200, moves about 4 pixels a frame, and the snake, on a radius of 100, about 2.
        const double angle = frame * 0.02;
        Instance_SetPosition(*head, float(640 + 200 * std::cos(angle)), float(360 + 200 * std::sin(angle)));
        // The circle spans x from 1900 to 2100 and y from 1400 to 1600, outside the 1280 by 720
        // room and well away from the player's circle. The first call therefore takes the snake
        // far from where it was created.
        Instance_SetPosition(*snake, float(2000 + 100 * std::cos(angle)), float(1500 + 100 * std::sin(angle)));
    }
};

// The queue operations of one follow over `segments` segments with full queues, and the circles
// and links of their draw, made directly on queues of the bench's own.
struct DirectChain {
    // Borrowed, not owned. Every game call is made on this instance, the destructor's included, so
    // it must outlive the chain; the benchmarks ensure this by declaring the room before the
    // chain.
    CInstance* self;
    int segments;
    bool thickLinks;
    // Queue ids as the game returns them, two per segment: segment i uses entries 2i and 2i + 1.
    // 200 segments fill the array exactly, so segments must not exceed 200; 30 segments use the
    // first 60 entries.
    double queues[400];

    DirectChain(CInstance* self, int segments, int delay, bool thickLinks) : self(self), segments(segments), thickLinks(thickLinks)
    {
        for (int n = 0; n < 2 * segments; ++n) {
            queues[n] = Game_Call(self, self, fn::ds_queue_create).Real();
            // Filled to the full delay at once, so that the first Follow already works on queues
            // of their lasting length.
            for (int k = 0; k < delay; ++k) Game_Call(self, self, fn::ds_queue_enqueue, queues[n], double(k));
        }
    }
    ~DirectChain()
    {
        for (int n = 0; n < 2 * segments; ++n) Game_Call(self, self, fn::ds_queue_destroy, queues[n]);
    }

    void Follow(double x)
    {
        // These two reads come on top of the seven calls per segment below: 200 segments make 2 +
        // 200 * 7 = 1402 calls a frame. The results are dropped, as only the cost of the calls
        // matters.
        Game_Call(self, self, fn::ds_queue_head, queues[0]);
        Game_Call(self, self, fn::ds_queue_head, queues[1]);
        for (int i = 0; i < segments; ++i) {
            // Adding before removing keeps each queue at its starting length between frames and
            // never empty at the head read. With a delay of 3 it goes from 3 entries to 4 and back
            // to 3.
            Game_Call(self, self, fn::ds_queue_enqueue, queues[2 * i], x + i);
            Game_Call(self, self, fn::ds_queue_enqueue, queues[2 * i + 1], x - i);
            Game_Call(self, self, fn::ds_queue_size, queues[2 * i]);
            Game_Call(self, self, fn::ds_queue_head, queues[2 * i]);
            Game_Call(self, self, fn::ds_queue_head, queues[2 * i + 1]);
            Game_Call(self, self, fn::ds_queue_dequeue, queues[2 * i]);
            Game_Call(self, self, fn::ds_queue_dequeue, queues[2 * i + 1]);
        }
    }

    void Draw(double x, double radius)
    {
        Game_Call(self, self, fn::draw_set_alpha, 1);
        Game_Call(self, self, fn::draw_set_colour, 16777215.0);
        for (int i = 0; i < segments; ++i) {
            const double px = x + i * 3;
            Game_Call(self, self, fn::draw_circle, px, 300.0, radius, true);
            // The first segment has no predecessor to link to, so 200 segments draw 200 circles
            // and 199 links.
            if (i == 0) continue;
            if (thickLinks)
                Game_Call(self, self, fn::draw_line_width, px - 3, 300.0, px, 300.0, 3);
            else
                Game_Call(self, self, fn::draw_line, px - 3, 300.0, px, 300.0);
        }
    }
};

void BM_QueueBodyFrame(benchmark::State& state)
{
    SnakeRoom room;
    if (!bench::StartGlDevice(state, kWidth, kHeight)) return;
    CInstance* body = room.queueBody;
    // The room moves first, so that the begin step, step and draw that follow work from this
    // frame's positions.
    const auto frame = [&] {
        room.Move();
        ksl_Object_obj_queue_body_Step_1(body, body);
        ksl_Object_obj_queue_body_Step_0(body, body);
        ksl_Object_obj_queue_body_Draw_0(body, body);
    };
    // Untimed. 200 segments at the 3 entries each that the direct run uses come to 600 frames of
    // history, which 700 frames exceed.
    bench::DrawFrames(700, frame);
    bench::TimeGlFrames(state, frame);
    bench::StopGlDevice();
}

void BM_QueueBodyOperationsAlone(benchmark::State& state)
{
    SnakeRoom room;
    if (!bench::StartGlDevice(state, kWidth, kHeight)) return;
    DirectChain chain(room.queueBody, 200, 3, true);
    double x = 0;
    const auto frame = [&] {
        x += 1;
        chain.Follow(x);
        chain.Draw(x, 3);
    };
    bench::DrawFrames(100, frame);   // until the queues' slot blocks stop growing
    bench::TimeGlFrames(state, frame);
    bench::StopGlDevice();
}

void BM_FirstShmupSnakeFrame(benchmark::State& state)
{
    SnakeRoom room;
    if (!bench::StartGlDevice(state, kWidth, kHeight)) return;
    CInstance* snake = room.snake;
    const auto frame = [&] {
        room.Move();
        ksl_Object_obj_shmupsnake_Step_1(snake, snake);
        ksl_Object_obj_shmupsnake_Step_0(snake, snake);
        ksl_Object_obj_shmupsnake_Draw_0(snake, snake);
    };
    // Untimed. 30 segments at a delay of 10 come to 300 frames, so 400 leave some to spare.
    bench::DrawFrames(400, frame);
    bench::TimeGlFrames(state, frame);
    bench::StopGlDevice();
}

void BM_FirstShmupSnakeOperationsAlone(benchmark::State& state)
{
    SnakeRoom room;
    if (!bench::StartGlDevice(state, kWidth, kHeight)) return;
    DirectChain chain(room.snake, 30, 10, true);
    double x = 0;
    const auto frame = [&] {
        x += 1;
        chain.Follow(x);
        chain.Draw(x, 4);
    };
    bench::DrawFrames(100, frame);   // until the queues' slot blocks stop growing
    bench::TimeGlFrames(state, frame);
    bench::StopGlDevice();
}

// Manual timing adds "/manual_time" to the reported name, which is why the rows in PrintRatios
// carry that ending.
BENCHMARK(BM_QueueBodyFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueueBodyOperationsAlone)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstShmupSnakeFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstShmupSnakeOperationsAlone)->UseManualTime()->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "Snake chains' begin step, step and draw against their queue operations and draws made alone (same run)",
                                  {-44, 12, 3, "us"}, "", "us", "baseline");
    table.Row("queue body, 200 segments, 400 queues", "BM_QueueBodyFrame/manual_time",
              "BM_QueueBodyOperationsAlone/manual_time");
    table.Row("first shooting snake, 30 of 34 segments", "BM_FirstShmupSnakeFrame/manual_time",
              "BM_FirstShmupSnakeOperationsAlone/manual_time");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
