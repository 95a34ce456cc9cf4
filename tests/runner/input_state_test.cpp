/*
 * Checks the two sides of the input state and the virtual buttons. The recorders (IO_OnKeyDown and
 * the like) and IO_MessageInput change the window side; the query functions read the frame side;
 * IO_Update, run once per frame, carries the first over to the second. A test therefore gives its
 * input, calls IO_Update and then asks. Pointer events on virtual buttons become key and mouse
 * button states in the same update. All of this state is global, so every test sets it up anew.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "input_start.h"
#include "core/byte_stream.h"
#include "core/constants.h"
#include "core/runner_options.h"
#include "io/ini_file.h"
#include "runner/input/display_service.h"
#include "runner/input/input_frame.h"
#include "runner/input/input_messages.h"
#include "runner/input/input_state.h"
#include "runner/input/virtual_buttons.h"

namespace {

class InputStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_RunnerOptions = RunnerOptions{};
        // The button table outlives the input's set-up, so buttons from an earlier test have to be
        // freed first.
        IO_FreeVirtualButtonTable();
        runner_test::StartInput();
    }
    void TearDown() override { IO_Shutdown(); }

    // Puts a pending touch on the first pointer. It lasts for one IO_Update, so a finger that
    // stays down has to be given again before each frame.
    static void Touch(int32_t x, int32_t y)
    {
        PointerEvent& e = IO_PointerEvents()[0];
        e.state = kPointerPending;
        e.x = x;
        e.y = y;
    }
    // Takes a free slot of the table and fills it by hand. The right and bottom edges are stored
    // next to the size and have to agree with it. A key or mouse button of 0 means none.
    static VirtualButton& AddButton(int32_t x, int32_t y, int32_t key, int32_t mouseButton)
    {
        VirtualButton* b = IO_FindFreeVirtualButton();
        b->x = x;
        b->y = y;
        b->w = b->h = 10;
        b->right = x + 10;
        b->bottom = y + 10;
        b->key = key;
        b->mouseButton = mouseButton;
        // Marks the slot as taken, so that the next search gives another one.
        b->flags = VirtualButtonFlag::InUse;
        return *b;
    }
};

TEST_F(InputStateTest, KeyPressedAndReleasedWithinOneFrameShowBothThenClear)
{
    InputState& m = IO_MessageInput();
    m.keyPressed[65] = 1;
    m.keyReleased[65] = 1;
    m.currentKey = 65;
    m.lastKey = 65;
    IO_Update();
    EXPECT_TRUE(IO_IsKeyPressed(65));
    EXPECT_TRUE(IO_IsKeyReleased(65));
    // The press and the release were set without the held flag, so the key shows both edges but is
    // not down.
    EXPECT_FALSE(IO_IsKeyDown(65));
    EXPECT_EQ(IO_GetKey(), 65);
    // Edges are handed over once: with nothing new from the window, the second update clears them.
    IO_Update();
    EXPECT_FALSE(IO_IsKeyPressed(65));
    EXPECT_FALSE(IO_IsKeyReleased(65));
}

// What the window brings between the input's set-up and the first frame's copy (the first room's
// start lies between them) is dropped; the cursor's position is not, and the next frame takes the
// window's input again.
TEST_F(InputStateTest, InputBeforeTheFirstFrameIsDropped)
{
    // Sets the input up again without the copy that StartInput makes, so the IO_Update below is
    // the first one and drops what came before it.
    IO_Init();
    IO_OnKeyDown(65, false);
    IO_OnChar('a');
    IO_OnMouseDown(1, 5, 6);
    IO_OnWheelUp();
    IO_OnMouseMove(30, 40);
    IO_Update();
    EXPECT_FALSE(IO_IsKeyDown(65));
    EXPECT_FALSE(IO_IsKeyPressed(65));
    EXPECT_EQ(IO_GetLastKey(), 0);
    EXPECT_EQ(IO_GetKeyboardString(), "");
    EXPECT_FALSE(IO_IsMouseButtonDown(1, 0));
    EXPECT_FALSE(IO_IsMouseButtonPressed(1, 0));
    EXPECT_FALSE(IO_IsWheelUp(0));
    EXPECT_EQ(IO_FrameInput().mouseX, 30);
    EXPECT_EQ(IO_FrameInput().mouseY, 40);

    IO_OnKeyDown(66, false);
    IO_OnChar('b');
    IO_OnMouseDown(2, 7, 8);
    IO_Update();
    EXPECT_TRUE(IO_IsKeyPressed(66));
    EXPECT_TRUE(IO_IsKeyDown(66));
    // Key 65 and mouse button 1 never went up, yet they are not down: the first copy emptied the
    // window side too, not just the frame.
    EXPECT_FALSE(IO_IsKeyDown(65));
    EXPECT_EQ(IO_GetKeyboardString(), "b");
    EXPECT_TRUE(IO_IsMouseButtonPressed(2, 0));
    EXPECT_FALSE(IO_IsMouseButtonDown(1, 0));
}

TEST_F(InputStateTest, SettersKeepTheirRanges)
{
    IO_SetKey(70);
    // Above the range, so the 70 stays.
    IO_SetKey(300);
    EXPECT_EQ(IO_GetKey(), 70);
    IO_SetLastChar(200);
    // The character is kept as a signed byte: 200 - 256 = -56, widened to 16 bits. It goes to the
    // window side as well, as the next line shows.
    EXPECT_EQ(int16_t(IO_GetLastChar()), -56);
    EXPECT_EQ(int16_t(IO_MessageInput().lastChar), -56);
    IO_SetMouseButton(2, 4);
    // The first argument is the button and the second the device. Button 4 is refused and leaves
    // the 2 in place; device 10 is one past the last and reads as 0.
    IO_SetMouseButton(4, 4);
    IO_SetMouseButton(1, 10);
    EXPECT_EQ(IO_GetMouseButton(4), 2);
    EXPECT_EQ(IO_GetMouseButton(10), 0);
    EXPECT_FALSE(IO_IsKeyDown(-1));
    EXPECT_FALSE(IO_IsKeyDown(256));
    // Mouse buttons count from 1, so 0 is never down.
    EXPECT_FALSE(IO_IsMouseButtonDown(0, 0));
    // A code outside the map stands for itself, and setting one outside it, such as 256, changes
    // nothing.
    EXPECT_EQ(IO_GetKeyMap(300), 300);
    IO_SetKeyMap(65, 66);
    IO_SetKeyMap(256, 1);
    EXPECT_EQ(IO_GetKeyMap(65), 66);
    EXPECT_EQ(IO_GetKeyMap(255), 255);
}

// A script's keyboard_key lasts until the next copy, which takes the window's current key; what the
// window brought in between (keys, typed text, buttons) reaches the next frame whole.
TEST_F(InputStateTest, AScriptsKeyWriteLastsTheFrameAndLosesNoMessage)
{
    IO_Update();
    // Zero and negative codes are taken, unlike the 300 refused above.
    IO_SetKey(0);
    IO_SetKey(-7);
    EXPECT_EQ(IO_GetKey(), -7);
    IO_OnKeyDown(65, false);
    IO_OnChar('a');
    IO_OnMouseDown(1, 5, 6);
    IO_Update();
    EXPECT_TRUE(IO_IsKeyPressed(65));
    EXPECT_TRUE(IO_IsKeyDown(65));
    EXPECT_EQ(IO_GetKey(), 65);
    EXPECT_EQ(IO_GetKeyboardString(), "a");
    EXPECT_TRUE(IO_IsMouseButtonPressed(1, 0));
    IO_SetKey(90);
    IO_OnKeyUp(65);
    IO_Update();
    // The 90 written by the script is gone, and the release of 65 that came after it has still
    // arrived.
    EXPECT_EQ(IO_GetKey(), IO_MessageInput().currentKey);
    EXPECT_TRUE(IO_IsKeyReleased(65));
    EXPECT_FALSE(IO_IsKeyDown(65));
}

TEST_F(InputStateTest, KeyboardStringKeepsTheFirst1024Characters)
{
    std::string text(2000, 'a');
    // The 1024th character, the last one that fits; finding it at the end shows that the start of
    // the text is kept.
    text[1023] = 'z';
    IO_SetKeyboardString(text.c_str());
    const std::string kept = IO_GetKeyboardString();
    ASSERT_EQ(kept.size(), 1024u);
    EXPECT_EQ(kept.back(), 'z');
    IO_SetKeyboardString("\xC3\xA9t\xE2\x82\xAC");   // é t €
    EXPECT_EQ(IO_GetKeyboardString(), "\xC3\xA9t\xE2\x82\xAC");
    // The length counts 16-bit units, not bytes: these three characters take 2 + 1 + 3 = 6 bytes
    // in UTF-8.
    EXPECT_EQ(IO_FrameInput().keyboardStringLength, 3);
    IO_SetKeyboardString("ab\xE2");   // a cut-off sequence is taken byte by byte, no read past the end
    EXPECT_EQ(IO_FrameInput().keyboardStringLength, 3);
    // Null is taken as an empty text.
    IO_SetKeyboardString(nullptr);
    EXPECT_EQ(IO_GetKeyboardString(), "");
}

TEST_F(InputStateTest, KeyboardStringCarriesCharactersBeyondSixteenBitsAsSurrogatePairs)
{
    const std::string grin = "\xF0\x9F\x98\x80";   // U+1F600
    IO_SetKeyboardString(("x" + grin + "y").c_str());
    EXPECT_EQ(IO_FrameInput().keyboardStringLength, 4);
    // 0x1F600 - 0x10000 = 0xF600. Its upper ten bits, 0x3D, give 0xD83D, and its lower ten, 0x200,
    // give 0xDE00. With "x" and "y" that makes four units.
    EXPECT_EQ(IO_FrameInput().keyboardString[1], 0xD83D);
    EXPECT_EQ(IO_FrameInput().keyboardString[2], 0xDE00);
    EXPECT_EQ(IO_GetKeyboardString(), "x" + grin + "y");

    // A pair that no longer fits ends the text before it.
    IO_SetKeyboardString((std::string(1023, 'a') + grin).c_str());
    // 1,023 units leave room for one more of the 1,024, and the pair needs two. Keeping just its
    // first half would leave a broken character.
    EXPECT_EQ(IO_GetKeyboardString(), std::string(1023, 'a'));

    // Typed units: a pair is one character, a lone half the replacement character.
    IO_SetKeyboardString("");
    // The first two units form the pair. The second 0xDE00 has no first half before it, and the
    // last 0xD83D has nothing after it, so each of them becomes U+FFFD.
    for (uint16_t unit : {0xD83D, 0xDE00, 0xDE00, 0x41, 0xD83D}) IO_OnChar(unit);
    IO_Update();
    // The literal is split around "A" because a hex escape takes every hex digit that follows:
    // "\xBDA" would be read as one escape.
    EXPECT_EQ(IO_GetKeyboardString(), grin + "\xEF\xBF\xBD" "A" "\xEF\xBF\xBD");
}

// The window's messages as the recorders keep them: a repeat presses nothing again, the key held
// before the latest one becomes current again when the latest goes up, a button pressed and let go
// between two frames is only released, and the typed text restarts from its last character once
// it holds 1,023.
TEST_F(InputStateTest, TheRecordersFollowRepeatsHeldKeysButtonsAndTypedText)
{
    IO_Update();
    IO_OnKeyDown(65, false);
    IO_Update();
    EXPECT_TRUE(IO_IsKeyPressed(65));
    IO_OnKeyDown(65, true);
    IO_Update();
    EXPECT_FALSE(IO_IsKeyPressed(65)) << "a repeat";
    EXPECT_TRUE(IO_IsKeyDown(65));

    IO_OnKeyDown(66, false);
    IO_OnKeyUp(66);
    IO_Update();
    EXPECT_EQ(IO_GetKey(), 65) << "the key held before";
    EXPECT_TRUE(IO_IsKeyPressed(66));
    EXPECT_TRUE(IO_IsKeyReleased(66));
    // With 65 up as well no key is held any more, so the current key falls to 0.
    IO_OnKeyUp(65);
    IO_Update();
    EXPECT_EQ(IO_GetKey(), 0);

    IO_OnMouseDown(1, 3, 4);
    IO_OnMouseUp(1, 3, 4);
    IO_Update();
    EXPECT_FALSE(IO_IsMouseButtonPressed(1, 0));
    EXPECT_TRUE(IO_IsMouseButtonReleased(1, 0));
    EXPECT_FALSE(IO_IsMouseButtonDown(1, 0));

    // 1,022 letters and the 'b' make 1,023. The 'c' then finds the text full, which is cut down to
    // its last character, 'b', before the 'c' is added.
    for (int i = 0; i < 1022; ++i) IO_OnChar('a');
    IO_OnChar('b');
    IO_OnChar('c');
    IO_Update();
    EXPECT_EQ(IO_GetKeyboardString(), "bc");
    // One backspace more than the two characters left.
    for (int i = 0; i < 3; ++i) IO_OnChar(8);
    IO_OnChar(31);
    IO_OnChar(0x410);
    IO_Update();
    EXPECT_EQ(IO_GetKeyboardString(), "\xD0\x90") << "U+0410 kept, 31 left out, backspaces stop at empty";
}

TEST_F(InputStateTest, ClearAllEmptiesBothSides)
{
    IO_SetKeyboardString("abc");
    IO_MessageInput().keyHeld[10] = 1;
    IO_MessageInput().mouseHeld[0] = 1;
    IO_Update();
    ASSERT_TRUE(IO_IsKeyDown(10));
    IO_ClearAll();
    EXPECT_FALSE(IO_IsKeyDown(10));
    EXPECT_FALSE(IO_IsMouseButtonDown(1, 0));
    // Had just the frame side been cleared, this copy would bring the held key and button back
    // from the window side.
    IO_Update();
    EXPECT_FALSE(IO_IsKeyDown(10));
    EXPECT_FALSE(IO_IsMouseButtonDown(1, 0));
    EXPECT_EQ(IO_GetKeyboardString(), "");
}

TEST_F(InputStateTest, VirtualKeyButtonGoesPressedHeldReleased)
{
    AddButton(0, 0, 65, 0);
    Touch(5, 5);
    IO_Update();
    EXPECT_TRUE(IO_IsKeyPressed(65));
    // A virtual key counts as held from its second frame on, while a real key is pressed and down
    // in the same frame.
    EXPECT_FALSE(IO_IsKeyDown(65));
    Touch(5, 5);
    IO_Update();
    EXPECT_FALSE(IO_IsKeyPressed(65));
    EXPECT_TRUE(IO_IsKeyDown(65));
    // No touch is given for this frame, so the button is let go.
    IO_Update();
    EXPECT_TRUE(IO_IsKeyReleased(65));
    EXPECT_FALSE(IO_IsKeyDown(65));
    EXPECT_EQ(IO_PointerEvents()[0].state, 0u);
}

TEST_F(InputStateTest, VirtualButtonEdgesAndLimits)
{
    // The button covers 0 to 9 in both directions; its right and bottom edges, at 10, are the
    // first positions outside.
    AddButton(0, 0, 0, 2);   // right mouse button
    Touch(10, 5);            // right edge is outside
    IO_Update();
    EXPECT_FALSE(IO_IsMouseButtonPressed(2, 0));
    Touch(9, 9);
    IO_Update();
    EXPECT_TRUE(IO_IsMouseButtonPressed(2, 0));

    IO_ClearVirtualButtons();
    // These fill the first 32 slots, away from the touch. The button added after them lies under
    // the touch but is not hit, so the slots looked at for hits end there.
    for (int i = 0; i < 32; ++i) AddButton(100, 100, 0, 0);   // filler buttons with no effect
    AddButton(0, 0, 66, 0);                                     // the 33rd
    Touch(5, 5);
    IO_Update();
    EXPECT_FALSE(IO_IsKeyPressed(66));
}

// A display whose window shows the game at twice its size.
class DoubledWindow final : public DisplayService {
public:
    // Installed as the display for as long as it lives. Without one, window positions are used
    // unchanged.
    DoubledWindow() { Display.Install(this); }
    ~DoubledWindow() override { Display.Install(nullptr); }
    int32_t BackBufferWidth() override { return 0; }
    int32_t BackBufferHeight() override { return 0; }
    int32_t AntiAliasing() override { return 0; }
    void WindowToGame(int32_t& x, int32_t& y) override
    {
        x /= 2;
        y /= 2;
    }
};

TEST_F(InputStateTest, TouchesHitButtonsAtTheirGamePositionThroughTheDisplay)
{
    AddButton(20, 20, 67, 0);
    // The button covers 20 to 29. 50 lies outside it, while half of it, 25, lies inside.
    Touch(50, 50);   // over the button's game position only once halved
    IO_Update();
    EXPECT_FALSE(IO_IsKeyPressed(67)) << "without a display, window and game positions are the same";

    DoubledWindow display;
    Touch(50, 50);
    IO_Update();
    EXPECT_TRUE(IO_IsKeyPressed(67));
    // 25 / 2 = 12, which is outside. As the button was pressed in the frame before, the miss shows
    // up as its release.
    Touch(25, 25);   // the button's own position in the window lies outside it in the game
    IO_Update();
    EXPECT_TRUE(IO_IsKeyReleased(67));
}

TEST_F(InputStateTest, OptionsIniButtonsSurviveIoInitThatRunsAfterThem)
{
    // The names in the ini text, such as VK_SPACE and MB_RIGHT, are looked up among the constants,
    // which must exist before the buttons are loaded.
    Code_Constant_Init();
    IO_FreeVirtualButtonTable();
    IniFile ini;
    ini.OpenFromString("[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=3\nTEXTURE=pad\n"
                       "[IO_BUTTON_0]\nX=1\nY=2\nW=3\nH=4\nKEY=VK_SPACE\n"
                       "[IO_BUTTON_1]\nX=5\nKEY=Q\n"
                       "[IO_BUTTON_2]\nKEY=MB_LEFT\nBUTTON=MB_RIGHT\n");
    IO_LoadVirtualButtons(ini);   // start-up step 3
    runner_test::StartInput();   // start-up step 7
    const VirtualButton* b = IO_VirtualButtons();
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(IO_VirtualButtonTexture(), "pad");
    EXPECT_EQ(b[0].flags, VirtualButtonFlag::InUse);
    EXPECT_EQ(b[0].key, 32);
    // The edges are worked out from the entries: 1 + 3 = 4 and 2 + 4 = 6.
    EXPECT_EQ(b[0].right, 4);
    EXPECT_EQ(b[0].bottom, 6);
    // A single character stands for its own key code.
    EXPECT_EQ(b[1].key, 'Q');
    // MB_LEFT is no key, so KEY gives 0; the mouse button comes from BUTTON alone.
    EXPECT_EQ(b[2].key, 0);
    EXPECT_EQ(b[2].mouseButton, 2);
    // NUM_BUTTONS is 3, so the slot after them is free, though it already carries its index.
    EXPECT_EQ(b[3].flags, 0);
    EXPECT_EQ(b[3].index, 3);
    Code_Constant_FreeAll();
}

}  // namespace

namespace {

TEST_F(InputStateTest, VirtualButtonsRoundTripThroughASavedGame)
{
    AddButton(3, 4, 65, 0);
    VirtualButton& second = AddButton(-7, 8, 0, 3);
    second.flags |= VirtualButtonFlag::Visible;
    second.u = 11;
    CByteStream stream;
    IO_WriteVirtualButtons(stream);
    // A mark and a count of 4 bytes each, then all 128 slots, used or not, with 11 numbers of 4
    // bytes each: 8 + 5,632 = 5,640.
    EXPECT_EQ(stream.GetPosition(), 8 + 128 * 44);

    IO_ClearVirtualButtons();
    // Makes sure that the -7 found below comes from the stream and not from what the slot held
    // before.
    IO_VirtualButtons()[1].x = 0;
    stream.SetPosition(0);
    ASSERT_TRUE(IO_ReadVirtualButtons(stream));
    const VirtualButton* b = IO_VirtualButtons();
    EXPECT_EQ(b[0].key, 65);
    EXPECT_EQ(b[0].flags, VirtualButtonFlag::InUse);
    EXPECT_EQ(b[1].x, -7);
    EXPECT_EQ(b[1].u, 11);
    EXPECT_EQ(b[1].flags, VirtualButtonFlag::InUse | VirtualButtonFlag::Visible);
    EXPECT_EQ(b[2].flags, 0);
}

TEST_F(InputStateTest, SavedButtonsThatDoNotFitAreRefused)
{
    AddButton(1, 1, 65, 0);
    // Each case breaks one rule: the mark has to be 851, the count has to lie between 0 and the
    // 128 slots, and the stream has to hold as many records as it promises.
    const struct { const char* what; int32_t mark; int32_t count; int32_t records; } cases[] = {
        {"wrong mark", 850, 1, 1},
        {"count above the table", 851, 129, 129},
        {"negative count", 851, -1, 0},
        {"fewer records than the count", 851, 3, 2},
    };
    for (const auto& c : cases) {
        CByteStream stream;
        stream.WriteInt32(c.mark);
        stream.WriteInt32(c.count);
        // Eleven zeros make one record, so a record that was taken would wipe the key checked
        // below.
        for (int32_t i = 0; i < c.records * 11; ++i) stream.WriteInt32(0);
        stream.SetPosition(0);
        EXPECT_FALSE(IO_ReadVirtualButtons(stream)) << c.what;
        // A refused stream leaves the table as it was. This includes the last case, where two
        // whole records can be read before the data runs out.
        EXPECT_EQ(IO_VirtualButtons()[0].key, 65) << c.what;
    }
}

}  // namespace
