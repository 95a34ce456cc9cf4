/*
 * Checks the built-in variables by looking rows up by name, reading or writing them by id, and
 * comparing the outcome with the game, input, error or service state behind them. The
 * GlobalVariablesTest fixture fills the table and resets the game state around its tests, and
 * ArgumentRowsTest adds a two-element argument list for the running script. State that the fixture
 * does not restore, such as installed services, the date setting, the time zone and the event
 * context, is put back by the test that changes it. Two file-level vectors record performed events
 * and console lines, so a test clears them before it counts. The two WorkingDirectoryTest cases
 * call plain path functions and need no fixture.
 */
#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <cstdio>
#include <cstdlib>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "core/builtin_variables.h"
#include "core/clock.h"
#include "core/core_service_fakes.h"
#include "core/console.h"
#include "core/counted_string.h"
#include "core/current_arguments.h"
#include "core/error_report.h"
#include "core/game_state.h"
#include "event_test_support.h"
#include "global_variables_test_support.h"
#include "library/date_calendar.h"
#include "platform/environment.h"
#include "runner/input/display_service.h"
#include "runner/builtins/frame_measure_service.h"
#include "runner/builtins/game_directory_service.h"
#include "runner/load/working_directory.h"
#include "runner/input/input_state.h"
#include "runner/objects/game_object.h"
#include "runner/objects/objects_state.h"
#include "runner/load/load_state.h"

namespace {

using global_variables_test::GlobalVariablesTest;
using global_variables_test::Held;

// Stands for access without an element index. It has the same value as the default index of the
// fixture's Read and Write helpers, so direct calls and helper calls reach a row in the same way.
constexpr int32_t kNoIndex = INT32_MIN;

// What a script can see of one row: its name and whether it accepts writes. The position in the
// array matters too, since entry k is compared with table row kInstanceRowCount + k.
struct RowSpec {
    const char* name;
    bool canSet;
};

// The global rows and the service rows in their fixed order, as scripts see them.
const RowSpec kGlobalRows[] = {
    {"argument_relative", false}, {"argument", true}, {"argument0", true}, {"argument1", true},
    {"argument2", true}, {"argument3", true}, {"argument4", true}, {"argument5", true},
    {"argument6", true}, {"argument7", true}, {"argument8", true}, {"argument9", true},
    {"argument10", true}, {"argument11", true}, {"argument12", true}, {"argument13", true},
    {"argument14", true}, {"argument15", true}, {"argument_count", false}, {"debug_mode", false},
    {"pointer_invalid", false}, {"pointer_null", false}, {"undefined", false}, {"null", false},
    {"room", true}, {"room_first", false}, {"room_last", false}, {"transition_kind", true},
    {"transition_steps", true}, {"score", true}, {"lives", true}, {"health", true},
    {"game_id", false}, {"game_guid", false}, {"game_display_name", false}, {"game_project_name", false},
    {"game_save_id", false}, {"working_directory", false}, {"temp_directory", false},
    {"program_directory", false}, {"instance_count", false}, {"instance_id", false},
    {"room_width", true}, {"room_height", true}, {"room_caption", true}, {"room_speed", true},
    {"room_persistent", true}, {"background_color", true}, {"background_showcolor", true},
    {"background_colour", true}, {"background_showcolour", true}, {"background_visible", true},
    {"background_foreground", true}, {"background_index", true}, {"background_x", true},
    {"background_y", true}, {"background_width", false}, {"background_height", false},
    {"background_htiled", true}, {"background_vtiled", true}, {"background_xscale", true},
    {"background_yscale", true}, {"background_hspeed", true}, {"background_vspeed", true},
    {"background_blend", true}, {"background_alpha", true}, {"view_enabled", true},
    {"view_current", false}, {"view_visible", true}, {"view_xview", true}, {"view_yview", true},
    {"view_wview", true}, {"view_hview", true}, {"view_xport", true}, {"view_yport", true},
    {"view_wport", true}, {"view_hport", true}, {"view_angle", true}, {"view_hborder", true},
    {"view_vborder", true}, {"view_hspeed", true}, {"view_vspeed", true}, {"view_object", true},
    {"view_surface_id", true}, {"view_camera", true}, {"mouse_x", false}, {"mouse_y", false},
    {"mouse_button", true}, {"mouse_lastbutton", true}, {"keyboard_key", true},
    {"keyboard_lastkey", true}, {"keyboard_lastchar", true}, {"keyboard_string", true},
    {"cursor_sprite", true}, {"show_score", true}, {"show_lives", true}, {"show_health", true},
    {"caption_score", true}, {"caption_lives", true}, {"caption_health", true}, {"fps", false},
    {"fps_real", false}, {"current_time", false}, {"current_year", false}, {"current_month", false},
    {"current_day", false}, {"current_weekday", false}, {"current_hour", false},
    {"current_minute", false}, {"current_second", false}, {"event_type", false},
    {"event_number", false}, {"event_object", false}, {"event_action", false},
    {"secure_mode", false}, {"error_occurred", true}, {"error_last", true},
    {"application_surface", false},
    // The service layer's rows.
    {"os_type", false}, {"os_device", false}, {"os_version", false}, {"os_browser", false},
    {"browser_width", false}, {"browser_height", false},
};

// The instance rows hold ids 0 to 83, so the first global row has id 84. A row added to or removed
// from any group shifts the ids after it, and both this count and the landmark ids below must
// follow.
constexpr int32_t kInstanceRowCount = 84;
// Global rows hold ids 84 to 201, from argument_relative to application_surface.
constexpr int32_t kGlobalRowCount = 118;
// Service rows come last, with ids 202 to 207.
constexpr int32_t kServiceRowCount = 6;

TEST_F(GlobalVariablesTest, RowsFollowTheInstanceRowsInTheirFixedOrder)
{
    // The loop below indexes kGlobalRows by these counts, so a size mismatch has to stop the test
    // before it reads past the array.
    ASSERT_EQ(std::size(kGlobalRows), size_t{kGlobalRowCount + kServiceRowCount});
    ASSERT_EQ(BuiltinVariable_Count(), kInstanceRowCount + kGlobalRowCount + kServiceRowCount);
    for (int32_t k = 0; k < kGlobalRowCount + kServiceRowCount; ++k) {
        const BuiltinVariable* row = BuiltinVariable_Row(kInstanceRowCount + k);
        // An assertion rather than an expectation, because the checks after it dereference the
        // row.
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->name, kGlobalRows[k].name) << "row " << kInstanceRowCount + k;
        EXPECT_EQ(row->canSet, kGlobalRows[k].canSet) << row->name;
        EXPECT_NE(row->getter, nullptr) << row->name;
        // The setter must be present exactly when the row is writable: a writable row without one
        // fails, and so does a read-only row that has one.
        EXPECT_EQ(row->setter != nullptr, kGlobalRows[k].canSet) << row->name;
    }
}

// Pins ids as plain numbers at the edges of groups, where a shift shows first: layer at 83 is the
// last instance row, argument_relative at 84 the first global row, os_type at 202 the first
// service row. Unlike the order test, this one does not use the count constants, so changing those
// together with the table cannot hide a moved id.
TEST_F(GlobalVariablesTest, IdsOfLandmarkRows)
{
    const std::pair<const char*, int32_t> ids[] = {
        {"layer", 83},          {"argument_relative", 84}, {"argument", 85},       {"argument0", 86},
        {"argument15", 101},    {"argument_count", 102},   {"room", 108},          {"score", 113},
        {"instance_count", 124}, {"room_speed", 129},      {"background_x", 138},  {"view_enabled", 150},
        {"view_camera", 168},   {"mouse_x", 169},          {"cursor_sprite", 177}, {"error_last", 200},
        {"application_surface", 201}, {"os_type", 202},    {"browser_height", 207},
    };
    for (const auto& [name, id] : ids)
        EXPECT_EQ(BuiltinVariable_Find(name), id) << name;
}

TEST_F(GlobalVariablesTest, InitAgainGivesTheSameIds)
{
    const int32_t count = BuiltinVariable_Count();
    // The fixture has already run this once, so this is the second call. It must not append a
    // second set of rows: the count stays the same and names still resolve to their first ids.
    BuiltinVariables_Init();
    EXPECT_EQ(BuiltinVariable_Count(), count);
    EXPECT_EQ(BuiltinVariable_Find("argument_relative"), 84);
}

// The two spellings are separate rows with separate ids. Equal function pointers make them act on
// the same state, so a value written under one name is read under the other.
TEST_F(GlobalVariablesTest, BothSpellingsOfTheBackgroundColourShareGetterAndSetter)
{
    const BuiltinVariable* color = BuiltinVariable_Row(Id("background_color"));
    const BuiltinVariable* colour = BuiltinVariable_Row(Id("background_colour"));
    EXPECT_EQ(color->getter, colour->getter);
    EXPECT_EQ(color->setter, colour->setter);
    const BuiltinVariable* show = BuiltinVariable_Row(Id("background_showcolor"));
    const BuiltinVariable* showu = BuiltinVariable_Row(Id("background_showcolour"));
    EXPECT_EQ(show->getter, showu->getter);
    EXPECT_EQ(show->setter, showu->setter);
}

TEST_F(GlobalVariablesTest, ReadOnlyRowsRefuseWritesAndKeepTheirValue)
{
    // A value different from the 5 written below, so a write that got through to game_id would
    // show in the final read.
    GameState_Get().gameId = 77;
    for (const char* name : {"game_id", "fps", "argument_count", "room_first", "instance_count", "os_type"}) {
        Held value(5.0);
        // Calls the setter path directly and expects failure; the value is released by Held when
        // the loop step ends.
        EXPECT_FALSE(Variable_SetById(nullptr, Id(name), kNoIndex, &value.v)) << name;
    }
    EXPECT_EQ(Read("game_id"), 77.0);
}

// One write and the number a read must give afterwards. The flag tests further down use it as
// well, with 0 or 1 as the result.
struct IntegerCase {
    const char* row;
    double written;
    double readBack;
};

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Input that does not
// fit, such as 1e10 or NaN, gives INT32_MIN. The health row is the contrast: it holds a real, so
// 2.5 and -0.25 come back unrounded.
TEST_F(GlobalVariablesTest, IntegerRowsStoreTheNearestIntegerWithHalvesToEven)
{
    const IntegerCase cases[] = {
        {"score", 2.5, 2},           {"score", 3.5, 4},        {"score", -2.5, -2},
        {"score", 2.4999, 2},        {"score", -7.6, -8},      {"score", 1e10, INT32_MIN},
        {"score", NAN, INT32_MIN},   {"cursor_sprite", 0.5, 0}, {"cursor_sprite", 1.5, 2},
        {"lives", 4.5, 4},           {"health", 2.5, 2.5},     {"health", -0.25, -0.25},
    };
    for (const IntegerCase& c : cases) {
        EXPECT_TRUE(Write(c.row, c.written)) << c.row << " := " << c.written;
        EXPECT_EQ(Read(c.row), c.readBack) << c.row << " := " << c.written;
    }
    // These look past the getter at the stored fields, which hold the last case written for their
    // row: NaN for score, 1.5 for cursor_sprite and -0.25 for health. The order of the cases above
    // therefore matters.
    EXPECT_EQ(GameState_Get().score, INT32_MIN);
    EXPECT_EQ(GameState_Get().cursorSprite, 2);
    EXPECT_EQ(GameState_Get().health, -0.25);
}

// The text is first read as the number 12.5 and then rounded like any other write, and the tie
// goes to the even 12.
TEST_F(GlobalVariablesTest, ScoreTakesStringsAsNumbers)
{
    EXPECT_TRUE(WriteText("score", "12.5"));
    EXPECT_EQ(GameState_Get().score, 12);
}

// A record of one event run, with lives and health copied during the run. The copies let the test
// tell whether the new value was stored before the event started.
struct PerformedEvent {
    int32_t type;
    int32_t number;
    int32_t livesSeen;
    double healthSeen;
};
// Filled by the event callbacks and cleared before the write under test.
std::vector<PerformedEvent> g_performed;

// Two writes to one row: the first sets the starting value, the second is the one whose event is
// checked.
struct FallCase {
    const char* row;
    double from;
    double to;
    int32_t expectedEvent;   // -1: none
};

// An event runs when the old value was above zero and the stored new value is zero or below. Lives
// are rounded first, so 1 to 0.4 stores 0 and runs event 6, while 1 to 0.6 stores 1 and runs
// nothing. Health is not rounded, so 10 to 0.25 stays above zero. A start at or below zero, as in
// 0 to -1, runs nothing again.
TEST_F(GlobalVariablesTest, FallingToZeroRunsTheOtherEventOnce)
{
    // One instance whose object has both events, recording what each run sees.
    event_test::EventWorld world;
    auto object = event_test::Object("object");
    // Lives run number 6 and health number 9. Both are bound on the same object, so an event run
    // for the wrong row is recorded as well and fails the check of the number.
    for (int32_t number : {6, 9})
        event_test::On(object, EventType::Other, number, world.Bind([number](CInstance*, CInstance*) {
            g_performed.push_back({EventType::Other, number, GameState_Get().lives, GameState_Get().health});
        }));
    ASSERT_TRUE(world.Load({object}));
    world.Make(0);
    const FallCase cases[] = {
        {"lives", 1, 0, 6},    {"lives", 0, -1, -1}, {"lives", 3, -2, 6}, {"lives", 2, 1, -1},
        {"lives", -1, 0, -1},  {"lives", 1, 0.4, 6}, {"lives", 1, 0.6, -1},
        {"health", 10, 0, 9},  {"health", 0, 5, -1}, {"health", 0.5, -0.5, 9}, {"health", 0, -3, -1},
        {"health", 10, 0.25, -1},
    };
    for (const FallCase& c : cases) {
        ASSERT_TRUE(Write(c.row, c.from));
        // Setting the starting value can itself be a fall. The case from 2 to 1 leaves lives at 1
        // and the next case starts by writing -1, which runs event 6. Clearing only after that
        // write keeps such a run out of the count.
        g_performed.clear();
        ASSERT_TRUE(Write(c.row, c.to));
        const std::string what = std::string(c.row) + " " + std::to_string(c.from) + " -> " + std::to_string(c.to);
        if (c.expectedEvent < 0) {
            EXPECT_TRUE(g_performed.empty()) << what;
            continue;
        }
        // Exactly one run is required, and the assertion also guards the reads of element 0 below.
        ASSERT_EQ(g_performed.size(), 1u) << what;
        EXPECT_EQ(g_performed[0].type, 7) << what;
        EXPECT_EQ(g_performed[0].number, c.expectedEvent) << what;
        // The event sees the new value.
        if (c.expectedEvent == 6)
            EXPECT_EQ(g_performed[0].livesSeen, GameState_Get().lives) << what;
        else
            EXPECT_EQ(g_performed[0].healthSeen, c.to) << what;
    }
}

// At file level so that the capture-free lambdas given to TestConsoleSink_Install can reach it.
// The transition test and the working directory test share it, and both clear it first.
std::vector<std::string> g_consoleLines;

// The write succeeds, yet the value stays 0 and a message is printed. Two writes must give two
// messages, so the notice is not limited to the first time.
TEST_F(GlobalVariablesTest, TransitionKindStaysZeroAndEachWriteSaysSo)
{
    g_consoleLines.clear();
    TestConsoleSink_Install([](const char* text) { g_consoleLines.push_back(text); });
    EXPECT_TRUE(Write("transition_kind", 3));
    EXPECT_EQ(Read("transition_kind"), 0.0);
    EXPECT_TRUE(Write("transition_kind", 5));
    // Stops the recording before the checks, so the vector holds only what the two writes printed.
    TestConsoleSink_Install(nullptr);
    const std::string message =
        "BUG: Room transitions don't function well - setting to 0 - look at Variable_BuiltIn SV_TransitionKind() .\n";
    EXPECT_EQ(g_consoleLines, (std::vector<std::string>{message, message}));
    EXPECT_EQ(GameState_Get().transitionKind, 0);

    // The write of 9 is accepted as well, but the row goes on reading 0.
    EXPECT_TRUE(Write("transition_steps", 9));
    EXPECT_EQ(Read("transition_steps"), 0.0);
}

TEST_F(GlobalVariablesTest, ShowFlagsAreSetWhenAtLeastOneAndShowScoreMarksTheCaption)
{
    const IntegerCase cases[] = {
        {"show_lives", 0.7, 1}, {"show_lives", 0.4, 0}, {"show_lives", 0.5, 0}, {"show_lives", 1.5, 1},
        {"show_lives", -1, 0},  {"show_health", 2, 1},  {"show_score", 0, 0},   {"show_score", 1, 1},
    };
    for (const IntegerCase& c : cases) {
        ASSERT_TRUE(Write(c.row, c.written));
        EXPECT_EQ(Read(c.row), c.readBack) << c.row << " := " << c.written;
    }
    // The show_score writes in the loop may already have marked the caption, so the mark is
    // cleared before testing which rows set it. Writing 0 to show_score marks it too: hiding the
    // score also changes the caption.
    GameState_Get().captionChanged = 0;
    Write("show_lives", 1);
    Write("show_health", 0);
    EXPECT_EQ(GameState_Get().captionChanged, 0);
    Write("show_score", 0);
    EXPECT_EQ(GameState_Get().captionChanged, 1);
}

// Captions are passed by reference count and not copied, in both directions. The counts checked
// here would change if a getter or setter made its own copy or forgot to take its reference.
TEST_F(GlobalVariablesTest, CaptionsShareTheRunnersString)
{
    EXPECT_EQ(ReadText("caption_score"), "Score: '");
    EXPECT_EQ(ReadText("caption_lives"), "Lives: ");
    EXPECT_EQ(ReadText("caption_health"), "Health: ");
    {
        // The count of 2 is the game state's reference plus this one. The inner scope gives this
        // reference back before the row is written below.
        Held out;
        ASSERT_TRUE(Variable_GetById(nullptr, Id("caption_lives"), kNoIndex, &out.v));
        EXPECT_EQ(out->str, GameState_Get().captionLives);
        EXPECT_EQ(GameState_Get().captionLives->refCount, 2);
    }
    Held text("Points ");
    ASSERT_TRUE(Variable_SetById(nullptr, Id("caption_score"), kNoIndex, &text.v));
    EXPECT_EQ(GameState_Get().captionScore, text->str);
    // One reference belongs to the local value and one to the game state, so the caption outlives
    // the script value it came from.
    EXPECT_EQ(text->str->refCount, 2);
    EXPECT_EQ(ReadText("caption_score"), "Points ");

    // A value that is not a string has no string to share.
    EXPECT_TRUE(Write("caption_score", 4));
    // The write of 4 reported success but left the earlier caption in place. It is neither emptied
    // nor turned into the text of the number.
    EXPECT_EQ(GameState_Get().captionScore, text->str);
}

TEST_F(GlobalVariablesTest, FixedValues)
{
    // Read through Variable_GetById because the Read helper fails on any kind but a real, and
    // these rows give pointers, undefined and null. The one holder is reused, so each read has to
    // replace the kind left by the read before it.
    Held value;
    ASSERT_TRUE(Variable_GetById(nullptr, Id("pointer_invalid"), kNoIndex, &value.v));
    EXPECT_TRUE(value->Is(ValueKind::Pointer));
    EXPECT_EQ(value->i64, -1);
    ASSERT_TRUE(Variable_GetById(nullptr, Id("pointer_null"), kNoIndex, &value.v));
    EXPECT_TRUE(value->Is(ValueKind::Pointer));
    EXPECT_EQ(value->pointer, nullptr);
    ASSERT_TRUE(Variable_GetById(nullptr, Id("undefined"), kNoIndex, &value.v));
    EXPECT_TRUE(value->Is(ValueKind::Undefined));
    ASSERT_TRUE(Variable_GetById(nullptr, Id("null"), kNoIndex, &value.v));
    EXPECT_TRUE(value->Is(ValueKind::Null));
    EXPECT_EQ(Read("secure_mode"), 0.0);
    EXPECT_EQ(ReadText("game_guid"), "");
}

// Only the lowest bit of the flag counts, and inverted: 0x0E has other bits set but bit 0 clear
// and reads 1, while 0x0F reads 0.
TEST_F(GlobalVariablesTest, DebugModeIsTheClearBuildFlag)
{
    const std::pair<uint8_t, double> cases[] = {{0x00, 1}, {0x01, 0}, {0x0E, 1}, {0x0F, 0}};
    for (const auto& [flag, debug] : cases) {
        LoadState_Get().header.buildFlag = flag;
        EXPECT_EQ(Read("debug_mode"), debug) << int(flag);
    }
}

TEST_F(GlobalVariablesTest, GameStateRows)
{
    GameState_Get().gameId = 4242;
    GameState_Get().applicationSurface = 3;
    EXPECT_EQ(Read("game_id"), 4242.0);
    EXPECT_EQ(Read("application_surface"), 3.0);
    // With no surface the row gives the constant itself as a number, not undefined and not an
    // error.
    GameState_Get().applicationSurface = kNoApplicationSurface;
    EXPECT_EQ(Read("application_surface"), static_cast<double>(kNoApplicationSurface));
    LoadState_Get().header.displayName = "Gel Shape";
    LoadState_Get().header.gameName = "gelshape";
    struct FakeDirectories final : GameDirectoryService {
        std::string TempDirectory() override { return "/tmp/run/"; }
        std::string SaveIdPrefix() override { return "prefix/"; }
    } directories;
    // Taken before the service is replaced, so that the same one can be installed again at the
    // end.
    GameDirectoryService& wired = GameDirectories();
    GameDirectories.Install(nullptr);
    EXPECT_EQ(ReadText("game_save_id"), "");   // no file layer: no directories
    EXPECT_EQ(ReadText("temp_directory"), "");
    GameDirectories.Install(&directories);
    EXPECT_EQ(ReadText("game_display_name"), "Gel Shape");
    EXPECT_EQ(ReadText("game_project_name"), "gelshape");
    EXPECT_EQ(ReadText("game_save_id"), "prefix/");
    EXPECT_EQ(ReadText("temp_directory"), "/tmp/run/");
    // The fake is a local object, so it must be uninstalled before the test returns; otherwise
    // later reads would go through a dangling pointer.
    GameDirectories.Install(&wired);
}

TEST_F(GlobalVariablesTest, ErrorRows)
{
    EXPECT_EQ(Read("error_occurred"), 0.0);
    // The border lies at 0.5 and includes it: 0.5 sets the flag and 0.49 clears it. The show flags
    // differ here, since 0.5 clears them.
    const IntegerCase cases[] = {{"error_occurred", 0.5, 1}, {"error_occurred", 0.49, 0}, {"error_occurred", 7, 1},
                                 {"error_occurred", -1, 0}};
    for (const IntegerCase& c : cases) {
        ASSERT_TRUE(Write(c.row, c.written));
        EXPECT_EQ(Read(c.row), c.readBack) << c.written;
        EXPECT_EQ(Error_Occurred(), c.readBack == 1);
    }
    EXPECT_TRUE(WriteText("error_last", "it broke"));
    EXPECT_EQ(Error_LastText(), "it broke");
    EXPECT_EQ(ReadText("error_last"), "it broke");
    // A number is accepted without an error, but the earlier text stays.
    EXPECT_TRUE(Write("error_last", 3));
    EXPECT_EQ(Error_LastText(), "it broke");
}

// --- Arguments of the running script ---

class ArgumentRowsTest : public GlobalVariablesTest {
protected:
    // Runs again inside a test when BeginAnotherPass is called, because SetUp and TearDown are
    // virtual. Each new pass thus gets a new array holding 10 and "two", and a pointer to an
    // element taken before that call is no longer valid.
    void SetUp() override
    {
        GlobalVariablesTest::SetUp();
        // Exactly two arguments, on the heap, so that a write past them is caught.
        arguments = new ScriptValue[2];
        arguments[0] = ScriptValue::MakeReal(10);
        ScriptValue_InitString(arguments[1], "two");
        arguments[1].flags = 0;
        saved = RunningCall_Get().arguments;
        RunningCall_Get().arguments = {arguments, 2};
    }
    // The running call gets its former arguments back before the array is freed, so it does not
    // point at released memory. The elements are released by hand because they may hold strings or
    // arrays by then.
    void TearDown() override
    {
        RunningCall_Get().arguments = saved;
        arguments[0].Release();
        arguments[1].Release();
        delete[] arguments;
        GlobalVariablesTest::TearDown();
    }

    ScriptValue* arguments = nullptr;
    CurrentScriptArguments saved;
};

TEST_F(ArgumentRowsTest, ReadsOfProvidedArguments)
{
    EXPECT_EQ(Read("argument_count"), 2.0);
    EXPECT_EQ(Read("argument0"), 10.0);
    EXPECT_EQ(ReadText("argument1"), "two");
    EXPECT_EQ(Read("argument", 0), 10.0);
    EXPECT_EQ(ReadText("argument", 1), "two");
    EXPECT_EQ(arguments[1].str->refCount, 1);   // the reads' copies were released
    // An empty message means that no error was reported by any of the reads.
    EXPECT_EQ(TakeError(), "");
}

TEST_F(ArgumentRowsTest, NumberedArgumentBeyondTheCountReadsUndefined)
{
    for (const char* name : {"argument2", "argument3", "argument15"}) {
        // Starts as a real, so an undefined result can only come from the getter. Reading a
        // numbered argument that was not passed succeeds quietly, unlike reading argument[n] in
        // the next test.
        Held out(1.0);
        ASSERT_TRUE(Variable_GetById(nullptr, Id(name), kNoIndex, &out.v));
        EXPECT_TRUE(out->Is(ValueKind::Undefined)) << name;
    }
    EXPECT_EQ(TakeError(), "");
}

TEST_F(ArgumentRowsTest, IndexedArgumentBeyondTheCountIsFatal)
{
    // Index 2 is the first one past the two arguments. The negative index and the missing index
    // are errors here too, whereas a write with an index out of range goes to argument 0.
    for (int32_t index : {2, 3, -1, kNoIndex}) {
        BeginAnotherPass();   // a pass for each: the error ends the game
        Held out(1.0);
        Variable_GetById(nullptr, Id("argument"), index, &out.v);
        EXPECT_TRUE(out->Is(ValueKind::Undefined)) << index;
        // Starts with the opposite of the expected answer, so the check passes only if TakeError
        // finds the fatal headline in the report.
        bool fatal = false;
        EXPECT_EQ(TakeError(&fatal), "illegal access of argument, argument is not provided to script") << index;
        EXPECT_TRUE(fatal) << index;
    }
}

// Writes change the caller's array in place, so results are checked on the elements themselves.
// Index 16 is outside 0 to 15 and lands in argument 0, and writing argument0 at element 2 replaces
// the real 5 with an array whose element 2 is 4.
TEST_F(ArgumentRowsTest, WritesStoreIntoProvidedArguments)
{
    EXPECT_TRUE(WriteText("argument", "first", 0));
    EXPECT_EQ(ScriptValue_GetText(arguments[0]), std::string("first"));
    // An index outside 0 to 15 counts as 0.
    EXPECT_TRUE(Write("argument", 5, 16));
    EXPECT_EQ(arguments[0].real, 5.0);
    EXPECT_TRUE(Write("argument1", 8));
    EXPECT_EQ(arguments[1].real, 8.0);
    // A numbered argument written at an element becomes an array.
    EXPECT_TRUE(Write("argument0", 4, 2));
    ASSERT_TRUE(arguments[0].Is(ValueKind::Array));
    EXPECT_EQ(Read("argument0", 2), 4.0);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(ArgumentRowsTest, WritesBeyondTheProvidedArgumentsAreReportedAndRefused)
{
    // Index 15 is still in the range 0 to 15, so it is not turned into 0 but fails against the
    // count of 2. The numbered rows fail with an index and without one.
    const std::pair<const char*, int32_t> cases[] = {
        {"argument", 2}, {"argument", 15}, {"argument2", kNoIndex}, {"argument15", 0}};
    for (const auto& [name, index] : cases) {
        EXPECT_FALSE(Write(name, 99, index)) << name << " " << index;
        // Starts true because a refused write must report an error that does not end the game; the
        // same message is fatal for reads of argument[n]. That is also why no new pass is needed
        // between these cases.
        bool fatal = true;
        EXPECT_EQ(TakeError(&fatal), "illegal access of argument, argument is not provided to script") << name;
        EXPECT_FALSE(fatal) << name;
    }
    // A refused write must not have landed in a provided argument either.
    EXPECT_EQ(arguments[0].real, 10.0);
    EXPECT_EQ(ScriptValue_GetText(arguments[1]), std::string("two"));
}

TEST_F(ArgumentRowsTest, NoArgumentsAtAll)
{
    // Only the running call's view is emptied. The fixture still holds its own pointer and frees
    // the array at the end.
    RunningCall_Get().arguments = {nullptr, 0};
    EXPECT_EQ(Read("argument_count"), 0.0);
    EXPECT_FALSE(Write("argument0", 1));
    EXPECT_EQ(TakeError(), "illegal access of argument, argument is not provided to script");
}

TEST_F(GlobalVariablesTest, ArgumentRelativeReadsTheActionFlag)
{
    EXPECT_EQ(Read("argument_relative"), 0.0);
    ObjectsState_Get().actionRelative = 1;
    EXPECT_EQ(Read("argument_relative"), 1.0);
    ObjectsState_Get().actionRelative = 0;
}

// --- Input ---

TEST_F(GlobalVariablesTest, InputRowsReadAndWriteTheInputState)
{
    // Starts from empty input, and the same call at the end leaves no button, key or text behind
    // for later tests.
    IO_ClearAll();
    // No view is drawn and no device gives the window a size: the room position is the window's.
    IO_FrameInput().mouseX = 12;
    IO_FrameInput().mouseY = -3;
    IO_SetMouseButton(1, 0);
    IO_SetLastKey(65);
    EXPECT_EQ(Read("mouse_x"), 12.0);
    EXPECT_EQ(Read("mouse_y"), -3.0);
    EXPECT_EQ(Read("mouse_button"), 1.0);
    EXPECT_EQ(Read("keyboard_lastkey"), 65.0);

    // These rows round as score does: 1.5 gives 2, 37.2 gives 37 and -0.5 gives 0.
    Write("mouse_button", 1.5);
    Write("mouse_lastbutton", 2.5);
    Write("keyboard_key", 37.2);
    Write("keyboard_lastkey", -0.5);
    EXPECT_EQ(IO_GetMouseButton(0), 2);
    EXPECT_EQ(IO_GetLastMouseButton(0), 2);   // ties to even
    EXPECT_EQ(IO_GetKey(), 37);
    EXPECT_EQ(IO_GetLastKey(), 0);
    WriteText("keyboard_lastchar", "abc");
    EXPECT_EQ(IO_GetLastChar(), 'a');
    WriteText("keyboard_lastchar", "");   // changes nothing
    Write("keyboard_lastchar", 66);      // changes nothing
    EXPECT_EQ(IO_GetLastChar(), 'a');

    IO_SetKeyboardString("typed");
    EXPECT_EQ(ReadText("keyboard_string"), "typed");
    WriteText("keyboard_string", "hello");
    EXPECT_EQ(IO_GetKeyboardString(), "hello");
    Write("keyboard_string", 5);          // not a text: empties it
    EXPECT_EQ(IO_GetKeyboardString(), "");

    // The last character is kept as a 16-bit code and read as UTF-8 text. The codes cover one, two
    // and three bytes: 0xE9 needs two, 0x20AC needs three, and 0x7FF is the largest that still
    // fits in two.
    const std::pair<uint16_t, std::string> chars[] = {
        {'a', "a"}, {0xE9, "\xC3\xA9"}, {0x20AC, "\xE2\x82\xAC"}, {0x7FF, "\xDF\xBF"}};
    for (const auto& [code, text] : chars) {
        IO_FrameInput().lastChar = code;
        EXPECT_EQ(ReadText("keyboard_lastchar"), text) << code;
    }
    IO_ClearAll();
}

// --- Frame rate, time, events ---

TEST_F(GlobalVariablesTest, FrameRateRows)
{
    struct FakeMeasures final : FrameMeasureService {
        int32_t Fps() override { return 24; }
        float FpsReal() override { return 312.7f; }
        int64_t DeltaMicroseconds() override { return 0; }
    } measures;
    // With no measuring service installed both rows read 0 instead of failing.
    EXPECT_EQ(Read("fps"), 0.0);        // nothing counted
    EXPECT_EQ(Read("fps_real"), 0.0);   // nothing measured
    FrameMeasures.Install(&measures);
    EXPECT_EQ(Read("fps"), 24.0);
    // The expected value is the float widened to double. A plain 312.7 would differ in its last
    // digits and fail the exact comparison.
    EXPECT_EQ(Read("fps_real"), static_cast<double>(312.7f));
    // The fake lives on this test's stack, so it has to be removed before the test returns.
    FrameMeasures.Install(nullptr);
}

// The clock moves while the test runs, so the read is bracketed by two others, each divided by
// 1000 to turn microseconds into whole milliseconds. Comparing with a single reading would fail
// whenever a millisecond passed in between.
TEST_F(GlobalVariablesTest, CurrentTimeIsWholeMillisecondsOfTheRunnersClock)
{
    const int64_t before = Clock().Now() / 1000;
    const double read = Read("current_time");
    const int64_t after = Clock().Now() / 1000;
    EXPECT_EQ(read, std::floor(read));
    EXPECT_GE(read, static_cast<double>(before));
    EXPECT_LE(read, static_cast<double>(after));
}

TEST_F(GlobalVariablesTest, DateRowsReadTheBrokenDownTime)
{
    const bool savedLocal = DateState_Get().useLocalTime;
    // Two seconds before the end of a month, so that a shift to a zone east of UTC would change
    // the day and the month as well as the hour. Months count from 1, and Wednesday is 3.
    WallClockAt clock(1706745598);   // Wednesday 2024-01-31 23:59:58 UTC
    DateState_Get().useLocalTime = false;
    const std::pair<const char*, double> cases[] = {
        {"current_year", 2024}, {"current_month", 1},  {"current_day", 31},   {"current_weekday", 3},
        {"current_hour", 23},   {"current_minute", 59}, {"current_second", 58}};
    for (const auto& [name, value] : cases)
        EXPECT_EQ(Read(name), value) << name;
    DateState_Get().useLocalTime = savedLocal;
}

TEST_F(GlobalVariablesTest, DateRowsWithoutADateSettingReadTheLocalTime)
{
    const std::time_t now = std::time(nullptr);
    const std::tm local = *std::localtime(&now);
    const double year = Read("current_year");
    EXPECT_GE(year, local.tm_year + 1900.0);
    // The year may turn between the two readings of the real clock, so the next year is accepted
    // too. For the same reason the month is checked only for its range.
    EXPECT_LE(year, local.tm_year + 1901.0);
    const double month = Read("current_month");
    EXPECT_GE(month, 1.0);
    EXPECT_LE(month, 12.0);
}

// The date rows follow the date family's switch between local time and UTC.
TEST_F(GlobalVariablesTest, DateRowsFollowTheTimeZoneSwitch)
{
    // Copied into a string because setenv may invalidate the pointer that getenv returned. Whether
    // the variable was set at all is kept separately, since an empty value and an unset one are
    // restored differently.
    const std::string savedTz = getenv("TZ") != nullptr ? getenv("TZ") : "";
    const bool hadTz = getenv("TZ") != nullptr;
    const bool savedLocal = DateState_Get().useLocalTime;
    // In a POSIX zone text the offset is what is added to local time to get UTC, so -5:30 means
    // five and a half hours ahead: 12:00 UTC becomes 17:30 on the same day.
    setenv("TZ", "IST-5:30", 1);
    // Makes the C library read the changed variable; it is called again after the old value is put
    // back.
    tzset();
    WallClockAt clock(1456747200);   // 2016-02-29 12:00:00 UTC
    DateState_Get().useLocalTime = false;
    EXPECT_EQ(Read("current_hour"), 12.0);
    EXPECT_EQ(Read("current_minute"), 0.0);
    DateState_Get().useLocalTime = true;
    EXPECT_EQ(Read("current_hour"), 17.0);
    EXPECT_EQ(Read("current_minute"), 30.0);
    EXPECT_EQ(Read("current_day"), 29.0);
    DateState_Get().useLocalTime = savedLocal;
    if (hadTz) setenv("TZ", savedTz.c_str(), 1); else unsetenv("TZ");
    tzset();
}

TEST_F(GlobalVariablesTest, EventRowsReadTheEventBeingRun)
{
    // The whole context is saved and restored, as the fixture does not do it. The four numbers
    // differ, so a row that reads the wrong field fails.
    const ErrorContext saved = ErrorState_Get().context;
    ErrorState_Get().context.eventType = 7;
    ErrorState_Get().context.eventNumber = 10;
    ErrorState_Get().context.objectIndex = 42;
    ErrorState_Get().context.actionNumber = 3;
    EXPECT_EQ(Read("event_type"), 7.0);
    EXPECT_EQ(Read("event_number"), 10.0);
    EXPECT_EQ(Read("event_object"), 42.0);
    EXPECT_EQ(Read("event_action"), 3.0);
    ErrorState_Get().context = saved;
}

// --- Directories ---

TEST(WorkingDirectoryTest, DirectoryOfTheGameDataPath)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/games/gel/data.win", "/games/gel/"}, {"C:\\games\\gel\\data.win", "C:\\games\\gel\\"},
        {"a/b\\c.win", "a/"},                   {"data.win", ""},
        {"/data.win", ""},                      {"\\data.win", ""},
        {"", ""},                               {"games/", "games/"}};
    for (const auto& [path, directory] : cases)
        EXPECT_EQ(Variable_DirectoryOfGameData(path), directory) << path;
}

// Here the separator is dropped, unlike the directory of the game data. A program directly under
// the root gives an empty text, just like a bare name.
TEST(WorkingDirectoryTest, ProgramDirectoryHasNoTrailingSeparator)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/games/runner", "/usr/games"}, {"C:\\Games\\gel.exe", "C:\\Games"},
        {"runner", ""},                      {"/runner", ""}};
    for (const auto& [path, directory] : cases)
        EXPECT_EQ(Variable_ProgramDirectoryOf(path), directory) << path;
}

// The working directory is fixed once per process: the test runs alone in a re-executed child,
// where no container has been loaded before it.
TEST_F(GlobalVariablesTest, WorkingDirectoryIsFixedByTheFirstGameDataPath)
{
    // Runs in the child, whose result reaches the parent only as an exit code, so both conditions
    // are folded into one answer. The second path must change nothing and print nothing: exactly
    // three lines are expected, two rules of 73 signs around the directory.
    const auto fixedByTheFirst = [this] {
        g_consoleLines.clear();
        TestConsoleSink_Install([](const char* text) { g_consoleLines.push_back(text); });
        Variable_InitWorkingDirectory("/games/gel/data.win");
        Variable_InitWorkingDirectory("/elsewhere/other.win");
        TestConsoleSink_Install(nullptr);
        const std::string rule(73, '#');
        const std::vector<std::string> printed{rule + "\n", "####!!!!$$$$$$ pwd - /games/gel/\n", rule + "\n"};
        return ReadText("working_directory") == "/games/gel/" && g_consoleLines == printed;
    };
    // This style runs the test program anew for the child instead of continuing from a fork of the
    // current process, which would carry over a directory that was already fixed.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(fixedByTheFirst() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST_F(GlobalVariablesTest, ProgramDirectoryIsTheProgramsFolder)
{
    const std::string program = Platform_ExecutablePath();
    const std::string directory = ReadText("program_directory");
    // Must stop the test when it fails, because calling back() on an empty string is undefined.
    ASSERT_FALSE(directory.empty());
    EXPECT_NE(directory.back(), '/');
    // Compares one character more than the directory's length, so the directory has to end exactly
    // at a separator of the program path and not in the middle of a folder name.
    EXPECT_EQ(program.substr(0, directory.size() + 1), directory + "/");
}

// --- Service rows ---

// The running kernel's "major.minor" as major * 65536 + minor, read here from uname's text.
double KernelVersionNumber()
{
    utsname name{};
    if (uname(&name) != 0) return -1;
    int major = 0, minor = 0;
    if (std::sscanf(name.release, "%d.%d", &major, &minor) != 2) return -1;
    return major * 65536.0 + minor;
}

TEST_F(GlobalVariablesTest, ServiceRowsAnswerTheDesktopsFixedValuesAndTheKernelVersion)
{
    struct FakeDisplay final : DisplayService {
        int32_t BackBufferWidth() override { return 1280; }
        int32_t BackBufferHeight() override { return 720; }
        int32_t AntiAliasing() override { return 0; }
        void WindowToGame(int32_t&, int32_t&) override {}
    } display;
    // Supplies the window size: browser_width and browser_height answer the back buffer's 1280 and
    // 720, while the other rows do not depend on this fake. It is a local object and is
    // uninstalled before the test ends.
    Display.Install(&display);
    const std::pair<const char*, double> cases[] = {
        {"os_type", 0},           {"os_device", -1},      {"os_version", KernelVersionNumber()},
        {"os_browser", -1},       {"browser_width", 1280}, {"browser_height", 720}};
    for (const auto& [name, value] : cases)
        EXPECT_EQ(Read(name), value) << name;
    Display.Install(nullptr);
}

}  // namespace
