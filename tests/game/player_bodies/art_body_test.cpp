// The art bodies frame by frame (the alarm pass, then the step): obj_body_art's and
// obj_body2_art's charge curves, the order of a shrinking step's additions, the gamepad flings,
// the scatter of a lost game, and obj_gelShape2_body's double step, stun scatter, reset and draw.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "body_world.h"
#include "core/error_report.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "graphics/draw_state.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace asset = game_object;
using namespace body_kit;

// The draw colour without its alpha, and the draw alpha to a byte's precision.
double DrawColour() { return double(Draw_GetColour() & 0xFFFFFFu); }
// 0.3 is 76.5 steps of 1/255, so a stored byte of 76 or 77 is half a step off and still passes,
// while the values these tests tell apart, 0.3 and 1, are far beyond the tolerance.
bool AlphaIs(float alpha) { return std::fabs(Draw_GetAlpha() - alpha) < 1.0f / 255.0f; }

// One frame of an art body: the alarm pass, then its step.
void Frame(BodyWorld& world, CInstance* art)
{
    // Alarms come first, so what an alarm changes is already in force in the same frame's step.
    // With the two swapped, the change would reach the charge one step later.
    world.Alarms();
    world.Step(art);
}

// The charge starts at 4 and gains 0.5 a step up to 11.5 after step 15. From step 16 on, negCharge
// of -1.1 is added as well, a net -0.6 a step: 11.5 - 19 * 0.6 = 0.1 after step 34 and -0.5 after
// step 35. A step that finds the charge below 0.1 destroys the body, hence step 36.
TEST(ArtBody, GrowsShrinksPastZeroAndIsDestroyedInStep36)
{
    BodyWorld world;
    CInstance* art = world.Make(asset::obj_body_art, 40, 50);
    EXPECT_EQ(Var(art, slot::color), Global(global::first_colour + palette::player2Color)) << "the second body's colour";
    EXPECT_EQ(art->alarm[2], 120);
    std::vector<double> charges;
    for (int step = 1; step <= 35; ++step) {
        Frame(world, art);
        charges.push_back(Var(art, slot::charge));
    }
    for (int step = 1; step <= 15; ++step) EXPECT_NEAR(charges[step - 1], 4 + 0.5 * step, 1e-9) << "step " << step;
    EXPECT_NEAR(charges[15], 10.9, 1e-9);
    // Compared exactly on purpose. The rounding left by the additions keeps the value just above
    // the limit; a sum ending at 0.0999... would bring the end one step forward.
    EXPECT_EQ(charges[33], 0.10000000000000364) << "not below 0.1, so step 35 still runs";
    EXPECT_NEAR(charges[34], -0.5, 1e-9);
    EXPECT_FALSE(art->markedForDestruction);
    Frame(world, art);
    EXPECT_TRUE(art->markedForDestruction);
    EXPECT_EQ(Var(art, slot::active), 0.0);
    // This body is also switched off and moved out to x = -200 as it goes, unlike
    // obj_gelShape2_body, which is destroyed in place.
    EXPECT_EQ(art->x, -200.0f);
    EXPECT_EQ(Var(art, slot::dying), 0.0) << "alarm 2 never fires";
}

TEST(ArtBody, TheFasterArtBodyReachesTwelveAfterStep8AndGoesInStep19)
{
    BodyWorld world;
    CInstance* art = world.Make(asset::obj_body2_art, 40, 50);
    EXPECT_EQ(Var(art, slot::alpha), 1.0);
    std::vector<double> charges;
    for (int step = 1; step <= 18; ++step) {
        Frame(world, art);
        charges.push_back(Var(art, slot::charge));
    }
    // Index 7 is step 8. From 12 the charge loses 1.2 a step, so the ten steps from 9 to 18 bring
    // it to 0, and step 19 finds it below the limit.
    EXPECT_NEAR(charges[7], 12.0, 1e-9);
    EXPECT_NEAR(charges[8], 10.8, 1e-9);
    EXPECT_NEAR(charges[9], 9.6, 1e-9);
    EXPECT_NEAR(charges[17], 0.0, 1e-9);
    EXPECT_FALSE(art->markedForDestruction);
    Frame(world, art);
    EXPECT_TRUE(art->markedForDestruction);
}

TEST(ArtBody, AShrinkingStepAddsNegChargeThenChargeAmountThenDyingCharge)
{
    BodyWorld world;
    for (int32_t object : {asset::obj_body_art, asset::obj_body2_art}) {
        CInstance* art = world.Make(object, 40, 50);
        // One ordinary step runs first, and only then are the values replaced, so the step under
        // test is not the instance's first.
        world.Step(art);
        SetVar(art, slot::charge, 0.3);
        SetVar(art, slot::shrink, 1);
        SetVar(art, slot::dying, 1);
        SetVar(art, slot::negCharge, -0.6);
        SetVar(art, slot::chargeAmount, 0.5);
        SetVar(art, slot::dyingCharge, -0.1);
        world.Step(art);
        // Other orders of the same three additions end elsewhere (0.0999..., 0.10000000000000009).
        EXPECT_EQ(Var(art, slot::charge), ((0.3 + -0.6) + 0.5) + -0.1) << "object " << object;
        EXPECT_EQ(art->alarm[1], object == asset::obj_body_art ? 5 : 3) << "re-armed by the shrinking step";
    }
}

TEST(ArtBody, TheShoulderReleaseFlingsAlongTheStickTheFaceButtonAgainstItAndThePressWins)
{
    struct Case {
        bool release, press;
        double sign;   // of the speeds, with the stick right and down
    };
    // With both inputs in the same step the expected sign is -1, that of the face button alone:
    // the press overrides the release instead of adding to it.
    for (const Case& c : {Case{true, false, 1}, Case{false, true, -1}, Case{true, true, -1}, Case{false, false, 0}}) {
        BodyWorld world;
        std::vector<CInstance*> arts;
        // The strength of a fling is random, so five bodies are tried and only its sign and upper
        // limit are checked. The limits follow the stick: below 10 for a full 1 across, below 5
        // for 0.5 down.
        for (int k = 0; k < 5; ++k) arts.push_back(world.Make(asset::obj_body_art, 40, 50));
        // SetPad is called twice to give the pad a past and a present. The shoulder button is held
        // in the first state and up in the second, which reads as a release; the face button is up
        // and then down, which reads as a press.
        Pad before;
        before.lh = 1;
        before.lv = 0.5;
        before.shoulderLB = c.release;
        world.SetPad(0, before);
        Pad now;
        now.lh = 1;
        now.lv = 0.5;
        now.face2 = c.press;
        world.SetPad(0, now);
        for (CInstance* art : arts) {
            SetVar(art, slot::count, 30);
            world.Step(art);
            const std::string shown = std::string(c.release ? "release " : "") + (c.press ? "press" : "");
            EXPECT_GE(art->hspeed * c.sign, 0.0f) << shown;
            EXPECT_LT(std::fabs(art->hspeed), 10.0f) << shown;
            EXPECT_GE(art->vspeed * c.sign, 0.0f) << shown;
            EXPECT_LT(std::fabs(art->vspeed), 5.0f) << shown;
            EXPECT_EQ(Var(art, slot::bulletMode), c.sign != 0 ? 1.0 : 0.0) << shown;
            // The count goes from 30 to 31 in a normal step and after a release; a press sets it
            // back to 0.
            EXPECT_EQ(Var(art, slot::count), c.press ? 0.0 : 31.0) << shown;
            // With sign 0 the products above are 0 for whatever speed, so the absence of a fling
            // needs this check of its own.
            if (c.sign == 0) {
                EXPECT_EQ(art->hspeed, 0.0f);
            }
        }
    }
}

TEST(ArtBody, WithoutAGamepadNothingFlings)
{
    BodyWorld world;
    CInstance* art = world.Make(asset::obj_body_art, 40, 50);
    world.Step(art);
    EXPECT_EQ(art->hspeed, 0.0f);
    EXPECT_EQ(art->vspeed, 0.0f);
    EXPECT_EQ(Var(art, slot::bulletMode), 0.0);
}

TEST(ArtBody, ALostGameScattersEachDiscOnce)
{
    BodyWorld world;
    SetGlobalText(global::gameState, "dead");
    bool scattered = false;
    // A random scatter can happen to be tiny, so it is enough that one of ten discs moves clearly.
    // player_dead must be 1 on each of them: it is the latch that keeps the second step from
    // scattering again.
    for (int k = 0; k < 10; ++k) {
        CInstance* art = world.Make(asset::obj_body_art, 40, 50);
        world.Step(art);
        EXPECT_EQ(Var(art, slot::player_dead), 1.0);
        scattered = scattered || std::fabs(art->hspeed) > 0.5f || std::fabs(art->vspeed) > 0.5f;
        // Clearing the speeds lets a second scatter show up as a value other than 0.
        art->hspeed = art->vspeed = 0;
        SetVar(art, slot::randomDir, 0);
        world.Step(art);
        EXPECT_EQ(art->hspeed, 0.0f) << "no second scatter";
    }
    EXPECT_TRUE(scattered);
}

TEST(GelShape2Body, StepsTwiceAFrameExceptAt120StepsASecond)
{
    // One frame is a begin step followed by a step. Further down, Step alone advances the disc by
    // one, so it is the begin step that adds the second count at 30 and 60.
    for (const int32_t speed : {30, 60, 120}) {
        BodyWorld world(speed);
        CInstance* disc = world.Make(asset::obj_gelShape2_body, 40, 50);
        world.BeginStep(disc);
        world.Step(disc);
        EXPECT_EQ(Var(disc, slot::count), speed == 120 ? 1.0 : 2.0) << speed;
    }
}

TEST(GelShape2Body, FollowsTheArtCurveInStepsAndScattersOnceForAStun)
{
    BodyWorld world;
    CInstance* disc = world.Make(asset::obj_gelShape2_body, 40, 50);
    EXPECT_EQ(Var(disc, slot::color), Global(global::first_colour + palette::player3Color)) << "the hard body's colour";
    std::vector<double> charges;
    // No alarm pass runs here, yet the charge turns at step 16 as it does for obj_body_art: this
    // disc keeps its timer in the variable alarm0 and handles it within its step.
    for (int step = 1; step <= 35; ++step) {
        world.Step(disc);
        charges.push_back(Var(disc, slot::charge));
    }
    EXPECT_EQ(Var(disc, slot::alarm0), 16.0);
    EXPECT_NEAR(charges[14], 11.5, 1e-9);
    EXPECT_NEAR(charges[15], 10.9, 1e-9);
    EXPECT_NEAR(charges[34], -0.5, 1e-9);
    EXPECT_FALSE(disc->markedForDestruction);
    world.Step(disc);
    EXPECT_TRUE(disc->markedForDestruction);
    EXPECT_EQ(disc->x, 40.0f) << "destroyed where it is";
    EXPECT_EQ(Var(disc, slot::active), 1.0);

    CInstance* stunned = world.Make(asset::obj_gelShape2_body, 40, 50);
    SetVar(stunned, slot::stun, 1);
    world.Step(stunned);
    // stun_lock is set by the scatter and blocks the next one, although stun itself is still 1.
    EXPECT_EQ(Var(stunned, slot::stun_lock), 1.0);
    stunned->hspeed = stunned->vspeed = 0;
    SetVar(stunned, slot::randomDir, 0);
    world.Step(stunned);
    EXPECT_EQ(stunned->hspeed, 0.0f) << "scattered once";
}

TEST(GelShape2Body, Alarm3ResetsTheListedValuesAndKeepsChargeStunLockAndPlace)
{
    BodyWorld world;
    CInstance* disc = world.Make(asset::obj_gelShape2_body, 40, 50);
    SetVar(disc, slot::stun, 1);
    SetGlobalText(global::gameState, "dead");
    // Twenty steps go past the turn at 16 in a lost game with a stun, so count, shrink,
    // player_dead and stun_lock have all left their starting values and a reset of each can be
    // seen.
    for (int step = 0; step < 20; ++step) world.Step(disc);
    world.Alarm(disc, 1);
    // These two are the ground for the checks below: alarm 1 has switched the disc off and moved
    // it away, and alarm 3 must undo the first but not the second.
    ASSERT_EQ(disc->x, -200.0f);
    ASSERT_EQ(Var(disc, slot::active), 0.0);
    const double charge = Var(disc, slot::charge);
    // A value the disc would not reach by itself, so any write to alarm0 by alarm 3 would show.
    SetVar(disc, slot::alarm0, 99);
    world.Alarm(disc, 3);
    EXPECT_EQ(Var(disc, slot::active), 1.0);
    EXPECT_EQ(Var(disc, slot::count), 0.0);
    EXPECT_EQ(Var(disc, slot::shrink), 0.0);
    EXPECT_EQ(Var(disc, slot::shrinkTrigger), 0.0);
    EXPECT_EQ(Var(disc, slot::player_dead), 0.0);
    // 16777215 is 0xFFFFFF, white, and not the hard body's colour given at creation.
    EXPECT_EQ(Var(disc, slot::color), 16777215.0);
    EXPECT_EQ(Var(disc, slot::charge), charge);
    EXPECT_EQ(Var(disc, slot::stun_lock), 1.0);
    EXPECT_EQ(Var(disc, slot::alarm0), 99.0);
    EXPECT_EQ(disc->x, -200.0f);
    EXPECT_EQ(disc->hspeed, 0.0f);
    EXPECT_EQ(disc->alarm[2], 120);
    // Lost game scatters it again; the stun does not.
    world.Step(disc);
    // player_dead was cleared by the reset while the game is still lost, so the latch is set
    // afresh. stun_lock was kept, so the stun stays spent.
    EXPECT_EQ(Var(disc, slot::player_dead), 1.0);
    EXPECT_EQ(Var(disc, slot::alarm0), 16.0) << "armed anew from count 1";
}

// The draw event also changes the charge values. In a lost game negCharge becomes -0.6 for both
// kinds; against a growth of 0.5, obj_body_art then loses 0.1 a step instead of 0.6.
TEST(ArtDraw, ALostGameSlowsTheDiscsShrinkingAndTheDiscIsDrawnOpaqueInItsColour)
{
    BodyWorld world;
    for (int32_t object : {asset::obj_body_art, asset::obj_body2_art}) {
        CInstance* art = world.Make(object, 40, 50);
        // Unlikely starting values, so an opaque alpha and the disc's colour can only come from
        // the draw itself.
        Draw_SetAlpha(0.3f);
        Draw_SetColour(123);
        world.Draw(art);
        EXPECT_EQ(Var(art, slot::negCharge), object == asset::obj_body_art ? -1.1 : -2.2) << "not while active";
        EXPECT_TRUE(AlphaIs(1.0f));
        EXPECT_EQ(DrawColour(), Var(art, slot::color));
        SetGlobalText(global::gameState, "dead");
        world.Draw(art);
        EXPECT_EQ(Var(art, slot::negCharge), -0.6);
        EXPECT_EQ(Var(art, slot::dyingCharge), -0.1);
        SetGlobalText(global::gameState, "active");
    }
}

TEST(GelShape2Draw, AnInactiveDiscIsNeitherDrawnNorChangedEvenInALostGame)
{
    BodyWorld world;
    event_test::ErrorsReturn errors;
    CInstance* disc = world.Make(asset::obj_gelShape2_body, 40, 50);
    // 0.9 would pass as true in a plain condition, so this shows that active has to equal 1 for
    // the draw to do anything.
    SetVar(disc, slot::active, 0.9);
    SetGlobalText(global::gameState, "dead");
    Draw_SetAlpha(0.3f);
    Draw_SetColour(123);
    world.Draw(disc);
    EXPECT_EQ(Var(disc, slot::negCharge), -1.1);
    EXPECT_EQ(Var(disc, slot::dyingCharge), -1.1);
    EXPECT_TRUE(AlphaIs(0.3f));
    EXPECT_EQ(DrawColour(), 123.0);
    // The same disc with active at exactly 1 takes on the lost game's values and its colour, so
    // active alone held it back above.
    SetVar(disc, slot::active, 1);
    world.Draw(disc);
    EXPECT_EQ(Var(disc, slot::negCharge), -0.6);
    EXPECT_EQ(DrawColour(), Var(disc, slot::color));
}

TEST(GelShape2Draw, WithoutAHeadItsDrawReportsTheComparisonAndStillDrawsOpaque)
{
    BodyWorld world;
    event_test::ErrorsReturn errors;
    CInstance* disc = world.Make(asset::obj_gelShape2_body, 40, 50);
    Draw_SetAlpha(0.3f);
    world.Draw(disc);
    // The failed comparison is reported but does not end the draw: the alpha is still set to 1
    // afterwards.
    EXPECT_NE(Error_LastText().find("Cannot compare arguments."), std::string::npos) << Error_LastText();
    EXPECT_TRUE(AlphaIs(1.0f));
    // A head stunned exactly 1 leaves the alpha as it was; any other stun makes it 1.
    CInstance* head = world.Make(asset::obj_player, 300, 300);
    // The alpha is put back to 0.3 before each draw; otherwise the result of one round would carry
    // over into the next.
    for (const double stun : {1.0, 0.0}) {
        SetVar(head, slot::stun, stun);
        Draw_SetAlpha(0.3f);
        world.Draw(disc);
        EXPECT_TRUE(AlphaIs(stun == 1.0 ? 0.3f : 1.0f)) << stun;
    }
}

}  // namespace
