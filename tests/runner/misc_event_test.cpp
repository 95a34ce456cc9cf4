/*
 * Runs the event built-ins on small worlds of objects whose handlers are lambdas that note who
 * ran, then compares the notes with the expected order. A test builds its objects, binds handlers
 * to them, loads them and makes instances, in that order. An object's place in the loaded list is
 * its index, which parents, instances and event_perform_object refer to. The current-event record
 * and the pending room change are global state, and some tests write to them directly to set up a
 * situation.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "event_test_support.h"
#include "misc_test_support.h"
#include "runner/objects/event_dispatch.h"
#include "runner/rooms/rooms_state.h"
#include "runner_test_support.h"

using event_test::EventWorld;
using event_test::Object;
using event_test::On;
using misc_test::Call;
using misc_test::CallWith;
using misc_test::Held;
using misc_test::Real;
using runner_test::ConsoleCapture;

namespace {

// (instance id, object whose handler ran) in running order.
using Runs = std::vector<std::pair<int32_t, std::string>>;

TEST(EventBuiltins, EventUserRunsOtherEventTenAboveItsNumberOnSelfWithOther)
{
    EventWorld world;
    std::vector<std::pair<int32_t, CInstance*>> ran;   // (other event number, other)
    auto object = Object("user");
    // Numbers 10, 11 and 25 are user events 0, 1 and 15, the first two and the last used below.
    // The handler copies number, because the loop variable is gone by the time it runs.
    for (int32_t number : {10, 11, 25})
        On(object, EventType::Other, number,
           world.Bind([&ran, number](CInstance*, CInstance* other) { ran.push_back({number, other}); }));
    ASSERT_TRUE(world.Load({object}));
    CInstance* self = world.Make(0);
    CInstance* other = world.Make(0);

    Held result;
    // The calls are out of ascending order, so the expected 10, 25, 11 shows that handlers run as
    // they are called.
    for (double n : {0.0, 15.0, 1.0, 3.0}) {   // user event 3 has no handler
        const ScriptValue argument = Real(n);
        CallWith(result, "event_user", self, other, {&argument});
        EXPECT_TRUE(result.v.Is(ValueKind::Undefined));
    }
    const std::vector<std::pair<int32_t, CInstance*>> expected = {{10, other}, {25, other}, {11, other}};
    EXPECT_EQ(ran, expected);
}

TEST(EventBuiltins, EventPerformRunsOwnOrInheritedHandlersAndNothingWhereNoneIsDefined)
{
    EventWorld world;
    Runs ran;
    // Builds a handler that notes the instance it ran on and the object it was bound to. The two
    // differ for an inherited handler, which runs on the child's instance under the parent's name.
    auto handler = [&ran](const char* owner) {
        return [&ran, owner](CInstance* self, CInstance*) { ran.push_back({self->id, owner}); };
    };
    auto parent = Object("parent");
    On(parent, EventType::Step, 1, world.Bind(handler("parent")));
    // The 0 is the parent's index in the list given to Load, so parent has to stay first there.
    auto child = Object("child", 0);
    On(child, EventType::Alarm, 4, world.Bind(handler("child")));
    ASSERT_TRUE(world.Load({parent, child}));
    CInstance* instance = world.Make(1);

    const ScriptValue cases[][2] = {
        {Real(EventType::Alarm), Real(4)},   // own
        {Real(EventType::Step), Real(1)},    // inherited
        {Real(EventType::Step), Real(0)},    // defined nowhere
        {Real(EventType::Draw), Real(0)},
    };
    for (const auto& c : cases) {
        Held result;
        Call(result, "event_perform", instance, {&c[0], &c[1]});
    }
    const Runs expected = {{instance->id, "child"}, {instance->id, "parent"}};
    EXPECT_EQ(ran, expected);
}

TEST(EventBuiltins, EventPerformObjectRunsAnotherObjectsHandlerOnTheCallingInstance)
{
    EventWorld world;
    Runs ran;
    // The calling instance is of this object. Its own create handler would note "a", so the
    // absence of "a" shows that the search starts from the object passed in. It also shows that
    // Make runs no create event.
    auto a = Object("a");
    On(a, EventType::Create, 0, world.Bind([&ran](CInstance* self, CInstance*) { ran.push_back({self->id, "a"}); }));
    auto b = Object("b");
    On(b, EventType::Create, 0, world.Bind([&ran](CInstance* self, CInstance*) { ran.push_back({self->id, "b"}); }));
    auto c = Object("c", 1);   // inherits b's create
    ASSERT_TRUE(world.Load({a, b, c}));
    CInstance* instance = world.Make(0);

    const ScriptValue type = Real(EventType::Create);
    const ScriptValue number = Real(0);
    Held result;
    // Index 1 finds b's own handler and index 2 finds the same one through c's parent, hence "b"
    // twice in the result.
    for (double object : {1.0, 2.0, 7.0}) {   // 7 is no object
        const ScriptValue index = Real(object);
        Call(result, "event_perform_object", instance, {&index, &type, &number});
    }
    const Runs expected = {{instance->id, "b"}, {instance->id, "b"}};
    EXPECT_EQ(ran, expected);
}

TEST(EventBuiltins, EventInheritedRunsEveryAncestorsHandlerOnceNearestFirstSkippingThoseWithout)
{
    EventWorld world;
    std::vector<std::string> ran;
    std::vector<CurrentEventInfo> seen;
    // Each handler notes itself and the current event first and calls event_inherited last, so the
    // notes run from the nearest object outwards. The chain goes on only because each handler
    // found asks for the next one itself.
    auto inheriting = [&](const char* owner) {
        return [&ran, &seen, owner](CInstance* self, CInstance* other) {
            ran.push_back(owner);
            seen.push_back(Event_Current());
            Held result;
            CallWith(result, "event_inherited", self, other, {});
        };
    };
    auto grandparent = Object("grandparent");
    On(grandparent, EventType::Collision, 3, world.Bind(inheriting("grandparent")));
    auto parent = Object("parent", 0);   // no collision handler of its own
    // A handler for a different event: it must not run, and must not stop the search for the
    // collision handler on its way up to grandparent.
    On(parent, EventType::Step, 0, world.Bind(inheriting("parent")));
    auto child = Object("child", 1);
    On(child, EventType::Collision, 3, world.Bind(inheriting("child")));
    auto orphan = Object("orphan");
    On(orphan, EventType::Collision, 3, world.Bind(inheriting("orphan")));
    ASSERT_TRUE(world.Load({grandparent, parent, child, orphan}));
    CInstance* instance = world.Make(2);
    CInstance* lone = world.Make(3);

    // Object 2 runs its own handler, object 1 has none for this event, and object 0 is found next.
    // If the record named object 1 at that point, grandparent's own event_inherited would search
    // from there, find grandparent again and never end.
    Event_Perform(instance, instance, EventType::Collision, 3);
    EXPECT_EQ(ran, (std::vector<std::string>{"child", "grandparent"}));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].objectIndex, 2);
    EXPECT_EQ(seen[1].objectIndex, 0);   // the owner of the handler found, not the parent asked
    EXPECT_EQ(seen[1].type, EventType::Collision);
    EXPECT_EQ(seen[1].number, 3);

    // Without a parent, or outside any event (object index of no object), nothing runs.
    ran.clear();
    Event_Perform(lone, lone, EventType::Collision, 3);
    EXPECT_EQ(ran, std::vector<std::string>{"orphan"});
    // No event is running here, so the record is written by hand. 99 lies past the four loaded
    // objects.
    ErrorState_Get().context.objectIndex = 99;
    Held result;
    Call(result, "event_inherited", instance, {});
    EXPECT_EQ(ran, std::vector<std::string>{"orphan"});

    // Inside a timeline moment the record names timeline 2 (an object index here): nothing runs
    // and nothing is reported.
    ConsoleCapture console;
    // 2 is also the index of child, which has ancestors, so only the event type tells the built-in
    // that this is no object's event.
    ErrorState_Get().context.objectIndex = 2;
    ErrorState_Get().context.eventType = kErrorEventTimelineMoment;
    ErrorState_Get().context.eventNumber = 0;
    Call(result, "event_inherited", instance, {});
    EXPECT_EQ(ran, std::vector<std::string>{"orphan"});
    EXPECT_EQ(console.Text(), "");
}

TEST(EventBuiltins, AfterEventPerformReturnsTheCallersEventIsCurrentAgain)
{
    EventWorld world;
    CurrentEventInfo before, after;
    auto object = Object("object");
    // An empty handler is enough, since it only has to make another event current for a while.
    On(object, EventType::Other, 12, world.Bind([](CInstance*, CInstance*) {}));
    On(object, EventType::Step, 2, world.Bind([&](CInstance* self, CInstance*) {
        before = Event_Current();
        const ScriptValue type = Real(EventType::Other);
        const ScriptValue number = Real(12);
        Held result;
        Call(result, "event_perform", self, {&type, &number});
        // Without the restore this would read Other 12, the event just performed, and a later
        // event_inherited in the step handler would look for the wrong event.
        after = Event_Current();
    }));
    ASSERT_TRUE(world.Load({object}));
    CInstance* instance = world.Make(0);

    Event_Perform(instance, instance, EventType::Step, 2);
    EXPECT_EQ(before.type, EventType::Step);
    EXPECT_EQ(after.type, EventType::Step);
    EXPECT_EQ(after.number, 2);
    EXPECT_EQ(after.objectIndex, 0);
}

TEST(EventBuiltins, WhileARoomChangeIsPendingStepEventsWaitAndOtherEventsRunOnlyOnKeptInstances)
{
    EventWorld world;
    Runs ran;
    auto object = Object("object");
    On(object, EventType::Step, 0,
       world.Bind([&ran](CInstance* self, CInstance*) { ran.push_back({self->id, "step"}); }));
    On(object, EventType::Other, 10,
       world.Bind([&ran](CInstance* self, CInstance*) { ran.push_back({self->id, "user 0"}); }));
    ASSERT_TRUE(world.Load({object}));
    CInstance* plain = world.Make(0);
    CInstance* kept = world.Make(0);
    // Set on one instance and not on the object, so the two instances differ in this alone.
    kept->persistent = true;

    GameState_Get().pendingRoomChange = 1;
    const ScriptValue step = Real(EventType::Step);
    const ScriptValue zero = Real(0);
    Held result;
    // Of the four calls only the last one runs a handler: both steps are held back by the pending
    // change, and user event 0 is refused on plain because it is not persistent.
    for (CInstance* instance : {plain, kept}) {
        Call(result, "event_perform", instance, {&step, &zero});
        Call(result, "event_user", instance, {&zero});
    }
    const Runs expected = {{kept->id, "user 0"}};
    EXPECT_EQ(ran, expected);
}

TEST(EventBuiltins, AnEventThatPerformsItselfWithoutEndStopsWithTheNestingError)
{
    EventWorld world;
    event_test::ErrorsReturn errors;
    ConsoleCapture console;
    int entered = 0;
    auto object = Object("recursive");
    On(object, EventType::Other, 10, world.Bind([&](CInstance* self, CInstance*) {
        // Counted on entry, so the call that is refused does not count and the total is exactly
        // the number of levels allowed.
        ++entered;
        const ScriptValue zero = Real(0);
        Held result;
        Call(result, "event_user", self, {&zero});
    }));
    ASSERT_TRUE(world.Load({object}));
    CInstance* instance = world.Make(0);

    const ScriptValue zero = Real(0);
    Held result;
    Call(result, "event_user", instance, {&zero});
    EXPECT_EQ(entered, kMaxEventNesting);
    EXPECT_TRUE(console.Contains(kEventNestingMessage));
    // The depth must be back at 0 once the calls have unwound; a level left over would make later
    // events reach the limit sooner.
    EXPECT_EQ(Event_NestingDepth(), 0);
}

}  // namespace
