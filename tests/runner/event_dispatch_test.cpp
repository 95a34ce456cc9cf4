/*
 * Checks how objects find events through their ancestors, how the per-event lists and collision
 * pairs are built from that search, and how events are then performed on instances. Each test
 * makes an EventWorld, describes objects with Object and On, and calls Load, which writes them to
 * a container, reads them back and builds the lists. Code ids come from Bind before Load, because
 * the records store them. The runner state is global: the EventWorld destructor puts back or
 * resets the parts it knows, and a test that changes more restores it itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "container_writer/container_writer.h"
#include "core/error_report.h"
#include "event_test_support.h"
#include "runner/app/game_pass.h"
#include "runner/objects/timeline_table.h"
#include "runner/objects/event_dispatch.h"
#include "runner/instances/object_instances_service.h"
#include "runner/rooms/rooms_state.h"
#include "runner/objects/objects_state.h"
#include "runner_test_support.h"

using event_test::EventWorld;
using event_test::Object;
using event_test::On;
using runner_test::ConsoleCapture;

namespace {

TEST(ObjectEvents, ParentsAndEventNumbersAsLoaded)
{
    EventWorld world;
    // An empty handler is enough for lookups: the id has a compiled entry, so the event counts as
    // present, and running it would do nothing.
    const int32_t code = world.Bind(nullptr);
    auto base = Object("base");
    On(base, EventType::Step, 0, code);
    On(base, EventType::Alarm, 3, code);
    // A parent is given by its position in the vector passed to Load: base is 0, child 1,
    // grandchild 2 and loner 3.
    auto child = Object("child", 0);
    On(child, EventType::Create, 0, code);
    auto grandchild = Object("grandchild", 1);
    auto loner = Object("loner");
    On(loner, EventType::Other, 200, code);
    On(loner, EventType::Keyboard, 200, code);
    ASSERT_TRUE(world.Load({base, child, grandchild, loner}));

    const CGameObject* last = Object_Get(2);
    int32_t owner = -1;
    // The grandchild has no events of its own, so Step is found two levels up and Create one level
    // up. The owner output receives the index of the object that holds the event, not of the one
    // asked.
    EXPECT_EQ(last->FindEvent(EventType::Step, 0, &owner), Object_Get(0)->GetOwnEvent(EventType::Step, 0));
    EXPECT_EQ(owner, 0);
    EXPECT_EQ(last->FindEvent(EventType::Create, 0, &owner), Object_Get(1)->GetOwnEvent(EventType::Create, 0));
    EXPECT_EQ(owner, 1);
    EXPECT_TRUE(last->HasEvent(EventType::Alarm, 3));
    EXPECT_FALSE(last->HasEvent(EventType::Alarm, 2));
    EXPECT_FALSE(Object_Get(0)->HasEvent(EventType::Create, 0));   // a parent does not inherit from its child

    // Number 200 grows the slot array to 201 entries; the event is found but never listed.
    const CGameObject* lonely = Object_Get(3);
    EXPECT_EQ(lonely->EventSlotCount(EventType::Other), 201);
    EXPECT_TRUE(lonely->HasEvent(EventType::Other, 200));
    // With 201 slots the valid numbers are 0 to 200: 199 is an empty slot and 201 lies just past
    // the end, and both must read as absent.
    EXPECT_FALSE(lonely->HasEvent(EventType::Other, 199));
    EXPECT_FALSE(lonely->HasEvent(EventType::Other, 201));
    EXPECT_FALSE(lonely->HasEvent(EventType::Step, 0));
    EXPECT_TRUE(lonely->HasEvent(EventType::Keyboard, 200));
    EXPECT_EQ(Object_Lists_Get(EventType::Keyboard, 200).count, 0);
    EXPECT_EQ(Object_Lists_Get(EventType::Other, 200).count, 0);
}

TEST(ObjectEvents, WithBlocksWalkAnObjectsInstancesAndItsDescendantsThroughTheTable)
{
    EventWorld world;
    ASSERT_TRUE(world.Load({Object("base"), Object("child", 0), Object("other")}));
    CInstance* own = world.Make(0);
    // An instance of an unrelated object, made between the other two, which the walk over base has
    // to leave out.
    world.Make(2);
    CInstance* inherited = world.Make(1);
    std::vector<CInstance*> visited;
    // The lambda captures nothing and gets the vector through the context pointer. Returning true
    // lets the walk go on to the next instance.
    auto collect = [](CInstance* instance, void* context) {
        static_cast<std::vector<CInstance*>*>(context)->push_back(instance);
        return true;
    };
    ObjectInstanceService& objects = ObjectInstances_Runner();
    EXPECT_TRUE(objects.ForEachOfObject(0, collect, &visited));
    // The vector comparison is ordered, so the object's own instance has to come before the one of
    // its child.
    EXPECT_EQ(visited, (std::vector<CInstance*>{own, inherited}));
    // Only objects 0 to 2 exist, and the walk answers false for an index that is not in the table.
    EXPECT_FALSE(objects.ForEachOfObject(9, collect, &visited));
    // The relation runs one way: the child is a base, the base is not a child.
    EXPECT_TRUE(objects.ObjectIsA(1, 0));
    EXPECT_FALSE(objects.ObjectIsA(0, 1));
    EXPECT_STREQ(objects.ObjectName(1), "child");
}

TEST(ObjectEvents, ABadTypeOrNumberIsReportedAndFindsNothing)
{
    // One case has a type out of range with a good number, the other a good type with a number
    // below the first slot. Both have to give the same message and a null event.
    struct Case {
        int32_t type;
        int32_t number;
    };
    // Each in a pass of its own: the error is fatal and ends the game.
    for (const Case& c : {Case{12, 0}, Case{EventType::Step, -1}}) {
        GamePass_Begin();
        EventWorld world;
        // Without this the fatal error would end the test process before the expectations are
        // reached.
        event_test::ErrorsReturn errors;
        ConsoleCapture console;
        const int32_t code = world.Bind(nullptr);
        auto object = Object("object");
        On(object, EventType::Step, 0, code);
        ASSERT_TRUE(world.Load({object}));

        EXPECT_EQ(Object_Get(0)->FindEvent(c.type, c.number), nullptr);
        EXPECT_TRUE(console.Contains("Invalid event argument")) << c.type << "," << c.number;
    }
}

TEST(ObjectEvents, WithoutCodeObjectsNoEventIsPresentOrListed)
{
    // Passing false registers no compiled entries, so the code ids 0 and 1 below have nothing to
    // run. The events are still in the loaded records but must count as absent.
    EventWorld world(false);
    auto object = Object("object");
    On(object, EventType::Step, 0, 0);
    On(object, EventType::Create, 0, 1);
    ASSERT_TRUE(world.Load({object}));
    EXPECT_FALSE(Object_Get(0)->HasEvent(EventType::Step, 0));
    EXPECT_FALSE(Object_Get(0)->HasEvent(EventType::Create, 0));
    // The list build has to agree with HasEvent, or the object would be visited for an event it
    // cannot run.
    EXPECT_EQ(Object_Lists_Get(EventType::Step, 0).count, 0);
    EXPECT_EQ(Object_Lists_Get(EventType::Create, 0).count, 0);
}

TEST(ObjectEvents, AParentCycleIsReportedAndNoWalkFollowsItForever)
{
    EventWorld world;
    ConsoleCapture console;
    const int32_t code = world.Bind(nullptr);
    // The two objects name each other as parent: 0 points to 1 and 1 points back to 0.
    auto first = Object("first", 1);
    auto second = Object("second", 0);
    On(second, EventType::Step, 0, code);
    // The load still succeeds; the cycle shows up only as a console message.
    ASSERT_TRUE(world.Load({first, second}));
    EXPECT_TRUE(console.Contains("closes a cycle"));
    // Neither object has a Draw event, so nothing stops this search early and it returns only if
    // the parent chain ends.
    EXPECT_FALSE(Object_Get(0)->HasEvent(EventType::Draw, 0));

    // Links made behind the table's back: lookups and the list build still end.
    CGameObject* a = Object_Get(0);
    CGameObject* b = Object_Get(1);
    // The links as the load left them are kept, so that the forced cycle is gone again before the
    // world is torn down.
    CGameObject* savedA = a->parent;
    CGameObject* savedB = b->parent;
    a->parent = b;
    b->parent = a;
    EXPECT_TRUE(a->HasEvent(EventType::Step, 0));
    EXPECT_FALSE(a->HasEvent(EventType::Draw, 0));
    // A collision search also goes through the other object's ancestors, so here both walks run
    // over the cycle.
    EXPECT_FALSE(a->HasEvent(EventType::Collision, 1));
    Object_Lists_Build();
    // Both objects are listed: the second owns the Step event and the first reaches it through the
    // forced link.
    EXPECT_EQ(Object_Lists_Get(EventType::Step, 0).count, 2);
    a->parent = savedA;
    b->parent = savedB;
}

// Objects: 0 A (collides with 2 P and, through 1 S, nothing of its own for G), 1 S child of A
// colliding with 4 G, 2 P child of 4 G, 3 B child of 2 P, 4 G.
TEST(ObjectEvents, CollisionWithAnAncestorOfTheOtherObjectNearestFirst)
{
    EventWorld world;
    const int32_t withP = world.Bind(nullptr);
    const int32_t withG = world.Bind(nullptr);
    auto a = Object("A");
    // The number of a collision event is the index of the other object, so this one is for P.
    On(a, EventType::Collision, 2, withP);
    auto s = Object("S", 0);
    On(s, EventType::Collision, 4, withG);
    // Only the parent links matter for P and B: B (3) leads to P (2), which leads to G (4).
    ASSERT_TRUE(world.Load({a, s, Object("P", 4), Object("B", 2), Object("G")}));

    int32_t owner = -1;
    const CEvent* aWithP = Object_Get(0)->GetOwnEvent(EventType::Collision, 2);
    // A has no event for 3 itself, so the search moves on to B's parent 2 and finds A's own event
    // for it.
    EXPECT_EQ(Event_Find(0, EventType::Collision, 3, &owner), aWithP);
    EXPECT_EQ(owner, 0);
    // From S: B's parent P is nearer than its grandparent G, and S's whole chain is searched for P first.
    EXPECT_EQ(Event_Find(1, EventType::Collision, 3, &owner), aWithP);
    EXPECT_EQ(owner, 0);
    EXPECT_EQ(Event_Find(1, EventType::Collision, 2, &owner), aWithP);
    // Asked for G directly, no nearer ancestor comes first, so S's own event is found and S is the
    // owner.
    EXPECT_EQ(Event_Find(1, EventType::Collision, 4, &owner), Object_Get(1)->GetOwnEvent(EventType::Collision, 4));
    EXPECT_EQ(owner, 1);
    // The event for G sits on A's child S, and a search from A goes only upwards, so it finds
    // nothing.
    EXPECT_EQ(Event_Find(0, EventType::Collision, 4, &owner), nullptr);
    EXPECT_EQ(Event_Find(7, EventType::Collision, 3, &owner), nullptr);   // no such object
}

TEST(ObjectEvents, CollisionPairsEachUnorderedPairOnceInTheOrientationFirstFound)
{
    EventWorld world;
    const int32_t code = world.Bind(nullptr);
    auto zero = Object("zero");
    // Objects 0 and 1 each have an event for the other, which must still give a single pair.
    On(zero, EventType::Collision, 1, code);
    auto one = Object("one");
    On(one, EventType::Collision, 0, code);
    auto two = Object("two");
    // An event for the object itself is a pair too, with the same index on both sides.
    On(two, EventType::Collision, 2, code);
    auto three = Object("three");
    auto four = Object("four");
    // Only the higher index has the handler, so the pair is entered as 4, 3 and not sorted.
    On(four, EventType::Collision, 3, code);
    ASSERT_TRUE(world.Load({zero, one, two, three, four, Object("five")}));

    // Four collision events make three pairs. The assertion stops the test here, since the entries
    // 0 to 2 are read next.
    ASSERT_EQ(Object_Lists_CollisionPairCount(), 3);
    const CollisionPair* pairs = Object_Lists_CollisionPairs();
    EXPECT_EQ(pairs[0].first, 0);
    EXPECT_EQ(pairs[0].second, 1);
    EXPECT_EQ(pairs[0].firstObject, Object_Get(0));
    EXPECT_EQ(pairs[0].secondObject, Object_Get(1));
    EXPECT_EQ(pairs[0].active, 1);
    EXPECT_EQ(pairs[1].first, 2);
    EXPECT_EQ(pairs[1].second, 2);
    EXPECT_EQ(pairs[2].first, 4);
    EXPECT_EQ(pairs[2].second, 3);
    // Object 3 has no event of its own but is the other side of a pair, so the flag is set on both
    // members.
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_NE(Object_Get(i)->flags & ObjectFlag::InCollisionPairs, 0u) << i;
    EXPECT_EQ(Object_Get(5)->flags & ObjectFlag::InCollisionPairs, 0u);
    EXPECT_EQ(Object_Lists_Get(EventType::Collision, 1).count, 0);   // collisions are not listed

    // Under the collision-tree option, with an object not using physics, only the flags are set.
    const uint64_t savedFlags = GameOptions_Get().flags;
    GameOptions_Get().flags |= kOptionCollisionTree;
    Object_Lists_BuildCollisionPairs();
    // The three pairs of the earlier build must be gone, so a rebuild does not keep old entries.
    EXPECT_EQ(Object_Lists_CollisionPairCount(), 0);
    GameOptions_Get().flags = savedFlags;
}

// The pairs and the collision lists hold exactly what FindEvent answers for each two objects: a
// handler of the object or an ancestor for the other object or any ancestor of it, and nothing for
// a handler that no longer counts as present.
TEST(ObjectEvents, CollisionPairsAndListsAgreeWithTheEventSearchThroughBothObjectsAncestors)
{
    EventWorld world;
    const int32_t code = world.Bind(nullptr);
    auto base = Object("base");                    // 0
    On(base, EventType::Collision, 4, code);       //   with wall_base, so with every wall
    auto enemy = Object("enemy", 0);               // 1
    On(enemy, EventType::Collision, 7, code);      //   with the lone object
    auto boss = Object("boss", 1);                 // 2: inherits both through enemy and base
    auto player = Object("player");                // 3
    On(player, EventType::Collision, 1, code);     //   with enemy, so with boss too
    On(player, EventType::Collision, 9, code);     //   cleared below
    auto wallBase = Object("wall_base");           // 4
    auto wall = Object("wall", 4);                 // 5
    auto thickWall = Object("thick_wall", 5);      // 6: grandchild of wall_base
    auto lone = Object("lone");                    // 7
    On(lone, EventType::Collision, 40, code);      //   a number past every object
    auto gone = Object("gone");                    // 8
    On(gone, EventType::Collision, 0, code);       //   cleared below
    ASSERT_TRUE(world.Load({base, enemy, boss, player, wallBase, wall, thickWall, lone, gone, Object("spare")}));
    // An event whose text is null no longer counts as present, although its slot and its number
    // remain. For object 3 this removes the pair with spare; for object 8 it removes those with
    // base, enemy and boss.
    Object_Get(3)->GetOwnEvent(EventType::Collision, 9)->text = nullptr;
    Object_Get(8)->GetOwnEvent(EventType::Collision, 0)->text = nullptr;
    // Load has already built the pairs and lists with the two events in place, so they must be
    // built again after the clearing.
    Object_Lists_Build();

    const int32_t count = Object_Count();
    // The expected result comes from asking HasEvent about every ordered pair of objects, which
    // makes the test independent of how the build finds its pairs.
    std::vector<std::pair<int32_t, int32_t>> expected;   // unordered, smaller index first
    for (int32_t i = 0; i < count; ++i)
        for (int32_t j = 0; j < count; ++j)
            if (Object_Get(i)->HasEvent(EventType::Collision, j))
                expected.emplace_back(std::min(i, j), std::max(i, j));
    // The sort has to come first, because std::unique drops only equal neighbours. A pair with
    // handlers on both sides would appear twice.
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    // Three objects times three walls make 9, enemy and boss with lone add 2, and player with
    // enemy and boss adds 2, so 13. The number guards against both sides being wrong in the same
    // way.
    ASSERT_EQ(expected.size(), 13u) << "base, enemy and boss with the three walls each, enemy and boss with lone, "
                                       "player with enemy and boss";

    std::vector<std::pair<int32_t, int32_t>> listed;
    const CollisionPair* pairs = Object_Lists_CollisionPairs();
    for (int32_t k = 0; k < Object_Lists_CollisionPairCount(); ++k) {
        EXPECT_TRUE(Object_Get(pairs[k].first)->HasEvent(EventType::Collision, pairs[k].second))
            << "a pair is entered the way round it was found: " << pairs[k].first << "," << pairs[k].second;
        // The order within a pair is dropped as for the expected ones: player with enemy is found
        // as 3, 1 and becomes 1, 3.
        listed.emplace_back(std::min(pairs[k].first, pairs[k].second), std::max(pairs[k].first, pairs[k].second));
    }
    // The build's pairs are sorted but not made unique, so a pair entered twice makes the
    // comparison fail.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected);
    // The flag is only ever set (the load's build, before the clearing, set it on 3, 8 and 9 too).
    for (const auto& [first, second] : expected) {
        EXPECT_NE(Object_Get(first)->flags & ObjectFlag::InCollisionPairs, 0u) << first;
        EXPECT_NE(Object_Get(second)->flags & ObjectFlag::InCollisionPairs, 0u) << second;
    }

    // Listed by number, collisions take the same answers: object i under number j.
    Object_Lists_BuildNumbered(EventType::Collision, count - 1);
    for (int32_t j = 0; j < count; ++j) {
        const EventObjectList list = Object_Lists_Get(EventType::Collision, j);
        std::vector<int32_t> objects(list.objects, list.objects + list.count);
        std::vector<int32_t> found;
        // Objects are collected by rising index, so the comparison also requires each list to be
        // in index order.
        for (int32_t i = 0; i < count; ++i)
            if (Object_Get(i)->HasEvent(EventType::Collision, j)) found.push_back(i);
        EXPECT_EQ(objects, found) << j;
    }
    // The ordinary build runs once more, so the collision lists made above do not outlast the
    // test.
    Object_Lists_Build();
}

TEST(ObjectEvents, PerEventListsHoldOwnAndInheritedEventsUpToEachTypesBound)
{
    EventWorld world;
    const int32_t code = world.Bind(nullptr);
    struct Case {
        int32_t type;
        int32_t number;
        bool listed;
    };
    // For Alarm, Step and Keyboard the last listed number stands next to the first unlisted one,
    // such as 12 and 13 for Alarm. Type 11 has no list even for number 0.
    const std::vector<Case> cases = {
        {EventType::Create, 0, true},     {EventType::Destroy, 0, true},  {EventType::Alarm, 12, true},
        {EventType::Alarm, 13, false},    {EventType::Step, 16, true},    {EventType::Step, 17, false},
        {EventType::Keyboard, 128, true}, {EventType::Keyboard, 129, false}, {EventType::Mouse, 61, true},
        {EventType::Other, 75, true},     {EventType::Other, 129, false}, {EventType::Draw, 0, true},
        {EventType::Draw, 64, false},     {EventType::KeyPress, 128, true}, {EventType::KeyRelease, 129, false},
        {11, 0, false},
    };
    // Object 1 has every event; object 0 inherits them from it; object 2 has none.
    auto parent = Object("parent");
    for (const Case& c : cases)
        On(parent, c.type, c.number, code);
    // The child comes before its parent in the table, so inheritance must not depend on parents
    // being loaded first.
    ASSERT_TRUE(world.Load({Object("child", 1), parent, Object("plain")}));

    for (const Case& c : cases) {
        const EventObjectList list = Object_Lists_Get(c.type, c.number);
        // The event does exist on the parent; it is only past the bound of the lists, which
        // therefore answer with an empty list.
        if (!c.listed) {
            EXPECT_EQ(list.count, 0) << c.type << "," << c.number;
            continue;
        }
        // This has to be an assertion, because the two entries are read directly afterwards.
        ASSERT_EQ(list.count, 2) << c.type << "," << c.number;
        EXPECT_EQ(list.objects[0], 0);
        EXPECT_EQ(list.objects[1], 1);
    }
}

TEST(EventDispatch, TheErrorContextNamesTheOwnerWhileTheHandlerRunsAndIsPutBack)
{
    EventWorld world;
    ErrorContext seen;
    CurrentEventInfo scriptsSee;
    CInstance* seenSelf = nullptr;
    CInstance* seenOther = nullptr;
    // The handler copies the context while it runs, since the earlier values are back by the time
    // PerformEvent returns.
    const int32_t code = world.Bind([&](CInstance* self, CInstance* other) {
        seen = ErrorState_Get().context;
        scriptsSee = Event_Current();
        seenSelf = self;
        seenOther = other;
    });
    auto parent = Object("parent");
    On(parent, EventType::Step, 2, code);
    ASSERT_TRUE(world.Load({parent, Object("child", 0)}));
    CInstance* child = world.Make(1);
    CInstance* other = world.Make(0);

    // None of these values is one the event itself sets (0, Step and 2), so finding them
    // afterwards proves that they were put back.
    ErrorState_Get().context.objectIndex = 77;
    ErrorState_Get().context.eventType = 5;
    ErrorState_Get().context.eventNumber = 66;
    // The event is performed for object 1, which has no Step event of its own, so the handler
    // comes from object 0.
    PerformEvent(child, other, 1, EventType::Step, 2);
    EXPECT_EQ(seen.objectIndex, 0);   // the parent's handler, so the parent is named
    EXPECT_EQ(seen.eventType, EventType::Step);
    EXPECT_EQ(seen.eventNumber, 2);
    EXPECT_EQ(scriptsSee.objectIndex, 0);   // event_object, event_type, event_number
    EXPECT_EQ(scriptsSee.type, EventType::Step);
    EXPECT_EQ(scriptsSee.number, 2);
    // Only the context names the parent; self is still the child's instance.
    EXPECT_EQ(seenSelf, child);
    EXPECT_EQ(seenOther, other);
    EXPECT_EQ(ErrorState_Get().context.objectIndex, 77);
    EXPECT_EQ(ErrorState_Get().context.eventType, 5);
    EXPECT_EQ(ErrorState_Get().context.eventNumber, 66);
    EXPECT_EQ(Event_NestingDepth(), 0);
}

TEST(EventDispatch, ThirtyTwoNestedEventsRunAndTheThirtyThirdIsRefused)
{
    EventWorld world;
    event_test::ErrorsReturn errors;
    ConsoleCapture console;
    int entered = 0;
    int completed = 0;
    int deepest = 0;
    const int32_t code = world.Bind([&](CInstance* self, CInstance* other) {
        ++entered;
        deepest = std::max(deepest, Event_NestingDepth());
        // The handler performs its own event without a condition, so the nesting limit is the only
        // thing that ends the recursion.
        PerformEvent(self, other, self->objectIndex, EventType::Other, 10);
        // Reached only when the nested call returns, so an equal count shows that the refusal
        // unwinds through all the handlers.
        ++completed;
    });
    auto object = Object("recursive");
    On(object, EventType::Other, 10, code);
    ASSERT_TRUE(world.Load({object}));
    CInstance* instance = world.Make(0);

    Event_Perform(instance, instance, EventType::Other, 10);
    EXPECT_EQ(entered, kMaxEventNesting);
    EXPECT_EQ(completed, kMaxEventNesting);
    // The depth includes the running event: the first handler sees 1 and the last one 32. The next
    // call runs no handler.
    EXPECT_EQ(deepest, kMaxEventNesting);
    EXPECT_EQ(Event_NestingDepth(), 0);
    EXPECT_TRUE(console.Contains(std::string("ERROR!!! :: ")));
    EXPECT_TRUE(console.Contains(kEventNestingMessage));
    EXPECT_EQ(GameState_Get().pendingRoomChange, kRoomChangeAbort);   // a fatal error ends the game after the frame
}

TEST(EventDispatch, ExecuteClearsTheRelativeFlagForTheRunAndRestoresIt)
{
    EventWorld world;
    int seen = -1;
    const int32_t code = world.Bind([&](CInstance*, CInstance*) {
        // The flag is read before it is changed, so seen holds what the run started with.
        seen = ObjectsState_Get().actionRelative;
        ObjectsState_Get().actionRelative = 1;   // a relative action inside leaves nothing behind
    });
    auto object = Object("object");
    On(object, EventType::Create, 0, code);
    ASSERT_TRUE(world.Load({object}));
    CInstance* instance = world.Make(0);

    // Starting from 1 shows that the flag is cleared for the run; starting from 0 shows that the
    // handler's 1 is overwritten afterwards.
    for (uint8_t before : {uint8_t{0}, uint8_t{1}}) {
        ObjectsState_Get().actionRelative = before;
        Event_Perform(instance, instance, EventType::Create, 0);
        EXPECT_EQ(seen, 0);
        EXPECT_EQ(ObjectsState_Get().actionRelative, before);
    }
    // The last round leaves the flag at 1, and the world's destructor does not name it among the
    // state it puts back.
    ObjectsState_Get().actionRelative = 0;
}

TEST(EventDispatch, WhileARoomChangeIsPendingOnlyKeptInstancesGetCreateDestroyAlarmAndOther)
{
    EventWorld world;
    std::vector<std::pair<int32_t, int32_t>> ran;   // (instance id, type)
    auto object = Object("object");
    const std::vector<int32_t> types = {EventType::Create, EventType::Destroy, EventType::Alarm,   EventType::Step,
                                        EventType::Collision, EventType::Keyboard, EventType::Mouse,
                                        EventType::Other,  EventType::Draw,   EventType::KeyPress, EventType::KeyRelease};
    // A handler is not told its event type, so each type gets a handler of its own. It holds the
    // type by copy, because the loop variable is gone when the event runs.
    for (int32_t type : types)
        On(object, type, 0, world.Bind([&ran, type](CInstance* self, CInstance*) { ran.push_back({self->id, type}); }));
    ASSERT_TRUE(world.Load({object}));
    CInstance* plain = world.Make(0);
    CInstance* kept = world.Make(0);
    kept->persistent = true;

    GameState_Get().pendingRoomChange = 3;
    for (int32_t type : types) {
        Event_Perform(plain, plain, type, 0);
        Event_Perform(kept, kept, type, 0);
        // The second way to perform an event must follow the same rule, so each permitted type
        // appears twice for the kept instance.
        Event_PerformObject(kept, kept, 0, type, 0);
    }
    // Four permitted types, each run twice, make eight entries in the order of the types. The
    // plain instance has none.
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {kept->id, EventType::Create}, {kept->id, EventType::Create}, {kept->id, EventType::Destroy},
        {kept->id, EventType::Destroy}, {kept->id, EventType::Alarm}, {kept->id, EventType::Alarm},
        {kept->id, EventType::Other},  {kept->id, EventType::Other}};
    EXPECT_EQ(ran, expected);

    // In a persistent room every instance counts as kept; with no change pending all events run.
    ran.clear();
    world.room.persistent = 1;
    Event_Perform(plain, plain, EventType::Alarm, 0);
    // The change is still pending here, so Step is refused even in a persistent room: being kept
    // opens only the four types.
    Event_Perform(plain, plain, EventType::Step, 0);
    GameState_Get().pendingRoomChange = kRoomChangeNone;
    world.room.persistent = 0;
    Event_Perform(plain, plain, EventType::Step, 0);
    // Without a self no handler runs, which is why the expected list ends after a single Step.
    Event_Perform(nullptr, plain, EventType::Step, 0);
    const std::vector<std::pair<int32_t, int32_t>> afterwards = {{plain->id, EventType::Alarm},
                                                                 {plain->id, EventType::Step}};
    EXPECT_EQ(ran, afterwards);
}

TEST(EventDispatch, PerformAllRunsOnLiveInstancesOfTheRoomAsSelfAndOther)
{
    EventWorld world;
    std::vector<int32_t> ran;
    CInstance* doomed = nullptr;
    const int32_t code = world.Bind([&](CInstance* self, CInstance* other) {
        EXPECT_EQ(self, other);
        ran.push_back(self->id);
        // The first handler marks the doomed instance while the walk is under way, so being live
        // has to be checked as each instance is reached.
        if (doomed)
            doomed->markedForDestruction = true;   // destroyed during the walk: skipped
    });
    auto object = Object("object");
    On(object, EventType::Other, 11, code);
    ASSERT_TRUE(world.Load({object, Object("bystander")}));
    CInstance* first = world.Make(0);
    CInstance* asleep = world.Make(0);
    asleep->deactivated = true;
    // The bystander's object has no such event, so its instance adds nothing to the list.
    world.Make(1);
    // Made between first and last, so that it is marked before the walk comes to it and the walk
    // has to go on past it.
    doomed = world.Make(0);
    CInstance* last = world.Make(0);

    Event_PerformAll(EventType::Other, 11);
    EXPECT_EQ(ran, (std::vector<int32_t>{first->id, last->id}));

    ran.clear();
    GameState_Get().pendingRoomChange = 2;
    // In a persistent room the single calls would still run Other events, so an empty result shows
    // that PerformAll itself stops.
    world.room.persistent = 1;
    Event_PerformAll(EventType::Other, 11);   // a change already pending: nothing at all
    EXPECT_TRUE(ran.empty());
}

TEST(EventDispatch, TimelineMomentsNameTheTimelineAndStepAndDoNotNest)
{
    EventWorld world;
    ErrorContext seen;
    int depth = -1;
    const int32_t code = world.Bind([&](CInstance*, CInstance*) {
        seen = ErrorState_Get().context;
        depth = Event_NestingDepth();
    });
    // The timelines are written and loaded here, because EventWorld::Load handles objects only.
    container_writer::ContainerWriter writer;
    // Timeline 0 has no moments; timeline 1 has moment 0 at step 5 and moment 1 at step 9.
    writer.Timelines({{.name = "tl_empty"}, {.name = "tl", .moments = {{.step = 5, .actionCodeIds = {code}},
                                                                       {.step = 9, .actionCodeIds = {code}}}}});
    const std::vector<uint8_t> bytes = writer.Finish();
    const container_writer::ChunkPlacement* chunk = writer.FindPlacement("TMLN");
    ASSERT_NE(chunk, nullptr);
    TimeLine_Init();
    ASSERT_TRUE(TimeLine_Load(ByteSpan{bytes.data(), bytes.size()}, chunk->payloadOffset, chunk->payloadSize));
    ASSERT_TRUE(world.Load({Object("object")}));
    CInstance* instance = world.Make(0);

    ErrorState_Get().context.eventType = EventType::Step;
    // The arguments are the timeline and the moment's index, but the context reports the step:
    // moment 1 gives event number 9, with the timeline in the object index.
    Event_PerformTimelineMoment(instance, instance, 1, 1);
    EXPECT_EQ(seen.objectIndex, 1);
    EXPECT_EQ(seen.eventType, kErrorEventTimelineMoment);
    EXPECT_EQ(seen.eventNumber, 9);
    // The handler sees depth 0, so a moment does not use up any of the event nesting.
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(ErrorState_Get().context.eventType, EventType::Step);

    // Cleared so that a handler run by one of the calls below would show as a nonzero event type.
    seen = ErrorContext{};
    Event_PerformTimelineMoment(instance, instance, 1, 2);   // no such moment
    Event_PerformTimelineMoment(instance, instance, 0, 0);   // no moments
    Event_PerformTimelineMoment(instance, instance, 5, 0);   // no such timeline
    GameState_Get().pendingRoomChange = 1;
    // This moment exists, so only the pending room change can keep it from running.
    Event_PerformTimelineMoment(instance, instance, 1, 0);
    EXPECT_EQ(seen.eventType, 0);
    // The timelines were loaded by this test, so it frees them itself.
    TimeLine_FreeAll();
}

}  // namespace
