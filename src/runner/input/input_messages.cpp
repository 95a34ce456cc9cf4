/*
 * Turns window input events into changes on the message side of the input state. The sink
 * installed by IO_ConnectWindowInput forwards each platform callback to an IO_On... recorder,
 * which updates held flags, one-shot edges and the current key or button. Nothing here touches the
 * frame side: IO_CopyMessageInput later takes the edges over and clears them, so a recorder can
 * run several times between two frames. Mouse and wheel input goes to device 0.
 */
#include "runner/input/input_messages.h"

#include "core/pending_room_change.h"
#include "core/runner_options.h"
#include "platform/sdl_input.h"
#include "runner/input/input_builtins.h"
#include "runner/input/input_layer_state.h"
#include "runner/input/input_state.h"
#include "runner/input/virtual_buttons.h"

namespace {

constexpr uint32_t kLeftButtonDown = 0x80000003u;

// The key through the key map; false when the result is no key of the 256.
bool MappedKey(int32_t key, int32_t& mapped)
{
    // An out-of-range key skips the map and then fails the test below. The mapped value needs that
    // test too, because IO_SetKeyMap stores its value unchecked.
    mapped = (key >= 0 && key < kInputKeyCount) ? IO_GetKeyMap(key) : key;
    return mapped >= 0 && mapped < kInputKeyCount;
}

// Buttons count from 1 and array entries from 0, so button 3 uses entry 2.
int32_t Entry(int32_t button) { return button - 1; }   // device 0
bool IsButton(int32_t button) { return button >= 1 && button <= kInputMouseButtons; }

void SetContact(int32_t x, int32_t y, uint32_t state)
{
    PointerEvent& contact = IO_WindowPointerEvents()[0];
    contact.x = x;
    contact.y = y;
    contact.extra[0] = 0;
    contact.state = state;
}

}  // namespace

void IO_OnKeyDown(int32_t key, bool repeat)
{
    int32_t k = 0;
    if (!MappedKey(key, k)) return;
    InputState& m = IO_MessageInput();
    // Holding 65 and then pressing 66 leaves 65 here, which lets IO_OnKeyUp go back to it.
    if (m.currentKey != InputLayer_Get().previousCurrentKey) InputLayer_Get().previousCurrentKey = m.currentKey;
    m.lastKey = m.currentKey = k;
    // A pressed edge needs a key that was up and an event that is no auto-repeat. After
    // IO_ClearKey, a repeat therefore marks the key held again without a new press.
    if (!m.keyHeld[k] && !repeat) m.keyPressed[k] = 1;
    m.keyHeld[k] = 1;
}

void IO_OnKeyUp(int32_t key)
{
    int32_t k = 0;
    if (!MappedKey(key, k)) return;
    InputState& m = IO_MessageInput();
    if (m.currentKey == k) {
        const int32_t previous = InputLayer_Get().previousCurrentKey;
        // The range test has to come before the index into keyHeld.
        const bool previousHeld = previous >= 0 && previous < kInputKeyCount && m.keyHeld[previous];
        m.currentKey = (previousHeld && previous != k) ? previous : 0;
    }
    m.keyHeld[k] = 0;
    m.keyReleased[k] = 1;
}

void IO_OnChar(uint16_t character)
{
    InputState& m = IO_MessageInput();
    m.lastChar = character;
    // At the limit the newest character moves to the front and the string restarts from it, which
    // leaves room for one more unit and the terminator.
    if (m.keyboardStringLength >= kKeyboardStringMax - 1) {
        m.keyboardString[0] = m.keyboardString[m.keyboardStringLength - 1];
        m.keyboardStringLength = 1;
    }
    // 8 is backspace. Other characters below 32 change lastChar but never enter the string.
    if (character == 8) {
        if (m.keyboardStringLength > 0) --m.keyboardStringLength;
    } else if (character >= 32) {
        m.keyboardString[m.keyboardStringLength++] = character;
    }
    m.keyboardString[m.keyboardStringLength] = 0;
}

void IO_OnMouseDown(int32_t button, int32_t x, int32_t y)
{
    if (!IsButton(button)) return;
    InputState& m = IO_MessageInput();
    m.lastMouseButton[0] = m.mouseButton[0] = button;
    if (!m.mouseHeld[Entry(button)]) m.mousePressed[Entry(button)] = 1;
    m.mouseHeld[Entry(button)] = 1;
    if (button == 1) SetContact(x, y, kLeftButtonDown);
}

void IO_OnMouseUp(int32_t button, int32_t x, int32_t y)
{
    if (!IsButton(button)) return;
    InputState& m = IO_MessageInput();
    m.mouseButton[0] = 0;
    m.mouseHeld[Entry(button)] = 0;
    // Unlike a key, a button that goes down and up between two copies reaches the frame as
    // released only.
    m.mousePressed[Entry(button)] = 0;
    m.mouseReleased[Entry(button)] = 1;
    if (button == 1) SetContact(x, y, 0);
}

void IO_OnMouseMove(int32_t x, int32_t y)
{
    InputState& m = IO_MessageInput();
    m.mouseX = x;
    m.mouseY = y;
}

// A flag, not a count: several notches between two copies read as one.
void IO_OnWheelUp() { IO_MessageInput().wheelUp[0] = 1; }
void IO_OnWheelDown() { IO_MessageInput().wheelDown[0] = 1; }

namespace {

// The platform's window input, delivered to the recorders; device changes re-scan the legacy joysticks.
class WindowInputSink final : public PlatformInputSink {
public:
    void KeyDown(int32_t key, bool repeat) override { IO_OnKeyDown(key, repeat); }
    void KeyUp(int32_t key) override { IO_OnKeyUp(key); }
    void Character(uint16_t unit) override { IO_OnChar(unit); }
    void MouseDown(int32_t button, int32_t x, int32_t y) override { IO_OnMouseDown(button, x, y); }
    void MouseUp(int32_t button, int32_t x, int32_t y) override { IO_OnMouseUp(button, x, y); }
    void MouseMove(int32_t x, int32_t y) override { IO_OnMouseMove(x, y); }
    void WheelUp() override { IO_OnWheelUp(); }
    void WheelDown() override { IO_OnWheelDown(); }
    void DeviceChanged() override { Joystick_Rescan(); }
    bool EndLaunchedGame() override
    {
        if (!g_RunnerOptions.launchedByPlayer) return false;
        Command_EndGame();
        return true;
    }
};

WindowInputSink g_windowInput;

}  // namespace

void IO_ConnectWindowInput() { InputSink.Install(&g_windowInput); }
