// The three-snake and the old three-snake: their aiming ranges and cycles, the tail cut and speed-up
// of each hit, their deaths, the colour swing and weak-point colours, and the old one's egg.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/snakes/snake_assets.h"
#include "runner/instances/instance_commands.h"
#include "snake_world.h"

namespace snake_test {
namespace {

namespace obj = game_object;
namespace slot = instance_slot;
namespace var = game_variable;
using enemy_test::BuiltinOf;
using enemy_test::SetBuiltin;
using snake_asset::obj_threesnake_old;

// Palette positions are offsets from the first colour's global slot, so the value is read live
// from the globals; the argument must be a palette constant, not a colour.
double Colour(int32_t position) { return Global_Real(global_slot::first_colour + position); }

// The range is half open: 13 to 24 covers segments 13 to 23, eleven in all, and an empty range
// gives 0. An element counts as set above 0.5.
int Flags(CInstance* snake, int32_t slot, int from, int to)
{
    int set = 0;
    for (int i = from; i < to; ++i) set += At(snake, slot, i) > 0.5;
    return set;
}

// Aimed shots are told from other projectiles by their speed of exactly 6, so a change to the
// volley's speed must be made here too.
int AimedShots(SnakeWorld& world)
{
    int shots = 0;
    for (CInstance* shot : world.Instances(obj::obj_projectile)) shots += BuiltinOf(shot, var::speed) == 6;
    return shots;
}

// Hits the snake at its weak point `k` with a second body placed on it, one frame; the body goes.
void HitAt(SnakeWorld& world, CInstance* snake, int k)
{
    // The flag is set by hand, so the hit does not depend on which segment the snake itself has
    // marked.
    Cell_SetElement(Self_Cell(snake, slot::vulnerable), Element(k), 1.0);
    SetVar(snake, slot::aiming, 1);   // no new cycle in this step
    // Eight pixels up and left of the segment's centre, the same offset that puts a body at 592,
    // 392 over an egg at 600, 400 below.
    CInstance* second = world.Body(obj::obj_player2, At(snake, slot::body_x, k) - 8, At(snake, slot::body_y, k) - 8);
    world.Frame();
    // Without this the body would stay for later frames and could hit again. The hit may have
    // destroyed the snake, so callers count instances before they read it.
    Command_DestroyInstance(second);
}

TEST(ThreeSnake, StartsAsTheLevelsSpawnLeavesItAndAimsWithinTwoHundredFifty)
{
    SnakeWorld world({obj::obj_threesnake});
    CInstance* snake = world.Make(obj::obj_threesnake, 600, 400);
    EXPECT_EQ(VarOf(snake, slot::bodylength), 24);
    EXPECT_EQ(VarOf(snake, slot::hp), 2);
    EXPECT_EQ(VarOf(snake, slot::color), Colour(palette::dots_lines_color));
    EXPECT_TRUE(Cell_TextIs(Self_Cell(snake, slot::state), "active"));
    EXPECT_EQ(BuiltinOf(snake, var::speed), 3);
    for (int alarm : {4, 5}) EXPECT_EQ(BuiltinOf(snake, var::alarm, Element(alarm)), -1);
    // With the head held still at x 600, the body at 800 stays 200 pixels away, inside the 250
    // range, for the whole cycle.
    SetBuiltin(snake, var::speed, 0);
    world.Body(obj::obj_player, 800, 400);   // 200 pixels off
    world.Frame();
    EXPECT_EQ(VarOf(snake, slot::aiming), 1);
    // At 60 steps a second, 222 steps are 3.7 seconds and 240 are 4. Both alarms still read their
    // full value after the frame that sets them.
    EXPECT_EQ(BuiltinOf(snake, var::alarm, Element(3)), 222);
    EXPECT_EQ(BuiltinOf(snake, var::alarm, Element(2)), 240);
    // Taken now because the flags are chosen afresh when the next cycle starts, which happens in
    // the same frame as the volley.
    const int guns = Flags(snake, slot::aim, 0, 24);
    const int flashes = world.CountOf(obj::obj_flashCircle);
    EXPECT_EQ(flashes, guns);
    // These 221 frames bring the warning alarm to its last step, so the recorded frame after them
    // is the 222nd. Seventeen more make 239, still without a shot, and the next one is the 240th.
    for (int n = 0; n < 221; ++n) world.Frame();
    world.ClearRecords();
    world.Frame();
    const auto growl = world.CallsTo("audio_play_sound");
    ASSERT_EQ(growl.size(), 1u) << "the warning growl at 3.7 seconds";
    EXPECT_GE(growl[0].arguments[0], snake_asset::snd_growl_0);
    EXPECT_LE(growl[0].arguments[0], snake_asset::snd_growl_4);
    for (int n = 0; n < 17; ++n) world.Frame();
    EXPECT_EQ(AimedShots(world), 0);
    world.Frame();
    EXPECT_EQ(AimedShots(world), guns) << "the volley at 4 seconds";
    EXPECT_EQ(world.CountOf(obj::obj_flashCircle), flashes + Flags(snake, slot::aim, 0, 24))
        << "no flash at the volley, only the next cycle's";
}

TEST(ThreeSnake, EachHitCutsElevenSegmentsAndTheSecondDestroysIt)
{
    SnakeWorld world({obj::obj_threesnake});
    CInstance* controller = world.enemies.Controller();
    // Counted before the snake exists, so that an equal count after its death proves its queues
    // were freed.
    const int queues = LiveQueues();
    CInstance* snake = world.Make(obj::obj_threesnake, 600, 400);
    for (int n = 0; n < 400; ++n) world.Frame();   // the chain unrolled
    // The flashes of the hit are picked out by position from this index on, which relies on new
    // instances being listed after the older ones.
    const size_t earlier = world.Instances(obj::obj_flashCircle).size();
    HitAt(world, snake, 5);
    EXPECT_EQ(VarOf(snake, slot::hp), 1);
    // 24 less 11 leaves 13: segments 0 to 12 live on and 13 to 23 are cut.
    EXPECT_EQ(VarOf(snake, slot::bodylength), 13);
    // The hit stores the new speed here; the moving speed is checked further down, after alarm 0
    // has run.
    EXPECT_EQ(VarOf(snake, slot::regular_speed), 4);
    EXPECT_EQ(VarOf(snake, slot::stepdelay), 7);
    const std::vector<CInstance*> flashes = world.Instances(obj::obj_flashCircle);
    EXPECT_EQ(int(flashes.size() - earlier), Flags(snake, slot::aim, 13, 24)) << "a flash for each cut segment flagged";
    EXPECT_EQ(Flags(snake, slot::aim, 0, 13), 0);
    for (size_t n = earlier; n < flashes.size(); ++n) {
        EXPECT_EQ(VarOf(flashes[n], slot::size), 32);
        bool onACutSegment = false;
        // The array holds doubles, so its value is narrowed to float before the exact comparison
        // with the flash's x.
        for (int k = 13; k < 24; ++k)
            onACutSegment |= BuiltinOf(flashes[n], var::x) == float(At(snake, slot::body_x, k));
        EXPECT_TRUE(onACutSegment);
    }
    ksl_Object_obj_threesnake_Alarm_0(snake, snake);
    EXPECT_EQ(BuiltinOf(snake, var::speed), 4);
    EXPECT_EQ(VarOf(controller, slot::enemy_count), 0) << "its create counted nothing";
    // From 1, a death that wrongly counted itself off would show as 0.
    SetVar(controller, slot::enemy_count, 1);   // another enemy of the level, still alive
    world.ClearRecords();
    HitAt(world, snake, 0);
    EXPECT_EQ(world.CountOf(obj::obj_threesnake), 0) << "destroyed in the step of its second hit";
    EXPECT_EQ(VarOf(controller, slot::enemy_count), 1) << "its death leaves the count its spawn left";
    EXPECT_EQ(LiveQueues(), queues) << "all 48 queues freed, the cut segments' too";
    const auto sounds = world.CallsTo("audio_play_sound");
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[2].arguments[0], snake_asset::snd_dead);
}

TEST(ThreeSnake, ItsColourSwingsFourSecondsEachWay)
{
    SnakeWorld world({obj::obj_threesnake});
    CInstance* snake = world.Make(obj::obj_threesnake, 600, 400);
    // The weak point is drawn last, so its colour is the last one set in the draw.
    Cell_SetElement(Self_Cell(snake, slot::vulnerable), Element(2), 1.0);
    int up = 0;
    int down = 0;
    double trigger = 1;
    // The draw event is called directly, without frames, so the swing advances by draws alone.
    // Five hundred hold one turn each way: 240 draws up, the next 240 down to 0, and the turn at
    // 481.
    for (int draw = 1; draw <= 500; ++draw) {
        world.ClearRecords();
        // Read before the draw because the turning draw sets the value to exactly 0, hiding the
        // rounding left by the repeated steps; that is why this one is compared with a tolerance.
        const double before = VarOf(snake, slot::merge_color_value);
        ksl_Object_obj_threesnake_Draw_0(snake, snake);
        const auto colours = world.CallsTo("draw_set_colour");
        ASSERT_FALSE(colours.empty());
        if (draw == 1) {
            EXPECT_EQ(colours[0].arguments[0], Colour(palette::dots_lines_color)) << "the colour before the swing";
            EXPECT_EQ(colours.back().arguments[0], Colour(palette::player1Color)) << "the weak point";
            EXPECT_EQ(world.CallsTo("draw_circle").size(), 24u + 2u);
            EXPECT_EQ(world.CallsTo("draw_line").size(), 23u);
        }
        const double now = VarOf(snake, slot::merge_color_trigger);
        if (trigger == 1 && now == 0) {
            up = draw;
            EXPECT_EQ(VarOf(snake, slot::merge_color_value), 1);
        }
        if (trigger == 0 && now == 1) {
            down = draw;
            EXPECT_EQ(VarOf(snake, slot::merge_color_value), 0);
            EXPECT_NEAR(before, 0, 1e-12);
        }
        trigger = now;
    }
    EXPECT_EQ(up, 240) << "held at 1 from the draw that reaches it";
    EXPECT_EQ(down, 481) << "turned one draw after 0 is reached";
}

TEST(OldThreeSnake, LiesInItsEggFiresFromItAndHatchesAtTenSeconds)
{
    SnakeWorld world({obj_threesnake_old});
    CInstance* snake = world.Make(obj_threesnake_old, 600, 400);
    EXPECT_TRUE(Cell_TextIs(Self_Cell(snake, slot::state), "egg"));
    EXPECT_EQ(BuiltinOf(snake, var::speed), 0);
    CInstance* second = world.Body(obj::obj_player2, 592, 392);   // the second body never breaks the egg
    std::vector<int> rings;
    for (int frame = 1; frame <= 600; ++frame) {
        if (frame == 599) Command_DestroyInstance(second);   // it would hit the hatchling's weak point
        const int shots = world.CountOf(obj::obj_projectile);
        world.Frame();
        // A ring shows as a net gain of ten projectiles in one frame. It would be missed if
        // another projectile vanished in that same frame.
        if (world.CountOf(obj::obj_projectile) == shots + 10) rings.push_back(frame);
        // The ring grows by 32/60 a step and so reaches its full radius of 32 at frame 60.
        if (frame == 60) { EXPECT_NEAR(VarOf(snake, slot::egg_rad), 32, 1e-9); }
        if (frame < 600) { ASSERT_EQ(BuiltinOf(snake, var::speed), 0) << frame; }
    }
    // The rings come 300 frames apart; a third would fall at 840, after the hatching at 600.
    EXPECT_EQ(rings, (std::vector<int>{240, 540}));
    EXPECT_EQ(world.CountOf(obj_threesnake_old), 1);
    EXPECT_TRUE(Cell_TextIs(Self_Cell(snake, slot::state), "active"));
    EXPECT_EQ(BuiltinOf(snake, var::speed), 3);
}

TEST(OldThreeSnake, TheFirstBodyOverItsCreationPointBreaksTheEggInTheFirstStep)
{
    SnakeWorld world({obj_threesnake_old});
    world.Body(obj::obj_player, 592, 392);
    world.Make(obj_threesnake_old, 600, 400);
    world.Frame();
    EXPECT_EQ(world.CountOf(obj_threesnake_old), 0);
    const auto bursts = world.ScriptCalls(ksl_Script_particle_burst);
    ASSERT_EQ(bursts.size(), 1u);
    // The egg has already grown by one step when it breaks, so the burst gets 32/60, about 0.53,
    // and not 0.
    EXPECT_NEAR(bursts[0][2], 32.0 / 60, 1e-12) << "the ring's radius after one step";
    EXPECT_EQ(bursts[0][4], Colour(palette::player1Color));
    const auto sounds = world.CallsTo("audio_play_sound");
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].arguments[0], snake_asset::snd_dead) << "the destroy event comes first";
    EXPECT_GE(sounds[1].arguments[0], snake_asset::snd_growl_0);
}

TEST(OldThreeSnake, DropsItsEggRingOnceSegmentZeroIsOutOfIt)
{
    SnakeWorld world({obj_threesnake_old});
    CInstance* snake = world.Make(obj_threesnake_old, 600, 400);
    for (int n = 0; n < 600; ++n) world.Frame();
    int frame = 0;
    double lastDistance = 0;
    // The limit of 200 frames ends the loop if the egg never breaks; the distance checks after it
    // then fail instead of the run hanging.
    while (VarOf(snake, slot::egg_broken) == 0 && frame < 200) {
        // Measured before the frame, so after the loop it holds the last position at which the
        // ring was still kept, and the current position is the first one outside the radius of 32.
        lastDistance = std::hypot(At(snake, slot::body_x, 0) - 600, At(snake, slot::body_y, 0) - 400);
        world.ClearRecords();
        ksl_Object_obj_threesnake_old_Draw_0(snake, snake);
        ASSERT_EQ(world.CallsTo("draw_line_width").size(), 64u) << "the ring is drawn";
        world.Frame();
        ++frame;
    }
    EXPECT_LE(lastDistance, 32);
    EXPECT_GT(std::hypot(At(snake, slot::body_x, 0) - 600, At(snake, slot::body_y, 0) - 400), 32);
    EXPECT_EQ(world.ScriptCalls(ksl_Script_particle_burst).size(), 1u);
    world.ClearRecords();
    ksl_Object_obj_threesnake_old_Draw_0(snake, snake);
    EXPECT_EQ(world.CallsTo("draw_line_width").size(), 0u);
}

// One row is the snake's expected state after a hit, with the times in steps. Eleven segments go
// each time, 34 to 23 to 12, and the warning comes 18 steps before the volley: 180 gives 162, 120
// gives 102. An increment of 1/60 swings the colour in 60 draws, 1/19.8 in about 20.
struct OldHitCase {
    double hp, segments, regularSpeed, turn, aimTime, warningTime, ring, increment;
};

TEST(OldThreeSnake, EachHitSpeedsItUpByTheHitPointsLeftAndTheThirdDestroysIt)
{
    const OldHitCase cases[] = {{2, 23, 4, 2.5, 180, 162, 180, 1.0 / 60}, {1, 12, 5, 4, 120, 102, 60, 1 / (0.33 * 60)}};
    SnakeWorld world({obj_threesnake_old});
    const int queues = LiveQueues();
    CInstance* snake = world.Make(obj_threesnake_old, 600, 400);
    // Alarm 5 is run by hand in place of the ten seconds in the egg.
    ksl_Object_obj_threesnake_old_Alarm_5(snake, snake);
    for (int n = 0; n < 500; ++n) world.Frame();
    // The rows run in order on one snake, each hit starting from the state the row before left, so
    // they cannot be reordered or run alone.
    for (const OldHitCase& expected : cases) {
        SCOPED_TRACE(expected.hp);
        HitAt(world, snake, 0);
        EXPECT_EQ(VarOf(snake, slot::hp), expected.hp);
        EXPECT_EQ(VarOf(snake, slot::bodylength), expected.segments);
        EXPECT_EQ(VarOf(snake, slot::regular_speed), expected.regularSpeed);
        EXPECT_EQ(VarOf(snake, slot::turn_speed), expected.turn);
        EXPECT_EQ(VarOf(snake, slot::aim_time), expected.aimTime);
        EXPECT_NEAR(VarOf(snake, slot::warning_time), expected.warningTime, 1e-9);
        EXPECT_EQ(BuiltinOf(snake, var::alarm, Element(4)), expected.ring);
        EXPECT_DOUBLE_EQ(VarOf(snake, slot::merge_color_increment), expected.increment);
        ksl_Object_obj_threesnake_old_Alarm_0(snake, snake);
    }
    // The rows took the hit points from 3 to 1; this hit takes the last one, so the snake's
    // variables must not be read after it.
    HitAt(world, snake, 0);
    EXPECT_EQ(world.CountOf(obj_threesnake_old), 0);
    EXPECT_EQ(LiveQueues(), queues) << "the queues of all 34 segments freed";
}

TEST(OldThreeSnake, ItsWeakPointIsDrawnInTheThirdColourInHardMode)
{
    for (double hard : {0.0, 1.0}) {
        SnakeWorld world({obj_threesnake_old});
        Cell_Set(Global_Cell(global_slot::hard_mode), hard);
        CInstance* snake = world.Make(obj_threesnake_old, 600, 400);
        ksl_Object_obj_threesnake_old_Alarm_5(snake, snake);
        Cell_SetElement(Self_Cell(snake, slot::vulnerable), Element(3), 1.0);
        world.ClearRecords();
        ksl_Object_obj_threesnake_old_Draw_0(snake, snake);
        EXPECT_EQ(world.CallsTo("draw_set_colour").back().arguments[0],
                  Colour(hard > 0.5 ? palette::player3Color : palette::player2Color));
        // Put back so that hard mode does not carry over into whatever runs next.
        Cell_Set(Global_Cell(global_slot::hard_mode), 0.0);
    }
}

}  // namespace
}  // namespace snake_test
