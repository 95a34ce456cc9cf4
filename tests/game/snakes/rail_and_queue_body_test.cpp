// The rail body (its rail through the segments, the rail point the second body pushes, its
// vulnerable windows and hits) and the queue body (the chain that trails the first player body).
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/snakes/snake_assets.h"
#include "runner/instances/instance_commands.h"
#include "snake_world.h"

namespace snake_test {
namespace {

namespace obj = game_object;
namespace slot = instance_slot;
namespace var = game_variable;
namespace fn = game_function;
using enemy_test::BuiltinOf;
using enemy_test::CallReal;
using enemy_test::SetBuiltin;
using snake_asset::obj_queue_body;
using snake_asset::obj_railBody_test;

using Point = std::pair<double, double>;

// Point n is read by index as a pair of exact doubles, so callers compare with == where the rail
// must sit precisely on a segment.
Point PathPoint(CInstance* rail, int n)
{
    const double path = VarOf(rail, slot::path);
    return {CallReal(rail, fn::path_get_point_x, {path, double(n)}), CallReal(rail, fn::path_get_point_y, {path, double(n)})};
}
// Reads the position held in body_x and body_y, which carries the stun's jitter; PathPoint gives
// the unjittered one to compare it with.
Point SegmentAt(CInstance* snake, int n) { return {At(snake, slot::body_x, n), At(snake, slot::body_y, n)}; }

// Counts the set cells of one per-segment array. The bound is fixed at 34, so the array needs at
// least that many elements.
int Flags(CInstance* snake, int32_t slot)
{
    int set = 0;
    for (int i = 0; i < 34; ++i) set += At(snake, slot, i) > 0.5;
    return set;
}

TEST(RailBody, ItsRailFollowsTheSegmentsWithoutTheStunsJitter)
{
    SnakeWorld world({obj_railBody_test}, 60, 4000, 4000);
    CInstance* rail = world.Make(obj_railBody_test, 2000, 2000);
    EXPECT_EQ(CallReal(rail, fn::path_get_number, {VarOf(rail, slot::path)}), 34);
    for (int n = 0; n < 34; ++n) EXPECT_EQ(PathPoint(rail, n), Point(2000, 2000)) << n;
    EXPECT_FLOAT_EQ(BuiltinOf(rail, var::path_position), 0.9);
    world.Move(rail, 2003, 2001);
    world.Frame();
    EXPECT_EQ(PathPoint(rail, 0), Point(2003, 2001)) << "point 0 is rewritten by every follow";
    // The long run lets the chain trail out behind the head, so the comparisons below no longer
    // look at 34 copies of one point.
    for (int n = 0; n < 500; ++n) world.Frame();
    // Stun is written directly, without a hit, so hp, the window and the alarms keep their values.
    SetVar(rail, slot::stun, 1);
    for (int n = 0; n < 3; ++n) world.Frame();
    bool offset = false;
    for (int n = 0; n < 34; ++n) {
        const Point segment = SegmentAt(rail, n);
        const Point point = PathPoint(rail, n);
        EXPECT_LE(std::fabs(segment.first - point.first), 6) << n;
        // One segment that differs in either coordinate is enough, because a random offset may
        // leave some segments where they were.
        offset |= segment != point;
    }
    EXPECT_TRUE(offset) << "the segments jitter, the rail does not";
    SetVar(rail, slot::stun, 0);
    world.Frame();
    // Exact equality one step after the stun ends shows that the jitter was never stored in the
    // track the segments follow.
    for (int n = 0; n < 34; ++n) EXPECT_EQ(SegmentAt(rail, n), PathPoint(rail, n)) << n;
}

// Position 0 is the head's end of the rail, so moving toward the head means a falling
// path_position. Contact must lower it in every step; afterwards it may coast or rest but never
// rise.
TEST(RailBody, TheRailPointOnlyEverMovesTowardTheHead)
{
    // Steps of contact with the second body, then steps without it.
    const std::vector<std::pair<int, int>> cases = {{1, 5}, {3, 5}, {6, 10}, {10, 10}, {2, 1}};
    for (const auto& [contact, after] : cases) {
        SCOPED_TRACE(contact);
        SnakeWorld world({obj_railBody_test});
        CInstance* rail = world.Make(obj_railBody_test, 600, 400);
        // With the speed at 0 the chain stays on (600, 400), so the second body keeps touching the
        // rail point throughout the contact loop.
        SetBuiltin(rail, var::speed, 0);
        CInstance* second = world.Body(obj::obj_player2, 592, 392);
        double position = BuiltinOf(rail, var::path_position);
        for (int n = 0; n < contact; ++n) {
            world.Frame();
            const double now = BuiltinOf(rail, var::path_position);
            ASSERT_LT(now, position);
            position = now;
        }
        // Each contact step adds -0.002 to the speed, up to six steps: 3 steps give -0.006, while
        // 6 and 10 both give -0.012. It is read before the second body goes, as the speed may
        // change once contact ends.
        EXPECT_NEAR(VarOf(rail, slot::path_pos_speed), -0.002 * std::min(contact, 6), 1e-12);
        Command_DestroyInstance(second);
        for (int n = 0; n < after; ++n) {
            world.Frame();
            const double now = BuiltinOf(rail, var::path_position);
            ASSERT_LE(now, position) << n;
            position = now;
        }
        // The push may fade to 0 but must not turn positive, which would send the rail point back
        // toward the tail.
        EXPECT_LE(VarOf(rail, slot::path_pos_speed), 0);
    }
}

TEST(RailBody, OneWindowOneHitAStepAndTheThirdHitDestroysIt)
{
    SnakeWorld world({obj_railBody_test});
    // The baseline is taken before the rail body exists, so the final count must return to exactly
    // this number.
    const int queues = LiveQueues();
    CInstance* rail = world.Make(obj_railBody_test, 600, 400);
    SetBuiltin(rail, var::speed, 0);
    CInstance* head = world.Body(obj::obj_player, 700, 400);
    for (int n = 0; n < 30; ++n) {
        world.Frame();
        // Checked in each of the 30 steps: while one window is open, no second segment may become
        // vulnerable.
        ASSERT_EQ(Flags(rail, slot::vulnerable), 1);
    }
    EXPECT_EQ(VarOf(rail, slot::aiming), 1);
    EXPECT_EQ(world.CountOf(obj::obj_projectile), 0) << "a rail body never shoots";
    const double charge = VarOf(rail, slot::charge_alpha);
    // Alarm 3 changes nothing.
    const double mode = VarOf(rail, slot::mode);
    ksl_Object_obj_railBody_test_Alarm_3(rail, rail);
    EXPECT_EQ(VarOf(rail, slot::mode), mode);
    EXPECT_EQ(VarOf(rail, slot::charge_alpha), charge);
    // Without the first body no new window opens, so the flags set by hand below change only
    // through hits.
    Command_DestroyInstance(head);
    // The whole chain lies on one point, so the second body touches 34 vulnerable segments at
    // once. Only a limit of one hit a step keeps hp from falling straight to 0.
    for (int i = 0; i < 34; ++i) Cell_SetElement(Self_Cell(rail, slot::vulnerable), Element(i), 1.0);
    CInstance* second = world.Body(obj::obj_player2, 592, 392);
    world.Frame();
    EXPECT_EQ(VarOf(rail, slot::hp), 2);
    EXPECT_EQ(Flags(rail, slot::vulnerable), 33);
    // The hit also cancels the alarm that would have closed the window.
    EXPECT_EQ(BuiltinOf(rail, var::alarm, Element(2)), -1);
    EXPECT_EQ(VarOf(rail, slot::charge_alpha), charge) << "kept by the hit";
    world.Frame();
    EXPECT_EQ(VarOf(rail, slot::hp), 1);
    world.Frame();
    EXPECT_EQ(world.CountOf(obj_railBody_test), 0);
    // Two queues, one for x and one for y, for each of 34 segments make 68.
    EXPECT_EQ(LiveQueues(), queues) << "68 queues freed";
    Command_DestroyInstance(second);
}

TEST(RailBody, TheWindowClosesWithoutShotsAndTheDrawShowsTheRail)
{
    SnakeWorld world({obj_railBody_test});
    CInstance* rail = world.Make(obj_railBody_test, 600, 400);
    SetBuiltin(rail, var::speed, 0);
    world.Body(obj::obj_player, 700, 400);
    world.Frame();
    // The number of aim marks is chosen by the body, so it is read back instead of assumed.
    const int aims = Flags(rail, slot::aim);
    world.ClearRecords();
    ksl_Object_obj_railBody_test_Draw_0(rail, rail);
    const auto paths = world.CallsTo("draw_path");
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].arguments, (std::vector<double>{VarOf(rail, slot::path), 600, 400, 0}));
    const auto circles = world.CallsTo("draw_circle");
    // One disc is the rail point, one belongs to each aim mark and two to the weak point. The
    // segments themselves add none.
    ASSERT_EQ(int(circles.size()), 1 + aims + 2);
    EXPECT_EQ(circles[0].arguments, (std::vector<double>{600, 400, 10, 0})) << "the rail point";
    EXPECT_EQ(world.CallsTo("draw_set_colour").back().arguments[0], 255);
    ksl_Object_obj_railBody_test_Alarm_2(rail, rail);
    EXPECT_EQ(Flags(rail, slot::vulnerable), 0);
    EXPECT_EQ(Flags(rail, slot::aim), aims) << "the aim marks stay";
    EXPECT_EQ(VarOf(rail, slot::charge_alpha), 0);
    EXPECT_EQ(VarOf(rail, slot::mode), 4);
}

TEST(QueueBody, TrailsTheFirstBodyAndFreezesWithoutIt)
{
    SnakeWorld world({obj_queue_body}, 60, 4000, 4000);
    CInstance* body = world.Make(obj_queue_body, 100, 100);
    CInstance* head = world.Body(obj::obj_player, 1000, 1000);
    // The entry at index 0 is a filler, so that track[n] is the head's position in step n.
    std::vector<Point> track{{0, 0}};
    auto follow = [&](int n) {
        // The x advances 2 pixels a step and never repeats, so a lag that is off by one step
        // cannot pass.
        world.Move(head, 1000 + 2 * n, 1000 + (n % 7));
        track.push_back({BuiltinOf(head, var::x), BuiltinOf(head, var::y)});
        world.Frame();
    };
    for (int n = 1; n <= 700; ++n) follow(n);
    // Segment i trails by 3 * (i + 1) steps: segment 0 shows step 697 and segment 199 shows step
    // 100. The tail needs 600 steps of history, hence the 700 follows.
    for (int i : {0, 1, 50, 199}) EXPECT_EQ(SegmentAt(body, i), track[700 - 3 * (i + 1)]) << i;
    SetVar(body, slot::stun, 1);   // the queue body never jitters
    follow(701);
    for (int i : {0, 1, 50, 199}) EXPECT_EQ(SegmentAt(body, i), track[701 - 3 * (i + 1)]) << i;
    std::vector<Point> frozen;
    for (int i = 0; i < 200; ++i) frozen.push_back(SegmentAt(body, i));
    Command_DestroyInstance(head);
    for (int n = 0; n < 20; ++n) world.Frame();
    for (int i = 0; i < 200; ++i) ASSERT_EQ(SegmentAt(body, i), frozen[i]) << i;
    head = world.Body(obj::obj_player, 3000, 3000);
    // After step 705 segment 0 shows step 702 and segment 1 shows step 699, from before the gap.
    // Had the 20 steps without a player been queued, segment 1 would show a stale position
    // instead.
    for (int n = 702; n <= 705; ++n) follow(n);
    // The follows without a player are not counted.
    for (int i : {0, 1, 50}) EXPECT_EQ(SegmentAt(body, i), track[track.size() - 1 - 3 * (i + 1)]) << i;
}

TEST(QueueBody, DrawsDiscsFromSegmentOneAndFreesOnlyItsOwnQueues)
{
    SnakeWorld world({obj_queue_body});
    const int before = LiveQueues();
    CInstance* body = world.Make(obj_queue_body, 100, 100);
    CInstance* other = world.Make(obj_queue_body, 300, 100);
    // Each body owns 200 segments with two queues apiece, 400 in all.
    EXPECT_EQ(LiveQueues(), before + 800);
    world.ClearRecords();
    ksl_Object_obj_queue_body_Draw_0(body, body);
    const auto discs = world.CallsTo("draw_circle");
    ASSERT_EQ(discs.size(), 199u);
    for (const BuiltinCall& disc : discs) ASSERT_EQ(disc.arguments, (std::vector<double>{100, 100, 3, 0}));
    const auto links = world.CallsTo("draw_line_width");
    // 200 segments have 199 links between neighbours, so segment 0 gets a link although it has no
    // disc.
    ASSERT_EQ(links.size(), 199u);
    EXPECT_EQ(links[0].arguments[4], 3);
    EXPECT_EQ(world.CallsTo("draw_line").size(), 0u);
    Command_DestroyInstance(body);
    EXPECT_EQ(LiveQueues(), before + 400);
    // The surviving body's 400 queues must still answer by their own ids. They are empty because
    // no step has run.
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(QueueSize(other, At(other, slot::prev_x, i)), 0);
        ASSERT_EQ(QueueSize(other, At(other, slot::prev_y, i)), 0);
    }
}

}  // namespace
}  // namespace snake_test
