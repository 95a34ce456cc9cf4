#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <vector>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/instance_list.h"
#include "core/instance_test_fakes.h"

namespace {

using instance_test::MakeInstance;

std::vector<int32_t> Ids(const InstanceList& list)
{
    std::vector<int32_t> ids;
    for (CInstance* i = list.first; i; i = i->next)
        ids.push_back(i->id);
    std::vector<int32_t> backwards;
    for (CInstance* i = list.last; i; i = i->previous)
        backwards.insert(backwards.begin(), i->id);
    EXPECT_EQ(ids, backwards);
    EXPECT_EQ(static_cast<int32_t>(ids.size()), list.count);
    return ids;
}

class InstanceListTest : public ::testing::Test {
protected:
    CInstance* Add(int32_t id, float depth)
    {
        instances.push_back(MakeInstance(0, 0, id));
        instances.back()->depth = depth;
        list.InsertByDepth(instances.back().get());
        return instances.back().get();
    }

    InstanceList list;
    std::vector<instance_test::InstancePtr> instances;
};

TEST_F(InstanceListTest, KeepsAscendingDepthAndInsertionOrderAmongEquals)
{
    Add(1, 10);
    Add(2, 0);
    Add(3, 10);
    Add(4, 5);
    Add(5, -100);
    Add(6, 0);
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{5, 2, 6, 4, 1, 3}));
}

TEST_F(InstanceListTest, SortDepthIsTheDepthAtInsertion)
{
    CInstance* a = Add(1, 10);
    a->depth = -50;   // not yet re-sorted: the list still orders by the old depth
    Add(2, 5);
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(a->sortDepth, 10.0f);
}

TEST_F(InstanceListTest, RemovalAtEitherEndAndInTheMiddle)
{
    CInstance* a = Add(1, 1);
    CInstance* b = Add(2, 2);
    CInstance* c = Add(3, 3);
    Add(4, 4);
    list.Remove(b);
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 3, 4}));
    list.Remove(a);
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{3, 4}));
    list.Remove(instances[3].get());
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{3}));
    // The removed instance keeps its links, so a walk that removes as it goes can continue.
    EXPECT_EQ(b->next, c);
}

TEST_F(InstanceListTest, RemovingAnInstanceThatIsNotInTheListChangesNothing)
{
    Add(1, 1);
    CInstance* b = Add(2, 2);
    Add(3, 3);
    list.Remove(b);
    list.Remove(b);   // stale links must not cut the list
    auto stranger = MakeInstance(0, 0, 9);
    list.Remove(stranger.get());
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 3}));
}

// The order the list must keep, computed the plain way: a vector walked from its end.
struct ReferenceList {
    std::vector<CInstance*> order;
    void InsertByDepth(CInstance* instance)
    {
        size_t at = order.size();
        while (at > 0 && order[at - 1]->sortDepth > instance->depth)
            --at;
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), instance);
    }
    void Remove(CInstance* instance) { std::erase(order, instance); }
};

// Thousands of insertions, removals and re-sorts over few and many depths (with equal depths, -0
// beside 0, and in some runs appends and NaN depths, which the list then walks) give the order
// the plain walk gives, forwards and backwards.
TEST_F(InstanceListTest, ManyInsertionsAndRemovalsKeepThePlainWalksOrder)
{
    struct Case {
        const char* name;
        int distinctDepths;
        bool appends;
        bool nans;
    };
    for (const Case& run : {Case{"few depths", 4, false, false}, Case{"many depths", 1000, false, false},
                            Case{"with appends", 6, true, false}, Case{"with NaN depths", 6, false, true}}) {
        InstanceList tested;
        ReferenceList reference;
        std::vector<instance_test::InstancePtr> pool;
        std::vector<CInstance*> linked;
        std::mt19937 random(1234);
        auto pickDepth = [&]() -> float {
            const int value = static_cast<int>(random() % static_cast<unsigned>(run.distinctDepths));
            if (run.nans && random() % 50 == 0) return std::nanf("");
            return value == 0 && random() % 2 ? -0.0f : static_cast<float>(value - run.distinctDepths / 2);
        };
        for (int step = 0; step < 4000; ++step) {
            const unsigned action = random() % 10;
            if (action < 5 || linked.empty()) {
                pool.push_back(MakeInstance(0, 0, 100000 + step));
                CInstance* instance = pool.back().get();
                instance->depth = pickDepth();
                if (run.appends && random() % 20 == 0) {
                    tested.Append(instance);
                    reference.order.push_back(instance);
                } else {
                    reference.InsertByDepth(instance);
                    tested.InsertByDepth(instance);
                }
                linked.push_back(instance);
            } else {
                const size_t pick = random() % linked.size();
                CInstance* instance = linked[pick];
                tested.Remove(instance);
                reference.Remove(instance);
                if (action < 8) {
                    linked.erase(linked.begin() + static_cast<std::ptrdiff_t>(pick));
                } else {   // a depth change: out and back in at the new depth
                    instance->depth = pickDepth();
                    reference.InsertByDepth(instance);
                    tested.InsertByDepth(instance);
                }
            }
            if (step % 500 == 0 || step == 3999) {
                std::vector<CInstance*> forwards;
                for (CInstance* i = tested.first; i; i = i->next) forwards.push_back(i);
                ASSERT_EQ(forwards, reference.order) << run.name << " at step " << step;
                std::vector<CInstance*> backwards;
                for (CInstance* i = tested.last; i; i = i->previous) backwards.insert(backwards.begin(), i);
                ASSERT_EQ(backwards, reference.order) << run.name << " at step " << step;
                ASSERT_EQ(tested.count, static_cast<int32_t>(reference.order.size())) << run.name;
            }
        }
        // Emptied, the list sorts by depth again from its first insertion.
        for (CInstance* instance : linked) tested.Remove(instance);
        EXPECT_EQ(tested.count, 0) << run.name;
        EXPECT_EQ(tested.first, nullptr) << run.name;
        CInstance* deep = pool[0].get();
        CInstance* shallow = pool[1].get();
        deep->depth = 5;
        shallow->depth = -5;
        tested.InsertByDepth(deep);
        tested.InsertByDepth(shallow);
        EXPECT_EQ(tested.first, shallow) << run.name;
        EXPECT_EQ(tested.last, deep) << run.name;
    }
}

// The walks against the loops along the links they stand for, with a visit that relinks the list
// at each element in turn: the same instances visited in the same order, and a second walk after
// it (from the array again, or made anew) sees the list as it then stands.
TEST_F(InstanceListTest, WalksVisitAsTheLinkedLoopsDoWhateverAVisitRelinks)
{
    enum class Edit { None, AddLast, AddFirst, RemoveNext, RemoveSelf, RemovePrevious, MoveSelfLast, AppendLast };
    enum class Walk { NextAfter, NextBefore, BackPreviousBefore };
    constexpr int32_t kElements = 12;
    struct World {
        InstanceList list;
        std::vector<instance_test::InstancePtr> pool;
        std::vector<int32_t> visited;
        CInstance* Make(int32_t id, float depth)
        {
            pool.push_back(MakeInstance(0, 0, id));
            pool.back()->depth = depth;
            return pool.back().get();
        }
        void Fill()
        {
            for (int32_t i = 0; i < kElements; ++i) list.InsertByDepth(Make(100 + i, float(i % 4)));
        }
        void Apply(Edit edit, CInstance* at)
        {
            switch (edit) {
            case Edit::None: break;
            case Edit::AddLast: list.InsertByDepth(Make(900 + int32_t(pool.size()), 50.0f)); break;
            case Edit::AddFirst: list.InsertByDepth(Make(900 + int32_t(pool.size()), -50.0f)); break;
            case Edit::RemoveNext: if (at->next) list.Remove(at->next); break;
            case Edit::RemoveSelf: list.Remove(at); break;
            case Edit::RemovePrevious: if (at->previous) list.Remove(at->previous); break;
            case Edit::MoveSelfLast: list.Remove(at); at->depth = 60.0f; list.InsertByDepth(at); break;
            case Edit::AppendLast: list.Append(Make(900 + int32_t(pool.size()), 0.0f)); break;
            }
        }
    };
    const Edit edits[] = {Edit::None,       Edit::AddLast,        Edit::AddFirst,     Edit::RemoveNext,
                          Edit::RemoveSelf, Edit::RemovePrevious, Edit::MoveSelfLast, Edit::AppendLast};
    for (Walk walk : {Walk::NextAfter, Walk::NextBefore, Walk::BackPreviousBefore}) {
        for (Edit edit : edits) {
            for (int32_t editAt = 0; editAt < kElements; ++editAt) {
                World linked, walked;
                linked.Fill();
                walked.Fill();
                // The edit is made at the visit of the editAt-th instance visited, once.
                const auto visitor = [&](World& world) {
                    return [&world, edit, editAt](CInstance* instance) {
                        world.visited.push_back(instance->id);
                        if (int32_t(world.visited.size()) == editAt + 1) world.Apply(edit, instance);
                    };
                };
                for (int pass = 0; pass < 2; ++pass) {
                    auto visitLinked = visitor(linked);
                    auto visitWalked = visitor(walked);
                    if (walk == Walk::NextAfter) {
                        for (CInstance* i = linked.list.first; i; i = i->next) visitLinked(i);
                        walked.list.WalkNextAfter(visitWalked);
                    } else if (walk == Walk::NextBefore) {
                        for (CInstance *i = linked.list.first, *next = nullptr; i; i = next) {
                            next = i->next;
                            visitLinked(i);
                        }
                        walked.list.WalkNextBefore(visitWalked);
                    } else {
                        for (CInstance *i = linked.list.last, *previous = nullptr; i; i = previous) {
                            previous = i->previous;
                            visitLinked(i);
                        }
                        walked.list.WalkBackPreviousBefore(visitWalked);
                    }
                    ASSERT_EQ(walked.visited, linked.visited)
                        << "walk " << int(walk) << ", edit " << int(edit) << " at " << editAt << ", pass " << pass;
                    ASSERT_EQ(Ids(walked.list), Ids(linked.list));
                }
            }
        }
    }
}

class InstanceIdMapTest : public ::testing::Test {
protected:
    InstanceHash map;
};

TEST_F(InstanceIdMapTest, FindsByIdAndWalksBucketByBucketInInsertionOrder)
{
    auto a = MakeInstance(0, 0, 100000 + 512);
    auto b = MakeInstance(0, 0, 100001);
    auto c = MakeInstance(0, 0, 100000);   // same bucket as a (ids differ by 512)
    map.Insert(a->id, a.get());
    map.Insert(b->id, b.get());
    map.Insert(c->id, c.get());
    EXPECT_EQ(map.Count(), 3);
    EXPECT_EQ(map.Find(100000), c.get());
    EXPECT_EQ(map.Find(100512), a.get());
    EXPECT_EQ(map.Find(100002), nullptr);

    // 100000 AND 511 = 160, 100001 -> 161.
    std::vector<CInstance*> walked;
    auto it = map.GetIterator();
    EXPECT_EQ(it.BucketIndex(), 160);
    for (CInstance* i = it.Current(); i; i = it.Next())
        walked.push_back(i);
    EXPECT_EQ(walked, (std::vector<CInstance*>{a.get(), c.get(), b.get()}));
    EXPECT_EQ(it.BucketIndex(), -1);

    EXPECT_TRUE(map.Delete(100512));
    EXPECT_FALSE(map.Delete(100512));
    EXPECT_EQ(map.Find(100000), c.get());
    EXPECT_EQ(map.Count(), 2);
    map.Clear(InstanceDispose::None);
    EXPECT_EQ(map.Count(), 0);
}

TEST_F(InstanceIdMapTest, AnEmptyMapWalksNothing)
{
    auto it = map.GetIterator();
    EXPECT_EQ(it.Current(), nullptr);
    EXPECT_EQ(it.BucketIndex(), -1);
    EXPECT_EQ(it.Next(), nullptr);
}

// Removals by instance where ids repeat: each step files (+) or removes (-) one of the instances
// a, b, c (a and b share id 7000, c has 7512, the same bucket; an instance may be filed twice)
// or a null, then the map must find `first` under 7000 and hold `count` nodes.
struct RemovalStep {
    char op;
    char instance;
    bool answered;   // what Remove answered (true for a filing)
    char first;      // '-' for none
    int32_t count;
};

TEST_F(InstanceIdMapTest, RemovingByInstanceKeepsTheFirstOfEachIdFound)
{
    const std::vector<std::vector<RemovalStep>> cases = {
        {{'+', 'a', true, 'a', 1}, {'+', 'b', true, 'a', 2}, {'-', 'b', true, 'a', 1}, {'-', 'a', true, '-', 0}},
        {{'+', 'a', true, 'a', 1}, {'+', 'b', true, 'a', 2}, {'-', 'a', true, 'b', 1}, {'-', 'a', false, 'b', 1},
         {'-', 'b', true, '-', 0}},
        {{'+', 'a', true, 'a', 1}, {'+', 'c', true, 'a', 2}, {'+', 'b', true, 'a', 3}, {'-', 'a', true, 'b', 2},
         {'-', 'c', true, 'b', 1}, {'-', 'c', false, 'b', 1}},
        {{'+', 'a', true, 'a', 1}, {'+', 'a', true, 'a', 2}, {'-', 'a', true, 'a', 1}, {'-', 'a', true, '-', 0},
         {'-', 'a', false, '-', 0}},
        {{'+', 'b', true, 'b', 1}, {'-', 'a', false, 'b', 1}, {'+', 'a', true, 'b', 2}, {'-', 'b', true, 'a', 1}},
        // A null filed ('n', under 7512): the map walks its chains from then on.
        {{'+', 'n', true, '-', 1}, {'+', 'a', true, 'a', 2}, {'+', 'b', true, 'a', 3}, {'-', 'a', true, 'b', 2},
         {'-', 'a', false, 'b', 2}, {'-', 'b', true, '-', 1}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        InstanceHash tested;
        auto a = MakeInstance(0, 0, 7000);
        auto b = MakeInstance(0, 0, 7000);
        auto mate = MakeInstance(0, 0, 7512);
        auto named = [&](char name) { return name == 'a' ? a.get() : name == 'b' ? b.get() : name == 'c' ? mate.get() : nullptr; };
        for (size_t s = 0; s < cases[c].size(); ++s) {
            const RemovalStep& step = cases[c][s];
            CInstance* instance = named(step.instance);
            bool answered = true;
            if (step.op == '+') tested.Insert(instance ? instance->id : 7512, instance);
            else answered = tested.Remove(instance);
            EXPECT_EQ(answered, step.answered) << "case " << c << " step " << s;
            EXPECT_EQ(tested.Find(7000), named(step.first)) << "case " << c << " step " << s;
            EXPECT_EQ(tested.Count(), step.count) << "case " << c << " step " << s;
        }
        EXPECT_EQ(tested.Find(7512), nullptr) << "case " << c;
        tested.Clear(InstanceDispose::None);
    }
}

// Batches of consecutive ids made and destroyed as a crowded room does, with old ids kept among
// them: every id filed is found, every id removed is gone, through the index's growth and the
// runs it shifts back on removal.
TEST_F(InstanceIdMapTest, BatchesOfConsecutiveIdsComeAndGo)
{
    std::vector<instance_test::InstancePtr> live;
    std::vector<instance_test::InstancePtr> gone;
    int32_t nextId = 100000;
    std::mt19937 random(7);
    for (int frame = 0; frame < 40; ++frame) {
        for (int i = 0; i < 97; ++i) {
            live.push_back(MakeInstance(0, 0, nextId++));
            map.Insert(live.back()->id, live.back().get());
        }
        // The oldest ones and a few drawn from anywhere leave.
        for (int i = 0; i < 60 && !live.empty(); ++i) {
            const size_t at = i < 50 ? 0 : random() % live.size();
            ASSERT_TRUE(map.Remove(live[at].get())) << live[at]->id;
            gone.push_back(std::move(live[at]));
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
        }
        ASSERT_EQ(map.Count(), static_cast<int32_t>(live.size()));
        for (const auto& instance : live) ASSERT_EQ(map.Find(instance->id), instance.get()) << instance->id;
        for (const auto& instance : gone) ASSERT_EQ(map.Find(instance->id), nullptr) << instance->id;
    }
    map.Clear(InstanceDispose::None);
}

// An instance that tells a test's function when its destructor runs.
class WatchedInstance final : public CInstance {
public:
    WatchedInstance(int32_t id, void (*destroyed)(CInstance*)) : CInstance(0, 0, id, -1), m_destroyed(destroyed) {}
    ~WatchedInstance() override { m_destroyed(this); }

private:
    void (*m_destroyed)(CInstance*);
};

std::vector<CInstance*> g_destroyed;

TEST_F(InstanceIdMapTest, DisposalModesDestroyTheInstance)
{
    for (int32_t mode : {InstanceDispose::Delete, InstanceDispose::Free, InstanceDispose::DestructThenFree}) {
        g_destroyed.clear();
        auto* instance = new WatchedInstance(100003, [](CInstance* gone) { g_destroyed.push_back(gone); });
        map.Insert(100003, instance);
        EXPECT_TRUE(map.DeleteAndDispose(100003, mode));
        EXPECT_EQ(g_destroyed, std::vector<CInstance*>{instance}) << mode;
        EXPECT_EQ(map.Count(), 0);
    }
}

// What the map held while each instance was being destroyed by Instance_DeleteAll.
struct DeleteAllSighting {
    int32_t id;
    bool stillFiled;
    int32_t count;
    bool bucketMateFiled;   // the instance 512 ids above 100010, while 100010 is destroyed
    bool operator==(const DeleteAllSighting&) const = default;
    friend void PrintTo(const DeleteAllSighting& s, std::ostream* out)
    {
        *out << "{" << s.id << ", filed " << s.stillFiled << ", count " << s.count << ", mate filed " << s.bucketMateFiled << "}";
    }
};
std::vector<DeleteAllSighting> g_sightings;

TEST_F(InstanceIdMapTest, FindByIdRefusesNegativeIdsAndDeleteAllEmptiesTheGlobalMap)
{
    auto sight = [](CInstance* instance) {
        g_sightings.push_back({instance->id, Instance_FindById(instance->id) == instance, InstanceIdMap.Count(),
                               Instance_FindById(100522) != nullptr});
    };
    auto* later = new WatchedInstance(100011, sight);   // next bucket, filed first
    auto* a = new WatchedInstance(100010, sight);
    auto* b = new WatchedInstance(100010 + 512, sight);
    InstanceIdMap.Insert(later->id, later);
    InstanceIdMap.Insert(a->id, a);
    InstanceIdMap.Insert(b->id, b);
    EXPECT_EQ(Instance_FindById(100010), a);
    EXPECT_EQ(Instance_FindById(-5), nullptr);

    g_sightings.clear();
    Instance_DeleteAll();
    EXPECT_EQ(InstanceIdMap.Count(), 0);
    EXPECT_EQ(Instance_FindById(100010), nullptr);
    // Bucket by bucket, each in filing order; every node leaves the map just before its instance
    // is destroyed, and each instance is destroyed once.
    EXPECT_EQ(g_sightings, (std::vector<DeleteAllSighting>{
                               {100010, false, 2, true}, {100522, false, 1, false}, {100011, false, 0, false}}));
}

}  // namespace
