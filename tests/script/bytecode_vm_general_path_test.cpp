// The interpreter's quick ways (locals kept on the VM stack, remembered call targets, groups that
// start with an argument's push, returns that hand the value straight to the caller, texts appended
// and array elements written in place) against its general way: every instruction run through its
// handler and every frame made and left by the call and return handlers. The same programs, over
// values of every kind, texts, arrays, deep recursion and errors in the middle of a call, must give
// the same result, the same error and give back the same blocks either way.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "bytecode_vm_test_support.h"
#include "core/counted_array.h"
#include "core/current_arguments.h"
#include "core/memory_manager.h"
#include "core/script_object.h"
#include "core/value_memory.h"
#include "core/value_text.h"
#include "script/bytecode/vm_dispatch.h"
#include "script/bytecode/vm_handlers.h"
#include "script/profiler_service.h"
#include "script/script_table.h"

using namespace vm_test;

namespace {

constexpr int32_t kLocal0 = 100000;
constexpr int32_t kLocal1 = 100001;
constexpr int32_t kLocal2 = 100002;
constexpr int32_t kLocal3 = 100003;
constexpr uint32_t kElement = kVMVarInstanceInWord;   // an array index taken from the stack

// The kinds of value a program hands to the code it calls.
enum class Kind { Real, SmallReal, Text, Int32, Int64, Bool, Undefined, Array };

const char* NameOf(Kind kind)
{
    switch (kind) {
    case Kind::Real: return "real";
    case Kind::SmallReal: return "small real";
    case Kind::Text: return "text";
    case Kind::Int32: return "int32";
    case Kind::Int64: return "int64";
    case Kind::Bool: return "bool";
    case Kind::Undefined: return "undefined";
    case Kind::Array: return "array";
    }
    return "?";
}

// What a run gave: the result's kind, its payload's bits (values that own nothing), its printable
// text, the error that stopped the run, any error reported outside caught mode, and the blocks the
// run kept.
struct Outcome {
    uint32_t kind = 0;
    uint64_t bits = 0;
    std::string text;
    std::string stoppedBy;
    std::vector<std::string> reports;
    int64_t blocksKept = 0;
    bool operator==(const Outcome&) const = default;
};

std::string PrintableText(const ScriptValue& value)
{
    size_t capacity = 0;
    char* buffer = nullptr;
    char* cursor = nullptr;
    TextBuffer_Append(cursor, buffer, capacity, "");
    ScriptValue_AppendText(cursor, buffer, capacity, value);
    std::string text = buffer;
    Code_Main_Free(buffer);
    return text;
}

std::string DescribeOutcome(const Outcome& outcome)
{
    std::string text = "kind " + std::to_string(outcome.kind) + " bits " + std::to_string(outcome.bits) + " \"" +
                       outcome.text + "\" stopped by \"" + outcome.stoppedBy + "\" blocks kept " +
                       std::to_string(outcome.blocksKept);
    for (const std::string& report : outcome.reports) text += " report \"" + report + "\"";
    return text;
}

class VMGeneralPathTest : public VMFixture {
protected:
    void SetUp() override
    {
        VMFixture::SetUp();
        m_argument0 = RegisterBuiltinVariable("argument0", [](CInstance*, int32_t, ScriptValue* out) { return ReadArgument(0, out); },
                                              nullptr);
        m_argument1 = RegisterBuiltinVariable("argument1", [](CInstance*, int32_t, ScriptValue* out) { return ReadArgument(1, out); },
                                              nullptr);
        m_nothing = RegisterBuiltinVariable("vm_test_nothing", [](CInstance*, int32_t, ScriptValue* out) {
            out->SetUndefined();
            return true;
        }, nullptr);
        m_firstOf = RegisterBuiltin("vm_test_first_of", [](ScriptValue& result, CInstance*, CInstance*, int32_t count,
                                                           ScriptValue* arguments) {
            if (count > 0)
                result.Assign(arguments[0]);
        }, 2);
    }
    void TearDown() override
    {
        Profiler_SetActive(false);
        VMFixture::TearDown();
    }

    static bool ReadArgument(int32_t n, ScriptValue* out)
    {
        if (!RunningCall_Get().arguments.values || n >= RunningCall_Get().arguments.count)
            out->SetUndefined();
        else
            out->Assign(RunningCall_Get().arguments.values[n]);
        return true;
    }

    Asm& PushArgument(Asm& a, int32_t n) { return a.PushBuiltin(n == 0 ? m_argument0 : m_argument1); }
    static void StoreReal(Asm& a, int32_t local, double value)
    {
        a.PushD(value).Conv(VMType::Double, VMType::Variable).PopV(-7, local);
    }

    // Pushes a value of the kind as a variable (a text made by the run, so that a lost count shows;
    // an array that the main code's local 3 also holds).
    void Push(Asm& a, Kind kind)
    {
        switch (kind) {
        case Kind::Real: a.PushD(6.5).Conv(VMType::Double, VMType::Variable); break;
        case Kind::SmallReal: a.PushD(1.25).Conv(VMType::Double, VMType::Variable); break;
        case Kind::Text:
            a.PushS(String("g")).Conv(VMType::String, VMType::Variable);
            a.PushS(String("el")).Conv(VMType::String, VMType::Variable);
            a.Op(VMOp::Add, VMType::Variable, VMType::Variable);
            break;
        case Kind::Int32: a.PushI(-3).Conv(VMType::Int, VMType::Variable); break;
        case Kind::Int64: a.PushL(int64_t{1} << 40).Conv(VMType::Long, VMType::Variable); break;
        case Kind::Bool: a.PushB(true).Conv(VMType::Bool, VMType::Variable); break;
        case Kind::Undefined: a.PushBuiltin(m_nothing); break;
        case Kind::Array:
            a.PushD(4).Conv(VMType::Double, VMType::Variable).PushShort(0).PopV(-7, kLocal3, VMType::Variable, kElement);
            a.PushD(5).Conv(VMType::Double, VMType::Variable).PushShort(1).PopV(-7, kLocal3, VMType::Variable, kElement);
            a.PushLocal(kLocal3);
            break;
        }
    }

    // The main code: body(first, second) twice (the second call finds the target the first left),
    // the first answer discarded and the second returned.
    int32_t AddMain(int32_t body, const std::function<void(Asm&)>& pushArguments, uint16_t argumentCount = 2)
    {
        Asm a;
        for (int call = 0; call < 2; ++call) {
            pushArguments(a);
            a.Call(kFunctionIdScriptBase + body, argumentCount);
            if (call == 0)
                a.PopZ(VMType::Variable);
        }
        a.Ret();
        return Add(a);
    }
    int32_t AddMain(int32_t body, Kind first, Kind second)
    {
        return AddMain(body, [this, first, second](Asm& a) {
            Push(a, second);
            Push(a, first);
        });
    }

    // Runs entry `main` in a pass of its own (an error ends a game), the quick way or the general
    // way. The first runs prepare the code and fill the run's caches; the last is measured.
    Outcome RunOneWay(int32_t main, bool general)
    {
        BeginAnotherPass();
        CCode code(main, 0);
        Profiler_SetActive(general);   // frames made by the handlers (the null profiler records nothing)
        if (general) {
            if (code.bytecode)
                UseHandlersOnly(*code.bytecode);
            for (int32_t s = 0; s < Script_GetCount(); ++s)
                if (Script_Get(s)->GetCode() && Script_Get(s)->GetCode()->bytecode)
                    UseHandlersOnly(*Script_Get(s)->GetCode()->bytecode);
        }
        constexpr int kWarmingRuns = 3;
        Outcome outcome;
        int64_t blocks = 0;
        for (int run = 0; run <= kWarmingRuns; ++run) {
            if (run == kWarmingRuns) {
                errors.Clear();
                blocks = static_cast<int64_t>(BlocksInUse());
            }
            VM_SetErrorsCaught(true);
            ScriptValue result = ScriptValue::MakeUndefined();
            VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
            VM_SetErrorsCaught(false);
            if (run == kWarmingRuns) {
                outcome.kind = result.Kind();
                if (!result.NeedsRelease())
                    std::memcpy(&outcome.bits, &result.real, sizeof outcome.bits);
                outcome.text = PrintableText(result);
                const CountedString* stopped = VM_PendingErrorText();
                outcome.stoppedBy = stopped && stopped->text ? stopped->text : "";
                outcome.reports = errors.Texts();
            }
            result.Release();
            VM_SetErrorPending(false);
            VM_SetPendingErrorText(nullptr);
        }
        outcome.blocksKept = static_cast<int64_t>(BlocksInUse()) - blocks;
        EXPECT_EQ(RunningCall_Get().arguments.count, 0);
        Profiler_SetActive(false);
        return outcome;
    }

    struct Program {
        std::string name;
        int32_t main;
        bool stops = false;               // an error stops the run
        const char* stopText = nullptr;   // a part of that error's text, where the program pins it
    };

    // Each program gives the same outcome both ways; the quick way's result is also what the
    // program is written to give (its error or none).
    void ExpectBothWaysAlike(const std::vector<Program>& programs)
    {
        MakeScripts();
        for (const Program& program : programs) {
            SCOPED_TRACE(program.name);
            const Outcome quick = RunOneWay(program.main, false);
            const Outcome general = RunOneWay(program.main, true);
            EXPECT_TRUE(quick == general) << "quick: " << DescribeOutcome(quick) << "\ngeneral: " << DescribeOutcome(general);
            EXPECT_EQ(quick.blocksKept, 0) << DescribeOutcome(quick);
            EXPECT_TRUE(quick.reports.empty()) << DescribeOutcome(quick);
            EXPECT_EQ(!quick.stoppedBy.empty(), program.stops) << DescribeOutcome(quick);
            if (program.stopText) {
                EXPECT_NE(quick.stoppedBy.find(program.stopText), std::string::npos) << DescribeOutcome(quick);
            }
        }
    }

    // Programs calling `body` with each pair of kinds; `stops` answers whether an error stops the
    // run of a pair.
    std::vector<Program> ProgramsOver(int32_t body, const std::string& name,
                                      const std::vector<std::pair<Kind, Kind>>& pairs,
                                      const std::function<bool(Kind, Kind)>& stops)
    {
        std::vector<Program> programs;
        for (const auto& [first, second] : pairs)
            programs.push_back(Program{name + " of " + NameOf(first) + " and " + NameOf(second), AddMain(body, first, second),
                                       stops(first, second)});
        return programs;
    }

    int32_t m_argument0 = -1;
    int32_t m_argument1 = -1;
    int32_t m_nothing = -1;
    int32_t m_firstOf = -1;
};

// Every pair of kinds the bodies below are called with.
const std::vector<std::pair<Kind, Kind>> kPairs = {
    {Kind::Real, Kind::Real},     {Kind::SmallReal, Kind::Real}, {Kind::Text, Kind::Text},  {Kind::Int32, Kind::Real},
    {Kind::Int64, Kind::Int32},   {Kind::Bool, Kind::Real},      {Kind::Real, Kind::Text},  {Kind::Text, Kind::Real},
    {Kind::Undefined, Kind::Real}, {Kind::Array, Kind::Real},    {Kind::Real, Kind::Array},
};

bool IsNumber(Kind kind)
{
    return kind == Kind::Real || kind == Kind::SmallReal || kind == Kind::Int32 || kind == Kind::Int64 || kind == Kind::Bool;
}

// Whether the sum of two variables of these kinds is an error: numbers add, texts join.
bool SumStops(Kind first, Kind second)
{
    return !(IsNumber(first) && IsNumber(second)) && !(first == Kind::Text && second == Kind::Text);
}

TEST_F(VMGeneralPathTest, LocalsOnTheStackAndDirectReturnsGiveWhatTheHandlersGive)
{
    // local0 = argument0; local1 = argument1; local2 = local0 + local1; return local2.
    Asm sum;
    PushArgument(sum, 0).PopV(-7, kLocal0);
    PushArgument(sum, 1).PopV(-7, kLocal1);
    sum.PushLocal(kLocal0).PushLocal(kLocal1).Op(VMOp::Add, VMType::Variable, VMType::Variable).PopV(-7, kLocal2);
    sum.PushLocal(kLocal2).Ret();
    const int32_t sumBody = Add(sum, 3, 2);
    // local0 = argument0; local1 = argument1; return local0 * local1.
    Asm product;
    PushArgument(product, 0).PopV(-7, kLocal0);
    PushArgument(product, 1).PopV(-7, kLocal1);
    product.PushLocal(kLocal0).PushLocal(kLocal1).Op(VMOp::Mul, VMType::Variable, VMType::Variable).Ret();
    const int32_t productBody = Add(product, 2, 2);
    // return argument1 - argument0 (a return of arithmetic of two variables).
    Asm difference;
    PushArgument(difference, 1);
    PushArgument(difference, 0);
    difference.Op(VMOp::Sub, VMType::Variable, VMType::Variable).Ret();
    const int32_t differenceBody = Add(difference, 0, 2);
    // local0 = vm_test_first_of(argument1, argument0); return local0 (a built-in called inline).
    Asm first;
    PushArgument(first, 0);
    PushArgument(first, 1);
    first.Call(m_firstOf, 2).PopV(-7, kLocal0).PushLocal(kLocal0).Ret();
    const int32_t firstBody = Add(first, 1, 2);

    // A number times a text repeats the text; nothing else but numbers multiplies.
    // local0 = argument0; local1 = argument1; local2 = local1; global 3 = vm_test_first_of(local0,
    // local1, local2) (three locals pushed in a run); return global 3 + local1.
    constexpr int32_t kGlobal = 100003;
    Asm handed;
    PushArgument(handed, 0).PopV(-7, kLocal0);
    PushArgument(handed, 1).PopV(-7, kLocal1);
    handed.PushLocal(kLocal1).PopV(-7, kLocal2);
    handed.PushLocal(kLocal2).PushLocal(kLocal1).PushLocal(kLocal0).Call(m_firstOf, 3).PopV(-5, kGlobal);
    handed.PushGlobal(kGlobal).PushLocal(kLocal1).Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
    const int32_t handedBody = Add(handed, 3, 2);

    const auto productStops = [](Kind a, Kind b) { return !(IsNumber(a) && (IsNumber(b) || b == Kind::Text)); };
    const auto differenceStops = [](Kind a, Kind b) { return !(IsNumber(a) && IsNumber(b)); };
    std::vector<Program> programs = ProgramsOver(sumBody, "a sum kept in locals", kPairs, SumStops);
    for (Program& p : ProgramsOver(productBody, "a product of locals returned", kPairs, productStops)) programs.push_back(p);
    for (Program& p : ProgramsOver(differenceBody, "a difference of arguments returned", kPairs, differenceStops))
        programs.push_back(p);
    for (Program& p : ProgramsOver(firstBody, "a built-in's answer kept in a local", kPairs,
                                   [](Kind, Kind) { return false; }))
        programs.push_back(p);
    for (Program& p : ProgramsOver(handedBody, "locals handed to a built-in, its answer in a global", kPairs, SumStops))
        programs.push_back(p);
    ExpectBothWaysAlike(programs);
}

TEST_F(VMGeneralPathTest, GroupsOfAnArgumentGiveWhatTheHandlersGive)
{
    // if (argument0 < 3) return (argument0 + 1) * 2; return (argument0 - 2) * 2.
    Asm step;
    PushArgument(step, 0).PushShort(3).Set(VMType::Int, VMType::Variable, VMCompare::Less);
    const int32_t large = step.BranchLater(VMOp::BranchFalse);
    PushArgument(step, 0).PushShort(1).Op(VMOp::Add, VMType::Int, VMType::Variable);
    step.PushShort(2).Op(VMOp::Mul, VMType::Int, VMType::Variable).Ret();
    step.Patch(large, step.Here());
    PushArgument(step, 0).PushShort(2).Op(VMOp::Sub, VMType::Int, VMType::Variable);
    step.PushShort(2).Op(VMOp::Mul, VMType::Int, VMType::Variable).Ret();
    const int32_t stepBody = Add(step, 0, 2);
    // while (argument1 > 0) { local0 = argument1 * 2; return local0 } return argument0 (the
    // argument compared against zero, then in a group of two variables).
    Asm loop;
    const int32_t top = loop.Here();
    PushArgument(loop, 1).PushShort(0).Set(VMType::Int, VMType::Variable, VMCompare::Greater);
    const int32_t done = loop.BranchLater(VMOp::BranchFalse);
    PushArgument(loop, 1).PushShort(2).Op(VMOp::Mul, VMType::Int, VMType::Variable).PopV(-7, kLocal0);
    loop.PushLocal(kLocal0).Ret();
    loop.Branch(VMOp::Branch, top);
    loop.Patch(done, loop.Here());
    PushArgument(loop, 0).Ret();
    const int32_t loopBody = Add(loop, 1, 2);

    const auto firstNotNumber = [](Kind a, Kind) { return !IsNumber(a); };
    // A text or undefined compares as not above 0 and the first argument is returned; an array
    // cannot be compared.
    const auto secondArray = [](Kind, Kind b) { return b == Kind::Array; };
    std::vector<Program> programs = ProgramsOver(stepBody, "an argument tested and stepped", kPairs, firstNotNumber);
    for (Program& p : ProgramsOver(loopBody, "an argument compared and doubled", kPairs, secondArray)) programs.push_back(p);
    // A call with one argument: argument1 reads undefined.
    programs.push_back(
        Program{"an argument the call does not give", AddMain(loopBody, [this](Asm& a) { Push(a, Kind::Real); }, 1)});
    ExpectBothWaysAlike(programs);
}

TEST_F(VMGeneralPathTest, TextsAndArraysWrittenInPlaceGiveWhatTheHandlersGive)
{
    const uint32_t piece = String("ab");
    // local0 = argument0 + argument1; local0 += "ab" three times; return local0.
    Asm append;
    PushArgument(append, 0);
    PushArgument(append, 1);
    append.Op(VMOp::Add, VMType::Variable, VMType::Variable).PopV(-7, kLocal0);
    for (int i = 0; i < 3; ++i)
        append.PushLocal(kLocal0).PushS(piece).Op(VMOp::Add, VMType::String, VMType::Variable).PopV(-7, kLocal0);
    append.PushLocal(kLocal0).Ret();
    const int32_t appendBody = Add(append, 1, 2);
    // local0 = argument1 (shared with the caller); local0 += "ab"; return local0 + argument1.
    Asm shared;
    PushArgument(shared, 1).PopV(-7, kLocal0);
    shared.PushLocal(kLocal0).PushS(piece).Op(VMOp::Add, VMType::String, VMType::Variable).PopV(-7, kLocal0);
    shared.PushLocal(kLocal0);
    PushArgument(shared, 1);
    shared.Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
    const int32_t sharedBody = Add(shared, 1, 2);
    // local1 = 1; local0[0] = argument0; local0[local1] = argument1; local2 = local0;
    // local0[local1] = local0[0]; return local2[local1] + local0[1] (the copy on write).
    Asm elements;
    StoreReal(elements, kLocal1, 1);
    PushArgument(elements, 0).PushShort(0).PopV(-7, kLocal0, VMType::Variable, kElement);
    PushArgument(elements, 1).PushLocal(kLocal1).Conv(VMType::Variable, VMType::Int).PopV(-7, kLocal0, VMType::Variable, kElement);
    elements.PushLocal(kLocal0).PopV(-7, kLocal2);
    elements.PushShort(0).PushV(-7, kLocal0, kElement);
    elements.PushLocal(kLocal1).Conv(VMType::Variable, VMType::Int).PopV(-7, kLocal0, VMType::Variable, kElement);
    elements.PushLocal(kLocal1).Conv(VMType::Variable, VMType::Int).PushV(-7, kLocal2, kElement);
    elements.PushShort(1).PushV(-7, kLocal0, kElement);
    elements.Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
    const int32_t elementsBody = Add(elements, 3, 2);
    // local0[0] = argument0; return local0[argument1] (an index of any kind, inside or outside).
    Asm indexed;
    PushArgument(indexed, 0).PushShort(0).PopV(-7, kLocal0, VMType::Variable, kElement);
    PushArgument(indexed, 1).Conv(VMType::Variable, VMType::Int).PushV(-7, kLocal0, kElement).Ret();
    const int32_t indexedBody = Add(indexed, 1, 2);
    // An array built in place element by element, returned whole: local0[i] = argument0 + i.
    Asm built;
    StoreReal(built, kLocal1, 0);
    const int32_t top = built.Here();
    built.PushLocal(kLocal1).PushShort(4).Set(VMType::Int, VMType::Variable, VMCompare::Less);
    const int32_t done = built.BranchLater(VMOp::BranchFalse);
    PushArgument(built, 0).PushLocal(kLocal1).Op(VMOp::Add, VMType::Variable, VMType::Variable);
    built.PushLocal(kLocal1).Conv(VMType::Variable, VMType::Int).PopV(-7, kLocal0, VMType::Variable, kElement);
    built.PushLocal(kLocal1).PushShort(1).Op(VMOp::Add, VMType::Int, VMType::Variable).PopV(-7, kLocal1);
    built.Branch(VMOp::Branch, top);
    built.Patch(done, built.Here());
    built.PushLocal(kLocal0).Ret();
    const int32_t builtBody = Add(built, 2, 2);
    // local0[0] = argument0; local2 = local0; a built-in call (the frame's locals become objects
    // for it); local0[0] = argument1; return local2[0]: the owner writes in place, so local2
    // reads argument1 whether the locals moved or not.
    Asm owner;
    PushArgument(owner, 0).PushShort(0).PopV(-7, kLocal0, VMType::Variable, kElement);
    owner.PushLocal(kLocal0).PopV(-7, kLocal2);
    PushArgument(owner, 0);
    PushArgument(owner, 1);
    owner.Call(m_firstOf, 2).PopZ(VMType::Variable);
    PushArgument(owner, 1).PushShort(0).PopV(-7, kLocal0, VMType::Variable, kElement);
    owner.PushShort(0).PushV(-7, kLocal2, kElement).Ret();
    const int32_t ownerBody = Add(owner, 3, 2);

    // A number plus "ab" is an error too.
    const auto appendStops = [](Kind a, Kind b) { return !(a == Kind::Text && b == Kind::Text); };
    const auto sharedStops = [](Kind, Kind b) { return b != Kind::Text; };
    // local0 owns its array, so the write through it is seen through local2 as well: both reads
    // give argument0, which must add to itself.
    const auto elementsStops = [](Kind a, Kind) { return SumStops(a, a); };
    // A text index converts to 0; a number reads past the one element; an array does not convert.
    const auto indexedStops = [](Kind, Kind b) { return b != Kind::Text; };
    const auto builtStops = [](Kind a, Kind) { return !IsNumber(a); };
    const auto ownerSees = [](Kind, Kind) { return false; };
    std::vector<Program> programs = ProgramsOver(appendBody, "texts appended to a local", kPairs, appendStops);
    for (Program& p : ProgramsOver(sharedBody, "a shared text appended to", kPairs, sharedStops)) programs.push_back(p);
    for (Program& p : ProgramsOver(elementsBody, "elements of a local array", kPairs, elementsStops)) programs.push_back(p);
    for (Program& p : ProgramsOver(indexedBody, "an element read by an argument", kPairs, indexedStops)) programs.push_back(p);
    for (Program& p : ProgramsOver(builtBody, "an array built element by element", kPairs, builtStops)) programs.push_back(p);
    for (Program& p : ProgramsOver(ownerBody, "an owner's write across a built-in call", kPairs, ownerSees))
        programs.push_back(p);
    ExpectBothWaysAlike(programs);
}

// A call's first statement that stores arithmetic of its arguments (or of one and a constant) to a
// local makes the frame's locals as that store does, whether its group or its instructions one by
// one run it: the same values, errors and blocks given back either way, over every kind, more and
// fewer arguments than the script reads, a built-in that reads the frame's locals as a debugger
// does, a handler that looks at the frame before anything is stored, an exit in the middle of the
// call, and recursion to the stack's bound; and again with a debugger connected.
TEST_F(VMGeneralPathTest, AFirstStoreOfAnArgumentsArithmeticGivesWhatTheHandlersGive)
{
    // The frame's locals and arguments as the debugger finds them: local0 of the running frame's
    // locals object, and the current arguments' count, as one real (local0 * 10 + count).
    const int32_t readFrame = RegisterBuiltin("vm_test_read_frame", [](ScriptValue& result, CInstance*, CInstance*, int32_t,
                                                                     ScriptValue*) {
        QMObjectBase* const locals = VM_FrameLocals(Interpreter_Get().currentContext);
        const ScriptValue* const local0 = locals ? locals->GetSlot(0) : nullptr;
        const double count = RunningCall_Get().arguments.count;
        if (local0 && local0->Is(ValueKind::Real))
            result.SetReal(local0->real * 10 + count);
        else
            result.SetReal(-1 - count);
    }, 0);
    // argument2, read past a call's two arguments, tells whether the frame's locals object is made
    // as the handler that reads it runs (1) or not (0): what the debugger finds of the frame then.
    const int32_t argument2 = RegisterBuiltinVariable("argument2", [](CInstance*, int32_t, ScriptValue* out) {
        if (RunningCall_Get().arguments.count > 2)
            return ReadArgument(2, out);
        out->SetReal(Interpreter_Get().currentContext->locals != nullptr ? 1 : 0);
        return true;
    }, nullptr);
    const auto body = [this](int32_t locals, const std::function<void(Asm&)>& rest, bool constant, uint32_t op) {
        Asm a;
        if (constant)
            PushArgument(a, 0).PushShort(3).Op(op, VMType::Int, VMType::Variable).PopV(-7, kLocal0);
        else
            PushArgument(a, 0).PushBuiltin(m_argument1).Op(op, VMType::Variable, VMType::Variable).PopV(-7, kLocal0);
        rest(a);
        return Add(a, locals, 2);
    };
    const auto returnLocal0 = [](Asm& a) { a.PushLocal(kLocal0).Ret(); };
    // local0 = argument0 + argument1; return local0.
    const int32_t sum = body(1, returnLocal0, false, VMOp::Add);
    // local0 = argument0 * 3; return local0.
    const int32_t triple = body(1, returnLocal0, true, VMOp::Mul);
    // local0 = argument0 - argument1; local1 = local0 * 0.5; return local1 - argument1.
    const int32_t halves = body(2, [this](Asm& a) {
        a.PushLocal(kLocal0).PushD(0.5).Op(VMOp::Mul, VMType::Double, VMType::Variable).PopV(-7, kLocal1);
        a.PushLocal(kLocal1);
        PushArgument(a, 1).Op(VMOp::Sub, VMType::Variable, VMType::Variable).Ret();
    }, false, VMOp::Sub);
    // local0 = argument0 div 3; return vm_test_read_frame().
    const int32_t read = body(1, [readFrame](Asm& a) { a.Call(readFrame, 0).Ret(); }, true, VMOp::Div);
    // local0 = argument0 + argument1; exit.
    const int32_t leaves = body(1, [](Asm& a) { a.Exit(); }, false, VMOp::Add);
    // local0 = argument0 + argument2; return local0.
    Asm seenCode;
    PushArgument(seenCode, 0).PushBuiltin(argument2).Op(VMOp::Add, VMType::Variable, VMType::Variable).PopV(-7, kLocal0);
    seenCode.PushLocal(kLocal0).Ret();
    const int32_t seen = Add(seenCode, 1, 2);

    // Script deep (n, x): local0 = n - 1; if (local0 < 0) return x; return deep(local0, x) + x.
    const int32_t deepScript = seen + 1;
    Asm deep;
    PushArgument(deep, 0).PushShort(1).Op(VMOp::Sub, VMType::Int, VMType::Variable).PopV(-7, kLocal0);
    deep.PushLocal(kLocal0).PushShort(0).Set(VMType::Int, VMType::Variable, VMCompare::Less);
    const int32_t deeper = deep.BranchLater(VMOp::BranchFalse);
    PushArgument(deep, 1).Ret();
    deep.Patch(deeper, deep.Here());
    PushArgument(deep, 1).PushLocal(kLocal0);
    deep.Call(kFunctionIdScriptBase + deepScript, 2);
    PushArgument(deep, 1).Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
    ASSERT_EQ(Add(deep, 1, 2), deepScript);

    std::vector<Program> programs;
    std::vector<int32_t> firstMains;   // a program calling each callee, in the callees' order
    for (const int32_t callee : {sum, triple, halves, read, leaves}) {
        const bool constant = callee == triple || callee == read;
        firstMains.push_back(AddMain(callee, Kind::Real, Kind::Real));
        for (const auto& [first, second] : kPairs) {
            const bool stops = constant ? !IsNumber(first)
                                        : (callee == halves ? !(IsNumber(first) && IsNumber(second)) : SumStops(first, second));
            programs.push_back(Program{"callee " + std::to_string(callee) + " of " + NameOf(first) + " and " + NameOf(second),
                                       AddMain(callee, first, second), stops});
        }
        // No argument, one, and four: an argument past the count reads as undefined.
        for (const uint16_t count : {0, 1, 4}) {
            programs.push_back(Program{"callee " + std::to_string(callee) + " given " + std::to_string(count) + " reals",
                                       AddMain(callee, [this, count](Asm& a) {
                                           for (uint16_t k = 0; k < count; ++k) Push(a, Kind::SmallReal);
                                       }, count),
                                       count < (constant ? 1 : 2)});
        }
    }
    const std::pair<double, Kind> depths[] = {{1000, Kind::SmallReal}, {300, Kind::Int64}, {1e9, Kind::Real}};
    for (const auto& [depth, kind] : depths) {
        const bool stops = depth > 1e6;
        programs.push_back(Program{"deep " + std::to_string(static_cast<int64_t>(depth)) + " over " + NameOf(kind),
                                   AddMain(deepScript, [this, depth, kind](Asm& m) {
                                       Push(m, kind);
                                       m.PushD(depth).Conv(VMType::Double, VMType::Variable);
                                   }),
                                   stops, stops ? "Stack overflow" : nullptr});
    }
    firstMains.push_back(programs.back().main);
    for (const uint16_t count : {2, 3}) {
        const int32_t main = AddMain(seen, [this, count](Asm& a) {
            for (uint16_t k = 0; k < count; ++k) Push(a, Kind::SmallReal);
        }, count);
        programs.push_back(Program{"argument2 read of " + std::to_string(count) + " arguments", main, false});
        if (count == 2)
            firstMains.push_back(main);
    }
    const StackBudgetScope budget(kSmallTestStackBudget);
    ExpectBothWaysAlike(programs);
    {
        SCOPED_TRACE("a debugger connected");
        host.debuggerConnected = true;
        ExpectBothWaysAlike(programs);
        host.debuggerConnected = false;
    }
    // Not caught, the error of a callee's first statement (a real plus a text) is reported alike
    // either way, the whole report as the player would see it.
    const int32_t failing = AddMain(sum, Kind::Real, Kind::Text);
    MakeScripts();
    std::vector<std::string> reports[2];
    for (const bool general : {false, true}) {
        BeginAnotherPass();
        CCode code(failing, 0);
        if (general) {
            UseHandlersOnly(*code.bytecode);
            UseHandlersOnly(*Script_Get(sum)->GetCode()->bytecode);
        }
        Profiler_SetActive(general);
        errors.Clear();
        ScriptValue result = ScriptValue::MakeUndefined();
        VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
        result.Release();
        Profiler_SetActive(false);
        reports[general] = errors.Texts();
    }
    errors.Clear();
    EXPECT_EQ(reports[0], reports[1]);
    ASSERT_FALSE(reports[0].empty());   // the main code calls twice: the second call's error comes after the end
    EXPECT_NE(reports[0][0].find("DoAdd :: Execution Error"), std::string::npos) << reports[0][0];

    // The group, not the instructions one by one, is what the quick way runs first in each callee.
    const int32_t callees[] = {sum, triple, halves, read, leaves, deepScript, seen};
    for (size_t k = 0; k < std::size(callees); ++k) {
        RunOneWay(firstMains[k], false);
        const uint8_t first = Script_Get(callees[k])->GetCode()->bytecode->instructions[0].form;
        EXPECT_TRUE(first == VMForm::PairArithmeticStore || first == VMForm::PairArithmeticStoreConstant) << callees[k];
    }
}

TEST_F(VMGeneralPathTest, DeepRecursionGivesWhatTheHandlersGive)
{
    // Script 0 (n, x): if (n < 1) return x; local0 = x; local1 = script0(n - 1, x);
    // return local1 + local0.
    constexpr int32_t kRecursion = 0;   // the test's first entry
    Asm a;
    PushArgument(a, 0).PushShort(1).Set(VMType::Int, VMType::Variable, VMCompare::Less);
    const int32_t deeper = a.BranchLater(VMOp::BranchFalse);
    PushArgument(a, 1).Ret();
    a.Patch(deeper, a.Here());
    PushArgument(a, 1).PopV(-7, kLocal0);
    PushArgument(a, 1);
    PushArgument(a, 0).PushShort(1).Op(VMOp::Sub, VMType::Int, VMType::Variable);
    a.Call(kFunctionIdScriptBase + kRecursion, 2).PopV(-7, kLocal1);
    a.PushLocal(kLocal1).PushLocal(kLocal0).Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
    ASSERT_EQ(Add(a, 2, 2), kRecursion);

    struct Case {
        double depth;
        Kind value;
        bool stops;
        const char* stopText;
    };
    const Case cases[] = {
        {2000, Kind::Real, false, nullptr},
        {1500, Kind::Int64, false, nullptr},
        {300, Kind::Text, false, nullptr},
        {40, Kind::Array, true, "illegal array use"},   // the deepest frame's sum of two arrays
        {40, Kind::Undefined, true, "undefined value"},
        {1e9, Kind::SmallReal, true, "Stack overflow"},  // past the stack's budget
    };
    std::vector<Program> programs;
    for (const Case& c : cases) {
        const double depth = c.depth;
        const Kind value = c.value;
        programs.push_back(Program{std::string("recursion ") + std::to_string(static_cast<int64_t>(depth)) + " deep over " +
                                       NameOf(value),
                                   AddMain(kRecursion, [this, depth, value](Asm& m) {
                                       Push(m, value);
                                       m.PushD(depth).Conv(VMType::Double, VMType::Variable);
                                   }),
                                   c.stops, c.stopText});
    }
    const StackBudgetScope budget(kSmallTestStackBudget);
    ExpectBothWaysAlike(programs);
}

}  // namespace
