// The relative flag, the test actions' results, the score, lives and health counters with their
// "no more" events, alarms, timelines and the sprite colour.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "action_test_support.h"
#include "builtin_call_test_support.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/game_state.h"
#include "core/value_string.h"
#include "event_test_support.h"
#include "runner/builtins/action_builtins.h"
#include "runner/builtins/hiscore_table.h"
#include "runner/dialogs/dialog_service.h"
#include "runner/input/input_messages.h"
#include "runner/input/input_state.h"
#include "runner/objects/objects_state.h"
#include "runner_test_support.h"
#include "script/bytecode/vm_error.h"
#include "script/script_table.h"
#include "script/script_test_support.h"

using action_test::ActionBuiltinsTest;

namespace {

// The steps build on each other. The expected values show where the counters start: health 100
// falls by 30.5 to 69.5, and 3 lives plus 2 make 5. The comparisons below then run against what is
// left at the end: score 75, health 69.5 and 1 life.
TEST_F(ActionBuiltinsTest, CountersAreSetOrAddedToByTheRelativeFlag)
{
    Call("action_set_score", {R(50)});
    SetRelative(true);
    EXPECT_EQ(ObjectsState_Get().actionRelative, 1);
    Call("action_set_score", {R(25)});
    Call("action_set_health", {R(-30.5)});
    Call("action_set_life", {R(2)});
    EXPECT_EQ(GameState_Get().score, 75);
    EXPECT_EQ(GameState_Get().health, 69.5);
    EXPECT_EQ(GameState_Get().lives, 5);
    SetRelative(false);
    Call("action_set_life", {R(1)});
    EXPECT_EQ(GameState_Get().lives, 1);

    // Operation 0 asks whether the counter equals the value, 1 whether it is smaller and 2 whether
    // it is larger. With a score of 75, {80, 1} passes because 75 < 80. An operation outside
    // these, such as 9, falls back to equality.
    struct Case {
        const char* name;
        double value;
        double operation;
        double expected;
    };
    const Case cases[] = {
        {"action_if_score", 75, 0, 1},   {"action_if_score", 80, 1, 1},   {"action_if_score", 75, 1, 0},
        {"action_if_score", 70, 2, 1},   {"action_if_score", 75, 9, 1},   {"action_if_life", 1, 0, 1},
        {"action_if_life", 2, 1, 1},     {"action_if_life", 1, 2, 0},     {"action_if_health", 69.5, 0, 1},
        {"action_if_health", 69, 2, 1},  {"action_if_health", 70, 2, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Real(c.name, {R(c.value), R(c.operation)}), c.expected) << c.name << " " << c.value << " " << c.operation;
}

// What counts is the crossing from above zero to zero or below, not the resulting value, so a
// counter already at or under zero can sink further without a second event.
TEST_F(ActionBuiltinsTest, NoMoreEventsRunOnlyWhenACounterFallsFromAboveZero)
{
    GameState_Get().lives = 1;
    SetRelative(true);
    Call("action_set_life", {R(-1)});
    EXPECT_EQ(noMoreLives, 1);
    Call("action_set_life", {R(-1)});   // 0 to -1: not again
    EXPECT_EQ(noMoreLives, 1);
    SetRelative(false);
    Call("action_set_health", {R(0)});
    EXPECT_EQ(noMoreHealth, 1);
    Call("action_set_health", {R(-5)});
    EXPECT_EQ(noMoreHealth, 1);
    // Going back above zero arms the event again, and the fall from 10 straight to -1 counts
    // although the counter never rests at 0.
    Call("action_set_health", {R(10)});
    Call("action_set_health", {R(-1)});
    EXPECT_EQ(noMoreHealth, 2);
}

// Operations 0 to 4 ask for equal, less, greater, less or equal, and greater or equal. An unknown
// one, such as 7, is treated as equal.
TEST_F(ActionBuiltinsTest, IfVariableComparesSameKindsOnly)
{
    struct Case {
        ScriptValue a, b;
        double operation;
        double expected;
    };
    // Strings are ordered by their first differing byte, so "b" is greater than "abc" despite
    // being shorter, and a prefix such as "ab" is less than "abc". The byte 0xC3 is 195 unsigned
    // and sorts after 'z' (122); as a signed char it would be -61 and sort before it.
    std::vector<Case> cases = {
        {R(1), R(2), 1, 1},       {R(1), R(2), 2, 0},     {R(2), R(2), 3, 1},      {R(2), R(2), 4, 1},
        {R(3), R(2), 4, 1},       {R(2), R(2), 0, 1},     {R(2), R(2), 7, 1},      {Text("abc"), Text("abd"), 1, 1},
        {Text("abc"), Text("abc"), 3, 1}, {Text("b"), Text("abc"), 2, 1}, {Text("ab"), Text("abc"), 1, 1},
        {Text("\xC3\xA9"), Text("z"), 2, 1},   // bytes compare unsigned
        // A NaN difference fails every test.
        {R(NAN), R(1), 1, 0},     {R(NAN), R(1), 2, 0},   {R(NAN), R(1), 3, 0},    {R(NAN), R(1), 4, 0},
        {R(1), R(NAN), 0, 0},     {R(NAN), R(NAN), 4, 0},
    };
    // Each call takes the case's values over and releases them.
    for (Case& c : cases) EXPECT_EQ(Real("action_if_variable", {c.a, c.b, R(c.operation)}), c.expected) << c.operation;
    // None of the rows, NaN included, may report an error. This also makes sure that the message
    // looked for below comes from the call mixing a real with a string.
    EXPECT_EQ(Error_LastText(), "");
    runner_test::ConsoleCapture console;
    EXPECT_EQ(Real("action_if_variable", {R(1), Text("1"), R(0)}), 0.0);
    EXPECT_NE(Error_LastText().find("Cannot compare arguments."), std::string::npos) << Error_LastText();
}

// A script run by the action with errors caught (as a watch evaluation runs) that leaves an error
// pending has it reported as a non-fatal runtime error with its own text, and the flag cleared.
TEST_F(ActionBuiltinsTest, ExecuteScriptReportsTheErrorItsScriptLeftPending)
{
    // Counts the script's runs, so that the test cannot pass on an error raised before the script
    // was reached.
    int32_t runs = 0;
    const int32_t code = world.Bind([&runs](CInstance*, CInstance*) {
        ++runs;
        VM_SetPendingErrorText("the script's own failure");
        VM_SetErrorPending(true);
    });
    // The image holds a single script, which gets index 0. That is the action's first argument;
    // the other five are handed on to the script.
    const script_test::GameDataImage image = script_test::MakeScriptChunk({{true, "scr_fails", code, ""}});
    ASSERT_TRUE(Script_Load(image.Span(), image.payloadOffset, image.payloadSize));
    ASSERT_TRUE(Script_Get(0)->Compile());
    runner_test::ConsoleCapture console;
    VM_SetErrorsCaught(true);
    Call("action_execute_script", {R(0), R(1), R(2), R(3), R(4), R(5)});
    VM_SetErrorsCaught(false);
    // The flag is read before the cleanup below clears it; read afterwards it would be false
    // whatever the action did.
    const bool stillPending = VM_ErrorPending();
    VM_SetErrorPending(false);
    VM_SetPendingErrorText(nullptr);
    Script_DeleteAll();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(stillPending);
    EXPECT_NE(Error_LastText().find("the script's own failure"), std::string::npos) << Error_LastText();
    EXPECT_EQ(ErrorState_Get().endedByError, false) << "reported as not fatal";
}

// An even split would be 1000. Counting every draw from 0 to 1999 pins the limit exactly, where
// sampling random rolls could not notice one draw too many or too few.
TEST_F(ActionBuiltinsTest, DiceOfTwoPassFor1001Of2000Draws)
{
    int passed = 0;
    for (uint32_t draw = 0; draw < 2000; ++draw) passed += Action_DiceHit(2, draw) ? 1 : 0;
    EXPECT_EQ(passed, 1001);
    EXPECT_EQ(Real("action_if_dice", {R(1)}), 1.0);
    EXPECT_EQ(Real("action_if_dice", {R(-3)}), 1.0);
    // With a million sides either answer is legitimate, so the check is just that the result is a
    // plain 0 or 1.
    const double roll = Real("action_if_dice", {R(1e6)});
    EXPECT_TRUE(roll == 0.0 || roll == 1.0);
}

// Both axes have to be aligned, and a snap of zero or less leaves its axis out. At x = 31.9995 the
// distance to 32 is 0.0005, within the thousandth, while 31.99 is 0.01 away. Position (13, 7)
// passes with snaps 0 and -1 but fails with 32 and 0, because 13 is then checked.
TEST_F(ActionBuiltinsTest, IfAlignedAllowsAThousandthAndPassesSnapsOfZero)
{
    struct Case {
        float x, y;
        double hsnap, vsnap;
        double expected;
    };
    const Case cases[] = {{31.9995f, 0, 32, 32, 1}, {31.99f, 0, 32, 32, 0}, {64, 16, 32, 16, 1},
                          {64, 17, 32, 16, 0},     {13, 7, 0, -1, 1},      {13, 7, 32, 0, 0}};
    for (const Case& c : cases) {
        self->x = c.x;
        self->y = c.y;
        EXPECT_EQ(Real("action_if_aligned", {R(c.hsnap), R(c.vsnap)}), c.expected) << c.x << "," << c.y;
    }
}

// Button 0 means that none is held, so its answer turns from 1 to 0 once button 1 goes down. A
// number that names no button, here 7, answers 0.
TEST_F(ActionBuiltinsTest, IfMouseAsksOneButtonOrThatNoneIsHeld)
{
    EXPECT_EQ(Real("action_if_mouse", {R(0)}), 1.0);
    IO_OnMouseDown(1, 2, 2);
    IO_CopyMessageInput();
    EXPECT_EQ(Real("action_if_mouse", {R(1)}), 1.0);
    EXPECT_EQ(Real("action_if_mouse", {R(2)}), 0.0);
    EXPECT_EQ(Real("action_if_mouse", {R(0)}), 0.0);
    EXPECT_EQ(Real("action_if_mouse", {R(7)}), 0.0);
}

// The argument comes back with its kind intact, a string here, rather than being turned into a
// truth value.
TEST_F(ActionBuiltinsTest, IfHandsBackItsArgumentAndIfQuestionAsksWithoutATitle)
{
    Call("action_if", {Text("shared")});
    ASSERT_TRUE(result.Is(ValueKind::String));
    EXPECT_STREQ(ScriptValue_GetText(result), "shared");

    // Answers yes without opening a window and keeps its own copy of what was to be shown, so the
    // title and text can be checked after the action has returned.
    class Yes final : public DialogService {
    public:
        DialogAnswer ShowModal(const DialogShown& dialog) override
        {
            shown = dialog;
            return DialogAnswer{true, "", ""};
        }
        void Open(const DialogShown&) override {}
        DialogShown shown;
    } yes;
    Dialogs.Install(&yes);
    const double answer = Real("action_if_question", {Text("Go on?#Really")});
    // The installed service is a local object, so the desktop one has to be back in place before
    // this test ends and leaves a dangling pointer behind.
    Dialogs.Install(&DesktopDialogs());
    EXPECT_EQ(answer, 1.0);
    EXPECT_EQ(yes.shown.title, "");
    EXPECT_EQ(yes.shown.text, "Go on?\rReally");
}

TEST_F(ActionBuiltinsTest, HighscoreClearGivesEveryPlaceTheEmptyName)
{
    // A real entry comes first, so that the clearing has something to remove from place 1.
    HighScore_Add("someone", 10);
    Call("action_highscore_clear", {});
    EXPECT_EQ(HighScore_GetName(1), HighScore_State().emptyName);
    EXPECT_EQ(HighScore_GetValue(1), 0);
    // The table outlives the test; a fresh state keeps its contents from reaching the next one.
    HighScore_State() = HighScoreState{};
}

}  // namespace

namespace {

// A stopped alarm at -1 is set rather than added to: 5 relative steps give 5, not 4. A running one
// at 10 becomes 15. Index 11 is the last valid alarm.
TEST_F(ActionBuiltinsTest, AlarmsAddOnlyToRunningCountersWhenRelative)
{
    struct Case {
        int32_t before;
        double steps, alarm;
        bool relative;
        int32_t after;
    };
    const Case cases[] = {{-1, 5, 3, true, 5}, {10, 5, 3, true, 15}, {10, 5, 3, false, 5}, {0, 4, 11, true, 4}};
    for (const Case& c : cases) {
        self->alarm[static_cast<int>(c.alarm)] = c.before;
        SetRelative(c.relative);
        Call("action_set_alarm", {R(c.steps), R(c.alarm)});
        EXPECT_EQ(self->alarm[static_cast<int>(c.alarm)], c.after) << c.before << " " << c.relative;
    }
    // Every alarm gets the same known value, so a write through a bad index that lands on any of
    // them shows up.
    for (int32_t& counter : self->alarm) counter = 7;
    Call("action_set_alarm", {R(1), R(12)});   // outside the twelve alarms
    Call("action_set_alarm", {R(1), R(-1)});
    for (int32_t counter : self->alarm) EXPECT_EQ(counter, 7);
}

// The start argument is 0 for running and 1 for stopped, and the loop argument is 1 for looping.
TEST_F(ActionBuiltinsTest, TimelineActionsSetIndexPositionSpeedAndRunning)
{
    Call("action_timeline_set", {R(4), R(12), R(1), R(2)});   // start 1: stopped; loop 2: no loop
    EXPECT_EQ(self->timelineIndex, 4);
    EXPECT_EQ(self->timelinePosition, 12.0f);
    EXPECT_FALSE(self->timelineRunning);
    EXPECT_FALSE(self->timelineLoop);
    Call("action_timeline_set", {R(4), R(0), R(0), R(1)});
    EXPECT_TRUE(self->timelineRunning);
    EXPECT_TRUE(self->timelineLoop);

    // These steps form a chain: the position set here, 30, becomes 35 with the relative 5, and the
    // speed goes from its initial 1 to 1.5. With the flag off, 3 replaces the speed.
    Call("action_set_timeline", {R(2), R(30)});
    EXPECT_EQ(self->timelineIndex, 2);
    EXPECT_TRUE(self->timelineRunning);
    SetRelative(true);
    Call("action_set_timeline_position", {R(5)});
    Call("action_set_timeline_speed", {R(0.5)});
    EXPECT_EQ(self->timelinePosition, 35.0f);
    EXPECT_EQ(self->timelineSpeed, 1.5f);
    SetRelative(false);
    Call("action_set_timeline_speed", {R(3)});
    EXPECT_EQ(self->timelineSpeed, 3.0f);

    // Pausing keeps the position so that a start resumes at 35, while stopping also rewinds to 0.
    Call("action_timeline_pause", {});
    EXPECT_FALSE(self->timelineRunning);
    EXPECT_EQ(self->timelinePosition, 35.0f);
    Call("action_timeline_start", {});
    EXPECT_TRUE(self->timelineRunning);
    Call("action_timeline_stop", {});
    EXPECT_FALSE(self->timelineRunning);
    EXPECT_EQ(self->timelinePosition, 0.0f);
}

// The second call uses other values than the first; otherwise a spelling that did nothing would go
// unnoticed.
TEST_F(ActionBuiltinsTest, SpriteColourSetsBlendAndAlphaUnderBothSpellings)
{
    Call("action_sprite_color", {R(255), R(0.25)});
    EXPECT_EQ(self->imageBlend, 255u);
    EXPECT_EQ(self->imageAlpha, 0.25f);
    Call("action_sprite_colour", {R(65280), R(1)});
    EXPECT_EQ(self->imageBlend, 65280u);
    EXPECT_EQ(self->imageAlpha, 1.0f);
}

}  // namespace
