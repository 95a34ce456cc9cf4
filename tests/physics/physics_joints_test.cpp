// Joints between two bodies: ids, the numbered values, motors, gears, and joints going with their
// bodies and worlds.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "physics_test_support.h"

namespace {

using namespace physics_test;

class PhysicsJointsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(room.world.Load({Object("a")}));
        room.MakeWorld(0.1f, 30, 30);
        room.World().SetGravity(0.0f, 0.0f);
        a = room.MakeBound(0, 100.0f, 100.0f, PhysicsRoom::Circle(0.5f, 1.0f));
        b = room.MakeBound(0, 200.0f, 100.0f, PhysicsRoom::Circle(0.5f, 1.0f));
    }
    CPhysicsObject& A() { return *a->physicsBody; }
    CPhysicsObject& B() { return *b->physicsBody; }

    PhysicsRoom room;
    CInstance* a = nullptr;
    CInstance* b = nullptr;
};

// The joint map lives for the process, so its first id is seen only in a fresh one: a re-executed
// child runs this test alone.
TEST_F(PhysicsJointsTest, TheFirstJointOfTheProcessHasIdOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto first = [this] { return PhysicsJoint_CreateDistance(room.World(), A(), B(), 100, 100, 200, 100, false); };
    EXPECT_EXIT(std::exit(first() == 1 ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST_F(PhysicsJointsTest, IdsCountUpAndAreNeverReused)
{
    const int32_t first = PhysicsJoint_CreateDistance(room.World(), A(), B(), 100, 100, 200, 100, false);
    EXPECT_GE(first, 1);
    EXPECT_TRUE(PhysicsJoint_Delete(room.World(), first));
    EXPECT_FALSE(PhysicsJoint_Delete(room.World(), first));
    EXPECT_EQ(PhysicsJoint_Find(first), nullptr);
    EXPECT_EQ(PhysicsJoint_CreateDistance(room.World(), A(), B(), 100, 100, 200, 100, false), first + 1);
    // One body twice is no joint.
    EXPECT_EQ(PhysicsJoint_CreateDistance(room.World(), A(), A(), 100, 100, 200, 100, false), -1);
}

TEST_F(PhysicsJointsTest, ADistanceJointReadsAndWritesItsLengthInPixels)
{
    CPhysicsJoint& joint = *PhysicsJoint_Find(PhysicsJoint_CreateDistance(room.World(), A(), B(), 100, 100, 200, 100, false));
    EXPECT_NEAR(PhysicsJoint_GetValue(joint, 15), 100.0, 1e-3);
    PhysicsJoint_SetValue(joint, 15, 50.0f);
    EXPECT_NEAR(static_cast<b2DistanceJoint*>(joint.joint)->GetLength(), 5.0, 1e-5);
    EXPECT_NEAR(PhysicsJoint_GetValue(joint, 15), 50.0, 1e-3);
    // Rigid: the bodies are pulled to the new length.
    for (int i = 0; i < 60; ++i) room.Frame();
    EXPECT_NEAR(b2Distance(BodyOf(a).GetPosition(), BodyOf(b).GetPosition()), 5.0, 0.05);
    EXPECT_NEAR(PhysicsJoint_GetValue(joint, 0), a->x, 1e-2);
    EXPECT_NEAR(PhysicsJoint_GetValue(joint, 2), b->x, 1e-2);
}

TEST_F(PhysicsJointsTest, SpringValuesReadBackAndSoftenTheJoint)
{
    CPhysicsJoint& joint = *PhysicsJoint_Find(PhysicsJoint_CreateDistance(room.World(), A(), B(), 100, 100, 200, 100, false));
    PhysicsJoint_SetValue(joint, 18, 2.0f);
    PhysicsJoint_SetValue(joint, 17, 0.5f);
    EXPECT_FLOAT_EQ(PhysicsJoint_GetValue(joint, 18), 2.0);
    EXPECT_FLOAT_EQ(PhysicsJoint_GetValue(joint, 17), 0.5);
    EXPECT_GT(static_cast<b2DistanceJoint*>(joint.joint)->GetStiffness(), 0.0f);
    // Codes the kind lacks read 0 and ignore writes.
    PhysicsJoint_SetValue(joint, 7, 3.0f);
    EXPECT_EQ(PhysicsJoint_GetValue(joint, 7), 0.0);
    EXPECT_EQ(PhysicsJoint_GetValue(joint, 8), 0.0);
    EXPECT_EQ(PhysicsJoint_GetValue(joint, 25), 0.0);
}

TEST_F(PhysicsJointsTest, RevoluteLimitsReadInDegreesAndKeepTheOtherLimit)
{
    const float quarter = static_cast<float>(45.0 * kPi / 180.0);
    CPhysicsJoint& joint = *PhysicsJoint_Find(PhysicsJoint_CreateRevolute(room.World(), A(), B(), 150, 100, -quarter,
                                                                          quarter, true, 10.0f, 1.0f, false, false));
    EXPECT_NEAR(PhysicsJoint_GetValue(joint, 19), -45.0, 1e-4);
    EXPECT_NEAR(PhysicsJoint_GetValue(joint, 20), 45.0, 1e-4);
    PhysicsJoint_SetValue(joint, 20, 30.0f);
    EXPECT_NEAR(PhysicsJoint_GetValue(joint, 19), -45.0, 1e-4);
    EXPECT_NEAR(PhysicsJoint_GetValue(joint, 20), 30.0, 1e-4);
    // A lower limit above the upper one is refused rather than handed to the library.
    PhysicsJoint_SetValue(joint, 19, 40.0f);
    EXPECT_NEAR(PhysicsJoint_GetValue(joint, 19), -45.0, 1e-4);
    struct Switch {
        float value;
        double reads;
    } switches[] = {{0.5f, 0.0}, {0.51f, 1.0}, {0.0f, 0.0}};
    for (const Switch& s : switches) {
        PhysicsJoint_SetValue(joint, 21, s.value);
        EXPECT_EQ(PhysicsJoint_GetValue(joint, 21), s.reads) << s.value;
    }
    PhysicsJoint_SetValue(joint, 7, 2.5f);
    EXPECT_FLOAT_EQ(PhysicsJoint_GetValue(joint, 7), 2.5);
    EXPECT_FLOAT_EQ(PhysicsJoint_GetValue(joint, 10), 10.0);
}

TEST_F(PhysicsJointsTest, AWeldJointsReferenceAngleTurnsWithTheScreen)
{
    CPhysicsJoint& joint = *PhysicsJoint_Find(PhysicsJoint_CreateWeld(room.World(), A(), B(), 150, 100, 90.0f, 0.0f, 0.0f, false));
    EXPECT_NEAR(PhysicsJoint_GetValue(joint, 8), -kPi / 2, 1e-6);
}

TEST_F(PhysicsJointsTest, ARopeLimitsOnlyTheLongestDistance)
{
    CPhysicsJoint& joint = *PhysicsJoint_Find(PhysicsJoint_CreateRope(room.World(), A(), B(), 100, 100, 200, 100, 150.0f, false));
    EXPECT_NEAR(PhysicsJoint_GetValue(joint, 22), 150.0, 1e-3);
    // Pushed apart, b stops at 15 m; pushed together, nothing holds it.
    B().SetLinearVelocity(20.0f, 0.0f);
    for (int i = 0; i < 30; ++i) room.Frame();
    EXPECT_NEAR(b2Distance(BodyOf(a).GetPosition(), BodyOf(b).GetPosition()), 15.0, 0.1);
    B().SetPosition(11.0f, 10.0f);
    B().SetLinearVelocity(0.0f, 0.0f);
    A().SetLinearVelocity(0.0f, 0.0f);
    room.Frame();
    EXPECT_NEAR(BodyOf(b).GetPosition().x, 11.0f, 1e-3);
}

// A rope's longest length, given at its making or written later, is kept as given, also under the
// library's linear slop, at 0 or below; the rope holds its bodies to it (together, for 0 or below)
// and never apart.
TEST_F(PhysicsJointsTest, ARopesLongestLengthIsKeptAsGivenAndHeldTo)
{
    struct Case {
        float made;
        float written;
    } cases[] = {{0.02f, 0.02f}, {150.0f, 0.0f}, {150.0f, -50.0f}, {0.0f, 0.0f}, {-20.0f, 80.0f}};
    float y = 100.0f;
    for (const Case& c : cases) {
        y += 1000.0f;
        CInstance* first = room.MakeBound(0, 100.0f, y, PhysicsRoom::Circle(0.5f, 1.0f));
        CInstance* second = room.MakeBound(0, 200.0f, y, PhysicsRoom::Circle(0.5f, 1.0f));
        CPhysicsJoint& joint = *PhysicsJoint_Find(PhysicsJoint_CreateRope(
            room.World(), *first->physicsBody, *second->physicsBody, 100, y, 200, y, c.made, false));
        EXPECT_NEAR(PhysicsJoint_GetValue(joint, 22), c.made, 1e-4) << c.made;
        PhysicsJoint_SetValue(joint, 22, c.written);
        EXPECT_NEAR(PhysicsJoint_GetValue(joint, 22), c.written, 1e-4) << c.written;
        // Pulled apart for a while, the bodies end at the longest length (metres), or together.
        second->physicsBody->SetLinearVelocity(5.0f, 0.0f);
        for (int i = 0; i < 60; ++i) room.Frame();
        const float held = std::max(c.written * 0.1f, 0.0f);
        EXPECT_NEAR(b2Distance(BodyOf(first).GetPosition(), BodyOf(second).GetPosition()), held, 0.1f) << c.written;
    }
    // With slack, nothing holds the bodies apart: pushed together, they close in.
    CInstance* first = room.MakeBound(0, 100.0f, 5000.0f, PhysicsRoom::Circle(0.5f, 1.0f));
    CInstance* second = room.MakeBound(0, 200.0f, 5000.0f, PhysicsRoom::Circle(0.5f, 1.0f));
    CPhysicsJoint& joint = *PhysicsJoint_Find(PhysicsJoint_CreateRope(
        room.World(), *first->physicsBody, *second->physicsBody, 100, 5000, 200, 5000, 0.0f, false));
    PhysicsJoint_SetValue(joint, 22, 150.0f);
    second->physicsBody->SetLinearVelocity(-15.0f, 0.0f);
    room.Frame();
    EXPECT_NEAR(BodyOf(second).GetPosition().x, 19.5f, 1e-3);
}

// A written rest length is kept as given, also at 0 or below, and the joint pulls the bodies to
// it.
TEST_F(PhysicsJointsTest, AWrittenRestLengthIsKeptAsGivenAndHeldTo)
{
    const float lengths[] = {0.0f, -50.0f};
    float y = 100.0f;
    for (const float written : lengths) {
        // Each case joins a pair of its own, far below the last one.
        y += 1000.0f;
        CInstance* first = room.MakeBound(0, 100.0f, y, PhysicsRoom::Circle(0.5f, 1.0f));
        CInstance* second = room.MakeBound(0, 200.0f, y, PhysicsRoom::Circle(0.5f, 1.0f));
        CPhysicsJoint& joint = *PhysicsJoint_Find(PhysicsJoint_CreateDistance(
            room.World(), *first->physicsBody, *second->physicsBody, 100, y, 200, y, false));
        PhysicsJoint_SetValue(joint, 15, written);
        EXPECT_NEAR(PhysicsJoint_GetValue(joint, 15), written, 1e-3);
        for (int i = 0; i < 60; ++i) room.Frame();
        EXPECT_LT(b2Distance(BodyOf(first).GetPosition(), BodyOf(second).GetPosition()), 1.0f) << written;
    }
}

TEST_F(PhysicsJointsTest, MotorsAreSwitchedOnlyOnJointsThatHaveThem)
{
    CPhysicsJoint& revolute = *PhysicsJoint_Find(
        PhysicsJoint_CreateRevolute(room.World(), A(), B(), 150, 100, 0, 0, false, 10.0f, 1.0f, false, false));
    CPhysicsJoint& distance = *PhysicsJoint_Find(PhysicsJoint_CreateDistance(room.World(), A(), B(), 100, 100, 200, 100, false));
    BodyOf(a).SetAwake(false);
    BodyOf(b).SetAwake(false);
    PhysicsJoint_EnableMotor(distance, true);
    EXPECT_FALSE(BodyOf(a).IsAwake());
    PhysicsJoint_EnableMotor(revolute, true);
    EXPECT_TRUE(BodyOf(a).IsAwake());
    EXPECT_TRUE(static_cast<b2RevoluteJoint*>(revolute.joint)->IsMotorEnabled());
}

TEST_F(PhysicsJointsTest, AGearCouplesOnlyRevoluteOrPrismaticJointsAndGoesBeforeThem)
{
    CInstance* ground = room.MakeBound(0, 0.0f, 0.0f, PhysicsRoom::Box(1.0f, 1.0f, 0.0f));
    CPhysicsObject& g = *ground->physicsBody;
    const int32_t r1 = PhysicsJoint_CreateRevolute(room.World(), g, A(), 100, 100, 0, 0, false, 0, 0, false, false);
    const int32_t r2 = PhysicsJoint_CreateRevolute(room.World(), g, B(), 200, 100, 0, 0, false, 0, 0, false, false);
    const int32_t d = PhysicsJoint_CreateDistance(room.World(), A(), B(), 100, 100, 200, 100, false);
    EXPECT_EQ(PhysicsJoint_CreateGear(room.World(), A(), B(), *PhysicsJoint_Find(r1), *PhysicsJoint_Find(d), 1.0f), -1);
    const int32_t gear =
        PhysicsJoint_CreateGear(room.World(), A(), B(), *PhysicsJoint_Find(r1), *PhysicsJoint_Find(r2), 2.0f);
    ASSERT_GT(gear, 0);
    // Turning a turns b at the ratio.
    A().SetAngularVelocity(90.0f);
    room.Frame();
    EXPECT_NEAR(BodyOf(b).GetAngularVelocity(), -BodyOf(a).GetAngularVelocity() / 2.0f, 1e-3);
    // Deleting a coupled joint takes the gear along first.
    EXPECT_TRUE(PhysicsJoint_Delete(room.World(), r1));
    EXPECT_EQ(PhysicsJoint_Find(gear), nullptr);
    EXPECT_NE(PhysicsJoint_Find(r2), nullptr);
    room.Frame();
}

TEST_F(PhysicsJointsTest, JointsGoWithEitherBodyAndWithTheWorld)
{
    const int32_t first = PhysicsJoint_CreateDistance(room.World(), A(), B(), 100, 100, 200, 100, false);
    CInstance* c = room.MakeBound(0, 300.0f, 100.0f, PhysicsRoom::Circle(0.5f, 1.0f));
    const int32_t second = PhysicsJoint_CreateWeld(room.World(), B(), *c->physicsBody, 250, 100, 0, 0, 0, false);
    delete a->physicsBody;
    a->physicsBody = nullptr;
    EXPECT_EQ(PhysicsJoint_Find(first), nullptr);
    EXPECT_NE(PhysicsJoint_Find(second), nullptr);
    delete room.world.room.physicsWorld;
    room.world.room.physicsWorld = nullptr;
    EXPECT_EQ(PhysicsJoint_Find(second), nullptr);
}

TEST_F(PhysicsJointsTest, ReactionsAndMotorReadingsUseTheUpdateSpeed)
{
    CInstance* ground = room.MakeBound(0, 150.0f, 0.0f, PhysicsRoom::Box(1.0f, 1.0f, 0.0f));
    CPhysicsJoint& joint = *PhysicsJoint_Find(PhysicsJoint_CreateRevolute(room.World(), *ground->physicsBody, A(), 100, 100,
                                                                          0, 0, false, 100.0f, 10.0f, true, false));
    room.Frame();
    const b2RevoluteJoint* revolute = static_cast<b2RevoluteJoint*>(joint.joint);
    EXPECT_FLOAT_EQ(PhysicsJoint_GetValue(joint, 9), revolute->GetMotorTorque(30.0f));
    EXPECT_NE(PhysicsJoint_GetValue(joint, 9), 0.0);
    EXPECT_FLOAT_EQ(PhysicsJoint_GetValue(joint, 4), revolute->GetReactionForce(30.0f).x);
}

// A distance joint between two new bodies in a room of its own; the room's end begins a new pass.
int32_t JoinTwoBodiesInARoom()
{
    PhysicsRoom room;
    EXPECT_TRUE(room.world.Load({Object("a")}));
    room.MakeWorld(0.1f, 30, 30);
    CInstance* a = room.MakeBound(0, 100.0f, 100.0f, PhysicsRoom::Circle(0.5f, 1.0f));
    CInstance* b = room.MakeBound(0, 200.0f, 100.0f, PhysicsRoom::Circle(0.5f, 1.0f));
    return PhysicsJoint_CreateDistance(room.World(), *a->physicsBody, *b->physicsBody, 100, 100, 200, 100, false);
}

// The joints of a pass go with it, but their ids are the process's: a later pass (another game
// run in the same process) goes on counting.
TEST(PhysicsJointIdsTest, ALaterPassGoesOnCountingWhereTheLastOneStopped)
{
    const int32_t first = JoinTwoBodiesInARoom();
    ASSERT_GE(first, 1);
    EXPECT_EQ(PhysicsJoint_Find(first), nullptr) << "the pass's joints went with it";
    EXPECT_EQ(JoinTwoBodiesInARoom(), first + 1);
}

TEST(PhysicsRevoluteTest, ARevoluteJointKeepsItsAnchorWhileTheArmSwings)
{
    PhysicsRoom room;
    ASSERT_TRUE(room.world.Load({Object("a")}));
    room.MakeWorld(0.1f, 60, 60);
    // A static pin at (100, 100) and a dynamic arm 50 pixels to its right, joined at the pin:
    // gravity swings the arm down around the pin.
    CInstance* pin = room.MakeBound(0, 100.0f, 100.0f, PhysicsRoom::Box(0.2f, 0.2f, 0.0f));
    CInstance* arm = room.MakeBound(0, 150.0f, 100.0f, PhysicsRoom::Box(3.0f, 0.5f, 1.0f));
    const int32_t id = PhysicsJoint_CreateRevolute(room.World(), *pin->physicsBody, *arm->physicsBody, 100, 100, 0, 0,
                                                   false, 0, 0, false, false);
    CPhysicsJoint& joint = *PhysicsJoint_Find(id);
    float lowest = 100.0f;
    for (int i = 0; i < 120; ++i) {
        room.Frame();
        lowest = std::max(lowest, arm->y);
        // The anchor on each body stays on the pin, in pixels.
        EXPECT_NEAR(PhysicsJoint_GetValue(joint, 0), 100.0, 0.1) << i;
        EXPECT_NEAR(PhysicsJoint_GetValue(joint, 1), 100.0, 0.1) << i;
        EXPECT_NEAR(PhysicsJoint_GetValue(joint, 2), 100.0, 0.1) << i;
        EXPECT_NEAR(PhysicsJoint_GetValue(joint, 3), 100.0, 0.1) << i;
        // The arm's centre keeps its distance from the pin.
        EXPECT_NEAR(std::hypot(arm->x - 100.0f, arm->y - 100.0f), 50.0f, 0.1f) << i;
    }
    // It swung down to hang below the pin at some point.
    EXPECT_GT(lowest, 145.0f);
}

}  // namespace
