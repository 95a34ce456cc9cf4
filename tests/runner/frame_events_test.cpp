#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "core/instance_record_state.h"
#include "event_test_support.h"
#include "runner/input/input_state.h"
#include "runner/input/keyboard_event_pass.h"
#include "runner/instances/instance_geometry.h"
#include "runner/rooms/mouse_event_pass.h"
#include "runner/rooms/outside_event_pass.h"

using event_test::EventWorld;
using event_test::Object;
using event_test::On;

namespace {

// One frame's step passes in the frame body's order.
void StepFrame()
{
    HandleStep(1);
    HandleStep(0);
    HandleStep(2);
}

TEST(FramePasses, StepPassesRunInOrderAndNewInstancesWaitForTheNextPass)
{
    EventWorld world;
    std::vector<std::string> ran;
    CInstance* madeInStep = nullptr;
    CInstance* madeInBegin = nullptr;
    auto log = [&ran](const char* what) {
        return [&ran, what](CInstance* self, CInstance*) { ran.push_back(what + std::to_string(self->id)); };
    };
    auto spawner = Object("spawner");
    On(spawner, EventType::Step, 1, world.Bind([&](CInstance* self, CInstance*) {
        ran.push_back("begin" + std::to_string(self->id));
        if (!madeInBegin)
            madeInBegin = world.Make(1);
    }));
    On(spawner, EventType::Step, 0, world.Bind([&](CInstance* self, CInstance*) {
        ran.push_back("step" + std::to_string(self->id));
        if (!madeInStep)
            madeInStep = world.Make(0);   // its own object: not stepped by this pass
    }));
    On(spawner, EventType::Step, 2, world.Bind(log("end")));
    auto child = Object("child");
    On(child, EventType::Step, 0, world.Bind(log("step")));
    ASSERT_TRUE(world.Load({spawner, child}));
    CInstance* first = world.Make(0);

    StepFrame();
    ASSERT_NE(madeInBegin, nullptr);
    ASSERT_NE(madeInStep, nullptr);
    const std::string a = std::to_string(first->id);
    const std::string b = std::to_string(madeInBegin->id);
    const std::string c = std::to_string(madeInStep->id);
    // Made during begin step: gets the normal step of the same frame. Made during step: gets the
    // end step, a later pass, but not the step it was made in.
    EXPECT_EQ(ran, (std::vector<std::string>{"begin" + a, "step" + a, "step" + b, "end" + a, "end" + c}));
    ran.clear();
    StepFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"begin" + a, "begin" + c, "step" + a, "step" + c, "step" + b, "end" + a,
                                             "end" + c}));
}

// A step pass over more instances than the walk reads ahead for (it then asks for each
// instance's variables some instances ahead) gives each its event once, in order, and leaves every
// variable as it was: instances with no variables, with their few variables in their map's first
// line or past it, and with maps grown out of their first table, one after another.
TEST(FramePasses, ACrowdedStepPassGivesEveryInstanceItsEventOnceWhateverItsVariablesLookLike)
{
    EventWorld world;
    constexpr int32_t kInstances = 2600;
    constexpr int32_t kStepVariable = 0;
    // Variable counts up to a map grown twice; ids spread so that keys lie all over the tables.
    constexpr int32_t kMostVariables = 14;
    constexpr int32_t kIdStride = 5;
    InstanceRecordState_Get().variableCount = 1 + kMostVariables * kIdStride;
    std::vector<int32_t> stepped;
    auto walker = Object("walker");
    On(walker, EventType::Step, 0, world.Bind([&](CInstance* self, CInstance*) {
        stepped.push_back(self->id);
        ScriptValue* steps = self->GetSlot(kStepVariable);
        *steps = ScriptValue::MakeReal(steps->Is(ValueKind::Real) ? steps->real + 1 : 1);
    }));
    ASSERT_TRUE(world.Load({walker}));
    std::vector<CInstance*> instances;
    for (int32_t i = 0; i < kInstances; ++i) {
        CInstance* instance = world.Make(0);
        const int32_t variables = i % (kMostVariables + 1);
        if (variables > 0) *instance->GetSlot(kStepVariable) = ScriptValue::MakeReal(0.0);
        for (int32_t v = 1; v < variables; ++v)
            *instance->GetSlot(v * kIdStride) = ScriptValue::MakeReal(double(i * 100 + v));
        instances.push_back(instance);
    }

    StepFrame();
    ASSERT_EQ(stepped.size(), size_t(kInstances));
    for (int32_t i = 0; i < kInstances; ++i) {
        CInstance* instance = instances[size_t(i)];
        EXPECT_EQ(stepped[size_t(i)], instance->id) << i;
        const ScriptValue* steps = instance->PeekSlot(kStepVariable);
        ASSERT_NE(steps, nullptr) << i;
        EXPECT_EQ(steps->real, 1.0) << i;
        const int32_t variables = i % (kMostVariables + 1);
        for (int32_t v = 1; v < variables; ++v) {
            const ScriptValue* cell = instance->PeekSlot(v * kIdStride);
            ASSERT_NE(cell, nullptr) << i << " " << v;
            EXPECT_EQ(cell->real, double(i * 100 + v)) << i << " " << v;
        }
        EXPECT_EQ(instance->GetSlotMap()->Count(), std::max(variables, 1)) << i;
    }
}

TEST(FramePasses, DestroyedAndDeactivatedInstancesAreSkipped)
{
    EventWorld world;
    std::vector<int32_t> ran;
    CInstance* victim = nullptr;
    auto object = Object("object");
    On(object, EventType::Step, 0, world.Bind([&](CInstance* self, CInstance*) {
        ran.push_back(self->id);
        if (victim)
            victim->markedForDestruction = true;   // the next instance of the list: marked, not freed
    }));
    ASSERT_TRUE(world.Load({object}));
    CInstance* first = world.Make(0);
    victim = world.Make(0);
    CInstance* asleep = world.Make(0);
    asleep->deactivated = true;
    CInstance* last = world.Make(0);

    HandleStep(0);
    EXPECT_EQ(ran, (std::vector<int32_t>{first->id, last->id}));
}

// The pass finds each object's handler once for its instances; an instance whose object an event
// changed before the walk reached it runs its new object's handler, never the list's.
TEST(FramePasses, AnInstanceChangedToAnotherObjectInThePassRunsItsNewObjectsEvent)
{
    EventWorld world;
    std::vector<std::string> ran;
    CInstance* changed = nullptr;
    auto walker = Object("walker");
    On(walker, EventType::Step, 0, world.Bind([&](CInstance* self, CInstance*) {
        ran.push_back("walker" + std::to_string(self->id));
        if (changed != nullptr && self != changed && changed->objectIndex == 0)
            Instance_ChangeObject(*changed, 1);   // the next instance of the walker's list
    }));
    auto other = Object("other");
    On(other, EventType::Step, 0, world.Bind([&](CInstance* self, CInstance*) {
        ran.push_back("other" + std::to_string(self->id));
    }));
    ASSERT_TRUE(world.Load({walker, other}));
    CInstance* first = world.Make(0);
    changed = world.Make(0);

    HandleStep(0);
    const std::string id = std::to_string(changed->id);
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "walker" + id), 0) << "the list's handler never runs on it";
    EXPECT_GE(std::count(ran.begin(), ran.end(), "other" + id), 1);
    EXPECT_EQ(ran.front(), "walker" + std::to_string(first->id));
}

TEST(FramePasses, AlarmsCountDownOnlyWhereTheObjectHasTheAlarmEvent)
{
    EventWorld world;
    std::vector<std::pair<int32_t, int32_t>> fired;   // (pass, alarm)
    int32_t pass = 0;
    auto parent = Object("parent");
    for (int32_t a : {0, 1, 2, 11})
        On(parent, EventType::Alarm, a, world.Bind([&fired, &pass, a](CInstance*, CInstance*) {
            fired.push_back({pass, a});
        }));
    ASSERT_TRUE(world.Load({Object("child", 1), parent}));
    CInstance* instance = world.Make(0);   // inherits the alarm events
    instance->alarm[0] = 1;    // fires in the next pass
    instance->alarm[1] = 0;    // goes to -1 without firing
    instance->alarm[2] = 3;    // fires in the third pass
    instance->alarm[3] = 5;    // no Alarm 3 event: stays 5
    instance->alarm[11] = -1;  // stays -1

    for (pass = 1; pass <= 4; ++pass)
        HandleAlarm();
    EXPECT_EQ(fired, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {3, 2}}));
    EXPECT_EQ(instance->alarm[0], -1);
    EXPECT_EQ(instance->alarm[1], -1);
    EXPECT_EQ(instance->alarm[2], -1);
    EXPECT_EQ(instance->alarm[3], 5);
    EXPECT_EQ(instance->alarm[11], -1);
}

TEST(FramePasses, AnAlarmEventMaySetItsAlarmAgain)
{
    EventWorld world;
    int runs = 0;
    auto object = Object("object");
    On(object, EventType::Alarm, 4, world.Bind([&runs](CInstance* self, CInstance*) {
        ++runs;
        self->alarm[4] = 2;
    }));
    ASSERT_TRUE(world.Load({object}));
    CInstance* instance = world.Make(0);
    instance->alarm[4] = 1;
    for (int i = 0; i < 5; ++i)
        HandleAlarm();
    EXPECT_EQ(runs, 3);   // passes 1, 3 and 5
}

// Keys held, pressed and released this step, set in the frame's input state.
struct Keys {
    static void Set(std::initializer_list<int32_t> held, std::initializer_list<int32_t> pressed,
                    std::initializer_list<int32_t> released)
    {
        IO_ClearAll();
        InputState& input = IO_FrameInput();
        for (int32_t key : held)
            input.keyHeld[key] = 1;
        for (int32_t key : pressed)
            input.keyPressed[key] = 1;
        for (int32_t key : released)
            input.keyReleased[key] = 1;
    }
};

TEST(FramePasses, KeyboardEventsByKeyCodeWithNoKeyAndAnyKey)
{
    EventWorld world;
    std::vector<std::pair<int32_t, int32_t>> ran;   // (type, number)
    auto object = Object("object");
    for (int32_t type : {EventType::Keyboard, EventType::KeyPress, EventType::KeyRelease})
        for (int32_t number : {0, 1, 65, 128, 200})
            On(object, type, number, world.Bind([&ran, type, number](CInstance*, CInstance*) {
                ran.push_back({type, number});
            }));
    ASSERT_TRUE(world.Load({object}));
    world.Make(0);
    Keys::Set({}, {}, {});

    HandleKeyboard();
    EXPECT_EQ(ran, (std::vector<std::pair<int32_t, int32_t>>{
                       {EventType::Keyboard, 0}, {EventType::KeyPress, 0}, {EventType::KeyRelease, 0}}));

    ran.clear();
    Keys::Set({65, 128, 200}, {65, 200}, {128});
    HandleKeyboard();
    // Key code 200 is beyond the lists: never dispatched.
    EXPECT_EQ(ran, (std::vector<std::pair<int32_t, int32_t>>{{EventType::Keyboard, 65},
                                                             {EventType::KeyPress, 65},
                                                             {EventType::Keyboard, 128},
                                                             {EventType::KeyRelease, 128},
                                                             {EventType::Keyboard, 1},
                                                             {EventType::KeyPress, 1},
                                                             {EventType::KeyRelease, 1}}));
}

// One sprite, 32 x 32 with its origin at the top left, for boxes and point tests.
bool FindSquareSprite(int32_t index, InstanceSpriteInfo& out)
{
    if (index != 0)
        return false;
    out = InstanceSpriteInfo{};
    out.frameCount = 1;
    out.width = 32;
    out.height = 32;
    out.box = {0, 0, 31, 31};
    return true;
}

// The mouse's position and its left button in the frame's input state. With no device the window
// has no size and no view is drawn, so a window position is the same room position.
struct Mouse {
    ~Mouse() { MoveTo(0, 0); }
    void MoveTo(int32_t x, int32_t y)
    {
        IO_FrameInput().mouseX = x;
        IO_FrameInput().mouseY = y;
    }
    void SetLeft(bool held, bool pressed)
    {
        IO_FrameInput().mouseHeld[0] = held ? 1 : 0;
        IO_FrameInput().mousePressed[0] = pressed ? 1 : 0;
    }
};

TEST(FramePasses, MouseEnterAndLeaveRunOnceEachAndButtonsHitOnlyUnderTheMouse)
{
    EventWorld world;
    world.sprites.find = FindSquareSprite;
    std::vector<std::pair<int32_t, int32_t>> ran;   // (frame, number)
    int32_t frame = 0;
    auto object = Object("object");
    for (int32_t number : {0, 3, 4, 10, 11, 12, 50})
        On(object, EventType::Mouse, number, world.Bind([&ran, &frame, number](CInstance*, CInstance*) {
            ran.push_back({frame, number});
        }));
    ASSERT_TRUE(world.Load({object}));
    CInstance* instance = world.Make(0, 100.0f, 100.0f);
    Instance_SetSprite(*instance, 0);
    Mouse mouse;

    struct Step {
        int32_t x;
        bool held;
        bool pressed;
    };
    const std::vector<Step> steps = {{110, false, false}, {115, true, true}, {120, true, false}, {300, true, false},
                                     {300, false, false}};
    for (frame = 0; frame < static_cast<int32_t>(steps.size()); ++frame) {
        mouse.MoveTo(steps[frame].x, 110);
        mouse.SetLeft(steps[frame].held, steps[frame].pressed);
        HandleMouse();
    }
    EXPECT_EQ(ran, (std::vector<std::pair<int32_t, int32_t>>{
                       {0, 3}, {0, 10},                    // over it, no button; entered
                       {1, 0}, {1, 50}, {1, 4}, {1, 12},   // left held and pressed over it
                       {2, 0}, {2, 50},                    // still held
                       {3, 50}, {3, 11}}));                // held elsewhere: the global event only; left
    EXPECT_EQ(FrameEvents_MousePosition().x, 300);
    EXPECT_EQ(FrameEvents_MousePosition().previousX, 300);
}

TEST(FramePasses, OutsideRoomRunsOncePerExitAndBoundaryEveryFrame)
{
    EventWorld world;
    world.sprites.find = FindSquareSprite;
    std::vector<std::pair<int32_t, int32_t>> ran;   // (instance id, number)
    auto object = Object("object");
    for (int32_t number : {0, 1})
        On(object, EventType::Other, number, world.Bind([&ran, number](CInstance* self, CInstance*) {
            ran.push_back({self->id, number});
        }));
    ASSERT_TRUE(world.Load({object}));
    world.room.width = 200;
    world.room.height = 100;
    CInstance* bare = world.Make(0, -1.0f, 50.0f);     // no sprite: its position is tested
    CInstance* boxed = world.Make(0, 190.0f, 10.0f);   // box 190..221: crosses the right edge, not outside

    Instance_SetSprite(*boxed, 0);
    HandleOther();
    HandleOther();
    EXPECT_EQ(ran, (std::vector<std::pair<int32_t, int32_t>>{
                       {bare->id, 0}, {bare->id, 1}, {boxed->id, 1}, {bare->id, 1}, {boxed->id, 1}}));

    ran.clear();
    Instance_SetPosition(*bare, 10.0f, 50.0f);    // back inside
    Instance_SetPosition(*boxed, 201.0f, 10.0f);  // wholly outside
    HandleOther();
    Instance_SetPosition(*bare, 10.0f, 101.0f);   // out again
    HandleOther();
    EXPECT_EQ(ran, (std::vector<std::pair<int32_t, int32_t>>{
                       {boxed->id, 0}, {boxed->id, 1}, {bare->id, 0}, {bare->id, 1}, {boxed->id, 1}}));
}

TEST(FramePasses, ViewEventsTestEachVisibleViewsRectangle)
{
    EventWorld world;
    std::vector<int32_t> ran;
    auto object = Object("object");
    for (int32_t number : {40, 41, 50, 51})
        On(object, EventType::Other, number, world.Bind([&ran, number](CInstance*, CInstance*) {
            ran.push_back(number);
        }));
    ASSERT_TRUE(world.Load({object}));
    world.Make(0, 150.0f, 50.0f);
    RoomView& first = world.room.views[0];
    first.visible = 1;
    first.viewX = 0.0f;
    first.viewY = 0.0f;
    first.viewWidth = 100.0f;   // x 150 is outside 0..100
    first.viewHeight = 100.0f;
    RoomView& second = world.room.views[1];
    second.visible = 1;
    second.viewX = 100.4f;      // rounded to 100
    second.viewY = 0.0f;
    second.viewWidth = 49.4f;   // right edge 149.8 rounds to 150: x 150 is inside
    second.viewHeight = 100.0f;

    HandleOther();
    EXPECT_TRUE(ran.empty());   // views not enabled
    world.room.viewsEnabled = 1;
    HandleOther();
    EXPECT_EQ(ran, (std::vector<int32_t>{40, 50}));
    ran.clear();
    second.visible = 0;
    first.viewWidth = 200.0f;
    HandleOther();
    EXPECT_TRUE(ran.empty());
}

}  // namespace
