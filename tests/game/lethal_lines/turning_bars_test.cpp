// The bars turning about a pivot: the hastening circle of obj_line_enemy_end and _center, the wrap
// of dir, the creeping pivot, and obj_line_end_2's reversing circle with its blips, its standing
// still and its riding on another instance.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/foundation/asset_indices.h"
#include "game/foundation/instance_slots.h"
#include "lethal_world.h"
#include "runner/instances/instance_commands.h"

namespace {

using namespace lethal_test;
namespace obj = game_object;
namespace slot = instance_slot;
namespace snd = game_sound;
namespace var = game_variable;

using Entry = void (*)(CInstance*, CInstance*);

// The room of the new-age levels.
constexpr Room kNewAge{.width = 1280, .height = 720, .speed = 60};

std::vector<double> RotsOver(CInstance* bar, Entry step, int steps)
{
    std::vector<double> rots;
    for (int k = 0; k < steps; ++k) {
        Event(step, bar);
        rots.push_back(Var(bar, slot::rot));
    }
    return rots;
}

void ExpectRots(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t k = 0; k < actual.size(); ++k) EXPECT_NEAR(actual[k], expected[k], 1e-9) << "step " << k + 1;
}

TEST(TurningBars, StartAtTheCentreAndHastenOnlyWithTheCircleOn)
{
    const struct {
        int32_t object;
        Entry step;
    } bars[] = {{obj::obj_line_enemy_end, ksl_Object_obj_line_enemy_end_Step_0},
                {lethal_asset::obj_line_enemy_center, ksl_Object_obj_line_enemy_center_Step_0}};
    for (const auto& row : bars) {
        LethalWorld world(kNewAge);
        CInstance* head = world.Make(obj::obj_player, 1000, 360);
        CInstance* bar = world.Make(row.object, 33, 44);
        EXPECT_EQ(BuiltinOf(bar, var::x), 640.0);
        EXPECT_EQ(BuiltinOf(bar, var::y), 360.0);
        EXPECT_EQ(Var(bar, slot::dir), 90.0);
        EXPECT_EQ(Var(bar, slot::active), 1.0);
        ExpectRots(RotsOver(bar, row.step, 10), std::vector<double>(10, 0.3));
        EXPECT_NEAR(Var(bar, slot::dir), 93.0, 1e-9);
        EXPECT_NEAR(BuiltinOf(bar, var::speed), 1.1, 1e-6);
        EXPECT_EQ(Var(bar, slot::count), 3.0);

        // Circle on, body outside: the first step sets rot_min at once.
        SetBuiltin(bar, var::x, 640);
        SetBuiltin(bar, var::y, 360);
        SetVar(bar, slot::rot_hasten_circ, 1.0);
        ExpectRots(RotsOver(bar, row.step, 1), {0.5});
        EXPECT_EQ(Var(bar, slot::hasten_active), 0.0);
        // Inside: up by 0.4, past the bound once, then held.
        SetBuiltin(head, var::x, 640 + 127.9);
        ExpectRots(RotsOver(bar, row.step, 5), {0.9, 1.3, 1.7, 2.1, 2.0});
        EXPECT_EQ(Var(bar, slot::hasten_active), 1.0);
        // Exactly on the circle counts as outside.
        SetBuiltin(bar, var::x, 640);
        SetBuiltin(bar, var::y, 360);
        SetBuiltin(head, var::x, 640 + 128);
        SetBuiltin(head, var::y, 360);
        SetVar(bar, slot::move_speed, 0.0);   // keeps the distance exact
        ExpectRots(RotsOver(bar, row.step, 9), {1.8, 1.6, 1.4, 1.2, 1.0, 0.8, 0.6, 0.4, 0.5});
        EXPECT_EQ(Var(bar, slot::hasten_active), 0.0);
    }
}

TEST(TurningBars, DirWrapsAbove360AtOnceAndBelowMinus360Only)
{
    LethalWorld world(kNewAge);
    CInstance* bar = world.Make(obj::obj_line_enemy_end, 0, 0);
    const struct {
        double dir, rot, expected;
    } rows[] = {{359.9, 0.3, 0.2}, {359.0, 0.3, 359.3}, {-100, -0.3, -100.3}, {-359.9, -0.3, -0.2}, {0.1, -0.3, -0.2}};
    for (const auto& row : rows) {
        SetVar(bar, slot::dir, row.dir);
        SetVar(bar, slot::rot, row.rot);
        Event(ksl_Object_obj_line_enemy_end_Step_0, bar);
        EXPECT_NEAR(Var(bar, slot::dir), row.expected, 1e-9) << row.dir << " + " << row.rot;
    }
}

TEST(TurningBars, ThePivotAimsAtTheHeadThenTurnsTowardsItFourDegreesAStep)
{
    LethalWorld world(kNewAge);
    world.Make(obj::obj_player, 640, 100);   // straight up from the centre: 90 degrees
    CInstance* bar = world.Make(obj::obj_line_enemy_end, 0, 0);
    Event(ksl_Object_obj_line_enemy_end_Step_0, bar);
    EXPECT_NEAR(BuiltinOf(bar, var::direction), 90.0, 1e-4);
    // After the three aiming steps only the bounded turn steers: from 0, four degrees a step.
    Event(ksl_Object_obj_line_enemy_end_Step_0, bar);
    Event(ksl_Object_obj_line_enemy_end_Step_0, bar);
    SetBuiltin(bar, var::direction, 0.0);
    Event(ksl_Object_obj_line_enemy_end_Step_0, bar);
    EXPECT_NEAR(BuiltinOf(bar, var::direction), 4.0, 1e-4);
    // The pivot may leave the room: nothing holds it in.
    SetBuiltin(bar, var::x, -500);
    Event(ksl_Object_obj_line_enemy_end_Step_0, bar);
    EXPECT_EQ(BuiltinOf(bar, var::x), -500.0);
    EXPECT_NEAR(BuiltinOf(bar, var::speed), 1.1, 1e-6);
}

TEST(LineEnd2, RoomsSettingsAndItsCreationAim)
{
    LethalWorld world(kNewAge);
    world.Make(obj::obj_player, 1124, 192);   // level with the creation point, far right of it
    CInstance* bar = world.Make(obj::obj_line_end_2, 1024, 192);
    EXPECT_NEAR(BuiltinOf(bar, var::direction), 0.0, 1e-4) << "aimed from (1024, 192), not the centre";
    EXPECT_EQ(BuiltinOf(bar, var::x), 640.0);
    EXPECT_EQ(BuiltinOf(bar, var::y), 360.0);
    EXPECT_EQ(Var(bar, slot::dir), 270.0);
    EXPECT_EQ(Var(bar, slot::rot_max), -1.5);
    EXPECT_EQ(Var(bar, slot::rot_min), 1.0);
    EXPECT_EQ(Var(bar, slot::move_speed), 0.5);
    EXPECT_EQ(Var(bar, slot::circ_width), 1.5);
    EXPECT_EQ(Var(bar, slot::followID), 0.0);
    EXPECT_EQ(Var(bar, slot::follows), 0.0);
    EXPECT_EQ(Var(bar, slot::quick_circ_rad), 128.0);
}

TEST(LineEnd2, TheReversingCircleDrivesTheTurnBackAndBlipsOnEachCrossing)
{
    LethalWorld world(kNewAge);
    CInstance* head = world.Make(obj::obj_player, 1200, 700);
    CInstance* bar = world.Make(obj::obj_line_end_2, 640, 360);
    SetVar(bar, slot::rot_hasten_circ, 1.0);
    SetVar(bar, slot::move_speed, 0.0);
    std::vector<double> climb{0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.0};
    ExpectRots(RotsOver(bar, ksl_Object_obj_line_end_2_Step_0, 8), climb);
    EXPECT_TRUE(world.Sounds().empty());

    // In: 25 steps from 1.0 down to -1.5, one blip at pitch 4.
    SetBuiltin(head, var::x, 640 + 100);
    SetBuiltin(head, var::y, 360);
    const std::vector<double> down = RotsOver(bar, ksl_Object_obj_line_end_2_Step_0, 26);
    EXPECT_NEAR(down[0], 0.9, 1e-9);
    EXPECT_NEAR(down[23], -1.4, 1e-9);
    EXPECT_NEAR(down[24], -1.5, 1e-9);
    EXPECT_NEAR(down[25], -1.5, 1e-9);
    EXPECT_EQ(Var(bar, slot::circ_width), 3.0);
    EXPECT_EQ(Var(bar, slot::hasten_active), 1.0);
    ASSERT_EQ(world.Sounds().size(), 1u);
    EXPECT_EQ(world.Sounds()[0].arguments[0], double(snd::snd_blipBlop1));
    EXPECT_EQ(world.Sounds()[0].arguments[1], 0.0);
    ASSERT_EQ(world.Pitches().size(), 1u);
    EXPECT_EQ(world.Pitches()[0].arguments[1], 4.0);

    // Out (exactly on the circle counts as out): back up in 25 steps, a blip at pitch 3.
    SetBuiltin(head, var::x, 640 + 128);
    const std::vector<double> up = RotsOver(bar, ksl_Object_obj_line_end_2_Step_0, 25);
    EXPECT_NEAR(up[0], -1.4, 1e-9);
    EXPECT_NEAR(up[24], 1.0, 1e-9);
    EXPECT_EQ(Var(bar, slot::circ_width), 1.5);
    ASSERT_EQ(world.Pitches().size(), 2u);
    EXPECT_EQ(world.Pitches()[1].arguments[1], 3.0);
    // In again: a new entry blip.
    SetBuiltin(head, var::x, 640);
    RotsOver(bar, ksl_Object_obj_line_end_2_Step_0, 2);
    ASSERT_EQ(world.Pitches().size(), 3u);
    EXPECT_EQ(world.Pitches()[2].arguments[1], 4.0);
}

TEST(LineEnd2, HoldsStillUntilEnteredAndRidesOnItsFollowedInstance)
{
    LethalWorld world(kNewAge);
    CInstance* head = world.Make(obj::obj_player, 1200, 700);
    CInstance* bar = world.Make(obj::obj_line_end_2, 640, 360);
    SetVar(bar, slot::follows, 1.0);
    for (int k = 0; k < 5; ++k) {
        Event(ksl_Object_obj_line_end_2_Step_0, bar);
        EXPECT_EQ(BuiltinOf(bar, var::speed), 0.0) << "circle off: it never creeps";
    }
    SetVar(bar, slot::rot_hasten_circ, 1.0);
    SetVar(bar, slot::quick_circ_rad, 208.0);
    Event(ksl_Object_obj_line_end_2_Step_0, bar);
    EXPECT_EQ(BuiltinOf(bar, var::speed), 0.0);
    SetBuiltin(head, var::x, 700);
    SetBuiltin(head, var::y, 360);
    Event(ksl_Object_obj_line_end_2_Step_0, bar);
    EXPECT_EQ(Var(bar, slot::follows), 0.0);
    EXPECT_EQ(BuiltinOf(bar, var::speed), 0.5);

    // Riding: the pivot copies the followed instance; follows and move_speed change nothing.
    CInstance* circle = world.Make(obj::obj_electriccircle_follows, 1024, 192);
    CInstance* rider = world.Make(obj::obj_line_end_2, 1024, 192);
    SetVar(rider, slot::followID, double(circle->id));
    SetVar(rider, slot::follows, 1.0);
    SetVar(rider, slot::move_speed, 9.0);
    SetBuiltin(rider, var::speed, 0.0);
    SetBuiltin(circle, var::x, 500);
    SetBuiltin(circle, var::y, 250);
    for (int k = 0; k < 3; ++k) Event(ksl_Object_obj_line_end_2_Step_0, rider);
    EXPECT_EQ(BuiltinOf(rider, var::x), 500.0);
    EXPECT_EQ(BuiltinOf(rider, var::y), 250.0);
    EXPECT_EQ(BuiltinOf(rider, var::speed), 0.0);
    EXPECT_EQ(Var(rider, slot::follows), 1.0);
    // The followed instance gone: the pivot stays where it last was.
    Command_DestroyInstance(circle);
    Event(ksl_Object_obj_line_end_2_Step_0, rider);
    EXPECT_EQ(BuiltinOf(rider, var::x), 500.0);
    EXPECT_EQ(BuiltinOf(rider, var::y), 250.0);
}

}  // namespace
