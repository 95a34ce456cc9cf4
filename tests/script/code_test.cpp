/*
 * Checks how a CCode finds its entry in a compiled or bytecode build, how code objects are listed
 * and tabled, what Code_Run does for different kinds, and how script frames appear in a runtime
 * error. Tests that need entries choose the build before they construct a CCode, because the
 * constructor does the lookup. The entries are plain functions with no context argument, so they
 * report through static members that the fixtures reset in SetUp. The trace tests replace the
 * process exit with a recorder that returns, which lets code after a fatal error go on running
 * inside the test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/core_pass.h"
#include "core/core_service_fakes.h"
#include "core/error_report.h"
#include "core/runner_options.h"
#include "core/runtime_error.h"
#include "core/script_trace.h"
#include "core/value_test_support.h"
#include "script/bytecode_entry_service.h"
#include "script/code.h"
#include "script/script_table.h"
#include "script/script_test_support.h"
#include "script/vm_buffer.h"

namespace {

using script_test::CodeBuildScope;
using value_test::Held;

// SetUp clears log and argumentCount but not self and other, so a test may read those two only
// after it has run an event. An argumentCount of -1 means that no script entry has run since
// SetUp.
struct Calls {
    static inline std::vector<std::string> log;
    static inline CInstance* self = nullptr;
    static inline CInstance* other = nullptr;
    static inline int32_t argumentCount = -1;
};

void EventEntry(CInstance* self, CInstance* other)
{
    Calls::log.push_back("event");
    Calls::self = self;
    Calls::other = other;
}

// The 5 is how a test sees that the entry wrote into the caller's own result.
void ScriptEntry(CInstance*, CInstance*, ScriptValue& result, int32_t argumentCount, ScriptValue**)
{
    Calls::log.push_back("script");
    Calls::argumentCount = argumentCount;
    result.SetReal(5);
}

// The vector is a function static, so its rows keep their addresses and tests can compare entry
// and name pointers. Row 0 fills only the event slot and row 1 only the script slot, so the index
// given to a CCode also picks the calling form.
const std::vector<CompiledEntry>& Entries()
{
    static const std::vector<CompiledEntry> entries = {
        {"ksl_Object_obj_a_Create_0", EventEntry, nullptr},
        {"ksl_Script_scr_b", nullptr, ScriptEntry},
    };
    return entries;
}

class CodeTest : public value_test::ValueTest {
protected:
    void SetUp() override
    {
        ValueTest::SetUp();
        Calls::log.clear();
        Calls::argumentCount = -1;
    }
    CodeBuildScope build;
};

TEST_F(CodeTest, NativeCodeObjectsNameTheirCompiledEntry)
{
    CodeBuildScope::UseCompiledEntries(Entries());
    struct Case {
        int32_t index;
        const CompiledEntry* entry;
    };
    // With two rows, 0 and 1 are the whole valid range and 2 is the first index past it. An index
    // outside the range still builds a usable object, with no entry and no name.
    const Case cases[] = {{0, &Entries()[0]}, {1, &Entries()[1]}, {2, nullptr}, {-1, nullptr}, {1000, nullptr}};
    for (const Case& c : cases) {
        CCode code(c.index, 0);
        EXPECT_EQ(code.index, c.index);
        EXPECT_EQ(code.compiledEntry, c.entry) << c.index;
        // This compares pointers, not text: the code object shares the entry's name, so the entry
        // table must outlive it.
        EXPECT_EQ(code.name, c.entry ? c.entry->name : nullptr) << c.index;
        EXPECT_EQ(code.bytecode, nullptr);
        EXPECT_STREQ(code.sourceText, "");
        EXPECT_EQ(code.kind, CodeKind::Ordinary);
        EXPECT_TRUE(code.constantValue.Is(ValueKind::Real));
        EXPECT_EQ(code.constantValue.real, 0.0);
    }
    // The second constructor argument chooses the kind: 1 gives Constructor, where the 0 used
    // above gives Ordinary.
    CCode constructor(0, 1);
    EXPECT_EQ(constructor.kind, CodeKind::Constructor);
}

TEST_F(CodeTest, CodeObjectsWithACodeIndexJoinTheListAndLeaveItWhenDeleted)
{
    CodeBuildScope::UseCompiledEntries(Entries());
    // Counts are checked relative to this one, so objects listed earlier do not matter.
    const int32_t before = Code_ListCount();
    CCode* a = new CCode(0, 0);
    CCode* none = new CCode(-1, 0);
    CCode* b = new CCode(1, 0);
    CCode* c = new CCode(0, 0);
    // Four objects were made but the one with index -1 is not listed, hence 3. New objects go in
    // at the head, so the list reads c, b, a.
    EXPECT_EQ(Code_ListCount(), before + 3);
    EXPECT_EQ(Code_ListHead(), c);
    EXPECT_EQ(c->next, b);
    EXPECT_EQ(b->next, a);

    delete b;   // from the middle
    EXPECT_EQ(c->next, a);
    delete none;   // was never listed: the count stays right
    EXPECT_EQ(Code_ListCount(), before + 2);
    delete c;   // the head
    EXPECT_EQ(Code_ListHead(), a);
    delete a;
    EXPECT_EQ(Code_ListCount(), before);
}

// Stands in for the bytecode loader. Describe answers true for whatever index it is given, so a
// refusal of an index out of range has to come from the entry count passed to UseBytecode. The
// three entries differ on purpose: 0 has a name, source text and positions, 1 has length 0, and 2
// has no name.
struct FakeBytecode {
    static inline uint8_t words[64] = {};
    static inline uint8_t positions[16] = {};
    static bool Describe(int32_t index, BytecodeEntryInfo& info)
    {
        info.name = index == 2 ? nullptr : (index == 0 ? "ksl_Script_a" : "ksl_Object_b_Step_0");
        info.bytecode = words + 8 * index;
        info.length = index == 1 ? 0 : 24;
        info.localsCount = 3 + index;
        info.argumentCount = 2;
        info.blockOffset = 8 * index;
        info.sourceText = index == 0 ? "return 1" : nullptr;
        info.positions = index == 0 ? positions : nullptr;
        // Counted in words: the 4 here becomes a position table size of 16 bytes in the code
        // object.
        info.positionWords = index == 0 ? 4 : 0;
        return true;
    }
};

void UseBytecode(int32_t entries, bool format15) { CodeBuildScope::UseBytecode(entries, format15, FakeBytecode::Describe); }

TEST_F(CodeTest, BytecodeCodeObjectsTakeTheirEntryFromTheLoader)
{
    for (bool format15 : {false, true}) {
        UseBytecode(3, format15);
        CCode code(0, 0);
        ASSERT_NE(code.bytecode, nullptr);
        EXPECT_EQ(code.bytecode->data, FakeBytecode::words);
        EXPECT_EQ(code.bytecode->size, 24);
        EXPECT_EQ(code.bytecode->localsCount, 3);
        EXPECT_EQ(code.bytecode->argumentCount, 2);
        EXPECT_STREQ(code.name, "ksl_Script_a");
        EXPECT_STREQ(code.sourceText, "return 1");
        EXPECT_STREQ(code.lineSourceText, "return 1");
        ASSERT_NE(code.positionTable, nullptr);
        EXPECT_EQ(code.positionTable->data, FakeBytecode::positions);
        EXPECT_EQ(code.positionTable->size, 16);
        EXPECT_EQ(code.compiledEntry, nullptr);

        CCode second(2, 0);
        EXPECT_EQ(second.name, nullptr);
        EXPECT_EQ(second.positionTable, nullptr);
        // Entry 2 is described with offset 8 * 2 = 16, 3 + 2 = 5 locals and 2 arguments. The code
        // object's own fields take these only in format 15 and stay 0 otherwise, while the
        // bytecode record checked above holds its counts in both formats.
        EXPECT_EQ(second.bytecodeOffset, format15 ? 16 : 0);
        EXPECT_EQ(second.localsCount, format15 ? 5 : 0);
        EXPECT_EQ(second.argumentCount, format15 ? 2 : 0);
    }
    // Three entries were announced, so 3 is the first index past the end.
    for (int32_t outside : {-1, 3, 40}) {
        CCode code(outside, 0);
        EXPECT_EQ(code.bytecode, nullptr) << outside;
        EXPECT_EQ(code.name, nullptr) << outside;
    }
}

#if defined(GS_SANITIZE)
// A build that carries bytecode with no entry source installed is a wiring mistake.
TEST_F(CodeTest, BytecodeCodeObjectsWithoutAnEntrySourceFailLoudly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The build fields are set by hand here because UseBytecode would need a Describe function.
    BytecodeEntries.Install(nullptr);
    Code_Build().bytecodePresent = true;
    Code_Build().bytecodeEntryCount = 1;
    EXPECT_DEATH({ CCode code(0, 0); }, "service not wired: BytecodeEntries::Describe");
}
#endif

TEST_F(CodeTest, CodeObjectTableAppendsNullWhereThereIsNoCode)
{
    Code_Build() = CodeBuild{};   // neither bytecode nor compiled entries; no entry count to start from
    // The result is the position of the new slot, and a slot is taken even when there is no code
    // for it. Callers can therefore rely on positions matching the order of the calls.
    EXPECT_EQ(Code_AddCodeObject(0, 0), 0);
    EXPECT_EQ(Code_AddCodeObject(5, 0), 1);
    EXPECT_EQ(Code_GetCodeObject(0), nullptr);
    EXPECT_EQ(Code_GetCodeObject(1), nullptr);
    // The table has to be empty again, or the positions checked below would not start at 0.
    Code_DeleteCodeObjects();

    CodeBuildScope::UseCompiledEntries(Entries());
    std::vector<int32_t> indices;
    // Every third slot gets -1 and so stays null; the others alternate between the two entries.
    // Slot 7 has 7 % 3 = 1 and 7 % 2 = 1, so it holds the script entry, and it alone is made a
    // constructor.
    for (int i = 0; i < 40; ++i)
        indices.push_back(Code_AddCodeObject(i % 3 == 2 ? -1 : i % 2, i == 7 ? 1 : 0));
    // Null slots count too.
    EXPECT_EQ(Code_CodeObjectCount(), 40);
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(indices[i], i);
        CCode* code = Code_GetCodeObject(i);
        if (i % 3 == 2) {
            EXPECT_EQ(code, nullptr) << i;
            continue;
        }
        ASSERT_NE(code, nullptr) << i;
        EXPECT_EQ(code->index, i % 2);
        EXPECT_EQ(code->kind, i == 7 ? CodeKind::Constructor : CodeKind::Ordinary);
    }
    for (int32_t outside : {-1, 40, INT32_MIN})
        EXPECT_EQ(Code_GetCodeObject(outside), nullptr) << outside;
}

TEST_F(CodeTest, RunCallsTheCompiledEntryOfTheCodeObject)
{
    CodeBuildScope::UseCompiledEntries(Entries());
    // Made-up addresses will do, since the entries store these pointers and never read through
    // them.
    auto* self = reinterpret_cast<CInstance*>(0x10);
    auto* other = reinterpret_cast<CInstance*>(0x20);
    CCode event(0, 0);
    CCode script(1, 0);
    Held result;
    // Set beforehand so that the clearing done by the run can be seen.
    VM_SetErrorPending(true);
    EXPECT_TRUE(Code_Run(self, other, &event, &*result, 0));
    EXPECT_FALSE(VM_ErrorPending()) << "each run starts with no error pending";
    EXPECT_EQ(Calls::self, self);
    EXPECT_EQ(Calls::other, other);
    EXPECT_TRUE(Code_Run(self, other, &script, &*result, 0));
    EXPECT_EQ(Calls::argumentCount, 0);
    EXPECT_EQ(result->real, 5.0);
    // The entry writes through a reference, so Code_Run has to supply a value of its own when the
    // caller passes null.
    EXPECT_TRUE(Code_Run(self, other, &script, nullptr, 0)) << "a script entry needs no caller's result";
    const std::vector<std::string> expected = {"event", "script", "script"};
    EXPECT_EQ(Calls::log, expected);

    // Kinds other than 1 and 2 run no code; nor does a missing object.
    for (int32_t kind : {0, -1, 4}) {
        event.kind = kind;
        EXPECT_TRUE(Code_Run(self, other, &event, &*result, 0));
    }
    EXPECT_TRUE(Code_Run(self, other, nullptr, &*result, 0));
    EXPECT_EQ(Calls::log.size(), 3u);
}

// With newExecution off, both calls return before the entry and before the pending error is
// cleared. A true answer is therefore no proof that code ran.
TEST_F(CodeTest, OldExecutionRunsNothingAndStillAnswersTrue)
{
    CodeBuildScope::UseCompiledEntries(Entries());
    g_RunnerOptions.newExecution = false;
    CCode event(0, 0);
    VM_SetErrorPending(true);
    EXPECT_TRUE(Code_Run(nullptr, nullptr, &event, nullptr, 0));
    EXPECT_TRUE(Code_RunChecked(nullptr, nullptr, &event, nullptr, 0));
    EXPECT_TRUE(Calls::log.empty());
    EXPECT_TRUE(VM_ErrorPending()) << "nothing ran, so nothing was cleared";
}

TEST_F(CodeTest, AConstantCodeObjectCopiesItsValueIntoTheResult)
{
    // The inner block destroys the constant and the result before the count is compared, so a
    // reference left over by either run would show up as a block still in use.
    const uint64_t blocksBefore = value_test::BlocksInUse();
    {
        CCode constant(-1, 0);
        constant.kind = CodeKind::Constant;
        ScriptValue_InitString(constant.constantValue, "constant text");
        constant.constantValue.flags = 0;
        CountedString* record = constant.constantValue.str;

        // Starts out owning another string, which the first run must release when it overwrites
        // it.
        Held result("earlier");
        Code_Run(nullptr, nullptr, &constant, &*result, 0);
        // The second run replaces a reference to the same record: one count is dropped and one
        // taken, so the total stays at 2 instead of growing to 3.
        Code_Run(nullptr, nullptr, &constant, &*result, 0);
        ASSERT_TRUE(result->Is(ValueKind::String));
        EXPECT_EQ(result->str, record);
        EXPECT_EQ(record->refCount, 2) << "the constant's own count and the result's one";
        EXPECT_TRUE(Code_Run(nullptr, nullptr, &constant, nullptr, 0));
    }
    EXPECT_EQ(value_test::BlocksInUse(), blocksBefore) << "no record leaked";
}

// ---- the script call stack in runtime errors ----

struct Reports {
    static inline std::vector<std::string> texts;
    // Good only for a null check afterwards, as the frames live on the stack of the scripts that
    // were running.
    static inline std::vector<const ScriptTraceFrame*> headsAtError;
    static inline bool ended = false;   // the process-exit stand-in ran in this pass
};

// The line is set to 7 before the error and to 8 after it, so a report that says 7 shows the line
// was read at the moment of the error.
void ScriptThatFails(CInstance*, CInstance*, ScriptValue&, int32_t, ScriptValue**)
{
    ScriptTraceScope trace("ksl_Script_scr_fail");
    trace.SetLine(7);
    VM_Error("boom");
    trace.SetLine(8);   // in a game launched with "-exit" the error returns here
}

// Leaves by an exception, so its frame can be unlinked only by the scope's destructor during
// unwinding.
void ScriptThatThrows(CInstance*, CInstance*, ScriptValue&, int32_t, ScriptValue**)
{
    ScriptTraceScope trace("ksl_Script_scr_throw");
    throw std::runtime_error("native fault");
}

void StepEvent(CInstance* self, CInstance* other)
{
    ScriptTraceScope trace("ksl_Object_obj_a_Step_0");
    trace.SetLine(4);
    Held result;
    Script_Run(0, self, other, 0, &*result, nullptr);
    trace.SetLine(5);
    Script_Run(1, self, other, 0, &*result, nullptr);
}

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CorePass_Begin();
        savedOptions = g_RunnerOptions;
        g_RunnerOptions = RunnerOptions{};
        g_RunnerOptions.headless = true;
        Reports::texts.clear();
        Reports::headsAtError.clear();
        TestErrorHost_Install();
        Reports::ended = false;
        // This exit returns to its caller, unlike a real one. Each text is the exit code, a colon
        // and the error text, for example "1:" followed by the report.
        TestProcessExit_Install([](int code) {
            // In the program the process ends here: a second end in the same pass is a fault, which
            // the test sees as a text of its own (the report of such an error is never made).
            Reports::texts.push_back(std::to_string(code) + ":" +
                                     (Reports::ended ? "(the process had already ended)" : Error_LastText()));
            Reports::headsAtError.push_back(RunningCall_Get().traceHead);
            Reports::ended = true;
        });

        // Static because code objects point into this table after SetUp has returned.
        static const std::vector<CompiledEntry> entries = {
            {"ksl_Object_obj_a_Step_0", StepEvent, nullptr},
            {"ksl_Script_scr_fail", nullptr, ScriptThatFails},
            {"ksl_Script_scr_throw", nullptr, ScriptThatThrows},
        };
        CodeBuildScope::UseCompiledEntries(entries);
        // Script numbers and entry rows differ by one: script 0 runs row 1 and script 1 runs row
        // 2, since row 0 is the event.
        image = script_test::MakeScriptChunk({{true, "scr_fail", 1, ""}, {true, "scr_throw", 2, ""}});
        ASSERT_TRUE(Script_Load(image.Span(), image.payloadOffset, image.payloadSize));
        ASSERT_TRUE(Script_Prepare(nullptr, 0, nullptr));
    }
    void TearDown() override
    {
        // Clears the shared head so that a test which failed midway cannot leave the next one a
        // pointer to a dead stack frame.
        RunningCall_Get().traceHead = nullptr;
        TestProcessExit_Install(nullptr);
        TestErrorHost_Remove();
        g_RunnerOptions = savedOptions;
        CorePass_End();
    }
    CodeBuildScope build;
    script_test::GameDataImage image;
    RunnerOptions savedOptions;
};

TEST_F(TraceTest, AnErrorInAScriptCalledFromAnEventListsBothFramesInnermostFirst)
{
    CCode step(0, 0);
    // The exception is the "native fault" of the second script, not the fatal error, which was
    // recorded and returned from.
    EXPECT_THROW(Code_Run(nullptr, nullptr, &step, nullptr, 0), std::runtime_error);
    EXPECT_EQ(RunningCall_Get().traceHead, nullptr) << "every frame was popped on the way out of the exception";

    ASSERT_EQ(Reports::texts.size(), 1u);
    const std::string& report = Reports::texts[0];
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // report begins with "1:".
    EXPECT_EQ(report.rfind("1:", 0), 0u) << "a fatal error ends the process with exit code 1";
    EXPECT_NE(report.find("\n\n\nboom\n"), std::string::npos) << report;
    const std::string stack = std::string(92, '-') + "\n" +
                              "called from - ksl_Script_scr_fail (line 7)\n"
                              "called from - ksl_Object_obj_a_Step_0 (line 4)\n";
    // Compares the tail of the report, so nothing may follow the call stack.
    EXPECT_EQ(report.substr(report.size() - stack.size()), stack) << report;
    EXPECT_NE(Reports::headsAtError[0], nullptr);
}

TEST_F(TraceTest, TheHeadIsBackAfterEveryWayOut)
{
    ScriptTraceScope outer("ksl_Object_obj_b_Alarm_0");
    const ScriptTraceFrame* outerFrame = RunningCall_Get().traceHead;
    Held result;

    // Returned from an error (a game that goes back to its launcher ends at the next room change).
    EXPECT_TRUE(Script_Run(0, nullptr, nullptr, 0, &*result, nullptr));
    EXPECT_EQ(RunningCall_Get().traceHead, outerFrame);
    // Left by a native exception.
    EXPECT_THROW(Script_Run(1, nullptr, nullptr, 0, &*result, nullptr), std::runtime_error);
    EXPECT_EQ(RunningCall_Get().traceHead, outerFrame);
    // A bad index runs nothing.
    EXPECT_FALSE(Script_Run(9, nullptr, nullptr, 0, &*result, nullptr));
    EXPECT_EQ(RunningCall_Get().traceHead, outerFrame);
    // Only the fatal error makes a report; the native exception and the bad index add none.
    ASSERT_EQ(Reports::texts.size(), 1u);
    EXPECT_NE(Reports::texts[0].find("called from - ksl_Script_scr_fail (line 7)\n"
                                     "called from - ksl_Object_obj_b_Alarm_0 (line 0)\n"),
              std::string::npos);
}

TEST_F(TraceTest, AFatalErrorEndsTheProcessWithExitCodeOne)
{
    // The statement below runs in a child process, so removing the recorded exit there lets the
    // real one happen and leaves this process's recorder in place.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CCode step(0, 0);
    EXPECT_EXIT(
        {
            TestProcessExit_Install(nullptr);
            Code_Run(nullptr, nullptr, &step, nullptr, 0);
        },
        ::testing::ExitedWithCode(1), "");
}

}  // namespace
