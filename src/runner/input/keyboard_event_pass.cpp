/*
 * Turns the frame's key state into object events, key by key in rising order, then one closing
 * event of each kind. The state is read while the events run, so a key that a script clears no
 * longer counts in the tests still to come.
 */
#include "runner/input/keyboard_event_pass.h"

#include <algorithm>
#include <iterator>

#include "core/event_numbers.h"
#include "runner/input/input_state.h"
#include "runner/objects/event_list_walk.h"

namespace {

constexpr int32_t kFirstKeyCode = 8;
constexpr int32_t kLastKeyCode = 255;

bool AnyKey(const uint8_t (&flags)[kInputKeyCount])
{
    return std::any_of(std::begin(flags), std::end(flags), [](uint8_t flag) { return flag != 0; });
}

}  // namespace

void HandleKeyboard()
{
    for (int32_t key = kFirstKeyCode; key <= kLastKeyCode; ++key) {
        // Read once before the keyboard event, so a handler that clears the key there does not
        // take away its key-press event.
        const bool pressed = IO_IsKeyPressed(key);
        if (pressed || IO_IsKeyDown(key))
            EventPass_WalkAll(EventType::Keyboard, key);
        if (pressed)
            EventPass_WalkAll(EventType::KeyPress, key);
        if (IO_IsKeyReleased(key))
            EventPass_WalkAll(EventType::KeyRelease, key);
    }
    // vk_anykey (1) when any key qualified, else vk_nokey (0).
    const InputState& input = IO_FrameInput();
    EventPass_WalkAll(EventType::Keyboard, AnyKey(input.keyHeld) || AnyKey(input.keyPressed) ? 1 : 0);
    EventPass_WalkAll(EventType::KeyPress, AnyKey(input.keyPressed) ? 1 : 0);
    EventPass_WalkAll(EventType::KeyRelease, AnyKey(input.keyReleased) ? 1 : 0);
}
