#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <utility>

#include "core/instance_id_index.h"

namespace {

struct FakeNode {
    int32_t tag;
};

using Index = InstanceIdIndex<FakeNode>;

// Distinct non-null stand-ins: the index never reads what they point to.
CInstance* ValueFor(int32_t id) { return reinterpret_cast<CInstance*>(uintptr_t(id) * 16 + 16); }

// Every id the model holds is found with its value and its node, and the count agrees.
void ExpectHolds(const Index& index, const std::map<int32_t, std::pair<CInstance*, FakeNode*>>& model)
{
    ASSERT_EQ(index.Count(), model.size());
    for (const auto& [id, filed] : model) {
        FakeNode* node = nullptr;
        ASSERT_EQ(index.Find(id, node), filed.first) << id;
        ASSERT_EQ(node, filed.second) << id;
        ASSERT_EQ(index.Find(id), filed.first) << id;
    }
}

// Batches of consecutive ids come and go as a crowded room's do, with some ids replaced and some
// removed from the middle: each id keeps its own value and node through the index's growth and
// through the runs a removal shifts back.
TEST(InstanceIdIndex, EachIdKeepsItsValueAndNodeAsBatchesComeAndGo)
{
    Index index;
    std::map<int32_t, std::pair<CInstance*, FakeNode*>> model;
    std::deque<int32_t> order;
    std::deque<FakeNode> nodes;
    std::mt19937 random(11);
    int32_t next = 100000;
    for (int frame = 0; frame < 120; ++frame) {
        const int made = frame < 60 ? 150 : 100;
        for (int i = 0; i < made; ++i) {
            nodes.push_back({next});
            index.Set(next, ValueFor(next), &nodes.back());
            model[next] = {ValueFor(next), &nodes.back()};
            order.push_back(next++);
        }
        for (int i = 0; i < 100 && !order.empty(); ++i) {
            const size_t at = i < 80 ? 0 : random() % order.size();
            const int32_t id = order[at];
            index.Erase(id);
            model.erase(id);
            order.erase(order.begin() + std::ptrdiff_t(at));
        }
        // An id filed again takes the new value and node.
        const int32_t again = order[random() % order.size()];
        nodes.push_back({-again});
        index.Set(again, ValueFor(again + 1), &nodes.back());
        model[again] = {ValueFor(again + 1), &nodes.back()};
        ASSERT_NO_FATAL_FAILURE(ExpectHolds(index, model)) << "frame " << frame;
    }
    EXPECT_EQ(index.Find(next), nullptr);
    EXPECT_EQ(index.Find(99999), nullptr);
}

TEST(InstanceIdIndex, IdsAtTheEndsOfTheRangeAndErasingWhatIsNotHeld)
{
    Index index;
    FakeNode nodes[4] = {{0}, {1}, {2}, {3}};
    const int32_t ids[4] = {0, 1, INT32_MAX, INT32_MAX - 1};
    EXPECT_EQ(index.Find(0), nullptr);
    index.Erase(5);   // nothing held: nothing happens
    for (int i = 0; i < 4; ++i) index.Set(ids[i], ValueFor(i), &nodes[i]);
    index.Erase(7);
    std::map<int32_t, std::pair<CInstance*, FakeNode*>> model;
    for (int i = 0; i < 4; ++i) model[ids[i]] = {ValueFor(i), &nodes[i]};
    ExpectHolds(index, model);
    index.Erase(INT32_MAX);
    index.Erase(INT32_MAX);
    model.erase(INT32_MAX);
    ExpectHolds(index, model);
}

}  // namespace
