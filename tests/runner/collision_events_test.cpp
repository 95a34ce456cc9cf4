// The collision pass in both modes: over the object-pair list, and through the collision tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "event_test_support.h"
#include "runner/load/game_options.h"
#include "runner/instances/collision_events.h"
#include "runner/instances/collision_tree.h"
#include "runner/instances/instance_geometry.h"
#include "runner/instances/instance_queries.h"

namespace {

using event_test::EventWorld;
using event_test::Object;
using event_test::On;

// Sprite 0: a 10 x 10 square, origin (0, 0), no masks.
bool FindSquare(int32_t index, InstanceSpriteInfo& out)
{
    if (index != 0)
        return false;
    out = InstanceSpriteInfo{};
    out.frameCount = 1;
    out.width = 10;
    out.height = 10;
    out.box = {0, 0, 9, 9};
    return true;
}

enum class Mode { List, Tree };

class CollisionEventsTest : public ::testing::TestWithParam<Mode> {
protected:
    void SetUp() override
    {
        m_options = GameOptions_Get().flags;
        GameOptions_Get().flags = Tree() ? (m_options | kOptionCollisionTree) : (m_options & ~kOptionCollisionTree);
        m_previousTree = &CollisionTree();
        CollisionTree.Install(&CollisionTree_Runner());
        world.sprites.find = FindSquare;
    }
    void TearDown() override
    {
        CollisionTreeState_Reset();
        CollisionTree.Install(m_previousTree);
        GameOptions_Get().flags = m_options;
    }
    bool Tree() const { return GetParam() == Mode::Tree; }

    CInstance* Make(int32_t object, float x, float y)
    {
        CInstance* instance = world.Make(object, x, y);
        instance->spriteIndex = 0;
        instance->bboxDirty = true;
        instance->xPrevious = x;
        instance->yPrevious = y;
        CollisionTree().AddInstance(instance);
        return instance;
    }
    // A handler that logs "<name> meets <other object>" with the self's position.
    int32_t Log(const std::string& name)
    {
        return world.Bind([this, name](CInstance* self, CInstance* other) {
            log.push_back(name + " meets " + std::to_string(other->objectIndex) + " at " +
                          std::to_string(int(self->x)));
        });
    }

    EventWorld world;
    std::vector<std::string> log;

private:
    uint32_t m_options = 0;
    CollisionTreeService* m_previousTree = nullptr;
};

TEST_P(CollisionEventsTest, OverlappingInstancesMeetBothWaysInEveryPass)
{
    auto a = Object("a");
    auto b = Object("b");
    On(a, EventType::Collision, 1, Log("a"));
    On(b, EventType::Collision, 0, Log("b"));
    ASSERT_TRUE(world.Load({a, b}));
    Make(0, 0, 0);
    Make(1, 5, 5);
    Make(1, 50, 50);   // far away
    HandleCollision();
    HandleCollision();   // nothing moved: they still meet
    // Which of the two is A depends on the mode (the pair list's order, or the update list's).
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"a meets 1 at 0", "a meets 1 at 0", "b meets 0 at 5", "b meets 0 at 5"}));
}

TEST_P(CollisionEventsTest, OnlyOneSideNeedsTheEvent)
{
    auto a = Object("a");
    auto b = Object("b");
    On(b, EventType::Collision, 0, Log("b"));
    ASSERT_TRUE(world.Load({a, b}));
    Make(0, 0, 0);
    Make(1, 9, 9);   // touching corners overlap
    Make(1, 10, 0);   // just beside
    HandleCollision();
    EXPECT_EQ(log, (std::vector<std::string>{"b meets 0 at 9"}));
}

TEST_P(CollisionEventsTest, ASolidInstanceIsPutBackBeforeTheEvents)
{
    auto mover = Object("mover");
    auto wall = Object("wall");
    wall.solid = true;
    On(mover, EventType::Collision, 1, Log("mover"));
    ASSERT_TRUE(world.Load({mover, wall}));
    CInstance* m = Make(0, 0, 0);
    CInstance* w = Make(1, 20, 0);
    EXPECT_TRUE(w->solid);
    m->hspeed = 6.0f;
    // It moved from 0 to 14 this frame, into the wall.
    Instance_SetPosition(*m, 14.0f, 0.0f);
    HandleCollision();
    EXPECT_EQ(log, (std::vector<std::string>{"mover meets 1 at 0"}));
    // After the events it stepped by its speed to 6, which is clear of the wall.
    EXPECT_EQ(m->x, 6.0f);
    EXPECT_EQ(w->x, 20.0f);

    // Stepping by 12 from 0 meets the wall again: back to the previous position.
    log.clear();
    m->xPrevious = 0.0f;
    m->hspeed = 12.0f;
    Instance_SetPosition(*m, 14.0f, 0.0f);
    HandleCollision();
    EXPECT_EQ(log, (std::vector<std::string>{"mover meets 1 at 0"}));
    EXPECT_EQ(m->x, 0.0f);
}

TEST_P(CollisionEventsTest, NonSolidInstancesStayWhereTheyAre)
{
    auto mover = Object("mover");
    auto other = Object("other");
    On(mover, EventType::Collision, 1, Log("mover"));
    ASSERT_TRUE(world.Load({mover, other}));
    CInstance* m = Make(0, 0, 0);
    Make(1, 20, 0);
    m->hspeed = 6.0f;
    Instance_SetPosition(*m, 14.0f, 0.0f);
    HandleCollision();
    EXPECT_EQ(log, (std::vector<std::string>{"mover meets 1 at 14"}));
    EXPECT_EQ(m->x, 14.0f);
}

TEST_P(CollisionEventsTest, AnObjectWithItselfMeetsEveryOtherInstance)
{
    auto a = Object("a");
    On(a, EventType::Collision, 0, Log("a"));
    ASSERT_TRUE(world.Load({a}));
    Make(0, 0, 0);
    Make(0, 3, 0);
    Make(0, 6, 0);
    HandleCollision();
    // The list processes every ordered pair of the three, each with both events; the tree finds
    // each pair once (an instance that searched is not found again in the same pass).
    const size_t each = Tree() ? 2 : 4;
    for (const char* line : {"a meets 0 at 0", "a meets 0 at 3", "a meets 0 at 6"})
        EXPECT_EQ(size_t(std::count(log.begin(), log.end(), line)), each) << line;
    EXPECT_EQ(log.size(), 3 * each);
}

TEST_P(CollisionEventsTest, DestroyedInstancesMeetNothing)
{
    auto a = Object("a");
    auto b = Object("b");
    On(a, EventType::Collision, 1, Log("a"));
    ASSERT_TRUE(world.Load({a, b}));
    Make(0, 0, 0);
    CInstance* gone = Make(1, 5, 5);
    gone->markedForDestruction = true;
    HandleCollision();
    EXPECT_TRUE(log.empty());
}

INSTANTIATE_TEST_SUITE_P(BothModes, CollisionEventsTest, ::testing::Values(Mode::List, Mode::Tree),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return info.param == Mode::List ? std::string("List") : std::string("Tree");
                         });

using ListCollisionEventsTest = CollisionEventsTest;

TEST_P(ListCollisionEventsTest, AnInstanceMadeDuringTheEventIsLeftOutOfThePass)
{
    auto a = Object("a");
    CInstance* made = nullptr;
    int32_t events = 0;
    int32_t eventsOfTheNewOne = 0;
    On(a, EventType::Collision, 0, world.Bind([&](CInstance* self, CInstance* other) {
        ++events;
        eventsOfTheNewOne += (self == made || other == made) ? 1 : 0;
        if (!made)
            made = Make(0, self->x, self->y);
    }));
    ASSERT_TRUE(world.Load({a}));
    Make(0, 0, 0);
    Make(0, 1, 0);
    HandleCollision();
    EXPECT_EQ(events, 4);   // both ordered pairs of the two, each both ways
    EXPECT_EQ(eventsOfTheNewOne, 0);
    events = 0;
    HandleCollision();
    EXPECT_EQ(events, 12);   // the next pass has all three
}

TEST_P(ListCollisionEventsTest, TheFirstObjectOfThePairRunsItsEventFirst)
{
    auto a = Object("a");
    auto b = Object("b");
    On(a, EventType::Collision, 1, Log("a"));
    On(b, EventType::Collision, 0, Log("b"));
    ASSERT_TRUE(world.Load({a, b}));
    Make(1, 5, 5);
    Make(0, 0, 0);
    HandleCollision();
    EXPECT_EQ(log, (std::vector<std::string>{"a meets 1 at 0", "b meets 0 at 5"}));
}

INSTANTIATE_TEST_SUITE_P(ListOnly, ListCollisionEventsTest, ::testing::Values(Mode::List));

using TreeCollisionEventsTest = CollisionEventsTest;

TEST_P(TreeCollisionEventsTest, ObjectsWithCollisionsOffAreNeverFiled)
{
    auto a = Object("a");
    auto b = Object("b");
    On(a, EventType::Collision, 1, Log("a"));
    ASSERT_TRUE(world.Load({a, b}));
    Object_Get(1)->flags &= ~ObjectFlag::CollisionsEnabled;
    CInstance* self = Make(0, 0, 0);
    Make(1, 5, 5);
    HandleCollision();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Command_CollisionRectangle(self, 0, 0, 30, 30, 1, false, true), nullptr);
    EXPECT_NE(Command_CollisionRectangle(self, 0, 0, 30, 30, 0, false, false), nullptr);
}

TEST_P(TreeCollisionEventsTest, OnlyInstancesThatChangedSearchForPartners)
{
    auto a = Object("a");
    auto b = Object("b");
    On(a, EventType::Collision, 1, Log("a"));
    ASSERT_TRUE(world.Load({a, b}));
    Make(0, 0, 0);
    CInstance* far = Make(1, 100, 0);
    HandleCollision();
    HandleCollision();
    EXPECT_TRUE(log.empty());
    // Moving the far one next to the first puts it on the update list: the pair is found from it.
    Instance_SetPosition(*far, 5.0f, 0.0f);
    HandleCollision();
    EXPECT_EQ(log, (std::vector<std::string>{"a meets 1 at 0"}));
}

INSTANTIATE_TEST_SUITE_P(TreeOnly, TreeCollisionEventsTest, ::testing::Values(Mode::Tree));

}  // namespace
