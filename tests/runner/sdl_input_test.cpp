// Keyboard, mouse and text input from SDL events through the recorders to the frame state.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "input_start.h"
#include "core/runner_options.h"
#include "platform/sdl_input.h"
#include "runner/input/input_frame.h"
#include "runner/input/input_messages.h"
#include "runner/input/input_state.h"
#include "runner/input/virtual_buttons.h"
#include "core/error_report.h"
#include "core/pending_room_change.h"
#include "runner/rooms/rooms_state.h"

namespace {

// The keycode a US layout gives the scancode.
SDL_Keycode UsKey(SDL_Scancode s)
{
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return 'a' + (s - SDL_SCANCODE_A);
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return '1' + (s - SDL_SCANCODE_1);
    // SDL orders the digit scancodes 1 to 9 and then 0, so 0 does not fit the run above: '1' + 9
    // would give ':'.
    if (s == SDL_SCANCODE_0) return '0';
    return SDL_SCANCODE_TO_KEYCODE(s);
}

// Pushes hand-made events into SDL's queue and lets Frame carry them through the pump and the
// input update, after which the tests query the frame state. Nothing pushed shows in that state
// until the pump has run.
class SdlInputTest : public ::testing::Test {
protected:
    // Events are the one SDL part started here, so the tests open no window. SDL counts subsystem
    // starts, and the quit below pairs with this one.
    static void SetUpTestSuite() { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    void SetUp() override
    {
        // Options, virtual buttons and input state belong to the process, so what an earlier test
        // left in them is reset first.
        g_RunnerOptions = RunnerOptions{};
        IO_FreeVirtualButtonTable();
        runner_test::StartInput();
        IO_ConnectWindowInput();
        // The SDL queue is shared by the process as well. Emptying it last also drops whatever the
        // steps above may have queued.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override
    {
        IO_Shutdown();
    }

    static void Key(SDL_Scancode scancode, bool down, bool repeat = false)
    {
        // Zeroing the event leaves keysym.mod without modifiers, so a test that needs Alt held has
        // to build its event itself.
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = UsKey(scancode);
        // SDL_PushEvent answers 1 when the event was queued, 0 when a filter dropped it and a
        // negative number on failure. A failed ASSERT leaves this helper but not the calling test.
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void Button(uint8_t button, bool down, int32_t x, int32_t y)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void Text(const char* utf8)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event holds its text in a small fixed array. The copy is cut to fit and stays
        // terminated, so a long text has to be sent as several events.
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void Wheel(int32_t y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        // With the normal direction a positive y is a turn away from the user, which the tests
        // expect as wheel up.
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // Delivers the queued events and runs the frame's input step.
    static void Frame()
    {
        // The pump must come first: IO_Update builds the frame from what the pump has recorded, so
        // the other order would show the events one frame late.
        Platform_PumpInputEvents();
        IO_Update();
    }
};

TEST_F(SdlInputTest, ModifiersReportTheirGenericAndSidedCodes)
{
    struct Case {
        SDL_Scancode scancode;
        int32_t generic, sided, otherSide;
    };
    // Left and right have neighbouring codes, such as 160 and 161 for Shift, and share the generic
    // one, 16. Naming the other side in each row catches a swapped pair.
    const Case cases[] = {
        {SDL_SCANCODE_RSHIFT, 16, 161, 160}, {SDL_SCANCODE_LSHIFT, 16, 160, 161},
        {SDL_SCANCODE_RCTRL, 17, 163, 162},  {SDL_SCANCODE_LCTRL, 17, 162, 163},
        {SDL_SCANCODE_RALT, 18, 165, 164},   {SDL_SCANCODE_LALT, 18, 164, 165},
    };
    for (const Case& c : cases) {
        Key(c.scancode, true);
        Frame();
        EXPECT_TRUE(IO_IsKeyPressed(c.generic)) << c.sided;
        EXPECT_TRUE(IO_IsKeyPressed(c.sided)) << c.sided;
        EXPECT_TRUE(IO_IsKeyDown(c.generic) && IO_IsKeyDown(c.sided)) << c.sided;
        EXPECT_FALSE(IO_IsKeyDown(c.otherSide) || IO_IsKeyPressed(c.otherSide)) << c.sided;
        // Releasing within the loop leaves nothing held for the next row, whose other side is
        // often the key just tested.
        Key(c.scancode, false);
        Frame();
        EXPECT_TRUE(IO_IsKeyReleased(c.generic) && IO_IsKeyReleased(c.sided)) << c.sided;
        EXPECT_FALSE(IO_IsKeyDown(c.generic) || IO_IsKeyDown(c.sided)) << c.sided;
    }
}

TEST_F(SdlInputTest, VirtualKeyCodes)
{
    struct Case {
        SDL_Scancode scancode;
        int32_t key;
    };
    const Case cases[] = {
        {SDL_SCANCODE_A, 65},       {SDL_SCANCODE_Z, 90},      {SDL_SCANCODE_0, 48},
        {SDL_SCANCODE_9, 57},       {SDL_SCANCODE_RETURN, 13}, {SDL_SCANCODE_ESCAPE, 27},
        {SDL_SCANCODE_SPACE, 32},   {SDL_SCANCODE_LEFT, 37},   {SDL_SCANCODE_DOWN, 40},
        {SDL_SCANCODE_KP_0, 96},    {SDL_SCANCODE_KP_9, 105},  {SDL_SCANCODE_KP_DIVIDE, 111},
        {SDL_SCANCODE_F1, 112},     {SDL_SCANCODE_F12, 123},   {SDL_SCANCODE_DELETE, 46},
        {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Case& c : cases) {
        // The translation is called directly, without the queue. An unknown scancode has to give
        // 0.
        EXPECT_EQ(Platform_VirtualKey(c.scancode, UsKey(c.scancode)), c.key)
            << SDL_GetScancodeName(c.scancode);
    }
}

TEST_F(SdlInputTest, KeyPressedAndReleasedBetweenFramesIsBothButNotHeld)
{
    // Both events reach the same frame, so the press and the release must each leave a mark
    // although the key is up again when the frame is read.
    Key(SDL_SCANCODE_A, true);
    Key(SDL_SCANCODE_A, false);
    Frame();
    EXPECT_TRUE(IO_IsKeyPressed(65));
    EXPECT_TRUE(IO_IsKeyReleased(65));
    EXPECT_FALSE(IO_IsKeyDown(65));
    // A frame without events clears both marks, which last for one frame.
    Frame();
    EXPECT_FALSE(IO_IsKeyPressed(65) || IO_IsKeyReleased(65) || IO_IsKeyDown(65));
}

TEST_F(SdlInputTest, AutoRepeatDoesNotPressAgain)
{
    Key(SDL_SCANCODE_B, true);
    Frame();
    EXPECT_TRUE(IO_IsKeyPressed(66));
    // The third argument marks the event as an auto-repeat: the key stays down but does not count
    // as pressed anew.
    Key(SDL_SCANCODE_B, true, true);
    Frame();
    EXPECT_FALSE(IO_IsKeyPressed(66));
    EXPECT_TRUE(IO_IsKeyDown(66));
}

TEST_F(SdlInputTest, ReleasingTheLatestKeyGivesBackTheOneStillHeld)
{
    Key(SDL_SCANCODE_A, true);
    Key(SDL_SCANCODE_B, true);
    Frame();
    // The current key follows the keys still held: 66, then 65 when B goes up, then 0. The last
    // key stays at 66, because releases do not change it.
    EXPECT_EQ(IO_GetKey(), 66);
    Key(SDL_SCANCODE_B, false);
    Frame();
    EXPECT_EQ(IO_GetKey(), 65);
    Key(SDL_SCANCODE_A, false);
    Frame();
    EXPECT_EQ(IO_GetKey(), 0);
    EXPECT_EQ(IO_GetLastKey(), 66);
}

TEST_F(SdlInputTest, MouseButtonPressedAndReleasedBetweenFramesIsReleasedOnly)
{
    Button(SDL_BUTTON_LEFT, true, 12, 34);
    Platform_PumpInputEvents();
    // The contact is written during the pump, so it can be read before IO_Update has run.
    EXPECT_EQ(IO_WindowPointerEvents()[0].state, 0x80000003u);
    Button(SDL_BUTTON_LEFT, false, 15, 36);
    Frame();
    // Unlike a keyboard key, a button that goes down and up within one frame reports the release
    // alone. The last button still remembers the click, while the current one is 0.
    EXPECT_TRUE(IO_IsMouseButtonReleased(1, 0));
    EXPECT_FALSE(IO_IsMouseButtonPressed(1, 0));
    EXPECT_FALSE(IO_IsMouseButtonDown(1, 0));
    EXPECT_EQ(IO_GetLastMouseButton(0), 1);
    EXPECT_EQ(IO_GetMouseButton(0), 0);
    EXPECT_EQ(IO_WindowPointerEvents()[0].state, 0u);
    // The contact keeps the position of the release, not that of the press at (12, 34).
    EXPECT_EQ(IO_WindowPointerEvents()[0].x, 15);
    EXPECT_EQ(IO_WindowPointerEvents()[0].y, 36);
}

// A virtual key under the held left button: pressed in the frame of the click, held in every
// frame while the button stays down, released in the frame after it goes up.
TEST_F(SdlInputTest, AVirtualKeyStaysHeldWhileTheLeftButtonIsHeldOverIt)
{
    IO_EnsureVirtualButtons();
    // The slot is overwritten as a whole, so its own index is read from it and put back. The key
    // covers 32 x 32 from the origin and sends key 65, and the click at (10, 10) falls inside.
    VirtualButton* key = IO_FindFreeVirtualButton();
    ASSERT_NE(key, nullptr);
    *key = VirtualButton{VirtualButtonFlag::InUse, key->index, 0, 0, 32, 32, 32, 32, 0, 0, 65, 0};
    Button(SDL_BUTTON_LEFT, true, 10, 10);
    Frame();
    EXPECT_TRUE(IO_IsKeyPressed(65));
    // A virtual key is pressed in its first frame and down from the second, whereas a real key is
    // both at once.
    EXPECT_FALSE(IO_IsKeyDown(65));
    for (int frame = 0; frame < 3; ++frame) {
        // No events are queued for these frames, so the key stays down from the button's held
        // state alone.
        Frame();
        EXPECT_FALSE(IO_IsKeyPressed(65)) << frame;
        EXPECT_TRUE(IO_IsKeyDown(65)) << frame;
    }
    Button(SDL_BUTTON_LEFT, false, 10, 10);
    Frame();
    EXPECT_TRUE(IO_IsKeyReleased(65));
    EXPECT_FALSE(IO_IsKeyDown(65));
    Frame();
    EXPECT_FALSE(IO_IsKeyReleased(65));
    EXPECT_FALSE(IO_IsKeyDown(65));
}

TEST_F(SdlInputTest, MouseButtonHeldAcrossFramesAndWheel)
{
    Button(SDL_BUTTON_RIGHT, true, 1, 2);
    Wheel(1);
    Frame();
    EXPECT_TRUE(IO_IsMouseButtonPressed(2, 0));
    EXPECT_TRUE(IO_IsMouseButtonDown(2, 0));
    EXPECT_EQ(IO_GetMouseButton(0), 2);
    EXPECT_TRUE(IO_IsWheelUp(0));
    EXPECT_FALSE(IO_IsWheelDown(0));
    EXPECT_EQ(IO_WindowPointerEvents()[0].state, 0u);   // only the left button touches the contact
    // The wheel marks last one frame: the earlier turn up must be gone, while the right button,
    // which sent no new event, stays down.
    Wheel(-2);
    Frame();
    EXPECT_FALSE(IO_IsMouseButtonPressed(2, 0));
    EXPECT_TRUE(IO_IsMouseButtonDown(2, 0));
    EXPECT_FALSE(IO_IsWheelUp(0));
    EXPECT_TRUE(IO_IsWheelDown(0));
}

TEST_F(SdlInputTest, TypingMoreThanTheTextHoldsRestartsFromTheLastCharacter)
{
    // 1,024 characters; the 1,023rd is 'X' and the 1,024th 'Y'.
    for (int i = 1; i <= 1024; ++i) {
        // Marking the last two characters shows where the text restarts. 'Y' is the first that no
        // longer fits: the text is cut to its last character, 'X', and 'Y' is added, giving "XY".
        const char c = i == 1023 ? 'X' : i == 1024 ? 'Y' : static_cast<char>('a' + i % 26);
        const char text[2] = {c, 0};
        Text(text);
    }
    Frame();
    EXPECT_EQ(IO_GetKeyboardString(), "XY");
    EXPECT_EQ(IO_GetLastChar(), 'Y');
}

TEST_F(SdlInputTest, TextUnitsBackspaceAndControlCharacters)
{
    Key(SDL_SCANCODE_BACKSPACE, true);   // on an empty text: stays empty
    Text("a\xD0\x90");                   // 'a', U+0410 (low byte below 32, still printable)
    Key(SDL_SCANCODE_TAB, true);         // control characters are not typed
    Frame();
    EXPECT_EQ(IO_GetKeyboardString(), "a\xD0\x90");
    // Tab adds nothing to the text but still becomes the last character, 9.
    EXPECT_EQ(IO_GetLastChar(), 9);
    // An auto-repeated Backspace deletes too: it takes away U+0410 as one unit and leaves 'a' for
    // the next text.
    Key(SDL_SCANCODE_BACKSPACE, true, true);
    Text("\xF0\x9F\x98\x80");   // outside the 16-bit plane: a surrogate pair
    Frame();
    const InputState& f = IO_FrameInput();
    // The length counts 16-bit units: 'a' and the two halves of U+1F600. 0x1F600 - 0x10000 =
    // 0xF600, whose upper ten bits give 0xD800 + 0x3D = 0xD83D and whose lower ten give 0xDC00 +
    // 0x200 = 0xDE00. A zero follows the last unit.
    ASSERT_EQ(f.keyboardStringLength, 3);
    EXPECT_EQ(f.keyboardString[0], u'a');
    EXPECT_EQ(f.keyboardString[1], 0xD83D);
    EXPECT_EQ(f.keyboardString[2], 0xDE00);
    EXPECT_EQ(f.keyboardString[3], 0);
}

TEST_F(SdlInputTest, AltF4EndsAGameLaunchedByAnotherAndClosesAnyOther)
{
    // The game state outlives the test, so the pending room change is kept to compare with and to
    // put back at the end.
    const int32_t pending = GameState_Get().pendingRoomChange;
    const bool launchedByPlayer = g_RunnerOptions.launchedByPlayer;
    SDL_Event altF4{};
    altF4.type = SDL_KEYDOWN;
    altF4.key.keysym.scancode = SDL_SCANCODE_F4;
    altF4.key.keysym.sym = SDLK_F4;
    altF4.key.keysym.mod = KMOD_LALT;

    ASSERT_EQ(SDL_PushEvent(&altF4), 1);
    EXPECT_TRUE(Platform_PumpInputEvents());   // the quit the key asked for
    IO_Update();
    // In this first case the key becomes a quit request and is not recorded as F4, key 115, and no
    // room change is asked for.
    EXPECT_FALSE(IO_IsKeyDown(115));
    EXPECT_EQ(GameState_Get().pendingRoomChange, pending);

    g_RunnerOptions.launchedByPlayer = true;
    ASSERT_EQ(SDL_PushEvent(&altF4), 1);
    // With the option set, the pump reports no quit. F4 is recorded like any key, and the game is
    // ended through the pending room change instead.
    EXPECT_FALSE(Platform_PumpInputEvents());
    IO_Update();
    EXPECT_TRUE(IO_IsKeyPressed(115));
    EXPECT_EQ(GameState_Get().pendingRoomChange, kRoomChangeEndGame);
    GameState_Get().pendingRoomChange = pending;
    // The options live for the process: a later test reading the header's flags would see this
    // game as launched by the player.
    g_RunnerOptions.launchedByPlayer = launchedByPlayer;
}

}  // namespace
