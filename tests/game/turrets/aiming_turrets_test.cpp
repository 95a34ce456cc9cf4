// The aiming turrets in a playing room: the 400-pixel wake, the warning and the shot on their
// clock, a shot skipped outside play, the charge disc at 120, the pitch slide, what is drawn out of
// view, the placed turret's slower shot, and the orb turret with and without a body to aim at.
#include <gtest/gtest.h>

#include <cmath>

#include "core/error_report.h"
#include "core/instance.h"
#include "runner/instances/instance_commands.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/turrets/turret_assets.h"
#include "turret_world.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
namespace asset = turret_asset;
using enemy_test::SetVar;
using enemy_test::VarOf;
using turret_test::ScriptCallsTo;
using turret_test::SetGameState;
using turret_test::TurretWorld;

// Runs frames until the slot holds exactly the value, and returns how many it took: 0 if it held
// already. A return equal to limit can also mean the value never came, so callers pass a limit
// well above the count they expect.
int Frames(TurretWorld& world, CInstance* turret, int32_t slot, double value, int limit)
{
    int frames = 0;
    while (VarOf(turret, slot) != value && frames < limit) {
        world.Frame();
        ++frames;
    }
    return frames;
}

// Follows one charge from the wake to the shot. The wake distance is exclusive: at 400 the turret
// stays idle and the case ends after one frame, at 399.9 it starts charging.
TEST(AimingTurret, WakesBelow400WarnsAt2Point8AndFiresAt3Point6Seconds)
{
    struct Case {
        double distance;
        bool wakes;
    };
    for (const Case& test : {Case{400, false}, Case{399.9, true}}) {
        SCOPED_TRACE(test.distance);
        TurretWorld world(60);
        CInstance* head = world.Body(obj::obj_player, 500 + test.distance, 500);
        CInstance* turret = world.Make(obj::obj_aim_multi, 500, 500, game_sprite::spr_circle64);
        EXPECT_EQ(world.CountOf(obj::obj_flashCircle), 1);
        EXPECT_EQ(world.CountOf(obj::obj_bulletCircle), 1);
        world.Frame();
        EXPECT_EQ(VarOf(turret, slot::attack), test.wakes ? 1 : 0);
        if (!test.wakes) continue;
        // Counted from the end of the frame that woke the turret: 2.8 s at 60 frames a second is
        // 168.
        EXPECT_EQ(Frames(world, turret, slot::warning, 1, 400), 168) << "2.8 s after the start";
        int frames = 168;
        // The count carries on from the warning, so it ends at 3.6 * 60 = 216. The bound of 400
        // keeps a turret that never fires from hanging the test.
        while (ScriptCallsTo(ksl_Script_projectile_spawn_trail).empty() && frames < 400) {
            world.Frame();
            ++frames;
        }
        EXPECT_EQ(frames, 216) << "3.6 s after the start";
        EXPECT_EQ(VarOf(turret, slot::attack), 1) << "the body is still in range: the next charge starts at once";
        const auto shots = ScriptCallsTo(ksl_Script_projectile_spawn_trail);
        ASSERT_EQ(shots.size(), 1u);
        // The shot leaves from the turret's own position, and its direction is 0 because the body
        // stands straight to the right.
        EXPECT_EQ(shots[0], (std::vector<double>{500, 500, 8, 0, 8}));
        ASSERT_EQ(world.CountOf(obj::obj_screenShake), 1);
        CInstance* shake = world.Instances(obj::obj_screenShake)[0];
        EXPECT_EQ(shake->alarm[0], 6);
        EXPECT_EQ(VarOf(shake, slot::shakeAmt), 2);
        EXPECT_EQ(VarOf(turret, slot::warning), 0);
        // The shot sets the disc back to nothing and the next charge begins in the same frame, so
        // one step's growth of 0.13 is already there.
        EXPECT_NEAR(VarOf(turret, slot::grow), 0.13, 1e-12);
        // The gunshot's pitch: 2 plus a thousandth of the head's distance to the turret's box, less the
        // slide of the step that follows the shot in its frame.
        const auto pitches = world.CallsTo("audio_emitter_pitch");
        ASSERT_FALSE(pitches.empty());
        // Measured from the turret's collision box to the body's position, so it is shorter than
        // the distance between the two positions. The bound below rules out a box that reaches 40
        // pixels or more towards the body.
        const double edge = enemy_test::CallReal(turret, game_function::distance_to_point, {head->x, head->y});
        EXPECT_GT(edge, test.distance - 40);
        ASSERT_GE(pitches.size(), 2u);
        EXPECT_DOUBLE_EQ(pitches[pitches.size() - 2].arguments[1], edge / 1000 + 2);
        EXPECT_DOUBLE_EQ(pitches.back().arguments[1], edge / 1000 + 2 - 0.002);
    }
    EXPECT_FALSE(Error_Occurred());
}

// The alarm of a shot due while the game is paused is spent without firing and without clearing
// attack. A new charge needs attack at 0, so the turret never fires again, even with the body in
// range.
TEST(AimingTurret, ShotDueOutsidePlayIsSkippedAndTheDiscGrowsOnWithoutLimit)
{
    TurretWorld world(60);
    world.Body(obj::obj_player, 700, 500);
    CInstance* turret = world.Make(obj::obj_aim_multi, 500, 500, game_sprite::spr_circle64);
    // The first frame starts the charge and the other 215 run it down, which leaves the shot due
    // in the very next frame, the paused one.
    world.Frames(216);
    SetGameState("paused");
    world.Frame();
    EXPECT_EQ(VarOf(turret, slot::attack), 1);
    EXPECT_TRUE(ScriptCallsTo(ksl_Script_projectile_spawn_trail).empty());
    SetGameState("active");
    // Read after the paused frame, so the check holds whether or not the disc grew during it. From
    // here 600 active frames add 600 * 0.13 = 78.
    const double grown = VarOf(turret, slot::grow);
    world.Frames(600);
    EXPECT_NEAR(VarOf(turret, slot::grow), grown + 600 * 0.13, 1e-9);
    EXPECT_EQ(turret->alarm[0], -1) << "no further attack";
    EXPECT_TRUE(ScriptCallsTo(ksl_Script_projectile_spawn_trail).empty());
}

// The disc grows 0.13 a frame whatever the room speed, while the charge is timed in seconds. At
// 120 it lasts 3.6 * 120 = 432 frames, and 432 * 0.13 = 56.16, twice the 28.08 reached at 60.
TEST(AimingTurret, ChargeDiscEndsACycleAt56Point16At120)
{
    TurretWorld world(120);
    world.Body(obj::obj_player, 700, 500);
    CInstance* turret = world.Make(obj::obj_aim_multi, 500, 500, game_sprite::spr_circle64);
    double largest = 0;
    // One frame more than the 432 of growth: the last one fires and resets the disc. That is why
    // the largest value is tracked instead of reading the slot at the end.
    for (int frame = 0; frame < 433; ++frame) {
        world.Frame();
        largest = std::max(largest, VarOf(turret, slot::grow));
    }
    EXPECT_NEAR(largest, 56.16, 1e-9);
    EXPECT_EQ(ScriptCallsTo(ksl_Script_projectile_spawn_trail).size(), 1u);
}

TEST(AimingTurret, PitchSlidesFrom3Point5UntilNoLongerAbove1)
{
    TurretWorld world(60);
    // A body 1000 pixels away never wakes the turret, so no shot resets the pitch and the slide is
    // seen alone.
    world.Body(obj::obj_player, 1500, 500);
    CInstance* turret = world.Make(obj::obj_aim_multi, 500, 500, game_sprite::spr_circle64);
    EXPECT_EQ(VarOf(turret, slot::pitch), 3.5);
    world.Frames(10);
    EXPECT_NEAR(VarOf(turret, slot::pitch), 3.5 - 0.02, 1e-9);
    SetGameState("paused");
    world.Frames(10);
    EXPECT_NEAR(VarOf(turret, slot::pitch), 3.5 - 0.02, 1e-9) << "only active steps slide";
    SetGameState("active");
    // From 3.5 down to 1 at 0.002 a step takes 1250 steps, of which 10 are done, so 1300 more pass
    // the end. Rounding may allow one step beyond 1, hence the tolerance of one step.
    world.Frames(1300);
    const double last = VarOf(turret, slot::pitch);
    EXPECT_NEAR(last, 1.0, 0.002);
    world.Frames(10);
    EXPECT_EQ(VarOf(turret, slot::pitch), last) << "it stops once no longer above 1";
}

// Out of view the discs are left out; the arrow and the warning line are drawn all the same.
TEST(AimingTurret, DrawsOnlyTheArrowAndWarningLineOutOfView)
{
    TurretWorld world(60);
    world.Body(obj::obj_player, 2000, 500);
    CInstance* turret = world.Make(obj::obj_aim_multi, 1700, 500, game_sprite::spr_circle64);
    // The slots are set by hand and the Draw entry is called directly. No frame runs in between,
    // so no step can change the flags under test.
    SetVar(turret, slot::draw, 0);
    SetVar(turret, slot::attack, 1);
    SetVar(turret, slot::player, obj::obj_player);
    for (double warning : {0.0, 1.0}) {
        SetVar(turret, slot::warning, warning);
        world.ClearCalls();
        ksl_Object_obj_aim_multi_Draw_0(turret, turret);
        EXPECT_TRUE(world.CallsTo("draw_ellipse").empty());
        const auto arrows = world.CallsTo("draw_arrow");
        ASSERT_EQ(arrows.size(), 1u);
        // The arrow runs from the turret to the body, and its last argument grows from 20 to 30
        // with the warning.
        EXPECT_EQ(arrows[0].arguments, (std::vector<double>{1700, 500, 2000, 500, warning ? 30.0 : 20.0}));
        EXPECT_EQ(world.CallsTo("draw_line_width").size(), warning ? 1u : 0u);
    }
    SetVar(turret, slot::draw, 1);
    world.ClearCalls();
    ksl_Object_obj_aim_multi_Draw_0(turret, turret);
    EXPECT_EQ(world.CallsTo("draw_ellipse").size(), 2u);
}

TEST(AimingTurret, ThePlacedTurretOfTheSlowLineFiresAtSpeed6)
{
    TurretWorld world(60, "room_niceslowline");
    CInstance* turret = world.Make(obj::obj_aim_multi, 960, 540, game_sprite::spr_circle64);
    EXPECT_EQ(VarOf(turret, slot::shot_speed), 8);
    // The room's creation code has to run after Create, which sets 8; in the other order Create
    // would overwrite the 6.
    ksl_RoomCC_room_niceslowline_1952_Create(turret, turret);
    EXPECT_EQ(VarOf(turret, slot::shot_speed), 6);
}

TEST(OrbTurret, LaunchesAnOrbAtTheNearerBodyAndHoldsItsAimWithNone)
{
    TurretWorld world(60);
    CInstance* gel = world.Body(obj::obj_gelShape_2, 500, 800);
    CInstance* turret = world.Make(asset::obj_aimOrb, 500, 500, game_sprite::spr_circle64);
    EXPECT_EQ(VarOf(turret, slot::player), -4) << "no head: instance_nearest finds none";
    world.Frame();
    EXPECT_EQ(VarOf(turret, slot::player), obj::obj_gelShape_2);
    // Room y grows downwards, so a body 300 pixels below the turret lies at 270 degrees.
    EXPECT_EQ(turret->direction, 270.0f);
    EXPECT_EQ(VarOf(turret, slot::attack), 1);
    // Any low gunshot playing slides the pitch down, with no floor.
    turret_test::SetSoundPlaying(true);
    // Stops one frame short of the shot: the charge started in the frame above and lasts 216. The
    // pitch is then 3.5 - 0.43 = 3.07.
    world.Frames(215);
    EXPECT_NEAR(VarOf(turret, slot::pitch), 3.5 - 215 * 0.002, 1e-9);
    turret_test::SetSoundPlaying(false);
    world.Frame();
    ASSERT_EQ(world.CountOf(asset::obj_orb_projectile), 1);
    CInstance* orb = world.Instances(asset::obj_orb_projectile)[0];
    EXPECT_EQ(VarOf(turret, slot::a), orb->id);
    EXPECT_EQ(VarOf(orb, slot::h_speed), 6);
    EXPECT_EQ(VarOf(orb, slot::v_speed), 6);
    EXPECT_EQ(VarOf(orb, slot::move_speed), 6);
    EXPECT_EQ(orb->direction, 270.0f);
    // The body goes while the next charge runs: the turret holds its aim and the orb leaves along it.
    world.Frame();
    EXPECT_EQ(VarOf(turret, slot::attack), 1);
    Command_DestroyInstance(gel);
    // More than the 216 frames of a charge, so the running one ends in a shot. With no body left
    // no third charge follows, and the count stays at two orbs.
    world.Frames(230);
    EXPECT_EQ(turret->direction, 270.0f);
    ASSERT_EQ(world.CountOf(asset::obj_orb_projectile), 2);
    EXPECT_EQ(world.Instances(asset::obj_orb_projectile)[1]->direction, 270.0f);
    // The shot's pitch stays at exactly 2, since no low gunshot is playing to slide it down.
    EXPECT_EQ(VarOf(turret, slot::pitch), 2);
    ksl_Object_obj_aimOrb_Draw_0(turret, turret);
    EXPECT_FALSE(Error_Occurred());
}

}  // namespace
