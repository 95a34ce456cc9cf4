// The pool controller's step: ageing and expiry, movement at two room speeds, the view margin and
// the room edge, the emptying of an inactive pool, acceleration, the path ball, freeing, the grid
// cells and the two collision lists.
#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "game/foundation/palette_colours.h"
#include "game/projectiles/pool_world.h"

namespace {

using namespace pool_kit;
namespace slot = instance_slot;
namespace obj = game_object;

// A step adds room speed / 60 to the age: 1 at 60, 2 at 120. Lives of 1 and 2 are therefore both
// reached exactly in the first step, which shows that a bullet expires on equality and not only
// once it is past its life.
TEST(PoolStep, ABulletExpiresWhenItsAgeReachesItsLifeWithABurstOnlyWhenDrawn)
{
    const struct {
        int32_t speed;
        double life, draw;
        bool burst;
    } cases[] = {{60, 1, 1, true}, {120, 2, 1, true}, {120, 2, 0, false}, {60, 1, 0, false}};
    for (const auto& c : cases) {
        const std::string what = "room speed " + std::to_string(c.speed) + ", drawn " + std::to_string(int(c.draw));
        PoolWorld world(c.speed);
        world.MakeRunningPool();
        // Speed 3 would carry the bullet 6 or 12 pixels to the right, so an x still at 100 after
        // the step proves that expiry comes before movement.
        world.Bullet(4, 100, 200, 3, 0, 0, c.draw);
        // Bullet does not write the life, so it has to be put separately.
        world.Put(slot::projs_life, 4, c.life);
        world.Record();
        world.Step(world.pool);
        EXPECT_EQ(world.At(slot::projs_active, 4), 0.0) << what;
        EXPECT_EQ(world.At(slot::projs_x, 4), 100.0) << what << ": it expires without moving";
        const auto bursts = world.CallsOf(ksl_Script_particle_burst);
        if (c.burst) {
            ASSERT_EQ(bursts.size(), 1u) << what;
            // The arguments are the place, then 6 and 3, then the colour. The 3 comes back below
            // as three obj_wallParticles instances.
            EXPECT_EQ(bursts[0], (std::vector<double>{100, 200, 6, 3, Colour(palette::bulletColor)})) << what;
            EXPECT_EQ(world.Count(obj::obj_wallParticles), 3) << what;
        } else {
            EXPECT_TRUE(bursts.empty()) << what;
        }
        // Drawn or not, the bullet is freed through the script, and once only; the draw flag
        // decides nothing but the burst.
        EXPECT_EQ(world.CallsOf(ksl_Script_projectile_deactivate_projectile).size(), 1u) << what;
    }
}

// The distance per step is 2 * speed * room speed / 60: for 0.8 that is 1.6 at 60 and 3.2 at 120.
// Direction 90 points up the screen, so y falls.
TEST(PoolStep, ABulletMovesTwiceItsSpeedTimesTheStepFactorAndAges)
{
    const struct {
        int32_t speed;
        double direction, dx, dy;
    } cases[] = {{60, 0, 1.6, 0}, {120, 0, 3.2, 0}, {60, 90, 0, -1.6}, {120, 270, 0, 3.2}, {60, 180, -1.6, 0}};
    for (const auto& c : cases) {
        const std::string what = "room speed " + std::to_string(c.speed) + ", direction " + std::to_string(int(c.direction));
        PoolWorld world(c.speed);
        world.MakeRunningPool();
        world.Bullet(9, 300, 200, 0.8, c.direction);
        // Two steps show that movement and age add up: at 60 and direction 0, x goes 300, 301.6,
        // 303.2 and the counter ends at 2; at 120 the counter ends at 4.
        world.Step(world.pool);
        world.Step(world.pool);
        EXPECT_NEAR(world.At(slot::projs_x, 9), 300 + 2 * c.dx, 1e-9) << what;
        EXPECT_NEAR(world.At(slot::projs_y, 9), 200 + 2 * c.dy, 1e-9) << what;
        EXPECT_EQ(world.At(slot::projs_counter, 9), 2 * c.speed / 60.0) << what;
        EXPECT_EQ(world.At(slot::projs_active, 9), 1.0) << what;
    }
}

TEST(PoolStep, ABulletPastTheViewMarginStopsBeingDrawnAndOutsideTheRoomIsFreedNextStep)
{
    PoolWorld world;
    world.MakeRunningPool();
    world.View(0, 0, 640, 480);
    // Moving left by 4 a step from x = -28: -32 is on the margin (still drawn), -36 is past it.
    world.Bullet(3, -28, 100, 2, 180, 0, 1);
    world.Step(world.pool);
    EXPECT_EQ(world.At(slot::projs_x, 3), -32.0);
    EXPECT_EQ(world.At(slot::projs_draw, 3), 1.0) << "exactly on the margin";
    world.Step(world.pool);
    EXPECT_EQ(world.At(slot::projs_draw, 3), 0.0) << "past the margin";
    // At -36 the bullet is already far more than 10 pixels outside the room, but it was still
    // drawn when this step began. It takes one more step, begun undrawn, to free it.
    EXPECT_EQ(world.At(slot::projs_active, 3), 1.0) << "a drawn bullet is not freed in the step that undraws it";
    world.Step(world.pool);
    EXPECT_EQ(world.At(slot::projs_active, 3), 0.0) << "more than 10 pixels outside the room, undrawn";

    // An undrawn bullet coming into the margin is drawn; one outside the view inside the room lives on.
    world.View(200, 0, 200, 480);
    world.Bullet(5, 169, 100, 0, 0, 0, 0);   // inside the margin, which starts at 168
    world.Bullet(6, 100, 100, 0, 0, 0, 0);
    world.Step(world.pool);
    // The view now spans x 200 to 400, so its 32 pixel margin starts at 168: 169 is just inside
    // it, and 100 is outside the margin but well inside the room.
    EXPECT_EQ(world.At(slot::projs_draw, 5), 1.0);
    EXPECT_EQ(world.At(slot::projs_draw, 6), 0.0);
    EXPECT_EQ(world.At(slot::projs_active, 6), 1.0);
}

// One active step first files the collision list, then the pool is switched off and stepped again.
// Comparing the two steps separates what an inactive pool still does, which is to free its
// bullets, from what it skips: movement and filing.
TEST(PoolStep, AnInactivePoolFreesEveryBulletAndBurstsTheDrawnOnes)
{
    PoolWorld world;
    world.MakeRunningPool();
    // The margin ends at 320 + 32 = 352, left of bullet 2 at 400.
    world.View(0, 0, 320, 480);   // bullet 2 stays undrawn
    CInstance* head = world.Make(obj::obj_player, 100, 100);
    ASSERT_NE(head, nullptr);
    world.Bullet(1, 100, 110, 1, 0, 0, 1);
    world.Bullet(2, 400, 300, 1, 0, 0, 0);
    world.Bullet(3, 110, 90, 1, 0, 0, 1);
    world.Step(world.pool);
    const std::vector<double> listed = world.List(slot::projs_collision_list);
    ASSERT_EQ(listed, (std::vector<double>{1, 3}));
    // Taken after the active step, in which speed 1 moved the bullet by 2 pixels.
    const double x1 = world.At(slot::projs_x, 1);
    world.Set(slot::active, 0);
    world.Record();
    world.Step(world.pool);
    EXPECT_TRUE(world.LiveSlots().empty());
    EXPECT_EQ(world.At(slot::projs_x, 1), x1) << "nothing moves";
    const double colour = Colour(palette::player1Color);
    // The bursts come in slot order and in player1Color, unlike the bulletColor of an expiry.
    // Bullet 2 is freed as well but has no entry, because it was undrawn.
    EXPECT_EQ(world.CallsOf(ksl_Script_particle_burst),
              (std::vector<std::vector<double>>{{x1, 110, 1, 4, colour}, {world.At(slot::projs_x, 3), 90, 1, 4, colour}}));
    EXPECT_EQ(world.List(slot::projs_collision_list), listed) << "the lists keep the last active step's filing";
}

// Each step adds (speed / 2) squared: 0.1 becomes 0.1 + 0.05 * 0.05 = 0.1025. The speed is not
// clamped, so the last gain carries it over the maximum of 1, from about 0.96 to about 1.19, and
// there it stays.
TEST(PoolStep, AnAcceleratingBulletGainsTheSquareOfHalfItsSpeedUntilItPassesItsMaximum)
{
    PoolWorld world;
    world.MakeRunningPool();
    world.Fire(ksl_Script_projectile_spawn_speedup, {300, 200, 0.1, 1, 0});
    world.Fire(ksl_Script_projectile_spawn_speedup, {300, 220, 1, 1, 0});
    // Some forty steps follow, so the lives are made long enough that neither bullet expires on
    // the way. The first spawn into an empty pool takes slot 1, the second slot 2.
    world.Put(slot::projs_life, 1, 1e9);
    world.Put(slot::projs_life, 2, 1e9);
    world.Step(world.pool);
    EXPECT_NEAR(world.At(slot::projs_speed, 1), 0.1025, 1e-12);
    int passed = 1;
    // The bound of 100 turns a bullet that stops accelerating too early into a failed check
    // instead of an endless loop.
    while (world.At(slot::projs_speed, 1) <= 1 && passed < 100) {
        world.Step(world.pool);
        ++passed;
    }
    EXPECT_EQ(passed, 39);
    EXPECT_NEAR(world.At(slot::projs_speed, 1), 1.19, 0.01);
    const double top = world.At(slot::projs_speed, 1);
    world.Step(world.pool);
    EXPECT_EQ(world.At(slot::projs_speed, 1), top) << "it stays once past";
    EXPECT_EQ(world.At(slot::projs_speed, 2), 1.0) << "a bullet spawned at its maximum never accelerates";
}

// With size 64 the ball takes bullets up to 70 pixels from its centre: 69.9 is taken, 70.1 is not.
// The first step runs with a narrow view, to show that being drawn is a condition too; the second
// runs with the whole room in view.
TEST(PoolStep, ThePathBallTakesDrawnBulletsWithinItsSizeAndTheBulletsWithoutABurst)
{
    PoolWorld world;
    world.MakeRunningPool();
    CInstance* ball = world.Make(obj::obj_path_multi, 300, 200);
    SetVarOf(ball, slot::ball_size, 64);
    world.Set(slot::collider, 1);
    world.Bullet(1, 369.9, 200);          // within 70
    world.Bullet(2, 300, 270.1);          // beyond
    world.Bullet(3, 300, 230, 0, 0, 0, 0);   // undrawn... but the view test draws it this step
    world.View(0, 0, 250, 480);            // so that slot 3 stays undrawn
    world.Bullet(4, 240, 200);            // drawn, 60 away
    world.Record();
    // The view's margin ends at 250 + 32 = 282. Slots 1 and 3 lie beyond it and are undrawn before
    // the ball looks at them, which is why slot 1 survives although it was set up as drawn.
    world.Step(world.pool);
    EXPECT_EQ(world.At(slot::projs_active, 1), 1.0) << "outside the view it is not drawn, so not taken";
    EXPECT_EQ(world.At(slot::projs_active, 3), 1.0) << "an undrawn bullet is not taken";
    EXPECT_EQ(world.At(slot::projs_active, 4), 0.0);
    world.View(0, 0, 640, 480);
    // Sets the draw flag and the position of slot 1 again, so this step differs from the first
    // only by the view.
    world.Bullet(1, 369.9, 200);
    world.Step(world.pool);
    EXPECT_EQ(world.At(slot::projs_active, 1), 0.0);
    EXPECT_EQ(world.At(slot::projs_active, 2), 1.0);
    EXPECT_TRUE(world.CallsOf(ksl_Script_particle_burst).empty());

    // Without the flag, or without a ball, nothing is taken.
    world.Bullet(5, 300, 200);
    // Slot 5 lies on the ball's centre, so only the cleared flag can keep it alive.
    world.Set(slot::collider, 0);
    world.Step(world.pool);
    EXPECT_EQ(world.At(slot::projs_active, 5), 1.0);
    world.Set(slot::collider, 1);
    Game_Call(ball, ball, game_function::instance_destroy);
    // Less than 3 pixels from the origin, so that a missing ball treated as one at (0, 0) would be
    // noticed.
    world.Bullet(6, 2, 2);
    world.Step(world.pool);
    EXPECT_EQ(world.At(slot::projs_active, 5) + world.At(slot::projs_active, 6), 2.0);
}

TEST(PoolStep, FreeingEndsTheSlotsTrailAndAFreeSlotStaysAsItWas)
{
    PoolWorld world;
    world.MakeRunningPool();
    // Starting the pool also has to bring its trail controller into the room; at(0) throws if it
    // did not.
    CInstance* trails = world.All(obj::obj_projectile_trail_controller).at(0);
    world.Fire(ksl_Script_projectile_spawn_trail, {100, 100, 0, 0, 4});
    world.Fire(ksl_Script_projectile_spawn, {100, 100, 0, 0});
    // Slot 2 holds the bullet fired without a trail. Freeing it must not touch trail 1, which
    // belongs to pool slot 1.
    world.Run(ksl_Script_projectile_deactivate_projectile, {2});
    EXPECT_EQ(ElementOf(trails, slot::active, 1), 1.0) << "freeing a bullet without a trail leaves the trails";
    world.Run(ksl_Script_projectile_deactivate_projectile, {1});
    EXPECT_EQ(ElementOf(trails, slot::active, 1) + ElementOf(trails, slot::draw, 1), 0.0);
    // Clearing the slot's link to its trail is what makes a second call harmless once the trail
    // slot has a new owner.
    EXPECT_EQ(world.At(slot::projs_trail_active, 1) + world.At(slot::projs_trail_id, 1), 0.0);
    // Trail slot 1 taken again by another bullet: freeing the free pool slot 1 again changes nothing.
    Cell_SetElement(Self_Cell(trails, slot::active), Element(1), 1.0);
    world.Run(ksl_Script_projectile_deactivate_projectile, {1});
    EXPECT_EQ(ElementOf(trails, slot::active, 1), 1.0) << "a free slot names no trail";
    // Freeing clears flags and leaves the position, so a freed slot still shows where its bullet
    // ended.
    EXPECT_EQ(world.At(slot::projs_x, 1), 100.0);
    EXPECT_EQ(world.At(slot::projs_active, 1) + world.At(slot::projs_draw, 1), 0.0);
}

TEST(PoolGrid, ACellIsTheCoordinateOverThirtyTwoRoundedHalvesToEven)
{
    PoolWorld world;
    world.MakeRunningPool();
    // The halves are the point of the table: 48 / 32 = 1.5 gives 2, but 80 / 32 = 2.5 also gives
    // 2, and 112 / 32 = 3.5 gives 4. On the negative side -16 is -0.5 and gives 0, while -16.1 is
    // just past the half and gives -1.
    const struct {
        double coordinate, cell;
    } cases[] = {{47.9, 1}, {48, 2}, {80, 2}, {-16, 0}, {16, 0}, {-16.1, -1}, {112, 4}, {0, 0}};
    for (const auto& c : cases) {
        world.Bullet(7, c.coordinate, c.coordinate);
        world.RunOnSlot(ksl_Script_collision_grid_controller, 7);
        // Rounding -0.5 may yield a negative zero, which compares equal to 0.
        EXPECT_EQ(world.At(slot::projs_grid_x, 7), c.cell) << c.coordinate;
        EXPECT_EQ(world.At(slot::projs_grid_y, 7), c.cell) << c.coordinate;
    }
}

// Only the horizontal distance counts, and it must be below 32: a body at 131 is 31 away, at 132
// exactly 32. The bullet at y = 900 is listed although the bodies stand at y = 500 and y = 20.
TEST(PoolLists, ADrawnBulletIsListedForABodyLessThanThirtyTwoPixelsAcross)
{
    const struct {
        double bodyX, bulletY, draw;
        bool listed;
    } cases[] = {{131, 100, 1, true}, {132, 100, 1, false}, {68.5, 100, 1, true}, {68, 100, 1, false},
                 {131, 900, 1, true}, {100, 100, 0, false}};
    for (const auto& c : cases) {
        const std::string what = "body at " + std::to_string(c.bodyX) + ", bullet y " + std::to_string(c.bulletY) +
                                 ", drawn " + std::to_string(int(c.draw));
        // A new world for each case, because the script only appends to the lists; emptying them
        // belongs to the step, which is not run here.
        PoolWorld world;
        world.MakeRunningPool();
        world.Make(obj::obj_player, c.bodyX, 500);
        world.Make(obj::obj_player2, c.bodyX, 20);
        world.Bullet(12, 100, c.bulletY, 0, 0, 0, c.draw);
        world.RunOnSlot(ksl_Script_test_collisionList_controller, 12);
        const std::vector<double> expected = c.listed ? std::vector<double>{12} : std::vector<double>{};
        EXPECT_EQ(world.List(slot::projs_collision_list), expected) << what;
        EXPECT_EQ(world.List(slot::projs_collision2_list), expected) << what;
    }
}

// The bodies are 300 pixels apart. Bullet 1 lies under obj_player2 and bullet 2 is 10 pixels from
// obj_gelShape_2, so the second list names the body that was followed.
TEST(PoolLists, InHardModeTheSecondListFollowsTheHardBody)
{
    PoolWorld world;
    world.MakeRunningPool();
    world.Make(obj::obj_player2, 100, 0);
    world.Make(obj::obj_gelShape_2, 400, 0);
    world.Bullet(1, 100, 50);
    world.Bullet(2, 410, 50);
    world.Set(slot::hardmode, 1);
    for (const int k : {1, 2}) world.RunOnSlot(ksl_Script_test_collisionList_controller, k);
    EXPECT_EQ(world.List(slot::projs_collision2_list), (std::vector<double>{2}));
    EXPECT_TRUE(world.List(slot::projs_collision_list).empty()) << "no first body: nothing for it";
    EXPECT_FALSE(Error_Occurred()) << "and no error";
}

// After one step bullet 1 is at 198 and bullet 2 at 152, 48 pixels from the body. After eleven
// they are at 278 and 172, so the near one has changed. If a step did not empty the list first,
// slot 1 would still be in it.
TEST(PoolLists, EveryActiveStepFilesTheListsAnew)
{
    PoolWorld world;
    world.MakeRunningPool();
    world.Make(obj::obj_player, 200, 100);
    world.Bullet(1, 190, 100, 4, 0);
    world.Bullet(2, 150, 100, 1, 0);
    world.Step(world.pool);
    EXPECT_EQ(world.List(slot::projs_collision_list), (std::vector<double>{1}));
    for (int n = 0; n < 10; ++n) world.Step(world.pool);
    EXPECT_EQ(world.List(slot::projs_collision_list), (std::vector<double>{2})) << "bullet 1 has moved on, 2 came near";
}

}  // namespace
