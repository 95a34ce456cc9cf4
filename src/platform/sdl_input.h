#pragma once
// Keyboard, mouse and text events from SDL, translated into the window messages the input layer
// records: keys as Windows virtual-key codes (a modifier reports its generic code, then its left
// or right one), typed text as UTF-16 units, buttons as 1 left, 2 right, 3 middle.
#include <cstdint>

#include "platform/service_slot.h"

union SDL_Event;

// Where translated events go. The runner's input layer is installed by the wiring; the null sink
// drops every event and fails loudly in test builds, since a program without it is wired wrongly.
class PlatformInputSink {
public:
    virtual ~PlatformInputSink() = default;
    virtual void KeyDown(int32_t key, bool repeat) = 0;
    virtual void KeyUp(int32_t key) = 0;
    virtual void Character(uint16_t unit) = 0;
    virtual void MouseDown(int32_t button, int32_t x, int32_t y) = 0;
    virtual void MouseUp(int32_t button, int32_t x, int32_t y) = 0;
    virtual void MouseMove(int32_t x, int32_t y) = 0;
    virtual void WheelUp() = 0;
    virtual void WheelDown() = 0;
    virtual void DeviceChanged() = 0;   // a joystick or game controller arrived or went away
    // Alt+F4 was pressed. A game started by another game asks for its own end and answers true (F4
    // is then reported as a key); any other game answers false and the window closes.
    virtual bool EndLaunchedGame() = 0;
};
// The installed sink, or the null one.
// Installing null puts back the null sink.
extern constinit ServiceSlot<PlatformInputSink> InputSink;

// The virtual-key code of an SDL scancode and keycode (letters and digits by keycode, so the
// keyboard layout decides them); 0 for keys without one.
int32_t Platform_VirtualKey(int32_t scancode, int32_t keycode);

// Num Lock as the keyboard state tracked from the events: on (and the key itself not held). Setting
// it changes that tracked state only; the desktop's own Num Lock is left alone.
bool Platform_NumLockOn();
void Platform_SetNumLock(bool on);

// Hands one event to the sink when it is keyboard, text, mouse or device-change input; false for
// other events. Alt+Enter also switches the main window's full screen (when the options allow it),
// mouse buttons capture the mouse while held, and Alt+F4 outside a launched game asks to quit.
bool Platform_DispatchInputEvent(const SDL_Event& event);
// Takes every waiting event from SDL's queue, hands an open modeless box (platform/modeless_box.h)
// and the main window their own events and dispatches the input events; other events are dropped. Answers true when a request to quit was among them
// (the desktop closing the program, or SIGTERM or SIGINT); the rest of the queue then stays for the
// next pump. Without SDL's event queue started only the signals are looked for.
bool Platform_PumpInputEvents();
// Blocks until an event waits in SDL's queue or `us` microseconds have passed (no-op for us <= 0);
// the event stays queued for the next pump. Without SDL's event queue it is a plain wait.
void Platform_WaitForInputEvents(int64_t us);
