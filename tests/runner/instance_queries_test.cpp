/*
 * Runs the collision, counting, distance and placement queries against a real room holding a few
 * overlapping boxes. A target is one of three things: the value for all instances, an object
 * index, which includes its descendants, or an instance id. Queries that can return one of several
 * matches depend on creation order, so the order of the Make calls is part of each test. The last
 * test swaps in a fake collision tree to compare a tree search with a walk over the list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "room_test_support.h"
#include "runner/instances/collision_tree_service.h"
#include "runner/objects/game_object.h"

using event_test::Object;
using event_test::On;
using room_test::RoomWorld;

namespace {

// Object 0 "wall" (solid), 1 "ball", 2 "brick" (a child of wall); every sprite a 16 x 16 box with
// its origin at the top-left corner, so an instance at (x, y) covers x..x+15, y..y+15.
class InstanceQueries : public ::testing::Test {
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
        // Destroy events are recorded for bricks alone, since the handler is bound to that object;
        // walls and balls leave no entry.
        On(brick, EventType::Destroy, 0, world.Bind([this](CInstance* self, CInstance*) { destroyed.push_back(self->id); }));
        // The position in this list gives the object index, and brick names its parent by that
        // index, so wall must stay first.
        ASSERT_TRUE(world.Load({wall, ball, brick}));
    }

    CInstance* Make(int32_t object, float x, float y) { return world.room.CreateInstance(x, y, object); }

    RoomWorld world;
    std::vector<int32_t> destroyed;
};

TEST_F(InstanceQueries, TargetsAreAllInstancesAnObjectWithItsDescendantsOrOneId)
{
    // The boxes cover 0..15, 4..19 and 8..23 on both axes, so all three contain (10, 10). A query
    // for all instances returns the wall because it was made first.
    CInstance* wall = Make(0, 0, 0);
    CInstance* ball = Make(1, 4, 4);
    CInstance* brick = Make(2, 8, 8);
    CInstance* farBall = Make(1, 100, 100);

    EXPECT_EQ(Command_CollisionPoint(ball, 10, 10, kTargetAll, true, false), wall);
    EXPECT_EQ(Command_CollisionPoint(ball, 10, 10, 1, true, false), ball);
    EXPECT_EQ(Command_CollisionPoint(ball, 10, 10, 1, true, true), nullptr);   // not me
    EXPECT_EQ(Command_CollisionPoint(wall, 10, 10, 0, true, true), brick);     // a descendant of wall
    EXPECT_EQ(Command_CollisionPoint(wall, 10, 10, brick->id, true, false), brick);
    EXPECT_EQ(Command_CollisionPoint(wall, 50, 50, kTargetAll, true, false), nullptr);
    EXPECT_EQ(Command_CollisionPoint(wall, 10, 10, 7, true, false), nullptr);   // no such object

    EXPECT_EQ(Command_InstancePosition(101, 101, kTargetAll), farBall);
    EXPECT_TRUE(Command_PositionMeeting(3, 3, 0));
    EXPECT_FALSE(Command_PositionMeeting(3, 3, 2));
    // No calling instance is needed here. The ellipse is centred on (100, 100), the far ball's
    // top-left corner.
    EXPECT_EQ(Command_CollisionEllipse(nullptr, 90, 90, 110, 110, kTargetAll, true, false), farBall);
    // The line reaches y of about 100.8 at x = 100, inside the far ball. Near x = 4 it is at about
    // y = 56, well below the first ball.
    EXPECT_EQ(Command_CollisionLine(nullptr, -10, 50, 120, 110, 1, true, false), farBall);

    EXPECT_EQ(Command_InstanceNumber(kTargetAll), 4);
    // Object 0 counts the wall and the brick that descends from it.
    EXPECT_EQ(Command_InstanceNumber(0), 2);
    EXPECT_EQ(Command_InstanceNumber(1), 2);
    EXPECT_EQ(Command_InstanceNumber(ball->id), 1);
    EXPECT_EQ(Command_InstanceNumber(7), 0);

    // Marked and deactivated instances never match.
    Command_DestroyInstance(farBall);
    wall->deactivated = true;
    EXPECT_EQ(Command_InstanceNumber(kTargetAll), 2);
    EXPECT_EQ(Command_InstancePosition(101, 101, kTargetAll), nullptr);
    // Of the boxes, only the deactivated wall covers (1, 1).
    EXPECT_EQ(Command_CollisionPoint(ball, 1, 1, kTargetAll, true, false), nullptr);
}

TEST_F(InstanceQueries, NearestAndFurthestByDistanceTheFirstWinningTies)
{
    // a and b are both 10 away from the origin, so the earlier one wins for nearest and for
    // furthest. From (29, 39) the squared distances are 1882 for a and 1682 for b, so b is nearer.
    CInstance* a = Make(1, 10, 0);
    CInstance* b = Make(1, 0, 10);
    CInstance* c = Make(2, 30, 40);
    EXPECT_EQ(Command_InstanceNearest(0, 0, kTargetAll), a);
    EXPECT_EQ(Command_InstanceNearest(0, 0, 1), a);
    EXPECT_EQ(Command_InstanceNearest(29, 39, 1), b);
    EXPECT_EQ(Command_InstanceFurthest(0, 0, kTargetAll), c);
    EXPECT_EQ(Command_InstanceFurthest(0, 0, 1), a);
    // These two searches accept all instances or an object index, and an instance id finds nothing
    // even when that instance exists.
    EXPECT_EQ(Command_InstanceNearest(0, 0, a->id), nullptr);
    EXPECT_EQ(Command_InstanceFurthest(0, 0, a->id), nullptr);
    EXPECT_EQ(Command_InstanceNearest(0, 0, 7), nullptr);
}

TEST_F(InstanceQueries, PlaceTestsTryTheSpotAndPutTheInstanceBack)
{
    CInstance* ball = Make(1, 0, 0);
    CInstance* wall = Make(0, 40, 0);
    CInstance* other = Make(1, 0, 40);

    EXPECT_TRUE(Command_PlaceFree(ball, 0, 0));
    // At x = 30 the ball would cover 30..45 and overlap the wall, which begins at 40.
    EXPECT_FALSE(Command_PlaceFree(ball, 30, 0));   // meets the solid wall
    EXPECT_TRUE(Command_PlaceFree(ball, 0, 30));    // meets a ball, which is not solid
    EXPECT_FALSE(Command_PlaceEmpty(ball, 0, 30));
    EXPECT_TRUE(Command_PlaceEmpty(ball, 20, 20));
    EXPECT_EQ(Command_InstancePlace(ball, 30, 0, kTargetAll), wall);
    EXPECT_EQ(Command_InstancePlace(ball, 0, 30, 1), other);
    EXPECT_EQ(Command_InstancePlace(ball, 0, 0, 1), nullptr);   // never itself
    // The target comes before the coordinates here, unlike in the place query above. At x = 25 the
    // ball covers 25..40 and touches the wall's first column; at 24 it ends at 39 and misses.
    EXPECT_TRUE(Command_PlaceMeeting(ball, 0, 25, 0));
    EXPECT_FALSE(Command_PlaceMeeting(ball, 0, 24, 0));
    // The trial moves above must leave no trace in the position.
    EXPECT_EQ(ball->x, 0.0f);
    EXPECT_EQ(ball->y, 0.0f);
}

// With the tree off, an instance deactivated earlier in the stage is still in the active list and
// still counts for the trial moves; one marked for destruction never does.
TEST_F(InstanceQueries, PlaceTestsStillMeetAnInstanceDeactivatedInThisStage)
{
    CInstance* ball = Make(1, 0, 0);
    CInstance* wall = Make(0, 40, 0);
    // The flag is set directly, which leaves the wall in the active list.
    wall->deactivated = true;
    EXPECT_FALSE(Command_PlaceFree(ball, 30, 0));
    EXPECT_FALSE(Command_PlaceEmpty(ball, 30, 0));
    Command_DestroyInstance(wall);
    EXPECT_TRUE(Command_PlaceFree(ball, 30, 0));
    EXPECT_TRUE(Command_PlaceEmpty(ball, 30, 0));
}

// The running best starts at the largest float (nearest) and -1 (furthest): an instance at a
// position that is no number, or farther than that start, is never the answer.
TEST_F(InstanceQueries, NearestAndFurthestPassOverDistancesBeyondTheirStart)
{
    // NaN loses every comparison, so this instance can replace neither starting value. The squared
    // distance of the next one exceeds the largest float, about 3.4e38, so it cannot be nearest
    // but does beat -1.
    Make(1, std::nanf(""), 0);
    CInstance* far = Make(1, 2e19f, 0);   // 4e38 squared
    EXPECT_EQ(Command_InstanceNearest(0, 0, 1), nullptr);
    EXPECT_EQ(Command_InstanceFurthest(0, 0, 1), far);
    CInstance* near = Make(1, 5, 0);
    EXPECT_EQ(Command_InstanceNearest(0, 0, 1), near);
}

TEST_F(InstanceQueries, PositionDestroyRunsEachDestroyEventOnce)
{
    CInstance* first = Make(2, 0, 0);
    CInstance* second = Make(2, 8, 8);
    CInstance* away = Make(2, 50, 50);
    // Marking the second brick fires its destroy event at once, so the record is cleared before
    // the call under test. Both bricks cover (10, 10), and the marked one must not fire again.
    Command_DestroyInstance(second);
    destroyed.clear();
    Command_PositionDestroy(10, 10);
    EXPECT_EQ(destroyed, (std::vector<int32_t>{first->id}));
    EXPECT_TRUE(first->markedForDestruction);
    EXPECT_FALSE(away->markedForDestruction);
    // The count includes the brick destroyed by hand as well as the one destroyed by position.
    EXPECT_EQ(Command_DestroyedCount(), 2);

    Command_PositionChange(51, 51, 1, false);
    EXPECT_EQ(away->objectIndex, 1);
}

// A stand-in for the collision tree that offers every active instance, last first, whatever the box.
struct FakeTree final : CollisionTreeService {
    int searches = 0;
    bool Present() override { return true; }
    void Refresh() override {}
    // The box is ignored, so a query gets candidates that do not overlap and has to test them
    // itself. A visitor that returns false ends the search.
    void Search(const InstanceBox&, TreeVisitor visit, void* context) override
    {
        ++searches;
        for (CInstance* instance = Room_Current()->activeInstances.last; instance; instance = instance->previous)
            if (!visit(instance, context))
                return;
    }
    void SearchSegment(int32_t, int32_t, int32_t, int32_t, TreeVisitor visit, void* context) override
    {
        // Going through Search means that segment searches are counted too.
        Search(InstanceBox{}, visit, context);
    }
    int32_t RootLevel() override { return 0; }
    void AddInstance(CInstance*) override {}
    void DeleteTree() override {}
    void RebuildTree() override {}
    void MarkDirty(CInstance*) override {}
    void UpdateBox(CInstance*, const InstanceBox&) override {}
    void RemoveInstance(CInstance*) override {}
};

TEST_F(InstanceQueries, NotMeHoldsWhetherTheTreeOrTheListIsSearched)
{
    // Both boxes meet the large rectangle, but the 0..2 one touches just the first. With the
    // caller left out, that query must find nothing, although the fake tree still offers the other
    // ball.
    CInstance* self = Make(1, 0, 0);
    CInstance* other = Make(1, 4, 4);
    FakeTree fake;
    // The fake lives on this test's stack, so the earlier service is kept and put back before the
    // fake goes out of scope.
    CollisionTreeService* previous = &CollisionTree();
    CollisionTree.Install(&fake);
    for (bool tree : {false, true}) {
        GameOptions_Get().flags = tree ? kOptionCollisionTree : 0;
        fake.searches = 0;
        EXPECT_EQ(Command_ChooseQueryMethod(1), tree ? QueryMethod::Tree : QueryMethod::Walk);
        EXPECT_EQ(Command_CollisionRectangle(self, 0, 0, 30, 30, 1, false, true), other) << tree;
        EXPECT_EQ(Command_CollisionRectangle(self, 0, 0, 2, 2, 1, false, true), nullptr) << tree;
        EXPECT_EQ(Command_CollisionRectangle(other, 0, 0, 30, 30, 1, false, true), self) << tree;
        // Three rectangle queries give three tree searches, and none when the list is walked.
        EXPECT_EQ(fake.searches, tree ? 3 : 0);
    }
    // The tree option is still on from the last pass, so these results come from the kind of
    // target: an id is walked for, and the value for all instances has no object to search by.
    EXPECT_EQ(Command_ChooseQueryMethod(self->id), QueryMethod::Walk);
    EXPECT_EQ(Command_ChooseQueryMethod(kTargetAll), QueryMethod::NoObject);
    CollisionTree.Install(previous);
}

}  // namespace
