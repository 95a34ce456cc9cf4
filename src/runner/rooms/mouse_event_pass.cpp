/*
 * Turns a frame of mouse input into object events. HandleMouse first refreshes the shared room
 * position, which the under-mouse tests then read, and handles the buttons before the enter, leave
 * and wheel events. Enter and leave depend on state kept on each instance from one frame to the
 * next, so they run on a change and not on every frame the mouse stays over.
 */
#include "runner/rooms/mouse_event_pass.h"

#include "core/event_numbers.h"
#include "core/instance.h"
#include "runner/input/input_state.h"
#include "runner/instances/instance_collision.h"
#include "runner/objects/event_list_walk.h"
#include "runner/objects/frame_events.h"
#include "runner/objects/objects_state.h"
#include "runner/rooms/window_ops_views.h"

namespace {

MouseRoomPosition& Mouse() { return ObjectsState_Get().mouse; }

constexpr int32_t kMouseButtonCount = 3;

// Mouse-over state: bits 0-1 now (1 over, 2 not over), bits 2-3 the change from the last frame.
constexpr int32_t kMouseOver = 1;
constexpr int32_t kMouseNotOver = 2;
constexpr int32_t kEnteredBits = 0x5;   // changed, and now over
constexpr int32_t kLeftBits = 0xA;      // changed, and now not over

void UnderMousePass(int32_t number)
{
    // The position is copied into the test, so an event that changes the shared mouse position
    // does not change which instances this walk picks.
    const float x = static_cast<float>(Mouse().x);
    const float y = static_cast<float>(Mouse().y);
    EventPass_Walk(EventType::Mouse, number, EventPass_Begin(),
                   [x, y](CInstance* instance) { return Instance_CollidePoint(*instance, x, y, true); });
}

void UpdateMouseOver()
{
    const uint64_t stamp = EventPass_Begin();
    const float x = static_cast<float>(Mouse().x);
    const float y = static_cast<float>(Mouse().y);
    auto update = [&](CInstance* instance) {
        // An instance may be in both the enter and the leave list. A second update would compare
        // the new state with itself and clear the change bits, losing the event.
        if (!instance->IsLive() || static_cast<uint64_t>(instance->creationStamp) >= stamp)
            return;
        instance->creationStamp = static_cast<int64_t>(stamp);   // once per instance, whichever list
        const int32_t now = Instance_CollidePoint(*instance, x, y, true) ? kMouseOver : kMouseNotOver;
        // Going from not over (2) to over (1) gives 2^1 = 3, shifted to 12, plus 1: 13, which
        // holds both bits of 0x5, so enter runs. Going from 1 to 2 gives 14, which holds both bits
        // of 0xA, so leave runs. Staying over gives 1, and neither runs.
        instance->mouseOverState = (((instance->mouseOverState & 3) ^ now) << 2) | now;
    };
    // Both lists are updated before any event runs, so an instance moved by an enter event keeps
    // the state found for this frame.
    ForEachListedInstance(EventType::Mouse, MouseEvent::Enter, update);
    ForEachListedInstance(EventType::Mouse, MouseEvent::Leave, update);
    EventPass_Walk(EventType::Mouse, MouseEvent::Enter, EventPass_Begin(),
                   [](CInstance* instance) { return (instance->mouseOverState & kEnteredBits) == kEnteredBits; });
    EventPass_Walk(EventType::Mouse, MouseEvent::Leave, EventPass_Begin(),
                   [](CInstance* instance) { return (instance->mouseOverState & kLeftBits) == kLeftBits; });
}

}  // namespace

void HandleMouse()
{
    // Saved before the conversion below writes the new position over the old one.
    Mouse().previousX = Mouse().x;
    Mouse().previousY = Mouse().y;
    Window_DeviceToRoom(0, Mouse().x, Mouse().y);

    bool anyButton = false;
    for (int32_t button = 1; button <= kMouseButtonCount; ++button) {
        // A press counts as held, so a button pressed and let go within one frame still gets its
        // held events.
        if (IO_IsMouseButtonDown(button, 0) || IO_IsMouseButtonPressed(button, 0)) {
            anyButton = true;
            UnderMousePass(button - 1);
            // Buttons count from 1 and events from 0: button 2 runs event 1 under the mouse, then
            // the second global button event.
            HandleMouseGlobal(MouseEvent::FirstGlobalButton + button - 1);
        }
    }
    if (!anyButton)
        UnderMousePass(MouseEvent::NoButton);
    for (int32_t button = 1; button <= kMouseButtonCount; ++button) {
        if (!IO_IsMouseButtonPressed(button, 0))
            continue;
        UnderMousePass(MouseEvent::FirstPress + button - 1);
        // Runs once for each button pressed, so two buttons pressed in the same frame run it
        // twice. The general release event below works the same way.
        HandleMouseGlobal(MouseEvent::GlobalPress);
        HandleMouseGlobal(MouseEvent::FirstGlobalPress + button - 1);
    }
    for (int32_t button = 1; button <= kMouseButtonCount; ++button) {
        if (!IO_IsMouseButtonReleased(button, 0))
            continue;
        UnderMousePass(MouseEvent::FirstRelease + button - 1);
        HandleMouseGlobal(MouseEvent::GlobalRelease);
        HandleMouseGlobal(MouseEvent::FirstGlobalRelease + button - 1);
    }
    UpdateMouseOver();
    // The wheel events are global: they do not depend on what lies under the mouse.
    if (IO_IsWheelUp(0))
        HandleMouseGlobal(MouseEvent::WheelUp);
    if (IO_IsWheelDown(0))
        HandleMouseGlobal(MouseEvent::WheelDown);
}
