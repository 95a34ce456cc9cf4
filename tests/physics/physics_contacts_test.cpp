// Contacts recorded while the world steps become the collision events of both instances, and the
// contact queries answer only inside those events.
#include <set>

#include "physics_test_support.h"

namespace {

using namespace physics_test;

struct Seen {
    int32_t self;
    int32_t other;
    int32_t points;
    float x0, y0, nx, ny;
    bool thirdPoint;
};

class PhysicsContactsTest : public ::testing::Test {
protected:
    // Ball (0) and floor (1); the ball's object has the collision event with the floor, both
    // instances log what they see when their event runs.
    void Load(bool sensorBall = false)
    {
        auto ball = Object("ball");
        auto floor = Object("floor");
        const int32_t code = room.world.Bind([this](CInstance* self, CInstance* other) {
            Seen seen{self->objectIndex, other->objectIndex, room.World().GetCollisionPointCount(*self), 0, 0, 0, 0,
                      false};
            room.World().GetCollisionPoint(*self, 0, seen.x0, seen.y0);
            room.World().GetCollisionNormal(*self, 0, seen.nx, seen.ny);
            float x = 0;
            float y = 0;
            seen.thirdPoint = room.World().GetCollisionPoint(*self, seen.points, x, y);
            log.push_back(seen);
            if (removeInFirstEvent && log.size() == 1) {
                EXPECT_TRUE(self->physicsBody->RemoveFixture(0));
            }
        });
        On(ball, EventType::Collision, 1, code);
        On(floor, EventType::Collision, 0, code);
        ASSERT_TRUE(room.world.Load({ball, floor}));
        room.MakeWorld(0.1f, 60, 60);
        room.world.room.speed = 60;
        floorInstance = room.MakeBound(1, 100.0f, 120.0f, PhysicsRoom::Box(10.0f, 1.0f, 0.0f));
        CPhysicsFixture& ballFixture = PhysicsRoom::Circle(0.5f, 1.0f);
        ballFixture.def.isSensor = sensorBall;
        ballInstance = room.MakeBound(0, 100.0f, 100.0f, ballFixture);
    }
    // Frames until the first collision events ran; false when none came.
    bool FramesUntilContact()
    {
        for (int i = 0; i < 120 && log.empty(); ++i) room.Frame();
        return !log.empty();
    }

    PhysicsRoom room;
    std::vector<Seen> log;
    bool removeInFirstEvent = false;
    CInstance* floorInstance = nullptr;
    CInstance* ballInstance = nullptr;
};

TEST_F(PhysicsContactsTest, BothInstancesGetTheirEventWithTheContactPoints)
{
    Load();
    ASSERT_TRUE(FramesUntilContact());
    ASSERT_EQ(log.size(), 2u);
    // Instance A of the pair first, then B; each with the other as other.
    EXPECT_NE(log[0].self, log[1].self);
    for (const Seen& seen : log) {
        EXPECT_EQ(seen.other, 1 - seen.self);
        EXPECT_EQ(seen.points, 1);
        EXPECT_NEAR(seen.x0, 100.0f, 0.5f);
        EXPECT_NEAR(seen.y0, 110.0f, 0.5f);
        EXPECT_NEAR(std::fabs(seen.ny), 1.0f, 1e-4);
        EXPECT_FALSE(seen.thirdPoint);
    }
    // Outside the events the queries answer nothing.
    float x = 0;
    float y = 0;
    EXPECT_EQ(room.World().GetCollisionPointCount(*ballInstance), 0);
    EXPECT_FALSE(room.World().GetCollisionPoint(*ballInstance, 0, x, y));
}

TEST_F(PhysicsContactsTest, OnePairOfAFrameHoldsOneManifoldPerStep)
{
    Load();
    ASSERT_TRUE(FramesUntilContact());
    // Resting on the floor now: four steps in the next frame give one entry with four manifolds.
    room.World().updateSpeed = 240;
    log.clear();
    room.Frame();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].points, 4);
}

TEST_F(PhysicsContactsTest, MoreThanEightManifoldsAreDroppedAndTheEventsRunOnce)
{
    Load();
    ASSERT_TRUE(FramesUntilContact());
    room.World().updateSpeed = 600;
    log.clear();
    room.Frame();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].points, 8);
}

TEST_F(PhysicsContactsTest, ASensorIsReportedOnceWhenItBeginsToTouch)
{
    Load(true);
    ASSERT_TRUE(FramesUntilContact());
    EXPECT_EQ(log.size(), 2u);
    log.clear();
    for (int i = 0; i < 3; ++i) room.Frame();
    EXPECT_TRUE(log.empty());
}

TEST_F(PhysicsContactsTest, ARemovedFixtureSilencesItsEntryAndLaterQueries)
{
    Load();
    for (int i = 0; i < 120 && room.World().Contacts().Count() == 0; ++i) {
        room.World().Engine().Step(1.0f / 60.0f, 10, 10);
    }
    ASSERT_GT(room.World().Contacts().Count(), 0);
    EXPECT_TRUE(ballInstance->physicsBody->RemoveFixture(0));
    room.World().DispatchCollisionEvents();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(room.World().Contacts().Count(), 0);
}

TEST_F(PhysicsContactsTest, AFixtureRemovedInThePairsFirstEventLeavesTheSecondWithoutPoints)
{
    Load();
    removeInFirstEvent = true;
    ASSERT_TRUE(FramesUntilContact());
    // The second event still runs, but its pair has lost a fixture: the queries answer nothing,
    // though the second instance's own fixture is still there.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].points, 1);
    EXPECT_EQ(log[1].points, 0);
    EXPECT_EQ(log[1].x0, 0.0f);
    EXPECT_EQ(log[1].nx, 0.0f);
    EXPECT_EQ(log[1].ny, 0.0f);
}

TEST(PhysicsContactStackTest, EntriesArePoppedLastRecordedFirstAndTheArrayGrowsByTen)
{
    PhysicsRoom room;
    ASSERT_TRUE(room.world.Load({Object("a")}));
    room.MakeWorld(0.1f, 60, 60);
    // Eleven separate pairs of boxes side by side, all touching in one step.
    std::vector<b2Fixture*> firsts;
    for (int i = 0; i < 11; ++i) {
        CInstance* a = room.MakeBound(0, 100.0f * i, 0.0f, PhysicsRoom::Box(1.0f, 1.0f, 1.0f));
        room.MakeBound(0, 100.0f * i + 15.0f, 0.0f, PhysicsRoom::Box(1.0f, 1.0f, 1.0f));
        firsts.push_back(BodyOf(a).GetFixtureList());
    }
    // Objects without collision events collide with nothing: give every fixture the same bits.
    for (b2Body* body = room.World().Engine().GetBodyList(); body; body = body->GetNext())
        PhysicsFilter_Set(*body->GetFixtureList(), 1u, 1u, 0);
    room.World().Engine().SetGravity(b2Vec2(0.0f, 0.0f));
    room.World().Engine().Step(1.0f / 60.0f, 10, 10);
    PhysicsContactStack& stack = room.World().Contacts();
    ASSERT_EQ(stack.Count(), 11);
    EXPECT_EQ(stack.Capacity(), 20);
    const b2Fixture* last = stack.At(10).fixtureA;
    PhysicsContactEntry* popped = stack.Pop();
    ASSERT_NE(popped, nullptr);
    EXPECT_EQ(popped->fixtureA, last);
    while (stack.Pop() != nullptr) {
    }
    EXPECT_EQ(stack.Count(), 0);
    EXPECT_EQ(stack.Capacity(), 20);
}

TEST(PhysicsContactStackTest, EachPairKeepsOneEntryAcrossStepsWhileTheArrayGrows)
{
    PhysicsRoom room;
    ASSERT_TRUE(room.world.Load({Object("box")}));
    room.MakeWorld(0.1f, 60, 60);
    // Forty separate pairs of touching boxes, stepped three times without handing out events: the
    // array grows by ten again and again in the first step, and every later step finds each pair's
    // entry among all the others.
    constexpr int kPairs = 40;
    for (int i = 0; i < kPairs; ++i) {
        room.MakeBound(0, 100.0f * i, 0.0f, PhysicsRoom::Box(1.0f, 1.0f, 1.0f));
        room.MakeBound(0, 100.0f * i + 15.0f, 0.0f, PhysicsRoom::Box(1.0f, 1.0f, 1.0f));
    }
    for (b2Body* body = room.World().Engine().GetBodyList(); body; body = body->GetNext())
        PhysicsFilter_Set(*body->GetFixtureList(), 1u, 1u, 0);
    room.World().Engine().SetGravity(b2Vec2(0.0f, 0.0f));
    for (int step = 0; step < 3; ++step) room.World().Engine().Step(1.0f / 60.0f, 10, 10);
    PhysicsContactStack& stack = room.World().Contacts();
    ASSERT_EQ(stack.Count(), kPairs);
    EXPECT_EQ(stack.Capacity(), kPairs);
    std::set<const b2Body*> bodies;
    for (int i = 0; i < kPairs; ++i) {
        const PhysicsContactEntry& entry = stack.At(i);
        EXPECT_EQ(entry.manifoldCount, 3) << i;
        bodies.insert(entry.fixtureA->GetBody());
        bodies.insert(entry.fixtureB->GetBody());
    }
    EXPECT_EQ(bodies.size(), size_t{2 * kPairs});
    while (stack.Pop() != nullptr) {
    }
    // A frame through the world's own update makes room for its pairs before it steps.
    room.Frame();
    EXPECT_EQ(stack.Count(), 0);
    EXPECT_GE(stack.Capacity(), kPairs);
}

}  // namespace
