/*
 * Drives the error path from report to dialog and checks the text it builds, where that text goes
 * and whether the game ends. The fixture installs recording versions of the host, debugger, window
 * and dialog services, which share the static fields of Recorder: a test sets the answers there,
 * raises an error, then reads what was recorded. Options and records are put back for each test,
 * so the order of the tests does not matter. The layout of the dialog text and the script trace
 * scope are tested at the end without the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/console.h"
#include "core/core_pass.h"
#include "core/debugger_link_service.h"
#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/runner_options.h"
#include "core/script_trace.h"
#include "core/window_mode_service.h"
#include "platform/scripted_desktop.h"

namespace {

// The rules of a runtime report: hashes stand above and below the headline, dashes above the call
// stack.
const std::string kHashes(92, '#');
const std::string kDashes(92, '-');
// Put before the text shown in the dialog or sent to the debugger. The last error text and the
// console line go without it.
const std::string kDialogHead = "\r\n" + std::string(43, '_') + "\r\n";

// What the error path did through the services it reaches, and how those answer.
struct Recorder {
    // The fields are static because several service objects write to them. The dialog vectors run
    // in parallel: entry 0 of each, and of consoleLinesDuringDialog, belongs to the same box.
    static inline std::vector<std::string> dialogTexts;
    static inline std::vector<bool> dialogCanIgnore;
    static inline std::vector<std::string> formTextsDuringDialog;
    static inline bool dialogAnswer = false;   // Abort, else Ignore
    static inline std::vector<int32_t> roomChanges;
    static inline int quits = 0;
    static inline int inputClears = 0;
    static inline int fullScreenLeaves = 0;
    static inline std::vector<std::string> consoleLines;
    static inline std::vector<size_t> consoleLinesDuringDialog;   // how many had been printed
    static inline std::vector<std::string> debuggerTexts;
    static inline RunningCodePosition code;
    static inline bool codeRunning = false;
    static inline bool namesKnown = false;
    static inline bool everyErrorAborts = false;
    static inline bool debuggerConnected = false;
    static inline bool debuggerOwnsErrorOutput = false;
    static inline int hostQuestions = 0;   // names and code positions asked of the error host

    // Static fields outlive a test, so a field added above must be reset here too or it leaks into
    // the next test. Some tests also call this halfway, to see only what later errors do.
    static void Reset()
    {
        dialogTexts.clear();
        dialogCanIgnore.clear();
        formTextsDuringDialog.clear();
        dialogAnswer = false;
        roomChanges.clear();
        quits = inputClears = fullScreenLeaves = 0;
        consoleLines.clear();
        consoleLinesDuringDialog.clear();
        debuggerTexts.clear();
        code = RunningCodePosition{};
        codeRunning = false;
        namesKnown = false;
        everyErrorAborts = false;
        debuggerConnected = false;
        debuggerOwnsErrorOutput = false;
        hostQuestions = 0;
    }
};

// Names as the event dispatch and the object table give them, once UseNames() is called.
class RecordingHost final : public ErrorHostService {
public:
    // The question is counted before the answer is chosen, so even an "<undefined>" leaves a
    // trace. The blank in front of "Step" is part of the name, which is why the expected reports
    // have two blanks after "of".
    std::string EventName(int32_t type, int32_t number) override
    {
        ++Recorder::hostQuestions;
        if (!Recorder::namesKnown) return "<undefined>";
        return type == 3 ? " Step Event" + std::to_string(number) : std::string("<Unknown Event>");
    }
    // Object 5 is the one object with a name; other indexes answer "<undefined>" even with names
    // turned on.
    std::string ObjectName(int32_t index) override
    {
        ++Recorder::hostQuestions;
        return Recorder::namesKnown && index == 5 ? std::string("obj_wall") : std::string("<undefined>");
    }
    std::string TimelineName(int32_t index) override
    {
        ++Recorder::hostQuestions;
        return Recorder::namesKnown && index == 2 ? std::string("timeline_colorTrail") : std::string("<undefined>");
    }
    // The position is filled in even when the answer is false, so the caller has to go by the
    // returned value.
    bool RunningCode(RunningCodePosition& position) override
    {
        ++Recorder::hostQuestions;
        position = Recorder::code;
        return Recorder::codeRunning;
    }
    void ClearInput() override { ++Recorder::inputClears; }
    void SetPendingRoomChange(int32_t change) override { Recorder::roomChanges.push_back(change); }
    void PostQuit() override { ++Recorder::quits; }
    bool EveryErrorAborts() override { return Recorder::everyErrorAborts; }
};

// ConsoleLine records whether or not Connected() is true, so the tests can read the console
// without a connected debugger.
class RecordingDebugger final : public DebuggerLinkService {
public:
    bool Connected() override { return Recorder::debuggerConnected; }
    void ShowError(const char* text) override { Recorder::debuggerTexts.emplace_back(text); }
    bool OwnsErrorOutput() override { return Recorder::debuggerOwnsErrorOutput; }
    // The console lines reach the test through the debugger's copy.
    void ConsoleLine(const char* text) override { Recorder::consoleLines.emplace_back(text); }
};

class RecordingWindow final : public WindowModeService {
public:
    void LeaveFullScreen() override { ++Recorder::fullScreenLeaves; }
};

// Answers at once from the recorder instead of waiting for a player, and notes what the rest of
// the error path had done by then.
class RecordingDialog final : public ErrorDialogDesktop {
public:
    ErrorDialogButton ShowBox(const std::string& text, bool canIgnore) override
    {
        Recorder::dialogTexts.push_back(text);
        Recorder::dialogCanIgnore.push_back(canIgnore);
        // Read while the box is up, because the text pointer is null again afterwards. The text is
        // copied for the same reason.
        const ErrorFormData& form = Error_FormData();
        Recorder::formTextsDuringDialog.emplace_back(form.text ? form.text : "<null>");
        Recorder::consoleLinesDuringDialog.push_back(Recorder::consoleLines.size());
        // The flag reaches the dialog in two ways, as an argument and in the form data, and both
        // must agree.
        EXPECT_EQ(form.canIgnore, canIgnore);
        return Recorder::dialogAnswer ? ErrorDialogButton::Abort : ErrorDialogButton::Ignore;
    }
    void SetClipboard(const std::string&) override {}
};

// Each test gets a fresh pass, default options, an empty recorder and its own services. Standard
// output is captured, so the error lines do not mix with the test results.
class ErrorReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CorePass_Begin();
        savedOptions = g_RunnerOptions;
        g_RunnerOptions = RunnerOptions{};
        Recorder::Reset();
        ErrorHosts.Install(&host);
        DebuggerLinks.Install(&debugger);
        WindowModes.Install(&window);
        ErrorDesktop.Install(&dialog);
        // A dialog is shown only when the runner is not headless; tests of the headless behaviour
        // turn this on again.
        g_RunnerOptions.headless = false;
        ::testing::internal::CaptureStdout();
    }
    // Ends the capture begun in SetUp, then takes the services out before the fixture's members
    // are destroyed, so no registry keeps a pointer to a dead object. The options go back to what
    // they were before the test.
    void TearDown() override
    {
        ::testing::internal::GetCapturedStdout();
        ErrorDesktop.Install(nullptr);
        WindowModes.Install(nullptr);
        DebuggerLinks.Install(nullptr);
        ErrorHosts.Install(nullptr);
        g_RunnerOptions = savedOptions;
        CorePass_End();
    }

    // Names are off after a reset, so a test that does not call this gets "<undefined>" in its
    // headline.
    static void UseNames() { Recorder::namesKnown = true; }

    RunnerOptions savedOptions;
    VideoDriver display{"x11"};   // a display as far as the dialog can tell
    RecordingHost host;
    RecordingDebugger debugger;
    RecordingWindow window;
    RecordingDialog dialog;
};

TEST_F(ErrorReportTest, ReportListsFramesInnermostFirstBetweenTheRules)
{
    UseNames();
    // Event type 3, event number 0, object 5 and action 1. Actions count from zero here and from
    // one in the report, hence "action number 2".
    ErrorState_Get().context = ErrorContext{3, 0, 5, 1};
    ScriptTraceScope event("ksl_Object_obj_wall_Step_0");
    event.SetLine(4);
    {
        ScriptTraceScope script("ksl_Script_player_death");
        script.SetLine(13);
        // A frame linked by hand on top of the script's. Line -1 means no line is known, and the
        // report then leaves out the "(line ...)" part.
        ScriptTraceFrame builtin{RunningCall_Get().traceHead, "instance_create", -1};
        RunningCall_Get().traceHead = &builtin;
        Error_ReportRuntime("something failed", true);
        // The frame is a local variable, so it must be off the list before the block ends.
        ScriptTraceFrame_Unwind(&builtin);
    }
    const std::string expected = kHashes + "\n" +
                                 "FATAL ERROR in\naction number 2\nof  Step Event0\nfor object obj_wall:\n\n\nsomething failed\n" +
                                 kHashes + "\n" + kDashes + "\n" +
                                 "called from - instance_create\n"
                                 "called from - ksl_Script_player_death (line 13)\n"
                                 "called from - ksl_Object_obj_wall_Step_0 (line 4)\n";
    EXPECT_EQ(Error_LastText(), expected);
    ASSERT_EQ(Recorder::dialogTexts.size(), 1u);
    EXPECT_FALSE(Recorder::dialogCanIgnore[0]);   // fatal: no Ignore button
    // The console gets the whole report behind its prefix, with one more line break at the end.
    EXPECT_EQ(Recorder::consoleLines, std::vector<std::string>{"ERROR!!! :: " + expected + "\n"});
    // The script's scope has closed by now, so the event's frame is the head again.
    EXPECT_EQ(RunningCall_Get().traceHead, &event.Frame());
}

// Builds a chain of 2003 frames by hand. The three with 20000-character names are the outermost,
// so they come last in the report.
TEST_F(ErrorReportTest, ReportOfADeepCallStackKeepsEveryFrameInOrder)
{
    // Frames whose names reach the console's cut at 16,383 characters per line, and many short ones.
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) names.push_back(std::string(20000, char('x' + i)));
    for (int i = 0; i < 2000; ++i) names.push_back("ksl_Script_f" + std::to_string(i));
    // Sized once at the start: the frames point at each other, and a vector that grew would move
    // them and break the links.
    std::vector<ScriptTraceFrame> frames(names.size());
    ScriptTraceFrame* const outer = RunningCall_Get().traceHead;
    for (size_t i = 0; i < names.size(); ++i) {
        frames[i] = ScriptTraceFrame{i == 0 ? outer : &frames[i - 1], names[i].c_str(), int32_t(i % 3) - 1};
    }
    RunningCall_Get().traceHead = &frames.back();
    Error_ReportRuntime("deep", false);
    // Puts the old head back before the vector of frames is destroyed.
    RunningCall_Get().traceHead = outer;

    std::string stack = kDashes + "\n";
    // Goes from the last frame to the first, as the report does. The test comes before the
    // decrement, so index 0 is still handled and the unsigned counter is not used after it wraps.
    for (size_t i = names.size(); i-- > 0;) {
        const int32_t line = int32_t(i % 3) - 1;
        const std::string frame = line < 0 ? "called from - " + names[i] + "\n"
                                           : "called from - " + names[i] + " (line " + std::to_string(line) + ")\n";
        // The cut also takes the closing line break, so a long frame runs straight into the next
        // one.
        stack += frame.substr(0, 16383);
    }
    const std::string& text = Error_LastText();
    ASSERT_GE(text.size(), stack.size());
    // Only the end is compared, as the headline stands before the stack.
    EXPECT_EQ(text.substr(text.size() - stack.size()), stack);
}

TEST_F(ErrorReportTest, NonFatalHeadlineAndIgnoredDialogLeaveTheGameRunning)
{
    UseNames();
    ErrorState_Get().context = ErrorContext{3, 1, 5, 0};
    Recorder::dialogAnswer = false;   // Ignore
    Error_ReportRuntime("Data structure with index does not exist.", false);
    // rfind with position 0 can match only at the start, so a result of 0 means that the text
    // begins with this headline.
    EXPECT_EQ(Error_LastText().rfind(kHashes + "\nERROR in\naction number 1\nof  Step Event1\nfor object obj_wall:\n\n\n"
                                     "Data structure with index does not exist.\n" +
                                     kHashes + "\n" + kDashes + "\n",
                                     0),
              0u);
    ASSERT_EQ(Recorder::dialogCanIgnore.size(), 1u);
    EXPECT_TRUE(Recorder::dialogCanIgnore[0]);
    EXPECT_TRUE(Error_Occurred());
    EXPECT_FALSE(ErrorState_Get().endedByError);
    EXPECT_TRUE(Recorder::roomChanges.empty());
    EXPECT_EQ(Recorder::quits, 0);
    // Input is cleared once even though the game goes on.
    EXPECT_EQ(Recorder::inputClears, 1);
}

// For a timeline the event number is printed as the time step and the object index selects the
// timeline. A shader error prints neither action nor object, says "FATAL ERROR" even when the
// error is not fatal, and ends its message with an extra line break. The last field of its context
// selects Vertex or Fragment.
TEST_F(ErrorReportTest, HeadlineFormsOfTimelinesShadersAndUnknownNames)
{
    UseNames();
    struct Case {
        ErrorContext context;
        bool fatal;
        std::string headline;
    };
    const std::vector<Case> cases = {
        {{kErrorEventTimelineMoment, 30, 2, 0}, true,
         "FATAL ERROR in\naction number 1\nat time step30\nof time line timeline_colorTrail:\n\n\nmsg"},
        {{kErrorEventTimelineMoment, 7, 99, 3}, false,
         "ERROR in\naction number 4\nat time step7\nof time line <undefined>:\n\n\nmsg"},
        {{kErrorEventShaderCompile, 0, 0, 0, "sh_glow", false}, false,
         "FATAL ERROR in Vertex Shader compilation\n\nShaderName: sh_glow\n\n\nmsg\n"},
        {{kErrorEventShaderCompile, 0, 0, 0, "sh_glow", true}, true,
         "FATAL ERROR in Fragment Shader compilation\n\nShaderName: sh_glow\n\n\nmsg\n"},
        {{42, 0, -3, 0}, false, "ERROR in\naction number 1\nof <Unknown Event>\nfor object <undefined>:\n\n\nmsg"},
    };
    for (const Case& c : cases) {
        CorePass_Begin();   // a pass for each report: a fatal one ends the game
        ErrorState_Get().context = c.context;
        Error_ReportRuntime("msg", c.fatal);
        // No script is being traced, so nothing follows the dashes.
        EXPECT_EQ(Error_LastText(), kHashes + "\n" + c.headline + "\n" + kHashes + "\n" + kDashes + "\n");
    }
}

// The null message leaves an empty line: three line breaks end the headline and a fourth ends the
// message.
TEST_F(ErrorReportTest, DefaultNamesAreUndefinedAndAMissingMessageIsEmpty)
{
    ErrorState_Get().context = ErrorContext{0, 0, 1, 0};
    Error_ReportRuntime(nullptr, false);
    EXPECT_EQ(Error_LastText(), kHashes + "\nERROR in\naction number 1\nof <undefined>\nfor object <undefined>:\n\n\n\n" +
                                    kHashes + "\n" + kDashes + "\n");
}

TEST_F(ErrorReportTest, RunningCodePositionLineAndObjectEventNumber)
{
    UseNames();
    ErrorState_Get().context = ErrorContext{4, 152, 5, 0};
    Recorder::codeRunning = true;
    // The context says action 0, which would print as 1; the digits at the end of "Collision_152"
    // replace it.
    Recorder::code = RunningCodePosition{"ksl_Object_obj_wall_Collision_152", true, 21, "ksl_Object_obj_wall_Collision_152",
                                         "    x = y / 0;"};
    Error_ReportRuntime("boom", false);
    // The "#line" name of an object event gives the action number its trailing digits.
    EXPECT_EQ(Error_LastText(), kHashes + "\nERROR in\naction number 152\nof <Unknown Event>\nfor object obj_wall:\n\n\nboom\n" +
                                    " at ksl_Object_obj_wall_Collision_152 (line 21) -     x = y / 0;\n" + kHashes + "\n" +
                                    kDashes + "\n");

    ErrorVariables_Clear();
    ErrorState_Get().context = ErrorContext{4, 152, 5, 0};
    // The fourth field is empty, so there are no digits to take and the action number comes from
    // the context again.
    Recorder::code = RunningCodePosition{"ksl_Script_scr_x", true, 3, "", "a"};
    Error_ReportRuntime("boom", false);
    EXPECT_NE(Error_LastText().find("action number 1\n"), std::string::npos);
    EXPECT_NE(Error_LastText().find("\nboom\n at ksl_Script_scr_x (line 3) - a\n" + kHashes), std::string::npos);

    ErrorVariables_Clear();
    // With the flag false the report has neither line nor code text, and "at" starts without a
    // blank. The 6 of "Alarm_6" is not used as the action number either.
    Recorder::code = RunningCodePosition{"ksl_Script_scr_y", false, -1, "ksl_Object_obj_a_Alarm_6", ""};
    Error_ReportRuntime("boom", false);
    EXPECT_NE(Error_LastText().find("action number 1\n"), std::string::npos);
    EXPECT_NE(Error_LastText().find("\nboom\nat ksl_Script_scr_y\n" + kHashes), std::string::npos);
}

// The limit covers the fixed words and the message together: they take 66 characters, so 32701 of
// the 40000 letters remain. The line break and the rules are added after the cut and stay whole.
TEST_F(ErrorReportTest, HeadlineIsCutAt32767Characters)
{
    const std::string longMessage(40000, 'm');
    Error_ReportRuntime(longMessage.c_str(), false);
    const std::string full =
        "ERROR in\naction number 1\nof <undefined>\nfor object <undefined>:\n\n\n" + longMessage;
    EXPECT_EQ(Error_LastText(), kHashes + "\n" + full.substr(0, 32767) + "\n" + kHashes + "\n" + kDashes + "\n");
}

// Error_Show takes finished text, so no rules or call stack are added. Only the dialog is skipped:
// full screen is still left, and a fatal error still asks for the room change and the quit.
TEST_F(ErrorReportTest, NoErrorsOptionSkipsTheDialogButStillRecordsPrintsAndEndsTheGame)
{
    g_RunnerOptions.showErrorDialogs = false;
    Error_Show("fatal text", true);
    EXPECT_TRUE(Recorder::dialogTexts.empty());
    EXPECT_EQ(Recorder::fullScreenLeaves, 1);
    EXPECT_EQ(Error_LastText(), "fatal text");
    EXPECT_TRUE(Error_Occurred());
    EXPECT_EQ(Recorder::consoleLines, std::vector<std::string>{"ERROR!!! :: fatal text\n"});
    EXPECT_TRUE(ErrorState_Get().endedByError);
    EXPECT_EQ(Recorder::roomChanges, std::vector<int32_t>{kRoomChangeAbort});
    EXPECT_EQ(Recorder::quits, 1);
}

TEST_F(ErrorReportTest, HeadlessShowsNoDialogAndDoesNotTouchTheScreen)
{
    g_RunnerOptions.headless = true;
    ::testing::internal::CaptureStderr();
    Error_Show("text", false);
    // Standard error gets the plain text without the dialog's head, followed by a line break.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "text\n");   // what the dialog would show
    EXPECT_TRUE(Recorder::dialogTexts.empty());
    EXPECT_EQ(Recorder::fullScreenLeaves, 0);
    EXPECT_EQ(Recorder::inputClears, 1);
    EXPECT_EQ(Error_LastText(), "text");
    EXPECT_FALSE(ErrorState_Get().endedByError);
}

// The error itself is not fatal, so it is the answer from the box that ends the game.
TEST_F(ErrorReportTest, AbortChosenInTheDialogEndsTheGame)
{
    Recorder::dialogAnswer = true;
    Error_Show("oops", false);
    ASSERT_EQ(Recorder::dialogCanIgnore.size(), 1u);
    EXPECT_TRUE(Recorder::dialogCanIgnore[0]);
    EXPECT_EQ(Recorder::dialogTexts[0], kDialogHead + "oops");
    // The form data and the argument of the box must carry the same laid-out text.
    EXPECT_EQ(Recorder::formTextsDuringDialog[0], kDialogHead + "oops");
    EXPECT_EQ(Error_FormData().text, nullptr);   // the laid-out text does not outlive the dialog
    EXPECT_TRUE(ErrorState_Get().endedByError);
    EXPECT_EQ(Recorder::roomChanges, std::vector<int32_t>{kRoomChangeAbort});
    EXPECT_EQ(Recorder::quits, 1);
}

// The console line (and with it the -output or -debugoutput file) has the error while its dialog
// waits: a player whose game stops on the dialog finds it in the log.
TEST_F(ErrorReportTest, TheConsoleLineIsWrittenBeforeTheDialogWaits)
{
    for (bool fatal : {true, false}) {
        Recorder::Reset();
        Error_Show("stuck", fatal);
        // One line had already been printed when the box opened, for fatal and other errors alike.
        ASSERT_EQ(Recorder::consoleLinesDuringDialog, std::vector<size_t>{1}) << fatal;
        EXPECT_EQ(Recorder::consoleLines, std::vector<std::string>{"ERROR!!! :: stuck\n"});
        // The fatal round leaves this set, and an error raised while it is set is ignored, so the
        // second round would record nothing.
        ErrorState_Get().endedByError = false;
    }
}

TEST_F(ErrorReportTest, ASecondErrorAfterAnAbortIsIgnoredCompletely)
{
    Error_Show("first", true);
    // Forgets what the first error did, so the checks below count only the later three.
    Recorder::Reset();
    Error_Show("second", false);
    Error_ReportRuntime("third", true);
    // Timeline reports ask the host for a different name, so this form is tried as well.
    ErrorState_Get().context.eventType = kErrorEventTimelineMoment;
    Error_ReportRuntime("fourth", false);
    // Nothing would show the reports, so none was built: the host was asked for no name or position.
    EXPECT_EQ(Recorder::hostQuestions, 0);
    EXPECT_TRUE(Recorder::dialogTexts.empty());
    EXPECT_TRUE(Recorder::consoleLines.empty());
    EXPECT_EQ(Recorder::inputClears, 0);
    EXPECT_TRUE(Recorder::roomChanges.empty());
    // The first error stays the one that scripts and logs can read; the ignored ones do not
    // replace it.
    EXPECT_EQ(Error_LastText(), "first");
}

// The recorder answers Ignore and the error is not fatal, yet the option alone ends the game.
TEST_F(ErrorReportTest, EveryErrorAbortsOptionRemovesIgnoreAndEndsTheGame)
{
    Recorder::everyErrorAborts = true;
    Recorder::dialogAnswer = false;   // the answer of a box without Ignore is not used
    Error_Show("minor", false);
    ASSERT_EQ(Recorder::dialogCanIgnore.size(), 1u);
    EXPECT_FALSE(Recorder::dialogCanIgnore[0]);
    EXPECT_TRUE(ErrorState_Get().endedByError);
    EXPECT_EQ(Recorder::roomChanges, std::vector<int32_t>{kRoomChangeAbort});
}

TEST_F(ErrorReportTest, ConnectedDebuggerTakesTheTextInsteadOfTheDialog)
{
    Recorder::debuggerConnected = true;
    Error_Show("a\tb", false);
    EXPECT_TRUE(Recorder::dialogTexts.empty());
    // The debugger receives the same layout as the dialog, with the head in front and the tab
    // turned into seven blanks.
    EXPECT_EQ(Recorder::debuggerTexts, std::vector<std::string>{kDialogHead + "a       b"});
    EXPECT_FALSE(ErrorState_Get().endedByError);
    // The laid-out text is released from the form data on this path too.
    EXPECT_EQ(Error_FormData().text, nullptr);
}

// Only the console line is dropped; the error is still recorded as the last one.
TEST_F(ErrorReportTest, DebuggerThatOwnsErrorOutputSuppressesTheConsoleLine)
{
    Recorder::debuggerOwnsErrorOutput = true;
    Error_Show("quiet", false);
    EXPECT_TRUE(Recorder::consoleLines.empty());
    EXPECT_EQ(Error_LastText(), "quiet");
    EXPECT_TRUE(Error_Occurred());
}

// The line on standard error takes the place of the dialog, so turning dialogs off silences it
// too.
TEST_F(ErrorReportTest, HeadlessWithErrorDialogsOffPrintsNothingOnStandardError)
{
    g_RunnerOptions.headless = true;
    g_RunnerOptions.showErrorDialogs = false;
    ::testing::internal::CaptureStderr();
    Error_Show("text", false);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Error_LastText(), "text");
}

TEST_F(ErrorReportTest, TheBoxShowsNothingWhenHeadless)
{
    g_RunnerOptions.headless = true;
    // The recorder would answer Abort, so the false below shows that the dialog was not asked.
    Recorder::dialogAnswer = true;
    EXPECT_FALSE(Error_ShowBox("text", false));
    EXPECT_TRUE(Recorder::dialogTexts.empty());
}

// Two line break characters in a row, in any mix of CR and LF, become one CR LF, and a single one
// does as well; three therefore make two breaks. A tab becomes seven blanks wherever it stands. In
// the last row the head takes 47 of the 455 characters, which leaves 408 blanks.
TEST(ErrorDialogLayoutTest, LineBreaksTabsAndCut)
{
    const std::string head = "\r\n" + std::string(43, '_') + "\r\n";
    struct Case {
        std::string text;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"", head},
        {"one line", head + "one line"},
        {"a\r\nb", head + "a\r\nb"},
        {"a\n\nb", head + "a\r\nb"},
        {"a\n\rb", head + "a\r\nb"},
        {"a\r\rb", head + "a\r\nb"},
        {"a\nb", head + "a\r\nb"},
        {"a\rb", head + "a\r\nb"},
        {"a\n\n\nb", head + "a\r\n\r\nb"},
        {"end\n", head + "end\r\n"},
        {"a\tb", head + "a       b"},
        // 100 tabs would give 700 blanks; the buffer holds 2 * 100 + 255 characters.
        {std::string(100, '\t'), (head + std::string(700, ' ')).substr(0, 455)},
    };
    for (const Case& c : cases) EXPECT_EQ(Error_FormatDialogText(c.text.c_str()), c.shown) << c.text;
    // A null text is laid out like an empty one.
    EXPECT_EQ(Error_FormatDialogText(nullptr), head);
}

// The scope must take its frame off when an exception leaves the function, or the head would point
// into a stack frame that is gone.
TEST(ScriptTraceTest, ScopeRestoresTheHeadOnEveryExitPath)
{
    // The later checks for a null head and a null previous frame hold only if no frame is left
    // over at the start.
    ASSERT_EQ(RunningCall_Get().traceHead, nullptr);
    auto throwing = [] {
        ScriptTraceScope scope("ksl_Script_thrower");
        EXPECT_EQ(RunningCall_Get().traceHead->name, std::string("ksl_Script_thrower"));
        // The line stays 0 until SetLine is called.
        EXPECT_EQ(RunningCall_Get().traceHead->line, 0);
        throw 1;
    };
    {
        ScriptTraceScope outer("ksl_Object_obj_a_Create_0");
        EXPECT_THROW(throwing(), int);
        // After the throw the outer frame is the head again, and it is the only one in the list.
        EXPECT_EQ(RunningCall_Get().traceHead, &outer.Frame());
        EXPECT_EQ(RunningCall_Get().traceHead->previous, nullptr);
    }
    EXPECT_EQ(RunningCall_Get().traceHead, nullptr);
}

}  // namespace
