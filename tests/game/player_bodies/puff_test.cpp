// The single-circle bodies: the set-up and its reset through alarm3, the charge curves of the
// empty body and the second player's blobs step by step, the counter wrap, jitter, the death and
// stun flings with their owners, and the two wall contact scripts without statements.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "body_world.h"
#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/puff_scripts.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace asset = game_object;
using namespace body_kit;

bool Gone(CInstance* instance) { return instance->markedForDestruction; }
// The bound holds per axis and includes its edge, so it is not a limit on the length of the
// velocity: (0.5, 0.5) is within 0.5 although its length is about 0.71.
bool Within(CInstance* instance, double reach)
{
    return std::fabs(instance->hspeed) <= reach && std::fabs(instance->vspeed) <= reach;
}

// Of the values listed, only alarm2 depends on the room speed: two seconds of steps, so 60 at 30
// and 120 at 60. The others must come out the same at both speeds.
TEST(BodyCreate, SetsTheWholeStateInTheRoomSpeedItRunsAt)
{
    for (const int32_t speed : {30, 60}) {
        BodyWorld world(speed);
        CInstance* body = world.Make(asset::obj_body_empty, 40, 50);
        struct Value {
            int32_t slot;
            double expected;
        };
        // An alarm of -1 is idle, and an ID of 0 stands for no owner. Charge starts at 4 and not
        // at 0, so the growth figures in the later tests count from 4.
        for (const Value& v : {Value{slot::charge, 4}, Value{slot::chargeAmount, 1}, Value{slot::negCharge, -2.2},
                               Value{slot::shrink, 0}, Value{slot::shrinkTrigger, 0}, Value{slot::randomDir, 0},
                               Value{slot::dying, 0}, Value{slot::dyingCharge, -2.2}, Value{slot::count, 0},
                               Value{slot::alarm0Time, 8}, Value{slot::alarm0, -1}, Value{slot::alarm2, speed * 2.0},
                               Value{slot::alarm3, -1}, Value{slot::color, 16777215}, Value{slot::player_dead, 0},
                               Value{slot::active, 1}, Value{slot::ID, 0}, Value{slot::alpha, 1}})
            EXPECT_EQ(Var(body, v.slot), v.expected) << "slot " << v.slot << " at " << speed;
    }
}

// The reset restores what the set-up gives but must keep where the body is, whom it belongs to and
// how transparent it is. ID and alpha therefore get values that differ from the defaults 0 and 1;
// otherwise a reset that wiped them would pass unnoticed.
TEST(BodyCreate, AResetThroughAlarm3RestartsTheBodyWhereItIs)
{
    BodyWorld world;
    CInstance* owner = world.Make(asset::obj_turret_parent, 0, 0);
    // An owner with no stun and life left cannot kill the body, so player_dead can come from the
    // game state alone.
    SetVar(owner, slot::stun, 0);
    SetVar(owner, slot::life, 1);
    CInstance* body = world.Make(asset::obj_body_empty, 40, 50);
    SetVar(body, slot::ID, owner->id);
    SetVar(body, slot::alpha, 0.25);
    SetGlobalText(global::gameState, "dead");
    // Six steps in the dead state set player_dead and move charge and count away from their
    // starting values. The two ASSERT lines make sure there is something to undo before the reset
    // is tried.
    for (int step = 0; step < 6; ++step) world.Step(body);
    body->x = 70;
    body->y = 80;
    ASSERT_EQ(Var(body, slot::player_dead), 1.0);
    ASSERT_NE(Var(body, slot::charge), 4.0);
    // These slot alarms hold the count at which they fire, not the time left. After six steps the
    // count is 6, so 7 means the very next step. The reset comes after that step's growth and
    // counting, because charge reads 4 and not 5, and count reads 0 and not 1.
    SetVar(body, slot::alarm3, 7);
    // The game has to be in play again before this step, since the dead state sets player_dead, as
    // the last step of the test shows.
    SetGlobalText(global::gameState, "active");
    world.Step(body);
    EXPECT_EQ(Var(body, slot::charge), 4.0);
    EXPECT_EQ(Var(body, slot::count), 0.0);
    EXPECT_EQ(Var(body, slot::alarm0), -1.0);
    EXPECT_EQ(Var(body, slot::alarm3), -1.0);
    EXPECT_EQ(Var(body, slot::player_dead), 0.0);
    EXPECT_EQ(body->hspeed, 0.0f);
    EXPECT_EQ(body->vspeed, 0.0f);
    EXPECT_EQ(body->x, 70.0f);
    EXPECT_EQ(body->y, 80.0f);
    EXPECT_EQ(Var(body, slot::alpha), 0.25);
    EXPECT_EQ(Var(body, slot::ID), double(owner->id));
    // A later death bursts it again.
    SetGlobalText(global::gameState, "dead");
    world.Step(body);
    EXPECT_EQ(Var(body, slot::player_dead), 1.0);
}

// The charge starts at 4 and gains 1 a step up to 13 after step 9, then loses 1.2 a step: eleven
// losses make 13.2, which leaves -0.2 after step 20. A negative charge is acted on at the start of
// the following step, so the body is still there after step 20.
TEST(EmptyBody, GrowsToThirteenShrinksToMinusPointTwoAndGoesAtTheStartOfStep21)
{
    BodyWorld world;
    CInstance* body = world.Make(asset::obj_body_empty, 40, 50);
    std::vector<double> charges;
    for (int step = 1; step <= 20; ++step) {
        world.Step(body);
        charges.push_back(Var(body, slot::charge));
        if (step == 1) {
            // The end of growth is fixed in the first step as count plus alarm0Time, 1 + 8 = 9,
            // and step 9 is the last one that grows.
            EXPECT_EQ(Var(body, slot::alarm0), 9.0);
        }
    }
    const std::vector<double> expected = {5,   6,   7,   8,   9,   10,  11,  12,  13,  11.8,
                                          10.6, 9.4, 8.2, 7.0, 5.8, 4.6, 3.4, 2.2, 1.0, -0.2};
    for (size_t k = 0; k < expected.size(); ++k) EXPECT_NEAR(charges[k], expected[k], 1e-9) << "after step " << k + 1;
    EXPECT_FALSE(Gone(body));
    EXPECT_EQ(Var(body, slot::dying), 0.0);
    // Its alarms still run in the step it removes itself in.
    SetVar(body, slot::alarm2, 21);
    world.Step(body);
    EXPECT_TRUE(Gone(body));
    EXPECT_EQ(Var(body, slot::active), 0.0);
    EXPECT_EQ(body->x, -200.0f);
    EXPECT_EQ(body->y, -200.0f);
    // The removing step does not shrink the body once more, or the charge would read -1.4. That
    // dying turns 1 comes from alarm2, which was set to the count this step reaches.
    EXPECT_NEAR(Var(body, slot::charge), -0.2, 1e-9);
    EXPECT_EQ(Var(body, slot::dying), 1.0);
}

// Both kinds go back to 100 once the count passes 1000, but at different points of the step, so
// the values a maintainer sees differ by one.
TEST(SingleCircleBodies, TheCounterWrapsBeforeOrAfterItCounts)
{
    struct Case {
        int32_t object;
        double before, after;
    };
    // The empty body checks first: 1001 is over the limit, becomes 100 and is then counted to 101,
    // while 1000 passes the check and becomes 1001. The two blobs count first: 1000 becomes 1001
    // and is put back to 100 in the same step, while 999 stops at 1000.
    for (const Case& c : {Case{asset::obj_body_empty, 1001, 101}, Case{asset::obj_body_empty, 1000, 1001},
                          Case{asset::obj_body22_empty, 1000, 100}, Case{asset::obj_body22_empty, 999, 1000},
                          Case{asset::obj_body2_empty, 1000, 100}}) {
        BodyWorld world;
        CInstance* body = world.Make(c.object, 40, 50);
        SetVar(body, slot::count, c.before);
        world.Step(body);
        EXPECT_EQ(Var(body, slot::count), c.after) << "object " << c.object << " from " << c.before;
    }
}

// Ten bodies of one kind, each stepped once.
std::vector<CInstance*> Bodies(BodyWorld& world, int32_t object, int n = 10)
{
    std::vector<CInstance*> bodies;
    // The bodies are handed back unstepped and on the same spot, so a test can set their slots
    // before the first step. Tests use several because the fling speeds are random and a single
    // body may draw a small one.
    for (int k = 0; k < n; ++k) bodies.push_back(world.Make(object, 40, 50));
    return bodies;
}

TEST(EmptyBody, AJitteringBodysDeathBurstLastsOneStepAndHappensOnce)
{
    BodyWorld world;
    std::vector<CInstance*> bodies = Bodies(world, asset::obj_body_empty);
    SetGlobalText(global::gameState, "dead");
    bool burst = false;
    for (CInstance* body : bodies) {
        // With randomDir set the body jitters, which keeps both speeds within 0.5. Any larger
        // speed after the step must come from the burst.
        SetVar(body, slot::randomDir, 1);
        world.Step(body);
        EXPECT_EQ(Var(body, slot::player_dead), 1.0);
        burst = burst || !Within(body, 0.5);
    }
    EXPECT_TRUE(burst) << "the burst speeds stand after the step it happens in";
    for (CInstance* body : bodies) {
        world.Step(body);
        EXPECT_TRUE(Within(body, 0.5)) << "the next step's jitter replaces them";
    }
    // Not jittering: no second burst.
    for (CInstance* body : bodies) {
        // The game is still dead, so player_dead, already 1, is what holds back a second burst.
        // With the speeds at zero and the jitter off, a new burst would show at once.
        SetVar(body, slot::randomDir, 0);
        body->hspeed = body->vspeed = 0;
        world.Step(body);
        // A step may switch the jitter on by itself, and then nonzero speeds are no sign of a
        // burst, so such a body is passed over.
        if (Var(body, slot::randomDir) == 0) {
            EXPECT_TRUE(body->hspeed == 0 && body->vspeed == 0);
        }
    }
}

// The owner's life decides between the two effects. With life 2 the speeds stay within 2 and
// player_dead stays 0; with life 0 the speeds reach up to 10 and player_dead becomes 1.
TEST(EmptyBody, AStunnedOwnerShakesItWhileAliveAndBurstsItOnceWhenNot)
{
    BodyWorld world;
    CInstance* owner = world.Make(asset::obj_turret_parent, 0, 0);
    SetVar(owner, slot::stun, 1);
    struct Case {
        double life;
        double playerDead;
        double reach;
    };
    for (const Case& c : {Case{2, 0, 2.0}, Case{0, 1, 10.0}}) {
        SetVar(owner, slot::life, c.life);
        std::vector<CInstance*> bodies = Bodies(world, asset::obj_body_empty);
        bool beyondTwo = false;
        for (CInstance* body : bodies) {
            // The set-up leaves ID at 0, so the owner has to be named after the body is made and
            // before its first step.
            SetVar(body, slot::ID, owner->id);
            world.Step(body);
            EXPECT_EQ(Var(body, slot::player_dead), c.playerDead) << "life " << c.life;
            EXPECT_TRUE(Within(body, c.reach));
            beyondTwo = beyondTwo || !Within(body, 2.0);
        }
        // One body may draw a small burst, so the limit of 2 is checked over the whole group: at
        // least one of the ten must pass it when the owner is out of life, and none may while it
        // lives.
        EXPECT_EQ(beyondTwo, c.life < 1) << "life " << c.life;
        if (c.life >= 1) continue;
        // Burst once: later steps leave the burst speeds (unless jitter starts).
        for (CInstance* body : bodies) {
            const float h = body->hspeed;
            world.Step(body);
            if (Var(body, slot::randomDir) == 0) {
            EXPECT_EQ(body->hspeed, h);
        }
        }
    }
}

// In GameMaker a small number used as an instance can also mean an object index, and then stands
// for the first instance of that object. An ID of 0 would so reach an instance of object 0 unless
// it is ruled out first.
TEST(EmptyBody, AnIdOfZeroNamesNoOwner)
{
    BodyWorld world;
    // Object 0's first instance is stunned; a body whose ID is 0 does not follow it.
    CInstance* objectZero = world.Make(0, 0, 0);
    // Stun 1 with life 2 is the state that shakes a body that follows its owner, so a wrong lookup
    // would show up as nonzero speeds.
    SetVar(objectZero, slot::stun, 1);
    SetVar(objectZero, slot::life, 2);
    for (CInstance* body : Bodies(world, asset::obj_body_empty)) {
        world.Step(body);
        if (Var(body, slot::randomDir) == 0) {
            EXPECT_TRUE(body->hspeed == 0 && body->vspeed == 0);
        }
        EXPECT_EQ(Var(body, slot::player_dead), 0.0);
    }
}

// The charge after each of `steps` steps.
std::vector<double> Trace(BodyWorld& world, CInstance* body, int steps)
{
    // Index k holds the charge after step k + 1, so charges[15] belongs to step 16.
    std::vector<double> charges;
    for (int step = 0; step < steps; ++step) {
        world.Step(body);
        charges.push_back(Var(body, slot::charge));
    }
    return charges;
}

// Growth is 0.5 a step for 16 steps, 4 + 8 = 12, and shrinking takes 0.6 a step: twenty losses
// bring it to about 0 after step 36. The next step notices this and parks the blob.
TEST(SecondBlob, FreshBody2GrowsToTwelveAndIsParkedAtStep37)
{
    BodyWorld world;
    CInstance* blob = world.Make(asset::obj_body2_empty, 40, 50);
    const std::vector<double> charges = Trace(world, blob, 36);
    EXPECT_DOUBLE_EQ(charges[0], 4.5);
    EXPECT_NEAR(charges[15], 12.0, 1e-9);
    // Read twenty steps after growth ended, alarm0 still holds 16, which shows that it is a fixed
    // count and does not run down.
    EXPECT_EQ(Var(blob, slot::alarm0), 16.0);
    EXPECT_NEAR(charges[16], 11.4, 1e-9);
    EXPECT_NEAR(charges[34], 0.6, 1e-9);
    EXPECT_NEAR(charges[35], 0.0, 1e-9);
    EXPECT_EQ(blob->x, 40.0f);
    world.Step(blob);
    EXPECT_EQ(blob->x, -200.0f);
    EXPECT_EQ(blob->y, -200.0f);
    EXPECT_EQ(Var(blob, slot::active), 0.0);
    // This kind is parked off the field and made inactive but not destroyed, so it goes on being
    // stepped.
    EXPECT_FALSE(Gone(blob));
    // Out of play it only counts.
    const double charge = Var(blob, slot::charge);
    world.Step(blob);
    // The step that parked the blob counted too: 36 + 1 + 1 = 38.
    EXPECT_EQ(Var(blob, slot::count), 38.0);
    EXPECT_EQ(Var(blob, slot::charge), charge);
}

// Step 1 still grows by 0.5, to 4.5. From step 2 on the stun raises growth to 0.7, so step 16 ends
// at 4.5 + 15 x 0.7 = 15. Shrinking then takes 0.4 and not 0.6: 37 losses leave 0.2 after step 53,
// and one more gives -0.2.
TEST(SecondBlob, StunnedInStepOneBody2GrowsFasterAndIsParkedAtStep55)
{
    BodyWorld world;
    CInstance* second = world.Make(asset::obj_player2, 0, 0);
    SetVar(second, slot::stun, 1);
    CInstance* blob = world.Make(asset::obj_body2_empty, 40, 50);
    const std::vector<double> charges = Trace(world, blob, 54);
    EXPECT_EQ(Var(blob, slot::stun), 1.0);
    // This is the instance's built-in alarm array, separate from the alarm slots the other checks
    // read.
    EXPECT_EQ(blob->alarm[4], 60);
    EXPECT_NEAR(charges[1], 5.2, 1e-9);
    EXPECT_NEAR(charges[15], 15.0, 1e-9);
    EXPECT_NEAR(charges[52], 0.2, 1e-9);
    EXPECT_NEAR(charges[53], -0.2, 1e-9);
    EXPECT_EQ(Var(blob, slot::active), 1.0);
    world.Step(blob);
    EXPECT_EQ(Var(blob, slot::active), 0.0);
    EXPECT_EQ(blob->x, -200.0f);
    EXPECT_FALSE(Gone(blob));
}

// Unlike body2, this kind is destroyed when its charge is spent, and the stun leaves its curve
// alone: it goes in step 37, the same step in which an unstunned body2 is parked.
TEST(SecondBlob, Body22IsDestroyedWhenSpentAndItsAlarm4ClearsTheStun)
{
    BodyWorld world;
    CInstance* second = world.Make(asset::obj_player2, 0, 0);
    SetVar(second, slot::stun, 1);
    CInstance* blob = world.Make(asset::obj_body22_empty, 40, 50);
    world.Step(blob);
    EXPECT_EQ(Var(blob, slot::stun), 1.0);
    EXPECT_EQ(blob->alarm[4], 60);
    world.Alarm(blob, 4);
    EXPECT_EQ(Var(blob, slot::stun), 0.0);
    // The second player's stun has to end as well, since a stunned second player would stun the
    // blob again in the next step, as it did in the first.
    SetVar(second, slot::stun, 0);
    // No growth bonus: 0.5 a step.
    world.Step(blob);
    // From 4 by way of 4.5 to 5.0; with the bonus that body2 gets, this would be 5.2.
    EXPECT_NEAR(Var(blob, slot::charge), 5.0, 1e-9);
    for (int step = 3; step <= 36 && !Gone(blob); ++step) world.Step(blob);
    EXPECT_FALSE(Gone(blob));
    world.Step(blob);
    EXPECT_TRUE(Gone(blob));
    EXPECT_EQ(blob->x, -200.0f);
    EXPECT_EQ(Var(blob, slot::active), 0.0);
}

// The jitter overwrites the speeds, so the order shows in what is left after the step. In body2
// the jitter runs last and hides the burst; in body22 the burst runs last and stands.
TEST(SecondBlob, TheStunFlingComesBeforeTheJitterInBody2AndLastInBody22)
{
    struct Case {
        int32_t object;
        bool burstStands;
    };
    for (const Case& c : {Case{asset::obj_body2_empty, false}, Case{asset::obj_body22_empty, true}}) {
        BodyWorld world;
        CInstance* second = world.Make(asset::obj_player2, 0, 0);
        SetVar(second, slot::stun, 1);
        bool burst = false;
        for (CInstance* blob : Bodies(world, c.object)) {
            SetVar(blob, slot::randomDir, 1);
            world.Step(blob);
            // The stun flag shows that the fling took place in both kinds, even where its speeds
            // no longer do.
            EXPECT_EQ(Var(blob, slot::stun), 1.0);
            burst = burst || !Within(blob, 0.5);
        }
        EXPECT_EQ(burst, c.burstStands) << "object " << c.object;
    }
}

TEST(SecondBlob, WithNoSecondPlayerNothingIsFlungByAStun)
{
    BodyWorld world;
    for (int32_t object : {asset::obj_body2_empty, asset::obj_body22_empty}) {
        CInstance* blob = world.Make(object, 40, 50);
        world.Step(blob);
        EXPECT_EQ(Var(blob, slot::stun), 0.0);
        EXPECT_LE(blob->alarm[4], 0);
    }
}

TEST(SecondBlob, TheArtSetUpKeepsSpeedsAndStun)
{
    BodyWorld world;
    CInstance* blob = world.Make(asset::obj_body2_empty, 40, 50);
    // After 20 steps the blob is past its growth, which ends with step 16, so charge, count and
    // shrink all differ from the values the set-up must bring back.
    for (int step = 0; step < 20; ++step) world.Step(blob);
    blob->hspeed = 3;
    blob->vspeed = -2;
    SetVar(blob, slot::stun, 1);
    RunScript(ksl_Script_body2_art_create, blob);
    EXPECT_EQ(blob->hspeed, 3.0f);
    EXPECT_EQ(blob->vspeed, -2.0f);
    EXPECT_EQ(Var(blob, slot::stun), 1.0);
    EXPECT_EQ(Var(blob, slot::charge), 4.0);
    EXPECT_EQ(Var(blob, slot::count), 0.0);
    EXPECT_EQ(Var(blob, slot::shrink), 0.0);
    // The plain set-up stops it and clears the stun.
    RunScript(ksl_Script_body2_create, blob);
    EXPECT_EQ(blob->hspeed, 0.0f);
    EXPECT_EQ(Var(blob, slot::stun), 0.0);
}

// The 42 and the 7 are arbitrary marks: a script that wrote to its result or to its argument would
// change one of them.
TEST(BodyWallContactScripts, ChangeNothingAndLeaveTheResultAsItCame)
{
    BodyWorld world;
    CInstance* body = world.Make(asset::obj_body_empty, 40, 50);
    for (auto script : {player_bodies::body_collision_wallParent_layers, player_bodies::body_collision_wallParent_multi}) {
        ScriptValue result = ScriptValue::MakeReal(42);
        ScriptValue argument = ScriptValue::MakeReal(7);
        ScriptValue* arguments[] = {&argument};
        script(body, body, result, 1, arguments);
        EXPECT_EQ(Cell_Real(result), 42.0);
        EXPECT_EQ(Cell_Real(argument), 7.0);
        EXPECT_EQ(Var(body, slot::charge), 4.0);
        EXPECT_EQ(body->x, 40.0f);
    }
}

}  // namespace
