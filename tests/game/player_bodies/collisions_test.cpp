// The head's and the hard body's collisions: wall push-outs by shape (squares flag the head,
// edges count, unknown codes are skipped, triangles probe twice), the pooled projectiles and
// mines (each body pops the other's mines and dies on its own), and the turret push.
#include <gtest/gtest.h>

#include "body_world.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace asset = game_object;
using namespace body_kit;

// One wall and one head per case. For squares the wall's position is the top-left corner, for
// circles the centre and for the triangle its tip.
struct WallCase {
    const char* what;
    BodyWorld::Wall wall;
    double x, y;        // where the head starts
    double endX, endY;  // where it ends
    bool flag;
};

// At the normal step time a hit moves the head 4 pixels away, and probes reach 6 pixels from its
// centre: from x 100, a square starting at 106 is hit and one at 107 is not. The first triangle
// case is pushed twice, from 205 to 201 to 197.
TEST(Collisions, TheHeadIsPushedOutOfEachWallShape)
{
    const WallCase cases[] = {
        {"square ahead on the right", {33, 106, 84}, 100, 100, 96, 100, true},
        {"square corner counts", {33, 106, 100}, 100, 100, 96, 100, true},
        {"square below", {33, 90, 106}, 100, 100, 100, 96, true},
        {"square out of reach", {33, 107, 84}, 100, 100, 100, 100, false},
        {"code 0 skipped", {0, 100, 100}, 100, 100, 100, 100, false},
        {"code 7 skipped", {7, 100, 100}, 100, 100, 100, 100, false},
        {"small circle rim counts", {1, 138, 100}, 100, 100, 96, 100, false},
        {"small circle out of reach", {1, 138.5, 100}, 100, 100, 100, 100, false},
        {"large circle above", {2, 100, 30}, 100, 100, 100, 104, false},
        // Type 5 points left: its tip at (200, 100), its base at x 240.25. Only probe corners inside
        // the triangle count, so near the tip the head's first probe reaches in on both passes.
        {"triangle pushed on both passes", {5, 200, 100}, 205, 100, 197, 100, false},
        {"triangle base within the wider probe", {5, 200, 100}, 247, 100, 251, 100, false},
    };
    // A fresh world for each case keeps walls and the head's flag from carrying over.
    for (const WallCase& c : cases) {
        BodyWorld world;
        CInstance* head = world.Make(asset::obj_player, c.x, c.y);
        world.WallController({c.wall});
        RunScript(ksl_Script_player_collision, head);
        EXPECT_NEAR(head->x, c.endX, 1e-4) << c.what;
        EXPECT_NEAR(head->y, c.endY, 1e-4) << c.what;
        // Squares alone set the flag; circles and triangles push without it.
        EXPECT_EQ(Var(head, slot::wall_collision), c.flag ? 1.0 : 0.0) << c.what;
    }
}

// With a step time of zero the probes don't look ahead and a push has no length. The square's edge
// at 102 is still within 2 pixels of the head, so it sets the flag while the position stays at
// 100.
TEST(Collisions, BeforeTheStepTimeIsSetProbesReachTwoPixelsAndASquareStillFlags)
{
    BodyWorld world;
    // Overwrites the 1/60 set by the world's constructor, before the head is made.
    SetGlobal(global::dt_steady, 0);
    CInstance* head = world.Make(asset::obj_player, 100, 100);
    world.WallController({{33, 102, 90}});
    RunScript(ksl_Script_player_collision, head);
    EXPECT_EQ(head->x, 100.0f);
    EXPECT_EQ(Var(head, slot::wall_collision), 1.0);
}

// Shares two walls with the head's cases to show the difference in probe size. From 247, a probe 4
// pixels to the left is centred on 243 and with half size 2 reaches 241, just short of the
// triangle's base at 240.25, so the hard body stays while the head is pushed.
TEST(Collisions, TheHardBodyProbesTrianglesWithHalfSizeTwoAndNeverFlags)
{
    const WallCase cases[] = {
        {"triangle pushed on both passes", {5, 200, 100}, 205, 100, 197, 100, false},
        {"triangle base beyond the narrower probe", {5, 200, 100}, 247, 100, 247, 100, false},
        {"square pushes without flag", {33, 106, 84}, 100, 100, 96, 100, false},
    };
    for (const WallCase& c : cases) {
        BodyWorld world;
        CInstance* hard = world.Make(asset::obj_gelShape_2, c.x, c.y);
        world.WallController({c.wall});
        RunScript(ksl_Script_hardbody_collision_walls, hard);
        EXPECT_NEAR(hard->x, c.endX, 1e-4) << c.what;
        // Checks the kind and not the value: on the hard body the variable is never given a number
        // at all.
        EXPECT_FALSE(hard->GetSlot(slot::wall_collision)->Is(ValueKind::Real)) << c.what;
    }
}

// Calls the runner's own function, which measures from the collision box and not from the
// instance's position, so the tests need no box size of their own.
double DistanceFrom(CInstance* body, double x, double y)
{
    return game_test::CallNamed(body, "distance_to_point", x, y).Real();
}

// Type 4 mines pop at a distance and never hurt the head; type 3 mines hurt it only when nearer
// than 2 and never pop. The 1.5 and 2 cases show that this limit itself does not count.
TEST(Collisions, TheHeadPopsSecondPlayerMinesAndDiesOnItsOwn)
{
    struct Case {
        const char* what;
        int32_t type;
        double d;        // the projectile's distance right of the head's box
        bool popped;
        bool hurt;
    };
    const Case cases[] = {
        {"second player's mine at 30", 4, 30, true, false},
        {"second player's mine at 34", 4, 34, false, false},
        {"own mine at 30", 3, 30, false, false},
        {"own mine at 1.5", 3, 1.5, false, true},
        {"own mine at 2", 3, 2, false, false},
        {"own mine inside the box", 3, -2, false, true},
    };
    for (const Case& c : cases) {
        BodyWorld world;
        CInstance* head = world.Make(asset::obj_player, 100, 100);
        // Finds the x of the box's right edge: a distance of 96 to the point at 200, for example,
        // puts the edge at 104. A negative d then places the mine inside the box.
        const double right = 200 - DistanceFrom(head, 200, 100);
        CInstance* pool = world.ProjectileController(8, {{c.type, right + c.d, 100}}, {0}, {});
        // Cleared first, so the 1 expected below can only come from this run.
        SetGlobal(global::dmg, 0);
        RunScript(ksl_Script_player_projectiles_collision, head);
        // A popped mine has to leave the collision list and also become inactive in the pool;
        // doing just one would leave the two out of step.
        EXPECT_EQ(BodyWorld::List(Var(pool, slot::projs_collision_list)).empty(), c.popped) << c.what;
        EXPECT_EQ(At(pool, slot::projs_active, 0), c.popped ? 0.0 : 1.0) << c.what;
        EXPECT_EQ(Var(head, slot::stun), c.hurt ? 1.0 : 0.0) << c.what;
        EXPECT_EQ(Global(global::dmg), c.hurt ? 1.0 : 0.0) << c.what;
        if (c.popped) {
            CInstance* flash = world.First(asset::obj_flashCircle);
            ASSERT_NE(flash, nullptr) << c.what;
            EXPECT_EQ(Var(flash, slot::color), Global(global::first_colour + 0));   // player1Color
        }
    }
}

// Size is set from the measured distance itself, so the first case is an exact tie, which must
// miss. Adding 0.01 makes the projectile just nearer than size, and it hits.
TEST(Collisions, AnOrdinaryPooledProjectileHitsOnlyNearerThanSize)
{
    for (const double extra : {0.0, 0.01}) {
        BodyWorld world;
        CInstance* head = world.Make(asset::obj_player, 100, 100);
        // Measured with the same function on the same box, so no rounding can upset the tie.
        const double d = DistanceFrom(head, 120, 107);
        world.ProjectileController(d + extra, {{1, 120, 107}}, {0}, {});
        RunScript(ksl_Script_player_projectiles_collision, head);
        EXPECT_EQ(Var(head, slot::stun), extra > 0 ? 1.0 : 0.0) << extra;
    }
}

TEST(Collisions, TwoListedMinesPopInOneStepAndTheWalkStopsAtTheListsEnd)
{
    BodyWorld world;
    CInstance* head = world.Make(asset::obj_player, 100, 100);
    // Projectile 0 is an ordinary one right on the head: a walk that read past the shortened list
    // would take the empty value as projectile 0 and kill the head.
    CInstance* pool = world.ProjectileController(8, {{1, 100, 100}, {4, 120, 100}, {4, 80, 100}}, {1, 2}, {});
    // Slots 1 and 2 are listed, one mine 20 pixels to each side. Removing the first shifts the
    // second into its place, so the walk must not step over it.
    RunScript(ksl_Script_player_projectiles_collision, head);
    EXPECT_TRUE(BodyWorld::List(Var(pool, slot::projs_collision_list)).empty());
    EXPECT_EQ(At(pool, slot::projs_active, 1), 0.0);
    EXPECT_EQ(At(pool, slot::projs_active, 2), 0.0);
    EXPECT_EQ(Var(head, slot::stun), 0.0);
    // One flash for each mine shows that neither was skipped or popped twice.
    EXPECT_EQ(world.Count(asset::obj_flashCircle), 2);
}

// The mirror image of the head's mine test: here type 3 pops and type 4 kills, and the outcome is
// read from hardbody_dead instead of stun.
TEST(Collisions, TheHardBodyPopsFirstPlayerMinesAndDiesOnTheSecondPlayers)
{
    struct Case {
        int32_t type;
        double d;
        bool popped, hurt;
    };
    for (const Case& c : {Case{3, 20, true, false}, Case{4, 20, false, false}, Case{4, 1.5, false, true}}) {
        BodyWorld world;
        CInstance* hard = world.Make(asset::obj_gelShape_2, 100, 100);
        const double right = 200 - DistanceFrom(hard, 200, 100);
        // The slot goes into the second list, as the hard body's script does not read the head's.
        CInstance* pool = world.ProjectileController(8, {{c.type, right + c.d, 100}}, {}, {0});
        RunScript(ksl_Script_hardbody_collision_projectiles, hard);
        EXPECT_EQ(BodyWorld::List(Var(pool, slot::projs_collision2_list)).empty(), c.popped) << c.type << " " << c.d;
        EXPECT_EQ(Var(hard, slot::hardbody_dead), c.hurt ? 1.0 : 0.0) << c.type << " " << c.d;
        if (c.popped) {
            // The flash takes the second palette colour, where the head's takes the first.
            EXPECT_EQ(Var(world.First(asset::obj_flashCircle), slot::color), Global(global::first_colour + 1));
        }
    }
}

// The turrets lie just clear of the body at (100, 100) but within its next 4 pixels, so a probe in
// that direction overlaps and the body is moved 4 the opposite way. The far turret shows that
// nothing moves without an overlap.
TEST(Collisions, ATurretOneStepAheadPushesTheBodyBackProbeByProbe)
{
    struct Case {
        const char* what;
        double tx, ty;   // the turret's 32 x 32 box, top-left
        double endX, endY;
    };
    for (const Case& c : {Case{"right", 105, 90, 96, 100}, Case{"left", 64, 90, 104, 100}, Case{"below", 90, 105, 100, 96},
                          Case{"none", 200, 200, 100, 100}}) {
        // The head and the hard body use different scripts but must give the same results, so each
        // case runs on both.
        for (const int32_t body : {asset::obj_player, asset::obj_gelShape_2}) {
            BodyWorld world;
            CInstance* self = world.Make(body, 100, 100);
            world.room().Make(asset::obj_turret_parent, float(c.tx), float(c.ty));
            RunScript(body == asset::obj_player ? ksl_Script_player_turrets_collision : ksl_Script_player2_turrets_collision, self);
            // An exact comparison works because the positions are whole numbers, which float holds
            // without rounding.
            EXPECT_EQ(self->x, c.endX) << c.what << " " << body;
            EXPECT_EQ(self->y, c.endY) << c.what << " " << body;
        }
    }
}

}  // namespace
