// The rescue pick-up and the shape circling beside it: never collected without a head to revive
// or in its first ten seconds, a collection that revives the head once, the second body given
// back two steps later, the countdown, the rising pitch, and the art trail of the shape.
#include <gtest/gtest.h>

#include <string>

#include "body_world.h"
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

// The pointers belong to the world that made the instances, so a Rescue must not outlive it.
struct Rescue {
    CInstance* pickUp;
    CInstance* collector;   // the head in play that touches it
    CInstance* revived;     // the head taken out of play, the pick-up's ID
};

// A pick-up at (300, 200) for a second head taken out of play; the first head touches it.
Rescue MakeRescue(BodyWorld& world, double collectorPowered)
{
    // The collector is made first and stays in play, while the other head is stunned, without life
    // and deactivated. Stun and life are set before the deactivation, so a revival has three
    // separate things to undo.
    CInstance* collector = world.Make(asset::obj_player, 300, 200);
    SetVar(collector, slot::player2_powerup, collectorPowered);
    CInstance* revived = world.Make(asset::obj_player, 420, 260);
    SetVar(revived, slot::stun, 1);
    SetVar(revived, slot::life, 0);
    Game_Call(revived, revived, game_function::instance_deactivate_object, revived->id);
    CInstance* pickUp = world.Make(asset::obj_gelshape_rescue, 300, 200);
    // The pick-up finds the head to revive through this id, and 0 means there is none.
    SetVar(pickUp, slot::ID, revived->id);
    return {pickUp, collector, revived};
}

// The collision event is called directly with the pick-up as self and the head as other. Each call
// is exactly one touch, whatever the positions are.
void Touch(const Rescue& r) { ksl_Object_obj_gelshape_rescue_Collision_161(r.pickUp, r.collector); }

// The wait is kept twice: as 600 steps in alarm 2, which is ten seconds at 60 steps a second, and
// as the 10 in time_until_spawn. Alarm 2 is what makes the pick-up collectable.
TEST(Rescue, IsSetUpWaitingWithItsShapeAndBecomesCollectableTenSecondsOn)
{
    BodyWorld world;
    CInstance* pickUp = world.Make(asset::obj_gelshape_rescue, 300, 200);
    EXPECT_EQ(pickUp->alarm[2], 600);
    EXPECT_EQ(Var(pickUp, slot::active), 0.0);
    EXPECT_EQ(Var(pickUp, slot::pitch), 1.0);
    EXPECT_EQ(Var(pickUp, slot::time_until_spawn), 10.0);
    // The instances form a chain: the pick-up names its shape, the shape names the pick-up in ID
    // and its own trail in body. Each link is checked before the next is followed.
    CInstance* shape = BodyWorld::ById(Var(pickUp, slot::gelshape));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->objectIndex, asset::obj_gelshape_animation);
    EXPECT_EQ(Var(shape, slot::ID), double(pickUp->id));
    CInstance* trail = BodyWorld::ById(Var(shape, slot::body));
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->objectIndex, asset::obj_body_emptiness);
    EXPECT_EQ(Text(trail, slot::color), "player1") << "the trail keeps its own defaults";
    world.Alarm(pickUp, 2);
    EXPECT_EQ(Var(pickUp, slot::active), 1.0);
}

// Each case leaves out one of the two conditions and meets the other, so neither can stand in for
// the other.
TEST(Rescue, NothingHappensWithoutAHeadToReviveOrBeforeItIsCollectable)
{
    struct Case {
        bool withId;
        bool active;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        BodyWorld world;
        const Rescue r = MakeRescue(world, 1);
        if (!c.withId) SetVar(r.pickUp, slot::ID, 0);
        if (c.active) world.Alarm(r.pickUp, 2);
        Touch(r);
        const std::string shown = c.withId ? "in its first ten seconds" : "with ID 0";
        EXPECT_EQ(Var(r.pickUp, slot::grabbed), 0.0) << shown;
        EXPECT_EQ(Var(r.revived, slot::life), 0.0) << shown;
        EXPECT_TRUE(r.revived->deactivated) << shown;
        // The shape that is still there and the idle alarm 0 show that the touch did not even
        // begin a collection.
        EXPECT_EQ(world.Count(asset::obj_gelshape_animation), 1) << shown;
        EXPECT_EQ(r.pickUp->alarm[0], -1) << shown;
    }
}

// The collector's power-up changes one thing here: with it alarm 1 is set to 2, which later hands
// over the second body; without it that alarm stays idle at -1. The revival itself is the same in
// both cases.
TEST(Rescue, ACollectionRevivesTheHeadOnceAndGoesASecondLater)
{
    for (const double powered : {1.0, 0.0}) {
        BodyWorld world;
        const Rescue r = MakeRescue(world, powered);
        world.Alarm(r.pickUp, 2);
        // The size is taken before the touch, so the check is for one more life and does not
        // depend on how many the list starts with.
        const size_t lives = BodyWorld::List(Global(global::coop_lives)).size();
        Touch(r);
        EXPECT_FALSE(r.revived->deactivated);
        EXPECT_EQ(Var(r.revived, slot::stun), 0.0);
        EXPECT_EQ(Var(r.revived, slot::life), 1.0);
        EXPECT_EQ(Var(r.revived, slot::invulnerability), 1.0);
        EXPECT_EQ(r.revived->alarm[3], 51);
        EXPECT_EQ(BodyWorld::List(Global(global::coop_lives)).size(), lives + 1);
        EXPECT_EQ(Var(r.pickUp, slot::grabbed), 1.0);
        EXPECT_EQ(r.pickUp->alarm[0], 60);
        EXPECT_EQ(r.pickUp->alarm[1], powered == 1 ? 2 : -1) << powered;
        EXPECT_EQ(world.Count(asset::obj_gelshape_animation), 0) << "its shape goes at once";
        // A second touch does nothing.
        Touch(r);
        EXPECT_EQ(Var(r.revived, slot::life), 1.0);
        EXPECT_EQ(BodyWorld::List(Global(global::coop_lives)).size(), lives + 1);
        // Sixty steps are set for this alarm; the test fires it directly instead of waiting. Until
        // then the pick-up has to stay, because alarm 1 still needs it.
        world.Alarm(r.pickUp, 0);
        EXPECT_TRUE(r.pickUp->markedForDestruction);
    }
}

TEST(Rescue, TwoStepsOnTheRevivedHeadGetsItsSecondBodyBack)
{
    BodyWorld world;
    const Rescue r = MakeRescue(world, 1);
    world.Alarm(r.pickUp, 2);
    Touch(r);
    CInstance* firstSecond = BodyWorld::ById(Var(r.collector, slot::player2));
    // Both second bodies are looked up before the alarm runs, so the checks follow the same two
    // instances whatever the alarm links anew.
    CInstance* revivedSecond = BodyWorld::ById(Var(r.revived, slot::player2));
    SetVar(firstSecond, slot::stun, 1);
    // Stunned and free is the opposite of what the alarm has to leave behind, so both changes can
    // be seen.
    SetText(firstSecond, slot::state, "free");
    world.Alarm(r.pickUp, 1);
    EXPECT_EQ(Var(revivedSecond, slot::player), double(r.revived->id));
    EXPECT_EQ(Var(r.revived, slot::player2_powerup), 1.0) << "every head is powered";
    // The first head's second body is put on the revived head and attached.
    EXPECT_EQ(firstSecond->x, 420.0f);
    EXPECT_EQ(firstSecond->y, 260.0f);
    EXPECT_EQ(Var(firstSecond, slot::stun), 0.0);
    EXPECT_EQ(Text(firstSecond, slot::state), "touchingPlayer");
}

// The head can disappear in the two steps between the touch and alarm 1. The alarm then has to
// leave the collector's second body where it is, still attached.
TEST(Rescue, ARevivedHeadThatIsGoneLeavesNoSecondBodyMoved)
{
    BodyWorld world;
    const Rescue r = MakeRescue(world, 1);
    world.Alarm(r.pickUp, 2);
    Touch(r);
    CInstance* firstSecond = BodyWorld::ById(Var(r.collector, slot::player2));
    const float x = firstSecond->x;
    r.revived->markedForDestruction = true;
    world.Alarm(r.pickUp, 1);
    EXPECT_EQ(firstSecond->x, x);
    EXPECT_EQ(Text(firstSecond, slot::state), "touchingPlayer");
}

// The countdown drops on the 60th step and not before. It goes on through the collection: 120
// steps in all take two seconds off, 10 to 8. The pitch rises by 0.02 a step from the collection
// on, so 60 steps give 1 + 1.2 = 2.2.
TEST(Rescue, TheCountdownFallsEverySecondAndThePitchRisesOnceCollected)
{
    BodyWorld world;
    const Rescue r = MakeRescue(world, 0);
    for (int step = 0; step < 59; ++step) world.Step(r.pickUp);
    EXPECT_EQ(Var(r.pickUp, slot::time_until_spawn), 10.0);
    world.Step(r.pickUp);
    EXPECT_EQ(Var(r.pickUp, slot::time_until_spawn), 9.0);
    EXPECT_EQ(Var(r.pickUp, slot::pitch), 1.0) << "no pitch change before a collection";
    world.Alarm(r.pickUp, 2);
    Touch(r);
    for (int step = 0; step < 60; ++step) world.Step(r.pickUp);
    EXPECT_NEAR(Var(r.pickUp, slot::pitch), 1.0 + 0.02 * 60, 1e-9);
    EXPECT_EQ(Var(r.pickUp, slot::time_until_spawn), 8.0);
}

TEST(RescueShape, LeavesOneArtBodyOfChargeFourAStepAndGoesWhenTheGameIsLost)
{
    BodyWorld world;
    CInstance* pickUp = world.Make(asset::obj_gelshape_rescue, 300, 200);
    CInstance* shape = BodyWorld::ById(Var(pickUp, slot::gelshape));
    for (int step = 1; step <= 3; ++step) {
        world.Step(shape);
        // The count equals the step number, so each step adds one art body and the earlier ones
        // remain. The slot body1 names the newest.
        EXPECT_EQ(world.Count(asset::obj_body_art), step);
        CInstance* art = BodyWorld::ById(Var(shape, slot::body1));
        ASSERT_NE(art, nullptr);
        EXPECT_EQ(Var(art, slot::charge), 4.0);
        EXPECT_EQ(art->x, shape->x);
    }
    // Collected (its pick-up grabbed): it stops, once.
    SetVar(pickUp, slot::grabbed, 1);
    // The flag was set by hand because a real touch removes the shape at once, and its own
    // reaction could then not be seen. It copies the flag from its pick-up but stays until the
    // game is lost.
    world.Step(shape);
    EXPECT_EQ(Var(shape, slot::grabbed), 1.0);
    EXPECT_FALSE(shape->markedForDestruction);
    SetGlobalText(global::gameState, "dead");
    world.Step(shape);
    EXPECT_TRUE(shape->markedForDestruction);
}

}  // namespace
