#include <gtest/gtest.h>

#include <vector>

#include "core/core_pass.h"
#include "core/gc_object_table.h"
#include "core/instance.h"
#include "core/instance_queue.h"
#include "core/instance_test_fakes.h"

namespace {

using instance_test::MakeInstance;

class InstanceQueueTest : public ::testing::Test {
protected:
    void SetUp() override { CorePass_Begin(); }
    void TearDown() override { CorePass_Begin(); }
};

TEST_F(InstanceQueueTest, AnInstanceIsHeldOnceAndLeavesBothQueuesWhenDeleted)
{
    auto a = MakeInstance(0, 0, 100001);
    auto b = MakeInstance(0, 0, 100002);
    InstanceQueue_Add(InstanceQueue::Destroyed, a.get());
    InstanceQueue_Add(InstanceQueue::Destroyed, b.get());
    InstanceQueue_Add(InstanceQueue::Destroyed, a.get());
    InstanceQueue_Add(InstanceQueue::Switched, a.get());
    EXPECT_EQ(InstanceQueue_Entries(InstanceQueue::Destroyed), (std::vector<CInstance*>{a.get(), b.get()}));
    a.reset();
    EXPECT_EQ(InstanceQueue_Entries(InstanceQueue::Destroyed), (std::vector<CInstance*>{nullptr, b.get()}));
    EXPECT_EQ(InstanceQueue_Entries(InstanceQueue::Switched), (std::vector<CInstance*>{nullptr}));
}

// The queues and the collector's table belong to the pass. An instance kept past the start of a new
// pass is in neither: the new queues start empty, take it again when asked, and its deletion clears
// only its place in them (it writes nothing where the last pass's places were).
TEST_F(InstanceQueueTest, ANewPassStartsWithEmptyQueuesAndAnInstanceLeftFromTheLastOneIsNotHeld)
{
    auto others = std::vector<instance_test::InstancePtr>{};
    for (int32_t i = 0; i < 3; ++i) {
        others.push_back(MakeInstance(0, 0, 100010 + i));
        InstanceQueue_Add(InstanceQueue::Switched, others.back().get());
    }
    auto kept = MakeInstance(0, 0, 100001);
    InstanceQueue_Add(InstanceQueue::Switched, kept.get());
    InstanceQueue_Add(InstanceQueue::Destroyed, kept.get());
    InstanceQueue_RequestWalk();
    const int32_t objectsBefore = GCObjectTable::Count();
    ASSERT_GE(objectsBefore, 4);

    CorePass_Begin();
    EXPECT_TRUE(InstanceQueue_Entries(InstanceQueue::Switched).empty());
    EXPECT_TRUE(InstanceQueue_Entries(InstanceQueue::Destroyed).empty());
    EXPECT_FALSE(InstanceQueue_WalkRequested(InstanceQueue::Switched));
    EXPECT_EQ(GCObjectTable::Count(), 0);

    auto fresh = MakeInstance(0, 0, 100002);
    InstanceQueue_Add(InstanceQueue::Switched, fresh.get());
    InstanceQueue_Add(InstanceQueue::Switched, kept.get());
    EXPECT_EQ(InstanceQueue_Entries(InstanceQueue::Switched), (std::vector<CInstance*>{fresh.get(), kept.get()}));
    others.clear();   // their places were in the last pass's queue
    EXPECT_EQ(InstanceQueue_Entries(InstanceQueue::Switched), (std::vector<CInstance*>{fresh.get(), kept.get()}));
    EXPECT_EQ(GCObjectTable::Count(), 1) << "the last pass's instances leave the new table alone";
    kept.reset();
    EXPECT_EQ(InstanceQueue_Entries(InstanceQueue::Switched), (std::vector<CInstance*>{fresh.get(), nullptr}));
    EXPECT_TRUE(InstanceQueue_Entries(InstanceQueue::Destroyed).empty());
    EXPECT_EQ(GCObjectTable::At(fresh->m_gcIndex), fresh.get());
}

// Each queued flag is a byte of its instance's record that finds its instance from where it lies:
// setting one queues that instance, never a neighbour in memory or the instance it was copied from,
// and writes no other flag. Steps over three records made one after another, with the queues and
// every flag they leave.
struct FlagStep {
    int32_t instance;
    bool destroyed;   // markedForDestruction; else deactivated
    bool value;
};

struct FlagCase {
    const char* name;
    std::vector<FlagStep> steps;
    std::vector<int32_t> destroyedQueue;
    std::vector<int32_t> switchedQueue;
};

TEST_F(InstanceQueueTest, EachFlagQueuesItsOwnInstanceWhenItChangesAsItsQueueAsks)
{
    const std::vector<FlagCase> cases = {
        {"marked in reverse order", {{2, true, true}, {0, true, true}}, {2, 0}, {}},
        {"marked twice, cleared and marked again: held once", {{1, true, true}, {1, true, true}, {1, true, false}, {1, true, true}}, {1}, {}},
        {"cleared while clear: no change", {{0, true, false}, {0, false, false}}, {}, {}},
        {"a mark cleared is not queued by the clearing", {{0, true, true}, {0, true, false}, {2, true, false}}, {0}, {}},
        {"deactivated and woken, each a change", {{1, false, true}, {1, false, false}, {2, false, true}}, {}, {1, 2}},
        {"both flags of one instance", {{0, false, true}, {0, true, true}}, {0}, {0}},
        {"the middle record alone", {{1, false, true}, {1, true, true}}, {1}, {1}},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.name);
        CorePass_Begin();
        std::vector<instance_test::InstancePtr> records;
        for (int32_t i = 0; i < 3; ++i) records.push_back(MakeInstance(0, 0, 100001 + i));
        bool destroyed[3] = {};
        bool deactivated[3] = {};
        for (const FlagStep& step : c.steps) {
            CInstance& instance = *records[size_t(step.instance)];
            if (step.destroyed) {
                instance.markedForDestruction = step.value;
                destroyed[step.instance] = step.value;
            } else {
                instance.deactivated = step.value;
                deactivated[step.instance] = step.value;
            }
        }
        const auto held = [&](const std::vector<int32_t>& indices) {
            std::vector<CInstance*> instances;
            for (int32_t i : indices) instances.push_back(records[size_t(i)].get());
            return instances;
        };
        EXPECT_EQ(InstanceQueue_Entries(InstanceQueue::Destroyed), held(c.destroyedQueue));
        EXPECT_EQ(InstanceQueue_Entries(InstanceQueue::Switched), held(c.switchedQueue));
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(bool(records[size_t(i)]->markedForDestruction), destroyed[i]) << "record " << i;
            EXPECT_EQ(bool(records[size_t(i)]->deactivated), deactivated[i]) << "record " << i;
            EXPECT_EQ(records[size_t(i)]->IsLive(), !destroyed[i] && !deactivated[i]) << "record " << i;
        }
    }
}

// A copy takes the source's flags into the copy's own bytes: the copy is queued, the source is
// not, and the source's flags stay as they were.
TEST_F(InstanceQueueTest, ACopiedInstanceIsQueuedForTheFlagsItTakesAndItsSourceIsNot)
{
    auto source = MakeInstance(0, 0, 100001);
    auto copy = MakeInstance(0, 0, 100002);
    source->markedForDestruction = true;
    source->deactivated = true;
    copy->CopyFrom(*source);
    EXPECT_EQ(InstanceQueue_Entries(InstanceQueue::Destroyed), (std::vector<CInstance*>{source.get(), copy.get()}));
    EXPECT_EQ(InstanceQueue_Entries(InstanceQueue::Switched), (std::vector<CInstance*>{source.get(), copy.get()}));
    EXPECT_TRUE(copy->markedForDestruction && copy->deactivated);
    EXPECT_TRUE(source->markedForDestruction && source->deactivated);

    auto woken = MakeInstance(0, 0, 100003);
    source->deactivated = false;
    woken->CopyFrom(*source);
    EXPECT_TRUE(woken->markedForDestruction);
    EXPECT_FALSE(woken->deactivated);
    EXPECT_EQ(InstanceQueue_Entries(InstanceQueue::Destroyed),
              (std::vector<CInstance*>{source.get(), copy.get(), woken.get()}));
    EXPECT_EQ(InstanceQueue_Entries(InstanceQueue::Switched), (std::vector<CInstance*>{source.get(), copy.get()}))
        << "a flag copied unchanged queues nothing";
}

}  // namespace
