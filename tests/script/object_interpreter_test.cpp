// Object-model code run by the interpreter: property reads and writes through object values,
// method calls of function values, new, the object-model comparisons, and exceptions caught
// across frames and across runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/builtin_registry.h"
#include "core/current_arguments.h"
#include "core/variable_list.h"
#include "core/variable_names.h"
#include "script/bytecode/arguments_object_use.h"
#include "script/bytecode/interpreter_host.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/vm_context.h"
#include "script/bytecode/vm_execute.h"
#include "script/code.h"
#include "script/script_table.h"
#include "object_runtime_test_support.h"
#include "script/object/conversions.h"
#include "script/object/functions.h"
#include "script/object/object_model.h"

using namespace vm_test;
using namespace object_test;

namespace {

class ObjectInterpreter : public VMFixture {
protected:
    void SetUp() override
    {
        VMFixture::SetUp();
        s_running = this;
        m_scope = std::make_unique<ObjectModelScope>();
        // Property names are instance variables of the game, from slot 2 on (0 and 1 are the
        // runtime's own).
        Code_Variable_SetFormatVersion(15);
        Code_Variable_InitNames(0, kGlobalSlots);
        s_nextSlot = 2;
    }
    void TearDown() override
    {
        m_scope.reset();
        Code_Variable_FreeNameTables();
        Code_Variable_SetFormatVersion(0);
        VMFixture::TearDown();
    }
    void MakePassExtras() override { m_scope = std::make_unique<ObjectModelScope>(); }
    void ReleasePassExtras() override { m_scope.reset(); }

    static int32_t Builtin(const char* name)
    {
        int32_t id = -1;
        Code_Function_IdFromName(name, id);
        EXPECT_GE(id, 0) << name;
        return id;
    }
    // The variable id of a property name (the name list's position).
    static int32_t Property(const char* name)
    {
        const int32_t slot = Code_Variable_InstanceSlotOf(name);
        return Code_Variable_SetName(name, -1, slot >= 0 ? slot : s_nextSlot++);
    }
    static inline int32_t s_nextSlot = 2;
    static int32_t Local(int32_t slot) { return kVMScriptVariableBase + slot; }

    // Pushes a 16-byte real.
    static Asm& Real(Asm& a, double value) { return a.PushD(value).Conv(VMType::Double, VMType::Variable); }
    static Asm& Int(Asm& a, int32_t value) { return a.PushI(value).Conv(VMType::Int, VMType::Variable); }
    Asm& Str(Asm& a, const char* text) { return a.PushS(String(text)).Conv(VMType::String, VMType::Variable); }
    static Asm& CallNamed(Asm& a, const char* name, uint16_t count) { return a.Call(Builtin(name), count); }
    static Asm& GetProperty(Asm& a, const char* name) { return a.PushV(VMInstance::ObjectProperty, Property(name)); }
    // object.name := the value below the object on the stack.
    static Asm& SetProperty(Asm& a, const char* name) { return a.PopV(VMInstance::ObjectProperty, Property(name)); }
    static Asm& LoadLocal(Asm& a, int32_t slot) { return a.PushV(VMInstance::Local, Local(slot)); }
    static Asm& StoreLocal(Asm& a, int32_t slot) { return a.PopV(VMInstance::Local, Local(slot)); }
    // try { ... : the hook with a catch position (a word index) and no finally.
    static int32_t TryHook(Asm& a)
    {
        Int(a, -1);
        a.PushI(0);   // patched: the catch position
        const int32_t at = a.Here() - 1;
        a.Conv(VMType::Int, VMType::Variable);
        CallNamed(a, "@@try_hook@@", 2).PopZ(VMType::Variable);
        return at;
    }
    static void CatchHere(Asm& a, int32_t hookOperand) { a.words[static_cast<size_t>(hookOperand)] = static_cast<uint32_t>(a.Here() * 4); }
    // try { ... with both positions patched later (each stays -1 until then): the operands of
    // the finally and the catch position.
    struct HookOperands {
        int32_t finallyAt;
        int32_t catchAt;
    };
    static HookOperands TryHookWithFinally(Asm& a)
    {
        HookOperands at{};
        a.PushI(-1);
        at.finallyAt = a.Here() - 1;
        a.Conv(VMType::Int, VMType::Variable);
        a.PushI(-1);
        at.catchAt = a.Here() - 1;
        a.Conv(VMType::Int, VMType::Variable);
        CallNamed(a, "@@try_hook@@", 2).PopZ(VMType::Variable);
        return at;
    }

    // The "message" of the pending exception (an error object).
    static std::string PendingMessage()
    {
        if (!JSRuntime_Get().pendingException.Is(ValueKind::Object))
            return "<no error object>";
        ScriptValue message = ScriptValue::MakeUnset();
        JS_Get(JSRuntime_Get().pendingException.object, message, "message");
        return object_test::TextOf(message);
    }

    // Runs the side entry as the debugger runs a watch: throws stop at the run that called this.
    static void RunOnTheSide(ScriptValue&, CInstance*, CInstance*, int32_t, ScriptValue*)
    {
        VMContext* const saved = JSRuntime_Get().unwindStop;
        JSRuntime_Get().unwindStop = Interpreter_Get().currentContext;
        s_running->Run(s_sideEntry);
        JSRuntime_Get().unwindStop = saved;
    }
    static inline int32_t s_sideEntry = -1;
    static inline ObjectInterpreter* s_running = nullptr;

    std::unique_ptr<ObjectModelScope> m_scope;
};

TEST_F(ObjectInterpreter, MethodCallOnAnObjectLiteral)
{
    // script 0, the method: this.px * 2
    Asm method;
    CallNamed(method, "@@This@@", 0);
    GetProperty(method, "px");
    method.PushI(2).Op(VMOp::Mul, VMType::Int, VMType::Variable).Ret();
    Add(method);

    Asm main;
    CallNamed(main, "@@NewObject@@", 0);
    StoreLocal(main, 1);
    Real(main, 21);
    LoadLocal(main, 1);
    SetProperty(main, "px");
    Int(main, kFunctionIdScriptBase + 0);
    CallNamed(main, "@@script_ref@@", 1);
    LoadLocal(main, 1);
    SetProperty(main, "twice");
    // o.twice(): this below the callee.
    LoadLocal(main, 1);
    LoadLocal(main, 1);
    GetProperty(main, "twice");
    main.Word(VM_Word(VMOp::Call, VMType::Variable, 0, 0, kVMOneTypeBit));
    main.Ret();
    const int32_t entry = Add(main);
    MakeScripts();
    const ScriptValue result = Run(entry);
    EXPECT_TRUE(errors.Texts().empty()) << errors.Texts().front();
    ASSERT_TRUE(result.Is(ValueKind::Real));
    EXPECT_EQ(result.real, 42.0);
}

TEST_F(ObjectInterpreter, ReadsFollowThePrototypeAndMissingPropertiesAreUndefined)
{
    Asm main;
    CallNamed(main, "@@NewObject@@", 0);
    StoreLocal(main, 1);
    Str(main, "inherited");
    JSRuntime_Get().objectPrototype->SetPropertyValue("fromProto", ScriptValue::MakeReal(5), 7);
    LoadLocal(main, 1);
    GetProperty(main, "fromProto");
    LoadLocal(main, 1);
    GetProperty(main, "nothing");
    CallNamed(main, "@@typeof@@", 1);
    main.PopZ(VMType::Variable);
    main.Ret();
    const ScriptValue result = Run(Add(main));
    EXPECT_TRUE(errors.Texts().empty());
    EXPECT_EQ(result.real, 5.0);
}

TEST_F(ObjectInterpreter, ComparisonsOfObjectModelCode)
{
    struct Case {
        double left;
        const char* right;   // a text, compared as the object model compares
        uint32_t kind;
        bool expected;
    };
    const Case cases[] = {
        {1, "1", VMCompare::ObjectEquals, true},
        {1, "1", VMCompare::ObjectStrictEquals, false},
        {1, "1", VMCompare::ObjectStrictNotEquals, true},
        {2, "10", VMCompare::ObjectLess, true},
        {2, "10", VMCompare::ObjectGreaterEqual, false},
        {2, "abc", VMCompare::ObjectLess, false},
        {2, "abc", VMCompare::ObjectGreaterEqual, false},   // NaN: neither
        {11, "10", VMCompare::ObjectGreater, true},
        {10, "10", VMCompare::ObjectLessEqual, true},
        {3, "4", VMCompare::ObjectNotEquals, true},
    };
    for (const Case& c : cases) {
        Asm a;
        Real(a, c.left);
        Str(a, c.right);
        a.Set(VMType::Variable, VMType::Variable, c.kind);
        RetAs(a, VMType::Bool);
        const ScriptValue result = Run(Add(a));
        EXPECT_EQ(result.real != 0.0, c.expected) << c.left << " kind " << c.kind << " " << c.right;
    }
    EXPECT_TRUE(errors.Texts().empty());
}

TEST_F(ObjectInterpreter, InLooksAlongTheChain)
{
    JSRuntime_Get().objectPrototype->SetPropertyValue("shared", ScriptValue::MakeReal(1), 7);
    for (const char* name : {"shared", "absent"}) {
        Asm a;
        Str(a, name);
        CallNamed(a, "@@NewObject@@", 0);
        a.Set(VMType::Variable, VMType::Variable, VMCompare::ObjectIn);
        RetAs(a, VMType::Bool);
        EXPECT_EQ(Run(Add(a)).real, std::string(name) == "shared" ? 1.0 : 0.0) << name;
    }
}

TEST_F(ObjectInterpreter, ThrowIsCaughtWithTheThrownValue)
{
    Asm a;
    const int32_t hook = TryHook(a);
    Str(a, "boom");
    CallNamed(a, "@@throw@@", 1).PopZ(VMType::Variable);
    Real(a, 1).Ret();   // not reached
    CatchHere(a, hook);
    StoreLocal(a, 1);
    CallNamed(a, "@@finish_catch@@", 0).PopZ(VMType::Variable);
    LoadLocal(a, 1);
    a.Ret();
    ScriptValue result = Run(Add(a));
    EXPECT_TRUE(errors.Texts().empty());
    EXPECT_EQ(TextOf(result), "boom");
    EXPECT_FALSE(JSRuntime_Get().thrown);
    EXPECT_FALSE(JSRuntime_Get().unwinding);
}

TEST_F(ObjectInterpreter, ThrowInACalledScriptUnwindsItsFrame)
{
    // script 0 throws a TypeError of the runtime: reading a property of undefined.
    Asm thrower;
    CallNamed(thrower, "@@delete@@", 0);   // undefined on the stack
    GetProperty(thrower, "px");
    Real(thrower, 7).Ret();
    Add(thrower);

    Asm main;
    const int32_t hook = TryHook(main);
    main.Call(kFunctionIdScriptBase + 0, 0).PopZ(VMType::Variable);
    Real(main, 1).Ret();
    CatchHere(main, hook);
    GetProperty(main, "name");
    main.Ret();
    const int32_t entry = Add(main);
    MakeScripts();
    ScriptValue result = Run(entry);
    EXPECT_TRUE(errors.Texts().empty());
    EXPECT_EQ(TextOf(result), "TypeError");
}

TEST_F(ObjectInterpreter, ThrowInANestedRunIsCaughtByTheOuterRun)
{
    // script 0, an object's valueOf, throws; the == that converts the object runs it from native
    // code (a nested run), and the outer run's try block catches.
    Asm valueOf;
    Str(valueOf, "from valueOf");
    CallNamed(valueOf, "@@throw@@", 1).PopZ(VMType::Variable);
    Real(valueOf, 3).Ret();
    Add(valueOf);

    Asm main;
    const int32_t hook = TryHook(main);
    Int(main, kFunctionIdScriptBase + 0);
    CallNamed(main, "@@script_ref@@", 1);
    CallNamed(main, "@@NewObject@@", 0);
    StoreLocal(main, 1);
    LoadLocal(main, 1);
    SetProperty(main, "valueOf");
    LoadLocal(main, 1);
    Real(main, 3);
    main.Set(VMType::Variable, VMType::Variable, VMCompare::ObjectEquals);
    RetAs(main, VMType::Bool);
    CatchHere(main, hook);
    main.Ret();
    const int32_t entry = Add(main);
    MakeScripts();
    ScriptValue result = Run(entry);
    EXPECT_TRUE(errors.Texts().empty());
    EXPECT_EQ(TextOf(result), "from valueOf");
}

// Code run on the side while a script is held (as the debugger runs its watches) may not unwind
// into the held script: its throw finds no handler there.
TEST_F(ObjectInterpreter, AThrowDoesNotUnwindPastTheRunThatStopsIt)
{
    Asm inner;
    Str(inner, "inner");
    CallNamed(inner, "@@throw@@", 1).PopZ(VMType::Variable);
    Real(inner, 1).Ret();
    s_sideEntry = Add(inner);
    int32_t id = -1;
    if (!Code_Function_IdFromName("test_run_on_the_side", id))
        Code_Function_Register("test_run_on_the_side", RunOnTheSide, 0);

    Asm main;
    const int32_t hook = TryHook(main);
    CallNamed(main, "test_run_on_the_side", 0).PopZ(VMType::Variable);
    Str(main, "after");
    main.Ret();
    CatchHere(main, hook);
    main.Ret();
    const int32_t entry = Add(main);
    MakeScripts();
    ScriptValue result = Run(entry);
    EXPECT_TRUE(errors.Has("Unable to find a handler for exception inner"));
    EXPECT_EQ(TextOf(result), "after") << "the held script's catch block is not entered";
    EXPECT_EQ(JSRuntime_Get().unwindStop, nullptr);
}

TEST_F(ObjectInterpreter, UncaughtThrowIsARuntimeError)
{
    Asm a;
    Str(a, "lost");
    CallNamed(a, "@@throw@@", 1).PopZ(VMType::Variable);
    Real(a, 9).Ret();
    Run(Add(a));
    EXPECT_TRUE(errors.Has("Unable to find a handler for exception lost"));
    EXPECT_FALSE(JSRuntime_Get().unwinding);
}

// try { try { try { throw "a" } <handler> } catch (e) { } } catch { }; then throw "c" outside every
// block. The innermost handler is a catch that throws "b", or a finally that lets "a" go on; it
// unhooks its block first, or would only at its end. Either way the middle block catches, each
// unhook takes its own block's record, and no record is left to catch "c".
TEST_F(ObjectInterpreter, AThrowFromAHandlerGoesToTheEnclosingBlock)
{
    struct Case {
        const char* name;
        bool finallyHandler;
        bool unhookFirst;
        const char* caught;
    };
    const Case cases[] = {
        {"catch, unhooked first", false, true, "b"},
        {"catch, unhooked at its end", false, false, "b"},
        {"finally, unhooked first", true, true, "a"},
        {"finally, unhooked at its end", true, false, "a"},
    };
    for (const Case& c : cases) {
        Asm a;
        const int32_t outermost = TryHook(a);
        const int32_t middle = TryHook(a);
        const HookOperands inner = TryHookWithFinally(a);
        Str(a, "a");
        CallNamed(a, "@@throw@@", 1).PopZ(VMType::Variable);
        Str(a, "not reached").Ret();
        CatchHere(a, c.finallyHandler ? inner.finallyAt : inner.catchAt);
        a.PopZ(VMType::Variable);   // the thrown value
        if (c.unhookFirst) CallNamed(a, "@@try_unhook@@", 0).PopZ(VMType::Variable);
        if (c.finallyHandler) {
            CallNamed(a, "@@finish_finally@@", 0).PopZ(VMType::Variable);
        } else {
            CallNamed(a, "@@finish_catch@@", 0).PopZ(VMType::Variable);
            Str(a, "b");
            CallNamed(a, "@@throw@@", 1).PopZ(VMType::Variable);
        }
        if (!c.unhookFirst) CallNamed(a, "@@try_unhook@@", 0).PopZ(VMType::Variable);
        Str(a, "handler went on").Ret();
        CatchHere(a, middle);
        StoreLocal(a, 1);
        if (c.unhookFirst) CallNamed(a, "@@try_unhook@@", 0).PopZ(VMType::Variable);
        CallNamed(a, "@@finish_catch@@", 0).PopZ(VMType::Variable);
        if (!c.unhookFirst) CallNamed(a, "@@try_unhook@@", 0).PopZ(VMType::Variable);
        CallNamed(a, "@@try_unhook@@", 0).PopZ(VMType::Variable);   // the outermost block ends
        const int32_t past = a.BranchLater(VMOp::Branch);
        CatchHere(a, outermost);
        a.PopZ(VMType::Variable);
        CallNamed(a, "@@finish_catch@@", 0).PopZ(VMType::Variable);
        Str(a, "caught by the outermost block").Ret();
        a.Patch(past, a.Here());
        Str(a, "c");
        CallNamed(a, "@@throw@@", 1).PopZ(VMType::Variable);
        LoadLocal(a, 1);
        a.Ret();
        const int32_t entry = Add(a);
        BeginAnotherPass();   // a pass for each run: the error ends the game
        errors.Clear();
        ScriptValue result = Run(entry);
        EXPECT_EQ(TextOf(result), c.caught) << c.name;
        EXPECT_EQ(errors.Texts().size(), 1u) << c.name;
        EXPECT_TRUE(errors.Has("Unable to find a handler for exception c")) << c.name;
    }
}

TEST_F(ObjectInterpreter, NewRunsTheConstructorAndIgnoresItsResult)
{
    // script 0: this.v = argument0; return {} (ignored by new).
    Asm constructor;
    // arguments[0], read from the arguments object in local slot 0 by a key.
    Str(constructor, "0");
    LoadLocal(constructor, 0);
    constructor.PushV(VMInstance::ObjectKeyed, Property("unused"));
    CallNamed(constructor, "@@This@@", 0);
    SetProperty(constructor, "v");
    CallNamed(constructor, "@@NewObject@@", 0);
    constructor.Ret();
    Add(constructor, 4, 1);

    Asm main;
    Real(main, 17);
    Int(main, kFunctionIdScriptBase + 0);
    CallNamed(main, "@@script_ref@@", 1);
    StoreLocal(main, 1);
    LoadLocal(main, 1);
    CallNamed(main, "@@new@@", 2);
    main.Ret();
    const int32_t entry = Add(main);
    MakeScripts();
    const ScriptValue result = Run(entry);
    EXPECT_TRUE(errors.Texts().empty()) << errors.Texts().front();
    ASSERT_TRUE(result.Is(ValueKind::Object));
    ScriptValue v = ScriptValue::MakeUnset();
    JS_Get(result.object, v, "v");
    EXPECT_EQ(v.real, 17.0);
    QMObjectBase* prototype = JS_PrototypeOf(result.object);
    ASSERT_NE(prototype, nullptr);
    ScriptValue constructorOf = ScriptValue::MakeUnset();
    JS_Get(prototype, constructorOf, "constructor");
    EXPECT_TRUE(constructorOf.Is(ValueKind::Object));
}

TEST_F(ObjectInterpreter, NewOfSomethingThatIsNotAConstructor)
{
    const std::pair<ScriptValue, const char*> cases[] = {
        {ScriptValue::MakeReal(5), "Trying to construct something which isn't an object"},
        {ScriptValue::MakeUnset(), "Trying to find a constructor which does not exist"},
    };
    for (const auto& [value, message] : cases) {
        errors.Clear();
        ScriptValue result = CallBuiltin("@@new@@", {value});
        EXPECT_EQ(PendingMessage(), message);
        result.Release();
    }
    errors.Clear();
    ScriptValue result = CallBuiltin("@@new@@", {ObjectValue(JS_NewOrdinaryObject())});
    EXPECT_EQ(PendingMessage(), "Trying to construct something that isn't a function");
    EXPECT_FALSE(result.Is(ValueKind::Object));
}

}  // namespace

namespace {

// An operand of the arithmetic cases: a real, a text, undefined or true.
struct Operand {
    enum Kind { Number, TextValue, UndefinedValue, TrueValue } kind;
    double number = 0;
    const char* text = "";
};
Operand N(double v) { return {Operand::Number, v, ""}; }
Operand T(const char* t) { return {Operand::TextValue, 0, t}; }
const Operand kUndefined{Operand::UndefinedValue};
const Operand kTrue{Operand::TrueValue};

}  // namespace

class ObjectArithmetic : public ObjectInterpreter {
protected:
    void Push(Asm& a, const Operand& operand)
    {
        switch (operand.kind) {
        case Operand::Number: Real(a, operand.number); break;
        case Operand::TextValue: Str(a, operand.text); break;
        case Operand::UndefinedValue: CallNamed(a, "@@delete@@", 0); break;   // its result is undefined
        case Operand::TrueValue: a.PushB(true).Conv(VMType::Bool, VMType::Variable); break;
        }
    }
};

// The object mode of the binary operators converts each side by the object model's rules and
// pushes a 16-byte real (or, for + with a text side, a string).
TEST_F(ObjectArithmetic, BinaryOperatorsConvertByTheObjectModel)
{
    struct Case {
        uint32_t opcode;
        uint32_t selector;   // bits 8-11 of the word; bit 15 is added for a logical >>
        Operand left, right;
        double expected;     // ignored when expectedText is set
        const char* expectedText;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {VMOp::Add, 1, N(1), T("2"), 0, "12"},
        {VMOp::Add, 1, T("a"), kUndefined, 0, "aundefined"},
        {VMOp::Add, 1, kTrue, N(2), 3, nullptr},
        {VMOp::Add, 2, N(1), T(" 2 "), 3, nullptr},
        {VMOp::Add, 2, N(1), kUndefined, nan, nullptr},
        {VMOp::Sub, 1, T("10"), T("0x4"), 6, nullptr},
        {VMOp::Mul, 1, T("3"), N(2.5), 7.5, nullptr},
        {VMOp::Div, 1, N(1), N(0), INFINITY, nullptr},
        {VMOp::Div, 1, N(7), N(2), 3.5, nullptr},
        {VMOp::Mod, 1, N(-7), N(3), -1, nullptr},
        {VMOp::Mod, 1, N(5), N(0), nan, nullptr},
        {VMOp::And, 1, N(4294967295.0), N(3), 3, nullptr},
        {VMOp::Or, 1, T("8"), N(1.9), 9, nullptr},
        {VMOp::Xor, 1, N(-1), N(1), -2, nullptr},
        {VMOp::Shl, 1, N(1), N(33), 2, nullptr},
        {VMOp::Shl, 1, N(1), N(31), -2147483648.0, nullptr},
        {VMOp::Shr, 1, N(-8), N(1), -4, nullptr},
        {VMOp::Shr, 1 | 0x80, N(-8), N(28), 15, nullptr},
    };
    for (const Case& c : cases) {
        Asm a;
        Push(a, c.left);
        Push(a, c.right);
        const uint32_t selector = c.selector & 0xF;
        uint32_t immediate = selector << 8;
        if (c.selector & 0x80)
            immediate |= 0x8000;
        a.Op(c.opcode, VMType::Variable, VMType::Variable, immediate).Ret();
        ScriptValue result = Run(Add(a));
        if (c.expectedText) {
            EXPECT_EQ(TextOf(result), c.expectedText) << "opcode " << c.opcode;
        } else if (std::isnan(c.expected)) {
            ASSERT_TRUE(result.Is(ValueKind::Real)) << "opcode " << c.opcode;
            EXPECT_TRUE(std::isnan(result.real)) << "opcode " << c.opcode << " gave " << result.real;
        } else {
            ASSERT_TRUE(result.Is(ValueKind::Real)) << "opcode " << c.opcode << " kind " << result.Kind();
            EXPECT_EQ(result.real, c.expected) << "opcode " << c.opcode << " selector " << c.selector;
        }
    }
    EXPECT_TRUE(errors.Texts().empty()) << errors.Texts().front();
}

TEST_F(ObjectArithmetic, UnaryOperatorsAndConversions)
{
    struct Case {
        uint32_t opcode;
        uint32_t selector;
        Operand operand;
        uint32_t resultType;   // Int: a 4-byte truth, else a real
        double expected;
    };
    const Case cases[] = {
        {VMOp::Neg, 1, T("5"), VMType::Variable, -5},
        {VMOp::Neg, 2, T("5"), VMType::Variable, 5},
        {VMOp::Neg, 2, kTrue, VMType::Variable, 1},
        {VMOp::Not, 1, T(""), VMType::Int, 1},
        {VMOp::Not, 1, T("x"), VMType::Int, 0},
        {VMOp::Not, 2, N(5), VMType::Variable, -6},
        {VMOp::Not, 2, T("-1"), VMType::Variable, 0},
        {VMOp::Conv, 1, N(0), VMType::Int, 0},
        {VMOp::Conv, 1, T("0"), VMType::Int, 1},
        {VMOp::Conv, 2, T(" 12 "), VMType::Variable, 12},
        {VMOp::Conv, 2, T(""), VMType::Variable, 0},
    };
    for (const Case& c : cases) {
        Asm a;
        Push(a, c.operand);
        a.Op(c.opcode, VMType::Variable, VMType::Variable, c.selector << 8);
        RetAs(a, c.resultType);
        const ScriptValue result = Run(Add(a));
        EXPECT_EQ(result.real, c.expected) << "opcode " << c.opcode << " selector " << c.selector;
    }
    EXPECT_TRUE(errors.Texts().empty()) << errors.Texts().front();
}

// The negation of NaN is the runtime's own NaN pattern.
TEST_F(ObjectArithmetic, NegationOfNaNGivesTheRuntimesNaN)
{
    Asm a;
    Str(a, "abc");
    a.Op(VMOp::Neg, VMType::Variable, VMType::Variable, 1u << 8).Ret();
    const ScriptValue result = Run(Add(a));
    uint64_t bits = 0;
    std::memcpy(&bits, &result.real, sizeof bits);
    EXPECT_EQ(bits, 0x7FFFFFFFFFFFFFFFull);
}

// An unset operand and a failed conversion are exceptions a try block catches.
TEST_F(ObjectArithmetic, UnsetOperandsAndFailedConversionsThrow)
{
    struct Case {
        uint32_t opcode;
        uint32_t selector;
        bool unsetLeft;
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {VMOp::Add, 1, true, "ReferenceError", "could not find variable before '+' operator"},
        {VMOp::Add, 1, false, "TypeError", "Could not convert right-hand-side of add operator to a primitive"},
        {VMOp::Sub, 1, true, "ReferenceError", "could not find variable before '-'"},
        {VMOp::Mul, 1, false, "TypeError", "Could not convert right-hand-side of '*' operator to a number"},
        {VMOp::Shr, 1, false, "TypeError", "DoOr - could not convert rhs expr to a number #2"},
    };
    // script 0: returns a new object (which has no primitive value).
    Asm objectMaker;
    CallNamed(objectMaker, "@@NewObject@@", 0);
    objectMaker.Ret();
    Add(objectMaker);
    std::vector<int32_t> entries;
    for (const Case& c : cases) {
        Asm a;
        const int32_t hook = TryHook(a);
        // The left side: unset, or 1. The right: an object whose valueOf and toString give
        // objects, so it converts to no primitive.
        if (c.unsetLeft)
            a.PushV(VMInstance::Unset, Property("nothing"));
        else
            Real(a, 1);
        CallNamed(a, "@@NewObject@@", 0);
        StoreLocal(a, 2);
        Int(a, kFunctionIdScriptBase + 0);
        CallNamed(a, "@@script_ref@@", 1);
        LoadLocal(a, 2);
        SetProperty(a, "valueOf");
        Int(a, kFunctionIdScriptBase + 0);
        CallNamed(a, "@@script_ref@@", 1);
        LoadLocal(a, 2);
        SetProperty(a, "toString");
        LoadLocal(a, 2);
        a.Op(c.opcode, VMType::Variable, VMType::Variable, c.selector << 8).Ret();
        CatchHere(a, hook);
        StoreLocal(a, 1);
        CallNamed(a, "@@finish_catch@@", 0).PopZ(VMType::Variable);
        LoadLocal(a, 1);
        GetProperty(a, "name");
        LoadLocal(a, 1);
        GetProperty(a, "message");
        a.Op(VMOp::Add, VMType::Variable, VMType::Variable, 1u << 8).Ret();
        entries.push_back(Add(a));
    }
    MakeScripts();
    for (size_t i = 0; i < entries.size(); ++i) {
        ScriptValue result = Run(entries[i]);
        EXPECT_EQ(TextOf(result), std::string(cases[i].name) + cases[i].message) << "opcode " << cases[i].opcode;
    }
    EXPECT_TRUE(errors.Texts().empty()) << errors.Texts().front();
}

// Deleting a property of a value that names nothing, and discarding such a value, are
// ReferenceErrors a try block catches.
TEST_F(ObjectArithmetic, DeletingFromOrDiscardingAnUnsetValueThrows)
{
    struct Case {
        bool deletion;   // delete nothing.p, else the statement `nothing;`
        const char* message;
    };
    const Case cases[] = {
        {true, "Cannot find variable to delete"},
        {false, "DoPopNull : Could not find variable"},
    };
    std::vector<int32_t> entries;
    for (const Case& c : cases) {
        Asm a;
        const int32_t hook = TryHook(a);
        a.PushV(VMInstance::Unset, Property("nothing"));
        if (c.deletion)
            a.PopV(VMInstance::ObjectProperty, Property("p"), VMType::Delete);
        a.PopZ(VMType::Variable);
        Str(a, "no exception").Ret();
        CatchHere(a, hook);
        StoreLocal(a, 1);
        CallNamed(a, "@@finish_catch@@", 0).PopZ(VMType::Variable);
        LoadLocal(a, 1);
        GetProperty(a, "name");
        LoadLocal(a, 1);
        GetProperty(a, "message");
        a.Op(VMOp::Add, VMType::Variable, VMType::Variable, 1u << 8).Ret();
        entries.push_back(Add(a));
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        ScriptValue result = Run(entries[i]);
        EXPECT_EQ(TextOf(result), std::string("ReferenceError") + cases[i].message);
        result.Release();
    }
    EXPECT_TRUE(errors.Texts().empty()) << errors.Texts().front();
}

// Storing a value that names nothing is a ReferenceError whatever the variable's scope, and the
// variable keeps what it held. (The quick store of a frame's local takes no such check.)
TEST_F(ObjectArithmetic, StoringAnUnsetValueThrowsInEveryScope)
{
    const int32_t target = Property("target");
    const int32_t scopes[] = {VMInstance::Self, VMInstance::Global, VMInstance::Other};
    std::vector<int32_t> entries;
    for (const int32_t scope : scopes) {
        const int32_t id = scope == VMInstance::Global ? kVMScriptVariableBase : target;
        Asm a;
        Real(a, 7).PopV(scope, id);
        const int32_t hook = TryHook(a);
        a.PushV(VMInstance::Unset, Property("nothing"));
        a.PopV(scope, id);
        a.PushV(scope, id).Ret();
        CatchHere(a, hook);
        StoreLocal(a, 1);
        CallNamed(a, "@@finish_catch@@", 0).PopZ(VMType::Variable);
        LoadLocal(a, 1);
        GetProperty(a, "message");
        Str(a, "|");
        a.Op(VMOp::Add, VMType::Variable, VMType::Variable, 1u << 8);
        a.PushV(scope, id);
        a.Op(VMOp::Add, VMType::Variable, VMType::Variable, 1u << 8).Ret();
        entries.push_back(Add(a));
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        ScriptValue result = Run(entries[i]);
        const std::string text = TextOf(result);
        EXPECT_EQ(text.rfind("Attempting to set variable ", 0), 0u) << "scope " << scopes[i] << ": " << text;
        EXPECT_EQ(text.substr(text.size() - 2), "|7") << "scope " << scopes[i] << ": " << text;
        result.Release();
    }
    ScriptValue named = Run(entries[0]);
    EXPECT_EQ(TextOf(named), "Attempting to set variable target to an invalid value|7");
    named.Release();
    EXPECT_TRUE(errors.Texts().empty()) << errors.Texts().front();
}

// Operations of the object model on an unset operand: each throws a ReferenceError.
struct UnsetOperandThrow {
    uint32_t opcode;
    uint32_t selector;
    bool binary;
    uint32_t resultType;   // Int: a 4-byte truth, else a 16-byte value
    const char* message;
};
const UnsetOperandThrow kUnsetOperandThrows[] = {
    {VMOp::Sub, 1, true, VMType::Variable, "could not find variable before '-'"},
    {VMOp::Add, 1, true, VMType::Variable, "could not find variable before '+' operator"},
    {VMOp::Shl, 1, true, VMType::Variable, "could not find variable before '<<'"},
    {VMOp::Neg, 1, false, VMType::Variable, "could not find lhs variable in unary-"},
    {VMOp::Not, 1, false, VMType::Int, "could not find lhs variable in logical not"},
    {VMOp::Conv, 2, false, VMType::Variable, "could not find lhs variable on conv"},
};

// A throw no try block catches is reported and the code goes on: a zero takes the result's place,
// so what lies below it on the stack is where the code expects it.
TEST_F(ObjectArithmetic, AnUncaughtThrowLeavesAZeroInPlaceOfTheResult)
{
    for (const UnsetOperandThrow& c : kUnsetOperandThrows) {
        // Two markers lie below the operation: with `popResult` its result is dropped and the
        // upper marker is the answer, else the result itself is.
        auto program = [&](bool popResult) {
            Asm a;
            Real(a, 7);
            Real(a, 8);
            a.PushV(VMInstance::Unset, Property("nothing"));
            if (c.binary)
                Real(a, 1);
            a.Op(c.opcode, VMType::Variable, VMType::Variable, c.selector << 8);
            if (popResult)
                a.PopZ(c.resultType).Ret();
            else
                RetAs(a, c.resultType);
            return Add(a);
        };
        const int32_t resultEntry = program(false);
        const int32_t markerEntry = program(true);
        BeginAnotherPass();   // a pass for each run: the error ends the game
        errors.Clear();
        const ScriptValue result = Run(resultEntry);
        EXPECT_TRUE(errors.Has(c.message)) << "opcode " << c.opcode;
        ASSERT_TRUE(result.Is(ValueKind::Real)) << "opcode " << c.opcode << " kind " << result.Kind();
        EXPECT_EQ(result.real, 0.0) << "opcode " << c.opcode;
        BeginAnotherPass();
        const ScriptValue marker = Run(markerEntry);
        ASSERT_TRUE(marker.Is(ValueKind::Real)) << "opcode " << c.opcode << " kind " << marker.Kind();
        EXPECT_EQ(marker.real, 8.0) << "opcode " << c.opcode;
    }
}

// The same throws inside a called script, with texts and a bool below the operation (elements a
// caller would misread as values): no try block catches, so no frame is returned from; the script
// goes on to its own return and the caller finds its stack as it left it.
TEST_F(ObjectArithmetic, AnUncaughtThrowInACalledScriptReturnsFromNoFrame)
{
    std::vector<int32_t> mains;
    for (const UnsetOperandThrow& c : kUnsetOperandThrows) {
        Asm script;
        Real(script, 5);
        script.PushB(true).PushS(String("true")).PushS(String("12.5"));
        script.PushV(VMInstance::Unset, Property("nothing"));
        if (c.binary)
            Real(script, 1);
        script.Op(c.opcode, VMType::Variable, VMType::Variable, c.selector << 8);
        script.PopZ(c.resultType).PopZ(VMType::String).PopZ(VMType::String).PopZ(VMType::Bool).Ret();
        const int32_t scriptEntry = Add(script);
        // 8 + the script's 5, with a text below them that the caller keeps.
        Asm main;
        Str(main, "kept");
        Real(main, 8);
        main.Call(kFunctionIdScriptBase + scriptEntry, 0);
        main.Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
        mains.push_back(Add(main));
    }
    MakeScripts();
    for (size_t i = 0; i < mains.size(); ++i) {
        const UnsetOperandThrow& c = kUnsetOperandThrows[i];
        BeginAnotherPass();   // a pass for each run: the error ends the game
        errors.Clear();
        const ScriptValue result = Run(mains[i]);
        EXPECT_TRUE(errors.Has(c.message)) << "opcode " << c.opcode;
        EXPECT_TRUE(errors.Has("Unable to find a handler for exception")) << "opcode " << c.opcode;
        ASSERT_TRUE(result.Is(ValueKind::Real)) << "opcode " << c.opcode << " kind " << result.Kind();
        EXPECT_EQ(result.real, 13.0) << "opcode " << c.opcode;
        EXPECT_FALSE(JSRuntime_Get().unwinding);
    }
}

// A call of a value that is no function throws; uncaught, the callee, `this` and the arguments give
// way to undefined, as a call's result takes their place.
TEST_F(ObjectInterpreter, AnUncaughtThrowOfAnInvalidCalleeLeavesUndefined)
{
    struct Case {
        bool unsetCallee;   // else a real
        uint16_t argumentCount;
        const char* message;
    };
    const Case cases[] = {
        {true, 0, "ReferenceError: Invalid callv target"},
        {false, 0, "TypeError: Invalid callv target #2"},
        {true, 1, "ReferenceError: Invalid callv target"},
        {false, 2, "TypeError: Invalid callv target #2"},
    };
    for (const Case& c : cases) {
        // Two markers lie below the call: with `popResult` its result is dropped and the upper
        // marker is the answer, else the result itself is.
        auto program = [&](bool popResult) {
            Asm a;
            Real(a, 7);
            Real(a, 8);
            for (uint16_t i = 0; i < c.argumentCount; ++i)
                Str(a, "argument");
            Real(a, 0);   // this
            if (c.unsetCallee)
                a.PushV(VMInstance::Unset, Property("nothing"));
            else
                Real(a, 3);
            a.Word(VM_Word(VMOp::Call, VMType::Variable, 0, c.argumentCount, kVMOneTypeBit));
            if (popResult)
                a.PopZ(VMType::Variable);
            a.Ret();
            return Add(a);
        };
        const int32_t resultEntry = program(false);
        const int32_t markerEntry = program(true);
        BeginAnotherPass();   // a pass for each run: the error ends the game
        errors.Clear();
        const ScriptValue result = Run(resultEntry);
        EXPECT_TRUE(errors.Has(c.message)) << "arguments " << c.argumentCount;
        EXPECT_TRUE(result.Is(ValueKind::Undefined)) << "arguments " << c.argumentCount << " kind " << result.Kind();
        BeginAnotherPass();
        const ScriptValue marker = Run(markerEntry);
        ASSERT_TRUE(marker.Is(ValueKind::Real)) << "arguments " << c.argumentCount << " kind " << marker.Kind();
        EXPECT_EQ(marker.real, 8.0) << "arguments " << c.argumentCount;
    }
}

// Variables of enclosing scopes: a function made inside a run keeps that run's locals as its scope,
// and its code reaches them through the scope walk (-12) and their arguments by depth (-13); the
// scope chain (-11) leads from the global object to its side object.
namespace {

// Packs an enclosing scope's argument: bits 8-15 the number of scopes out, bits 0-7 the argument.
constexpr int32_t OuterArgumentId(int32_t depth, int32_t argument) { return (depth << 8) | argument; }

TEST_F(ObjectInterpreter, AFunctionReadsAndWritesTheLocalsOfTheRunItWasMadeIn)
{
    // script 0, the counter: n = n + 1; return n (n is local 1 of the run that made it).
    Asm counter;
    counter.PushV(VMInstance::ScopeWalk, Local(1));
    counter.PushI(1).Op(VMOp::Add, VMType::Int, VMType::Variable);
    counter.PopV(VMInstance::ScopeWalk, Local(1));
    counter.PushV(VMInstance::ScopeWalk, Local(1)).Ret();
    Add(counter);
    // script 1: var n = 10; return the counter made here.
    Asm maker;
    Real(maker, 10);
    StoreLocal(maker, 1);
    Int(maker, kFunctionIdScriptBase + 0);
    CallNamed(maker, "@@script_ref@@", 1).Ret();
    Add(maker);
    // script 2: calls the function in global slot 5 with itself as this.
    Asm caller;
    caller.PushV(VMInstance::Global, kVMScriptVariableBase + 5);
    caller.PushV(VMInstance::Global, kVMScriptVariableBase + 5);
    caller.Word(VM_Word(VMOp::Call, VMType::Variable, 0, 0, kVMOneTypeBit)).Ret();
    Add(caller);
    MakeScripts();

    // Two counters, each over the locals of its own run of the maker (which have ended): one
    // called by the interpreter's call.v, the other from native code.
    ScriptValue byBytecode = Run(1);
    ScriptValue byNative = Run(1);
    ASSERT_TRUE(byBytecode.Is(ValueKind::Object));
    ASSERT_TRUE(byNative.Is(ValueKind::Object));
    QMObjectBase* bytecodeScope = JS_FunctionScope(byBytecode.object);
    QMObjectBase* nativeScope = JS_FunctionScope(byNative.object);
    ASSERT_NE(bytecodeScope, nullptr);
    ASSERT_NE(nativeScope, nullptr);
    EXPECT_NE(bytecodeScope, nativeScope);
    GlobalVar_Set(kVMScriptVariableBase + 5, NoArrayIndex, &byBytecode);
    for (double expected : {11.0, 12.0, 13.0}) {
        const ScriptValue result = Run(2);
        ASSERT_TRUE(result.Is(ValueKind::Real));
        EXPECT_EQ(result.real, expected);
    }
    ScriptValue result = ScriptValue::MakeUndefined();
    EXPECT_EQ(JS_CallValue(byNative.object, result, byNative, 0, nullptr), JSResult::Done);
    ASSERT_TRUE(result.Is(ValueKind::Real));
    EXPECT_EQ(result.real, 11.0);
    EXPECT_EQ(bytecodeScope->GetSlot(1)->real, 13.0) << "the stores went to the scope, not the calls' own locals";
    EXPECT_EQ(nativeScope->GetSlot(1)->real, 11.0);
    EXPECT_TRUE(errors.Texts().empty()) << errors.Texts().front();
}

// A call of a function value makes the callee's locals object only when its code first reaches a
// local, and links it then to the function's scope: a call made before that point, a return into
// such a frame and calls nested in each other must leave every frame its own scope and locals.
TEST_F(ObjectInterpreter, LocalsMadeAtFirstUseKeepTheirScopeAcrossNestedCalls)
{
    constexpr int32_t kOuterGlobal = kVMScriptVariableBase + 5;
    constexpr int32_t kInnerGlobal = kVMScriptVariableBase + 6;
    constexpr int32_t kDepthGlobal = kVMScriptVariableBase + 7;
    constexpr int32_t kRecursiveGlobal = kVMScriptVariableBase + 8;
    auto callGlobal = [](Asm& a, int32_t global) {
        a.PushV(VMInstance::Global, global);
        a.PushV(VMInstance::Global, global);
        a.Word(VM_Word(VMOp::Call, VMType::Variable, 0, 0, kVMOneTypeBit));
    };
    // script 0, inner: return the enclosing n.
    Asm inner;
    inner.PushV(VMInstance::ScopeWalk, Local(1)).Ret();
    Add(inner);
    // script 1, outer: r = inner(), made before this frame reaches a local; return r + the
    // enclosing n, read after the return.
    Asm outer;
    callGlobal(outer, kInnerGlobal);
    outer.PushV(VMInstance::ScopeWalk, Local(1));
    outer.Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
    Add(outer);
    // scripts 2 and 3: var n = 7 (or 100); return the inner (or outer) function made here.
    for (const auto& [value, script] : {std::pair{7.0, 0}, std::pair{100.0, 1}}) {
        Asm maker;
        Real(maker, value);
        StoreLocal(maker, 1);
        Int(maker, kFunctionIdScriptBase + script);
        CallNamed(maker, "@@script_ref@@", 1).Ret();
        Add(maker);
    }
    // script 4: return outer().
    Asm caller;
    callGlobal(caller, kOuterGlobal);
    caller.Ret();
    Add(caller);
    // script 5, recursive: if depth > 0 { depth -= 1; a = recursive(); b = a + 1; return b + the
    // enclosing n - n } else return 0. Each level reaches its locals only after the call returns.
    Asm recursive;
    recursive.PushV(VMInstance::Global, kDepthGlobal).PushD(0).Set(VMType::Double, VMType::Variable, VMCompare::Greater);
    const int32_t bottom = recursive.BranchLater(VMOp::BranchFalse);
    recursive.PushV(VMInstance::Global, kDepthGlobal).PushD(1).Op(VMOp::Sub, VMType::Double, VMType::Variable);
    recursive.PopV(VMInstance::Global, kDepthGlobal);
    callGlobal(recursive, kRecursiveGlobal);
    StoreLocal(recursive, 1);
    LoadLocal(recursive, 1).PushD(1).Op(VMOp::Add, VMType::Double, VMType::Variable);
    StoreLocal(recursive, 2);
    LoadLocal(recursive, 2);
    recursive.PushV(VMInstance::ScopeWalk, Local(3)).Op(VMOp::Add, VMType::Variable, VMType::Variable);
    recursive.PushV(VMInstance::ScopeWalk, Local(3)).Op(VMOp::Sub, VMType::Variable, VMType::Variable).Ret();
    recursive.Patch(bottom, recursive.Here());
    Real(recursive, 0).Ret();
    Add(recursive);
    // script 6: var n = 1000 (local 3); return the recursive function made here.
    Asm recursiveMaker;
    Real(recursiveMaker, 1000);
    StoreLocal(recursiveMaker, 3);
    Int(recursiveMaker, kFunctionIdScriptBase + 5);
    CallNamed(recursiveMaker, "@@script_ref@@", 1).Ret();
    Add(recursiveMaker);
    // script 7: return recursive().
    Asm recursiveCaller;
    callGlobal(recursiveCaller, kRecursiveGlobal);
    recursiveCaller.Ret();
    Add(recursiveCaller);
    MakeScripts();

    ScriptValue innerFunction = Run(2);
    ScriptValue outerFunction = Run(3);
    ScriptValue recursiveFunction = Run(6);
    ASSERT_TRUE(innerFunction.Is(ValueKind::Object));
    ASSERT_TRUE(outerFunction.Is(ValueKind::Object));
    ASSERT_TRUE(recursiveFunction.Is(ValueKind::Object));
    GlobalVar_Set(kInnerGlobal, NoArrayIndex, &innerFunction);
    GlobalVar_Set(kOuterGlobal, NoArrayIndex, &outerFunction);
    GlobalVar_Set(kRecursiveGlobal, NoArrayIndex, &recursiveFunction);
    struct Case {
        const char* what;
        int32_t entry;
        double depth;
        double expected;
    };
    for (const Case& c : {Case{"the caller's scope comes back after a nested call", 4, 0, 107},
                          Case{"recursion without locals before the call", 7, 0, 0},
                          Case{"recursion, each level its own locals", 7, 6, 6}}) {
        SCOPED_TRACE(c.what);
        ScriptValue depth = ScriptValue::MakeReal(c.depth);
        GlobalVar_Set(kDepthGlobal, NoArrayIndex, &depth);
        const ScriptValue result = Run(c.entry);
        ASSERT_TRUE(result.Is(ValueKind::Real)) << static_cast<int>(result.Kind());
        EXPECT_EQ(result.real, c.expected);
    }
    EXPECT_TRUE(errors.Texts().empty()) << errors.Texts().front();
}

// A call of a function value keeps what it found as the function's script; changing or removing
// that property afterwards must change what the next call runs.
TEST_F(ObjectInterpreter, ACallRunsTheScriptTheFunctionHoldsNow)
{
    constexpr int32_t kFunctionGlobal = kVMScriptVariableBase + 5;
    for (const double value : {1.0, 2.0}) {
        Asm script;
        Real(script, value).Ret();
        Add(script);
    }
    Asm caller;
    caller.PushV(VMInstance::Global, kFunctionGlobal);
    caller.PushV(VMInstance::Global, kFunctionGlobal);
    caller.Word(VM_Word(VMOp::Call, VMType::Variable, 0, 0, kVMOneTypeBit)).Ret();
    const int32_t callerEntry = Add(caller);
    MakeScripts();

    ScriptValue reference = ScriptValue::MakeReal(kFunctionIdScriptBase + 0);
    ScriptValue function = ScriptValue::MakeUndefined();
    JS_ScriptRef(function, nullptr, nullptr, 1, &reference);
    ASSERT_TRUE(function.Is(ValueKind::Object));
    GlobalVar_Set(kFunctionGlobal, NoArrayIndex, &function);
    ScriptValue result = Run(callerEntry);
    ASSERT_TRUE(result.Is(ValueKind::Real));
    EXPECT_EQ(result.real, 1.0);

    function.object->SetPropertyPointer("[[Call_Script]]", Script_Get(1), 0);
    result = Run(callerEntry);
    ASSERT_TRUE(result.Is(ValueKind::Real));
    EXPECT_EQ(result.real, 2.0) << "the script set after the first call";

    // Without a script the function calls its [[Call_Cpp]], which script functions leave empty. The
    // node that held the script goes to another object, holding a script there.
    QMObjectBase* other = JS_NewOrdinaryObject();
    CVariableList& named = *function.object->m_variables;
    named.Remove(named.FindByName("[[Call_Script]]"));
    other->SetPropertyPointer("elsewhere", Script_Get(1), 0);
    result = Run(callerEntry);
    EXPECT_TRUE(result.Is(ValueKind::Undefined)) << static_cast<int>(result.Kind());
    EXPECT_TRUE(errors.Texts().empty()) << errors.Texts().front();
}

// A call of a function value runs through its handler while its code is new, and the direct way
// once the code is prepared and known to make no arguments object: every later call must find the
// same `this`, arguments, arguments object and nested calls as the first.
std::vector<double> g_recorded;

TEST_F(ObjectInterpreter, AFunctionValueCalledAgainFindsWhatItsFirstCallFound)
{
    const int32_t difference = Code_Function_Register(
        "object_test_argument_difference",
        [](ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) {
            const ScriptValue* arguments = RunningCall_Get().arguments.values;
            result.SetReal(RunningCall_Get().arguments.count == 2 ? arguments[0].real - arguments[1].real : -1000);
        },
        0);
    const int32_t argumentsSeen = Code_Function_Register(
        "object_test_arguments_seen",
        [](ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) {
            QMObjectBase* locals = VM_FrameLocals(Interpreter_Get().currentContext);
            const ScriptValue* slot = locals ? locals->PeekSlot(0) : nullptr;
            result.SetReal(slot && slot->Is(ValueKind::Object) && slot->object &&
                           std::strcmp(JS_ClassOf(slot->object), "Arguments") == 0);
        },
        0);
    const int32_t record = Code_Function_Register(
        "object_test_record", [](ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* arguments) {
            g_recorded.push_back(arguments[0].real);
            result.SetReal(0);
        }, 1);
    g_recorded.clear();
    // o.name(x, y): the arguments pushed last to first, then this, then the callee.
    const auto callMethod = [](Asm& a, const std::vector<double>& arguments, const std::function<void(Asm&)>& pushThis,
                               const char* name) {
        for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) Real(a, *it);
        pushThis(a);
        pushThis(a);
        GetProperty(a, name);
        a.Word(VM_Word(VMOp::Call, VMType::Variable, 0, static_cast<uint16_t>(arguments.size()), kVMOneTypeBit));
    };
    const auto local = [](int32_t slot) { return [slot](Asm& a) { LoadLocal(a, slot); }; };
    const auto self = [](Asm& a) { CallNamed(a, "@@This@@", 0); };
    // script 0, m(x, y): this.px * 10 + (x - y)
    Asm m;
    self(m);
    GetProperty(m, "px");
    m.PushI(10).Op(VMOp::Mul, VMType::Int, VMType::Variable);
    m.Call(difference, 0).Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
    Add(m, 4, 2);
    // script 1, n(): this.m(4, 4) + 1
    Asm n;
    callMethod(n, {4, 4}, self, "m");
    n.PushD(1).Op(VMOp::Add, VMType::Double, VMType::Variable).Ret();
    Add(n);
    // script 2, k(x): reads its arguments object; 1 when it finds it.
    Asm k;
    LoadLocal(k, 0).PopZ(VMType::Variable);
    k.Call(argumentsSeen, 0).Ret();
    Add(k, 4, 1);
    // script 3: objects a, b, c in locals 1 to 3, each with its px and the three methods; three
    // times: record(k of c * 1000000 + a.m(5, 3) * 10000 + b.m(9, 1) * 100 + c.n()).
    Asm main;
    for (const int32_t slot : {1, 2, 3}) {
        CallNamed(main, "@@NewObject@@", 0);
        StoreLocal(main, slot);
        Real(main, slot);
        LoadLocal(main, slot);
        SetProperty(main, "px");
        for (const auto& [script, name] : {std::pair{0, "m"}, std::pair{1, "n"}, std::pair{2, "k"}}) {
            Int(main, kFunctionIdScriptBase + script);
            CallNamed(main, "@@script_ref@@", 1);
            LoadLocal(main, slot);
            SetProperty(main, name);
        }
    }
    Real(main, 0);
    StoreLocal(main, 4);
    const int32_t loop = main.Here();
    LoadLocal(main, 4).PushD(3).Set(VMType::Double, VMType::Variable, VMCompare::Less);
    const int32_t done = main.BranchLater(VMOp::BranchFalse);
    callMethod(main, {7}, local(3), "k");
    main.PushD(1000000).Op(VMOp::Mul, VMType::Double, VMType::Variable);
    callMethod(main, {5, 3}, local(1), "m");
    main.PushD(10000).Op(VMOp::Mul, VMType::Double, VMType::Variable).Op(VMOp::Add, VMType::Variable, VMType::Variable);
    callMethod(main, {9, 1}, local(2), "m");
    main.PushD(100).Op(VMOp::Mul, VMType::Double, VMType::Variable).Op(VMOp::Add, VMType::Variable, VMType::Variable);
    callMethod(main, {}, local(3), "n");
    main.Op(VMOp::Add, VMType::Variable, VMType::Variable);
    main.Call(record, 1).PopZ(VMType::Variable);
    LoadLocal(main, 4).PushD(1).Op(VMOp::Add, VMType::Double, VMType::Variable);
    StoreLocal(main, 4);
    main.Branch(VMOp::Branch, loop);
    main.Patch(done, main.Here());
    LoadLocal(main, 4).Ret();
    const int32_t entry = Add(main, 6);
    MakeScripts();

    const ScriptValue result = Run(entry);
    EXPECT_TRUE(errors.Texts().empty()) << errors.Texts().front();
    ASSERT_TRUE(result.Is(ValueKind::Real));
    EXPECT_EQ(result.real, 3.0);
    // k: 1; a.m: 1 * 10 + 2; b.m: 2 * 10 + 8; c.n: c.m(4, 4) + 1 = 3 * 10 + 0 + 1.
    EXPECT_EQ(g_recorded, (std::vector<double>{1122831, 1122831, 1122831}));
}

// A function value that calls itself without end stops at the stack's bound, as a script call does.
TEST_F(ObjectInterpreter, RunawayRecursionThroughAFunctionValueEndsTheRun)
{
    const StackBudgetScope budget(kTestStackBudget);
    constexpr int32_t kFunctionGlobal = kVMScriptVariableBase + 5;
    Asm recurse;
    recurse.PushV(VMInstance::Global, kFunctionGlobal);
    recurse.PushV(VMInstance::Global, kFunctionGlobal);
    recurse.Word(VM_Word(VMOp::Call, VMType::Variable, 0, 0, kVMOneTypeBit)).Ret();
    Add(recurse);
    MakeScripts();
    ScriptValue reference = ScriptValue::MakeReal(kFunctionIdScriptBase + 0);
    ScriptValue function = ScriptValue::MakeUndefined();
    JS_ScriptRef(function, nullptr, nullptr, 1, &reference);
    ASSERT_TRUE(function.Is(ValueKind::Object));
    GlobalVar_Set(kFunctionGlobal, NoArrayIndex, &function);
    const ScriptValue result = Run(0);
    ASSERT_EQ(errors.Texts().size(), 1u);
    EXPECT_NE(errors.Texts()[0].find("Stack overflow in entry0: script calls nested too deep"), std::string::npos)
        << errors.Texts()[0];
    EXPECT_TRUE(result.Is(ValueKind::Undefined)) << "the run ended before any ret";
}

TEST_F(ObjectInterpreter, EnclosingArgumentsAreReachedByTheirDepth)
{
    // script 0, made inside script 1: outer argument 0 := 99; return outer argument 1.
    Asm inner;
    Real(inner, 99);
    inner.PopV(VMInstance::OuterArgument, OuterArgumentId(1, 0));
    inner.PushV(VMInstance::OuterArgument, OuterArgumentId(1, 1)).Ret();
    Add(inner);
    // script 1 (a, b): r = (the function made here)(); return r + a, with a read from its own
    // arguments (depth 0) after the inner function wrote it.
    Asm outer;
    Int(outer, kFunctionIdScriptBase + 0);
    CallNamed(outer, "@@script_ref@@", 1);
    StoreLocal(outer, 1);
    LoadLocal(outer, 1);
    LoadLocal(outer, 1);
    outer.Word(VM_Word(VMOp::Call, VMType::Variable, 0, 0, kVMOneTypeBit));
    outer.PushV(VMInstance::OuterArgument, OuterArgumentId(0, 0));
    outer.Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
    Add(outer, 4, 2);
    MakeScripts();

    ScriptValue reference = ScriptValue::MakeReal(kFunctionIdScriptBase + 1);
    ScriptValue function = ScriptValue::MakeUndefined();
    JS_ScriptRef(function, nullptr, nullptr, 1, &reference);
    ASSERT_TRUE(function.Is(ValueKind::Object));
    ScriptValue arguments[2] = {ScriptValue::MakeReal(1), ScriptValue::MakeReal(2)};
    ScriptValue result = ScriptValue::MakeUndefined();
    EXPECT_EQ(JS_CallValue(function.object, result, function, 2, arguments), JSResult::Done);
    EXPECT_TRUE(errors.Texts().empty()) << errors.Texts().front();
    ASSERT_TRUE(result.Is(ValueKind::Real));
    EXPECT_EQ(result.real, 2.0 + 99.0);
    EXPECT_EQ(arguments[0].real, 1.0) << "the caller's own values are not the callee's arguments";
}

TEST_F(ObjectInterpreter, AnEnclosingArgumentWithoutThatScopeIsARuntimeError)
{
    struct Case {
        const char* what;
        bool store;
    };
    for (const Case& c : {Case{"read", false}, Case{"store", true}}) {
        SCOPED_TRACE(c.what);
        BeginAnotherPass();   // a pass for each case: the error ends the game
        errors.Clear();
        // A plain run: its locals link to no outer scope.
        Asm a;
        if (c.store) {
            Real(a, 1);
            a.PopV(VMInstance::OuterArgument, OuterArgumentId(1, 2));
            Real(a, 5);
        } else {
            a.PushV(VMInstance::OuterArgument, OuterArgumentId(1, 2));
        }
        a.Ret();
        Run(a);
        EXPECT_TRUE(errors.Has("Unable to find any instance for argument scope '2 / 1'")) << errors.Texts().size();
    }
}

TEST_F(ObjectInterpreter, TheScopeChainLeadsFromTheGlobalObjectToItsSideObject)
{
    const int32_t total = Property("total");
    // total = 5; total = total + 1; return total, all along the scope chain.
    Asm store;
    Real(store, 5);
    store.PopV(VMInstance::ScopeChain, total);
    store.PushV(VMInstance::ScopeChain, total);
    store.PushI(1).Op(VMOp::Add, VMType::Int, VMType::Variable);
    store.PopV(VMInstance::ScopeChain, total);
    store.PushV(VMInstance::ScopeChain, total).Ret();
    ScriptValue result = Run(store);
    ASSERT_TRUE(result.Is(ValueKind::Real));
    EXPECT_EQ(result.real, 6.0);
    ScriptValue global = ScriptValue::MakeUnset();
    GlobalVar_Get(total, NoArrayIndex, &global);
    EXPECT_EQ(global.real, 6.0) << "the global object heads the chain";

    // A name the global object lacks is found past it, on its side object.
    ASSERT_NE(JSRuntime_Get().globalSideObject, nullptr);
    JSRuntime_Get().globalSideObject->SetPropertyReal("on_the_side", 7, 1);
    Asm side;
    side.PushV(VMInstance::ScopeChain, Property("on_the_side")).Ret();
    const ScriptValue fromSide = Run(side);
    ASSERT_TRUE(fromSide.Is(ValueKind::Real));
    EXPECT_EQ(fromSide.real, 7.0);

    // delete total: true, and the name reads as missing afterwards.
    Asm remove;
    remove.PopV(VMInstance::ScopeChain, total, VMType::Delete);
    remove.Ret(VMType::Variable);
    ScriptValue deleted = Run(remove);
    EXPECT_TRUE(deleted.Is(ValueKind::Bool));
    EXPECT_EQ(deleted.real, 1.0);
    Asm reread;
    reread.PushV(VMInstance::ScopeChain, total);
    CallNamed(reread, "@@typeof@@", 1).Ret();
    EXPECT_EQ(TextOf(Run(reread)), "undefined");
    EXPECT_TRUE(errors.Texts().empty()) << errors.Texts().front();
}

// The arguments object of a call is made only for code that can see it; the probe, a native
// function called through a function value (which itself shows nothing to the analysis), reports
// whether the calling frame's local slot 0 holds one.
int g_probeCalls = 0;
bool g_probeSawArguments = false;

void ProbeArgumentsSlot(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    ++g_probeCalls;
    QMObjectBase* locals = Interpreter_Get().currentContext ? VM_FrameLocals(Interpreter_Get().currentContext) : nullptr;
    const ScriptValue* slot = locals ? locals->PeekSlot(0) : nullptr;
    g_probeSawArguments = slot && slot->Is(ValueKind::Object) && slot->object &&
                          std::strcmp(JS_ClassOf(slot->object), "Arguments") == 0;
    result.SetReal(0);
}

class ArgumentsObjectUse : public ObjectInterpreter {
protected:
    static constexpr int32_t kProbeGlobal = kVMScriptVariableBase + 5;

    void SetUp() override
    {
        ObjectInterpreter::SetUp();
        g_probeCalls = 0;
        g_probeSawArguments = false;
        ScriptValue probe = ScriptValue::MakeUndefined();
        probe.SetObject(JS_NewCppFunction(ProbeArgumentsSlot, 0, false));
        GlobalVar_Set(kProbeGlobal, NoArrayIndex, &probe);
    }
    // The probe called with itself as this; its result dropped.
    static void CallProbe(Asm& a)
    {
        a.PushV(VMInstance::Global, kProbeGlobal);
        a.PushV(VMInstance::Global, kProbeGlobal);
        a.Word(VM_Word(VMOp::Call, VMType::Variable, 0, 0, kVMOneTypeBit)).PopZ(VMType::Variable);
    }
};

class RecordingDebuggerHost : public NullInterpreterHost {
public:
    bool DebuggerConnected() override { return true; }
};

TEST_F(ArgumentsObjectUse, MadeExactlyForCodeThatCanSeeIt)
{
    struct Case {
        const char* what;
        void (*use)(Asm&);
        bool made;
    };
    const Case cases[] = {
        {"no use at all", [](Asm&) {}, false},
        {"another local", [](Asm& a) { StoreLocal(Real(a, 2), 1); LoadLocal(a, 1).PopZ(VMType::Variable); }, false},
        // Global slot 7 holds the function called (a value: discarding an unset one would throw).
        {"a global", [](Asm& a) { a.PushV(VMInstance::Global, kVMScriptVariableBase + 7).PopZ(VMType::Variable); }, false},
        {"arguments as a local", [](Asm& a) { LoadLocal(a, 0).PopZ(VMType::Variable); }, true},
        {"arguments by push.l", [](Asm& a) { a.PushLocal(Local(0)).PopZ(VMType::Variable); }, true},
        {"arguments as local or self", [](Asm& a) { a.PushV(VMInstance::LocalOrSelf, Local(0)).PopZ(VMType::Variable); }, true},
        {"arguments by the scope walk", [](Asm& a) { a.PushV(VMInstance::ScopeWalk, Local(0)).PopZ(VMType::Variable); }, true},
        {"arguments through an instance from the stack",
         [](Asm& a) { a.PushShort(VMInstance::Local).PushV(0, Local(0), kVMVarNoArrayIndex).PopZ(VMType::Variable); }, true},
        {"its own argument through an instance from the stack",
         [](Asm& a) { a.PushShort(VMInstance::OuterArgument).PushV(0, OuterArgumentId(0, 0), kVMVarNoArrayIndex).PopZ(VMType::Variable); },
         true},
        {"its own argument by depth 0",
         [](Asm& a) { a.PushV(VMInstance::OuterArgument, OuterArgumentId(0, 0)).PopZ(VMType::Variable); }, true},
        {"a function made inside",
         [](Asm& a) { Int(a, kFunctionIdScriptBase + 0); CallNamed(a, "@@script_ref@@", 1).PopZ(VMType::Variable); }, true},
    };
    // Script 0 is a function for the last case to make; script i + 1 is case i's callee, script
    // cases + 1 calls the function value in global slot 7 with one argument through call.v.
    Asm plain;
    plain.PushD(1).Conv(VMType::Double, VMType::Variable).Ret();
    Add(plain);
    for (const Case& c : cases) {
        Asm callee;
        c.use(callee);
        CallProbe(callee);
        Real(callee, 1).Ret();
        Add(callee, 4, 1);
    }
    Asm caller;
    Real(caller, 3);
    caller.PushV(VMInstance::Global, kVMScriptVariableBase + 7);
    caller.PushV(VMInstance::Global, kVMScriptVariableBase + 7);
    caller.Word(VM_Word(VMOp::Call, VMType::Variable, 0, 1, kVMOneTypeBit)).Ret();
    const int32_t callerEntry = Add(caller);
    MakeScripts();

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        ScriptValue reference = ScriptValue::MakeReal(kFunctionIdScriptBase + static_cast<int32_t>(i) + 1);
        ScriptValue function = ScriptValue::MakeUndefined();
        JS_ScriptRef(function, nullptr, nullptr, 1, &reference);
        ASSERT_TRUE(function.Is(ValueKind::Object));
        GlobalVar_Set(kVMScriptVariableBase + 7, NoArrayIndex, &function);
        for (const bool fromNative : {false, true}) {
            SCOPED_TRACE(fromNative ? "called from native code" : "called by call.v");
            g_probeCalls = 0;
            g_probeSawArguments = !c.made;
            if (fromNative) {
                ScriptValue argument = ScriptValue::MakeReal(3);
                ScriptValue result = ScriptValue::MakeUndefined();
                EXPECT_EQ(JS_CallValue(function.object, result, function, 1, &argument), JSResult::Done);
            } else {
                Run(callerEntry);
            }
            EXPECT_EQ(g_probeCalls, 1);
            EXPECT_EQ(g_probeSawArguments, c.made);
        }
    }
    EXPECT_TRUE(errors.Texts().empty()) << errors.Texts().front();
}

// A connected debugger shows a frame's locals: every call makes the object then.
// Whether the running frame's locals object exists, as a debugger reading the frame finds it.
bool g_probeFoundLocals = false;
void ProbeLocalsMade(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    g_probeFoundLocals = Interpreter_Get().currentContext && Interpreter_Get().currentContext->locals;
    result.SetReal(0);
}

// A connected debugger that lets every run go on through the plain loop.
class RunningDebuggerHost : public NullInterpreterHost {
public:
    bool DebuggerConnected() override { return true; }
    void ExecuteDebug(VMContext* context, ScriptValue* result, bool) override { VM_Run(context, result); }
};

TEST_F(ArgumentsObjectUse, WhileADebuggerIsConnectedEveryCallMakesItsLocalsAtOnce)
{
    ScriptValue probe = ScriptValue::MakeUndefined();
    probe.SetObject(JS_NewCppFunction(ProbeLocalsMade, 0, false));
    GlobalVar_Set(kProbeGlobal, NoArrayIndex, &probe);
    // script 0: looks at its own frame before it reaches any local.
    Asm callee;
    CallProbe(callee);
    Real(callee, 1).Ret();
    Add(callee);
    // script 1 calls it by its id; script 2 through a function value.
    Asm byId;
    byId.Call(kFunctionIdScriptBase + 0, 0).Ret();
    Add(byId);
    Asm byValue;
    Int(byValue, kFunctionIdScriptBase + 0);
    CallNamed(byValue, "@@script_ref@@", 1);
    StoreLocal(byValue, 1);
    LoadLocal(byValue, 1);
    LoadLocal(byValue, 1);
    byValue.Word(VM_Word(VMOp::Call, VMType::Variable, 0, 0, kVMOneTypeBit)).Ret();
    Add(byValue);
    MakeScripts();
    RunningDebuggerHost host;
    for (const bool debugger : {false, true}) {
        for (const int32_t entry : {1, 2}) {
            SCOPED_TRACE(std::string(debugger ? "debugger, " : "no debugger, ") + (entry == 1 ? "by id" : "by value"));
            VM_Host.Install(debugger ? &host : nullptr);
            g_probeFoundLocals = !debugger;
            const ScriptValue result = Run(entry);
            VM_Host.Install(nullptr);
            ASSERT_TRUE(result.Is(ValueKind::Real));
            EXPECT_EQ(result.real, 1.0);
            EXPECT_EQ(g_probeFoundLocals, debugger);
        }
    }
    EXPECT_TRUE(errors.Texts().empty()) << errors.Texts().front();
}

TEST_F(ArgumentsObjectUse, EveryCallMakesItWhileADebuggerIsConnected)
{
    Asm unused;
    Real(unused, 1).Ret();
    Add(unused);
    MakeScripts();
    CCode code(0, 0);
    EXPECT_FALSE(VM_CallMakesArgumentsObject(&code));
    RecordingDebuggerHost host;
    VM_Host.Install(&host);
    EXPECT_TRUE(VM_CallMakesArgumentsObject(&code));
    VM_Host.Install(nullptr);
    EXPECT_FALSE(VM_CallMakesArgumentsObject(&code)) << "the code's own answer is kept apart";
}

}  // namespace

namespace {

// o.f() where o is a struct and f an instance built-in taken as a function value: the built-in
// is handed no instance for its self; the caller's instance stays its other.
TEST_F(ObjectInterpreter, AnInstanceBuiltinCalledAsAStructsMethodIsHandedNoInstance)
{
    static QMObjectBase* s_struct = nullptr;
    static std::vector<std::pair<CInstance*, CInstance*>> s_seen;
    s_seen.clear();
    BuiltinHandler recordSelves = [](ScriptValue& result, CInstance* self, CInstance* other, int32_t, ScriptValue*) {
        s_seen.emplace_back(self, other);
        result.SetReal(0);
    };
    {
        BuiltinInstanceRowsScope instanceRows;
        ASSERT_NE(Code_Function_Register("object_test_instance_only", recordSelves, 0), kFunctionIdNone);
    }
    const int32_t theStruct = Code_Function_Register(
        "object_test_the_struct", [](ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) {
            result.SetObject(s_struct);
        }, 0);
    s_struct = JS_NewOrdinaryObject();
    s_struct->SetPropertyObject("f", JS_NewCppFunction(recordSelves, 0, false), 0);
    Asm a;
    a.Call(theStruct, 0).Call(theStruct, 0);
    GetProperty(a, "f");
    a.Word(VM_Word(VMOp::Call, VMType::Variable, 0, 0, kVMOneTypeBit));
    a.PopZ(VMType::Variable);
    Run(a).Release();
    EXPECT_TRUE(errors.Texts().empty());
    EXPECT_EQ(s_seen, (std::vector<std::pair<CInstance*, CInstance*>>{{nullptr, other}}));
    s_struct = nullptr;
}

}  // namespace
