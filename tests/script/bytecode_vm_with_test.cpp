// With-blocks in bytecode: pushenv and popenv over self, instance ids and all instances of a room.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "bytecode_vm_test_support.h"
#include "core/current_arguments.h"
#include "script/bytecode/interpreter_state.h"
#include "core/builtin_registry.h"
#include "core/instance_id_map.h"
#include "core/instance_list.h"
#include "core/instance_room_fake.h"
#include "core/memory_manager.h"
#include "core/script_object.h"

using namespace vm_test;

namespace {

class VMWithTest : public VMFixture {
protected:
    void SetUp() override
    {
        VMFixture::SetUp();
        s_test = this;
        currentRoom.emplace(room);
        record = RegisterBuiltin("vm_test_with_record", [](ScriptValue& result, CInstance* s, CInstance* o, int32_t, ScriptValue*) {
            s_test->visits.push_back({s ? s->id : -1, o ? o->id : -1});
            result.SetReal(0);
        }, 0);
    }
    void TearDown() override
    {
        ReleasePassExtras();
        s_test = nullptr;
        currentRoom.reset();
        VMFixture::TearDown();
    }
    // The room's instances go with the pass.
    void ReleasePassExtras() override
    {
        for (CInstance* instance : roomInstances) {
            InstanceIdMap.Delete(instance->id);
            room.Remove(instance);
        }
        roomInstances.clear();
    }

    CInstance* InRoom(int32_t id)
    {
        CInstance* instance = MakeInstance(id);
        room.InsertByDepth(instance);
        InstanceIdMap.Insert(id, instance);
        roomInstances.push_back(instance);
        return instance;
    }

    // with (target) { record(); } then record() once more after the block.
    Asm WithBlock(int32_t target, bool breakOut = false)
    {
        Asm a;
        a.PushI(target);
        const int32_t pushenv = a.BranchLater(VMOp::PushEnv);
        const int32_t body = a.Here();
        a.Call(record, 0).PopZ(VMType::Variable);
        if (breakOut) {
            // The exit of a break: popenv with 0xF0 in bits 16-23 ends the block at once (its
            // offset bits are not used).
            a.Word(VM_BranchWord(VMOp::PopEnv, 0) | (0xF0u << 16));
            const int32_t end = a.BranchLater(VMOp::Branch);
            a.Patch(pushenv, a.Here());
            a.Branch(VMOp::PopEnv, body);
            a.Patch(end, a.Here());
        } else {
            a.Patch(pushenv, a.Here());
            a.Branch(VMOp::PopEnv, body);
        }
        a.Call(record, 0).PopZ(VMType::Variable);
        return a;
    }

    std::vector<int32_t> Selves() const
    {
        std::vector<int32_t> ids;
        for (const auto& v : visits) ids.push_back(v.first);
        return ids;
    }

    static inline VMWithTest* s_test = nullptr;
    InstanceList room;
    std::optional<instance_test::FakeRoom> currentRoom;
    std::vector<CInstance*> roomInstances;
    std::vector<std::pair<int32_t, int32_t>> visits;   // (self, other) in each call
    int32_t record = -1;
};

TEST_F(VMWithTest, AllVisitsThreeInstancesLastToFirst)
{
    InRoom(200001);
    InRoom(200002);
    InRoom(200003);
    Run(WithBlock(-3));
    EXPECT_EQ(Selves(), (std::vector<int32_t>{200003, 200002, 200001, self->id}));
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(visits[i].second, self->id);
    EXPECT_EQ(visits.back().second, other->id);
}

TEST_F(VMWithTest, TwoInstancesAreVisitedInRoomOrder)
{
    InRoom(200001);
    InRoom(200002);
    Run(WithBlock(-3));
    EXPECT_EQ(Selves(), (std::vector<int32_t>{200001, 200002, self->id}));
}

TEST_F(VMWithTest, SelfOtherAndInstanceIdTargets)
{
    InRoom(200005);
    Run(WithBlock(-2));
    EXPECT_EQ(Selves(), (std::vector<int32_t>{other->id, self->id}));
    visits.clear();
    Run(WithBlock(200005));
    EXPECT_EQ(Selves(), (std::vector<int32_t>{200005, self->id}));
    visits.clear();
    Run(WithBlock(200999));   // no such instance: the body does not run
    EXPECT_EQ(Selves(), (std::vector<int32_t>{self->id}));
    visits.clear();
    Run(WithBlock(-4));       // noone
    EXPECT_EQ(Selves(), (std::vector<int32_t>{self->id}));
    EXPECT_TRUE(errors.Texts().empty());
}

TEST_F(VMWithTest, GlobalAndLocalTargetsAreErrors)
{
    Run(WithBlock(-5));
    EXPECT_TRUE(errors.Has("Cannot use global in with statement"));
    BeginAnotherPass();   // the error ended the game
    Run(WithBlock(-7));
    EXPECT_TRUE(errors.Has("Cannot use local in with statement"));
    // The block is skipped and the code goes on with self put back.
    EXPECT_EQ(Selves(), (std::vector<int32_t>{self->id, self->id}));
}

// pushenv with bit 23 takes a 16-byte value: an object of any kind (a struct as much as an
// instance) is self for the one run of the body, the old self its other; any other value is the
// error "FOo" and the body is skipped. Both put self and other back after the block.
TEST_F(VMWithTest, AnObjectValueIsSelfForOneRunOfTheBody)
{
    static std::vector<std::pair<const QMObjectBase*, const QMObjectBase*>> s_seen;
    static ScriptValue s_target;
    s_seen.clear();
    const int32_t seen = RegisterBuiltin("vm_test_with_seen", [](ScriptValue& result, CInstance* s, CInstance* o, int32_t, ScriptValue*) {
        s_seen.emplace_back(s, o);
        result.SetReal(0);
    }, 0);
    const int32_t target = RegisterBuiltin("vm_test_with_target", [](ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) {
        result.Assign(s_target);
    }, 0);
    Asm a;   // with (target()) { seen(); } seen();
    a.Call(target, 0);
    const int32_t pushenv = a.BranchLater(VMOp::PushEnv);
    a.words[pushenv] |= 1u << 23;
    const int32_t body = a.Here();
    a.Call(seen, 0).PopZ(VMType::Variable);
    a.Patch(pushenv, a.Here());
    a.Branch(VMOp::PopEnv, body);
    a.Call(seen, 0).PopZ(VMType::Variable);
    const int32_t entry = Add(a);

    QMObjectBase* structObject = QMObjectBase_Alloc(4, ValueKind::Unset, false);
    CInstance* instance = InRoom(200007);
    struct Case {
        const char* what;
        ScriptValue value;
        const QMObjectBase* bodySelf;   // null: the body does not run and "FOo" is reported
    };
    const Case cases[] = {
        {"a struct", ScriptValue::MakeUndefined(), structObject},
        {"an instance", ScriptValue::MakeUndefined(), instance},
        {"a real", ScriptValue::MakeReal(100007), nullptr},   // last: the error ends the game
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s_seen.clear();
        s_target = c.value;
        if (c.bodySelf)
            s_target.SetObject(const_cast<QMObjectBase*>(c.bodySelf));
        Run(entry).Release();
        std::vector<std::pair<const QMObjectBase*, const QMObjectBase*>> expected;
        if (c.bodySelf)
            expected.emplace_back(c.bodySelf, self);
        expected.emplace_back(self, other);
        EXPECT_EQ(s_seen, expected);
        EXPECT_EQ(errors.Texts().size(), c.bodySelf ? 0u : 1u);
        EXPECT_EQ(errors.Has("FOo"), c.bodySelf == nullptr);
    }
    s_target = ScriptValue::MakeUndefined();
    QMObjectBase_Free(structObject);
}

// A loop made only of pushenv and popenv still counts its turns as branches, so the window's
// messages are pumped every 4096 of them.
TEST_F(VMWithTest, TheTurnsOfAWithLoopPumpTheWindowsMessages)
{
    InRoom(200001);
    InRoom(200002);
    InRoom(200003);
    Asm a;
    a.PushI(-3);
    const int32_t pushenv = a.BranchLater(VMOp::PushEnv);
    a.Patch(pushenv, a.Here());
    a.Branch(VMOp::PopEnv, a.Here());   // an empty body: the popenv loops on itself
    a.Exit();
    const int32_t entry = Add(a);
    Interpreter_Get().branchCount = 0xFFF - 1;
    Run(entry);
    EXPECT_EQ(host.messagePumps, 1) << "two turns, the second one the 4096th branch";
    Interpreter_Get().branchCount = 0;
    Run(entry);
    EXPECT_EQ(host.messagePumps, 1);
}

// with (all) { with (all) { record(); } } with an instance destroyed and another deactivated
// inside the first turn: each block keeps the snapshot it took, the inner block's self and other
// are the instance it visits and the outer block's, and both put their caller's back.
TEST_F(VMWithTest, NestedBlocksKeepTheirSnapshotsWhateverTheBodyDestroys)
{
    static CInstance* s_first = nullptr;
    static CInstance* s_second = nullptr;
    const int32_t destroy = RegisterBuiltin("vm_test_with_destroy", [](ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) {
        s_first->markedForDestruction = true;
        s_second->deactivated = true;
        result.SetReal(0);
    }, 0);
    s_first = InRoom(200001);
    s_second = InRoom(200002);
    InRoom(200003);
    Asm a;
    a.PushI(-3);
    const int32_t outer = a.BranchLater(VMOp::PushEnv);
    const int32_t outerBody = a.Here();
    a.PushI(-3);
    const int32_t inner = a.BranchLater(VMOp::PushEnv);
    const int32_t innerBody = a.Here();
    a.Call(record, 0).PopZ(VMType::Variable).Call(destroy, 0).PopZ(VMType::Variable);
    a.Patch(inner, a.Here());
    a.Branch(VMOp::PopEnv, innerBody);
    a.Patch(outer, a.Here());
    a.Branch(VMOp::PopEnv, outerBody);
    a.Call(record, 0).PopZ(VMType::Variable);
    Run(a);
    // The inner blocks after the first find only 200003 taking part.
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {200003, 200003}, {200002, 200003}, {200001, 200003}, {200003, 200002}, {200003, 200001}, {self->id, other->id}};
    EXPECT_EQ(visits, expected);
    s_first->markedForDestruction = false;
    s_second->deactivated = false;
}

// A run of code with a with-block, once warm, takes no memory-manager block: its with records,
// like its stack, are kept for the next run.
TEST_F(VMWithTest, AWarmRunOfAWithBlockTakesNoBlock)
{
    InRoom(200001);
    InRoom(200002);
    InRoom(200003);
    CCode* code = new CCode(Add(WithBlock(-3)), 0);
    RunCatchingErrors(*code, false).Release();
    const uint64_t before = MemoryManager::Stats().blocksHandedOut;
    RunCatchingErrors(*code, false).Release();
    EXPECT_EQ(MemoryManager::Stats().blocksHandedOut, before);
    delete code;
    EXPECT_EQ(Selves(), (std::vector<int32_t>{200003, 200002, 200001, self->id, 200003, 200002, 200001, self->id}));
}

TEST_F(VMWithTest, BreakEndsTheBlockAtOnce)
{
    InRoom(200001);
    InRoom(200002);
    InRoom(200003);
    Run(WithBlock(-3, true));
    EXPECT_EQ(Selves(), (std::vector<int32_t>{200003, self->id}));
}

TEST_F(VMWithTest, ReturnFromInsideAWithBlockRestoresTheCaller)
{
    InRoom(200001);
    InRoom(200002);
    InRoom(200003);
    // script 0: with (all) { record(); exit }
    Asm script;
    script.PushI(-3);
    const int32_t pushenv = script.BranchLater(VMOp::PushEnv);
    const int32_t body = script.Here();
    script.Call(record, 0).PopZ(VMType::Variable).Exit();
    script.Patch(pushenv, script.Here());
    script.Branch(VMOp::PopEnv, body);
    Asm caller;   // script0(); record()
    caller.Call(kFunctionIdScriptBase, 0).PopZ(VMType::Variable).Call(record, 0).PopZ(VMType::Variable);
    Add(script);
    const int32_t main = Add(caller);
    MakeScripts();
    Run(main);
    ASSERT_EQ(visits.size(), 2u);
    EXPECT_EQ(visits[0].first, 200003);
    EXPECT_EQ(visits[1], std::make_pair(self->id, other->id));

    // The with-block's snapshot was given back: another with (all) in the same test sees the room.
    visits.clear();
    Run(WithBlock(-3));
    EXPECT_EQ(Selves(), (std::vector<int32_t>{200003, 200002, 200001, self->id}));
}

// A script call made inside the with-block returns to the block: the return after it still ends
// the block, as a return with no call before it does.
TEST_F(VMWithTest, ReturnAfterAScriptCallInsideAWithBlockEndsTheBlock)
{
    static int32_t s_openBlocks = -1;
    const int32_t openBlocks = RegisterBuiltin("vm_test_with_open_blocks", [](ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) {
        s_openBlocks = Interpreter_Get().currentContext ? Interpreter_Get().currentContext->withCount : -1;
        result.SetReal(0);
    }, 0);
    InRoom(200001);
    InRoom(200002);
    InRoom(200003);
    Asm helper;   // script 0: return 1
    helper.PushD(1).Conv(VMType::Double, VMType::Variable).Ret();
    // script 1: with (all) { record(); script0(); script0(); return 7 }. The second call is made
    // with an int pushed before it, which gives its arguments the alignment the block's frame word
    // took away: it is entered at once, and nothing but inline forms runs from its return to the
    // block's.
    Asm script;
    script.PushI(-3);
    const int32_t pushenv = script.BranchLater(VMOp::PushEnv);
    const int32_t body = script.Here();
    script.Call(record, 0).PopZ(VMType::Variable);
    script.Call(kFunctionIdScriptBase + 0, 0).PopZ(VMType::Variable);
    script.PushShort(0).Call(kFunctionIdScriptBase + 0, 0).PopZ(VMType::Variable);
    script.PushD(7).Conv(VMType::Double, VMType::Variable).Ret();
    script.Patch(pushenv, script.Here());
    script.Branch(VMOp::PopEnv, body);
    constexpr int32_t kLocal = 100000;   // local slot 0
    Asm caller;   // var v = script1(); record(); open_blocks(); return v
    caller.Call(kFunctionIdScriptBase + 1, 0).PopV(-7, kLocal);
    caller.Call(record, 0).PopZ(VMType::Variable).Call(openBlocks, 0).PopZ(VMType::Variable);
    caller.PushLocal(kLocal).Ret();
    Add(helper);
    Add(script);
    const int32_t main = Add(caller);
    MakeScripts();
    s_openBlocks = -1;
    const ScriptValue result = Run(main);
    ASSERT_TRUE(result.Is(ValueKind::Real));
    EXPECT_EQ(result.real, 7.0);
    EXPECT_EQ(s_openBlocks, 0) << "the block ended with the return from inside it";
    ASSERT_EQ(visits.size(), 2u);
    EXPECT_EQ(visits[0].first, 200003);
    EXPECT_EQ(visits[1], std::make_pair(self->id, other->id)) << "the caller runs for its own instance again";

    visits.clear();
    Run(WithBlock(-3));
    EXPECT_EQ(Selves(), (std::vector<int32_t>{200003, 200002, 200001, self->id}));
}

// A script call inside a with-block finds its arguments off 8-byte alignment (the block's frame
// word lies below them): the callee still gets its arguments, runs for the instance the block
// visits and hands back its result, and the block goes on to its next instance. Each program runs
// twice: its first calls prepare the callees, which the second run enters directly.
TEST_F(VMWithTest, ScriptCallsInsideAWithBlockGetTheirArgumentsAndInstance)
{
    const int32_t seen = RegisterBuiltin("vm_test_with_arguments_seen", [](ScriptValue& result, CInstance*, CInstance*,
                                                                            int32_t, ScriptValue*) {
        const CurrentScriptArguments& arguments = RunningCall_Get().arguments;
        const int32_t count = arguments.values ? arguments.count : 0;
        double sum = 0;
        for (int32_t i = 0; i < count; ++i) sum += arguments.values[i].real;
        result.SetReal(1000.0 * count + sum);
    }, 0);
    InRoom(200001);
    InRoom(200002);
    InRoom(200003);
    constexpr int32_t kLocal = 100000;   // local slot 0
    const int32_t counts[] = {0, 1, 3};
    std::vector<int32_t> programs;
    for (const int32_t count : counts) {
        const int32_t callee = static_cast<int32_t>(programs.size()) * 2;
        Asm helper;   // script<callee>(1, 2, ...): record(); return what the arguments' reader sees
        helper.Call(record, 0).PopZ(VMType::Variable).Call(seen, 0).Ret();
        // script<callee + 1>: var v = 0; with (all) { v = v + script<callee>(1, 2, ...) } record(); return v
        Asm caller;
        caller.PushD(0).Conv(VMType::Double, VMType::Variable).PopV(-7, kLocal);
        caller.PushI(-3);
        const int32_t pushenv = caller.BranchLater(VMOp::PushEnv);
        const int32_t body = caller.Here();
        caller.PushLocal(kLocal);
        for (int32_t i = count; i >= 1; --i) caller.PushD(i).Conv(VMType::Double, VMType::Variable);
        caller.Call(kFunctionIdScriptBase + callee, static_cast<uint16_t>(count));
        caller.Op(VMOp::Add, VMType::Variable, VMType::Variable).PopV(-7, kLocal);
        caller.Patch(pushenv, caller.Here());
        caller.Branch(VMOp::PopEnv, body);
        caller.Call(record, 0).PopZ(VMType::Variable).PushLocal(kLocal).Ret();
        Add(helper, 1, count);
        programs.push_back(Add(caller, 1));
    }
    MakeScripts();
    for (size_t c = 0; c < programs.size(); ++c) {
        const int32_t count = counts[c];
        for (int32_t run = 0; run < 2; ++run) {
            SCOPED_TRACE(std::to_string(count) + " arguments, run " + std::to_string(run));
            visits.clear();
            const ScriptValue result = Run(programs[c]);
            ASSERT_TRUE(result.Is(ValueKind::Real));
            EXPECT_EQ(result.real, 3 * (1000.0 * count + count * (count + 1) / 2));
            const std::vector<std::pair<int32_t, int32_t>> expected = {
                {200003, self->id}, {200002, self->id}, {200001, self->id}, {self->id, other->id}};
            EXPECT_EQ(visits, expected);
        }
    }
    EXPECT_TRUE(errors.Texts().empty());
}

}  // namespace

// A built-in of a family that acts on its self as an instance is handed null for a self or other
// that is a script object but no instance (the body of a with over a struct, a run whose self is
// a struct or the global object), as for no instance; every other built-in gets both as they are.
TEST_F(VMWithTest, AnInstanceBuiltinIsHandedNoInstanceForASelfOrOtherThatIsNone)
{
    using Seen = std::pair<const QMObjectBase*, const QMObjectBase*>;
    static std::vector<Seen> s_seen;
    static ScriptValue s_target;
    const BuiltinHandler recordSelves = [](ScriptValue& result, CInstance* s, CInstance* o, int32_t, ScriptValue*) {
        s_seen.emplace_back(reinterpret_cast<QMObjectBase*>(s), reinterpret_cast<QMObjectBase*>(o));
        result.SetReal(0);
    };
    const int32_t anyObject = RegisterBuiltin("vm_test_any_object", recordSelves, 0);
    int32_t instanceOnly = -1;
    {
        BuiltinInstanceRowsScope instanceRows;
        instanceOnly = RegisterBuiltin("vm_test_instance_only", recordSelves, 0);
    }
    ASSERT_TRUE(Code_Function_Row(instanceOnly)->needsInstance);
    ASSERT_FALSE(Code_Function_Row(anyObject)->needsInstance);
    const int32_t target = RegisterBuiltin("vm_test_with_target", [](ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) {
        result.Assign(s_target);
    }, 0);
    Asm a;   // anyObject(); instanceOnly(); with (target()) { anyObject(); instanceOnly(); }
    a.Call(anyObject, 0).PopZ(VMType::Variable);
    a.Call(instanceOnly, 0).PopZ(VMType::Variable);
    a.Call(target, 0);
    const int32_t pushenv = a.BranchLater(VMOp::PushEnv);
    a.words[pushenv] |= 1u << 23;
    const int32_t body = a.Here();
    a.Call(anyObject, 0).PopZ(VMType::Variable);
    a.Call(instanceOnly, 0).PopZ(VMType::Variable);
    a.Patch(pushenv, a.Here());
    a.Branch(VMOp::PopEnv, body);
    const int32_t entry = Add(a);

    QMObjectBase* structObject = QMObjectBase_Alloc(4, ValueKind::Unset, false);
    QMObjectBase* globalLike = QMObjectBase_Alloc(4, ValueKind::Unset, true);
    CInstance* instance = InRoom(200011);
    CInstance* const runSelf = self;
    CInstance* const runOther = other;
    auto* const asStruct = reinterpret_cast<CInstance*>(structObject);
    auto* const asGlobal = reinterpret_cast<CInstance*>(globalLike);
    struct Case {
        const char* what;
        CInstance* self;
        CInstance* other;
        QMObjectBase* withTarget;
        std::vector<Seen> expected;   // anyObject, instanceOnly, then the same inside the with
    };
    const Case cases[] = {
        {"an instance's run, with over an instance", runSelf, runOther, instance,
         {{runSelf, runOther}, {runSelf, runOther}, {instance, runSelf}, {instance, runSelf}}},
        {"an instance's run, with over a struct", runSelf, runOther, structObject,
         {{runSelf, runOther}, {runSelf, runOther}, {structObject, runSelf}, {nullptr, runSelf}}},
        {"the global object's run, with over an instance", asGlobal, asGlobal, instance,
         {{globalLike, globalLike}, {nullptr, nullptr}, {instance, globalLike}, {instance, nullptr}}},
        {"a struct's run, with over a struct", asStruct, runSelf, structObject,
         {{structObject, runSelf}, {nullptr, runSelf}, {structObject, structObject}, {nullptr, nullptr}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s_seen.clear();
        s_target.SetObject(c.withTarget);
        self = c.self;
        other = c.other;
        Run(entry).Release();
        EXPECT_EQ(s_seen, c.expected);
        EXPECT_TRUE(errors.Texts().empty());
    }
    self = runSelf;
    other = runOther;
    s_target = ScriptValue::MakeUndefined();
    QMObjectBase_Free(structObject);
    QMObjectBase_Free(globalLike);
}
