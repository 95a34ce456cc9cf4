// Translated window input reaches the installed sink; without one, a test build fails loudly.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/main_window.h"
#include "platform/sdl_input.h"

namespace {

// Turns every call into a line of text in order of arrival, so a test can compare a whole
// sequence, order and extras included, with one vector.
struct RecordingSink final : PlatformInputSink {
    std::vector<std::string> calls;
    // A repeated press is marked, so it cannot pass for a first one: key 13 gives "down 13", then
    // "down 13 again".
    void KeyDown(int32_t key, bool repeat) override { calls.push_back("down " + std::to_string(key) + (repeat ? " again" : "")); }
    void KeyUp(int32_t key) override { calls.push_back("up " + std::to_string(key)); }
    void Character(uint16_t unit) override { calls.push_back("char " + std::to_string(unit)); }
    void MouseDown(int32_t button, int32_t x, int32_t y) override { calls.push_back(Mouse("press", button, x, y)); }
    void MouseUp(int32_t button, int32_t x, int32_t y) override { calls.push_back(Mouse("release", button, x, y)); }
    // A move carries no button, so 0 fills that place in the shared format, as in "move 0 9,11".
    void MouseMove(int32_t x, int32_t y) override { calls.push_back(Mouse("move", 0, x, y)); }
    void WheelUp() override { calls.push_back("wheel up"); }
    void WheelDown() override { calls.push_back("wheel down"); }
    void DeviceChanged() override { calls.push_back("device"); }
    // The answer EndLaunchedGame gives; a test sets it before sending Alt+F4.
    bool launchedGame = false;
    // The result steers the pump: true means a launched game took the Alt+F4, so no quit is asked
    // and F4 arrives as a key; false turns it into a quit request with no key reported.
    bool EndLaunchedGame() override
    {
        calls.push_back(launchedGame ? "end launched game" : "close");
        return launchedGame;
    }

    static std::string Mouse(const char* what, int32_t button, int32_t x, int32_t y)
    {
        return std::string(what) + " " + std::to_string(button) + " " + std::to_string(x) + "," + std::to_string(y);
    }
};

// The event starts zeroed, so it has no modifiers and is no repeat; a test that needs either sets
// it on the returned copy.
SDL_Event Key(SDL_Scancode scancode, SDL_Keycode sym, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    return e;
}

// Installs a fresh recording sink in the global InputSink for each test and takes it out again
// afterwards, so no calls carry over between tests.
class InputSinkTest : public ::testing::Test {
protected:
    // No window exists here; destroying puts the window's state (the held buttons) back.
    void SetUp() override
    {
        MainWindow_Destroy();
        InputSink.Install(&sink);
    }
    void TearDown() override
    {
        // The sink dies with the fixture, so the global must let go of it first or it would keep a
        // dangling pointer.
        InputSink.Install(nullptr);
        MainWindow_Destroy();
    }
    RecordingSink sink;
};

TEST_F(InputSinkTest, EachKindOfEventReachesTheInstalledSink)
{
    // Eight events make eleven calls: right Shift, Return and the text each give two, the other
    // five give one.
    SDL_Event events[8] = {};
    // Right Shift is reported twice, first as the general Windows key code 16 (Shift), then as 161
    // (right Shift).
    events[0] = Key(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, true);
    events[1] = Key(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
    events[2] = Key(SDL_SCANCODE_A, SDLK_a, false);
    events[3].type = SDL_TEXTINPUT;
    // The sink takes 16-bit units, so this character arrives as a surrogate pair: 0x1F600 less
    // 0x10000 is 0xF600, which gives 0xD83D (55357) and 0xDE00 (56832).
    SDL_strlcpy(events[3].text.text, "\xF0\x9F\x98\x80", sizeof events[3].text.text);   // U+1F600
    events[4].type = SDL_MOUSEBUTTONDOWN;
    // SDL numbers the right button 3, but the sink hears 2.
    events[4].button.button = SDL_BUTTON_RIGHT;
    events[4].button.x = 5;
    events[4].button.y = 7;
    events[5].type = SDL_MOUSEMOTION;
    events[5].motion.x = 9;
    events[5].motion.y = 11;
    events[6].type = SDL_MOUSEWHEEL;
    events[6].wheel.y = -1;
    // A flipped wheel reports its direction with the sign reversed, so -1 here means up.
    events[6].wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    events[7].type = SDL_JOYDEVICEADDED;
    for (const SDL_Event& e : events) EXPECT_TRUE(Platform_DispatchInputEvent(e));

    EXPECT_EQ(sink.calls, (std::vector<std::string>{"down 16", "down 161", "down 13", "char 13", "up 65",
                                                    "char 55357", "char 56832", "press 2 5,7", "move 0 9,11",
                                                    "wheel up", "device"}));
}

SDL_Event Button(bool down, uint8_t button)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    return e;
}

// The count must follow presses and releases of different buttons and must not fall below zero.
// The fifth row releases a button that was not held: a count of -1 there would make the next press
// give 0 instead of 1.
TEST_F(InputSinkTest, HeldButtonsAreCountedSoTheLastReleaseLetsTheMouseGo)
{
    const struct {
        SDL_Event event;
        int32_t held;
    } steps[] = {{Button(true, SDL_BUTTON_LEFT), 1},  {Button(true, SDL_BUTTON_RIGHT), 2},
                 {Button(false, SDL_BUTTON_LEFT), 1}, {Button(false, SDL_BUTTON_RIGHT), 0},
                 {Button(false, SDL_BUTTON_MIDDLE), 0}, {Button(true, SDL_BUTTON_MIDDLE), 1},
                 {Button(false, SDL_BUTTON_MIDDLE), 0}};
    int step = 0;
    for (const auto& s : steps) {
        // The rows share one running count, so each expectation depends on the rows before it.
        Platform_DispatchInputEvent(s.event);
        EXPECT_EQ(MainWindow_State().captureCount, s.held) << "step " << step++;
    }
}

SDL_Event AltKey(SDL_Scancode scancode, SDL_Keycode sym)
{
    SDL_Event e = Key(scancode, sym, true);
    e.key.keysym.mod = KMOD_LALT;
    return e;
}

// Queues the event and pumps: true when the pump answered a request to quit.
bool PumpAsksToQuit(SDL_Event event)
{
    // SDL copies the event into its queue and returns 1; 0 would mean that a filter dropped it,
    // and a negative number an error.
    EXPECT_EQ(SDL_PushEvent(&event), 1);
    return Platform_PumpInputEvents();
}

TEST_F(InputSinkTest, AltF4EndsALaunchedGameAndReportsF4OrElseAsksToQuit)
{
    // The fixture starts no part of SDL, and the queue needs the events subsystem before anything
    // can be pushed.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Events left in the queue would be pumped along with the pushed one and add calls of their
    // own.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    EXPECT_TRUE(PumpAsksToQuit(AltKey(SDL_SCANCODE_F4, SDLK_F4)));
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"close"}));
    EXPECT_FALSE(Platform_PumpInputEvents());   // asked once

    sink.calls.clear();
    sink.launchedGame = true;
    // With a launched game to end, the same keys ask for no quit, and F4 follows as key 115, its
    // Windows key code.
    EXPECT_FALSE(PumpAsksToQuit(AltKey(SDL_SCANCODE_F4, SDLK_F4)));
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"end launched game", "down 115"}));

    sink.calls.clear();
    sink.launchedGame = false;
    EXPECT_FALSE(PumpAsksToQuit(Key(SDL_SCANCODE_F4, SDLK_F4, true)));   // F4 alone is a key
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"down 115"}));
    // Balances the SDL_InitSubSystem above, since SDL counts the starts of a subsystem.
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// With Ctrl held a key types the control character the Windows keyboard tables give it; SDL sends
// no text event for any of them.
TEST_F(InputSinkTest, CtrlWithAKeyTypesItsControlCharacter)
{
    // For a letter the character is its key code less 64: A is 65 and gives 1, Z is 90 and gives
    // 26, with Shift making no difference. Return changes from 13 to 10 and Backspace from 8 to
    // 127, while Tab and the digit 5 give a key alone.
    const struct {
        SDL_Scancode scancode;
        // Decides the letter: the row with the Q position and the symbol a gives key 65 and
        // character 1.
        SDL_Keycode sym;
        Uint16 mod;
        // The complete list of expected calls, so a row without a "char" entry also proves that no
        // character was typed.
        std::vector<std::string> calls;
    } cases[] = {
        {SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, {"down 65", "char 1"}},
        {SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL | KMOD_SHIFT, {"down 90", "char 26"}},
        {SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL, {"down 65", "char 1"}},   // the layout's letter, not the place
        {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL, {"down 13", "char 10"}},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_LCTRL, {"down 8", "char 127"}},
        {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LCTRL, {"down 9"}},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_LCTRL, {"down 27", "char 27"}},
        {SDL_SCANCODE_5, SDLK_5, KMOD_LCTRL, {"down 53"}},
        {SDL_SCANCODE_A, SDLK_a, KMOD_NONE, {"down 65"}},   // the letter itself comes as text
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, {"down 8", "char 8"}},
        {SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL | KMOD_LALT, {"down 65"}},   // a system key
    };
    for (const auto& c : cases) {
        // The modifiers are part of the trace because several rows share a key, such as the three
        // for A on its own position.
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode) + std::string(" with modifiers ") + std::to_string(c.mod));
        sink.calls.clear();
        SDL_Event e = Key(c.scancode, c.sym, true);
        e.key.keysym.mod = c.mod;
        Platform_DispatchInputEvent(e);
        EXPECT_EQ(sink.calls, c.calls);
    }
}

// Alt+Enter's Enter reaches the game as a key, its repeats and its release too, whether or not the
// options let it switch the window; with Alt held it types no character.
TEST_F(InputSinkTest, AltEnterReachesTheGameAsAKeyWithoutACharacter)
{
    // Carries no Alt, as when Alt is let go before Enter; the same event also ends the plain press
    // further down.
    SDL_Event release = Key(SDL_SCANCODE_RETURN, SDLK_RETURN, false);
    SDL_Event repeat = AltKey(SDL_SCANCODE_RETURN, SDLK_RETURN);
    repeat.key.repeat = 1;
    for (bool switchAllowed : {true, false}) {
        sink.calls.clear();
        // The second argument is the option that lets Alt+Enter switch the window; the first
        // concerns the cursor.
        MainWindow_SetOptions(true, switchAllowed);
        EXPECT_TRUE(Platform_DispatchInputEvent(AltKey(SDL_SCANCODE_RETURN, SDLK_RETURN)));
        EXPECT_TRUE(Platform_DispatchInputEvent(repeat));
        EXPECT_TRUE(Platform_DispatchInputEvent(release));
        // A plain Enter afterwards types character 13 again, so holding Alt suppresses the
        // character for that press only.
        EXPECT_TRUE(Platform_DispatchInputEvent(Key(SDL_SCANCODE_RETURN, SDLK_RETURN, true)));
        EXPECT_TRUE(Platform_DispatchInputEvent(release));
        EXPECT_EQ(sink.calls, (std::vector<std::string>{"down 13", "down 13 again", "up 13", "down 13", "char 13", "up 13"}))
            << "switch allowed " << switchAllowed;
    }
    // The fixture does not set the options, so they are put back here for the tests that follow.
    MainWindow_SetOptions(true, true);
}

#if defined(GS_SANITIZE)
// Stands outside the fixture, which would install a sink. The expected death happens in a child
// process, so the test program itself goes on.
TEST(InputSinkDeathTest, WithNoSinkInstalledAnEventFailsLoudly)
{
    InputSink.Install(nullptr);
    // The message must name the method that was called, here KeyDown, which tells a maintainer
    // which event came too early.
    EXPECT_DEATH(Platform_DispatchInputEvent(Key(SDL_SCANCODE_A, SDLK_a, true)), "service not wired: InputSink::KeyDown");
}
#endif

}  // namespace
