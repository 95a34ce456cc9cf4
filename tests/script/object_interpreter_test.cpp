// Object-model code run by the interpreter: property reads and writes through object values,
// method calls of function values, new, the object-model comparisons, and exceptions caught
// across frames and across runs.
#include <gtest/gtest.h>

#include <string>

#include "core/variable_names.h"
#include "object_runtime_test_support.h"
#include "script/object/conversions.h"
#include "script/object/object_model.h"

using namespace vm_test;
using namespace object_test;

namespace {

class ObjectInterpreter : public VMFixture {
protected:
    void SetUp() override
    {
        VMFixture::SetUp();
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

    // The "message" of the pending exception (an error object).
    static std::string PendingMessage()
    {
        if (!g_JSRuntime.pendingException.Is(ValueKind::Object))
            return "<no error object>";
        ScriptValue message = ScriptValue::MakeUnset();
        JS_Get(g_JSRuntime.pendingException.object, message, "message");
        return object_test::TextOf(message);
    }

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
    g_JSRuntime.objectPrototype->SetPropertyValue("fromProto", ScriptValue::MakeReal(5), 7);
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
    g_JSRuntime.objectPrototype->SetPropertyValue("shared", ScriptValue::MakeReal(1), 7);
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
    EXPECT_FALSE(g_JSRuntime.thrown);
    EXPECT_FALSE(g_JSRuntime.unwinding);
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

TEST_F(ObjectInterpreter, UncaughtThrowIsARuntimeError)
{
    Asm a;
    Str(a, "lost");
    CallNamed(a, "@@throw@@", 1).PopZ(VMType::Variable);
    Real(a, 9).Ret();
    Run(Add(a));
    EXPECT_TRUE(errors.Has("Unable to find a handler for exception lost"));
    EXPECT_FALSE(g_JSRuntime.unwinding);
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
