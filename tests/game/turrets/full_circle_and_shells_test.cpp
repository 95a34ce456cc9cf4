// The full-circle turrets and the shell turrets in a playing room: the rings of shots, the wake
// below 400, the charge's length and disc at 120, the shared pitch's owner, the variant's push;
// the shells' patterns, releases, their need of a body, the volley that follows a release, and the
// drawing state they leave.
#include <gtest/gtest.h>

#include <cmath>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/turrets/turret_assets.h"
#include "../path_enemies/draw_calls.h"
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

// Every world in these tests is built with all four kinds, so one room can hold several of them at
// once, as the push test does with both full-circle turrets and the last test with both shells.
const std::vector<int32_t> kFamily = {asset::obj_fullcircle_multi, asset::obj_fullcircle_unpaint_multi,
                                      asset::obj_seashell, asset::obj_bigshell};

// The wake test is strict: at a distance of exactly 400 the turret sleeps, and 0.01 nearer it
// wakes. Once awake it no longer needs the body in range, so moving the body away must not shorten
// the charge.
TEST(FullCircleTurret, WakesBelow400AndChargesFor408StepsAt120)
{
    // The charge is counted in steps at a room speed of 120, so 408 is 3.4 seconds and 432 is 3.6.
    // The disc is the largest value grow reaches: 106.08 is 408 steps of 0.26, and 56.16 is 432
    // steps of 0.13.
    struct Case {
        int32_t object;
        int charge;
        double disc;
    };
    for (const Case& test : {Case{asset::obj_fullcircle_multi, 408, 106.08}, Case{asset::obj_fullcircle_unpaint_multi, 432, 56.16}}) {
        SCOPED_TRACE(test.object);
        TurretWorld world(kFamily, 120);
        CInstance* head = world.Body(obj::obj_player, 900, 500);
        CInstance* turret = world.Make(test.object, 500, 500, game_sprite::spr_circle64);
        ASSERT_EQ(world.CountOf(obj::obj_dots_range), 2);
        CInstance* outer = world.Instances(obj::obj_dots_range)[0];
        // The ring's length follows the turret's own charge, and its num is a fifth of that
        // without rounding: 408 gives 81.6 and 432 gives 86.4.
        EXPECT_EQ(VarOf(outer, slot::len), test.charge);
        EXPECT_NEAR(VarOf(outer, slot::num), test.charge / 5.0, 1e-9);
        world.Frame();
        EXPECT_EQ(VarOf(turret, slot::attack), 0) << "exactly 400 pixels";
        head->x -= 0.01f;
        world.Frame();
        ASSERT_EQ(VarOf(turret, slot::attack), 1);
        head->x = 5000;   // the charge runs on without it
        // The peak is tracked frame by frame because the check is on the largest value, whatever
        // grow holds once the shots have left.
        double largest = VarOf(turret, slot::grow);
        int frames = 0;
        // The two kinds release differently: one is seen through calls to the spawn script, the
        // other through projectile instances, so the loop watches for both. The limit of 1000
        // makes a turret that never fires fail the count below instead of hanging the test.
        while (ScriptCallsTo(ksl_Script_projectile_spawn_life).empty() && world.CountOf(obj::obj_projectile) == 0 &&
               frames < 1000) {
            world.Frame();
            ++frames;
            largest = std::max(largest, VarOf(turret, slot::grow));
        }
        // The frame that woke the turret is not counted; the release comes exactly this many
        // frames after it.
        EXPECT_EQ(frames, test.charge);
        EXPECT_NEAR(largest, test.disc, 1e-6);
        EXPECT_EQ(VarOf(outer, slot::alpha), 0.17);
        EXPECT_EQ(world.CountOf(obj::obj_screenShake), 1);
        if (test.object == asset::obj_fullcircle_multi) {
            // The recorded arguments are read as x, y, speed, direction and life in that order; a
            // life of 1800 steps is 15 seconds at 120.
            const auto shots = ScriptCallsTo(ksl_Script_projectile_spawn_life);
            ASSERT_EQ(shots.size(), 50u);
            for (size_t n = 0; n < 50; ++n) {
                // Fifty shots 7.2 degrees apart close the circle exactly: the last leaves at
                // 352.8, so no heading is used twice.
                EXPECT_NEAR(shots[n][3], 7.2 * double(n), 1e-9);
                EXPECT_EQ(shots[n][2], 0.3);
                EXPECT_EQ(shots[n][4], 1800);
                // Each shot starts 32 pixels on the far side of the centre and crosses the turret.
                // The shot heading 0 starts at x 468, the one heading 180 at 532.
                EXPECT_NEAR(shots[n][0], 500 - 32 * std::cos(shots[n][3] * M_PI / 180), 1e-3) << "behind its heading";
            }
            EXPECT_EQ(world.CountOf(obj::obj_flashCircle), 1);
        } else {
            const auto shots = world.Instances(obj::obj_projectile);
            ASSERT_EQ(shots.size(), 25u);
            for (size_t n = 0; n < 25; ++n) {
                // Half as many shots as the other kind at twice the spacing, 25 times 14.4 being
                // 360 again.
                EXPECT_NEAR(shots[n]->direction, 14.4 * double(n), 1e-4);
                EXPECT_FLOAT_EQ(shots[n]->speed, 0.3f);
                // Here the life is carried by the projectile's own alarm 0, still at its full 1800
                // in the frame of the release.
                EXPECT_EQ(shots[n]->alarm[0], 1800);
                EXPECT_EQ(VarOf(shots[n], slot::partMax), 1);
            }
            EXPECT_EQ(world.CountOf(obj::obj_flashCircle), 0);
        }
    }
    EXPECT_FALSE(Error_Occurred());
}

// The draws: the body (a filled circle of radius 32 in bulletColor; the variant's at alpha2) and,
// while charging, the disc of diameter grow in turretColor at alpha2, alpha 1 after; at "complete"
// alpha2 falls 0.02 a draw, the variant's body drawn at the value before. The sounds: the charge's
// snd_hornet_lowG at priority 5 and gain 0.5 pitched from audio_pitch up to 0.1 above; the growl on
// the emitter (pitch 0.5 to 1, gain 1 or 1.4, one of the five growls at priority 10), whose pitch
// then slides down 0.002 a step while the growl plays.
TEST(FullCircleTurret, DrawsItsBodyAndDiscAndGrowlsOnItsEmitter)
{
    using enemy_test::BuiltinCall;
    // The draw and growl events are called directly, with the turret as both self and other, so
    // neither has to wait for its place in a frame.
    struct Case {
        int32_t object;
        void (*draw)(CInstance*, CInstance*);
        void (*growl)(CInstance*, CInstance*);
        double gain;
    };
    // Two different made-up colours, so that a body and disc drawn in each other's colour would
    // fail.
    const double bullet = 1234, turret = 5678;
    for (const Case& test : {Case{asset::obj_fullcircle_multi, ksl_Object_obj_fullcircle_multi_Draw_0,
                                  ksl_Object_obj_fullcircle_multi_Alarm_2, 1},
                             Case{asset::obj_fullcircle_unpaint_multi, ksl_Object_obj_fullcircle_unpaint_multi_Draw_0,
                                  ksl_Object_obj_fullcircle_unpaint_multi_Alarm_2, 1.4}}) {
        SCOPED_TRACE(test.object);
        const bool variant = test.object == asset::obj_fullcircle_unpaint_multi;
        TurretWorld world(kFamily, 120);
        Cell_Set(Global_Cell(global_slot::first_colour + palette::bulletColor), bullet);
        Cell_Set(Global_Cell(global_slot::first_colour + palette::turretColor), turret);
        // At 200 pixels the body is already within range, so the first frame run below wakes the
        // turret. The draw before that frame shows the turret at rest.
        world.Body(obj::obj_player, 700, 500);
        CInstance* gun = world.Make(test.object, 500, 500, game_sprite::spr_circle64);
        // The spy lives only for one draw event, so each call returns the draws of that event
        // alone, in the order they were made.
        const auto drawn = [&] {
            enemy_test::BuiltinSpy spy({"draw_set_colour", "draw_set_alpha", "draw_circle", "draw_ellipse", "action_draw_ellipse"});
            test.draw(gun, gun);
            return spy.calls;
        };
        // The two kinds reach the same circle by different calls: the variant passes the box 500 -
        // 32 to 500 + 32 and sets its alpha first, while the other passes a centre and radius and
        // sets no alpha, so the alpha argument is ignored for it.
        const auto body = [&](double alpha) {
            return variant ? std::vector<BuiltinCall>{{"draw_set_alpha", {alpha}}, {"draw_set_colour", {bullet}},
                                                      {"action_draw_ellipse", {468, 468, 532, 532, 0}}}
                           : std::vector<BuiltinCall>{{"draw_set_colour", {bullet}}, {"draw_circle", {500, 500, 32, 0}}};
        };
        // The disc is given as a box around the centre, half of grow each way: a grow of 40 gives
        // 480 to 520.
        const auto disc = [&](double alpha, double grow) {
            return std::vector<BuiltinCall>{{"draw_set_alpha", {alpha}}, {"draw_set_colour", {turret}},
                                            {variant ? "action_draw_ellipse" : "draw_ellipse",
                                             {500 - grow / 2, 500 - grow / 2, 500 + grow / 2, 500 + grow / 2, 0}}};
        };
        const auto join = [](std::vector<BuiltinCall> a, const std::vector<BuiltinCall>& b) {
            a.insert(a.end(), b.begin(), b.end());
            return a;
        };
        const BuiltinCall alphaOne{"draw_set_alpha", {1}};
        SetVar(gun, slot::alpha2, 0.8);
        enemy_test::ExpectCallsNear(drawn(), join(body(0.8), {alphaOne}), 1e-9);

        // The shared pitch is overwritten after the turret is made and before it wakes, since the
        // charge sound reads it at the wake. The expected range is then 0.3 to 0.4.
        Cell_Set(Global_Cell(global_slot::audio_pitch), 0.3);
        world.ClearCalls();
        world.Frame();
        ASSERT_EQ(VarOf(gun, slot::attack), 1);
        const auto plays = world.CallsTo("audio_play_sound");
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].arguments, (std::vector<double>{double(game_sound::snd_hornet_lowG), 5, 0}));
        const auto pitches = world.CallsTo("audio_sound_pitch");
        ASSERT_EQ(pitches.size(), 1u);
        EXPECT_GE(pitches[0].arguments[1], 0.3);
        EXPECT_LE(pitches[0].arguments[1], 0.4);
        // The gain must go to the same voice as the pitch, so the handle is taken from the pitch
        // call.
        EXPECT_EQ(world.CallsTo("audio_sound_gain").at(0).arguments, (std::vector<double>{pitches[0].arguments[0], 0.5, 0}));

        // Set by hand to get a round box, whatever the one charging step has added.
        SetVar(gun, slot::grow, 40);
        enemy_test::ExpectCallsNear(drawn(), join(join(body(0.8), disc(0.8, 40)), {alphaOne}), 1e-9);
        SetGameState("complete");
        // The fall of 0.02 happens between the body and the disc: starting from 0.8, the variant's
        // body is still drawn at 0.8 and the disc at 0.78. A fall placed before the body would
        // fail here for the variant.
        enemy_test::ExpectCallsNear(drawn(), join(join(body(variant ? 0.8 : 0.78), disc(0.78, 40)), {alphaOne}), 1e-9);
        EXPECT_NEAR(VarOf(gun, slot::alpha2), 0.78, 1e-12);
        SetGameState("active");

        world.ClearCalls();
        test.growl(gun, gun);
        const double emitter = VarOf(gun, slot::s_emit);
        const auto emitterPitches = world.CallsTo("audio_emitter_pitch");
        ASSERT_EQ(emitterPitches.size(), 1u);
        const double pitch = emitterPitches[0].arguments[1];
        EXPECT_EQ(emitterPitches[0].arguments[0], emitter);
        EXPECT_GE(pitch, 0.5);
        EXPECT_LE(pitch, 1);
        EXPECT_EQ(world.CallsTo("audio_emitter_gain").at(0).arguments, (std::vector<double>{emitter, test.gain}));
        const auto growls = world.CallsTo("audio_play_sound_on");
        ASSERT_EQ(growls.size(), 1u);
        // The roll in sound_num may hold a fraction, and only its whole part picks the sound: 2.7
        // gives index 65.
        EXPECT_EQ(growls[0].arguments, (std::vector<double>{emitter, 63 + std::trunc(VarOf(gun, slot::sound_num)), 0, 10}));

        // The slide runs only while the growl is reported as playing, so the answer is forced to
        // yes for these frames and put back before the next case.
        turret_test::SetSoundPlaying(true);
        world.ClearCalls();
        world.Frames(3);
        const auto slide = world.CallsTo("audio_emitter_pitch");
        ASSERT_EQ(slide.size(), 3u);
        for (size_t n = 0; n < 3; ++n) {
            EXPECT_EQ(slide[n].arguments[0], emitter);
            // The slide starts from the pitch rolled above and adds up: a roll of 0.8 gives 0.798,
            // 0.796 and 0.794.
            EXPECT_NEAR(slide[n].arguments[1], pitch - 0.002 * double(n + 1), 1e-12) << "step " << n;
        }
        turret_test::SetSoundPlaying(false);
    }
    EXPECT_FALSE(Error_Occurred());
}

// Only the turret whose creation count is the current count keeps re-rolling the shared pitch.
TEST(FullCircleTurret, TheLastCreatedKeepsTheSharedPitch)
{
    TurretWorld world(kFamily, 60);
    std::vector<CInstance*> turrets;
    for (int n = 0; n < 3; ++n) turrets.push_back(world.Make(asset::obj_fullcircle_multi, 300 + 300 * n, 500));
    // Each creation raises the count by one and the turret keeps the value it got, so the three
    // hold 1, 2 and 3 and only the third matches the current count.
    for (int n = 0; n < 3; ++n) EXPECT_EQ(VarOf(turrets[size_t(n)], slot::pitch_modifier), n + 1);
    for (CInstance* turret : turrets) {
        // The alarm is disarmed first, so any other value found afterwards was set by the event
        // itself.
        turret->alarm[3] = -1;
        ksl_Object_obj_fullcircle_multi_Alarm_3(turret, turret);
    }
    EXPECT_EQ(turrets[0]->alarm[3], -1);
    EXPECT_EQ(turrets[1]->alarm[3], -1);
    // The owner arms its next roll 9 to 15 seconds ahead, 540 to 900 steps at a room speed of 60.
    EXPECT_GE(turrets[2]->alarm[3], 9 * 60);
    EXPECT_LE(turrets[2]->alarm[3], 15 * 60);
    const double pitch = Global_Real(global_slot::audio_pitch);
    EXPECT_GE(pitch, 0.2);
    EXPECT_LE(pitch, 0.5);
}

// Touching the variant is not enough to be moved. The push comes only when a turret of the other
// kind is there too, and it carries the head away from that one by its own moveSpeed.
TEST(FullCircleTurret, VariantPushesTheHeadOnlyOutOfTheOtherKind)
{
    TurretWorld world(kFamily, 60);
    CInstance* variant = world.Make(asset::obj_fullcircle_unpaint_multi, 500, 500, game_sprite::spr_circle64);
    CInstance* head = world.Body(obj::obj_player, 533, 492);   // touching the variant's box from the right
    SetVar(head, slot::moveSpeed, 4);
    ksl_Object_obj_fullcircle_unpaint_multi_Collision_161(variant, head);
    EXPECT_EQ(head->x, 533.0f) << "no full-circle turret near";
    world.Make(asset::obj_fullcircle_multi, 400, 500, game_sprite::spr_circle64);   // box 368..430
    head->x = 432;
    // Writing x directly does not refresh the cached collision box. Without the flag the overlap
    // would be tested where the head stood before, at 533.
    head->bboxDirty = true;
    ksl_Object_obj_fullcircle_unpaint_multi_Collision_161(variant, head);
    // One call moves the head by its moveSpeed of 4, from 432 to 436, and along x alone although
    // it also sits 8 pixels above the turret's centre.
    EXPECT_EQ(head->x, 436.0f);
    EXPECT_EQ(head->y, 492.0f);
}

// The volley is laid out as 30 points 12 degrees apart, one full turn winding inwards. Point 0 is
// only a place in the arrays, so 29 shots leave.
TEST(SeashellTurret, SpiralOf30AndAVolleyOf29)
{
    TurretWorld world(kFamily, 60);
    CInstance* head = world.Body(obj::obj_player, 500, 200);
    CInstance* shell = world.Make(asset::obj_seashell, 500, 500);
    world.Frame();
    EXPECT_EQ(VarOf(shell, slot::fire), 1) << "it watches from its first step";
    EXPECT_EQ(shell->direction, 90.0f);
    // The radius holds at 500 for the first two points and then shrinks by a thirtieth of 500 a
    // point, so point 2 lies at 483.33.
    const double length[] = {500, 500, 500.0 * 29 / 30};
    for (int i = 0; i < 3; ++i) {
        const double angle = (90 + 12 * i) * M_PI / 180;
        EXPECT_NEAR(world_kit::Element(shell, slot::xx, i), 500 + length[i] * std::cos(angle), 1e-3) << i;
        EXPECT_NEAR(world_kit::Element(shell, slot::qm, i), 500 - length[i] * std::sin(angle), 1e-3) << i;
    }
    // The same rule at the last point: 500 * (31 - 29) / 30 is 33.33, so the spiral stops short of
    // the centre.
    EXPECT_NEAR(std::hypot(world_kit::Element(shell, slot::xx, 29) - 500, world_kit::Element(shell, slot::qm, 29) - 500), 500.0 / 15,
                1e-3);
    // With the frame before and the one after, the release falls 120 frames after the volley
    // began, two seconds at 60.
    world.Frames(119);
    // The body is still in range at the release: the next volley starts in the same frame, aimed
    // at where the body is then.
    head->x = 800;
    head->y = 500;
    world.Frame();
    EXPECT_EQ(VarOf(shell, slot::fire), 1);
    EXPECT_EQ(shell->direction, 0.0f);
    // The arrays already hold the new volley by now, so the shots just released can be checked
    // only through their recorded calls.
    EXPECT_NEAR(world_kit::Element(shell, slot::xx, 0), 1000, 1e-3);
    const auto shots = ScriptCallsTo(ksl_Script_projectile_spawn);
    ASSERT_EQ(shots.size(), 29u);
    for (const auto& shot : shots) EXPECT_EQ(shot[2], 1);
    // The first shot is point 1 of the old aim, 90 + 12 = 102 degrees, which puts it at x 396.04
    // even though the shell now faces 0.
    EXPECT_NEAR(shots[0][0], 500 + 500 * std::cos(102 * M_PI / 180), 1e-3) << "point 0 is never released";
    world.ClearCalls();
    SetVar(shell, slot::alpha, 1);
    ksl_Object_obj_seashell_Draw_0(shell, shell);
    const auto alphas = world.CallsTo("draw_set_alpha");
    const auto precisions = world.CallsTo("draw_set_circle_precision");
    ASSERT_FALSE(alphas.empty());
    ASSERT_FALSE(precisions.empty());
    // The drawing state is shared, so these last values stay in force for whatever is drawn next
    // until it sets its own. The shell's alpha is 1 here, which shows that 0.3 does not come from
    // it.
    EXPECT_EQ(alphas.back().arguments[0], 0.3);
    EXPECT_EQ(precisions.back().arguments[0], 64);
}

// The body: a line strip of five vertices square_length from the centre at rot, rot + 90, rot +
// 180, rot + 270 and rot + 90 again (three sides of the square and a diagonal), turning 0.1 a draw.
// Each mark of a volley: a new copy of snd_hum_2 at priority 3, not looping, its gain 0.3 over 1
// ms, its pitch lowered from the last by 0.2 to 0.3 thirtieths.
TEST(SeashellTurret, ItsBodyStripAndItsMarksHum)
{
    TurretWorld world(kFamily, 60);
    CInstance* head = world.Body(obj::obj_player, 500, 200);
    CInstance* shell = world.Make(asset::obj_seashell, 500, 500);
    const double side = VarOf(shell, slot::square_length);
    // The distance from the centre to a corner, 22.63, not the length of a side.
    EXPECT_NEAR(side, std::sqrt(16.0 * 16.0 * 2), 1e-9) << "the corner of a square of side rad (32)";
    SetVar(shell, slot::rot, 10);
    world.ClearCalls();
    ksl_Object_obj_seashell_Draw_0(shell, shell);
    ASSERT_EQ(world.CallsTo("draw_primitive_begin").size(), 1u);
    EXPECT_EQ(world.CallsTo("draw_primitive_begin")[0].arguments[0], 3) << "pr_linestrip";
    const auto vertices = world.CallsTo("draw_vertex");
    const double turns[] = {0, 90, 180, 270, 90};
    ASSERT_EQ(vertices.size(), 5u);
    for (size_t n = 0; n < 5; ++n) {
        const double angle = (10 + turns[n]) * M_PI / 180;
        EXPECT_NEAR(vertices[n].arguments[0], 500 + side * std::cos(angle), 1e-3) << "vertex " << n;
        // Room y grows downwards, so the sine is subtracted.
        EXPECT_NEAR(vertices[n].arguments[1], 500 - side * std::sin(angle), 1e-3) << "vertex " << n;
    }
    EXPECT_EQ(world.CallsTo("draw_primitive_end").size(), 1u);
    // The turn is applied after the vertices are worked out: they stand at 10 degrees while rot
    // already reads 10.1.
    EXPECT_NEAR(VarOf(shell, slot::rot), 10.1, 1e-9);

    world.ClearCalls();
    double pitch = VarOf(shell, slot::pitch);
    int marks = 0;
    for (int frame = 0; frame < 60; ++frame) {
        // The recorded calls pile up over the frames, so a mark is recognised by the number of
        // plays growing during one frame.
        const size_t before = world.CallsTo("audio_play_sound").size();
        world.Frame();
        const auto plays = world.CallsTo("audio_play_sound");
        if (plays.size() == before) continue;
        ASSERT_EQ(plays.size(), before + 1) << "one mark a step at most";
        ++marks;
        EXPECT_EQ(plays.back().arguments, (std::vector<double>{double(game_sound::snd_hum_2), 3, 0}));
        const auto gains = world.CallsTo("audio_sound_gain");
        const auto pitches = world.CallsTo("audio_sound_pitch");
        ASSERT_FALSE(gains.empty());
        ASSERT_FALSE(pitches.empty());
        // The handle is compared with itself, so only the gain and the fade time are really
        // tested.
        EXPECT_EQ(gains.back().arguments, (std::vector<double>{gains.back().arguments[0], 0.3, 1}));
        const double drop = pitch - pitches.back().arguments[1];
        // Each drop is measured from the previous mark's pitch, not from the start, and lies
        // between 0.00667 and 0.01.
        EXPECT_GE(drop, 0.2 / 30 - 1e-9) << "mark " << marks;
        EXPECT_LE(drop, 0.3 / 30 + 1e-9) << "mark " << marks;
        pitch = pitches.back().arguments[1];
    }
    EXPECT_GT(marks, 5) << "a volley marks its points with the hum";
    EXPECT_LT(head->y, 500) << "the body stayed in range";
}

// The first volley waits for an alarm of 30 steps: 29 frames leave the shell idle and the 30th
// starts the volley, which then releases one tick a step for 120 steps.
TEST(BigShellTurret, WaitsHalfASecondAndReleases120TicksAtRisingSpeeds)
{
    TurretWorld world(kFamily, 60);
    world.Body(obj::obj_player, 900, 500);
    CInstance* shell = world.Make(asset::obj_bigshell, 500, 500);
    world.Frames(29);
    EXPECT_EQ(VarOf(shell, slot::fire), 0) << "nothing before its alarm";
    world.Frame();
    EXPECT_EQ(VarOf(shell, slot::fire), 1);
    EXPECT_EQ(world.CountOf(obj::obj_flashCircle), 1);
    CInstance* flash = world.Instances(obj::obj_flashCircle)[0];
    EXPECT_EQ(VarOf(flash, slot::size), 500);
    EXPECT_EQ(VarOf(flash, slot::outline), 1);
    // The arrays hold two laps of 60 ticks lying on top of each other, so tick 75 stands where
    // tick 15 does.
    for (int i = 0; i < 60; ++i) {
        EXPECT_NEAR(world_kit::Element(shell, slot::xx, i), world_kit::Element(shell, slot::xx, i + 60), 1e-3) << i;
        EXPECT_NEAR(world_kit::Element(shell, slot::qm2, i), world_kit::Element(shell, slot::qm2, i + 60), 1e-3) << i;
    }
    EXPECT_NEAR(world_kit::Element(shell, slot::xx, 0), 1000, 1e-3) << "tick 0 along the aim";
    world.Frames(120);
    const auto shots = ScriptCallsTo(ksl_Script_projectile_spawn);
    ASSERT_EQ(shots.size(), 120u);
    // Both laps fire from the same places, but the second is faster by 1.25, so its shots gain on
    // those of the first.
    for (int i = 0; i < 60; ++i) EXPECT_NEAR(shots[size_t(i + 60)][2] - shots[size_t(i)][2], 1.25, 1e-9);
    world.ClearCalls();
    ksl_Object_obj_bigshell_Draw_0(shell, shell);
    const auto colours = world.CallsTo("draw_set_colour");
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours.back().arguments[0], 255);
    EXPECT_EQ(world.CallsTo("draw_set_alpha").back().arguments[0], 1);
}

// The big shell's volley tone: one snd_highG at priority 3, gain 0.5 over 1 ms, gliding down
// 0.5 / reload_timer a step. Its draw: the body ring of radius rad in color_1 at alpha, the cross
// reaching 48 each way along direction and direction + 90, ticks 0 to 59 at fire_alpha, the marked
// ones again at alpha 1, and the next tick red and 5 wide.
TEST(BigShellTurret, ItsGlidingToneAndItsBodyCrossAndTicks)
{
    using enemy_test::BuiltinCall;
    TurretWorld world(kFamily, 60);
    world.Body(obj::obj_player, 900, 500);
    CInstance* shell = world.Make(asset::obj_bigshell, 500, 500);
    // Stops one frame short of the alarm and clears the record, so the calls checked next belong
    // to the frame that starts the volley.
    world.Frames(29);
    world.ClearCalls();
    world.Frame();
    ASSERT_EQ(VarOf(shell, slot::fire), 1);
    const auto plays = world.CallsTo("audio_play_sound");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].arguments, (std::vector<double>{double(game_sound::snd_highG), 3, 0}));
    const double voice = VarOf(shell, slot::audio);
    EXPECT_EQ(world.CallsTo("audio_sound_gain").at(0).arguments, (std::vector<double>{voice, 0.5, 1}));
    double pitch = VarOf(shell, slot::pitch);
    world.ClearCalls();
    world.Frames(9);
    const auto glide = world.CallsTo("audio_sound_pitch");
    ASSERT_EQ(glide.size(), 9u);
    for (size_t n = 0; n < 9; ++n) {
        EXPECT_EQ(glide[n].arguments[0], voice);
        // With a reload_timer of 120 the fall is 0.004167 a step, so after nine steps the tone is
        // 0.0375 below its start.
        EXPECT_NEAR(glide[n].arguments[1], pitch - 0.5 / 120 * double(n + 1), 1e-12) << "step " << n;
    }

    const double x = 500, y = 500, direction = Builtin_Real(shell, game_variable::direction);
    const double num = VarOf(shell, slot::num);
    // The draw is tested partway through the first lap, where there are marked ticks to redraw and
    // the next one is still among the first 60.
    ASSERT_GT(num, 0);
    ASSERT_LT(num, 60);
    world.ClearCalls();
    ksl_Object_obj_bigshell_Draw_0(shell, shell);
    std::vector<BuiltinCall> expected = {{"draw_set_colour", {VarOf(shell, slot::color_1)}},
                                         {"draw_set_alpha", {VarOf(shell, slot::alpha)}},
                                         {"draw_circle", {x, y, VarOf(shell, slot::rad), 1}}};
    // Each arm of the cross is one line through the centre: with a direction of 0 the first runs
    // from (548, 500) to (452, 500).
    for (const double turn : {0.0, 90.0}) {
        const double a = (direction + turn) * M_PI / 180, b = (direction + turn + 180) * M_PI / 180;
        expected.push_back({"draw_line", {x + 48 * std::cos(a), y - 48 * std::sin(a), x + 48 * std::cos(b), y - 48 * std::sin(b)}});
    }
    const auto tick = [&](int i) {
        return BuiltinCall{"draw_line", {world_kit::Element(shell, slot::xx2, i), world_kit::Element(shell, slot::qm2, i), world_kit::Element(shell, slot::xx, i),
                                         world_kit::Element(shell, slot::qm, i)}};
    };
    expected.push_back({"draw_set_alpha", {VarOf(shell, slot::fire_alpha)}});
    // Sixty lines cover all 120 ticks because the second lap coincides with the first.
    for (int i = 0; i < 60; ++i) expected.push_back(tick(i));
    expected.push_back({"draw_set_alpha", {1}});
    for (int i = 0; i < 60; ++i)
        if (world_kit::Element(shell, slot::drawn, i) == 1) expected.push_back(tick(i));
    expected.push_back({"draw_set_colour", {255}});
    // Ticks are marked from index 0 up, so the number already marked is also the index of the next
    // one. Its line is the same, drawn by the call that takes a width.
    BuiltinCall next = tick(int(num));
    next.function = "draw_line_width";
    next.arguments.push_back(5);
    expected.push_back(next);
    std::vector<BuiltinCall> drawn;
    // Only calls whose name begins with draw_ are kept, so other recorded calls cannot shift the
    // comparison, which depends on order.
    for (const BuiltinCall& call : world.enemies.builtins)
        if (call.function.rfind("draw_", 0) == 0) drawn.push_back(call);
    enemy_test::ExpectCallsNear(drawn, expected, 1e-3);
    // Three calls for the ring, two for the cross, one alpha, sixty ticks, one alpha, the num
    // marked ticks, then the red colour and the wide line.
    EXPECT_EQ(drawn.size(), 3 + 2 + 1 + 60 + 1 + size_t(num) + 2) << "as many ticks marked as num";
}

TEST(ShellTurrets, NeverFireWithoutABody)
{
    TurretWorld world(kFamily, 60);
    CInstance* sea = world.Make(asset::obj_seashell, 500, 500);
    CInstance* big = world.Make(asset::obj_bigshell, 900, 500);
    // Five seconds, far beyond the big shell's alarm of 30 steps and a whole volley of 120, so a
    // shell that started without a target would have fired by now.
    world.Frames(300);
    EXPECT_EQ(VarOf(sea, slot::fire), 0);
    EXPECT_EQ(VarOf(big, slot::fire), 0);
    EXPECT_TRUE(ScriptCallsTo(ksl_Script_projectile_spawn).empty());
    EXPECT_FALSE(Error_Occurred());
}

}  // namespace
