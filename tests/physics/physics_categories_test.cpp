// Collision categories derived from the objects' collision events, and the filters they give.
#include "physics_test_support.h"

namespace {

using namespace physics_test;

// Checks how collision events between objects become slots with category and mask bits, and how
// those bits decide whether two bodies touch. The first tests ask the world for the slot of an
// object index and compare slots and bits. The later ones let a ball fall towards a floor and
// judge by its height whether it was stopped, with a room of their own for each case so that no
// slot or body carries over.
class PhysicsCategoriesTest : public ::testing::Test {
protected:
    PhysicsRoom room;
};

TEST_F(PhysicsCategoriesTest, AnEventWithAnotherObjectLinksBothSlotsWhicheverCameFirst)
{
    auto a = Object("a");
    On(a, EventType::Collision, 1, room.world.Bind([](CInstance*, CInstance*) {}));
    ASSERT_TRUE(room.world.Load({a, Object("b"), Object("loner")}));
    CPhysicsWorld& world = room.MakeWorld();
    // One pass asks for object 1 first and the other for object 0; 1 - first is the partner in
    // both.
    for (int32_t first : {1, 0}) {
        SCOPED_TRACE(first);
        // Each order works on its own copy of the world, so slots handed out in one pass cannot
        // affect the other.
        CPhysicsWorld fresh(world);
        const int32_t slotFirst = fresh.GetCollisionCategory(first);
        const int32_t slotSecond = fresh.GetCollisionCategory(1 - first);
        ASSERT_GE(slotFirst, 0);
        ASSERT_GE(slotSecond, 0);
        EXPECT_NE(slotFirst, slotSecond);
        EXPECT_EQ(fresh.Category(slotFirst).maskBits, fresh.Category(slotSecond).categoryBits);
        EXPECT_EQ(fresh.Category(slotSecond).maskBits, fresh.Category(slotFirst).categoryBits);
        // An object that takes part in no collision event has no slot, which is told as -1.
        EXPECT_EQ(fresh.GetCollisionCategory(2), -1);
    }
}

TEST_F(PhysicsCategoriesTest, AChildWithItsParentsPartnerCountSharesItsSlot)
{
    const int32_t code = room.world.Bind([](CInstance*, CInstance*) {});
    auto parent = Object("parent");
    On(parent, EventType::Collision, 3, code);
    auto same = Object("same", 0);
    On(same, EventType::Collision, 3, code);
    auto more = Object("more", 0);
    On(more, EventType::Collision, 3, code);
    On(more, EventType::Collision, 0, code);
    ASSERT_TRUE(room.world.Load({parent, same, more, Object("target")}));
    CPhysicsWorld& world = room.MakeWorld();
    const int32_t parentSlot = world.GetCollisionCategory(0);
    // Like its parent, same names one partner, object 3, and so gets the parent's slot. The object
    // more names 3 and 0; with two partners against one it cannot share.
    EXPECT_EQ(world.GetCollisionCategory(1), parentSlot);
    EXPECT_NE(world.GetCollisionCategory(2), parentSlot);
}

TEST_F(PhysicsCategoriesTest, AThirtyThirdObjectIsReportedAndCollidesWithNothing)
{
    const int32_t code = room.world.Bind([](CInstance*, CInstance*) {});
    std::vector<container_writer::ObjectRecord> objects;
    // Every object has an event with object 33, so each one needs a category. Asked for in index
    // order, objects 0 to 31 take slots 0 to 31 and object 32 finds none left.
    for (int32_t i = 0; i < 34; ++i) {
        auto object = Object("o" + std::to_string(i));
        On(object, EventType::Collision, 33, code);
        objects.push_back(object);
    }
    ASSERT_TRUE(room.world.Load(objects));
    CPhysicsWorld& world = room.MakeWorld();
    for (int32_t i = 0; i < 32; ++i)
        ASSERT_EQ(world.GetCollisionCategory(i), i);
    EXPECT_EQ(world.GetCollisionCategory(32), -1);
    EXPECT_NE(Error_LastText().find("Unable to assign a collision category for object o32."), std::string::npos);
    EXPECT_FALSE(ErrorState_Get().endedByError);

    CInstance* lost = room.MakeBound(32, 10.0f, 10.0f, PhysicsRoom::Circle(1.0f, 1.0f));
    EXPECT_EQ(lost->physicsBody->categorySlot, -1);
    // The instance still gets its body and fixture. With category and mask both 0, Box2D's test of
    // one fixture's mask against the other's category fails for any partner, unless a shared group
    // decides first.
    EXPECT_EQ(PhysicsFilter_Category(*BodyOf(lost).GetFixtureList()), 0u);
    EXPECT_EQ(PhysicsFilter_Mask(*BodyOf(lost).GetFixtureList()), 0u);
}

// Two balls, one above the other, falling onto a floor; which of them touch follows the events.
TEST_F(PhysicsCategoriesTest, OnlyObjectsWithACollisionEventBetweenThemTouch)
{
    struct Case {
        bool ballMeetsFloor;
        bool restsOnFloor;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ballMeetsFloor);
        PhysicsRoom local;
        auto ball = Object("ball");
        auto floor = Object("floor");
        auto other = Object("other");
        const int32_t code = local.world.Bind([](CInstance*, CInstance*) {});
        // In the second case the event is between other and ball, so the ball does have a
        // category, but one whose mask leaves out the floor.
        On(c.ballMeetsFloor ? ball : other, EventType::Collision, c.ballMeetsFloor ? 1 : 0, code);
        ASSERT_TRUE(local.world.Load({ball, floor, other}));
        local.MakeWorld(0.1f, 60, 60);
        local.MakeBound(1, 100.0f, 120.0f, PhysicsRoom::Box(10.0f, 1.0f, 0.0f));
        CInstance* falling = local.MakeBound(0, 100.0f, 100.0f, PhysicsRoom::Circle(0.5f, 1.0f));
        for (int i = 0; i < 120; ++i) local.Frame();
        // The floor's half height is 1 m, so its top is at 120 - 10 = 110 pixels, and a ball of
        // radius 5 pixels rests near 105. A ball that passes through is far below 120 by now.
        EXPECT_EQ(falling->y < 120.0f, c.restsOnFloor) << falling->y;
    }
}

TEST_F(PhysicsCategoriesTest, APositiveSharedGroupAlwaysTouchesANegativeOneNever)
{
    for (int16_t group : {int16_t(2), int16_t(-2)}) {
        SCOPED_TRACE(group);
        PhysicsRoom local;
        // Neither object has a collision event, so their categories would let nothing touch and
        // the group alone decides. Box2D looks at a shared group other than 0 before the masks:
        // above 0 the two collide, below 0 they do not.
        ASSERT_TRUE(local.world.Load({Object("ball"), Object("floor")}));
        local.MakeWorld(0.1f, 60, 60);
        CPhysicsFixture& floor = PhysicsRoom::Box(10.0f, 1.0f, 0.0f);
        // The group has to be in the definition before MakeBound, since Box2D copies the filter
        // when it creates the fixture.
        floor.def.filter.groupIndex = group;
        local.MakeBound(1, 100.0f, 120.0f, floor);
        CPhysicsFixture& ball = PhysicsRoom::Circle(0.5f, 1.0f);
        ball.def.filter.groupIndex = group;
        CInstance* falling = local.MakeBound(0, 100.0f, 100.0f, ball);
        for (int i = 0; i < 120; ++i) local.Frame();
        EXPECT_EQ(falling->y < 120.0f, group > 0) << falling->y;
    }
}

}  // namespace
