/*
 * Checks which instances a with-block visits, in what order, and what it does to self, other and
 * memory. The fixture stands in for the room and the object table: tests fill plain vectors and a
 * map, and the installed Directory reads them back through a static pointer to the running test.
 * Most tests go through Run, which drives one block and records every pass, while the later ones
 * open blocks by hand to nest them, leave them early or call the plain iterator functions. Each
 * test is bracketed by ScriptPass_Begin, so snapshot buffers kept by one test do not show in the
 * block counts of the next.
 */
#include "script/script_pass.h"
#include "script/with_iterator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <vector>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/instance_list.h"
#include "core/instance_room_fake.h"
#include "core/memory_manager.h"
#include "core/object_instances.h"

namespace {

// Memory-manager blocks in use: heap blocks and pooled blocks.
struct BlockCount {
    uint64_t heap = 0;
    uint32_t pooled = 0;

    static BlockCount Take()
    {
        // Only totals are kept, so two equal readings mean that as many blocks are held as before,
        // not that they are the same blocks.
        BlockCount count;
        count.heap = MemoryManager::Stats().heapBlocks;
        for (size_t c = 0; c < 5; ++c)
            count.pooled += MemoryManager::PoolStats(c).used;
        return count;
    }
    // The inequality used by EXPECT_NE is derived from this operator too, as C++20 rewrites != in
    // terms of ==.
    bool operator==(const BlockCount&) const = default;
};

// A room with one active list, objects with parents and all-instances lists, and the stage's
// queued object changes and activations, behind the seams the iterators read.
class WithIteratorTest : public ::testing::Test {
protected:
    struct FakeObject {
        // A negative parent ends the chain; every loop over ancestors stops on it.
        int32_t parent = -1;
        // Holds instances of descendants as well as the object's own, in order of creation,
        // because Create files each instance under its whole parent chain.
        std::vector<CInstance*> all;
    };

    // What one with-block did: what Begin answered, self and other in each pass of the body.
    struct Passes {
        // Kept apart from the number of recorded passes because Begin can answer -1, which an
        // empty list of selves could not tell from 0.
        int32_t count = 0;
        std::vector<int32_t> selves;
        std::vector<CInstance*> others;
    };

    // The objects' all-instances lists and the stage's queues, as the object table shows them.
    class Directory final : public ObjectInstanceService {
    public:
        // The result says whether the object is defined, not whether something was visited: an
        // object with an empty list, or a visitor that stops early, still gives true.
        bool ForEachOfObject(int32_t index, InstanceVisitor visit, void* context) override
        {
            auto found = s_test->objects.find(index);
            if (found == s_test->objects.end())
                return false;
            for (CInstance* instance : found->second.all)
                if (!visit(instance, context))
                    break;
            return true;
        }
        void ForEachObjectChanged(InstanceVisitor visit, void* context) override
        {
            Walk(s_test->objectChanged, visit, context);
        }
        void ForEachActivationQueued(InstanceVisitor visit, void* context) override
        {
            Walk(s_test->activationQueued, visit, context);
        }
        // The walk starts at the object itself, so an object counts as its own ancestor. A
        // negative index gives false at once, while an index that was never added makes at()
        // throw.
        bool ObjectIsA(int32_t objectIndex, int32_t ancestorIndex) override
        {
            for (int32_t o = objectIndex; o >= 0; o = s_test->objects.at(o).parent)
                if (o == ancestorIndex)
                    return true;
            return false;
        }
        const char* ObjectName(int32_t) override { return "<undefined>"; }

    private:
        // A visitor that returns false ends the walk of this one queue; the caller is not told
        // that it stopped early.
        static void Walk(const std::vector<CInstance*>& list, InstanceVisitor visit, void* context)
        {
            for (CInstance* instance : list)
                if (!visit(instance, context))
                    break;
        }
    };

    void SetUp() override
    {
        ScriptPass_Begin();
        // Set before the directory is installed, since every lookup the directory answers goes
        // through this pointer.
        s_test = this;
        currentRoom.emplace(room);
        ObjectInstances.Install(&directory);
        // Both are loose: they are in neither the room nor the id map, so a block can reach them
        // only through the self and other it was entered with.
        entering = MakeLoose(99001);
        enteringOther = MakeLoose(99002);
    }

    void TearDown() override
    {
        // The id is read from the instance, so this has to run before the instances are freed;
        // otherwise the map would also be left with dangling pointers. Loose instances are in the
        // vector too, so Delete is also called for ids that were never inserted.
        for (auto& instance : instances)
            InstanceIdMap.Delete(instance->id);
        instances.clear();
        currentRoom.reset();
        ObjectInstances.Install(nullptr);
        s_test = nullptr;
        ScriptPass_Begin();
    }

    // An object and all its ancestors must be added before Create is called for it, because Create
    // looks them up with at(), which throws on a missing index.
    void AddObject(int32_t index, int32_t parent = -1) { objects[index].parent = parent; }

    // An instance in no room and no list.
    CInstance* MakeLoose(int32_t id)
    {
        // The vector owns the instances through unique_ptr, so the raw pointers handed out stay
        // valid when it grows and until TearDown clears it.
        instances.push_back(std::make_unique<CInstance>(0.0f, 0.0f, id, -1));
        return instances.back().get();
    }

    // A new instance of the object, last in the room's list and in the all-instances lists of its
    // object and ancestors, filed by id.
    CInstance* Create(int32_t object)
    {
        CInstance* instance = MakeLoose(m_nextId++);
        instance->objectIndex = object;
        room.InsertByDepth(instance);
        // With object 1 a child of 0, Create(1) appends the instance to the list of 1 and then to
        // the list of 0, where the parent of -1 ends the loop.
        for (int32_t o = object; o >= 0; o = objects.at(o).parent)
            objects.at(o).all.push_back(instance);
        InstanceIdMap.Insert(instance->id, instance);
        return instance;
    }

    // Runs a with-block from (entering, enteringOther), the body after recording each pass;
    // checks that self and other are put back afterwards.
    Passes Run(int32_t target, const std::function<void(CInstance*)>& body = nullptr)
    {
        CInstance* self = entering;
        CInstance* other = enteringOther;
        Passes passes;
        {
            // The block changes these two locals in place. The extra braces end its lifetime
            // before the checks below, so that they see the values put back by the destructor.
            WithBlock with(target, self, other);
            passes.count = with.Count();
            for (; with.Active(); with.Next()) {
                // The id is stored rather than the pointer, so a failed comparison prints readable
                // numbers.
                passes.selves.push_back(self->id);
                passes.others.push_back(other);
                if (body)
                    body(self);
            }
        }
        EXPECT_EQ(self, entering);
        EXPECT_EQ(other, enteringOther);
        return passes;
    }

    static std::vector<int32_t> Ids(std::initializer_list<CInstance*> list)
    {
        std::vector<int32_t> ids;
        for (CInstance* instance : list)
            ids.push_back(instance->id);
        return ids;
    }

    // Directory is a nested class without a link to its fixture, so it finds the lists through
    // this pointer, which is null outside a running test.
    static inline WithIteratorTest* s_test = nullptr;
    InstanceList room;
    std::optional<instance_test::FakeRoom> currentRoom;
    std::map<int32_t, FakeObject> objects;
    std::vector<CInstance*> objectChanged;
    std::vector<CInstance*> activationQueued;
    Directory directory;
    std::vector<std::unique_ptr<CInstance>> instances;
    CInstance* entering = nullptr;
    CInstance* enteringOther = nullptr;

private:
    // Ids count up from here, so the ids that tests pick by hand for loose instances must stay
    // clear of the range their Create calls use up.
    int32_t m_nextId = 100001;
};

TEST_F(WithIteratorTest, AllVisitsTheActiveListFromLastToFirst)
{
    AddObject(0);
    AddObject(1);
    CInstance* a = Create(0);
    CInstance* b = Create(1);
    Passes passes = Run(WithTarget::All);
    EXPECT_EQ(passes.count, 2);
    EXPECT_EQ(passes.selves, Ids({b, a}));

    // Created between two blocks, so it shows that each block gathers the room's list afresh and
    // that the newest instance of equal depth comes first.
    CInstance* c = Create(0);
    passes = Run(WithTarget::All);
    EXPECT_EQ(passes.count, 3);
    EXPECT_EQ(passes.selves, Ids({c, b, a}));
    EXPECT_EQ(passes.others, (std::vector<CInstance*>(3, entering)));
}

TEST_F(WithIteratorTest, AllFollowsDepthOrderAndSkipsDestroyedAndDeactivated)
{
    AddObject(0);
    CInstance* a = Create(0);
    CInstance* b = Create(0);
    CInstance* c = Create(0);
    CInstance* d = Create(0);
    // A smaller depth goes first in the room's list, so it is visited last.
    CInstance* front = MakeLoose(100100);
    front->depth = -10.0f;
    room.InsertByDepth(front);
    a->markedForDestruction = true;
    c->deactivated = true;
    const Passes passes = Run(WithTarget::All);
    EXPECT_EQ(passes.count, 3);
    // The room's list is front, a, b, c, d. Read backwards without a (destroyed) and c
    // (deactivated), that leaves d, b, front.
    EXPECT_EQ(passes.selves, Ids({d, b, front}));
}

TEST_F(WithIteratorTest, AllWithNothingTakingPartRunsNoBody)
{
    AddObject(0);
    EXPECT_EQ(Run(WithTarget::All).count, 0);
    // The list now has an entry, but none that takes part, so the count must come from the
    // instances that passed the test and not from the length of the list.
    Create(0)->deactivated = true;
    const Passes passes = Run(WithTarget::All);
    EXPECT_EQ(passes.count, 0);
    EXPECT_TRUE(passes.selves.empty());
}

TEST_F(WithIteratorTest, AllBetweenRoomsRunsNoBody)
{
    AddObject(0);
    Create(0);
    currentRoom->Leave();
    EXPECT_EQ(Run(WithTarget::All).count, 0);
    // The room is entered again first, so that the second zero comes from the absent list alone.
    // The live instance stays in the list throughout.
    currentRoom->Enter();
    currentRoom->listPresent = false;
    EXPECT_EQ(Run(WithTarget::All).count, 0);
}

TEST_F(WithIteratorTest, ObjectVisitsItsInstancesAndDescendantsFromLastAdded)
{
    AddObject(0);
    AddObject(1, 0);   // child of 0
    AddObject(2, 1);   // grandchild of 0
    AddObject(3);
    CInstance* parent1 = Create(0);
    CInstance* child = Create(1);
    CInstance* stranger = Create(3);
    CInstance* grandchild = Create(2);
    CInstance* destroyed = Create(0);
    CInstance* parent2 = Create(0);
    destroyed->markedForDestruction = true;

    struct Case {
        int32_t target;
        std::vector<int32_t> visited;
    };
    // The list of object 0 is parent1, child, grandchild, destroyed, parent2, as descendants are
    // filed under it in order of creation. Reversed and without the destroyed one, it gives the
    // first row; the stranger, created in between, has no link to 0 and appears only in its own
    // row.
    const Case cases[] = {
        {0, Ids({parent2, grandchild, child, parent1})},
        {1, Ids({grandchild, child})},
        {2, Ids({grandchild})},
        {3, Ids({stranger})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const Passes passes = Run(c.target);
        EXPECT_EQ(passes.count, static_cast<int32_t>(c.visited.size()));
        EXPECT_EQ(passes.selves, c.visited);
        EXPECT_EQ(passes.others, std::vector<CInstance*>(c.visited.size(), entering));
    }
}

TEST_F(WithIteratorTest, ObjectTakesQueuedInstancesOfExactlyThatObjectOnceAndLast)
{
    AddObject(0);
    AddObject(1, 0);
    CInstance* a = Create(0);
    CInstance* refiled = Create(0);   // in 0's list and queued again with object 0
    CInstance* b = Create(1);
    // Changed into 0 in this stage: not in 0's lists yet.
    CInstance* changedIn = MakeLoose(100200);
    changedIn->objectIndex = 0;
    // Changed into the child: queued instances count only for their exact object.
    CInstance* changedToChild = MakeLoose(100201);
    changedToChild->objectIndex = 1;
    CInstance* destroyedChange = MakeLoose(100202);
    destroyedChange->objectIndex = 0;
    destroyedChange->markedForDestruction = true;
    // Activated in this stage (flag already clear), and one being deactivated.
    CInstance* activated = MakeLoose(100203);
    activated->objectIndex = 0;
    CInstance* deactivating = MakeLoose(100204);
    deactivating->objectIndex = 0;
    deactivating->deactivated = true;
    refiled->objectIndex = 0;
    // The two queues overlap on purpose: changedIn is in both, and refiled is in this one and in
    // the list of object 0, so that duplicates arise between queues and between queue and list.
    objectChanged = {changedIn, refiled, changedToChild, destroyedChange};
    activationQueued = {activated, deactivating, changedIn};

    Passes passes = Run(0);
    EXPECT_EQ(passes.count, 5);
    // Taken one after another, the list and the two queues give a, refiled, b, changedIn, refiled,
    // activated, changedIn once the unfit ones are left out. A duplicate counts at its last
    // position, which leaves a, b, refiled, activated, changedIn, and the visit runs backwards
    // through that. This is why refiled comes before b, although b was created later.
    EXPECT_EQ(passes.selves, Ids({changedIn, activated, refiled, b, a}));

    passes = Run(1);
    // The child's own list holds only b, and the queued changedToChild follows it, so it is
    // visited first. The queued instances of object 0 do not count here, just as changedToChild
    // did not count for 0.
    EXPECT_EQ(passes.selves, Ids({changedToChild, b}));
}

TEST_F(WithIteratorTest, ObjectWithoutInstancesOrWithoutDefinitionRunsNoBody)
{
    AddObject(0);
    AddObject(5);
    Create(0);
    CInstance* queued = MakeLoose(100300);
    queued->objectIndex = 7;   // no object 7: its queued instances are not looked at
    objectChanged = {queued};
    // Object 5 is defined but empty, whereas 7 is not defined at all; the directory answers true
    // for the first and false for the second, and both must give 0 rather than -1.
    EXPECT_EQ(Run(5).count, 0);
    EXPECT_EQ(Run(7).count, 0);
    // The value just below the first instance id is the upper edge of the object range, and no
    // object is defined there.
    EXPECT_EQ(Run(WithTarget::kFirstInstanceId - 1).count, 0);
}

TEST_F(WithIteratorTest, InstanceIdVisitsThatInstanceWhenItTakesPart)
{
    AddObject(0);
    CInstance* live = Create(0);
    CInstance* destroyed = Create(0);
    CInstance* deactivated = Create(0);
    destroyed->markedForDestruction = true;
    deactivated->deactivated = true;

    Passes passes = Run(live->id);
    EXPECT_EQ(passes.count, 1);
    EXPECT_EQ(passes.selves, Ids({live}));
    EXPECT_EQ(passes.others, std::vector<CInstance*>{entering});
    // The first two are still filed in the id map, so only their flags keep them out, while 100999
    // belongs to no instance made here.
    for (int32_t id : {destroyed->id, deactivated->id, 100999, WithTarget::kFirstInstanceId}) {
        SCOPED_TRACE(id);
        passes = Run(id);
        EXPECT_EQ(passes.count, 0);
        EXPECT_TRUE(passes.selves.empty());
    }
}

TEST_F(WithIteratorTest, SelfAndOtherSwapRolesForOnePass)
{
    entering->markedForDestruction = true;   // self and other are used without the test
    struct Case {
        int32_t target;
        CInstance* self;
        CInstance* other;
    };
    // In all three rows other becomes the self that entered the block, even for the self targets,
    // where both end up as the same instance.
    const Case cases[] = {
        {WithTarget::Self, entering, entering},
        {WithTarget::SelfAlias, entering, entering},
        {WithTarget::Other, enteringOther, entering},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const Passes passes = Run(c.target);
        EXPECT_EQ(passes.count, 1);
        EXPECT_EQ(passes.selves, Ids({c.self}));
        EXPECT_EQ(passes.others, std::vector<CInstance*>{c.other});
    }
}

TEST_F(WithIteratorTest, NullSelfOrOtherRunsNoBody)
{
    CInstance* self = nullptr;
    CInstance* other = enteringOther;
    // The temporary is destroyed at the end of this statement, so self and other are already put
    // back when they are assigned again below.
    EXPECT_EQ(WithBlock(WithTarget::Self, self, other).Count(), 0);
    self = entering;
    other = nullptr;
    {
        WithBlock with(WithTarget::Other, self, other);
        EXPECT_EQ(with.Count(), 0);
        EXPECT_FALSE(with.Active());
    }
    // Run cannot be used here because it always enters with two real instances. The null other has
    // to come back as null, since it was the value on entry.
    EXPECT_EQ(self, entering);
    EXPECT_EQ(other, nullptr);
}

TEST_F(WithIteratorTest, TargetsThatNameNoInstance)
{
    AddObject(0);
    // A live instance is present so that a target wrongly treated as matching something would show
    // up as a pass.
    Create(0);
    struct Case {
        int32_t target;
        int32_t count;
        const char* interpreterError;
    };
    // -1 is kept for the three named targets, and other negative numbers count as 0. A count of -1
    // does not by itself mean an error: noone gives it too, yet has no error text.
    const Case cases[] = {
        {WithTarget::Noone, -1, nullptr},
        {WithTarget::Global, -1, "Cannot use global in with statement"},
        {WithTarget::Local, -1, "Cannot use local in with statement"},
        {-8, 0, nullptr},
        {-100, 0, nullptr},
        {INT32_MIN, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const Passes passes = Run(c.target);
        EXPECT_EQ(passes.count, c.count);
        EXPECT_TRUE(passes.selves.empty());
        if (c.interpreterError)
            EXPECT_STREQ(WithIterator_TargetError(c.target), c.interpreterError);
        else
            EXPECT_EQ(WithIterator_TargetError(c.target), nullptr);
    }
    EXPECT_EQ(WithIterator_TargetError(WithTarget::All), nullptr);
}

TEST_F(WithIteratorTest, SnapshotIgnoresDestructionCreationAndDeactivationInTheBody)
{
    AddObject(0);
    CInstance* a = Create(0);
    CInstance* b = Create(0);
    CInstance* c = Create(0);
    for (int32_t target : {WithTarget::All, 0}) {
        SCOPED_TRACE(target);
        a->markedForDestruction = b->deactivated = false;
        std::vector<CInstance*> created;
        const Passes passes = Run(target, [&](CInstance* self) {
            // c is visited first, so the changes are made while a and b are still waiting for
            // their turn.
            if (self != c)
                return;
            a->markedForDestruction = true;   // destroyed before its turn
            b->deactivated = true;
            // This appends to the same vector that ForEachOfObject walks, and an append may move
            // its storage. The block must therefore be done reading the lists before the first
            // pass of the body.
            created.push_back(Create(0));     // joins the room and the object now
        });
        EXPECT_EQ(passes.selves, Ids({c, b, a}));
        ASSERT_EQ(created.size(), 1u);
        // The flags only fail to matter for a snapshot already taken; a new block tests them
        // again, so they are cleared to have a and b visited once more.
        a->markedForDestruction = b->deactivated = false;
        // The next block sees the new instance, first.
        EXPECT_EQ(Run(target).selves, Ids({created[0], c, b, a}));
        // The instance stays in the room's and the object's lists, so it is marked destroyed to
        // keep it out of the round for the next target, which again expects c, b, a.
        created[0]->markedForDestruction = true;
    }
}

TEST_F(WithIteratorTest, NestedBlocksKeepTheirOwnSnapshotsAndRestoreInReverseOrder)
{
    AddObject(0);
    AddObject(1);
    CInstance* a = Create(0);
    CInstance* b = Create(0);
    CInstance* x = Create(1);
    std::vector<std::vector<int32_t>> inner;
    std::vector<CInstance*> innerOthers;
    const Passes outer = Run(0, [&](CInstance* outerSelf) {
        CInstance* self = outerSelf;
        CInstance* other = entering;
        std::vector<int32_t> visited;
        // Declaring the block in the for statement ends it together with the loop, so the checks
        // that follow already see the restored pointers. It works on copies of self and other,
        // which leaves the outer block's variables alone.
        for (WithBlock with(WithTarget::All, self, other); with.Active(); with.Next()) {
            visited.push_back(self->id);
            innerOthers.push_back(other);
        }
        EXPECT_EQ(self, outerSelf);
        EXPECT_EQ(other, entering);
        inner.push_back(visited);
    });
    EXPECT_EQ(outer.selves, Ids({b, a}));
    const std::vector<int32_t> everyone = Ids({x, b, a});
    EXPECT_EQ(inner, (std::vector<std::vector<int32_t>>{everyone, everyone}));
    // Inside the inner block, other is the instance the outer block is on. The outer one visits b
    // and then a, and each time the inner one makes three passes.
    EXPECT_EQ(innerOthers, (std::vector<CInstance*>{b, b, b, a, a, a}));
}

TEST_F(WithIteratorTest, DeepNestingAndLargeSnapshots)
{
    AddObject(0);
    std::vector<int32_t> expected;
    // Each id goes in at the front, as the instance created last is visited first.
    for (int i = 0; i < 150; ++i)
        expected.insert(expected.begin(), Create(0)->id);
    // 20 levels, each walking all 150 instances, the next level opened from the first pass.
    int deepest = 0;
    // Only the first pass of a level opens the next one, so 20 blocks are open at once but the
    // total is 20 * 150 = 3000 passes. The outer levels then finish their remaining 149 passes
    // after the inner ones have ended, which would fail if a deeper level had overwritten their
    // snapshots.
    std::function<void(CInstance*, int)> nest = [&](CInstance* self, int level) {
        CInstance* other = nullptr;
        std::vector<int32_t> visited;
        bool first = true;
        // Odd levels take object 0 and even levels the whole room. Both yield the same 150
        // instances, so one expected list serves every level.
        for (WithBlock with(level % 2 ? 0 : WithTarget::All, self, other); with.Active(); with.Next()) {
            visited.push_back(self->id);
            if (first && level < 20)
                nest(self, level + 1);
            first = false;
        }
        deepest = std::max(deepest, level);
        EXPECT_EQ(visited, expected) << "level " << level;
    };
    nest(entering, 1);
    EXPECT_EQ(deepest, 20);
}

TEST_F(WithIteratorTest, BreakingOutEndsTheBlockAndRestores)
{
    AddObject(0);
    CInstance* a = Create(0);
    Create(0);
    CInstance* c = Create(0);
    CInstance* self = entering;
    CInstance* other = enteringOther;
    int passes = 0;
    for (WithBlock with(WithTarget::All, self, other); with.Active(); with.Next()) {
        ++passes;
        // c was created last and is visited first, so the loop is left on its first pass, and only
        // the destructor of the block can restore self and other.
        if (self == c)
            break;
    }
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(self, entering);
    EXPECT_EQ(other, enteringOther);
    // A full walk afterwards, down to the oldest instance, shows that the abandoned snapshot does
    // not affect the next block.
    EXPECT_EQ(Run(WithTarget::All).selves.back(), a->id);
}

TEST_F(WithIteratorTest, CallsInTheCompiledShape)
{
    AddObject(0);
    CInstance* a = Create(0);
    CInstance* b = Create(0);
    CInstance* self = entering;
    CInstance* other = enteringOther;
    WithIterator iterator;
    std::vector<CInstance*> visited;
    // Begin already sets self to the first instance, so the body runs before the first Next. The
    // test for > 0 skips the body for both 0 and -1.
    if (WithIterator_Begin(&iterator, &self, &other, 0) > 0) {
        do
            visited.push_back(self);
        while (WithIterator_Next(&iterator, &self));
    }
    // Asking again after the end reads nothing more.
    EXPECT_FALSE(WithIterator_Next(&iterator, &self));
    EXPECT_FALSE(WithIterator_Next(&iterator, &self));
    // A Next that finds nothing leaves self on the last instance visited; only End brings back the
    // one from before the block.
    EXPECT_EQ(self, a);
    WithIterator_End(&iterator, &self, &other);
    EXPECT_EQ(visited, (std::vector<CInstance*>{b, a}));
    EXPECT_EQ(self, entering);
    EXPECT_EQ(other, enteringOther);

    // A block that visits nothing still ends cleanly.
    EXPECT_EQ(WithIterator_Begin(&iterator, &self, &other, WithTarget::Noone), -1);
    EXPECT_FALSE(WithIterator_Next(&iterator, &self));
    WithIterator_End(&iterator, &self, &other);
    EXPECT_EQ(self, entering);
    EXPECT_EQ(other, enteringOther);
}

TEST_F(WithIteratorTest, WarmBlocksAllocateNothing)
{
    AddObject(0);
    AddObject(1);
    AddObject(2);   // no instances
    // This gives 150 instances of each object, and byId below adds one more of object 0, so the
    // room holds 301 and object 1 holds 150.
    for (int i = 0; i < 300; ++i)
        Create(i % 2);
    CInstance* byId = Create(0);
    auto blocks = [&] {
        CInstance* self = entering;
        CInstance* other = enteringOther;
        int passes = 0;
        for (WithBlock none(2, self, other); none.Active(); none.Next())
            ADD_FAILURE();
        for (WithBlock all(WithTarget::All, self, other); all.Active(); all.Next()) {
            // An empty block in the middle of an outer one must hand back its level, as the next
            // block is opened at the same depth in every pass.
            for (WithBlock none(2, self, other); none.Active(); none.Next())
                ADD_FAILURE();
            for (WithBlock object(1, self, other); object.Active(); object.Next())
                for (WithBlock one(byId->id, self, other); one.Active(); one.Next())
                    ++passes;
        }
        return passes;
    };
    // 301 passes over the room, times 150 instances of object 1, times one pass for the single id,
    // makes 45150.
    EXPECT_EQ(blocks(), 301 * 150);   // warms the buffers of both levels
    const BlockCount before = BlockCount::Take();
    for (int i = 0; i < 3; ++i)
        blocks();
    // Taken after three more runs of the same shape, so a buffer that was dropped and not reused,
    // or a level that was never given back, would raise the count.
    EXPECT_EQ(BlockCount::Take(), before);
}

TEST_F(WithIteratorTest, ResetFreesTheSnapshotBuffersAndBlocksStillWorkAfterIt)
{
    AddObject(0);
    for (int i = 0; i < 100; ++i)
        Create(0);
    auto nested = [&] {
        CInstance* self = entering;
        CInstance* other = enteringOther;
        int passes = 0;
        for (WithBlock all(WithTarget::All, self, other); all.Active(); all.Next())
            for (WithBlock object(0, self, other); object.Active(); object.Next())
                ++passes;
        return passes;
    };
    // Read after the instances exist but before any block has run. SetUp has reset the script
    // layer, so no snapshot buffers from an earlier test are included.
    const BlockCount empty = BlockCount::Take();
    EXPECT_EQ(nested(), 100 * 100);
    EXPECT_NE(BlockCount::Take(), empty) << "the two levels keep their buffers";
    // Called while no block is open. The count must return to the first reading exactly, so the
    // buffers of both levels have to go.
    ScriptPass_Begin();
    EXPECT_EQ(BlockCount::Take(), empty);
    EXPECT_EQ(nested(), 100 * 100);
}

TEST_F(WithIteratorTest, EndingAnOuterBlockFreesInnerBlocksLeftWithoutEnd)
{
    AddObject(0);
    for (int i = 0; i < 100; ++i)
        Create(0);
    // Uses the plain functions because a WithBlock would end the inner iterator in its destructor,
    // and the case needs an End that is never called.
    auto abandon = [&] {
        CInstance* self = entering;
        CInstance* other = enteringOther;
        WithIterator outer;
        WithIterator inner;
        EXPECT_EQ(WithIterator_Begin(&outer, &self, &other, WithTarget::All), 100);
        EXPECT_EQ(WithIterator_Begin(&inner, &self, &other, 0), 100);
        // Self is at this point the one set by the inner block. The outer iterator puts back what
        // it saved itself on entry, so it does not depend on the inner one having restored
        // anything.
        WithIterator_End(&outer, &self, &other);   // the inner block's end is never reached
        EXPECT_EQ(self, entering);
    };
    // The first round lets both levels get their buffers, so that the reading below already
    // includes them.
    abandon();
    const BlockCount before = BlockCount::Take();
    for (int i = 0; i < 50; ++i)
        abandon();
    // Had the inner levels stayed taken, every round would have opened a new level.
    EXPECT_EQ(BlockCount::Take(), before);
}

}  // namespace
