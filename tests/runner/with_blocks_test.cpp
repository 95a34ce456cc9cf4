// With-blocks over an object's instances as the runner's object table gives them: the block takes
// its snapshot from the list's array in list order, not along the list's links.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/instance.h"
#include "event_test_support.h"
#include "runner/instances/instance_lifecycle.h"
#include "script/with_iterator.h"

using event_test::EventWorld;
using event_test::Object;

namespace {

constexpr int32_t kBase = 0;
constexpr int32_t kChild = 1;   // base's child
constexpr int32_t kOther = 2;

class WithBlocksOverTheTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(world.Load({Object("base"), Object("child", kBase), Object("other")}));
        entering = world.Make(kOther);
    }

    // The instances a with-block over `target` visits from `entering`, in order, the body run
    // after each is recorded.
    std::vector<CInstance*> Visit(int32_t target, const std::function<void(CInstance*)>& body = nullptr)
    {
        CInstance* self = entering;
        CInstance* other = nullptr;
        std::vector<CInstance*> visited;
        for (WithBlock with(target, self, other); with.Active(); with.Next()) {
            visited.push_back(self);
            EXPECT_EQ(other, entering);
            if (body) body(self);
        }
        EXPECT_EQ(self, entering);
        return visited;
    }

    // Takes the instance out of the room and deletes it, as the end of a frame does.
    void Delete(CInstance* instance)
    {
        world.room.activeInstances.Remove(instance);
        Instance_Delete(instance);
    }

    EventWorld world;
    CInstance* entering = nullptr;
};

TEST_F(WithBlocksOverTheTable, TheLiveInstancesOfAnObjectAndItsChildrenAreVisitedLastFirst)
{
    CInstance* first = world.Make(kBase);
    CInstance* child = world.Make(kChild);
    CInstance* destroyed = world.Make(kBase);
    world.Make(kOther);
    CInstance* deactivated = world.Make(kChild);
    CInstance* last = world.Make(kBase);
    destroyed->markedForDestruction = true;
    deactivated->deactivated = true;
    EXPECT_EQ(Visit(kBase), (std::vector<CInstance*>{last, child, first}));
    EXPECT_EQ(Visit(kChild), (std::vector<CInstance*>{child}));
    destroyed->markedForDestruction = false;
    EXPECT_EQ(Visit(kBase), (std::vector<CInstance*>{last, destroyed, child, first}));
}

// The list's array is taken again once the list changes: an instance deleted since the last block
// is not visited, one made since is.
TEST_F(WithBlocksOverTheTable, EachBlockTakesTheListAsItStandsThen)
{
    CInstance* first = world.Make(kBase);
    CInstance* second = world.Make(kChild);
    CInstance* third = world.Make(kBase);
    EXPECT_EQ(Visit(kBase), (std::vector<CInstance*>{third, second, first}));
    Delete(second);
    EXPECT_EQ(Visit(kBase), (std::vector<CInstance*>{third, first}));
    CInstance* made = world.Make(kChild);
    EXPECT_EQ(Visit(kBase), (std::vector<CInstance*>{made, third, first}));
    // As many instances as before, one of them another.
    Delete(first);
    CInstance* replacing = world.Make(kBase);
    EXPECT_EQ(Visit(kBase), (std::vector<CInstance*>{replacing, made, third}));
    Delete(made);
    Delete(replacing);
    EXPECT_EQ(Visit(kBase), (std::vector<CInstance*>{third}));
    Delete(third);
    EXPECT_TRUE(Visit(kBase).empty());
}

// What the body does to the list changes neither the block it runs in nor the instances a block
// nested in it sees as they stand: an instance made in the body is visited by the next block, one
// destroyed in it still by this one.
TEST_F(WithBlocksOverTheTable, ABodyThatMakesAndDestroysInstancesLeavesItsOwnSnapshotAlone)
{
    CInstance* first = world.Make(kBase);
    CInstance* second = world.Make(kBase);
    std::vector<CInstance*> made;
    std::vector<size_t> nestedCounts;
    const std::vector<CInstance*> visited = Visit(kBase, [&](CInstance* self) {
        made.push_back(world.Make(kChild));
        if (self == second) first->markedForDestruction = true;
        nestedCounts.push_back(Visit(kBase).size());
    });
    EXPECT_EQ(visited, (std::vector<CInstance*>{second, first}));
    // In the first pass first is destroyed and one instance made; in the second one more is made.
    EXPECT_EQ(nestedCounts, (std::vector<size_t>{2, 3}));
    EXPECT_EQ(Visit(kBase), (std::vector<CInstance*>{made[1], made[0], second}));
}

// A snapshot larger than any before it grows its buffer, which the next blocks keep.
TEST_F(WithBlocksOverTheTable, ACrowdedObjectIsVisitedWhole)
{
    constexpr int32_t kCrowd = 1000;
    std::vector<CInstance*> expected;
    for (int32_t i = 0; i < kCrowd; ++i) {
        CInstance* instance = world.Make(i % 2 == 0 ? kBase : kChild);
        if (i % 3 == 0) instance->markedForDestruction = true;
        else expected.insert(expected.begin(), instance);
    }
    EXPECT_EQ(Visit(kBase), expected);
    EXPECT_EQ(Visit(kBase), expected);
}

}  // namespace
