// The three-snake spawner: hatching, breaking once the hatchling's first segment has left the ring,
// crushing by a player body, the level's end, and the crown's growth and turn.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "runner/instances/instance_commands.h"
#include "snake_world.h"

namespace snake_test {
namespace {

namespace obj = game_object;
namespace slot = instance_slot;
namespace var = game_variable;
using enemy_test::BuiltinOf;
using obj::obj_three_snake_spawner;
using obj::obj_threesnake;

// Reads the palette from the game's globals at the time of the call, so the expected colour
// follows whatever the world has set up.
double Colour(int32_t position) { return Global_Real(global_slot::first_colour + position); }

// An egg hatches after 600 frames at 60 a second. This one is crushed in the first frame, and the
// 700 frames that follow run well past the hatching time to show that nothing is still pending.
TEST(ThreeSnakeSpawner, AnEggCrushedBeforeItsTenSecondsNeverHatches)
{
    // obj_threesnake is bound too, though none should appear, so that a wrongly made hatchling
    // would be a working one.
    SnakeWorld world({obj_three_snake_spawner, obj_threesnake});
    world.Make(obj_three_snake_spawner, 600, 400);
    world.Body(obj::obj_player, 625, 400);   // 25 pixels off: inside the crush radius, not the drawn ring
    world.Frame();
    EXPECT_EQ(world.CountOf(obj_three_snake_spawner), 0);
    const std::vector<CInstance*> flashes = world.Instances(obj::obj_flashCircle);
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_EQ(VarOf(flashes[0], slot::size), 32);
    EXPECT_EQ(VarOf(flashes[0], slot::color), Colour(palette::player1Color));
    ASSERT_EQ(world.CallsTo("audio_sound_pitch").size(), 1u);
    EXPECT_EQ(world.CallsTo("audio_sound_pitch")[0].arguments[1], 2);
    EXPECT_EQ(world.ScriptCalls(ksl_Script_particle_burst).size(), 1u) << "its destroy event's burst";
    for (int n = 0; n < 700; ++n) world.Frame();
    EXPECT_EQ(world.CountOf(obj_threesnake), 0);
}

// Follows one egg through its whole life: 599 frames without a snake, the hatching in the 600th,
// then the break, which waits for segment 0 and not for the head.
TEST(ThreeSnakeSpawner, HatchesAtTenSecondsAndBreaksWhenSegmentZeroLeavesTheRing)
{
    SnakeWorld world({obj_three_snake_spawner, obj_threesnake});
    CInstance* egg = world.Make(obj_three_snake_spawner, 600, 400);
    for (int n = 0; n < 599; ++n) world.Frame();
    EXPECT_EQ(world.CountOf(obj_threesnake), 0);
    world.Frame();
    ASSERT_EQ(world.CountOf(obj_threesnake), 1);
    CInstance* snake = world.Instances(obj_threesnake)[0];
    EXPECT_EQ(VarOf(egg, slot::snakeID), snake->id);
    EXPECT_TRUE(Cell_TextIs(Self_Cell(snake, slot::state), "active"));
    EXPECT_EQ(BuiltinOf(snake, var::speed), 3);
    // The ring grows by 32 / 600 a frame, so it reaches 32 just as the egg hatches; the tolerance
    // allows for rounding in the repeated sums.
    EXPECT_NEAR(VarOf(egg, slot::egg_rad), 32, 1e-9);
    bool headOut = false;
    int frames = 0;
    while (world.CountOf(obj_three_snake_spawner) == 1 && frames < 100) {
        // Radius and positions are read before the frame runs, so they show the state in which the
        // egg had not yet broken.
        const double radius = VarOf(egg, slot::egg_rad);
        headOut |= std::hypot(BuiltinOf(snake, var::x) - 600, BuiltinOf(snake, var::y) - 400) > radius;
        // As long as the egg stands, segment 0 must lie within the ring. The extra 32 / 600, about
        // 0.053, allows for one frame's growth.
        ASSERT_LE(std::hypot(At(snake, slot::body_x, 0) - 600, At(snake, slot::body_y, 0) - 400), radius + 32 / 600.0);
        // Clearing before each frame leaves only the breaking frame's calls in the records, which
        // is what the counts after the loop rely on.
        world.ClearRecords();
        world.Frame();
        ++frames;
    }
    EXPECT_TRUE(headOut) << "the head left first";
    EXPECT_EQ(world.CountOf(obj_three_snake_spawner), 0);
    EXPECT_GT(std::hypot(At(snake, slot::body_x, 0) - 600, At(snake, slot::body_y, 0) - 400), 32);
    EXPECT_EQ(world.ScriptCalls(ksl_Script_particle_burst).size(), 2u) << "the step's burst and the destroy's";
    EXPECT_EQ(world.CallsTo("audio_play_sound").size(), 1u);
    EXPECT_EQ(world.CountOf(obj_threesnake), 1) << "the snake lives on";
}

// Breaking and crushing can both happen in one step, and each then gives its own growl and its own
// flash, hence the pairs expected below.
TEST(ThreeSnakeSpawner, ABodyNearTheBreakingEggCrushesItInTheSameStep)
{
    SnakeWorld world({obj_three_snake_spawner, obj_threesnake});
    CInstance* egg = world.Make(obj_three_snake_spawner, 600, 400);
    for (int n = 0; n < 600; ++n) world.Frame();
    CInstance* snake = world.Instances(obj_threesnake)[0];
    // Once segment 0 has moved, the ring is made smaller than its distance: the egg breaks at the
    // next step.
    for (int n = 0; n < 30 && At(snake, slot::body_x, 0) == 600 && At(snake, slot::body_y, 0) == 400; ++n)
        world.Frame();
    ASSERT_EQ(world.CountOf(obj_three_snake_spawner), 1);
    // With a radius of 0 any distance counts as outside. Segment 0 must have left the centre
    // first, because a distance of 0 would not be greater than the radius; the loop above waits
    // for that.
    SetVar(egg, slot::egg_rad, 0);
    ASSERT_GT(std::hypot(At(snake, slot::body_x, 0) - 600, At(snake, slot::body_y, 0) - 400), 0);
    // The body stands 10 pixels off on each axis, about 14.1 from the egg, so it is nearer than
    // the 25 that crushes an egg in the first test.
    world.Body(obj::obj_player, 610, 390);
    world.ClearRecords();
    world.Frame();
    EXPECT_EQ(world.CountOf(obj_three_snake_spawner), 0);
    const auto sounds = world.CallsTo("audio_play_sound");
    EXPECT_EQ(sounds.size(), 2u) << "two growls";
    const auto pitches = world.CallsTo("audio_sound_pitch");
    ASSERT_EQ(pitches.size(), 1u);
    EXPECT_EQ(pitches[0].arguments[0], 2) << "the second growl's voice";
    EXPECT_EQ(pitches[0].arguments[1], 2);
    int eggFlashes = 0;
    // Only flashes of size 32 are counted, so that a flash of another size can't upset the result.
    for (CInstance* flash : world.Instances(obj::obj_flashCircle)) eggFlashes += VarOf(flash, slot::size) == 32;
    EXPECT_EQ(eggFlashes, 2);
}

// Two eggs far from hatching show that the end of the level reaches each of them: one frame
// removes both, with one burst apiece.
TEST(ThreeSnakeSpawner, TheLevelsEndRemovesEveryEggWithItsBurst)
{
    SnakeWorld world({obj_three_snake_spawner, obj_threesnake});
    world.Make(obj_three_snake_spawner, 300, 300);
    world.Make(obj_three_snake_spawner, 900, 300);
    for (int n = 0; n < 30; ++n) world.Frame();
    Cell_Set(Global_Cell(global_slot::gameState), "complete");
    world.ClearRecords();
    world.Frame();
    EXPECT_EQ(world.CountOf(obj_three_snake_spawner), 0);
    EXPECT_EQ(world.ScriptCalls(ksl_Script_particle_burst).size(), 2u);
    // The state is a global and not a member of the world, so it is put back by hand. The checks
    // above are EXPECTs, which don't leave the test on failure, so this line is still reached.
    Cell_Set(Global_Cell(global_slot::gameState), "active");
}

// The crown has its own clock, separate from the ring's: 120 frames to full size against the
// ring's 600. Only the spawner is bound, since 121 frames end long before hatching.
TEST(ThreeSnakeSpawner, TheCrownGrowsToThirtyTwoInTwoSecondsAndTurns)
{
    SnakeWorld world({obj_three_snake_spawner});
    CInstance* egg = world.Make(obj_three_snake_spawner, 600, 400);
    for (int n = 0; n < 119; ++n) world.Frame();
    EXPECT_LT(VarOf(egg, slot::outline_rad), 32 - 1e-9);
    world.Frame();
    EXPECT_NEAR(VarOf(egg, slot::outline_rad), 32, 1e-9);
    // The turn is half a degree a frame: 60 after 120 frames and 60.5 after the one below, the
    // angle the dots are checked against.
    EXPECT_EQ(VarOf(egg, slot::outline_rot), 60);
    world.Frame();
    // One frame after the approach ends the radius is exactly 32, so the comparison needs no
    // tolerance.
    EXPECT_EQ(VarOf(egg, slot::outline_rad), 32);
    world.ClearRecords();
    // Frame runs no draw events, so the draw entry is called directly with the egg as both self
    // and other.
    ksl_Object_obj_three_snake_spawner_Draw_0(egg, egg);
    const auto dots = world.CallsTo("draw_circle");
    ASSERT_EQ(dots.size(), 16u);
    EXPECT_NEAR(dots[0].arguments[0], 600 + 32 * std::cos(60.5 * M_PI / 180), 1e-3);
    // The sine is subtracted because y grows downwards on the screen while angles turn
    // anticlockwise.
    EXPECT_NEAR(dots[0].arguments[1], 400 - 32 * std::sin(60.5 * M_PI / 180), 1e-3);
    // Four dots on, the angle is 90 degrees larger, which fits 16 dots spaced 22.5 degrees apart
    // around the full circle.
    EXPECT_NEAR(dots[4].arguments[0], 600 + 32 * std::cos(150.5 * M_PI / 180), 1e-3);
    EXPECT_EQ(dots[0].arguments[2], 2);
    const auto ring = world.ScriptCalls(ksl_Script_draw_circle_width);
    ASSERT_EQ(ring.size(), 1u);
    // The ring is still small here: 121 frames at 32 / 600 give about 6.45, while the crown is
    // already at 32.
    EXPECT_NEAR(ring[0][2], 121 * 32 / 600.0, 1e-9);
    EXPECT_EQ(ring[0][3], 2);
    EXPECT_EQ(ring[0][4], 120);
}

// The egg must not wait forever for a segment that no longer exists: once its snake is destroyed,
// the next frame removes the egg as well.
TEST(ThreeSnakeSpawner, AnEggWhoseHatchlingIsGoneBreaks)
{
    SnakeWorld world({obj_three_snake_spawner, obj_threesnake});
    world.Make(obj_three_snake_spawner, 600, 400);
    for (int n = 0; n < 600; ++n) world.Frame();
    Command_DestroyInstance(world.Instances(obj_threesnake)[0]);
    world.Frame();
    EXPECT_EQ(world.CountOf(obj_three_snake_spawner), 0);
}

}  // namespace
}  // namespace snake_test
