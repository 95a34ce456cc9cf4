/*
 * Translates SDL events into calls on the InputSink service, with Windows virtual-key codes,
 * UTF-16 units and numbered mouse buttons. The pump drains SDL's queue, offering each event to the
 * modeless box, then to the main window, and passing only what neither took to the dispatcher. Its
 * result says whether the run was asked to end: by a termination signal, by SDL's quit event, or
 * by the process-wide flag that Alt+F4 sets. A separate wait lets a caller sleep until input
 * arrives or a time has passed.
 */
#include "platform/sdl_input.h"
#include "platform/service_slot.h"

#include "platform/sdl_library.h"

#include "platform/clock.h"
#include "platform/gs_assert.h"
#include "platform/main_window.h"
#include "platform/modeless_box.h"
#include "platform/platform_process.h"
#include "platform/process_exit.h"

namespace {

// The sink the slot below is defined with. Its EndLaunchedGame answers false, so Alt+F4 then leads
// to a quit request.
class NullInputSink final : public PlatformInputSink {
public:
    void KeyDown(int32_t, bool) override { GS_UNWIRED("InputSink::KeyDown"); }
    void KeyUp(int32_t) override { GS_UNWIRED("InputSink::KeyUp"); }
    void Character(uint16_t) override { GS_UNWIRED("InputSink::Character"); }
    void MouseDown(int32_t, int32_t, int32_t) override { GS_UNWIRED("InputSink::MouseDown"); }
    void MouseUp(int32_t, int32_t, int32_t) override { GS_UNWIRED("InputSink::MouseUp"); }
    void MouseMove(int32_t, int32_t) override { GS_UNWIRED("InputSink::MouseMove"); }
    void WheelUp() override { GS_UNWIRED("InputSink::WheelUp"); }
    void WheelDown() override { GS_UNWIRED("InputSink::WheelDown"); }
    void DeviceChanged() override { GS_UNWIRED("InputSink::DeviceChanged"); }
    bool EndLaunchedGame() override
    {
        GS_UNWIRED("InputSink::EndLaunchedGame");
        return false;
    }
};

NullInputSink g_nullSink;

// Windows virtual-key codes: a modifier has one code for either side and one for each side.
constexpr int32_t kShift = 16, kControl = 17, kAlt = 18;
constexpr int32_t kLeftShift = 160, kRightShift = 161, kLeftControl = 162, kRightControl = 163;
constexpr int32_t kLeftAlt = 164, kRightAlt = 165;
constexpr int32_t kEnter = 13, kF4 = 115;

// Set by a key that closes the window; the pump answers it as the desktop's request to quit.
void RequestQuit() { PlatformProcess_Get().quitRequested = true; }

// A modifier's generic code and its sided code; false for other keys.
bool ModifierCodes(SDL_Scancode scancode, int32_t& generic, int32_t& sided)
{
    switch (scancode) {
    case SDL_SCANCODE_LSHIFT: generic = kShift; sided = kLeftShift; return true;
    case SDL_SCANCODE_RSHIFT: generic = kShift; sided = kRightShift; return true;
    case SDL_SCANCODE_LCTRL: generic = kControl; sided = kLeftControl; return true;
    case SDL_SCANCODE_RCTRL: generic = kControl; sided = kRightControl; return true;
    case SDL_SCANCODE_LALT: generic = kAlt; sided = kLeftAlt; return true;
    case SDL_SCANCODE_RALT: generic = kAlt; sided = kRightAlt; return true;
    default: return false;
    }
}

// Maps a key's position to its virtual-key code, or 0 when it has none. SDL numbers the digits 1
// to 9 and then 0, so both zero keys are cases of their own, and F13 to F24 do not follow F12
// directly, hence a second range. F5 gives 112 + 4 = 116.
int32_t ScancodeKey(SDL_Scancode s)
{
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return 'A' + (s - SDL_SCANCODE_A);
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return '1' + (s - SDL_SCANCODE_1);
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return 112 + (s - SDL_SCANCODE_F1);
    if (s >= SDL_SCANCODE_F13 && s <= SDL_SCANCODE_F24) return 124 + (s - SDL_SCANCODE_F13);
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9) return 97 + (s - SDL_SCANCODE_KP_1);
    switch (s) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_KP_0: return 96;
    case SDL_SCANCODE_BACKSPACE: return 8;
    case SDL_SCANCODE_TAB: return 9;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return 13;
    case SDL_SCANCODE_PAUSE: return 19;
    case SDL_SCANCODE_CAPSLOCK: return 20;
    case SDL_SCANCODE_ESCAPE: return 27;
    case SDL_SCANCODE_SPACE: return 32;
    case SDL_SCANCODE_PAGEUP: return 33;
    case SDL_SCANCODE_PAGEDOWN: return 34;
    case SDL_SCANCODE_END: return 35;
    case SDL_SCANCODE_HOME: return 36;
    case SDL_SCANCODE_LEFT: return 37;
    case SDL_SCANCODE_UP: return 38;
    case SDL_SCANCODE_RIGHT: return 39;
    case SDL_SCANCODE_DOWN: return 40;
    case SDL_SCANCODE_PRINTSCREEN: return 44;
    case SDL_SCANCODE_INSERT: return 45;
    case SDL_SCANCODE_DELETE: return 46;
    case SDL_SCANCODE_LGUI: return 91;
    case SDL_SCANCODE_RGUI: return 92;
    case SDL_SCANCODE_APPLICATION: return 93;
    case SDL_SCANCODE_KP_MULTIPLY: return 106;
    case SDL_SCANCODE_KP_PLUS: return 107;
    case SDL_SCANCODE_KP_MINUS: return 109;
    case SDL_SCANCODE_KP_PERIOD: return 110;
    case SDL_SCANCODE_KP_DIVIDE: return 111;
    case SDL_SCANCODE_NUMLOCKCLEAR: return 144;
    case SDL_SCANCODE_SCROLLLOCK: return 145;
    case SDL_SCANCODE_SEMICOLON: return 186;
    case SDL_SCANCODE_EQUALS: return 187;
    case SDL_SCANCODE_COMMA: return 188;
    case SDL_SCANCODE_MINUS: return 189;
    case SDL_SCANCODE_PERIOD: return 190;
    case SDL_SCANCODE_SLASH: return 191;
    case SDL_SCANCODE_GRAVE: return 192;
    case SDL_SCANCODE_LEFTBRACKET: return 219;
    case SDL_SCANCODE_BACKSLASH: return 220;
    case SDL_SCANCODE_RIGHTBRACKET: return 221;
    case SDL_SCANCODE_APOSTROPHE: return 222;
    case SDL_SCANCODE_NONUSBACKSLASH: return 226;
    default: return 0;
    }
}

constexpr int32_t kBackspace = 8, kTab = 9, kEscape = 27;
constexpr uint16_t kDelete = 127, kLineFeed = 10;

// Keys whose press also types a control character (no text event comes for them). With Ctrl held
// a letter types its control character (Ctrl+A 1 to Ctrl+Z 26), Enter a line feed, Backspace the
// delete character and Tab nothing, as the Windows keyboard tables give them; SDL sends no text for
// any of these.
uint16_t ControlCharacter(int32_t key, bool ctrl)
{
    if (ctrl) {
        if (key >= 'A' && key <= 'Z') return static_cast<uint16_t>(key - 'A' + 1);
        if (key == kEnter) return kLineFeed;
        if (key == kBackspace) return kDelete;
        if (key == kTab) return 0;
    }
    // Reached with Ctrl held as well, so Ctrl+Escape still types 27 while Ctrl+1 types nothing.
    switch (key) {
    case kBackspace: case kTab: case kEnter: case kEscape: return static_cast<uint16_t>(key);
    default: return 0;
    }
}

void KeyEvent(const SDL_KeyboardEvent& key, bool down)
{
    const SDL_Scancode scancode = key.keysym.scancode;
    int32_t generic = 0, sided = 0;
    // A modifier is reported under both codes, the generic one first: pressing left Shift gives
    // 16, then 160. It returns here, ahead of the Alt handling and the characters.
    if (ModifierCodes(scancode, generic, sided)) {
        if (down) {
            InputSink().KeyDown(generic, key.repeat != 0);
            InputSink().KeyDown(sided, key.repeat != 0);
        } else {
            InputSink().KeyUp(generic);
            InputSink().KeyUp(sided);
        }
        return;
    }
    const int32_t code = Platform_VirtualKey(scancode, key.keysym.sym);
    // A key without a virtual code is dropped, both its press and its release.
    if (code == 0) return;
    if (!down) {
        InputSink().KeyUp(code);
        return;
    }
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    // The sink is asked first. If it ended a launched game, F4 goes on as an ordinary key press;
    // otherwise the quit is requested and the press is not passed on.
    if (alt && code == kF4 && !InputSink().EndLaunchedGame()) {
        RequestQuit();
        return;
    }
    InputSink().KeyDown(code, key.repeat != 0);
    // With Alt held a key types no character (it is a system key); Alt+Enter's Enter reaches the game
    // as a key all the same, and then switches between full screen and the window (not its repeats).
    if (alt) {
        if (code == kEnter && key.repeat == 0) MainWindow_AltEnter();
        return;
    }
    // Sent after KeyDown, so the sink sees the key before its character; 0 means the key types
    // none here.
    if (const uint16_t c = ControlCharacter(code, (key.keysym.mod & KMOD_CTRL) != 0)) InputSink().Character(c);
}

// UTF-8 text as UTF-16 units; a malformed byte is skipped.
void TextEvent(const char* text)
{
    // Read as unsigned so that bytes from 0x80 up do not turn negative in the comparisons and
    // shifts below.
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        uint32_t c = *p;
        // The number of continuation bytes the lead byte announces, or -1 for a byte that cannot
        // start a character.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0) { ++p; continue; }
        // Keeps only the lead byte's payload bits: with two bytes to follow, 0x3F >> 2 is 0x0F,
        // the low four bits.
        c &= extra == 0 ? 0x7F : (0x3F >> extra);
        int i = 1;
        for (; i <= extra; ++i) {
            // The terminating zero is not a continuation byte either, so a sequence cut short
            // stops here and the loop never reads past the text.
            if ((p[i] & 0xC0) != 0x80) break;
            c = (c << 6) | (p[i] & 0x3F);
        }
        // Skips the lead byte and the continuation bytes that did match, then resumes at the byte
        // that broke the sequence, which may start a character itself.
        if (i <= extra) { p += i; continue; }
        p += extra + 1;
        if (c >= 0x10000) {
            // Beyond 16 bits a character becomes a surrogate pair: U+1F600 leaves 0xF600, whose
            // top bits 0x3D give 0xD83D and low bits 0x200 give 0xDE00.
            c -= 0x10000;
            InputSink().Character(static_cast<uint16_t>(0xD800 + (c >> 10)));
            InputSink().Character(static_cast<uint16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            InputSink().Character(static_cast<uint16_t>(c));
        }
    }
}

int32_t ButtonNumber(uint8_t sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
    }
}

}  // namespace

// constinit has the slot ready before any dynamic initialisation runs, so initialisers in other
// sources can use it whatever their order.
constinit ServiceSlot<PlatformInputSink> InputSink{"InputSink", g_nullSink};
const ServiceListing g_sinkListed{InputSink};

int32_t Platform_VirtualKey(int32_t scancode, int32_t keycode)
{
    // The keycode comes first so that letters follow the user's layout: on a French keyboard the
    // key typing a gives 65, though it sits where a US one has Q. The unshifted top row there
    // types symbols, so its first key falls through to its position and still gives 49, the code
    // of 1. Keypad digits have keycodes outside both ranges and keep their own codes.
    if (keycode >= 'a' && keycode <= 'z') return keycode - 'a' + 'A';
    if (keycode >= '0' && keycode <= '9') return keycode;
    return ScancodeKey(static_cast<SDL_Scancode>(scancode));
}

bool Platform_DispatchInputEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN: KeyEvent(event.key, true); return true;
    case SDL_KEYUP: KeyEvent(event.key, false); return true;
    case SDL_TEXTINPUT: TextEvent(event.text.text); return true;
    case SDL_MOUSEMOTION:
        InputSink().MouseMove(event.motion.x, event.motion.y);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int32_t button = ButtonNumber(event.button.button);
        // Other buttons, such as the side ones, count as handled but reach neither the window's
        // note nor the sink.
        if (button == 0) return true;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        MainWindow_NoteButton(down);
        if (down) InputSink().MouseDown(button, event.button.x, event.button.y);
        else InputSink().MouseUp(button, event.button.x, event.button.y);
        return true;
    }
    case SDL_MOUSEWHEEL: {
        int32_t delta = event.wheel.y;
        // A flipped wheel reports the opposite sign, so it is turned back before its direction is
        // read.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
        // One call per event however far the wheel turned: a delta of 3 gives a single WheelUp,
        // and a purely sideways scroll gives none.
        if (delta > 0) InputSink().WheelUp();
        if (delta < 0) InputSink().WheelDown();
        return true;
    }
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
        // Arrival and removal are reported alike; the sink is not told which happened or to which
        // device.
        InputSink().DeviceChanged();
        return true;
    default: return false;
    }
}

bool Platform_NumLockOn()
{
    const SdlLibrary* sdl = Sdl_Load();
    if (!sdl) return false;
    const Uint8* keys = sdl->GetKeyboardState(nullptr);
    const bool held = keys && keys[SDL_SCANCODE_NUMLOCKCLEAR];
    // While the Num Lock key itself is held down the answer is false, even with the lock set.
    return (sdl->GetModState() & KMOD_NUM) && !held;
}

void Platform_SetNumLock(bool on)
{
    const SdlLibrary* sdl = Sdl_Load();
    if (!sdl) return;
    const SDL_Keymod mod = sdl->GetModState();
    // Changes only the modifier flags SDL reports, leaving its other modifiers as they were; the
    // keyboard's own lock is not touched.
    sdl->SetModState(static_cast<SDL_Keymod>(on ? (mod | KMOD_NUM) : (mod & ~KMOD_NUM)));
}

bool Platform_PumpInputEvents()
{
    // Checked before SDL is looked at, so a signal is answered even when SDL's events were never
    // started. Taking the request clears it.
    if (Platform_TakeTerminationRequest()) return true;
    if (!Sdl_WasInit(SDL_INIT_EVENTS)) return false;
    SDL_Event event;
    while (Sdl().PollEvent(&event)) {
        // Returns at once: later events stay in SDL's queue and the quit flag is left unread.
        if (event.type == SDL_QUIT) return true;
        if (ModelessBox_HandleEvent(event)) continue;
        if (MainWindow_HandleEvent(event)) continue;
        Platform_DispatchInputEvent(event);
    }
    // The window manager's frame can arrive without a window event of its own.
    MainWindow_FitOnceFramed();
    // Read after the loop, so an Alt+F4 handled in this pump counts at once, and cleared so that
    // one request is reported only once.
    bool& quitRequested = PlatformProcess_Get().quitRequested;
    const bool quit = quitRequested;
    quitRequested = false;
    return quit;
}

void Platform_WaitForInputEvents(int64_t us)
{
    if (us <= 0) return;
    // SDL's timed wait counts whole milliseconds: the part below one is slept plainly, so the wait
    // never runs past its end.
    const int64_t ms = us / 1000;
    if (ms > 0 && Sdl_WasInit(SDL_INIT_EVENTS)) {
        // With no event to fill in, SDL leaves the arrived one in its queue for the next pump, and
        // the wait ends early.
        if (Sdl().WaitEventTimeout(nullptr, int(ms))) return;
        // For 2500 microseconds SDL waits 2 ms and the last 500 are slept here; input arriving in
        // that rest does not cut it short.
        Platform_WaitMicros(us - ms * 1000);
        return;
    }
    Platform_WaitMicros(us);
}
