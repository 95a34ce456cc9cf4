// Fixture definitions: ids, shapes and their points, the convexity test and the shapes finished
// at binding.
#include <cstdlib>

#include "core/core_pass.h"
#include "physics_test_support.h"

namespace {

using namespace physics_test;

// Each test gets its own room. The tests that check definitions alone leave it without a world;
// the two that bind a fixture load an object and call MakeWorld first, because binding needs both.
class PhysicsFixtureTest : public ::testing::Test {
protected:
    PhysicsRoom room;
};

// The definitions live for the process, so the first id is seen only in a fresh one: a re-executed
// child runs this test alone.
TEST(PhysicsFixtureIds, TheFirstDefinitionOfTheProcessHasIdOne)
{
    // The default "fast" style forks the child from the running process, where earlier tests may
    // already have moved the id count on.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The comparison runs in the child and comes back as its exit code: 0 when the id is 1,
    // otherwise 1.
    EXPECT_EXIT(std::exit(PhysicsFixture_Create()->id == 1 ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST_F(PhysicsFixtureTest, IdsCountUpAndAreNeverReused)
{
    // Ids are compared relative to this one, since other tests in the same process may have
    // created definitions before.
    const int32_t first = PhysicsFixture_Create()->id;
    EXPECT_EQ(PhysicsFixture_Create()->id, first + 1);
    EXPECT_TRUE(PhysicsFixture_Delete(first));
    EXPECT_FALSE(PhysicsFixture_Delete(first));
    EXPECT_EQ(PhysicsFixture_Find(first), nullptr);
    // A deleted id leaves a gap: if first is 5, the second definition is 6 and, after 5 is
    // deleted, the third is 7, not 5 again.
    EXPECT_EQ(PhysicsFixture_Create()->id, first + 2);
    EXPECT_TRUE(PhysicsFixture_Delete(first + 1));
    EXPECT_TRUE(PhysicsFixture_Delete(first + 2));
}

TEST_F(PhysicsFixtureTest, PolygonPointsMustRunClockwiseOnTheScreenAndStayConvex)
{
    struct Case {
        std::vector<b2Vec2> points;
        // The answer expected from the last AddPoint. In the fourth case the last three points
        // still turn clockwise; (1, 0.5) lies inside the triangle of the others, so the dent shows
        // once the edge back to the first point is considered.
        bool lastAccepted;
    } cases[] = {
        {{{0, 0}, {1, 0}, {1, 1}}, true},
        {{{0, 0}, {0, 1}, {1, 1}}, false},
        {{{0, 0}, {1, 0}, {2, 0}}, true},
        {{{0, 0}, {2, 0}, {2, 2}, {1, 0.5f}}, false},
    };
    for (const Case& c : cases) {
        event_test::ErrorsReturn errors;
        CorePass_Begin();   // a pass for each case: a refused point ends the game
        CPhysicsFixture* fixture = PhysicsFixture_Create();
        fixture->SetPolygonShape();
        bool accepted = true;
        // Each answer overwrites the one before, so what remains is the verdict on the last point.
        for (const b2Vec2& p : c.points) accepted = fixture->AddPoint(p.x, p.y);
        EXPECT_EQ(accepted, c.lastAccepted) << c.points.size();
        // A point refused for its direction is still counted: the fourth case ends with 4 points,
        // not 3.
        EXPECT_EQ(fixture->PointCount(), static_cast<int32_t>(c.points.size()));
        const bool reported =
            Error_LastText().find("is concave or ordered anti-clockwise") != std::string::npos;
        EXPECT_EQ(reported, !c.lastAccepted);
    }
}

TEST_F(PhysicsFixtureTest, APolygonTakesEightPointsAChainGrowsByHalves)
{
    CPhysicsFixture* polygon = PhysicsFixture_Create();
    polygon->SetPolygonShape();
    // Eight points of a clockwise octagon (y down).
    for (int i = 0; i < 8; ++i) {
        // The angle runs backwards and the sine is negated, so y grows first: i = 1 gives about
        // (0.71, 0.71), below and to the left of (1, 0), which is clockwise with y down.
        const double a = -2.0 * kPi * i / 8.0;
        EXPECT_TRUE(polygon->AddPoint(static_cast<float>(std::cos(a)), static_cast<float>(-std::sin(a)))) << i;
    }
    // The ninth point is refused by the limit. Unlike a point refused for concavity it is not
    // stored, so the count stays at 8.
    EXPECT_FALSE(polygon->AddPoint(0.0f, 0.0f));
    EXPECT_EQ(polygon->PointCount(), 8);

    CPhysicsFixture* chain = PhysicsFixture_Create();
    chain->SetChainShape(false);
    std::vector<int32_t> capacities;
    for (int i = 0; i < 13; ++i) {
        EXPECT_TRUE(chain->AddPoint(static_cast<float>(i), 0.0f));
        capacities.push_back(chain->PointCapacity());
    }
    // Index 7 is the state after the eighth point. The ninth point takes the capacity from 8 to 12
    // and the thirteenth from 12 to 18, each time by half of the old size.
    EXPECT_EQ(capacities[7], 8);
    EXPECT_EQ(capacities[8], 12);
    EXPECT_EQ(capacities[12], 18);
}

TEST_F(PhysicsFixtureTest, ShapesWithoutAPointListTakeNoPoints)
{
    CPhysicsFixture* fixture = PhysicsFixture_Create();
    // A new definition has no shape yet, and that too refuses points.
    EXPECT_FALSE(fixture->AddPoint(1.0f, 1.0f));
    fixture->SetCircleShape(1.0f);
    EXPECT_FALSE(fixture->AddPoint(1.0f, 1.0f));
    fixture->SetBoxShape(1.0f, 1.0f);
    EXPECT_FALSE(fixture->AddPoint(1.0f, 1.0f));
    fixture->SetEdgeShape(0, 0, 1, 1);
    EXPECT_FALSE(fixture->AddPoint(1.0f, 1.0f));
    // An edge counts its own two end points, although AddPoint refuses to extend it.
    EXPECT_EQ(fixture->PointCount(), 2);
    // A new polygon starts again from no points.
    fixture->SetPolygonShape();
    EXPECT_EQ(fixture->PointCount(), 0);
}

TEST_F(PhysicsFixtureTest, BindingAPolygonThatEnclosesNoAreaEndsTheGameAndMakesNoFixture)
{
    ASSERT_TRUE(room.world.Load({Object("shard")}));
    room.MakeWorld();
    // Two points are too few; three points on one line pass AddPoint, as the convexity test shows,
    // so the binding has to catch them.
    struct Case {
        std::vector<b2Vec2> points;
    } cases[] = {{{{0, 0}, {1, 0}}}, {{{0, 0}, {1, 0}, {2, 0}}}};
    for (const Case& c : cases) {
        CorePass_Begin();   // a pass for each case: the error ends the game
        CPhysicsFixture* fixture = PhysicsFixture_Create();
        fixture->SetPolygonShape();
        for (const b2Vec2& p : c.points) fixture->AddPoint(p.x, p.y);
        CInstance* instance = room.Make(0, 10.0f, 10.0f);
        EXPECT_EQ(room.World().CreateBodyForInstance(*fixture, *instance, 0, 0), -1);
        // The refusal must leave the instance without a body, not with an empty one.
        EXPECT_EQ(instance->physicsBody, nullptr);
        EXPECT_NE(Error_LastText().find("Too few vertices in polygon shape fixture for shard"), std::string::npos);
    }
}

TEST_F(PhysicsFixtureTest, PolygonsAndChainsAreBuiltFromTheirPointsAtEachBinding)
{
    ASSERT_TRUE(room.world.Load({Object("o")}));
    room.MakeWorld();
    CPhysicsFixture* triangle = PhysicsFixture_Create();
    triangle->SetPolygonShape();
    triangle->AddPoint(0, 0);
    triangle->AddPoint(2, 0);
    triangle->AddPoint(2, 2);
    CInstance* instance = room.Make(0, 10.0f, 10.0f);
    // The result is the index of the new fixture on the body: 0 here, then 1 and 2 as the chain is
    // bound to the same instance.
    ASSERT_EQ(room.World().CreateBodyForInstance(*triangle, *instance, 0, 0), 0);
    EXPECT_EQ(static_cast<b2PolygonShape*>(BodyOf(instance).GetFixtureList()->GetShape())->m_count, 3);

    CPhysicsFixture* chain = PhysicsFixture_Create();
    chain->SetChainShape(true);
    for (const b2Vec2& p : {b2Vec2(0, 0), b2Vec2(3, 0), b2Vec2(3, 3)}) chain->AddPoint(p.x, p.y);
    ASSERT_EQ(room.World().CreateBodyForInstance(*chain, *instance, 0, 0), 1);
    // The definition changes after it has been bound. The fixture already made keeps its three
    // points, and the next binding sees four.
    chain->AddPoint(0, 3);
    ASSERT_EQ(room.World().CreateBodyForInstance(*chain, *instance, 0, 0), 2);
    const auto* four = static_cast<b2ChainShape*>(instance->physicsBody->Fixture(2)->GetShape());
    const auto* three = static_cast<b2ChainShape*>(instance->physicsBody->Fixture(1)->GetShape());
    // A loop repeats its first point at the end.
    EXPECT_EQ(three->m_count, 4);
    // Four points plus the repeated first one make 5; the earlier fixture has 3 + 1 = 4.
    EXPECT_EQ(four->m_count, 5);
}

}  // namespace
