// The collider ring, the second player's jitter, the contact disc that reveals layered walls,
// the trail collider drawing of obj_body2_empty, and the ghost-body power-up.
#include <gtest/gtest.h>

#include <cmath>

#include "body_world.h"
#include "core/error_report.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace asset = game_object;
using namespace body_kit;

// Follows the six ids stored on the owner to the instances themselves. All six must be alive,
// since a missing one would come back as null and be used.
std::vector<float> ColliderXs(CInstance* owner)
{
    std::vector<float> xs;
    for (int k = 0; k < 6; ++k) xs.push_back(BodyWorld::ById(At(owner, slot::body_collider, k))->x);
    return xs;
}

// A collider is placed on each ninth call, starting with index 1 and wrapping round to 0 last. Six
// colliders therefore take 6 x 9 = 54 calls: call 9 places index 1, call 45 index 5 and call 54
// index 0.
TEST(ColliderRing, NinthCallsPlaceTheNextColliderAndAStillOwnerHasAllSixAfter54)
{
    BodyWorld world;
    CInstance* owner = world.Make(asset::obj_gelShape_2, 250, 120);
    // Where the colliders wait until their first turn.
    const float parked = -2000.0f;
    for (int call = 1; call <= 8; ++call) RunScript(ksl_Script_body2_collision_controller, owner);
    EXPECT_EQ(ColliderXs(owner), std::vector<float>(6, parked));
    RunScript(ksl_Script_body2_collision_controller, owner);
    EXPECT_EQ(ColliderXs(owner), (std::vector<float>{parked, 250, parked, parked, parked, parked}));
    // The call counter starts again after each placement, which is what makes the next one come
    // nine calls later.
    EXPECT_EQ(Var(owner, slot::body_collider_counter), 0.0);
    for (int call = 10; call <= 53; ++call) RunScript(ksl_Script_body2_collision_controller, owner);
    // One call short of the full round, the last collider in the ring is still waiting.
    EXPECT_EQ(ColliderXs(owner)[0], parked);
    RunScript(ksl_Script_body2_collision_controller, owner);
    // The owner never moved, so all six end on the same spot. A moving owner would leave them
    // spread along its path.
    EXPECT_EQ(ColliderXs(owner), std::vector<float>(6, 250));
    EXPECT_EQ(BodyWorld::ById(At(owner, slot::body_collider, 0))->y, 120.0f);
}

TEST(ColliderRing, PlacingAColliderThatIsGoneIsTheRuntimesError)
{
    BodyWorld world;
    event_test::ErrorsReturn errors;
    CInstance* owner = world.Make(asset::obj_gelShape_2, 250, 120);
    CInstance* collider = BodyWorld::ById(At(owner, slot::body_collider, 1));
    // Read before the instance is marked, because the expected error text has to name this id.
    const int32_t missing = collider->id;
    // It has to be index 1, the one the ninth call places. With another collider gone, nine calls
    // would not reach it.
    collider->markedForDestruction = true;
    for (int call = 1; call <= 9; ++call) RunScript(ksl_Script_body2_collision_controller, owner);
    const std::string message = Error_LastText();
    EXPECT_NE(message.find("Unable to find any instance for object index '" + std::to_string(missing) + "'"), std::string::npos)
        << message;
}

// The script runs on the first player's head, yet only the trail of the second player may change.
// Both trails get the same starting data, so any difference comes from whose trail it is.
TEST(ColliderRing, Body2VibrateMovesOnlyLiveSegmentsOfSecondPlayerBodies)
{
    BodyWorld world;
    CInstance* head = world.Make(asset::obj_player, 300, 200);
    CInstance* first = BodyWorld::ById(Var(head, slot::body));
    // Goes from the head to its second player and from there to that one's trail; the create
    // events have set up these links.
    CInstance* second = BodyWorld::ById(Var(BodyWorld::ById(Var(head, slot::player2)), slot::body));
    for (CInstance* body : {first, second}) {
        for (int k = 0; k < 60; ++k) {
            // Segments 0 to 9 are live and the other 50 are not, all at x 50, so any movement
            // shows as a value other than 50.
            Cell_SetElement(*body->GetSlot(slot::active), Element(double(k)), k < 10 ? 1.0 : 0.0);
            Cell_SetElement(*body->GetSlot(slot::body_x), Element(double(k)), 50.0);
        }
    }
    RunScript(ksl_Script_body2_vibrate, head);
    int moved = 0;
    for (int k = 0; k < 60; ++k) {
        EXPECT_EQ(At(first, slot::body_x, k), 50.0);
        if (k >= 10) {
            EXPECT_EQ(At(second, slot::body_x, k), 50.0);
        }
        moved += At(second, slot::body_x, k) != 50.0 ? 1 : 0;
        // Checked for live and dead segments alike: the jitter stays below half a pixel either
        // way.
        EXPECT_LT(std::abs(At(second, slot::body_x, k) - 50.0), 0.5);
    }
    // Nine of the ten live segments are enough, which leaves room for one random offset of exactly
    // zero.
    EXPECT_GE(moved, 9);
    EXPECT_EQ(Var(second, slot::i), 60.0);
}

// Each case after the first changes one condition of the first, so a wrong result points to the
// condition responsible. The 0.9 case shows that a layer still fading in is not enough; active has
// to reach 1.
TEST(ContactDisc, RevealsALayeredWallOnlyWhileItsLayerIsActiveAndItsSubgroupIsNoneOrComplete)
{
    struct Case {
        const char* layerState;
        double active;
        const char* subgroupState;   // null: no subgroup
        bool shown;
    };
    for (const Case& c : {Case{"active", 1, nullptr, true}, Case{"queue", 1, nullptr, false}, Case{"active", 0.9, nullptr, false},
                          Case{"active", 1, "complete", true}, Case{"active", 1, "active", false}}) {
        BodyWorld world;
        CInstance* disc = world.room().Make(asset::obj_body, 0, 0);
        CInstance* wall = world.Make(asset::obj_wallParent_multi, 0, 0);
        // The wall finds its layer by id and reads its state, so a plain wall controller can act
        // as layer, and below as subgroup.
        CInstance* layer = world.Make(asset::obj_wall_controller, 0, 0);
        SetText(layer, slot::state, c.layerState);
        SetVar(wall, slot::layerID, layer->id);
        SetVar(wall, slot::active, c.active);
        // Zero means the wall belongs to no subgroup.
        SetVar(wall, slot::subgroupID, 0);
        if (c.subgroupState) {
            CInstance* subgroup = world.Make(asset::obj_wall_controller, 0, 0);
            SetText(subgroup, slot::state, c.subgroupState);
            SetVar(wall, slot::subgroupID, subgroup->id);
        }
        // Hidden beforehand, so only the handler can have made it visible.
        wall->visible = false;
        // Called directly with the disc as self and the wall as other, so the two need not
        // overlap.
        ksl_Object_obj_body_Collision_214(disc, wall);
        EXPECT_EQ(wall->visible, c.shown) << c.layerState << " " << c.active << " " << (c.subgroupState ? c.subgroupState : "-");
    }
    // It never hides one.
    BodyWorld world;
    CInstance* disc = world.room().Make(asset::obj_body, 0, 0);
    CInstance* wall = world.Make(asset::obj_wallParent_multi, 0, 0);
    // No layer has this id, so the conditions for revealing fail, and the wall must still stay
    // visible.
    SetVar(wall, slot::layerID, 0);
    wall->visible = true;
    ksl_Object_obj_body_Collision_214(disc, wall);
    EXPECT_TRUE(wall->visible);
}

// Follows one power-up from creation to removal, and each stage builds on the state the one before
// it left.
TEST(PowerUp, CollectedInItsFirstStepOncePoweringEveryHeadAndMovingEverySecondBody)
{
    BodyWorld world;
    CInstance* head = world.Make(asset::obj_player, 300, 200);
    CInstance* other = world.Make(asset::obj_player, 100, 100);
    CInstance* powerUp = world.Make(asset::obj_ghostbody_powerup, 320, 220);
    CInstance* ghost = BodyWorld::ById(Var(powerUp, slot::ghostbody));
    ASSERT_NE(ghost, nullptr);
    // The links run both ways: the power-up knows its ghost and the ghost its trail, while each ID
    // points back to the maker.
    EXPECT_EQ(Var(ghost, slot::ID), double(powerUp->id));
    CInstance* ghostTrail = BodyWorld::ById(Var(ghost, slot::body));
    ASSERT_NE(ghostTrail, nullptr);
    EXPECT_EQ(Text(ghostTrail, slot::color), "player2");
    EXPECT_EQ(Var(ghostTrail, slot::ID), double(ghost->id));

    ksl_Object_obj_ghostbody_powerup_Collision_161(powerUp, head);
    EXPECT_EQ(Var(head, slot::player2_powerup), 1.0);
    EXPECT_EQ(Var(other, slot::player2_powerup), 1.0);
    // The second bodies go to the head that touched the power-up, at (300, 200), not to the
    // power-up at (320, 220) or to their own heads.
    for (CInstance* second : world.All(asset::obj_player2)) {
        EXPECT_EQ(second->x, 300.0f);
        EXPECT_EQ(second->y, 200.0f);
    }
    EXPECT_EQ(powerUp->alarm[0], 60);
    // A second touch does nothing.
    powerUp->alarm[0] = 9;
    ksl_Object_obj_ghostbody_powerup_Collision_161(powerUp, head);
    // A handler that ran again would have armed the alarm to 60 once more.
    EXPECT_EQ(powerUp->alarm[0], 9);
    // The pitch rises by 0.02 a step.
    world.Step(powerUp);
    world.Step(powerUp);
    // Two steps of 0.02 reach 1.04, so the pitch starts at 1.
    EXPECT_NEAR(Var(powerUp, slot::pitch), 1.04, 1e-9);
    // The ghost heads for the second body at 12 a step, aiming afresh each step.
    auto placeSecondBodies = [&](float dx, float dy) {
        // Offsets are taken from the ghost's present position, so the expected direction is exact
        // wherever it is. All second bodies share one spot, so it doesn't matter which of them the
        // ghost picks.
        for (CInstance* second : world.All(asset::obj_player2)) {
            second->x = ghost->x + dx;
            second->y = ghost->y + dy;
        }
    };
    placeSecondBodies(100, 0);
    world.Step(ghost);
    EXPECT_EQ(Var(ghost, slot::grabbed), 1.0);
    EXPECT_EQ(ghost->speed, 12.0f);
    EXPECT_NEAR(ghost->direction, 0.0f, 1e-3);
    EXPECT_EQ(ghost->alarm[0], 60);
    // Moved from the right to above the ghost; a direction kept from the grab would still be 0.
    placeSecondBodies(0, -100);
    world.Step(ghost);
    EXPECT_EQ(ghost->speed, 12.0f);
    EXPECT_NEAR(ghost->direction, 90.0f, 1e-3);   // up the screen
    EXPECT_EQ(ghost->alarm[0], 60);               // the alarm is set once, at the grab
    // Its alarm takes the ghost and its trail, then the power-up.
    world.Alarm(powerUp, 0);
    // Destroyed instances are only marked at this point, so the pointers can still be read.
    EXPECT_TRUE(powerUp->markedForDestruction);
    EXPECT_TRUE(ghost->markedForDestruction);
    EXPECT_TRUE(ghostTrail->markedForDestruction);
}

// The state changes only after everything was created under "active". The ghost alone is stepped,
// and grabbed stays 0, so its removal did not depend on a pick-up.
TEST(PowerUp, ALostGameRemovesTheGhostAndItsTrailButLeavesThePowerUp)
{
    BodyWorld world;
    world.Make(asset::obj_player, 300, 200);
    CInstance* powerUp = world.Make(asset::obj_ghostbody_powerup, 320, 220);
    CInstance* ghost = BodyWorld::ById(Var(powerUp, slot::ghostbody));
    CInstance* ghostTrail = BodyWorld::ById(Var(ghost, slot::body));
    SetGlobalText(global::gameState, "dead");
    world.Step(ghost);
    EXPECT_TRUE(ghost->markedForDestruction);
    EXPECT_TRUE(ghostTrail->markedForDestruction);
    EXPECT_FALSE(powerUp->markedForDestruction);
    EXPECT_EQ(Var(powerUp, slot::grabbed), 0.0);
}

}  // namespace

namespace {

// The obj_body2 made here has no active variable, and reading a variable that isn't set would
// raise an error. The draw has to get past it without one.
TEST(PuffObjects, TheSecondPuffsDrawPassesOverTrailCollidersThatHaveNoActive)
{
    BodyWorld world;
    event_test::ErrorsReturn errors;
    world.Make(asset::obj_body2, 100, 100);
    CInstance* puff = world.Make(asset::obj_body2_empty, 0, 0);
    // The handler table lists no draw event for this object, so the handler is called directly.
    ksl_Object_obj_body2_empty_Draw_0(puff, puff);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

}  // namespace
