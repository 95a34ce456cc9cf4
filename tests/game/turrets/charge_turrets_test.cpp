// The charge turret and the spread ring in a playing room: the range measured between positions,
// a charge that runs on after the body leaves, the barrel's 4-degree turn, the tie between the
// bodies, the fans by room, the gunshot's pitch reset, the ring's idle spin and its outlines.
#include <gtest/gtest.h>

#include <cmath>

#include "core/error_report.h"
#include "core/instance.h"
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

// Collects one argument from each recorded call of a script, in call order. The index is not
// checked, so every call must have that many arguments.
std::vector<double> Directions(GameScriptEntry spawn, size_t argument)
{
    std::vector<double> found;
    for (const auto& call : ScriptCallsTo(spawn)) found.push_back(call[argument]);
    return found;
}

// Runs both turrets through one charge. The body starts exactly at range, where a distance
// measured to the turret's box would already be shorter and start the charge; only a comparison of
// positions leaves it idle.
TEST(ChargeTurret, RangeIsBetweenPositionsAndTheChargeRunsOnAfterTheBodyLeaves)
{
    struct Case {
        int32_t object;
        double range;
    };
    for (const Case& test : {Case{asset::obj_charge_spread, 400}, Case{asset::obj_spread_ring, 200}}) {
        SCOPED_TRACE(test.object);
        TurretWorld world(60);
        CInstance* head = world.Body(obj::obj_player, 500 - test.range, 500);
        CInstance* turret = world.Make(test.object, 500, 500, game_sprite::spr_circle64);
        EXPECT_EQ(world.CountOf(obj::obj_dots_range), 1);
        CInstance* ring = world.Instances(obj::obj_dots_range)[0];
        EXPECT_EQ(VarOf(turret, slot::line_drawing), ring->id);
        EXPECT_EQ(VarOf(ring, slot::len), test.range);
        EXPECT_EQ(VarOf(ring, slot::num), 40);
        EXPECT_TRUE(ring->visible);
        // Read before any frame runs, so this call comes from making the turret.
        const auto pitches = world.CallsTo("audio_sound_pitch");
        ASSERT_EQ(pitches.size(), 1u);
        EXPECT_EQ(pitches[0].arguments, (std::vector<double>{game_sound::snd_gunshotLow, 1}));
        world.Frame();
        EXPECT_EQ(VarOf(turret, slot::attack), 0) << "exactly at range";
        // The body stands to the left, so a larger x brings it nearer: from 400 to 399.99 for the
        // charge turret, just inside its range.
        head->x += 0.01f;
        world.Frame();
        ASSERT_EQ(VarOf(turret, slot::attack), 1);
        EXPECT_EQ(VarOf(ring, slot::alpha), 1);
        // At 60 frames a second these are 3.6 s and 0.3 s. The alarm still shows the full count
        // because alarms run before steps in a frame, so the one just set has not ticked yet.
        const double reload = test.object == asset::obj_charge_spread ? 216 : 18;
        EXPECT_EQ(turret->alarm[0], reload);
        head->x = 5000;
        // Exactly the reload, so the alarm fires in the last of these frames. The body is far
        // outside by then, and no new charge sets attack or the range ring's alpha again.
        world.Frames(int(reload));
        EXPECT_EQ(VarOf(turret, slot::attack), 0) << "the shot came all the same";
        EXPECT_EQ(VarOf(ring, slot::alpha), 0.17);
        EXPECT_EQ(ScriptCallsTo(test.object == asset::obj_charge_spread ? ksl_Script_projectile_spawn_speedup
                                                                          : ksl_Script_projectile_spawn)
                      .size(),
                  test.object == asset::obj_charge_spread ? 10u : 6u);
    }
    EXPECT_FALSE(Error_Occurred());
}

// The mask's angle jumps to the body at once while the barrel follows. 180 / 4 = 45 steps bring it
// round, and the 46th shows that it stops there without overshooting.
TEST(ChargeTurret, BarrelTurnsFourDegreesAStepWhileTheMaskSnaps)
{
    TurretWorld world(60);
    world.Body(obj::obj_player, 300, 500);
    CInstance* turret = world.Make(asset::obj_charge_spread, 500, 500, game_sprite::spr_circle64);
    EXPECT_EQ(turret->direction, 0.0f);
    for (int step = 1; step <= 46; ++step) {
        world.Frame();
        EXPECT_EQ(turret->imageAngle, 180.0f);
        EXPECT_FLOAT_EQ(turret->direction, std::min(4.0 * step, 180.0)) << step;
    }
}

TEST(ChargeTurret, TiesKeepTheHeadAndTheFanDependsOnTheRoom)
{
    struct Case {
        const char* room;
        std::vector<double> offsets;
    };
    // Offsets from the barrel in firing order. The first room has six shots 5 degrees apart, the
    // second ten shots 9 degrees apart; neither fan is symmetric, as each has one more shot on the
    // positive side.
    const Case cases[] = {
        {"room_easydecisions", {15, 10, 5, 0, -5, -10}},
        {"room_art", {45, 36, 27, 18, 9, 0, -9, -18, -27, -36}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.room);
        TurretWorld world(60, test.room);
        // Across, the positions are 308 and 292 pixels from the turret, so by position the second
        // body would be the nearer. The tie exists only between the boxes, and that is what shows
        // which distance is compared.
        CInstance* head = world.Body(obj::obj_player, 192, 492);
        world.Body(obj::obj_player2, 792, 492);
        CInstance* turret = world.Make(asset::obj_charge_spread, 500, 500, game_sprite::spr_circle64);
        world.Frame();
        EXPECT_EQ(VarOf(turret, slot::player), head->id) << "equal box distances keep the head";
        SetVar(turret, slot::attack, 1);
        // Set after the frame, which has already begun to turn the barrel, and the alarm is then
        // run directly, so the fan is centred on exactly 100: from 115 down to 90 in the first
        // room.
        turret->direction = 100;
        ksl_Object_obj_charge_spread_Alarm_0(turret, turret);
        const auto calls = ScriptCallsTo(ksl_Script_projectile_spawn_speedup);
        ASSERT_EQ(calls.size(), test.offsets.size());
        for (size_t n = 0; n < calls.size(); ++n) {
            EXPECT_NEAR(calls[n][4], 100 + test.offsets[n], 1e-9);
            // Every shot of the fan starts at the same point, 32 pixels along the barrel and not
            // along its own direction. The sine is subtracted below because y grows downwards.
            EXPECT_NEAR(calls[n][0], 500 + 32 * std::cos(100 * M_PI / 180), 1e-4);
            EXPECT_NEAR(calls[n][1], 500 - 32 * std::sin(100 * M_PI / 180), 1e-4);
            EXPECT_EQ(calls[n][2], 0.1);
            EXPECT_EQ(calls[n][3], 1.0);
        }
        EXPECT_EQ(VarOf(turret, slot::i), double(test.offsets.size()));
    }
}

TEST(SpreadRing, SpinsWhenNotChargingInAnyStateAndLeavesTwoOutlines)
{
    TurretWorld world(60);
    CInstance* turret = world.Make(asset::obj_spread_ring, 500, 500, game_sprite::spr_circle64);
    const double spin = VarOf(turret, slot::idle_spin_speed);
    EXPECT_GE(spin, 0.01);
    EXPECT_LE(spin, 0.05);
    SetGameState("paused");
    turret->direction = 10;
    // The ring turns even while paused, as only attack holds it still. Its spin speed is read from
    // the instance because just its bounds, 0.01 to 0.05, are known here.
    world.Frames(10);
    EXPECT_NEAR(turret->direction, 10 + 10 * spin, 1e-4);
    SetGameState("active");
    // Set by hand with no body and no alarm running, so the charge cannot end by itself during the
    // frames below.
    SetVar(turret, slot::attack, 1);
    turret->direction = 90;
    world.Frames(5);
    EXPECT_EQ(turret->direction, 90.0f) << "no spin while charging";
    ksl_Object_obj_spread_ring_Alarm_0(turret, turret);
    // Six shots 10 degrees apart, from 90 + 30 down to 90 - 20.
    EXPECT_EQ(Directions(ksl_Script_projectile_spawn, 3), (std::vector<double>{120, 110, 100, 90, 80, 70}));
    for (const auto& call : ScriptCallsTo(ksl_Script_projectile_spawn)) EXPECT_EQ(call[2], 0.5);
    ASSERT_EQ(world.CountOf(obj::obj_triangle_outline), 2);
    struct Side {
        int32_t keep;
        double side;
    };
    for (const Side& test : {Side{slot::o1, -1}, Side{slot::o2, 1}}) {
        CInstance* outline = nullptr;
        // The outlines are matched by the ids the turret keeps, not by their order in the list.
        // With no match the pointer stays null and the assertion stops the test before it is used.
        for (CInstance* made : world.Instances(obj::obj_triangle_outline))
            if (made->id == VarOf(turret, test.keep)) outline = made;
        ASSERT_NE(outline, nullptr);
        // The outlines start one pixel from the centre, 45 degrees to either side of the aim. For
        // side -1 that is 45 degrees, about (500.71, 499.29), and its third direction is 90 - 70 =
        // 20.
        const double corner = (90 + test.side * 45) * M_PI / 180;
        EXPECT_NEAR(VarOf(outline, slot::x_1), 500 + std::cos(corner), 1e-6);
        EXPECT_NEAR(VarOf(outline, slot::y_2), 500 - std::sin(corner), 1e-6);
        EXPECT_EQ(VarOf(outline, slot::length_2), 28);
        EXPECT_EQ(VarOf(outline, slot::dir_2), 90);
        EXPECT_EQ(VarOf(outline, slot::dir_3), 90 + test.side * 70);
        EXPECT_EQ(VarOf(outline, slot::length_3), 16);
    }
    const auto gains = world.CallsTo("audio_sound_gain");
    ASSERT_FALSE(gains.empty());
    EXPECT_EQ(gains.back().arguments[1], 0.5);
}

// With no body at all both turrets stay idle, hold their aim and raise no error.
TEST(ChargeTurret, WithNoBodyNothingStartsAndNoErrorIsRaised)
{
    TurretWorld world(60);
    CInstance* charge = world.Make(asset::obj_charge_spread, 500, 500, game_sprite::spr_circle64);
    CInstance* ring = world.Make(asset::obj_spread_ring, 900, 500, game_sprite::spr_circle64);
    const double ringStart = ring->direction;
    world.Frames(60);
    EXPECT_EQ(VarOf(charge, slot::attack), 0);
    EXPECT_EQ(VarOf(ring, slot::attack), 0);
    EXPECT_EQ(charge->direction, 0.0f);
    // Adding 360 before the remainder keeps the turn positive if the direction wraps: from 359 to
    // 2 gives 3, the most that 60 frames at 0.05 can add.
    EXPECT_NEAR(std::fmod(ring->direction - ringStart + 360, 360), 60 * VarOf(ring, slot::idle_spin_speed), 1e-3) << "only its idle spin";
    // The draws run with no body to aim at, ahead of the error check, so that a failed lookup in
    // them would show.
    ksl_Object_obj_charge_spread_Draw_0(charge, charge);
    ksl_Object_obj_spread_ring_Draw_0(ring, ring);
    EXPECT_FALSE(Error_Occurred());
}

}  // namespace
