// The instance query and collision built-ins as scripts call them: target resolution, results as
// ids or -4, the distance queries, position_meeting's bool result and its collision-tree form.
#include <gtest/gtest.h>

#include <vector>

#include "core/instance_id_map.h"
#include "core/core_settings.h"
#include "game_builtins_test_support.h"
#include "runner/builtins/collision_builtins.h"
#include "runner/builtins/deactivation_builtins.h"
#include "runner/app/frame_tick.h"
#include "runner/load/game_options.h"
#include "runner/instances/collision_tree_service.h"
#include "runner/instances/instance_geometry.h"
#include "frame_tick_test_support.h"

using event_test::Object;
using game_builtins_test::GameWorld;
using game_builtins_test::Real;

namespace {

constexpr double kNoone = -4;

// Object 0 "wall" (solid), 1 "ball", 2 "brick" (a child of wall), 3 "marker" (no sprite); every
// sprite a 16 x 16 box with its origin at the top-left corner, so an instance at (x, y) covers
// x..x+15, y..y+15.
class CollisionBuiltins : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto wall = Object("wall");
        wall.solid = true;
        wall.spriteIndex = 0;
        auto ball = Object("ball");
        ball.spriteIndex = 0;
        auto brick = Object("brick", 0);
        brick.spriteIndex = 0;
        ASSERT_TRUE(world.Load({wall, ball, brick, Object("marker")}));
    }

    CInstance* Make(int32_t object, float x, float y) { return world.room.CreateInstance(x, y, object); }
    static double Id(const CInstance* instance) { return instance->id; }
    double Query(const char* name,
                 CInstance* self,
                 std::initializer_list<ScriptValue> arguments,
                 CInstance* other = nullptr)
    {
        return GameWorld::CallReal(name, self, other, arguments);
    }

    GameWorld world;
};

TEST_F(CollisionBuiltins, InstanceFindCountsLiveInstancesFromZero)
{
    CInstance* asleep = Make(1, 0, 0);
    CInstance* second = Make(1, 50, 0);
    CInstance* wall = Make(0, 100, 0);
    Instance_Deactivate(asleep);
    struct Case {
        double obj;
        double n;
        double expected;
    };
    const std::vector<Case> cases = {
        {1, 0, Id(second)},          // the deactivated first instance is skipped
        {1, 1, kNoone},
        {-3, 0, Id(second)},
        {-3, 1, Id(wall)},
        {-3, 5, kNoone},             // only two live instances
        {-3, -1, kNoone},
        {Id(wall), 0, Id(wall)},
        {Id(wall), 1, kNoone},
        {Id(asleep), 0, kNoone},
        {-1, 0, kNoone},             // self is not a target of instance_find
        {9, 0, kNoone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Query("instance_find", wall, {Real(c.obj), Real(c.n)}), c.expected) << c.obj << " " << c.n;

    CoreSettings_Get().objectModelMode = true;
    const ScriptValue found = GameWorld::Call("instance_find", nullptr, nullptr, {Real(0), Real(0)});
    CoreSettings_Get().objectModelMode = false;
    ASSERT_TRUE(found.Is(ValueKind::Object));
    EXPECT_EQ(found.object, wall);
}

TEST_F(CollisionBuiltins, InstanceExistsAndNumberResolveSelfOtherAllObjectsAndIds)
{
    CInstance* ball = Make(1, 0, 0);
    CInstance* brick = Make(2, 0, 0);
    CInstance* gone = Make(3, 0, 0);
    GameWorld::Call("instance_destroy", gone, gone, {});
    struct Case {
        double obj;
        double exists;
        double number;
    };
    const std::vector<Case> cases = {
        {-1, 1, 1}, {-2, 1, 1}, {-3, 1, 2}, {-4, 0, 0}, {-7, 0, 0},
        {0, 1, 1},                       // wall through its child brick
        {1, 1, 1}, {3, 0, 0},            // the only marker was destroyed in this step
        {9, 0, 0}, {Id(brick), 1, 1}, {Id(gone), 0, 0}, {123456, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Query("instance_exists", ball, {Real(c.obj)}, brick), c.exists) << c.obj;
        EXPECT_EQ(Query("instance_number", ball, {Real(c.obj)}, brick), c.number) << c.obj;
    }
    // Without self and other, -1 and -2 name nothing.
    EXPECT_EQ(Query("instance_exists", nullptr, {Real(-1)}), 0.0);
    EXPECT_EQ(Query("instance_number", nullptr, {Real(-2)}), 0.0);
    ball->deactivated = true;
    EXPECT_EQ(Query("instance_exists", ball, {Real(-1)}), 0.0);
    EXPECT_EQ(instance_number_typed(ball, nullptr, -1), 0);
}

TEST_F(CollisionBuiltins, AnInstanceActivatedInThisStageExistsBeforeItsObjectListsCatchUp)
{
    CInstance* ball = Make(1, 0, 0);
    Instance_Deactivate(ball);
    world.room.ApplyActivation();   // off the active list and its object's lists
    EXPECT_EQ(Query("instance_exists", nullptr, {Real(1)}), 0.0);
    Instance_Activate(ball);
    EXPECT_EQ(Query("instance_exists", nullptr, {Real(1)}), 1.0);
    EXPECT_EQ(Query("instance_exists", nullptr, {Real(2)}), 0.0);   // not a brick
    world.room.ApplyActivation();
    EXPECT_EQ(ActivationChanged_Count(), 0);
    EXPECT_EQ(Query("instance_exists", nullptr, {Real(1)}), 1.0);
}

TEST_F(CollisionBuiltins, AnInstanceChangedInThisStageCountsForItsNewObjectAlready)
{
    Run_EnterMainLoop();   // the frame's change queues
    CInstance* ball = Make(1, 0, 0);
    GameWorld::Call("instance_change", ball, ball, {Real(3), Real(0)});
    EXPECT_EQ(Query("instance_number", nullptr, {Real(3)}), 1.0);
    EXPECT_EQ(Query("instance_number", nullptr, {Real(2)}), 0.0);
    Run_EnterMainLoop();   // empties the queues before the room goes
    runner_test::FreshFrameTick();
}

TEST_F(CollisionBuiltins, PlaceMeetingResolvesSelfAndOtherAndNeverMeetsItself)
{
    CInstance* self = Make(1, 0, 0);
    CInstance* other = Make(1, 20, 0);
    EXPECT_EQ(Query("place_meeting", self, {Real(10), Real(0), Real(-1)}, other), 0.0);
    EXPECT_EQ(Query("place_meeting", self, {Real(10), Real(0), Real(-2)}, other), 1.0);
    EXPECT_EQ(Query("place_meeting", self, {Real(10), Real(0), Real(-2)}), 0.0);   // no other
    EXPECT_EQ(Query("place_meeting", self, {Real(10), Real(0), Real(-4)}, other), 0.0);
    EXPECT_EQ(Query("place_meeting", self, {Real(10), Real(0), Real(1)}, other), 1.0);
    EXPECT_EQ(Query("place_meeting", self, {Real(0), Real(0), Real(1)}, other), 0.0);
    EXPECT_EQ(Query("instance_place", self, {Real(10), Real(0), Real(-3)}), Id(other));
    EXPECT_EQ(Query("instance_place", self, {Real(10), Real(0), Real(-2)}, other), kNoone);   // not resolved
    EXPECT_EQ(Query("place_empty", self, {Real(10), Real(0)}), 0.0);
    EXPECT_EQ(Query("place_free", self, {Real(10), Real(0)}), 1.0);   // the ball is not solid
    EXPECT_EQ(self->x, 0.0f);
}

TEST_F(CollisionBuiltins, ShapeQueriesFindTheFirstMatchAndLeaveSelfOutWithNotMe)
{
    CInstance* self = Make(1, 0, 0);
    CInstance* wall = Make(0, 40, 0);
    struct Case {
        const char* name;
        std::vector<double> shape;   // coordinates, then obj, prec, notme
        double expected;
    };
    const std::vector<Case> cases = {
        {"collision_point", {5, 5, -3, 0, 1}, kNoone},   // self covers the point but is left out
        {"collision_point", {5, 5, -3, 0, 0}, Id(self)},
        {"collision_point", {5, 5, Id(self), 1, 1}, kNoone},
        {"collision_point", {45, 5, -3, 1, 1}, Id(wall)},
        {"collision_point", {45, 5, -1, 1, 0}, kNoone},   // -1 is not resolved by the shape queries
        {"collision_rectangle", {30, 2, 39, 4, 0, 0, 0}, kNoone},
        {"collision_rectangle", {30, 2, 40, 4, 0, 0, 0}, Id(wall)},
        {"collision_line", {30, -10, 45, 5, -3, 0, 1}, Id(wall)},
        {"collision_ellipse", {20, 20, 38, 38, -3, 0, 0}, kNoone},
        // The circle is the ellipse in (x - r, y - r, x + r, y + r): reaching x = 40 on the row y = 8.
        {"collision_circle", {30, 8, 10, 0, 0, 1}, Id(wall)},
        {"collision_circle", {30, 8, 9.5, 0, 0, 1}, kNoone},
        {"collision_circle", {30, 8, 100, 1, 0, 0}, Id(self)},
    };
    for (const Case& c : cases) {
        std::vector<ScriptValue> args;
        for (double v : c.shape)
            args.push_back(Real(v));
        double got = kNoone;
        switch (args.size()) {
        case 5: got = Query(c.name, self, {args[0], args[1], args[2], args[3], args[4]}); break;
        case 6: got = Query(c.name, self, {args[0], args[1], args[2], args[3], args[4], args[5]}); break;
        default: got = Query(c.name, self, {args[0], args[1], args[2], args[3], args[4], args[5], args[6]}); break;
        }
        EXPECT_EQ(got, c.expected) << c.name << " " << c.shape[0] << "," << c.shape[1] << "," << c.shape[2];
    }
}

TEST_F(CollisionBuiltins, NearestFurthestPositionAndIdGet)
{
    CInstance* a = Make(1, 10, 0);
    CInstance* b = Make(1, 0, 10);   // as near to the origin as a, later in the list
    CInstance* asleep = Make(1, 200, 200);
    asleep->deactivated = true;
    EXPECT_EQ(Query("instance_nearest", nullptr, {Real(0), Real(0), Real(1)}), Id(a));
    EXPECT_EQ(Query("instance_furthest", nullptr, {Real(0), Real(0), Real(-3)}), Id(a));
    EXPECT_EQ(Query("instance_nearest", nullptr, {Real(0), Real(0), Real(Id(a))}), kNoone);
    EXPECT_EQ(Query("instance_nearest", a, {Real(0), Real(0), Real(-1)}), kNoone);
    EXPECT_EQ(Query("instance_position", nullptr, {Real(3), Real(12), Real(-3)}), Id(b));
    EXPECT_EQ(Query("position_empty", nullptr, {Real(3), Real(12)}), 0.0);
    EXPECT_EQ(Query("position_empty", nullptr, {Real(205), Real(205)}), 1.0);   // deactivated

    // instance_id_get counts every entry of the active list, live or not.
    EXPECT_EQ(Query("instance_id_get", nullptr, {Real(0)}), Id(a));
    EXPECT_EQ(Query("instance_id_get", nullptr, {Real(2)}), Id(asleep));
    EXPECT_EQ(Query("instance_id_get", nullptr, {Real(-1)}), kNoone);
    EXPECT_EQ(Query("instance_id_get", nullptr, {Real(3)}), kNoone);
}

TEST_F(CollisionBuiltins, DistancesAreMeasuredBetweenBoundingBoxes)
{
    CInstance* self = Make(1, 0, 0);     // box 0..15
    CInstance* touching = Make(2, 16, 0);   // box 16..31: the box edges 15 and 16 are 1 apart
    CInstance* far = Make(1, 18, 19);       // 3 to the right, 4 down
    EXPECT_EQ(Query("distance_to_point", self, {Real(5), Real(5)}), 0.0);
    EXPECT_EQ(Query("distance_to_point", self, {Real(18), Real(19)}), 5.0);
    EXPECT_EQ(Query("distance_to_point", self, {Real(-3), Real(-4)}), 5.0);

    EXPECT_EQ(Query("distance_to_object", self, {Real(-1)}), 1000000.0);
    EXPECT_EQ(Query("distance_to_object", self, {Real(-4)}), 1000000.0);
    EXPECT_EQ(Query("distance_to_object", self, {Real(Id(far))}), 5.0);
    EXPECT_EQ(Query("distance_to_object", self, {Real(-2)}, far), 5.0);
    EXPECT_EQ(Query("distance_to_object", self, {Real(0)}), 1.0);        // the brick, a wall
    EXPECT_EQ(Query("distance_to_object", self, {Real(-3)}), 1.0);       // self itself is skipped
    EXPECT_EQ(Query("distance_to_object", self, {Real(9)}), 1000000.0);  // no such object
    CInstance* distant = Make(1, 60000, 0);   // a gap whose square does not fit 32 bits
    EXPECT_EQ(Query("distance_to_object", self, {Real(Id(distant))}), static_cast<double>(59985.0f));
    GameWorld::Call("instance_destroy", distant, distant, {});
    Instance_SetPosition(*touching, 15, 0);
    EXPECT_EQ(Query("distance_to_object", self, {Real(Id(touching))}), 0.0);
    GameWorld::Call("instance_destroy", touching, touching, {});
    EXPECT_EQ(Query("distance_to_object", self, {Real(Id(touching))}), 1000000.0);
    EXPECT_EQ(Instance_BoxDistance(far, far), 1000000.0f);
}

// A stand-in for the collision tree: offers every active instance whose box holds the one-point
// rectangle, and records the rectangles asked for.
struct PointTree final : CollisionTreeService {
    std::vector<InstanceBox> asked;
    bool Present() override { return true; }
    void Refresh() override {}
    void Search(const InstanceBox& box, TreeVisitor visit, void* context) override
    {
        asked.push_back(box);
        for (CInstance* instance = Room_Current()->activeInstances.first; instance; instance = instance->next)
            if (!visit(instance, context))
                return;
    }
    void SearchSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TreeVisitor visit, void* context) override
    {
        Search(InstanceBox{x1, y1, x2, y2}, visit, context);
    }
    int32_t RootLevel() override { return 1; }
    void AddInstance(CInstance*) override {}
    void DeleteTree() override {}
    void RebuildTree() override {}
    void MarkDirty(CInstance*) override {}
    void UpdateBox(CInstance*, const InstanceBox&) override {}
    void RemoveInstance(CInstance*) override {}
};

TEST_F(CollisionBuiltins, PositionMeetingAnswersABoolAndSearchesTheTreeAtTheTruncatedPoint)
{
    CInstance* self = Make(1, 0, 0);
    Make(2, 40, 0);
    PointTree pointTree;
    for (bool tree : {false, true}) {
        if (tree) {
            GameOptions_Get().flags |= kOptionCollisionTree;
            CollisionTree.Install(&pointTree);
        }
        struct Case {
            double x, y, obj;
            bool expected;
        };
        const std::vector<Case> cases = {
            {55.9, 15.9, 0, true},   // a brick is a wall
            {56, 5, 0, false},
            {5, 5, -1, true},        // self
            {5, 5, 0, false},
            {45, 5, -3, true},
            {45, 5, 9, false},       // no such object
        };
        for (const Case& c : cases) {
            const ScriptValue result =
                GameWorld::Call("position_meeting", self, nullptr, {Real(c.x), Real(c.y), Real(c.obj)});
            ASSERT_TRUE(result.Is(ValueKind::Bool));
            EXPECT_EQ(result.real != 0, c.expected)
                << "tree " << tree << " at " << c.x << "," << c.y << " obj " << c.obj;
            if (!tree) {
                const double position = Query("instance_position", nullptr, {Real(c.x), Real(c.y), Real(c.obj)});
                // -1 is resolved by position_meeting only.
                EXPECT_EQ(position != kNoone, c.expected && c.obj != -1);
            }
        }
        if (tree) {
            // Only the object targets with enough instances went to the tree, at the truncated point.
            ASSERT_EQ(pointTree.asked.size(), 3u);
            EXPECT_EQ(pointTree.asked[0], (InstanceBox{55, 15, 55, 15}));
        }
    }
    CollisionTree.Install(nullptr);
}

}  // namespace
