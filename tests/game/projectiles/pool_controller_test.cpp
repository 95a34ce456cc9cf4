// The pool controller's store and events, and the spawning scripts: the store at creation, the
// single controller, room start and room end, the ring of slots, what a spawn writes and what it
// leaves to the slot's previous bullet, the trail and mine spawns, and a spawn with no pool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/error_report.h"
#include "core/runner_options.h"
#include "game/projectiles/pool_world.h"

namespace {

using namespace pool_kit;
namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;

// The per-slot arrays that must read 0 right after creation. projs_life is left out because it
// starts at the default life instead, so the creation test checks it separately.
const int32_t kSlotArrays[] = {slot::projs_active,  slot::projs_draw,        slot::projs_x,          slot::projs_y,
                               slot::projs_speed,   slot::projs_maxspeed,    slot::projs_dir,        slot::projs_type,
                               slot::projs_counter, slot::projs_grid_x,      slot::projs_grid_y,     slot::projs_trail_id,
                               slot::projs_trail_active};

// Runs at two room speeds because two values are derived from the speed: the default life is speed
// * 8 (480 at 60, 960 at 120) and move_per_sec_delta is speed / 60 (1 and 2). A constant in place
// of either would pass at one speed and fail at the other.
TEST(PoolController, CreateMakesAnEmptyStoreOfAThousandSlotsAndATrailController)
{
    for (const int32_t speed : {60, 120}) {
        PoolWorld world(speed);
        CInstance* pool = world.Make(obj::obj_projectile_controller, 50, 60);
        ASSERT_NE(pool, nullptr);
        // Set by hand because this pool comes from Make. It has to precede the reads below, which
        // name no instance; the tests that call MakeRunningPool use world.pool without assigning
        // it.
        world.pool = pool;
        EXPECT_EQ(world.Var(slot::active), 0.0) << "inactive until alarm 0";
        // Alarm 0 is pending with one step left, so the pool is created inactive. The test fires
        // that alarm itself at the end and then expects active to be 1.
        EXPECT_EQ(Builtin_Real(pool, game_variable::alarm, Element(0)), 1.0);
        EXPECT_EQ(world.Var(slot::projs_max), 1000.0);
        EXPECT_EQ(world.Var(slot::num), 0.0);
        EXPECT_EQ(world.Var(slot::size), 6.0);
        EXPECT_EQ(world.Var(slot::grid_size), 32.0);
        EXPECT_EQ(world.Var(slot::hardmode) + world.Var(slot::collider), 0.0);
        EXPECT_EQ(world.Var(slot::move_per_sec_delta), speed / 60.0);
        // The highest valid index is 999. An initialising loop that ran one slot too far would
        // leave a length of 1001 here, which the element checks below would not notice.
        EXPECT_EQ(Game_Call(pool, pool, game_function::array_length_1d, Self_Cell(pool, slot::projs_life)).Real(), 1000.0) << "one element per slot, no more";
        for (const int k : {0, 1, 500, 999}) {
            EXPECT_EQ(world.At(slot::projs_life, k), speed * 8.0) << "slot " << k;
            for (const int32_t array : kSlotArrays) EXPECT_EQ(world.At(array, k), 0.0) << "array slot " << array << ", slot " << k;
        }
        EXPECT_TRUE(world.List(slot::projs_collision_list).empty());
        // The two handles must differ: with one list behind both, adding to or clearing either
        // would change the other.
        EXPECT_NE(world.Var(slot::projs_collision_list), world.Var(slot::projs_collision2_list));
        ASSERT_EQ(world.Count(obj::obj_projectile_trail_controller), 1);
        EXPECT_EQ(world.Var(slot::trail_controller), double(world.All(obj::obj_projectile_trail_controller)[0]->id));
        world.Alarm(pool, 0);
        EXPECT_EQ(world.Var(slot::active), 1.0);
    }
}

// Two spawns and a marker life give the first pool a state that a repeated initialisation would
// visibly wipe: the cursor at 2, x of 120 in slot 2 and a life of 33 where the default is 480. The
// list handles and the trail controller's id are saved beforehand for comparison.
TEST(PoolController, ASecondControllerLeavesTheFirstAndItsStoreAlone)
{
    PoolWorld world;
    CInstance* first = world.MakeRunningPool();
    ASSERT_NE(first, nullptr);
    world.Fire(ksl_Script_projectile_spawn, {100, 100, 1, 0});
    world.Fire(ksl_Script_projectile_spawn, {120, 100, 1, 0});
    world.Put(slot::projs_life, 2, 33);
    const double lists[] = {world.Var(slot::projs_collision_list), world.Var(slot::projs_collision2_list)};
    const double trails = world.Var(slot::trail_controller);

    // The null result shows that the second pool is already gone when Make returns, so the counts
    // below need no step in between.
    EXPECT_EQ(world.Make(obj::obj_projectile_controller, 0, 0), nullptr) << "the second destroys itself";
    ASSERT_EQ(world.Count(obj::obj_projectile_controller), 1);
    EXPECT_EQ(world.All(obj::obj_projectile_controller)[0], first);
    EXPECT_EQ(world.Count(obj::obj_projectile_trail_controller), 1) << "the trail controller that exists does";
    // The cursor names the slot claimed last. It starts at 0 and moves before a claim, so two
    // spawns filled slots 1 and 2 and left it at 2.
    EXPECT_EQ(world.Var(slot::num), 2.0);
    EXPECT_EQ(world.At(slot::projs_x, 2), 120.0);
    EXPECT_EQ(world.At(slot::projs_life, 2), 33.0);
    EXPECT_EQ(world.At(slot::projs_active, 1), 1.0);
    EXPECT_EQ(world.Var(slot::projs_collision_list), lists[0]);
    EXPECT_EQ(world.Var(slot::projs_collision2_list), lists[1]);
    EXPECT_EQ(world.Var(slot::trail_controller), trails);
    // The first's lists still live: the duplicate freed only its own.
    world.Step(first);
    EXPECT_TRUE(world.List(slot::projs_collision_list).empty());
}

// Covers three kinds of slot: 1 has a trail, 2 has a life and type written by its spawn, and 999
// is the last index, which a clearing loop that stopped early would miss. Slot 999 is filled
// directly, not through the ring, so the cursor is still 2 at the end.
TEST(PoolController, RoomEndFreesEverySlotAndTrailButKeepsLivesAndTypes)
{
    PoolWorld world;
    world.MakeRunningPool();
    world.Fire(ksl_Script_projectile_spawn_trail, {100, 100, 1, 0, 4});
    world.Fire(ksl_Script_projectile_spawn_small, {200, 100, 1, 0});
    world.Bullet(999, 300, 300);
    // Each list gets an entry first; otherwise finding them empty after room end would prove
    // nothing.
    for (const int32_t list : {slot::projs_collision_list, slot::projs_collision2_list})
        Game_Call(world.pool, world.pool, game_function::ds_list_add, world.Var(list), 7);
    CInstance* trails = world.All(obj::obj_projectile_trail_controller)[0];
    // Makes sure the trail was live before the room ended, so that the zeros checked afterwards
    // come from the room end event.
    ASSERT_EQ(ElementOf(trails, slot::active, 1), 1.0);
    const double smallLife = world.At(slot::projs_life, 2);

    world.RoomEnd(world.pool);
    for (const int k : {1, 2, 999}) {
        EXPECT_EQ(world.At(slot::projs_active, k) + world.At(slot::projs_draw, k), 0.0) << "slot " << k;
        EXPECT_EQ(world.At(slot::projs_trail_active, k) + world.At(slot::projs_trail_id, k), 0.0) << "slot " << k;
    }
    EXPECT_EQ(ElementOf(trails, slot::active, 1) + ElementOf(trails, slot::draw, 1), 0.0) << "the trail ends with its bullet";
    EXPECT_TRUE(world.List(slot::projs_collision_list).empty());
    EXPECT_TRUE(world.List(slot::projs_collision2_list).empty());
    EXPECT_EQ(world.At(slot::projs_type, 2), 2.0);
    EXPECT_EQ(world.At(slot::projs_life, 2), smallLife);
    EXPECT_EQ(world.At(slot::projs_x, 2), 200.0);
    EXPECT_EQ(world.Var(slot::num), 2.0) << "the ring goes on in the next room";
}

TEST(PoolController, RoomStartSetsItGoingAndKeepsTheColliderOnlyWithAutoRail)
{
    const struct {
        double autoRail, collider;
    } cases[] = {{0, 0}, {1, 1}};
    for (const auto& c : cases) {
        PoolWorld world(60);
        world.MakeRunningPool();
        // From here the state is the opposite of what room start should leave: pool inactive,
        // collider set, trail controller destroyed and a new room speed. Each expectation below
        // therefore depends on the event having done its work.
        world.Set(slot::active, 0);
        world.Set(slot::collider, 1);
        Cell_Set(Global_Cell(global::auto_rail), c.autoRail);
        for (CInstance* trails : world.All(obj::obj_projectile_trail_controller)) Game_Call(trails, trails, game_function::instance_destroy);
        world.SetRoomSpeed(120);
        world.RoomStart(world.pool);
        EXPECT_EQ(world.Var(slot::active), 1.0);
        EXPECT_EQ(world.Var(slot::collider), c.collider) << "auto_rail " << c.autoRail;
        // Recomputed from the new room speed: 120 / 60 = 2. The lives are not recomputed, so slot
        // 5 still holds 60 * 8 = 480 and not 960.
        EXPECT_EQ(world.Var(slot::move_per_sec_delta), 2.0);
        ASSERT_EQ(world.Count(obj::obj_projectile_trail_controller), 1) << "a new trail controller";
        EXPECT_EQ(world.Var(slot::trail_controller), double(world.All(obj::obj_projectile_trail_controller)[0]->id));
        EXPECT_EQ(world.At(slot::projs_life, 5), 480.0) << "the default life stays as computed at creation";
    }
}

// A claim advances the cursor and then uses the slot it lands on. From 0 the first three spawns
// take 1, 2 and 3, and slot 0 is filled only after a wrap.
TEST(PoolSpawns, TheRingTakesTheSlotAfterTheLastAndWrapsToZero)
{
    PoolWorld world;
    world.MakeRunningPool();
    for (int n = 0; n < 3; ++n) world.Fire(ksl_Script_projectile_spawn, {10.0 * n, 20, 1, 90});
    EXPECT_EQ(world.LiveSlots(), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(world.Var(slot::num), 3.0);
    // Moves the cursor to just before the end, so the next two spawns cover both sides of the
    // wrap: 998 to 999, the last slot, then 999 to 0.
    world.Set(slot::num, 998);
    world.Fire(ksl_Script_projectile_spawn, {1, 2, 3, 4});
    EXPECT_EQ(world.Var(slot::num), 999.0);
    EXPECT_EQ(world.At(slot::projs_x, 999), 1.0);
    world.Fire(ksl_Script_projectile_spawn, {5, 6, 7, 8});
    EXPECT_EQ(world.Var(slot::num), 0.0);
    EXPECT_EQ(world.At(slot::projs_x, 0), 5.0);
    EXPECT_EQ(world.At(slot::projs_active, 0), 1.0);
}

// What each spawning script writes into a slot that held a live, drawn trail bullet with its own
// life, speed maximum and grid cell.
TEST(PoolSpawns, EachScriptWritesItsFieldsAndLeavesTheRestToTheSlot)
{
    // Differs from every value the scripts below write, so a 77 found afterwards can only be left
    // over from the slot's earlier bullet.
    const double kOld = 77;   // every old field of the slot
    // kOld under life or maxspeed means that the script does not write that field. The speed-up
    // script takes its maximum before the direction: {11, 12, 0.1, 1, 45} is speed 0.1, maximum 1,
    // direction 45. The small bullet's life is 60 * 14 = 840 and a body's mine lives 60 * 120 =
    // 7200, both at room speed 60.
    const struct {
        const char* name;
        GameScriptEntry script;
        std::vector<double> arguments;
        double type, life, maxspeed, speed, direction;
    } cases[] = {
        {"plain", ksl_Script_projectile_spawn, {11, 12, 0.8, 45}, 0, kOld, kOld, 0.8, 45},
        {"small", ksl_Script_projectile_spawn_small, {11, 12, 0.8, 45}, 2, 60 * 14, kOld, 0.8, 45},
        {"life", ksl_Script_projectile_spawn_life, {11, 12, 0.8, 45, 120}, 0, 120, kOld, 0.8, 45},
        {"speed-up", ksl_Script_projectile_spawn_speedup, {11, 12, 0.1, 1, 45}, 1, kOld, 1, 0.1, 45},
        {"first body's mine", ksl_Script_projectile_spawn_player1mine, {11, 12, 0, 45}, 3, 60 * 120, kOld, 0, 45},
        {"second body's mine", ksl_Script_projectile_spawn_player2mine, {11, 12, 0, 45}, 4, 60 * 120, kOld, 0, 45},
        {"mine", ksl_Script_projectile_spawn_mine, {11, 12, 0, 45, 480}, 5, 480, kOld, 0, 45},
    };
    for (const auto& c : cases) {
        PoolWorld world;
        world.MakeRunningPool();
        // Fills slot 1 directly while the cursor is still 0, so the spawn under test claims
        // exactly this slot and must write over the old bullet.
        world.Bullet(1, 500, 400, 3, 180, 7, 1);
        for (const int32_t array : {slot::projs_life, slot::projs_maxspeed, slot::projs_trail_id, slot::projs_grid_x, slot::projs_counter})
            world.Put(array, 1, kOld);
        world.Put(slot::projs_trail_active, 1, 1);
        world.Fire(c.script, c.arguments);
        EXPECT_EQ(world.Var(slot::num), 1.0) << c.name;
        EXPECT_EQ(world.At(slot::projs_active, 1), 1.0) << c.name;
        // The age must restart: the slot held 77, and a new bullet that kept it would end that
        // much too early.
        EXPECT_EQ(world.At(slot::projs_counter, 1), 0.0) << c.name;
        EXPECT_EQ(world.At(slot::projs_x, 1), 11.0) << c.name;
        EXPECT_EQ(world.At(slot::projs_y, 1), 12.0) << c.name;
        EXPECT_EQ(world.At(slot::projs_speed, 1), c.speed) << c.name;
        EXPECT_EQ(world.At(slot::projs_dir, 1), c.direction) << c.name;
        EXPECT_EQ(world.At(slot::projs_type, 1), c.type) << c.name;
        EXPECT_EQ(world.At(slot::projs_life, 1), c.life) << c.name;
        EXPECT_EQ(world.At(slot::projs_maxspeed, 1), c.maxspeed) << c.name;
        EXPECT_EQ(world.At(slot::projs_draw, 1), 1.0) << c.name << ": the drawing of the bullet it replaced";
        EXPECT_EQ(world.At(slot::projs_trail_active, 1), 1.0) << c.name << ": the old trail link";
        EXPECT_EQ(world.At(slot::projs_trail_id, 1), kOld) << c.name << ": the old trail link";
        EXPECT_EQ(world.At(slot::projs_grid_x, 1), kOld) << c.name;
        // One pool and one trail controller: a spawn reuses the store and creates no further
        // controller.
        EXPECT_EQ(world.Count(obj::obj_projectile_controller) + world.Count(obj::obj_projectile_trail_controller), 2) << c.name;
    }
}

// Slots 1 and 2 get lives of 120 * 2 = 240 and 120 * 14 = 1680. Setting the cursor back to 0 sends
// the plain and the speed-up bullet into the same two slots, and as neither script writes a life,
// both inherit those values. Slot 3 was not claimed and keeps 120 * 8 = 960.
TEST(PoolSpawns, ALifeStaysInTheSlotForLaterPlainBullets)
{
    PoolWorld world(120);
    world.MakeRunningPool();
    world.Fire(ksl_Script_projectile_spawn_life, {0, 0, 1, 0, 120 * 2});
    world.Fire(ksl_Script_projectile_spawn_small, {0, 0, 1, 0});
    world.Set(slot::num, 0);
    world.Fire(ksl_Script_projectile_spawn, {0, 0, 1, 0});
    world.Fire(ksl_Script_projectile_spawn_speedup, {0, 0, 1, 2, 0});
    EXPECT_EQ(world.At(slot::projs_life, 1), 240.0);
    EXPECT_EQ(world.At(slot::projs_life, 2), 120 * 14.0);
    EXPECT_EQ(world.At(slot::projs_life, 3), 960.0) << "an untouched slot keeps the default";
}

TEST(TrailSpawns, ABulletAndItsTrailSlotAreLinkedAndThePointsFoldOnTheMuzzle)
{
    PoolWorld world;
    world.MakeRunningPool();
    CInstance* trails = world.All(obj::obj_projectile_trail_controller).at(0);
    // A life other than the default of 480, so that keeping it can be told from resetting it.
    world.Put(slot::projs_life, 1, 60);
    world.Fire(ksl_Script_projectile_spawn_trail, {40, 50, 2, 90, 5});
    EXPECT_EQ(VarOf(trails, slot::num), 1.0) << "the first trail after a room start takes slot 1";
    EXPECT_EQ(world.At(slot::projs_trail_active, 1), 1.0);
    EXPECT_EQ(world.At(slot::projs_trail_id, 1), 1.0);
    EXPECT_EQ(world.At(slot::projs_life, 1), 60.0) << "projectile_spawn_trail keeps the slot's life";
    EXPECT_EQ(world.At(slot::projs_type, 1), 0.0);
    // The link runs both ways: the bullet's projs_trail_id names the trail slot and the trail's
    // proj_id names the pool slot. Both are 1 here, so the wrap at the end, where bullet 4 gets
    // trail 0, is what tells the two directions apart.
    EXPECT_EQ(ElementOf(trails, slot::proj_id, 1), 1.0);
    EXPECT_EQ(ElementOf(trails, slot::active, 1) + ElementOf(trails, slot::draw, 1), 2.0);
    EXPECT_EQ(ElementOf(trails, slot::part_max, 1), 5.0);
    for (int p = 0; p < 5; ++p) {
        EXPECT_EQ(Cell_ElementReal(Self_Cell(trails, slot::part_xx), Element2(1, p)), 40.0) << "point " << p;
        EXPECT_EQ(Cell_ElementReal(Self_Cell(trails, slot::part_qm), Element2(1, p)), 50.0) << "point " << p;
    }
    // The script leaves its loop counter behind in the instance that fires, so a caller using its
    // own i across this call finds it changed: 5 after five points, 1 after the one-point trail
    // below.
    EXPECT_EQ(VarOf(world.shooter, slot::i), 5.0) << "the firing instance's i counts the points";

    // The life comes before the point count: {7, 8, 1, 0, 90, 1} is a life of 90 and a single
    // point.
    world.Fire(ksl_Script_projectile_spawn_trail_life, {7, 8, 1, 0, 90, 1});
    EXPECT_EQ(world.At(slot::projs_life, 2), 90.0);
    EXPECT_EQ(world.At(slot::projs_trail_id, 2), 2.0);
    EXPECT_EQ(ElementOf(trails, slot::part_max, 2), 1.0);
    EXPECT_EQ(VarOf(world.shooter, slot::i), 1.0);

    // The trail cursor wraps: slot 999, then 0.
    SetVarOf(trails, slot::num, 998);
    world.Fire(ksl_Script_projectile_spawn_trail, {1, 1, 1, 0, 2});
    world.Fire(ksl_Script_projectile_spawn_trail, {1, 1, 1, 0, 2});
    // The two rings advance independently: these bullets take pool slots 3 and 4 while their
    // trails take 999 and 0.
    EXPECT_EQ(world.At(slot::projs_trail_id, 3), 999.0);
    EXPECT_EQ(world.At(slot::projs_trail_id, 4), 0.0);
    EXPECT_EQ(ElementOf(trails, slot::proj_id, 0), 4.0);
}

// The age counter grows by speed / 60 a step, so a life of speed * 120 lasts the same number of
// steps at either speed: 7200 at 60, counted by 1, and 14400 at 120, counted by 2.
TEST(Mines, AMineLivesItsRoomsSpeedTimesOneHundredAndTwentyAndALifeOfZeroEndsAtOnce)
{
    for (const int32_t speed : {60, 120}) {
        PoolWorld world(speed);
        world.MakeRunningPool();
        world.Fire(ksl_Script_projectile_spawn_player1mine, {300, 200, 0, 30});
        world.Fire(ksl_Script_projectile_spawn_mine, {310, 200, 0, 30, 0});
        const double life = speed * 120.0;
        EXPECT_EQ(world.At(slot::projs_life, 1), life) << speed;
        world.Step(world.pool);
        EXPECT_EQ(world.At(slot::projs_active, 2), 0.0) << speed << ": a life of 0 ends in the next step";
        // Leaves exactly two steps of life. At 120 the counter goes 14396, 14398, 14400: the mine
        // is still active after the first step and ends when the age reaches its life, not one
        // step later.
        world.Put(slot::projs_counter, 1, life - 2 * speed / 60.0);
        world.Step(world.pool);
        EXPECT_EQ(world.At(slot::projs_active, 1), 1.0) << speed;
        EXPECT_EQ(world.At(slot::projs_x, 1), 300.0) << speed << ": a still mine stays put";
        world.Step(world.pool);
        EXPECT_EQ(world.At(slot::projs_active, 1), 0.0) << speed << ": gone at age " << life;
    }
}

// The claim reads the ring index and the slot count of no instance: undefined values, whose
// subtraction is the runtime's fatal operator error at the spawn's first line.
TEST(PoolSpawns, WithNoPoolASpawnIsTheFatalOperatorError)
{
    EXPECT_EXIT(
        {
            PoolWorld world;
            g_RunnerOptions.headless = true;   // the report goes to standard error
            world.Fire(ksl_Script_projectile_spawn, {10, 10, 1, 0});
            std::_Exit(4);
        },
        ::testing::ExitedWithCode(1),
        "invalid type for -= lhs=undefined \\(type=5\\), rhs=1 \\(type=0\\).*called from - ksl_Script_projectile_spawn \\(line 1\\)");
}

}  // namespace
