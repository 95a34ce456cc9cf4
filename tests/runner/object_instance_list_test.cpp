#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "core/instance.h"
#include "runner/objects/game_object.h"

namespace {

constexpr int kLists = 4;       // more than an instance carries nodes for
constexpr int kInstances = 5;

struct Step {
    char op;   // 'a' append, 'r' remove, 'c' clear
    int list;
    int instance = 0;
    bool removed = true;   // what a remove answers
};

struct ListCase {
    const char* name;
    std::vector<Step> steps;
};

// Instance records and lists, with the order each list must hold.
struct Lists {
    std::vector<std::unique_ptr<CInstance>> instances;
    std::array<ObjectInstanceList, kLists> lists;
    std::array<std::vector<int>, kLists> expected;

    Lists()
    {
        for (int i = 0; i < kInstances; ++i) instances.push_back(std::make_unique<CInstance>(0.0f, 0.0f, 100000 + i, 0));
    }
    ~Lists()
    {
        for (ObjectInstanceList& list : lists) list.Clear();
    }
    int IndexOf(const CInstance* instance) const
    {
        for (int i = 0; i < kInstances; ++i)
            if (instances[size_t(i)].get() == instance) return i;
        return -1;
    }
    // The list's instances from the head, checked against the links back from the tail and the count.
    std::vector<int> Held(int list) const
    {
        const ObjectInstanceList& held = lists[size_t(list)];
        std::vector<int> forward, backward;
        for (const ObjectListNode* node = held.First(); node && forward.size() <= 64; node = node->next)
            forward.push_back(IndexOf(node->instance));
        for (const ObjectListNode* node = held.Last(); node && backward.size() <= 64; node = node->previous)
            backward.push_back(IndexOf(node->instance));
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(forward, backward) << "list " << list;
        EXPECT_EQ(held.Count(), int32_t(forward.size())) << "list " << list;
        return forward;
    }
};

void PrintTo(const ListCase& listCase, std::ostream* out) { *out << listCase.name; }

class ObjectInstanceListCases : public ::testing::TestWithParam<ListCase> {};

TEST_P(ObjectInstanceListCases, HoldTheInstancesInOrderOfAdditionLessTheFirstOfEachRemoved)
{
    Lists lists;
    int stepIndex = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(stepIndex++));
        std::vector<int>& expected = lists.expected[size_t(step.list)];
        ObjectInstanceList& list = lists.lists[size_t(step.list)];
        if (step.op == 'a') {
            list.Append(lists.instances[size_t(step.instance)].get());
            expected.push_back(step.instance);
        } else if (step.op == 'r') {
            EXPECT_EQ(list.Remove(lists.instances[size_t(step.instance)].get()), step.removed);
            const auto first = std::find(expected.begin(), expected.end(), step.instance);
            ASSERT_EQ(first != expected.end(), step.removed) << "the case's own expectation";
            if (first != expected.end()) expected.erase(first);
        } else {
            list.Clear();
            expected.clear();
        }
        for (int l = 0; l < kLists; ++l) EXPECT_EQ(lists.Held(l), lists.expected[size_t(l)]) << "list " << l;
    }
}

Step A(int list, int instance) { return {'a', list, instance}; }
Step R(int list, int instance, bool removed = true) { return {'r', list, instance, removed}; }
Step C(int list) { return {'c', list}; }

INSTANTIATE_TEST_SUITE_P(
    Steps, ObjectInstanceListCases,
    ::testing::Values(
        ListCase{"AppendsAndRemovesInterleaved",
                 {A(0, 0), A(0, 1), A(0, 2), R(0, 1), A(0, 3), A(0, 1), R(0, 0), A(0, 4), R(0, 3), R(0, 4), A(0, 0),
                  R(0, 2), R(0, 1), R(0, 0), A(0, 2), A(0, 3)}},
        ListCase{"AnInstanceAddedTwiceLosesItsFirstNodeAtEachRemoval",
                 {A(0, 0), A(0, 1), A(0, 0), A(0, 2), R(0, 0), R(0, 0), R(0, 0, false), A(0, 0), A(0, 1), R(0, 1),
                  R(0, 1), R(0, 2), R(0, 0), A(0, 3), A(0, 3), R(0, 3), A(0, 4), R(0, 3), R(0, 4)}},
        ListCase{"AddedTwiceWhereItsCarriedNodesAreTaken",
                 // Instance 0 fills its carried nodes in lists 0 and 1, then is held twice in 2 and again in 0.
                 {A(0, 0), A(1, 0), A(2, 1), A(2, 0), A(2, 0), A(0, 2), A(0, 0), R(0, 0), R(2, 0), A(3, 0), R(1, 0),
                  A(1, 0), R(2, 0), R(0, 0), R(3, 0), R(1, 0), R(2, 1), R(0, 2)}},
        ListCase{"RemovalsOfInstancesNotListed",
                 {R(0, 3, false), A(0, 1), R(0, 3, false), R(1, 1, false), A(1, 3), A(2, 3), A(3, 3), R(0, 3, false),
                  R(0, 1), R(0, 1, false), R(2, 3), R(2, 3, false), R(3, 3), R(1, 3)}},
        ListCase{"AnInstanceInMoreListsThanItCarriesNodesFor",
                 {A(0, 0), A(1, 0), A(2, 0), A(3, 0), A(3, 1), A(2, 1), A(1, 1), A(0, 1), A(2, 2), R(1, 0), R(3, 0),
                  A(1, 0), A(3, 0), R(2, 0), R(0, 1), R(2, 2), A(2, 0), R(0, 0), R(1, 1), R(1, 0), R(3, 1), R(3, 0),
                  R(2, 1), R(2, 0)}},
        ListCase{"ListsClearedWhileTheirInstancesCarryTheNodes",
                 {A(0, 0), A(1, 0), A(2, 0), A(0, 1), A(0, 2), C(0), R(0, 0, false), R(0, 1, false), A(0, 1), A(3, 0),
                  R(1, 0), A(0, 0), C(2), R(2, 0, false), A(2, 0), R(0, 1), R(0, 0), R(3, 0), R(2, 0)}},
        ListCase{"AListThatStartsWalkingAndEmptiesIndexesAgain",
                 // Instance 0's carried nodes are in lists 0 and 1, so its nodes in list 2 are allocated.
                 {A(0, 0), A(1, 0), A(2, 0), A(2, 1), A(2, 0), R(2, 0), R(2, 1), R(2, 0), R(2, 0, false), A(2, 1),
                  A(2, 0), R(2, 0), R(2, 0, false), R(2, 1), R(0, 0), R(1, 0)}},
        ListCase{"AListClearedWhileItHoldsAnInstanceTwice",
                 {A(0, 0), A(0, 0), A(0, 1), C(0), R(0, 0, false), A(0, 0), A(0, 1), R(0, 0), R(0, 0, false), R(0, 1),
                  A(1, 0), A(1, 0), A(1, 0), R(1, 0), C(1), A(1, 0), R(1, 0), R(1, 0, false)}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// A walk reads the next node before it visits an instance, as the event passes and with() do; a
// visit may take its own instance out of the list and put it back at the end.
TEST(ObjectInstanceListWalk, SurvivesTheRemovalOfEachInstanceItVisits)
{
    struct WalkCase {
        std::vector<int> appended;
        std::vector<int> appendedAgainOnFirstVisit;
        std::vector<int> visits;
    };
    const WalkCase cases[] = {
        {{0, 1, 2, 3, 4}, {}, {0, 1, 2, 3, 4}},
        {{0, 1, 2, 3, 4}, {1}, {0, 1, 2, 3, 4, 1}},
        {{0, 1, 2, 3, 4}, {0, 3}, {0, 1, 2, 3, 4, 0, 3}},
        {{0, 1, 2, 3, 4}, {4}, {0, 1, 2, 3, 4}},   // the walk had already read the end
        {{2, 0, 2, 1}, {2}, {2, 0, 2, 1, 2}},
    };
    for (const WalkCase& walk : cases) {
        Lists lists;
        for (int instance : walk.appended) {
            lists.lists[1].Append(lists.instances[size_t(instance)].get());   // a carried node elsewhere
            lists.lists[0].Append(lists.instances[size_t(instance)].get());
        }
        std::vector<int> visits;
        std::vector<bool> seen(kInstances, false);
        ObjectInstanceList& list = lists.lists[0];
        const ObjectListNode* next = nullptr;
        for (const ObjectListNode* node = list.First(); node && visits.size() < 32; node = next) {
            next = node->next;
            CInstance* instance = node->instance;
            const int index = lists.IndexOf(instance);
            visits.push_back(index);
            ASSERT_TRUE(list.Remove(instance));
            const auto& again = walk.appendedAgainOnFirstVisit;
            if (!seen[size_t(index)] && std::find(again.begin(), again.end(), index) != again.end()) list.Append(instance);
            seen[size_t(index)] = true;
        }
        EXPECT_EQ(visits, walk.visits);
        const bool tailReAppended = std::find(walk.appendedAgainOnFirstVisit.begin(), walk.appendedAgainOnFirstVisit.end(),
                                              walk.appended.back()) != walk.appendedAgainOnFirstVisit.end();
        EXPECT_EQ(lists.Held(0), tailReAppended ? std::vector<int>{walk.appended.back()} : std::vector<int>{});
        EXPECT_EQ(lists.Held(1), walk.appended);
    }
}

// The walk against the loop along the links it stands for (the next node read before each visit),
// with a visit that changes the list at each instance in turn: the same instances visited in the
// same order, the list left the same, and a second walk (from the array again, or taken anew) sees
// the list as it then stands. Until the change, the fetch is told of each instance just before its
// visit. A node without an instance ends both.
TEST(ObjectInstanceListWalk, VisitsAsTheLinkedLoopDoesWhateverAVisitChanges)
{
    enum class Edit { None, AppendNew, AppendSelfAgain, RemoveSelf, RemoveNext, RemovePrevious, MoveSelfLast, Clear };
    constexpr int kHeld = 8;
    struct World {
        std::vector<std::unique_ptr<CInstance>> instances;
        ObjectInstanceList list;
        std::vector<int> visited;
        std::vector<int> fetched;
        CInstance* Make()
        {
            instances.push_back(std::make_unique<CInstance>(0.0f, 0.0f, 100000 + int(instances.size()), 0));
            return instances.back().get();
        }
        explicit World(bool endless)
        {
            for (int i = 0; i < kHeld; ++i) list.Append(Make());
            if (!endless) {
                list.Append(nullptr);
                list.Append(Make());
            }
        }
        ~World() { list.Clear(); }
        int IndexOf(const CInstance* instance) const
        {
            for (size_t i = 0; i < instances.size(); ++i)
                if (instances[i].get() == instance) return int(i);
            return -1;
        }
        // The node holding the instance (its first) and its neighbours.
        const ObjectListNode* NodeOf(const CInstance* instance) const
        {
            const ObjectListNode* node = list.First();
            while (node && node->instance != instance) node = node->next;
            return node;
        }
        void Apply(Edit edit, CInstance* at)
        {
            const ObjectListNode* node = NodeOf(at);
            switch (edit) {
            case Edit::None: break;
            case Edit::AppendNew: list.Append(Make()); break;
            case Edit::AppendSelfAgain: list.Append(at); break;
            case Edit::RemoveSelf: list.Remove(at); break;
            case Edit::RemoveNext: if (node->next && node->next->instance) list.Remove(node->next->instance); break;
            case Edit::RemovePrevious: if (node->previous) list.Remove(node->previous->instance); break;
            case Edit::MoveSelfLast: list.Remove(at); list.Append(at); break;
            case Edit::Clear: list.Clear(); break;
            }
        }
        std::vector<int> Held() const
        {
            std::vector<int> held;
            for (const ObjectListNode* node = list.First(); node; node = node->next) held.push_back(IndexOf(node->instance));
            return held;
        }
    };
    const Edit edits[] = {Edit::None,           Edit::AppendNew,      Edit::AppendSelfAgain, Edit::RemoveSelf,
                          Edit::RemoveNext,     Edit::RemovePrevious, Edit::MoveSelfLast,    Edit::Clear};
    for (const bool endless : {true, false}) {
        for (const Edit edit : edits) {
            // Clearing frees the node without an instance, which the loop would reach after it.
            if (edit == Edit::Clear && !endless) continue;
            for (int editAt = 0; editAt < kHeld; ++editAt) {
                SCOPED_TRACE("edit " + std::to_string(int(edit)) + " at " + std::to_string(editAt) +
                             (endless ? "" : ", a node without an instance after the eighth"));
                World linked(endless), walked(endless);
                // The edit is made at the visit of the editAt-th instance visited, once.
                const auto visitor = [edit, editAt](World& world) {
                    return [&world, edit, editAt](CInstance* instance) {
                        world.visited.push_back(world.IndexOf(instance));
                        if (int(world.visited.size()) == editAt + 1) world.Apply(edit, instance);
                    };
                };
                for (int pass = 0; pass < 2; ++pass) {
                    auto visitLinked = visitor(linked);
                    const ObjectListNode* next = nullptr;
                    for (const ObjectListNode* node = linked.list.First(); node && node->instance && linked.visited.size() < 64;
                         node = next) {
                        next = node->next;
                        visitLinked(node->instance);
                    }
                    walked.fetched.clear();
                    const size_t visitedBefore = walked.visited.size();
                    walked.list.WalkNextBefore(visitor(walked), [&walked](std::span<const ObjectInstanceList::Placed> order, size_t at) {
                        walked.fetched.push_back(walked.IndexOf(order[at].instance));
                    });
                    ASSERT_EQ(walked.visited, linked.visited) << "pass " << pass;
                    ASSERT_EQ(walked.Held(), linked.Held()) << "pass " << pass;
                    const std::vector<int> visitedThisPass(walked.visited.begin() + std::ptrdiff_t(visitedBefore),
                                                           walked.visited.end());
                    ASSERT_LE(walked.fetched.size(), visitedThisPass.size());
                    EXPECT_TRUE(std::equal(walked.fetched.begin(), walked.fetched.end(), visitedThisPass.begin()))
                        << "pass " << pass;
                    if (edit == Edit::None || pass == 1) {
                        EXPECT_EQ(walked.fetched, visitedThisPass) << "pass " << pass;
                    }
                }
            }
        }
    }
}

// An object's own list and the all-instances lists up its parent chain, for instances of objects at
// each depth of a chain of three: more lists than an instance carries nodes for.
TEST(ObjectInstanceListChain, EachListKeepsItsOrderAsInstancesLeaveAndJoin)
{
    CGameObject grandparent(0), parent(1), child(2);
    parent.parent = &grandparent;
    child.parent = &parent;
    CGameObject* objects[] = {&grandparent, &parent, &child};
    std::deque<std::pair<CInstance*, int>> made;   // instance and its object, oldest first
    std::vector<std::unique_ptr<CInstance>> records;
    for (int i = 0; i < 12; ++i) {
        records.push_back(std::make_unique<CInstance>(0.0f, 0.0f, 100000 + i, i % 3));
        made.emplace_back(records.back().get(), i % 3);
        objects[i % 3]->AddInstance(records.back().get());
    }
    // Leaving from the middle, the front and the back, then joining again.
    for (const size_t at : {size_t(4), size_t(0), size_t(9), size_t(2), size_t(5)}) {
        const auto [instance, object] = made[at];
        objects[object]->RemoveInstance(instance);
        made.erase(made.begin() + std::ptrdiff_t(at));
        if (at % 2 == 0) {
            objects[object]->AddInstance(instance);
            made.emplace_back(instance, object);
        }
        for (int o = 0; o < 3; ++o) {
            std::vector<CInstance*> own, all, ownHeld, allHeld;
            for (const auto& [held, of] : made) {
                if (of == o) own.push_back(held);
                if (of >= o) all.push_back(held);
            }
            for (const ObjectListNode* node = objects[o]->Instances().First(); node; node = node->next)
                ownHeld.push_back(node->instance);
            for (const ObjectListNode* node = objects[o]->AllInstances().First(); node; node = node->next)
                allHeld.push_back(node->instance);
            EXPECT_EQ(ownHeld, own) << "object " << o << " after the change at " << at;
            EXPECT_EQ(allHeld, all) << "object " << o << " after the change at " << at;
        }
    }
    for (const auto& [instance, object] : made) objects[object]->RemoveInstance(instance);
    for (CGameObject* object : objects) {
        EXPECT_EQ(object->Instances().Count(), 0);
        EXPECT_EQ(object->AllInstances().Count(), 0);
    }
}

}  // namespace
