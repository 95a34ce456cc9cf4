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

}  // namespace
