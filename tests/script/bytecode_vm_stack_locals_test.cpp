// A script call entered inline keeps its locals in cells on the VM stack, and its locals object is
// made from them only when anything but the loop's inline instructions runs: values, texts and
// errors come out as for locals kept in an object from the start (the general way), however deep
// the calls go and wherever the run stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bytecode_vm_test_support.h"
#include "core/builtin_variables.h"
#include "core/gc_object_table.h"
#include "core/memory_manager.h"
#include "core/script_object.h"
#include "script/bytecode/interpreter_state.h"
#include "script/profiler_service.h"

using namespace vm_test;

namespace {

constexpr int32_t kLocal = 100000;   // local slot 0; kLocal + k is slot k

class VMStackLocalsTest : public VMFixture {
public:
    // local := left + right, a text made by the run, so that a lost or extra count shows.
    void StoreJoined(Asm& a, int32_t local, const std::string& left, const std::string& right)
    {
        a.PushS(String(left)).Conv(VMType::String, VMType::Variable);
        a.PushS(String(right)).Conv(VMType::String, VMType::Variable);
        a.Op(VMOp::Add, VMType::Variable, VMType::Variable).PopV(-7, local);
    }
    void StoreReal(Asm& a, int32_t local, double value) { a.PushD(value).Conv(VMType::Double, VMType::Variable).PopV(-7, local); }
    // The built-in variables left as the one row argument0; its id.
    static int32_t RegisterOnlyArgument0()
    {
        BuiltinVariable_FreeAll();
        BuiltinVariable_Register("argument0", [](CInstance*, int32_t, ScriptValue* out) {
            out->Assign(RunningCall_Get().arguments.values[0]);
            return true;
        }, nullptr);
        return BuiltinVariable_Find("argument0");
    }
    // The largest stack block kept for the next run.
    static int32_t LargestSpareStack()
    {
        const InterpreterState& s = Interpreter_Get();
        return s.spareStackCount == 0 ? 0 : *std::max_element(s.spareStackSizes, s.spareStackSizes + s.spareStackCount);
    }
    // Frees the stack blocks kept for the next run, so that it starts in a new block of the first size.
    static void FreeSpareStacks()
    {
        InterpreterState& s = Interpreter_Get();
        for (int32_t i = 0; i < s.spareStackCount; ++i) MemFree(s.spareStacks[i]);
        s.spareStackCount = 0;
    }
};

// Script 0 (n): local 0 = n; local 1 = "ab" + "cd"; if (n <= 0) return 0; local 2 = script 0(n - 1);
// return local 2 + local 0. Script 1 (n) stores nothing before its call: if (n <= 0) return 0;
// local 0 = script 1(n - 1); return local 0 + n. Deep enough, the calls outgrow the stack block,
// which grows under frames whose locals are on it; each answer is n (n + 1) / 2.
TEST_F(VMStackLocalsTest, DeepCallsKeepEveryFramesLocalsWhileTheStackGrowsUnderThem)
{
    const int32_t argument0 = RegisterOnlyArgument0();
    Asm stores;
    stores.PushBuiltin(argument0).PopV(-7, kLocal);
    StoreJoined(stores, kLocal + 1, "ab", "cd");
    stores.PushBuiltin(argument0).PushShort(0).Set(VMType::Int, VMType::Variable, VMCompare::LessEqual);
    const int32_t deeper = stores.BranchLater(VMOp::BranchFalse);
    stores.PushD(0).Conv(VMType::Double, VMType::Variable).Ret();
    stores.Patch(deeper, stores.Here());
    stores.PushBuiltin(argument0).PushShort(1).Op(VMOp::Sub, VMType::Int, VMType::Variable);
    stores.Call(kFunctionIdScriptBase + 0, 1).PopV(-7, kLocal + 2);
    stores.PushLocal(kLocal + 2).PushLocal(kLocal).Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
    EXPECT_EQ(Add(stores, 3, 1), 0);
    Asm late;
    late.PushBuiltin(argument0).PushShort(0).Set(VMType::Int, VMType::Variable, VMCompare::LessEqual);
    const int32_t lateDeeper = late.BranchLater(VMOp::BranchFalse);
    late.PushD(0).Conv(VMType::Double, VMType::Variable).Ret();
    late.Patch(lateDeeper, late.Here());
    late.PushBuiltin(argument0).PushShort(1).Op(VMOp::Sub, VMType::Int, VMType::Variable);
    late.Call(kFunctionIdScriptBase + 1, 1).PopV(-7, kLocal);
    late.PushLocal(kLocal).PushBuiltin(argument0).Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
    EXPECT_EQ(Add(late, 1, 1), 1);
    MakeScripts();

    struct Case {
        int32_t script;
        int32_t depth;
        bool deep;   // the calls outgrow the first stack block
    };
    const Case cases[] = {{0, 8, false}, {0, 600, true}, {1, 8, false}, {1, 600, true}};
    for (const bool general : {false, true}) {
        Profiler_SetActive(general);   // the null profiler is installed: nothing is recorded
        for (const Case& c : cases) {
            SCOPED_TRACE("script " + std::to_string(c.script) + ", depth " + std::to_string(c.depth) +
                         (general ? ", the general way" : ", inline"));
            CCode code(c.script, 0);
            uint64_t blocks = 0;
            for (int pass = 0; pass < 2; ++pass) {   // the first fills the run's caches
                FreeSpareStacks();
                if (pass == 1)
                    blocks = BlocksInUse();
                const int32_t objects = GCObjectTable::Count();
                ScriptValue argument = ScriptValue::MakeReal(c.depth);
                ScriptValue result = ScriptValue::MakeUndefined();
                VM_Execute(code, self, other, &result, nullptr, 1, &argument, nullptr);
                ASSERT_TRUE(result.Is(ValueKind::Real));
                EXPECT_EQ(result.real, c.depth * (c.depth + 1) / 2.0);
                EXPECT_EQ(GCObjectTable::Count(), objects);
                if (c.deep) {
                    EXPECT_GT(LargestSpareStack(), kVMStackBlockSize) << "the stack block grew";
                }
                FreeSpareStacks();
                if (pass == 1) {
                    EXPECT_EQ(BlocksInUse(), blocks) << "every frame's text is given back once";
                }
            }
        }
    }
    Profiler_SetActive(false);
    BuiltinVariable_FreeAll();
    EXPECT_TRUE(errors.Texts().empty());
}

// A built-in called inside a callee finds the callee's locals object with its code's count of
// cells, holding what the code stored (local 0 the argument, the last local a text, the rest
// unset), for codes whose locals fit on the stack and codes with more; after the built-in the
// callee and its caller, which stored to its own locals before the call, read them as they were.
TEST_F(VMStackLocalsTest, ABuiltinInACalleeSeesItsLocalsAndTheCallersKeepTheirs)
{
    const int32_t argument0 = RegisterOnlyArgument0();
    struct Seen {
        int32_t count = -1;
        double first = 0;
        std::string last;
        int32_t unsetBetween = 0;
    };
    static Seen s_seen;
    const int32_t look = RegisterBuiltin("vm_test_looks_at_the_locals", [](ScriptValue& result, CInstance*, CInstance*,
                                                                           int32_t, ScriptValue*) {
        const QMObjectBase* const locals = Interpreter_Get().currentContext->locals;
        s_seen = Seen{};
        if (locals && locals->HasDenseSlots() && locals->DenseLimit() == locals->SlotCount()) {
            const ScriptValue* const cells = locals->DenseSlots();
            const int32_t count = static_cast<int32_t>(locals->SlotCount());
            s_seen.count = count;
            s_seen.first = cells[0].Is(ValueKind::Real) ? cells[0].real : -1;
            const ScriptValue& last = cells[count - 1];
            s_seen.last = last.Is(ValueKind::String) && last.str && last.str->text ? last.str->text : "";
            for (int32_t i = 1; i + 1 < count; ++i) s_seen.unsetBetween += cells[i].Is(ValueKind::Unset) ? 1 : 0;
        }
        result.SetReal(0);
    }, 0);
    // Callee of n locals (argument a): local 0 = a; local n - 1 = "ab" + "cd"; look(); return local 0
    // (the text for one local).
    const int32_t counts[] = {2, 3, 5, kVMMaxStackLocals, kVMMaxStackLocals + 1};
    std::vector<int32_t> callees;
    for (const int32_t n : counts) {
        Asm a;
        a.PushBuiltin(argument0).PopV(-7, kLocal);
        StoreJoined(a, kLocal + n - 1, "ab", "cd");
        a.Call(look, 0).PopZ(VMType::Variable);
        a.PushLocal(kLocal).Ret();
        callees.push_back(Add(a, n, 1));
    }
    // Caller: local 0 = 7; local 1 = "ef" + "gh"; local 2 = callee(5); return local 2 + local 0, or
    // local 1.
    const auto caller = [&](int32_t callee, bool text) {
        Asm a;
        StoreReal(a, kLocal, 7);
        StoreJoined(a, kLocal + 1, "ef", "gh");
        a.PushD(5).Conv(VMType::Double, VMType::Variable).Call(kFunctionIdScriptBase + callee, 1).PopV(-7, kLocal + 2);
        if (text)
            a.PushLocal(kLocal + 1).Ret();
        else
            a.PushLocal(kLocal + 2).PushLocal(kLocal).Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
        return Add(a, 3);
    };
    struct Case {
        int32_t locals;
        int32_t entry;
        bool text;
    };
    std::vector<Case> cases;
    for (size_t k = 0; k < callees.size(); ++k)
        for (const bool text : {false, true}) cases.push_back({counts[k], caller(callees[k], text), text});
    MakeScripts();

    for (const bool general : {false, true}) {
        Profiler_SetActive(general);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.locals) + " locals" + (c.text ? ", the caller's text" : ", the sum") +
                         (general ? ", the general way" : ", inline"));
            CCode code(c.entry, 0);
            uint64_t blocks = 0;
            for (int pass = 0; pass < 2; ++pass) {   // the first fills the run's caches
                if (pass == 1)
                    blocks = BlocksInUse();
                ScriptValue result = ScriptValue::MakeUndefined();
                VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
                if (c.text) {
                    EXPECT_EQ(TextOf(result), "efgh");
                } else {
                    ASSERT_TRUE(result.Is(ValueKind::Real));
                    EXPECT_EQ(result.real, 12);
                }
                EXPECT_EQ(s_seen.count, c.locals);
                EXPECT_EQ(s_seen.first, 5);
                EXPECT_EQ(s_seen.last, "abcd");
                EXPECT_EQ(s_seen.unsetBetween, c.locals - 2);
            }
            EXPECT_EQ(BlocksInUse(), blocks) << "every text stored to a local is given back once";
        }
    }
    Profiler_SetActive(false);
    BuiltinVariable_FreeAll();
    EXPECT_TRUE(errors.Texts().empty());
}

// Runaway recursion whose every frame keeps a text in its locals ends at the stack's bound with the
// overflow error; the frames left open are given back with their texts.
TEST_F(VMStackLocalsTest, ARecursionStoppedByTheDepthBoundGivesBackEveryFramesText)
{
    const StackBudgetScope budget(kSmallTestStackBudget);
    const int32_t argument0 = RegisterOnlyArgument0();
    // Script 0 (n): local 0 = "ab" + "cd"; local 1 = n; return script 0(n + 1).
    Asm a;
    StoreJoined(a, kLocal, "ab", "cd");
    a.PushBuiltin(argument0).PopV(-7, kLocal + 1);
    a.PushBuiltin(argument0).PushShort(1).Op(VMOp::Add, VMType::Int, VMType::Variable);
    a.Call(kFunctionIdScriptBase + 0, 1).Ret();
    EXPECT_EQ(Add(a, 2, 1), 0);
    MakeScripts();

    // A run with errors caught first fills the run's caches; then the measured one meets the
    // pass's first fatal error.
    CCode code(0, 0);
    const auto run = [&] {
        ScriptValue argument = ScriptValue::MakeReal(0);
        ScriptValue result = ScriptValue::MakeUndefined();
        VM_Execute(code, self, other, &result, nullptr, 1, &argument, nullptr);
        result.Release();
    };
    VM_SetErrorsCaught(true);
    run();
    VM_SetErrorPending(false);
    VM_SetPendingErrorText(nullptr);
    VM_SetErrorsCaught(false);
    FreeSpareStacks();
    const uint64_t blocks = BlocksInUse();
    const int32_t objects = GCObjectTable::Count();
    run();
    ASSERT_EQ(errors.Texts().size(), 1u);
    EXPECT_NE(errors.Texts()[0].find("Stack overflow in entry0: script calls nested too deep"), std::string::npos)
        << errors.Texts()[0];
    EXPECT_EQ(GCObjectTable::Count(), objects);
    FreeSpareStacks();
    EXPECT_EQ(BlocksInUse(), blocks) << "every frame's text and locals are given back";
    BuiltinVariable_FreeAll();
}

// A remembered call whose script is given other code enters it with the new code's cells: a
// callee of one local replaced by one of 4 (on the stack) or of 40 (an object), and one of 4 by
// one of 1. Each stores a text in its last local and reals in the others, finds a locals object
// of its own count in a built-in and answers the sum of its reals; the caller keeps a text of its
// own in a local across the call. Texts are given back once.
TEST_F(VMStackLocalsTest, ARememberedCallEntersOtherCodeWithThatCodesCountOfLocals)
{
    static int32_t s_seenCount;
    const int32_t look = RegisterBuiltin("vm_test_counts_the_locals", [](ScriptValue& result, CInstance*, CInstance*,
                                                                         int32_t, ScriptValue*) {
        const QMObjectBase* const locals = Interpreter_Get().currentContext->locals;
        s_seenCount = locals && locals->HasDenseSlots() && locals->DenseLimit() == locals->SlotCount()
                          ? static_cast<int32_t>(locals->SlotCount())
                          : -1;
        result.SetReal(0);
    }, 0);
    // Local count - 1 = "ab" + "cd"; locals 0 .. count - 2 hold 1 .. count - 1; look(); answers the
    // reals' sum.
    const auto storesAll = [&](int32_t count) {
        Asm a;
        StoreJoined(a, kLocal + count - 1, "ab", "cd");
        for (int32_t k = 0; k + 1 < count; ++k) StoreReal(a, kLocal + k, k + 1);
        a.Call(look, 0).PopZ(VMType::Variable);
        a.PushD(0).Conv(VMType::Double, VMType::Variable);
        for (int32_t k = 0; k + 1 < count; ++k)
            a.PushLocal(kLocal + k).Op(VMOp::Add, VMType::Variable, VMType::Variable);
        a.Ret();
        return Add(a, count, 0);
    };
    struct Callee {
        int32_t locals;
        int32_t entry;
    };
    const Callee one{1, storesAll(1)}, four{4, storesAll(4)}, forty{40, storesAll(40)};
    const auto sum = [](const Callee& c) { return (c.locals - 1) * c.locals / 2.0; };
    struct Case {
        Callee first, then;
    };
    const Case cases[] = {{one, four}, {one, forty}, {four, one}};
    // local 0 = "ab" + "cd"; local 1 = script 0(); return local 1 + 10.
    Asm caller;
    StoreJoined(caller, kLocal, "ab", "cd");
    caller.Call(kFunctionIdScriptBase + 0, 0).PopV(-7, kLocal + 1);
    caller.PushLocal(kLocal + 1).PushShort(10).Op(VMOp::Add, VMType::Int, VMType::Variable).Ret();
    const int32_t calling = Add(caller, 2, 0);
    MakeScripts();

    for (const Case& c : cases) {
        SCOPED_TRACE("a callee of " + std::to_string(c.first.locals) + " locals replaced by one of " +
                     std::to_string(c.then.locals));
        ASSERT_TRUE(Script_Get(0)->Load("script0", c.first.entry, ""));
        ASSERT_TRUE(Script_Get(0)->Compile());
        CCode code(calling, 0);
        const auto run = [&] {
            s_seenCount = 0;
            ScriptValue result = ScriptValue::MakeUndefined();
            VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
            return result.Is(ValueKind::Real) ? result.real : -1.0;
        };
        for (int pass = 0; pass < 2; ++pass) {   // the call remembers the callee
            EXPECT_EQ(run(), 10 + sum(c.first));
            EXPECT_EQ(s_seenCount, c.first.locals);
        }
        ASSERT_TRUE(Script_Get(0)->Load("script0", c.then.entry, ""));
        ASSERT_TRUE(Script_Get(0)->Compile());
        EXPECT_EQ(run(), 10 + sum(c.then));
        FreeSpareStacks();
        const uint64_t blocks = BlocksInUse();
        const int32_t objects = GCObjectTable::Count();
        EXPECT_EQ(run(), 10 + sum(c.then));
        EXPECT_EQ(s_seenCount, c.then.locals);
        EXPECT_EQ(GCObjectTable::Count(), objects);
        FreeSpareStacks();
        EXPECT_EQ(BlocksInUse(), blocks) << "every frame's text is given back once";
    }
    EXPECT_TRUE(errors.Texts().empty());
}

}  // namespace
