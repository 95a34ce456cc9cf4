// The two orb enemies and the orb projectile as objects: their motion at creation, the fade-in,
// the cool-down count's cap, the bounds they bounce in, their pitches, their contact kills, the
// fade-out at the level's end and the orb projectile's flight, counted bounces and end.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/triangles/triangle_assets.h"
#include "triangle_world.h"

namespace triangle_test {
namespace {

namespace obj = game_object;
namespace slot = instance_slot;
namespace var = game_variable;
using enemy_test::BuiltinOf;
using enemy_test::SetBuiltin;
using triangle_asset::obj_orb_projectile;

// Makes 400 orbs of each kind and counts them by their exact pair of speeds. A fifth pair, even
// one that differed by rounding alone, would fail the check for four.
TEST(OrbObjects, ANewOrbTakesOneOfTheFourDiagonalsWithEqualChances)
{
    TriangleWorld world;
    for (const auto& [object, moveSpeed] : {std::pair{obj::obj_orb64_multi, 1.5}, std::pair{obj::obj_orb128_multi, 1.6}}) {
        SCOPED_TRACE(object);
        std::map<std::pair<double, double>, int> diagonals;
        for (int n = 0; n < 400; ++n) {
            CInstance* orb = world.Make(object, 640, 360);
            diagonals[{BuiltinOf(orb, var::hspeed), BuiltinOf(orb, var::vspeed)}]++;
            // move_speed is the speed along each axis, so the speed along the diagonal is larger:
            // 1.5 gives about 2.121 and 1.6 about 2.263.
            EXPECT_NEAR(BuiltinOf(orb, var::speed), std::sqrt(2.0) * moveSpeed, 1e-6);
            EXPECT_EQ(VarOf(orb, slot::move_speed), moveSpeed);
        }
        ASSERT_EQ(diagonals.size(), 4u);
        for (const auto& [diagonal, times] : diagonals) {
            EXPECT_FLOAT_EQ(float(std::fabs(diagonal.first)), float(moveSpeed));
            EXPECT_FLOAT_EQ(float(std::fabs(diagonal.second)), float(moveSpeed));
            // With a chance of one in four the standard deviation is about 8.7, so the limits lie
            // more than four deviations from 100 and a fair choice very seldom crosses them.
            EXPECT_GT(times, 60) << "about 100 of 400 each";
            EXPECT_LT(times, 140);
        }
    }
}

TEST(OrbObjects, CreationValuesFlashAndBurst)
{
    {
    // The inner block ends this world before the one with room speed 120 is made, so the two do
    // not exist at the same time.
    TriangleWorld world;
    CInstance* first = world.Make(obj::obj_orb64_multi, 640, 360);
    CInstance* second = world.Make(obj::obj_orb64_multi, 200, 200);
    EXPECT_EQ(VarOf(first, slot::pitch), 1);
    // The pitch numbers the instances of one kind: the second small orb has 2, and the third
    // projectile below has 3 although three orbs are already there.
    EXPECT_EQ(VarOf(second, slot::pitch), 2);
    // A new orb holds the object index here and not one head, which matters for whom its first
    // contact hurts.
    EXPECT_EQ(VarOf(second, slot::player), obj::obj_player);
    EXPECT_EQ(VarOf(second, slot::time_to_alpha), 30);
    const auto flashes = world.Instances(obj::obj_flashWall);
    ASSERT_EQ(flashes.size(), 2u);
    for (CInstance* flash : flashes) EXPECT_EQ(VarOf(flash, slot::size), 30);
    CInstance* large = world.Make(obj::obj_orb128_multi, 640, 360);
    EXPECT_EQ(VarOf(large, slot::grid_width), 40);
    EXPECT_EQ(VarOf(large, slot::grid_height), 23);
    const auto bursts = world.ScriptCalls(ksl_Script_particle_burst);
    // The records are not cleared in this world, so the bursts come in order of creation: two
    // small orbs, then the large one at index 2. The value at index 2 of each is the orb's radius.
    ASSERT_EQ(bursts.size(), 3u);
    EXPECT_EQ(bursts[0][2], 32);
    EXPECT_EQ(bursts[2][2], 64);
    EXPECT_EQ(bursts[2][3], 4) << "numParticlePaint x 4";
    for (int n = 0; n < 2; ++n) world.Make(obj_orb_projectile, 300, 300);
    EXPECT_EQ(VarOf(world.Make(obj_orb_projectile, 300, 300), slot::pitch), 3);
    }
    TriangleWorld fast(120);
    // The fade is counted in steps and scales with the room speed: 30 at 60 and 60 at 120 are both
    // half a second.
    EXPECT_EQ(VarOf(fast.Make(obj::obj_orb128_multi, 640, 360), slot::time_to_alpha), 60);
}

TEST(OrbObjects, AnOrbIsFullyVisibleThirtyStepsAfterItsCreationAtSixty)
{
    for (int32_t object : {obj::obj_orb64_multi, obj::obj_orb128_multi}) {
        TriangleWorld world;
        CInstance* orb = world.Make(object, 640, 360);
        // Stops one step short of the end. With 30 equal steps alpha is then 29/30, about 0.967,
        // still under the limit of 0.99.
        for (int n = 0; n < 29; ++n) world.Frame();
        EXPECT_LT(VarOf(orb, slot::alpha), 0.99);
        world.Frame();
        EXPECT_NEAR(VarOf(orb, slot::alpha), 1, 1e-9);
        EXPECT_EQ(VarOf(orb, slot::count), 30) << "the frames ran no draw";
    }
}

// The handlers are called directly, with the orb in the middle of the view, so no bounce puts the
// count back to 0 on the way.
TEST(OrbObjects, TheCountClimbsToNineHundredAndFallsBackToTwoHundredForty)
{
    const std::pair<int32_t, void (*)(CInstance*, CInstance*)> steps[] = {
        {obj::obj_orb64_multi, ksl_Object_obj_orb64_multi_Step_0},
        {obj::obj_orb128_multi, ksl_Object_obj_orb128_multi_Step_0},
        {obj_orb_projectile, ksl_Object_obj_orb_projectile_Step_0}};
    for (const auto& [object, step] : steps) {
        SCOPED_TRACE(object);
        TriangleWorld world;
        CInstance* orb = world.Make(object, 640, 360);
        SetVar(orb, slot::count, 898);
        step(orb, orb);
        EXPECT_EQ(VarOf(orb, slot::count), 899);
        step(orb, orb);
        // The count that would become 900 falls to 240 within the same step, so 900 is not seen
        // from outside. As 240 is still above 10, the wrap does not start a new cool-down.
        EXPECT_EQ(VarOf(orb, slot::count), 240);
    }
}

// The count is raised in two places, the step and the draw, so it climbs by two in a frame that
// runs both. World frames in these tests run no draw, which is why the draw is called by hand.
TEST(OrbObjects, TheDrawAddsToTheCount)
{
    TriangleWorld world;
    CInstance* orb = world.Make(obj::obj_orb64_multi, 640, 360);
    world.Frame();
    ksl_Object_obj_orb64_multi_Draw_0(orb, orb);
    EXPECT_EQ(VarOf(orb, slot::count), 2) << "one step and one draw";
}

// Gives the object view 0 follows, with -1 for none, the small orb's x, and whether its next step
// must bounce it.
struct BoundsCase {
    const char* name;
    int32_t followed;
    double x;
    bool bounces;
};

// A room of 1920 x 1080 with view 0 at (640, 360), 640 x 360; the small orb 20 pixels inside the
// view's left edge and far inside the room's.
const BoundsCase kBoundsCases[] = {
    {"view 0 follows the head: the room's edges", obj::obj_player, 660, false},
    {"view 0 follows the player camera: the room's edges", obj::obj_player_camera, 660, false},
    {"view 0 follows nothing: the view's edges", -1, 660, true},
    {"view 0 follows another object: the view's edges", obj::obj_player2, 660, true},
    {"inside the view by its radius: no bounce", -1, 672.5, false},
};

// The edge is tested against the orb's rim. At x 660 the small orb's rim is at 628, outside the
// view that begins at 640 but inside the room that begins at 0. At 672.5 it is at 640.5 and inside
// both.
TEST(OrbObjects, AnOrbBouncesAtTheRoomsEdgesWhileTheViewFollowsThePlayerElseAtTheViews)
{
    for (const BoundsCase& c : kBoundsCases) {
        SCOPED_TRACE(c.name);
        TriangleWorld world(60, 1920, 1080);
        PlaceView(640, 360, 640, 360);
        FollowWithView(c.followed);
        CInstance* orb = world.Make(obj::obj_orb64_multi, c.x, 540);
        // Only the horizontal speed is fixed. The vertical one stays random, but y 540 is the
        // middle of the view and far from its top and bottom.
        SetBuiltin(orb, var::hspeed, -1.5);
        ksl_Object_obj_orb64_multi_Step_0(orb, orb);
        EXPECT_DOUBLE_EQ(BuiltinOf(orb, var::hspeed), c.bounces ? 1.5 : -1.5);
        // The step handler does not move the orb by its speed, so without a bounce x stays exactly
        // as it was and any change is the push.
        EXPECT_DOUBLE_EQ(orb->x, c.bounces ? c.x + 1.5 : c.x);
        // The large orb's radius is 32 more, so moving it 32 pixels to the right puts its rim at
        // the same x as the small orb's: 692 - 64 = 628.
        CInstance* large = world.Make(obj::obj_orb128_multi, c.x + 32, 540);
        SetBuiltin(large, var::hspeed, -1.6);
        ksl_Object_obj_orb128_multi_Step_0(large, large);
        EXPECT_FLOAT_EQ(float(BuiltinOf(large, var::hspeed)), c.bounces ? 1.6f : -1.6f);
        EXPECT_DOUBLE_EQ(large->x, c.bounces ? c.x + 34 : c.x + 32) << "the large orb is pushed back 2 pixels";
    }
}

// A head as play leaves it before any projectile has touched it: its own `player`, which only
// its projectile test sets, is unset.
CInstance* Head(TriangleWorld& world, double x, double y)
{
    CInstance* head = world.Make(obj::obj_player, x, y);
    EXPECT_TRUE(Self_Cell(head, slot::player).Is(ValueKind::Unset)) << "the head's player starts unset";
    // Three lives let several contacts be counted one after another. Stun and invulnerability
    // start at 0 so that the first contact takes a life.
    SetVar(head, slot::life, 3);
    SetVar(head, slot::stun, 0);
    SetVar(head, slot::invulnerability, 0);
    return head;
}

// Lives are not reset between the contacts, so each expected value builds on the last: the near
// head goes 3, 2, 1, 1, 0 and the far one 3, 2, 2, 2, 1.
TEST(OrbObjects, ContactKillsBySize)
{
    TriangleWorld world;
    CInstance* near = Head(world, 100, 100);
    CInstance* far = Head(world, 1000, 600);
    CInstance* small = world.Make(obj::obj_orb64_multi, 120, 120);
    // The handler is called directly and is given the near head, yet the far one loses a life too:
    // before the first step the orb's player is still the object index, which stands for every
    // head.
    ksl_Object_obj_orb64_multi_Collision_161(small, near);
    EXPECT_EQ(VarOf(near, slot::life), 2) << "before its first step the small orb hurts every head, fading or not";
    EXPECT_EQ(VarOf(far, slot::life), 2);
    for (CInstance* head : {near, far}) {
        EXPECT_EQ(VarOf(head, slot::stun), 1) << "a hurt head is stunned";
        EXPECT_EQ(VarOf(head, slot::invulnerability), 1);
        EXPECT_EQ(VarOf(head, slot::moveSpeed), 2.5) << "and slowed while lives remain";
    }
    // A hit leaves both values at 1. They are cleared so that the next contact is judged by whom
    // the orb targets and not by protection left over from the last one.
    for (CInstance* head : {near, far}) SetVar(head, slot::stun, 0), SetVar(head, slot::invulnerability, 0);
    // The step replaces the orb's target with the nearest head, which narrows the next contact to
    // that one.
    ksl_Object_obj_orb64_multi_Step_0(small, small);
    ksl_Object_obj_orb64_multi_Collision_161(small, near);
    EXPECT_EQ(VarOf(near, slot::life), 1) << "then only the nearest";
    EXPECT_EQ(VarOf(far, slot::life), 2);
    for (CInstance* head : {near, far}) SetVar(head, slot::stun, 0), SetVar(head, slot::invulnerability, 0);
    CInstance* large = world.Make(obj::obj_orb128_multi, 120, 120);
    // Unlike the small orb, the large one checks its alpha before it hurts, so this contact must
    // leave the lives at 1 and 2.
    SetVar(large, slot::alpha, 0.99);
    ksl_Object_obj_orb128_multi_Collision_161(large, near);
    EXPECT_EQ(VarOf(near, slot::life), 1) << "a fading large orb kills nobody";
    SetVar(large, slot::alpha, 1);
    ksl_Object_obj_orb128_multi_Collision_161(large, near);
    EXPECT_EQ(VarOf(near, slot::life), 0) << "a fully visible one every head";
    EXPECT_EQ(VarOf(far, slot::life), 1);
}

TEST(OrbObjects, OrbsFadeOutAndGoOnceTheLevelIsComplete)
{
    TriangleWorld world;
    CInstance* orb = world.Make(obj::obj_orb64_multi, 640, 360);
    SetVar(orb, slot::alpha, 1);
    SetVar(orb, slot::count, 100);
    Cell_Set(Global_Cell(global_slot::gameState), "complete");
    int steps = 0;
    // The limit of 100 ends the loop even if the orb were never destroyed; the check on the number
    // of steps would then fail.
    while (orb->IsLive() && steps < 100) {
        ksl_Object_obj_orb64_multi_Step_0(orb, orb);
        ++steps;
    }
    EXPECT_EQ(VarOf(orb, slot::count), 100) << "no counting while complete";
    // The fade takes about time_to_alpha steps, 30 at this speed, and the orb goes one or two
    // steps after that.
    EXPECT_GE(steps, 31);
    EXPECT_LE(steps, 32);
}

TEST(OrbProjectile, AnUnadjustedProjectileFliesStraightUpFourPixelsPerStep)
{
    for (int roomSpeed : {60, 120}) {
        SCOPED_TRACE(roomSpeed);
        TriangleWorld world(roomSpeed);
        CInstance* projectile = world.Make(obj_orb_projectile, 640, 600);
        for (int n = 0; n < 10; ++n) world.Frame();
        EXPECT_NEAR(projectile->x, 640, 1e-4);
        // The distance per step follows the room speed so that the pace per second stays equal:
        // ten steps of 4 pixels at 120, ten of 8 at 60, both 480 pixels per second.
        EXPECT_NEAR(projectile->y, 600 - (roomSpeed == 120 ? 40 : 80), 1e-4);
        // The projectile moves itself by its own variables, and the built-in speed stays 0;
        // otherwise the built-in motion would be added to its own.
        EXPECT_EQ(BuiltinOf(projectile, var::speed), 0);
    }
}

// A projectile just under the top of view 0 bounces in its next step; the bounce counts only when
// count has passed 10.
TEST(OrbProjectile, BouncesWithinTenStepsOfTheLastCountedOneNeitherSoundNorShrink)
{
    // The step raises the count before it looks for edges, so a start at 9 is tested as 10 and
    // refused, and a start at 10 is tested as 11 and counted.
    for (const auto& [count, counted] : {std::pair{9.0, false}, std::pair{10.0, true}}) {
        SCOPED_TRACE(count);
        TriangleWorld world(120);
        // With a radius of 8 the rim is at -1, just past the view's top edge at 0.
        CInstance* projectile = world.Make(obj_orb_projectile, 640, 7);
        SetVar(projectile, slot::count, count);
        world.ClearRecords();
        ksl_Object_obj_orb_projectile_Step_0(projectile, projectile);
        // v_speed is positive upwards, so -4 means the projectile now flies down. The reversal
        // happens in both cases; the cool-down holds back the sound, the shrinking and the reset.
        EXPECT_DOUBLE_EQ(VarOf(projectile, slot::v_speed), -4);
        EXPECT_EQ(VarOf(projectile, slot::rad), counted ? 6 : 8);
        EXPECT_EQ(world.CallsTo("audio_play_sound").size(), counted ? 1u : 0u);
        EXPECT_EQ(VarOf(projectile, slot::count), counted ? 0 : count + 1);
    }
}

TEST(OrbProjectile, ACountedBounceThatDestroysItLetsTheRestOfTheStepRun)
{
    TriangleWorld world(120);
    // The radius is set to 2 below, so y 1 again puts the rim at -1. The count of 10 becomes 11 in
    // the step, the bounce counts, and the last 2 pixels of radius are gone.
    CInstance* projectile = world.Make(obj_orb_projectile, 640, 1);
    SetVar(projectile, slot::rad, 2);
    SetVar(projectile, slot::count, 10);
    world.ClearRecords();
    ksl_Object_obj_orb_projectile_Step_0(projectile, projectile);
    EXPECT_FALSE(projectile->IsLive());
    // Destroying the projectile does not end the handler that is running. What follows the bounce
    // still works on the dead instance, here the wall probes and the final move.
    EXPECT_EQ(world.ScriptCalls(ksl_Script_orbProj_wall_collisions).size(), 9u) << "the probes still run";
    EXPECT_NEAR(projectile->y, 1 + 4 + 4, 1e-4) << "pushed back by move_speed, then moved down by the step";
    EXPECT_EQ(world.CountOf(obj::obj_flashCircle), 1) << "the destroy event ran once";
}

// The projectile chooses its targets as the small orb does: every head until its first step, the
// nearest one afterwards.
TEST(OrbProjectile, ContactKillsTheNearestHeadFromItsFirstStepOn)
{
    TriangleWorld world(120);
    CInstance* near = Head(world, 100, 100);
    CInstance* far = Head(world, 1000, 600);
    CInstance* projectile = world.Make(obj_orb_projectile, 110, 110);
    ksl_Object_obj_orb_projectile_Collision_161(projectile, near);
    EXPECT_EQ(VarOf(near, slot::life), 2);
    EXPECT_EQ(VarOf(far, slot::life), 2);
    // Cleared again so that the far head keeps its 2 lives because it is not the target, and not
    // because it is still invulnerable.
    for (CInstance* head : {near, far}) SetVar(head, slot::stun, 0), SetVar(head, slot::invulnerability, 0);
    ksl_Object_obj_orb_projectile_Step_0(projectile, projectile);
    ksl_Object_obj_orb_projectile_Collision_161(projectile, near);
    EXPECT_EQ(VarOf(near, slot::life), 1);
    EXPECT_EQ(VarOf(far, slot::life), 2);
}

}  // namespace
}  // namespace triangle_test
