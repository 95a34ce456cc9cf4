// The rotating lethal line and its variants, the 540-pixel lines: where they stand, when they turn
// and by how much, their fade, and whom their contact events hit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "lethal_world.h"

namespace {

using namespace lethal_test;
namespace obj = game_object;
namespace slot = instance_slot;
namespace var = game_variable;

using Entry = void (*)(CInstance*, CInstance*);

// The object is made away from the centre, so the checks on x and y show that its creation moves
// it. The table then tries the timer on both sides of the threshold, and the last step shows that
// turning starts one step after active is set.
TEST(RotatingLine, MovesToTheCentreAndWaitsForTheLevelTimer)
{
    LethalWorld world;
    CInstance* line = world.Make(obj::obj_line_enemy, 100, 200);
    EXPECT_EQ(BuiltinOf(line, var::x), 960.0);
    EXPECT_EQ(BuiltinOf(line, var::y), 540.0);
    EXPECT_EQ(BuiltinOf(line, var::direction), 90.0);
    EXPECT_EQ(BuiltinOf(line, var::image_angle), 90.0);
    EXPECT_EQ(Var(line, slot::length), 1920.0);
    // The slot holds the object index, not the id of one instance, so it can be filled although
    // this world has no head yet. The head's contact event of most lines depends on this value.
    EXPECT_EQ(Var(line, slot::player), double(obj::obj_player));
    EXPECT_EQ(Var(line, slot::active), 0.0);

    // The threshold of 60 is strict and has a tolerance: 60 itself does not start the line, nor
    // does 60 + 1e-11, which a plain comparison of doubles would count as greater. 60.001 is far
    // enough above.
    const struct {
        double timer;
        double active;
    } rows[] = {{0, 0}, {60, 0}, {60 + 1e-11, 0}, {60.001, 1}, {500, 1}};
    for (const auto& row : rows) {
        // An already active line would turn in the step below. The row for 500 follows one that
        // set active, so without this reset its direction would come out as 90.3 instead of 90.
        SetVar(line, slot::active, 0.0);
        SetBuiltin(line, var::direction, 90.0);
        world.SetLevelTimer(row.timer);
        Event(ksl_Object_obj_line_enemy_Step_0, line);
        EXPECT_EQ(Var(line, slot::active), row.active) << "timer " << row.timer;
        EXPECT_EQ(BuiltinOf(line, var::direction), 90.0) << "the step that sets active does not turn";
        EXPECT_EQ(BuiltinOf(line, var::image_angle), 90.0);
    }
    // The last row left the line active at direction 90 with the timer at 500, so this is its
    // first turning step: 90 + 0.3.
    Event(ksl_Object_obj_line_enemy_Step_0, line);
    EXPECT_NEAR(BuiltinOf(line, var::direction), 90.3, 1e-4);   // kept in single precision
    EXPECT_NEAR(BuiltinOf(line, var::image_angle), 90.3, 1e-4);
}

// Turning needs the level timer, but the fade does not: opacity rises while active stays 0.
TEST(RotatingLine, WithNoLevelControllerItNeverTurnsButFadesIn)
{
    LethalWorld world({.controller = false});
    CInstance* line = world.Make(obj::obj_line_enemy, 0, 0);
    // The fade gains 0.01 a step and passes 1 after 100 steps, so 150 leave a margin and also show
    // that waiting longer does not start the turn.
    for (int step = 0; step < 150; ++step) Event(ksl_Object_obj_line_enemy_Step_0, line);
    EXPECT_EQ(Var(line, slot::active), 0.0);
    EXPECT_EQ(BuiltinOf(line, var::direction), 90.0);
    EXPECT_GT(Var(line, slot::alpha), 1.0);
}

TEST(RotatingLine, TurnsAFullCircleIn1200StepsWrappingInsideARange)
{
    LethalWorld world;
    CInstance* line = world.Make(obj::obj_line_enemy, 0, 0);
    // 61 is just past the threshold. The single step that follows only sets active, so all 1200
    // steps of the loop are turning steps and 1200 * 0.3 makes exactly 360 degrees.
    world.SetLevelTimer(61);
    Event(ksl_Object_obj_line_enemy_Step_0, line);
    double previous = BuiltinOf(line, var::direction);
    int wraps = 0;
    for (int step = 0; step < 1200; ++step) {
        Event(ksl_Object_obj_line_enemy_Step_0, line);
        const double now = BuiltinOf(line, var::direction);
        // Both bounds are asserted before the turn is measured, because the formula below adds
        // back at most one full circle.
        ASSERT_GE(now, 0.0);
        ASSERT_LT(now, 360.0);
        // Across the wrap the new direction is smaller than the old one, so a circle is added:
        // from 359.9 to 0.2 gives 0.2 + 360 - 359.9 = 0.3.
        const double turned = now >= previous ? now - previous : now + 360.0 - previous;
        wraps += now < previous ? 1 : 0;
        ASSERT_NEAR(turned, 0.3, 1e-4) << "step " << step;
        ASSERT_NEAR(BuiltinOf(line, var::image_angle), now, 1e-4);
        previous = now;
    }
    // From 90 the line reaches 360 after 270 / 0.3 = 900 steps, and the remaining 300 bring it
    // back to 90, so it wraps once.
    EXPECT_EQ(wraps, 1);
    // The tolerance is far wider than for one step because the rounding of a single-precision
    // direction adds up over 1200 steps.
    EXPECT_NEAR(previous, 90.0, 0.05);
}

// The fade of every line: a hair above 1 after 100 steps, out in 100 steps at "complete" from where
// it stands, and a state that is not a string counts as not complete.
TEST(RotatingLine, FadesInAndOutWithTheLevel)
{
    const struct {
        int32_t object;
        Entry step;
    } lines[] = {
        {obj::obj_line_enemy, ksl_Object_obj_line_enemy_Step_0},
        {lethal_asset::obj_line_enemy_faster, ksl_Object_obj_line_enemy_faster_Step_0},
        {obj::obj_line_enemy_end, ksl_Object_obj_line_enemy_end_Step_0},
        {obj::obj_line_end_2, ksl_Object_obj_line_end_2_Step_0},
        {obj::obj_line_enemy_540, ksl_Object_obj_line_enemy_540_Step_0},
    };
    for (const auto& row : lines) {
        LethalWorld world;
        CInstance* line = world.Make(row.object, 960, 540);
        const auto steps = [&](int n) {
            for (int k = 0; k < n; ++k) Event(row.step, line);
        };
        steps(100);
        // Adding 0.01 a hundred times in doubles ends slightly above 1, not on it. The two bounds
        // pin that sum: above 1, but by less than 1e-9.
        EXPECT_GT(Var(line, slot::alpha), 1.0) << row.object;
        EXPECT_LT(Var(line, slot::alpha), 1.0 + 1e-9) << row.object;
        // The rise has to stop once alpha is about 1, since even one more step would make it 1.01.
        steps(5);
        EXPECT_LT(Var(line, slot::alpha), 1.0 + 1e-9) << "stays there";
        SetGameState("complete");
        // The same 0.01 is taken off each step, so 99 steps from 1 leave 0.01 and the hundredth
        // reaches 0.
        steps(99);
        EXPECT_NEAR(Var(line, slot::alpha), 0.01, 1e-9) << row.object;
        steps(1);
        EXPECT_NEAR(Var(line, slot::alpha), 0.0, 1e-9);
        // The sums leave a tiny rounding remainder around 0. If the step took that for visible
        // opacity, it would subtract again and end near -0.01.
        steps(3);
        EXPECT_NEAR(Var(line, slot::alpha), 0.0, 1e-9) << "stops within the epsilon of 0";

        // Halfway in, the level completes: out from the current opacity.
        SetGameState("active");
        // Starts from an exact 0 instead of the remainder. Fifty steps then reach 0.5, and fifty
        // steps at "complete" take it back to 0.
        SetVar(line, slot::alpha, 0.0);
        steps(50);
        SetGameState("complete");
        steps(50);
        EXPECT_NEAR(Var(line, slot::alpha), 0.0, 1e-9);
        // A number in gameState is no "complete".
        Cell_Set(Global_Cell(global_slot::gameState), 3.0);
        // With the number in place the line fades in again, from 0 to 0.01, just as it does at
        // "active".
        steps(1);
        EXPECT_NEAR(Var(line, slot::alpha), 0.01, 1e-9) << row.object;
        // gameState still holds the number 3 here, so the row ends by giving it back its text
        // value.
        SetGameState("active");
    }
}

TEST(RotatingLine, ASecondLineTurnedByItsCreatorKeepsItsMaskUntilItsFirstTurn)
{
    LethalWorld world;
    CInstance* line = world.Make(obj::obj_line_enemy, 992, 992);
    SetBuiltin(line, var::direction, 0.0);   // what the room's instance code does
    world.SetLevelTimer(100);
    // This step only sets active. The mask angle is not refreshed while waiting, so it keeps the
    // 90 given at creation although direction is already 0.
    Event(ksl_Object_obj_line_enemy_Step_0, line);
    EXPECT_EQ(BuiltinOf(line, var::direction), 0.0);
    EXPECT_EQ(BuiltinOf(line, var::image_angle), 90.0);
    Event(ksl_Object_obj_line_enemy_Step_0, line);
    EXPECT_NEAR(BuiltinOf(line, var::direction), 0.3, 1e-5);
    // The angle is set from direction rather than advanced by the same amount, which would have
    // given 90.3.
    EXPECT_NEAR(BuiltinOf(line, var::image_angle), 0.3, 1e-6);
}

// The three contact events: the head through player_death, the hard body through
// hardbody_popcollision, and every second body (hard bodies included) through
// player2_collision_projectiles, sparing riders for the plain lines only.
TEST(RotatingLine, ContactEventsHitTheBodiesTheirFamilyHits)
{
    const struct {
        const char* name;
        int32_t object;
        Entry head, secondBody, hardBody;
        bool sparesRiders;
    } lines[] = {
        {"line", obj::obj_line_enemy, ksl_Object_obj_line_enemy_Collision_161, ksl_Object_obj_line_enemy_Collision_162,
         ksl_Object_obj_line_enemy_Collision_163, true},
        {"end", obj::obj_line_enemy_end, ksl_Object_obj_line_enemy_end_Collision_161,
         ksl_Object_obj_line_enemy_end_Collision_162, ksl_Object_obj_line_enemy_end_Collision_163, true},
        {"center", lethal_asset::obj_line_enemy_center, ksl_Object_obj_line_enemy_center_Collision_161,
         ksl_Object_obj_line_enemy_center_Collision_162, ksl_Object_obj_line_enemy_center_Collision_163, true},
        {"end 2", obj::obj_line_end_2, ksl_Object_obj_line_end_2_Collision_161, ksl_Object_obj_line_end_2_Collision_162,
         ksl_Object_obj_line_end_2_Collision_163, true},
        {"540", obj::obj_line_enemy_540, ksl_Object_obj_line_enemy_540_Collision_161,
         ksl_Object_obj_line_enemy_540_Collision_162, ksl_Object_obj_line_enemy_540_Collision_163, false},
        {"540 clockwise", obj::obj_line_enemy_540_clockwise, ksl_Object_obj_line_enemy_540_clockwise_Collision_161,
         ksl_Object_obj_line_enemy_540_clockwise_Collision_162, ksl_Object_obj_line_enemy_540_clockwise_Collision_163,
         false},
    };
    for (const auto& row : lines) {
        SCOPED_TRACE(row.name);
        LethalWorld world;
        CInstance* line = world.Make(row.object, 960, 540);
        CInstance* head = world.Make(obj::obj_player, 100, 100);
        SetVar(head, slot::player2_powerup, 1.0);
        CInstance* free = world.Make(obj::obj_player2, 200, 100);
        SetText(free, slot::state, "free");
        CInstance* rider = world.Make(obj::obj_player2, 100, 100);
        SetText(rider, slot::state, "touchingPlayer");
        CInstance* hard = world.Make(obj::obj_gelShape_2, 1800, 900);
        SetVar(hard, slot::state, 2.0);   // not a string: no rider

        // Only the free body is passed as the other instance, yet the event goes through every
        // second body in the world: free, rider and hard. That makes three calls, or two where the
        // rider is spared.
        row.secondBody(line, free);
        EXPECT_EQ(world.CallsOf(ksl_Script_player2_collision_projectiles), row.sparesRiders ? 2 : 3);
        EXPECT_EQ(Var(free, slot::stun), 1.0);
        EXPECT_EQ(Var(hard, slot::stun), 1.0) << "not touching, hit all the same";
        EXPECT_EQ(Var(rider, slot::stun), row.sparesRiders ? 0.0 : 1.0);
        EXPECT_EQ(Var(head, slot::stun), 0.0);
        EXPECT_EQ(world.CallsOf(ksl_Script_player_death), 0);

        // The log is emptied between events so that each count below belongs to one event alone.
        world.ClearCalls();
        row.hardBody(line, hard);
        EXPECT_EQ(world.CallsOf(ksl_Script_hardbody_popcollision), 1);
        EXPECT_EQ(world.CallsOf(ksl_Script_player2_collision_projectiles), 0);
        EXPECT_EQ(Var(hard, slot::death_delay), 1.0);

        world.ClearCalls();
        row.head(line, head);
        EXPECT_EQ(world.CallsOf(ksl_Script_player_death), 1);
        EXPECT_EQ(Var(head, slot::stun), 1.0);
        // Only the 540 line names the head in its own event; the others hold it from Create.
        SetVar(head, slot::stun, 0.0);
        SetVar(head, slot::invulnerability, 0.0);
        // The slot no longer names the head. An event that looks the head up through it finds
        // nobody to hit, while one that names the object itself still hits. The clockwise 540 line
        // belongs to the first kind.
        SetVar(line, slot::player, -4.0);
        row.head(line, head);
        EXPECT_EQ(Var(head, slot::stun), row.object == obj::obj_line_enemy_540 ? 1.0 : 0.0);
    }
}

TEST(LineVariants, StartAndTurnFromTheirFirstStep)
{
    const struct {
        const char* name;
        int32_t object;
        Entry step;
        // rot is signed and added to direction each step, so the rows with a negative value turn
        // downwards from 90.
        double direction, rot;
        bool centred;
    } rows[] = {
        {"slow", lethal_asset::obj_lethal_line_slow, ksl_Object_obj_lethal_line_slow_Step_0, 90, 0.28, true},
        {"slower", lethal_asset::obj_lethal_line_slower, ksl_Object_obj_lethal_line_slower_Step_0, 90, -0.2, false},
        {"cross", lethal_asset::obj_line_enemy_cross, ksl_Object_obj_line_enemy_cross_Step_0, 180, 0.3, true},
        {"faster", lethal_asset::obj_line_enemy_faster, ksl_Object_obj_line_enemy_faster_Step_0, 90, 0.5, true},
        {"follow hard", lethal_asset::obj_lethal_line_follow_hard, ksl_Object_obj_lethal_line_follow_hard_Step_0, 90, -0.5, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // There is no level controller and so no timer to wait for: unlike the plain rotating
        // line, these turn in their very first step.
        LethalWorld world({.controller = false});
        world.Make(obj::obj_player, 960, 540);
        CInstance* line = world.Make(row.object, 300, 200);
        EXPECT_EQ(BuiltinOf(line, var::x), row.centred ? 960.0 : 300.0);
        EXPECT_EQ(BuiltinOf(line, var::y), row.centred ? 540.0 : 200.0);
        EXPECT_EQ(BuiltinOf(line, var::direction), row.direction);
        EXPECT_EQ(Var(line, slot::length), row.object == lethal_asset::obj_lethal_line_follow_hard ? 270.0 : 1920.0);
        EXPECT_EQ(Var(line, slot::rot), row.rot);
        EXPECT_EQ(Var(line, slot::alpha), 0.0);
        Event(row.step, line);
        EXPECT_NEAR(BuiltinOf(line, var::direction), row.direction + row.rot, 1e-4);
        EXPECT_NEAR(BuiltinOf(line, var::image_angle), row.direction + row.rot, 1e-4);
        // Across 0: clockwise members continue from just under 360, the others from just above 0.
        SetBuiltin(line, var::direction, row.rot < 0 ? 0.1 : 359.9);
        Event(row.step, line);
        // The full circle is added or removed once: for "slower" 360 + 0.1 - 0.2 = 359.9, for
        // "slow" 359.9 + 0.28 - 360 = 0.18.
        const double expected = row.rot < 0 ? 360.0 + 0.1 + row.rot : 359.9 + row.rot - 360.0;
        EXPECT_NEAR(BuiltinOf(line, var::direction), expected, 1e-4);
    }
}

TEST(LethalLines540, StayWhereTheyAreMadeAndTurnInOppositeSenses)
{
    const struct {
        int32_t object;
        Entry step;
        // The change of direction seen per step, kept apart from the rot slot, which is -0.5 for
        // both objects. The opposite sense therefore comes from the step code, not from the stored
        // value.
        double turn;
    } rows[] = {
        {obj::obj_line_enemy_540, ksl_Object_obj_line_enemy_540_Step_0, -0.5},
        {obj::obj_line_enemy_540_clockwise, ksl_Object_obj_line_enemy_540_clockwise_Step_0, 0.5},
    };
    for (const auto& row : rows) {
        LethalWorld world;
        CInstance* line = world.Make(row.object, 960, 270);
        EXPECT_EQ(BuiltinOf(line, var::x), 960.0);
        EXPECT_EQ(BuiltinOf(line, var::y), 270.0);
        EXPECT_EQ(BuiltinOf(line, var::direction), 90.0);
        EXPECT_EQ(BuiltinOf(line, var::image_angle), 90.0);
        EXPECT_EQ(Var(line, slot::length), 270.0);
        EXPECT_EQ(Var(line, slot::rot), -0.5);
        // Exactly 60 is not yet past the threshold, as with the full-length line.
        world.SetLevelTimer(60);
        Event(row.step, line);
        EXPECT_EQ(Var(line, slot::active), 0.0);
        // Made while the timer is past 60: turning from its second step.
        world.SetLevelTimer(61);
        Event(row.step, line);
        EXPECT_EQ(BuiltinOf(line, var::direction), 90.0);
        // After k turning steps the direction is 90 + k * turn, so the fourth ends at 88 for the
        // one object and at 92 for the other.
        for (int k = 1; k <= 4; ++k) {
            Event(row.step, line);
            EXPECT_NEAR(BuiltinOf(line, var::direction), 90.0 + k * row.turn, 1e-4) << row.object;
            EXPECT_NEAR(BuiltinOf(line, var::image_angle), 90.0 + k * row.turn, 1e-4);
        }
        EXPECT_EQ(BuiltinOf(line, var::x), 960.0);
    }
}

}  // namespace
