// The spawn walk and the entry animations, the teardowns and the death of an object that stands
// in for a wall.
#include <gtest/gtest.h>

#include "core/error_report.h"
#include "wall_world.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
namespace snd = game_sound;
using wall_test::Wall;
using wall_test::WallWorld;

// Runs the spawn controller once per step. One step handles one entry, so a test passes as many
// steps as it has entries.
void Walk(WallWorld& world, int steps)
{
    for (int n = 0; n < steps; ++n) world.Run(ksl_Script_wall_spawn_controller);
}

// Every entry here has subgroup 1, which keeps the walk from starting it: the walk files the entry
// under its group, links the group to its master and leaves spawned at 0 until something releases
// the group.
TEST(WallSpawning, HeldBackEntriesJoinTheirGroupAndTheirMastersListOnce)
{
    WallWorld world;
    // The values run x, y, type, group, subgroup, painted, spawned. Add numbers the entries 0 to 4
    // in this order, and those numbers are what the container lists hold below.
    world.Add({100, 100, 33, 3, 1, 0, 0});
    world.Add({140, 100, 100, 3, 1, 0, 0});   // an enemy held back: in the container, not counted
    world.Add({180, 100, 33, 5, 1, 0, 0});
    world.Add({220, 100, 33, 3, 1, 0, 0});
    world.Add({260, 100, 33, 5, 1, 0, 0});
    world.SetGroup(slot::group_master, 3, 0);
    world.SetGroup(slot::group_master, 5, 0);
    // Recording starts before the walk; without it the check that no animation ran would hold
    // whatever the walk did.
    world.Record();
    Walk(world, 5);
    EXPECT_EQ(world.Var(slot::spawn_count), 5);
    EXPECT_EQ(world.GroupList(slot::group_container, 3), (std::vector<double>{0, 1, 3}));
    EXPECT_EQ(world.GroupList(slot::group_container, 5), (std::vector<double>{2, 4}));
    EXPECT_EQ(world.Group(slot::group_num, 3), 2);
    EXPECT_EQ(world.Group(slot::group_num, 5), 2);
    // Group 3 comes by three times and group 5 twice, yet each is listed once, in the order of
    // first meeting: 3 at entry 0, 5 at entry 2.
    EXPECT_EQ(world.GroupList(slot::group_sub, 0), (std::vector<double>{3, 5}));
    EXPECT_EQ(world.Group(slot::group_active, 3), 0);
    EXPECT_EQ(world.List(slot::spawned), (std::vector<double>{0, 0, 0, 0, 0}));
    EXPECT_TRUE(world.CallsOf(ksl_Script_wall_spawn_animation).empty());
}

// Counting and animating are separate decisions, so the table holds all four combinations: a
// painted circle counts without an animation, an enemy is animated without counting.
TEST(WallSpawning, EntriesAreCountedAndAnimatedByTypeAndState)
{
    struct Case {
        const char* what;
        Wall wall;
        bool counted, animated;
    };
    const Case cases[] = {
        {"square", {100, 100, 33, 0, 0, 0, 0}, true, true},
        {"painted square", {100, 100, 33, 0, 0, 1, 0}, true, true},
        {"painted circle", {100, 100, 1, 0, 0, 1, 0}, true, false},
        {"painted triangle", {100, 100, 5, 0, 0, 1, 0}, true, false},
        {"already present", {100, 100, 33, 0, 0, 0, 1}, false, false},
        {"enemy", {100, 100, 104, 0, 0, 0, 0}, false, true},
        {"turret", {100, 100, 212, 0, 0, 1, 0}, false, true},
    };
    for (const Case& c : cases) {
        WallWorld world;
        world.Add(c.wall);
        world.Record();
        Walk(world, 1);
        EXPECT_EQ(world.Group(slot::group_num, 0), c.counted ? 1 : 0) << c.what;
        EXPECT_EQ(world.GroupList(slot::group_container, 0).size(), c.counted ? 1u : 0u) << c.what;
        EXPECT_EQ(world.Group(slot::group_active, 0), c.counted ? 1 : 0) << c.what;
        EXPECT_EQ(world.CallsOf(ksl_Script_wall_spawn_animation).size(), c.animated ? 1u : 0u) << c.what;
        EXPECT_EQ(world.Var(slot::spawn_count), 1) << c.what;
    }
}

// What the entry animation creates for each kind of entry, and what it sets on it.
TEST(WallSpawning, TheEntryAnimationCreatesEachKindsObject)
{
    // A row chooses its own checks. With -1 in flag or idSlot that check is left out, and
    // activeWalls at 4 says that the entry takes itself off the count of 5, as types 8, 38, 16 and
    // 18 do.
    struct Case {
        double type;
        int32_t object;
        int32_t flag;        // -1: none
        int32_t idSlot;      // where the controller keeps the id, -1: nowhere
        double activeWalls;  // after the animation, from 5
    };
    const Case cases[] = {
        {9, obj::obj_triangle_prince_multi, slot::triangle_wall, slot::tri, 5},
        {11, obj::obj_motionless_circleBurst, slot::burst_wall, slot::burst, 5},
        {12, obj::obj_turtle_multi, slot::turtle_wall, slot::turt, 5},
        {13, obj::obj_pathEnemy_multi, slot::path_wall, slot::path_enemy, 5},
        {14, obj::obj_rail_wall, -1, slot::rail_wall, 5},
        {8, obj::obj_camera_follow_multi, -1, -1, 4},
        {38, obj::obj_camera_follow_multi_faster, -1, -1, 4},
        {16, obj::obj_destroy_obstacles, -1, -1, 4},
        {18, obj::obj_draw_boundary_fade, -1, -1, 4},
        {100, obj::obj_orange_multi, -1, -1, 5},
        {110, obj::obj_tracker, -1, -1, 5},
        {120, obj::obj_threesnake, -1, -1, 5},
        {200, obj::obj_aim_multi, -1, -1, 5},
        {212, obj::obj_spinburst_turret, -1, slot::t, 5},
        {215, obj::obj_spinburst_infinite, -1, -1, 5},
    };
    for (const Case& c : cases) {
        WallWorld world;
        // This filler takes number 0, so the tested entry is number 1. A spawn_spot left at zero,
        // or a spawned flag set on the wrong entry, then shows up.
        world.Add({0, 0, 30});
        const int wall = world.Add({64, 96, c.type, 0, 0, 0, 0});
        world.Set(slot::active_walls, 5);
        world.Run(ksl_Script_wall_spawn_animation, {double(wall), double(world.controller->id)});
        const auto made = world.Instances(c.object);
        // ASSERT leaves the whole test, not just this case, because the next lines read made[0]
        // and an empty vector has none.
        ASSERT_EQ(made.size(), 1u) << c.type;
        EXPECT_EQ(made[0]->x, 64) << c.type;
        EXPECT_EQ(made[0]->y, 96) << c.type;
        if (c.flag >= 0) {
            EXPECT_EQ(wall_test::VarOf(made[0], c.flag), 1) << c.type;
        }
        // Picks types 9, 11, 12, 13 and 14, whose object stands in for the wall and has to know
        // its number: spawn_spot must be 1 here. Types from 100 up and those that lower
        // active_walls are not asked.
        if (c.type < 100 && c.activeWalls == 5) {
            EXPECT_EQ(wall_test::VarOf(made[0], slot::spawn_spot), wall) << c.type;
        }
        if (c.idSlot >= 0) {
            EXPECT_EQ(world.Var(c.idSlot), made[0]->id) << c.type;
        }
        EXPECT_EQ(world.Var(slot::active_walls), c.activeWalls) << c.type;
        EXPECT_EQ(world.At(slot::spawned, wall), 1) << c.type;
        EXPECT_FALSE(Error_Occurred()) << c.type << Error_LastText();
    }
}

TEST(WallSpawning, WallAnimationsAndTheirSounds)
{
    // A square of group 0 always blips; its flash is a square particle, its particles are instances.
    {
        WallWorld world;
        const int wall = world.Add({64, 96, 33, 0, 0, 0, 0});
        world.Run(ksl_Script_wall_spawn_animation, {double(wall), double(world.controller->id)});
        EXPECT_EQ(world.Count(obj::obj_wallParticles), 6);
        const auto plays = world.CallsTo("audio_play_sound");
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].arguments[1], 50);
        const auto pitch = world.CallsTo("audio_sound_pitch");
        ASSERT_EQ(pitch.size(), 1u);
        EXPECT_GE(pitch[0].arguments[1], 2);
        EXPECT_LT(pitch[0].arguments[1], 3);
    }
    // A square of a group of animation type 1 (1.5 counts as 1) only becomes present.
    {
        WallWorld world;
        const int wall = world.Add({64, 96, 33, 4, 0, 0, 0});
        world.SetGroup(slot::group_anim_type, 4, 1.5);
        world.Run(ksl_Script_wall_spawn_animation, {double(wall), double(world.controller->id)});
        EXPECT_EQ(world.Count(obj::obj_wallParticles), 0);
        // The spy keeps only the functions the world names for it, so an empty list means no
        // sound, no drawing call and no path point; it says nothing of other built-ins.
        EXPECT_TRUE(world.builtins.empty());
        EXPECT_EQ(world.At(slot::spawned, wall), 1);
    }
    // Circles: particles, a flash of their size; the big one always rattles. Twice plays twice.
    for (const double type : {1.0, 2.0}) {
        WallWorld world;
        const int wall = world.Add({64, 96, type, 0, 0, 0, 0});
        // The second run finds the entry present already and still plays everything again: two
        // flashes, and 16 particles at 8 a run.
        for (int n = 0; n < 2; ++n) world.Run(ksl_Script_wall_spawn_animation, {double(wall), double(world.controller->id)});
        const auto flashes = world.Instances(obj::obj_flashCircle);
        ASSERT_EQ(flashes.size(), 2u);
        EXPECT_EQ(wall_test::VarOf(flashes[0], slot::size), type == 1 ? 32 : 64);
        EXPECT_EQ(wall_test::VarOf(flashes[0], slot::growMax), 7);
        EXPECT_EQ(world.Count(obj::obj_wallParticles), 16);
        if (type == 2) {
            EXPECT_GE(world.CallsTo("audio_play_sound").size(), 2u);
        }
    }
    // An unlisted type is only marked present; a controller id that names nothing changes nothing.
    {
        WallWorld world;
        const int wall = world.Add({64, 96, 7, 0, 0, 0, 0});
        world.Run(ksl_Script_wall_spawn_animation, {double(wall), double(world.controller->id)});
        EXPECT_EQ(world.At(slot::spawned, wall), 1);
        const int other = world.Add({64, 96, 33, 0, 0, 0, 0});
        world.Run(ksl_Script_wall_spawn_animation, {double(other), 123456});
        EXPECT_EQ(world.At(slot::spawned, other), 0);
        EXPECT_TRUE(world.builtins.empty());
    }
}

// The blip's chances: irandom(10) in group 0 is always at most 80; elsewhere 81 in 101.
TEST(WallSpawning, SquareBlipChancesFollowTheGroup)
{
    WallWorld world;
    int plays0 = 0, plays1 = 0;
    const int runs = 400;
    for (int n = 0; n < runs; ++n) {
        const int a = world.Add({64, 96, 33, 0, 0, 0, 0});
        const int b = world.Add({64, 96, 33, 1, 0, 0, 0});
        world.builtins.clear();
        world.Run(ksl_Script_wall_spawn_animation, {double(a), double(world.controller->id)});
        plays0 += int(world.CallsTo("audio_play_sound").size());
        // CallsTo counts everything in builtins, so without this the blip of the group 0 square
        // would be added to plays1.
        world.builtins.clear();
        world.Run(ksl_Script_wall_spawn_animation, {double(b), double(world.controller->id)});
        plays1 += int(world.CallsTo("audio_play_sound").size());
    }
    EXPECT_EQ(plays0, runs);
    // With 81 outcomes of 101 passing, the chance is about 80.2 percent, or 321 of 400 runs. The
    // bounds 280 and 360 are some five standard deviations (about 8 each) away, so a failure by
    // chance is very rare.
    EXPECT_GT(plays1, runs * 70 / 100);
    EXPECT_LT(plays1, runs * 90 / 100);
}

// n entries come down in n steps from n - 1 to 0; removed and never-spawned ones take their step.
TEST(WallDestruction, TheLevelEndTeardownTakesOneEntryPerStepLastFirst)
{
    WallWorld world;
    world.Add({100, 100, 33});
    world.Add({200, 100, 1, 0, 0, 0, 0});   // never spawned
    world.Add({300, 100, 2});
    world.Add({400, 100, 104});             // an enemy: flag cleared, its object stays
    world.Add({500, 100, 3});
    // Add raises num but not spawn_count, so the test sets it. The teardown starts from it: at 5
    // the first step takes entry 4.
    world.Set(slot::spawn_count, 5);
    world.Record();
    std::vector<int> growFades;
    for (int step = 0; step < 5; ++step) {
        world.Run(ksl_Script_wall_destroy_animation_controller);
        // The outlines stay in the room, so this is a running total. Entry 4 makes it 1, the enemy
        // at 3 adds none, entry 2 makes it 2, the unspawned entry 1 adds none and entry 0 makes it
        // 3.
        growFades.push_back(world.Count(obj::obj_wall_growfade));
    }
    EXPECT_EQ(growFades, (std::vector<int>{1, 1, 2, 2, 3}));
    EXPECT_EQ(world.List(slot::spawned), (std::vector<double>{0, 0, 0, 0, 0}));
    EXPECT_EQ(world.Var(slot::spawn_count), 0);
    EXPECT_EQ(world.CallsOf(ksl_Script_tri_wall_destroy_animation), (std::vector<std::vector<double>>{{4, 3}}));
    EXPECT_EQ(world.CallsOf(ksl_Script_circWall128_destroy_animation), (std::vector<std::vector<double>>{{2}}));
    EXPECT_TRUE(world.CallsOf(ksl_Script_circWall64_destroy_animation).empty());
    EXPECT_EQ(world.CallsOf(ksl_Script_wall32_destroy_animation), (std::vector<std::vector<double>>{{0}}));
}

TEST(WallDestruction, ExitAnimationsByShape)
{
    struct Case {
        double type;
        // A square's position is its top left corner, so the animation is moved by 16 to the
        // middle, 100 to 116. A circle's position is its centre already.
        double x, y;          // where the animation plays
        int particles;
        bool flash;
        double shape, size;   // of the grow-fade outline (the square's keeps its own)
    };
    for (const Case c : {Case{33, 116, 116, 6, false, 0, 0}, Case{1, 100, 100, 16, true, 1, 32}, Case{2, 100, 100, 16, true, 2, 64}}) {
        WallWorld world;
        world.Add({100, 100, c.type});
        world.Set(slot::spawn_count, 1);
        world.Run(ksl_Script_wall_destroy_animation_controller);
        EXPECT_EQ(world.Count(obj::obj_wallParticles), c.particles) << c.type;
        const auto outlines = world.Instances(obj::obj_wall_growfade);
        ASSERT_EQ(outlines.size(), 1u);
        EXPECT_EQ(outlines[0]->x, c.x);
        EXPECT_EQ(outlines[0]->y, c.y);
        if (c.flash) {
            EXPECT_EQ(wall_test::VarOf(outlines[0], slot::shape), c.shape);
            EXPECT_EQ(wall_test::VarOf(outlines[0], slot::size), c.size);
            const auto flashes = world.Instances(obj::obj_flashCircle);
            ASSERT_EQ(flashes.size(), 1u);
            EXPECT_EQ(wall_test::VarOf(flashes[0], slot::size), c.size);
            EXPECT_EQ(wall_test::VarOf(flashes[0], slot::growMax), 7);
        } else {
            EXPECT_TRUE(wall_test::Unwritten(outlines[0], slot::shape));
        }
    }
}

TEST(WallDestruction, TheGroupTeardownTakesTheFirstWallAndGivesTrianglesNoAnimation)
{
    WallWorld world;
    world.Add({100, 100, 4, 2});
    world.Add({200, 100, 33, 2});
    // Add fills the per-wall lists but not a group's container, so the numbers 0 and 1 are put in
    // by hand. Their order decides which wall goes first.
    for (double wall : {0, 1})
        Game_Call(world.controller, world.controller, game_function::ds_list_add, world.Group(slot::group_container, 2), wall);
    world.Set(slot::k, 2);
    world.Record();
    world.Run(ksl_Script_wall_destroy_group_controller);
    // One step takes the front of the list and clears one flag. The level-end teardown works from
    // the other end, the last entry first.
    EXPECT_EQ(world.List(slot::spawned), (std::vector<double>{0, 1}));
    EXPECT_TRUE(world.CallsOf(ksl_Script_tri_wall_destroy_animation).empty());
    EXPECT_EQ(world.Count(obj::obj_wall_growfade), 0);
    EXPECT_EQ(world.GroupList(slot::group_container, 2), (std::vector<double>{0, 1})) << "the list is the step's";
}

// A stand-in's death reports to current_wall[wall_controller] of the level controller.
TEST(WallDestruction, AStandInsDeathCountsItsWallOffAndReleasesSubgroups)
{
    // The chain under test: the turtle stands in for entry 0 of group 1, group 7 is a subgroup of
    // group 1, and entry 1 waits in group 7. The death takes group 1's number from 1 to 0, and
    // that releases group 7 and animates entry 1.
    WallWorld world;
    world.Add({100, 100, 12, 1});
    world.Add({200, 100, 33, 7, 1, 0, 0});
    world.Set(slot::active_walls, 3);
    world.SetGroup(slot::group_num, 1, 1);
    world.SetGroup(slot::group_active, 1, 1);
    // No walk runs here, so the links it would build are made by hand: group 7 in the subgroup
    // list of group 1, entry 1 in the container of group 7.
    Game_Call(world.controller, world.controller, game_function::ds_list_add, world.Group(slot::group_sub, 1), 7);
    Game_Call(world.controller, world.controller, game_function::ds_list_add, world.Group(slot::group_container, 7), 1);
    // The wall controller is found in two lookups: wall_controller gives 2, and current_wall[2]
    // gives the id. An index other than 0 tells this apart from reading the first element.
    Cell_Set(Self_Cell(world.world.levelController, slot::wall_controller), 2.0);
    Cell_SetElement(Self_Cell(world.world.levelController, slot::current_wall), Element(2), double(world.controller->id));
    CInstance* turtle = Command_CreateInstance(obj::obj_turtle_multi, 100, 100);
    Cell_Set(Self_Cell(turtle, slot::spawn_spot), 0.0);
    world.Record();
    HeldValue unused;
    // Called directly because world.Run makes the wall controller self. Here self has to be the
    // dying turtle, which reaches the controller through the level controller.
    ksl_Script_enemy_wall_destroy_logic(turtle, turtle, unused.value, 0, nullptr);
    EXPECT_EQ(world.Var(slot::active_walls), 2);
    EXPECT_EQ(world.Group(slot::group_num, 1), 0);
    EXPECT_EQ(world.Group(slot::group_active, 7), 1);
    EXPECT_EQ(world.Group(slot::group_active, 1), 0);
    EXPECT_EQ(world.CallsOf(ksl_Script_wall_spawn_animation),
              (std::vector<std::vector<double>>{{1, double(world.controller->id)}}));
    EXPECT_EQ(wall_test::VarOf(turtle, slot::j), 1) << "the counters are the dying object's";

    // Below 0 the subgroups are released again on every further death.
    ksl_Script_enemy_wall_destroy_logic(turtle, turtle, unused.value, 0, nullptr);
    EXPECT_EQ(world.Group(slot::group_num, 1), -1);
    EXPECT_EQ(world.CallsOf(ksl_Script_wall_spawn_animation).size(), 2u);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

TEST(WallDestruction, ADeathWithoutALevelControllerChangesNothing)
{
    WallWorld world;
    world.Add({100, 100, 12, 1});
    world.Set(slot::active_walls, 3);
    world.SetGroup(slot::group_num, 1, 1);
    // The wall controller is still there with its counts; what goes is the link to it. The logic
    // must then end without touching a count or raising an error, so 3 and 1 stay.
    Command_DestroyInstance(world.world.levelController);
    CInstance* turtle = Command_CreateInstance(obj::obj_turtle_multi, 100, 100);
    Cell_Set(Self_Cell(turtle, slot::spawn_spot), 0.0);
    HeldValue unused;
    ksl_Script_enemy_wall_destroy_logic(turtle, turtle, unused.value, 0, nullptr);
    EXPECT_EQ(world.Var(slot::active_walls), 3);
    EXPECT_EQ(world.Group(slot::group_num, 1), 1);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

}  // namespace
