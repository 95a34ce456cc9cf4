// A run of pushes of locals taken with the call of a built-in that runs no script code lends the
// call the locals' texts without their counts. Each such call must be the call its instructions
// make one by one, and the call of a built-in without the mark: what the built-in sees, its result,
// the error texts, every block given back (none twice), and the counts of what the built-in keeps.
// Such a run and call asks the built-in's quick form first, with the locals where they are, and a
// sum the call's result is added to and stored (s = s + f(m, k)) is made without pushes where both
// are reals: the same holds of it, against the built-in without a quick form, and the counts of a
// text the form hands out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "bytecode_vm_test_support.h"
#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/core_process.h"
#include "core/counted_array.h"
#include "core/current_builtin.h"
#include "core/error_report.h"
#include "core/runtime_error.h"
#include "core/script_object.h"
#include "core/value_elements.h"
#include "core/value_string.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/vm_dispatch.h"
#include "script/bytecode/vm_context.h"
#include "script/bytecode/vm_execute.h"
#include "script/builtin_call.h"
#include "script/profiler_service.h"

using namespace vm_test;

namespace {

constexpr size_t kFourArguments = 4;

// What the lender answers: r a real, t a text it makes, k keeps its first argument and then its
// last in place of it, e reads its first argument as a number (undefined: a fatal error), g reports
// a structure that is gone and goes on, v reports it and reads what a debugger would then, s stops
// the run.
char g_lenderAnswer = 'r';
std::string g_lenderLog;
ScriptValue g_lenderKept = ScriptValue::MakeUndefined();

std::string LentValueText(const ScriptValue& value)
{
    if (value.Is(ValueKind::Real))
        return "r" + std::to_string(value.real);
    if (value.Is(ValueKind::String))
        return std::string("s:") + (ScriptValue_GetText(value) ? ScriptValue_GetText(value) : "(null)");
    if (value.Is(ValueKind::Array))
        return "array";
    return "k" + std::to_string(value.Kind());
}

// What a debugger that stops the game at an error finds: the current arguments, whether every
// frame's locals are objects the collector knows, and the running frame's locals object.
std::string ShownRunText()
{
    std::string text = "arguments";
    const CurrentScriptArguments& arguments = RunningCall_Get().arguments;
    for (int32_t i = 0; i < arguments.count; ++i) text += " " + LentValueText(arguments.values[i]);
    const CoreProcess& process = CoreProcess_Get();
    text += process.waitingFrameLocals == nullptr && process.stackFrameLocals == 0 ? "; frames shown" : "; frames hidden";
    const VMContext* const context = Interpreter_Get().currentContext;
    const QMObjectBase* const locals = context != nullptr ? context->locals : nullptr;
    text += "; locals";
    if (locals == nullptr)
        return text + " none";
    for (uint32_t i = 0; i < locals->DenseLimit(); ++i) text += " " + LentValueText(locals->DenseSlots()[i]);
    return text;
}

void Lender(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    g_lenderLog += std::to_string(count) + ":";
    for (int32_t i = 0; i < count; ++i) g_lenderLog += LentValueText(arguments[i]) + " ";
    switch (g_lenderAnswer) {
    case 't': ScriptValue_SetString(result, "made"); break;
    case 'k':
        g_lenderKept.Assign(arguments[0]);
        g_lenderKept.Assign(arguments[count - 1]);   // the first one's count given back
        result.SetReal(1);
        break;
    case 'e': result.SetReal(Arg_GetInt32(arguments, 0)); break;
    case 'g':
        Error_ReportRuntime("Data structure with index does not exist.", false);
        // The report may have waited on the debugger, which may change locals: by now every
        // argument holds its own count, as a call that lends nothing gives them.
        g_lenderLog += RunningCall_Get().lentArguments == nullptr ? "settled " : "still lent ";
        for (int32_t i = 0; i < count; ++i)
            if (arguments[i].Is(ValueKind::String))
                g_lenderLog += "count " + std::to_string(arguments[i].str->refCount) + " ";
        result.SetReal(2);
        break;
    case 'v':
        Error_ReportRuntime("Data structure with index does not exist.", false);
        g_lenderLog += ShownRunText();
        result.SetReal(3);
        break;
    case 's':
        VM_StopRun(Interpreter_Get().currentContext);
        result.SetReal(5);
        break;
    default: result.SetReal(count * 10); break;
    }
}

// The same built-in, telling whether its arguments are lent: the lent way's form must lend them
// exactly where the table test expects it to.
bool g_lastCallLent = false;
void LendingLender(ScriptValue& result, CInstance* self, CInstance* other, int32_t count, ScriptValue* arguments)
{
    g_lastCallLent = RunningCall_Get().lentArguments == arguments;
    Lender(result, self, other, count, arguments);
}

class VMLentCallTest : public VMFixture {};

TEST_F(VMLentCallTest, ACallOfLentLocalsIsTheCallOfTheInstructionsOneByOneAndOfAnUnmarkedBuiltIn)
{
    const int32_t marked = RegisterBuiltin("vm_test_lender", LendingLender, 0, BuiltinReach::RunsNoScript);
    const int32_t unmarked = RegisterBuiltin("vm_test_lender_unmarked", LendingLender, 0);
    const int32_t makeArray = RegisterBuiltin("vm_test_lender_array", [](ScriptValue& result, CInstance*, CInstance*,
                                                                         int32_t, ScriptValue*) {
        result.Release();
        result.i64 = 0;
        result.arr = CountedArray_Create(&result);
        result.flags = 0;
        result.kindWord = ValueKind::Array;
    }, 0);
    const int32_t makeUndefined = RegisterBuiltin("vm_test_lender_undefined", [](ScriptValue& result, CInstance*,
                                                                                 CInstance*, int32_t, ScriptValue*) {
        result.SetUndefined();
    }, 0);
    constexpr int32_t kLocal = kVMScriptVariableBase;
    enum class Shape { Kept, Dropped, Then };   // every push an argument (result kept or dropped), or all but the first
    struct Case {
        const char* name;
        const char* locals;         // slots 0 to 3: r a real, t a text made (the local its only holder),
                                    // u undefined, a an array, - nothing stored
        std::vector<int32_t> run;   // the slots pushed, in order
        Shape shape;
        char answer;
        bool lent;                  // the lent way lends the arguments
        int32_t localsCount = 4;    // the frame's cells
    };
    const Case cases[] = {
        {"two reals, kept", "rrrr", {1, 0}, Shape::Kept, 'r', true},
        {"three with a text, kept (a cell's get)", "rtrr", {0, 1, 2}, Shape::Kept, 'r', true},
        {"four reals, dropped (a cell's set)", "rrrr", {3, 2, 1, 0}, Shape::Dropped, 'r', true},
        {"three reals, a real below (a sum)", "rrrr", {3, 2, 1, 0}, Shape::Then, 'r', true},
        {"a key and a value, dropped (a map's set)", "rtrr", {0, 1, 2}, Shape::Dropped, 'r', true},
        {"texts only, dropped", "ttrr", {1, 0, 1}, Shape::Dropped, 'r', true},
        {"one text twice among four, a text result dropped", "rtrr", {1, 0, 1, 2}, Shape::Dropped, 't', true},
        {"four with a text, kept: pushed as a run", "rtrr", {1, 0, 1, 2}, Shape::Kept, 'r', true},
        {"a sum below a key (a map's find)", "rtrr", {0, 1, 2}, Shape::Then, 'r', true},
        {"a text below the arguments outlives the call", "ttrr", {0, 1, 2}, Shape::Then, 't', true},
        {"a text below two reals", "trr-", {0, 1, 2}, Shape::Then, 'r', true},
        {"three texts, the first below", "tttr", {0, 1, 2}, Shape::Then, 't', true},
        {"a text below three: pushed as a run", "trtr", {0, 1, 2, 3}, Shape::Then, 'r', true},
        {"a text result dropped", "rtrr", {1, 0, 2}, Shape::Dropped, 't', true},
        {"a lent text kept, then another in its place", "ttrr", {0, 1, 2}, Shape::Dropped, 'k', true},
        {"a lent text kept by a call whose result is kept", "rttr", {1, 2, 0}, Shape::Kept, 'k', true},
        {"the only text kept, dropped", "t---", {0, 0, 0}, Shape::Dropped, 'k', true},
        {"undefined where a number is read (a fatal error)", "tru-", {0, 1, 2}, Shape::Dropped, 'e', true},
        {"undefined where a number is read, kept", "ttu-", {1, 0, 2}, Shape::Kept, 'e', true},
        {"a structure that is gone", "ttrr", {0, 1, 2}, Shape::Dropped, 'g', true},
        {"a structure that is gone, the first push kept", "ttrr", {0, 1, 2}, Shape::Then, 'g', true},
        {"the built-in stops the run", "ttrr", {0, 1, 2}, Shape::Kept, 's', true},
        {"the built-in stops the run, its result dropped", "rtrr", {1, 0, 2}, Shape::Dropped, 's', true},
        {"an array local: pushed one by one", "rrar", {0, 2, 1}, Shape::Dropped, 'r', false},
        {"a local never stored: pushed one by one", "rt-r", {1, 2, 3}, Shape::Kept, 'r', false},
        {"a text past the frame's cells: pushed one by one", "tt--", {0, 1, 3}, Shape::Dropped, 'r', false, 2},
    };
    struct Outcome {
        std::string log;
        std::string value;
        std::string kept;
        std::vector<std::string> errors;
        bool blocksGivenBack = false;
        bool lent = false;
        uint8_t runForm = 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto build = [&](int32_t builtin) {
            Asm a;
            StoreLocalsOfKinds(a, c.locals, kLocal, makeUndefined, makeArray);
            for (const int32_t slot : c.run) a.PushLocal(kLocal + slot);
            const auto arguments = static_cast<uint16_t>(c.shape == Shape::Then ? c.run.size() - 1 : c.run.size());
            a.Call(builtin, arguments);
            if (c.shape == Shape::Dropped) {
                a.PopZ(VMType::Variable);
                PushReal(a, 9);
            } else if (c.shape == Shape::Then) {
                a.PopZ(VMType::Variable);   // the first push is what the code returns
            }
            a.Ret();
            return Add(a, c.localsCount);
        };
        const int32_t lentEntry = build(marked);
        const int32_t plainEntry = build(unmarked);
        const auto run = [&](int32_t entry, bool oneByOne) {
            BeginAnotherPass();   // a pass for each run: an error ends the game
            Outcome outcome;
            CCode code(entry, 0);
            if (oneByOne)
                UseHandlersOnly(*code.bytecode);
            else
                VM_PrepareBuffer(*code.bytecode);
            // A first run fills the caches; the second must give back every block it takes.
            for (int pass = 0; pass < 2; ++pass) {
                const uint64_t blocks = BlocksInUse();
                errors.Clear();
                g_lenderLog.clear();
                g_lenderAnswer = c.answer;
                g_lastCallLent = false;
                // The first run's errors are caught, as inside a try: the report waits.
                ScriptValue result = RunCatchingErrors(code, pass == 0);
                outcome.value = LentValueText(result);
                result.Release();
                // Read after the run's locals went: a kept text lent without its own count is gone.
                outcome.kept = LentValueText(g_lenderKept);
                g_lenderKept.Release();
                g_lenderKept = ScriptValue::MakeUndefined();
                outcome.log = g_lenderLog;
                outcome.errors = errors.Texts();
                outcome.lent = g_lastCallLent;
                outcome.blocksGivenBack = BlocksInUse() == blocks;
                EXPECT_EQ(RunningCall_Get().lentArguments, nullptr) << "the lending outlives its call";
            }
            // The run's first push: after the stores of the locals.
            for (int32_t i = 0; i < code.bytecode->instructionCount; ++i)
                if (code.bytecode->instructions[i].single == VMForm::PushLocal) {
                    outcome.runForm = code.bytecode->instructions[i].form;
                    break;
                }
            return outcome;
        };
        const Outcome lentWay = run(lentEntry, false);
        const Outcome oneByOne = run(lentEntry, true);
        Outcome unmarkedWay = run(plainEntry, false);
        // Its messages name it: as the marked one's, they must be the same texts.
        for (std::string& text : unmarkedWay.errors)
            for (size_t at = text.find("vm_test_lender_unmarked"); at != std::string::npos;
                 at = text.find("vm_test_lender_unmarked", at))
                text.erase(at + std::strlen("vm_test_lender"), std::strlen("_unmarked"));
        for (const Outcome* other : {&oneByOne, static_cast<const Outcome*>(&unmarkedWay)}) {
            EXPECT_EQ(lentWay.log, other->log);
            EXPECT_EQ(lentWay.value, other->value);
            EXPECT_EQ(lentWay.kept, other->kept);
            EXPECT_EQ(lentWay.errors, other->errors);
            EXPECT_TRUE(other->blocksGivenBack);
            EXPECT_FALSE(other->lent);
        }
        EXPECT_TRUE(lentWay.blocksGivenBack);
        if (c.answer == 'e') {
            EXPECT_FALSE(lentWay.errors.empty());
        }
        if (c.answer == 'g') {
            EXPECT_NE(lentWay.log.find("settled"), std::string::npos);
        }
        // The shapes with a form of their own: a map's set and find (its sum below), a grid's get
        // and a grid cell's set. Any other run is pushed as a run.
        const size_t pushes = c.run.size();
        const uint8_t lentForm = c.shape == Shape::Kept && pushes == 3                       ? VMForm::LentCall3
                                 : c.shape == Shape::Dropped && pushes == 3                  ? VMForm::LentCallDropped3
                                 : c.shape == Shape::Dropped && pushes == kFourArguments      ? VMForm::LentCallDropped4
                                 : c.shape == Shape::Then && pushes == 3                     ? VMForm::LentThenCall3
                                                                                             : VMForm::Handler;
        const uint8_t plainForm = static_cast<uint8_t>(VMForm::PushLocals2 + (pushes - 2));
        EXPECT_EQ(lentWay.lent, c.lent && lentForm != VMForm::Handler);
        EXPECT_EQ(lentWay.runForm, lentForm != VMForm::Handler ? lentForm : plainForm);
        EXPECT_EQ(unmarkedWay.runForm, plainForm);
    }
}

// A handler put in after the forms were chosen, without the mark: the call takes no lent arguments.
TEST_F(VMLentCallTest, ACallWhoseRowLostItsMarkAfterTheFormsWereChosenIsNotLent)
{
    const int32_t marked = RegisterBuiltin("vm_test_lender_replaced", LendingLender, 0, BuiltinReach::RunsNoScript);
    constexpr int32_t kLocal = kVMScriptVariableBase;
    Asm a;
    PushMadeText(a, "l", "0");
    a.PopV(-7, kLocal);
    PushReal(a, 4);
    a.PopV(-7, kLocal + 1);
    PushReal(a, 6);
    a.PopV(-7, kLocal + 2);
    a.PushLocal(kLocal + 2).PushLocal(kLocal).PushLocal(kLocal + 1);
    a.Call(marked, 3);
    a.Ret();
    CCode code(Add(a, 3), 0);
    VM_PrepareBuffer(*code.bytecode);
    g_lenderAnswer = 'r';
    // A first run fills the caches; the others must give back every block they take.
    for (const int round : {0, 1, 2}) {
        const bool replaced = round == 2;
        SCOPED_TRACE(replaced ? "replaced" : "as registered");
        if (replaced)
            Code_Function_ReplaceHandler("vm_test_lender_replaced", LendingLender);
        const uint64_t blocks = round == 0 ? 0 : BlocksInUse();
        g_lenderLog.clear();
        ScriptValue result = ScriptValue::MakeUndefined();
        VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
        EXPECT_EQ(LentValueText(result), "r30.000000");
        EXPECT_EQ(g_lenderLog, "3:r4.000000 s:l0 r6.000000 ");
        EXPECT_EQ(g_lastCallLent, !replaced);
        result.Release();
        if (round > 0) {
            EXPECT_EQ(BlocksInUse(), blocks);
        }
    }
    EXPECT_TRUE(errors.Texts().empty());
}

// Inside a script entered the direct way, whose locals stand on the stack and whose arguments the
// loop alone holds: a report raised in a lent call finds the current arguments, the frames' locals
// made objects and their values as the plain call shows them; a call that stops the run leaves it
// as the plain call does.
TEST_F(VMLentCallTest, WhatAnErrorInsideALentCallSeesOfTheRunIsWhatThePlainCallShows)
{
    const int32_t marked = RegisterBuiltin("vm_test_lender_framed", LendingLender, 0, BuiltinReach::RunsNoScript);
    const int32_t unmarked = RegisterBuiltin("vm_test_lender_framed_unmarked", LendingLender, 0);
    constexpr int32_t kLocal = kVMScriptVariableBase;
    constexpr int32_t kCalleeArguments = 2;
    enum class Shape { Kept, Dropped, Then };
    const Shape shapes[] = {Shape::Kept, Shape::Dropped, Shape::Then};
    // Script 2k + m (m 0 for the marked built-in, 1 for the other): locals 4, 5, 6 (no text, which
    // a handler would make, showing the frames before the call); the shape's
    // run of them and its call; returns what the shape leaves. Script 6 + 2k + m calls it with the
    // arguments "a1" and 7.
    for (const Shape shape : shapes)
        for (const int32_t builtin : {marked, unmarked}) {
            Asm a;
            PushReal(a, 4);
            a.PopV(-7, kLocal);
            PushReal(a, 5);
            a.PopV(-7, kLocal + 1);
            PushReal(a, 6);
            a.PopV(-7, kLocal + 2);
            a.PushLocal(kLocal + 2).PushLocal(kLocal + 1).PushLocal(kLocal);
            a.Call(builtin, shape == Shape::Then ? 2 : 3);
            if (shape == Shape::Dropped) {
                a.PopZ(VMType::Variable);
                PushReal(a, 9);
            } else if (shape == Shape::Then) {
                a.PopZ(VMType::Variable);
            }
            a.Ret();
            Add(a, 3, kCalleeArguments);
        }
    const int32_t callers = static_cast<int32_t>(std::size(shapes)) * 2;
    for (int32_t callee = 0; callee < callers; ++callee) {
        Asm a;
        PushMadeText(a, "a", "1");
        PushReal(a, 7);
        a.Call(kFunctionIdScriptBase + callee, kCalleeArguments).Ret();
        EXPECT_EQ(Add(a), callers + callee);
    }
    MakeScripts();
    struct Case {
        const char* name;
        Shape shape;
        char answer;
    };
    const Case cases[] = {
        {"a plain answer, the result kept", Shape::Kept, 'r'},
        {"a report, the result kept", Shape::Kept, 'v'},
        {"a report, the result dropped", Shape::Dropped, 'v'},
        {"a report, a push below the arguments", Shape::Then, 'v'},
        {"a report and the settled counts", Shape::Kept, 'g'},
        {"the run stopped, the result dropped", Shape::Dropped, 's'},
        {"the run stopped, a push below the arguments", Shape::Then, 's'},
    };
    struct Outcome {
        std::string log;
        std::string value;
        std::vector<std::string> errors;
        bool blocksGivenBack = false;
        bool lent = false;
    };
    const auto run = [&](int32_t caller, bool general) {
        Profiler_SetActive(general);   // the null profiler is installed: nothing is recorded
        Outcome outcome;
        BeginAnotherPass();   // a pass for each run: an error ends the game
        CCode code(caller, 0);
        for (int pass = 0; pass < 2; ++pass) {   // the first fills the caches
            const uint64_t blocks = BlocksInUse();
            errors.Clear();
            g_lenderLog.clear();
            g_lastCallLent = false;
            ScriptValue result = ScriptValue::MakeUndefined();
            VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
            outcome.value = LentValueText(result);
            result.Release();
            outcome.log = g_lenderLog;
            outcome.errors = errors.Texts();
            outcome.lent = g_lastCallLent;
            outcome.blocksGivenBack = pass == 0 || BlocksInUse() == blocks;
            EXPECT_EQ(RunningCall_Get().lentArguments, nullptr) << "the lending outlives its call";
        }
        Profiler_SetActive(false);
        return outcome;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_lenderAnswer = c.answer;
        const int32_t shape = static_cast<int32_t>(c.shape);
        const Outcome lentWay = run(callers + 2 * shape, false);
        const Outcome general = run(callers + 2 * shape, true);
        Outcome unmarkedWay = run(callers + 2 * shape + 1, false);
        for (std::string& text : unmarkedWay.errors)
            for (size_t at = text.find("vm_test_lender_framed_unmarked"); at != std::string::npos;
                 at = text.find("vm_test_lender_framed_unmarked", at))
                text.erase(at + std::strlen("vm_test_lender_framed"), std::strlen("_unmarked"));
        EXPECT_TRUE(lentWay.lent);
        EXPECT_TRUE(lentWay.blocksGivenBack);
        for (const Outcome* plain : {&general, static_cast<const Outcome*>(&unmarkedWay)}) {
            EXPECT_EQ(lentWay.log, plain->log);
            EXPECT_EQ(lentWay.value, plain->value);
            EXPECT_EQ(lentWay.errors, plain->errors);
            EXPECT_TRUE(plain->blocksGivenBack);
            EXPECT_FALSE(plain->lent);
        }
        if (c.answer == 'v') {
            // The literal view, so that all three ways cannot agree on a wrong one.
            EXPECT_NE(lentWay.log.find("arguments r7.000000 s:a1; frames shown; locals r4.000000 r5.000000 r6.000000"),
                      std::string::npos)
                << lentWay.log;
        }
    }
}

#if defined(GS_SANITIZE)
// A built-in marked as running no script code that runs some: the test build stops loudly.
TEST_F(VMLentCallTest, ANestedRunInsideABuiltInMarkedAsRunningNoScriptCodeStopsTheTestBuild)
{
    static CCode* nested = nullptr;
    const int32_t misMarked = RegisterBuiltin("vm_test_mismarked", [](ScriptValue& result, CInstance* self,
                                                                      CInstance* other, int32_t, ScriptValue*) {
        VM_Execute(*nested, self, other, &result, nullptr, 0, nullptr, nullptr);
    }, 0, BuiltinReach::RunsNoScript);
    Asm inside;
    PushReal(inside, 5);
    inside.Ret();
    Asm calls;
    calls.Call(misMarked, 0).Ret();
    CCode nestedCode(Add(inside), 0);
    CCode calling(Add(calls), 0);
    nested = &nestedCode;
    const auto runCalling = [&] {
        ScriptValue result = ScriptValue::MakeUndefined();
        VM_Execute(calling, self, other, &result, nullptr, 0, nullptr, nullptr);
    };
    EXPECT_DEATH(runCalling(), "vm_test_mismarked is marked as running no script code, and a run begins inside it");
    nested = nullptr;
}
#endif

// The built-in's answer: its first argument times 10 plus its second, both reals; the text
// g_handedText for a first argument of 7 (a text result, which holds a count); a fresh text
// otherwise. The quick form answers the same for reals, but for a first argument of 13.
constexpr double kTextAnswer = 7;
constexpr double kDeclined = 13;
ScriptValue g_handedText = ScriptValue::MakeUndefined();
int g_formAnswers = 0;

void Answer(ScriptValue& result, const ScriptValue& first, const ScriptValue& second)
{
    if (first.Is(ValueKind::Real) && first.real == kTextAnswer) {
        result.InitCopy(g_handedText);
        return;
    }
    if (first.Is(ValueKind::Real) && second.Is(ValueKind::Real)) {
        result.SetReal(first.real * 10 + second.real);
        return;
    }
    ScriptValue_SetString(result, "other");
}

void QuickHandler(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* arguments)
{
    Answer(result, arguments[0], arguments[1]);
}

bool QuickForm(ScriptValue* result, const ScriptValue& first, const ScriptValue& second, const ScriptValue&,
               const ScriptValue&)
{
    if (!first.Is(ValueKind::Real) || !second.Is(ValueKind::Real) || first.real == kDeclined)
        return false;
    // A dropped result is answered only where it would hold nothing to give back.
    if (result == nullptr && first.real == kTextAnswer)
        return false;
    ++g_formAnswers;
    if (result != nullptr)
        Answer(*result, first, second);
    return true;
}

std::string QuickValueText(const ScriptValue& value)
{
    if (value.Is(ValueKind::Real))
        return std::to_string(value.real);
    if (value.Is(ValueKind::String))
        return std::string("s:") + (ScriptValue_GetText(value) ? ScriptValue_GetText(value) : "(null)");
    return "k" + std::to_string(value.Kind());
}

class VMQuickCallTest : public VMFixture {};

TEST_F(VMQuickCallTest, ACallAnsweredByTheQuickFormIsTheCallOfTheInstructionsOneByOneAndOfTheHandler)
{
    const int32_t withForm = RegisterBuiltin("vm_test_quick", QuickHandler, 2, BuiltinReach::RunsNoScript);
    const int32_t without = RegisterBuiltin("vm_test_quick_plain", QuickHandler, 2, BuiltinReach::RunsNoScript);
    constexpr int32_t kLocal = kVMScriptVariableBase;
    // Kept: every push an argument, the result returned; Dropped: the same, a popz.v after the
    // call; Then: all but the first push, the result dropped and the first returned; Sum,
    // Difference and Quotient: all but the first, the result added to (taken from, dividing) the
    // first and stored to local `store`, which is returned.
    enum class Shape { Kept, Dropped, Then, Sum, Difference, Quotient };
    struct Case {
        const char* name;
        std::vector<double> locals;   // slots 0 to 3: a real, or NaN for a made text ("l<slot>")
        std::vector<int32_t> run;     // the slots pushed, in order
        Shape shape;
        int32_t store;                // the Sum's and Difference's local
        bool answered;                // the quick form answers
        uint8_t form;                 // the run's first push's form
    };
    const double kText = std::nan("");
    const Case cases[] = {
        {"three reals, kept", {1, 2, 3, 4}, {0, 1, 2}, Shape::Kept, 0, true, VMForm::LentCall3},
        {"three reals, dropped", {1, 2, 3, 4}, {0, 1, 2}, Shape::Dropped, 0, true, VMForm::LentCallDropped3},
        {"four reals, dropped", {1, 2, 3, 4}, {3, 2, 1, 0}, Shape::Dropped, 0, true, VMForm::LentCallDropped4},
        {"a real below two, the result dropped", {1, 2, 3, 4}, {0, 1, 2}, Shape::Then, 0, true, VMForm::LentThenCall3},
        {"a text below two, the result dropped", {kText, 2, 3, 4}, {0, 1, 2}, Shape::Then, 0, true,
         VMForm::LentThenCall3},
        {"a text below a declined call", {kText, 2, kDeclined, 4}, {0, 1, 2}, Shape::Then, 0, false,
         VMForm::LentThenCall3},
        {"a sum stored in the local below", {5, 2, 3, 4}, {0, 1, 2}, Shape::Sum, 0, true, VMForm::LentThenCallStore3},
        {"a difference stored in another local", {5, 2, 3, 4}, {0, 1, 2}, Shape::Difference, 3, true,
         VMForm::LentThenCallStore3},
        {"a quotient stored in the local below", {5, 2, 3, 4}, {0, 1, 2}, Shape::Quotient, 0, true,
         VMForm::LentThenCallStore3},
        {"a quotient by a zero result: the division's error", {5, 0, 0, 4}, {0, 1, 2}, Shape::Quotient, 0, true,
         VMForm::LentThenCallStore3},
        {"a sum stored over a text", {5, 2, 3, kText}, {0, 1, 2}, Shape::Sum, 3, true, VMForm::LentThenCallStore3},
        {"a text below a sum", {kText, 2, 3, 4}, {0, 1, 2}, Shape::Sum, 0, true, VMForm::LentThenCallStore3},
        {"a declined call below a sum", {5, 2, kDeclined, 4}, {0, 1, 2}, Shape::Sum, 0, false,
         VMForm::LentThenCallStore3},
        {"a text result added to a real", {5, 2, kTextAnswer, 4}, {0, 1, 2}, Shape::Sum, 0, true,
         VMForm::LentThenCallStore3},
        {"a text result kept", {1, 2, kTextAnswer, 4}, {0, 1, 2}, Shape::Kept, 0, true, VMForm::LentCall3},
        {"a text result dropped: the handler answers", {1, 2, kTextAnswer, 4}, {0, 1, 2}, Shape::Dropped, 0, false,
         VMForm::LentCallDropped3},
        {"a text result dropped, four pushes: the handler answers", {kTextAnswer, 2, 3, 4}, {3, 2, 1, 0},
         Shape::Dropped, 0, false, VMForm::LentCallDropped4},
        {"a text argument: the handler answers", {1, kText, 3, 4}, {0, 1, 2}, Shape::Kept, 0, false, VMForm::LentCall3},
        {"the form declines, dropped", {1, 2, kDeclined, 4}, {0, 1, 2}, Shape::Dropped, 0, false,
         VMForm::LentCallDropped3},
    };
    struct Outcome {
        std::string value;
        std::vector<std::string> errors;
        bool blocksGivenBack = false;
        int answers = 0;
        uint8_t runForm = 0;
        int32_t textHolders = 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto build = [&](int32_t builtin) {
            Asm a;
            StoreLocals(a, c.locals, kLocal);
            for (const int32_t slot : c.run) a.PushLocal(kLocal + slot);
            const bool stored = c.shape == Shape::Sum || c.shape == Shape::Difference || c.shape == Shape::Quotient;
            const bool below = c.shape == Shape::Then || stored;
            a.Call(builtin, static_cast<uint16_t>(below ? c.run.size() - 1 : c.run.size()));
            if (c.shape == Shape::Dropped) {
                a.PopZ(VMType::Variable);
                PushReal(a, 9);
            } else if (c.shape == Shape::Then) {
                a.PopZ(VMType::Variable);
            } else if (stored) {
                const uint32_t op = c.shape == Shape::Sum ? VMOp::Add : c.shape == Shape::Difference ? VMOp::Sub : VMOp::Div;
                a.Op(op, VMType::Variable, VMType::Variable);
                a.PopV(-7, kLocal + c.store);
                a.PushLocal(kLocal + c.store);
            }
            a.Ret();
            return Add(a, 4);
        };
        const int32_t formEntry = build(withForm);
        const int32_t plainEntry = build(without);
        const auto run = [&](int32_t entry, bool oneByOne) {
            BeginAnotherPass();   // a pass for each run: an error ends the game
            Builtin_SetQuickForm(withForm, QuickHandler, QuickForm);
            ScriptValue_SetString(g_handedText, "handed");
            Outcome outcome;
            CCode code(entry, 0);
            if (oneByOne)
                UseHandlersOnly(*code.bytecode);
            else
                VM_PrepareBuffer(*code.bytecode);
            // A first run fills the caches; the second must give back every block it takes.
            for (int pass = 0; pass < 2; ++pass) {
                const uint64_t blocks = BlocksInUse();
                errors.Clear();
                g_formAnswers = 0;
                ScriptValue result = RunCatchingErrors(code, pass == 0);
                outcome.value = QuickValueText(result);
                result.Release();
                outcome.errors = errors.Texts();
                outcome.answers = g_formAnswers;
                outcome.blocksGivenBack = BlocksInUse() == blocks;
                outcome.textHolders = g_handedText.str->refCount;
            }
            for (int32_t i = 0; i < code.bytecode->instructionCount; ++i)
                if (code.bytecode->instructions[i].single == VMForm::PushLocal) {
                    outcome.runForm = code.bytecode->instructions[i].form;
                    break;
                }
            g_handedText.Release();
            g_handedText = ScriptValue::MakeUndefined();
            return outcome;
        };
        const Outcome quickWay = run(formEntry, false);
        const Outcome oneByOne = run(formEntry, true);
        const Outcome plainWay = run(plainEntry, false);
        for (const Outcome* other : {&oneByOne, &plainWay}) {
            EXPECT_EQ(quickWay.value, other->value);
            EXPECT_EQ(quickWay.errors, other->errors);
            EXPECT_TRUE(other->blocksGivenBack);
            EXPECT_EQ(other->answers, 0);
            EXPECT_EQ(other->textHolders, 1);
        }
        EXPECT_TRUE(quickWay.blocksGivenBack);
        EXPECT_EQ(quickWay.textHolders, 1) << "the handed text's counts";
        EXPECT_EQ(quickWay.answers, c.answered ? 1 : 0);
        EXPECT_EQ(quickWay.runForm, c.form);
        EXPECT_EQ(plainWay.runForm, c.form);
    }
}

// The quick real form of the same built-in: Answer's reals, declining a first argument of 13 and
// the text answer's 7.
int g_realAnswers = 0;

BuiltinQuickReal QuickRealForm(const ScriptValue& first, const ScriptValue& second)
{
    if (!first.Is(ValueKind::Real) || !second.Is(ValueKind::Real) || first.real == kDeclined ||
        first.real == kTextAnswer)
        return {0.0, false};
    ++g_realAnswers;
    return {first.real * 10 + second.real, true};
}

// A sum of a call is asked of the quick real form first: where it answers, the found real is
// added and stored; where the sum's group cannot take it (a text below, a local holding a text,
// another operation) the form is not asked; where it declines, the quick form (or the handler)
// answers. Every way gives what the plain built-in gives, and a replaced handler drops the form.
TEST_F(VMQuickCallTest, ASumOfACallAnsweredByTheQuickRealFormIsTheSumOfTheHandlersAnswer)
{
    const int32_t withForms = RegisterBuiltin("vm_test_quick_real", QuickHandler, 2, BuiltinReach::RunsNoScript);
    const int32_t without = RegisterBuiltin("vm_test_quick_real_plain", QuickHandler, 2, BuiltinReach::RunsNoScript);
    constexpr int32_t kLocal = kVMScriptVariableBase;
    const double kText = std::nan("");
    struct Case {
        const char* name;
        std::vector<double> locals;   // slots 0 to 3: a real, or NaN for a made text ("l<slot>")
        uint32_t op;
        int32_t store;
        int realAnswers;              // the quick real form's answers
        int formAnswers;              // the quick form's
    };
    const Case cases[] = {
        {"a sum stored in the local below", {5, 2, 3, 4}, VMOp::Add, 0, 1, 0},
        {"a sum stored in another local", {5, 2, 3, 4}, VMOp::Add, 3, 1, 0},
        {"a sum stored over a text", {5, 2, 3, kText}, VMOp::Add, 3, 0, 1},
        {"a text below a sum", {kText, 2, 3, 4}, VMOp::Add, 0, 0, 1},
        {"a difference", {5, 2, 3, 4}, VMOp::Sub, 0, 0, 1},
        {"the real form and the quick form declining", {5, 2, kDeclined, 4}, VMOp::Add, 0, 0, 0},
        {"a text result added to a real", {5, 2, kTextAnswer, 4}, VMOp::Add, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto build = [&](int32_t builtin) {
            Asm a;
            StoreLocals(a, c.locals, kLocal);
            a.PushLocal(kLocal).PushLocal(kLocal + 1).PushLocal(kLocal + 2);
            a.Call(builtin, 2);
            a.Op(c.op, VMType::Variable, VMType::Variable);
            a.PopV(-7, kLocal + c.store);
            a.PushLocal(kLocal + c.store);
            a.Ret();
            return Add(a, 4);
        };
        const auto run = [&](int32_t entry, bool replaced) {
            BeginAnotherPass();
            Builtin_SetQuickForm(withForms, QuickHandler, QuickForm);
            Builtin_SetQuickRealForm(withForms, QuickHandler, QuickRealForm);
            if (replaced)
                Code_Function_ReplaceHandler("vm_test_quick_real", QuickHandler, BuiltinReach::RunsNoScript);
            ScriptValue_SetString(g_handedText, "handed");
            CCode code(entry, 0);
            VM_PrepareBuffer(*code.bytecode);
            errors.Clear();
            g_formAnswers = 0;
            g_realAnswers = 0;
            ScriptValue result = RunCatchingErrors(code, true);
            std::string outcome = QuickValueText(result);
            for (const std::string& error : errors.Texts()) outcome += " / " + error;
            result.Release();
            g_handedText.Release();
            g_handedText = ScriptValue::MakeUndefined();
            return outcome;
        };
        const std::string plain = run(build(without), false);
        EXPECT_EQ(run(build(withForms), false), plain);
        EXPECT_EQ(g_realAnswers, c.realAnswers);
        EXPECT_EQ(g_formAnswers, c.formAnswers);
        EXPECT_EQ(run(build(withForms), true), plain);
        EXPECT_EQ(g_realAnswers + g_formAnswers, 0) << "the forms went with the replaced handler";
    }
}

// A handler put in after the form was given: the form goes with the handler it was given for.
TEST_F(VMQuickCallTest, AReplacedHandlerTakesEveryCallAgain)
{
    const int32_t builtin = RegisterBuiltin("vm_test_quick_replaced", QuickHandler, 2, BuiltinReach::RunsNoScript);
    Builtin_SetQuickForm(builtin, QuickHandler, QuickForm);
    constexpr int32_t kLocal = kVMScriptVariableBase;
    Asm a;
    PushReal(a, 4);
    a.PopV(-7, kLocal);
    PushReal(a, 6);
    a.PopV(-7, kLocal + 1);
    a.PushLocal(kLocal + 1).PushLocal(kLocal).PushLocal(kLocal + 1);
    a.Call(builtin, 3);
    a.Ret();
    CCode code(Add(a, 2), 0);
    VM_PrepareBuffer(*code.bytecode);
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "as given");
        if (replaced)
            Code_Function_ReplaceHandler("vm_test_quick_replaced", QuickHandler, BuiltinReach::RunsNoScript);
        g_formAnswers = 0;
        ScriptValue result = ScriptValue::MakeUndefined();
        VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
        EXPECT_EQ(QuickValueText(result), std::to_string(64.0));
        EXPECT_EQ(g_formAnswers, replaced ? 0 : 1);
        result.Release();
    }
    EXPECT_TRUE(errors.Texts().empty());
}

}  // namespace
