#pragma once
// Shared by the interpreter tests: a small word assembler, a bytecode build made of the test's own
// code entries (and scripts over them), a global object, instances, a string table, and a recorder
// of runtime errors (which then return instead of ending the process; one fatal error a pass).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/builtin_registry.h"
#include "core/builtin_variables.h"
#include "core/core_pass.h"
#include "core/instance_record_state.h"
#include "core/core_service_fakes.h"
#include "core/counted_string.h"
#include "core/error_report.h"
#include "core/global_variables.h"
#include "core/instance.h"
#include "core/memory_manager.h"
#include "core/object_instances.h"
#include "core/runner_options.h"
#include "core/runtime_error.h"
#include "core/value.h"
#include "core/value_test_support.h"
#include "script/bytecode/interpreter_host.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/opcodes.h"
#include "script/bytecode/vm_context.h"
#include "script/bytecode/vm_debug.h"
#include "script/bytecode/vm_dispatch.h"
#include "script/bytecode/vm_error.h"
#include "script/bytecode/vm_execute.h"
#include "script/bytecode/vm_handlers.h"
#include "script/bytecode/vm_string_handles.h"
#include "script/code.h"
#include "script/script_pass.h"
#include "script/script_table.h"
#include "script_test_support.h"

namespace vm_test {

// Memory-manager blocks in use, pooled and not.
inline uint64_t BlocksInUse()
{
    uint64_t blocks = MemoryManager::Stats().heapBlocks;
    for (size_t c = 0; c < 5; ++c) blocks += MemoryManager::PoolStats(c).used;
    return blocks;
}

// Every instruction of the buffer runs through its handler, none through the loop's own forms: the
// plain path a table test compares the forms against.
inline void UseHandlersOnly(VMBuffer& buffer)
{
    VM_PrepareBuffer(buffer);
    for (int32_t i = 0; i < buffer.instructionCount; ++i)
        buffer.instructions[i].form = buffer.instructions[i].single = VMForm::Handler;
}

// Instruction words, built the way the bytecode compiler lays them out.
class Asm {
public:
    std::vector<uint32_t> words;

    Asm& Word(uint32_t w)
    {
        words.push_back(w);
        return *this;
    }
    int32_t Here() const { return static_cast<int32_t>(words.size()); }

    Asm& PushD(double v)
    {
        uint32_t parts[2];
        std::memcpy(parts, &v, 8);
        return Word(VM_Word(VMOp::Push, VMType::Double, 0, 0, kVMOperandBit | kVMOneTypeBit)).Word(parts[0]).Word(parts[1]);
    }
    Asm& PushF(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return Word(VM_Word(VMOp::Push, VMType::Float, 0, 0, kVMOperandBit | kVMOneTypeBit)).Word(bits);
    }
    Asm& PushI(int32_t v)
    {
        return Word(VM_Word(VMOp::Push, VMType::Int, 0, 0, kVMOperandBit | kVMOneTypeBit)).Word(static_cast<uint32_t>(v));
    }
    Asm& PushL(int64_t v)
    {
        uint32_t parts[2];
        std::memcpy(parts, &v, 8);
        return Word(VM_Word(VMOp::Push, VMType::Long, 0, 0, kVMOperandBit | kVMOneTypeBit)).Word(parts[0]).Word(parts[1]);
    }
    Asm& PushB(bool v)
    {
        return Word(VM_Word(VMOp::Push, VMType::Bool, 0, 0, kVMOperandBit | kVMOneTypeBit)).Word(v ? 1u : 0u);
    }
    Asm& PushS(uint32_t stringIndex)
    {
        return Word(VM_Word(VMOp::Push, VMType::String, 0, 0, kVMOperandBit | kVMOneTypeBit)).Word(stringIndex);
    }
    Asm& PushShort(int16_t v) { return Word(VM_Word(VMOp::PushShort, VMType::Immediate, 0, static_cast<uint16_t>(v), kVMOneTypeBit)); }
    // push.v of a variable: instance code in the word, no array index.
    Asm& PushV(int32_t instance, int32_t id, uint32_t extraBits = kVMVarInstanceInWord | kVMVarNoArrayIndex)
    {
        return Word(VM_Word(VMOp::Push, VMType::Variable, 0, static_cast<uint16_t>(instance), kVMOperandBit | kVMOneTypeBit))
            .Word(static_cast<uint32_t>(id) | extraBits);
    }
    Asm& PushLocal(int32_t id)
    {
        return Word(VM_Word(VMOp::PushLocal, VMType::Variable, 0, static_cast<uint16_t>(-7), kVMOperandBit | kVMOneTypeBit))
            .Word(static_cast<uint32_t>(id) | kVMVarInstanceInWord | kVMVarNoArrayIndex);
    }
    Asm& PushGlobal(int32_t id)
    {
        return Word(VM_Word(VMOp::PushGlobal, VMType::Variable, 0, static_cast<uint16_t>(-5), kVMOperandBit | kVMOneTypeBit))
            .Word(static_cast<uint32_t>(id) | kVMVarInstanceInWord | kVMVarNoArrayIndex);
    }
    Asm& PushBuiltin(int32_t index)
    {
        return Word(VM_Word(VMOp::PushBuiltin, VMType::Variable, 0, static_cast<uint16_t>(-6), kVMOperandBit | kVMOneTypeBit))
            .Word(static_cast<uint32_t>(index) | kVMVarInstanceInWord | kVMVarNoArrayIndex);
    }
    // pop.v.<valueType>: the value lies below the reference.
    Asm& PopV(int32_t instance, int32_t id, uint32_t valueType = VMType::Variable,
              uint32_t extraBits = kVMVarInstanceInWord | kVMVarNoArrayIndex)
    {
        return Word(VM_Word(VMOp::Pop, VMType::Variable, valueType, static_cast<uint16_t>(instance), kVMOperandBit))
            .Word(static_cast<uint32_t>(id) | extraBits);
    }
    // pop.i.<valueType>: the value lies on top of the reference.
    Asm& PopTop(int32_t instance, int32_t id, uint32_t valueType)
    {
        return Word(VM_Word(VMOp::Pop, VMType::Int, valueType, static_cast<uint16_t>(instance), kVMOperandBit))
            .Word(static_cast<uint32_t>(id) | kVMVarInstanceInWord | kVMVarNoArrayIndex);
    }
    Asm& Op(uint32_t opcode, uint32_t rightType, uint32_t leftType, uint32_t immediate = 0)
    {
        return Word(VM_Word(opcode, rightType, leftType, immediate));
    }
    Asm& Conv(uint32_t from, uint32_t to) { return Op(VMOp::Conv, from, to); }
    Asm& Set(uint32_t rightType, uint32_t leftType, uint32_t kind) { return Op(VMOp::Set, rightType, leftType, kind << 8); }
    Asm& Dup(uint32_t type, uint32_t immediate) { return Word(VM_Word(VMOp::Dup, type, 0, immediate, kVMOneTypeBit)); }
    Asm& PopZ(uint32_t type) { return Word(VM_Word(VMOp::PopNull, type, 0, 0, kVMOneTypeBit)); }
    Asm& Ret(uint32_t type = VMType::Variable) { return Word(VM_Word(VMOp::Ret, type, 0, 0, kVMOneTypeBit)); }
    Asm& Exit() { return Word(VM_Word(VMOp::Exit, VMType::Int, 0, 0, kVMOneTypeBit)); }
    Asm& Call(int32_t id, uint16_t argumentCount)
    {
        return Word(VM_Word(VMOp::Call, VMType::Int, 0, argumentCount, kVMOperandBit | kVMOneTypeBit)).Word(static_cast<uint32_t>(id));
    }
    // Branches to a word index (the offset is from this branch's word).
    Asm& Branch(uint32_t opcode, int32_t targetWord) { return Word(VM_BranchWord(opcode, targetWord - Here())); }
    // A branch whose target is filled in later with Patch.
    int32_t BranchLater(uint32_t opcode)
    {
        Word(VM_BranchWord(opcode, 0));
        return Here() - 1;
    }
    void Patch(int32_t at, int32_t targetWord)
    {
        words[static_cast<size_t>(at)] = (words[static_cast<size_t>(at)] & ~0x7FFFFFu) |
                                         (static_cast<uint32_t>(targetWord - at) & 0x7FFFFFu);
    }
};

// The value on top as the run's result: non-variable elements are converted first.
// Lowers the bound of a run's stack for one test, so that runaway recursion meets it after a few
// megabytes instead of the program's hundreds; the bound comes back at the end of the scope.
class StackBudgetScope {
public:
    explicit StackBudgetScope(int64_t bytes) : m_saved(VM_Budget().stackBytes) { VM_Budget().stackBytes = bytes; }
    ~StackBudgetScope() { VM_Budget().stackBytes = m_saved; }
    StackBudgetScope(const StackBudgetScope&) = delete;
    StackBudgetScope& operator=(const StackBudgetScope&) = delete;

private:
    int64_t m_saved;
};
constexpr int64_t kTestStackBudget = int64_t{8} << 20;
// For recursion whose frames are costly to make and give back (texts in their locals).
constexpr int64_t kSmallTestStackBudget = int64_t{1} << 20;

inline Asm& RetAs(Asm& a, uint32_t type)
{
    if (type != VMType::Variable)
        a.Conv(type, VMType::Variable);
    return a.Ret();
}

// Runtime errors are recorded and return to the handler that raised them.
class ErrorLog {
public:
    ErrorLog()
    {
        CorePass_Begin();
        m_options = g_RunnerOptions;
        g_RunnerOptions = RunnerOptions{};
        g_RunnerOptions.headless = true;
        s_texts.clear();
        TestErrorHost_Install();
        s_ended = false;
        TestProcessExit_Install([](int code) {
            // In the program the process ends here: a second end in the same pass is a fault, which
            // the test sees as a text of its own (the report of such an error is never made).
            s_texts.push_back(s_ended ? value_test::kSecondEnd : Error_LastText());
            s_codes.push_back(code);
            s_ended = true;
        });
    }
    ~ErrorLog()
    {
        TestProcessExit_Install(nullptr);
        TestErrorHost_Remove();
        g_RunnerOptions = m_options;
        s_texts.clear();
        s_codes.clear();
        CorePass_End();
    }
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    const std::vector<std::string>& Texts() const { return s_texts; }
    const std::vector<int>& Codes() const { return s_codes; }
    // Whether any error text contains `part`.
    bool Has(const std::string& part) const
    {
        for (const std::string& text : s_texts)
            if (text.find(part) != std::string::npos)
                return true;
        return false;
    }
    void Clear()
    {
        s_texts.clear();
        s_codes.clear();
    }
    // The owner has begun a new pass (CorePass_Begin): its errors end the process again. The texts
    // recorded so far stay.
    void PassBegun() { s_ended = false; }

private:
    RunnerOptions m_options;
    static inline std::vector<std::string> s_texts;
    static inline std::vector<int> s_codes;
    static inline bool s_ended = false;   // the process ended in this pass
};

// The interpreter's host in the tests: the container's strings are the fixture's table; debugger
// strings (null entries stand for null answers), the extension call and whether a debugger is
// connected are the test's to set.
class TestInterpreterHost final : public NullInterpreterHost {
public:
    std::vector<std::string>* strings = nullptr;
    std::vector<const char*> debugStrings;
    std::function<void(int32_t, int32_t, ScriptValue*, ScriptValue*)> extension;
    int32_t messagePumps = 0;
    bool debuggerConnected = false;

    void ProcessMessages() override { ++messagePumps; }
    bool DebuggerConnected() override { return debuggerConnected; }
    // As the runner's host runs code while a debugger is connected.
    void ExecuteDebug(VMContext* context, ScriptValue* result, bool createdLocals) override
    {
        VM_ExecuteDebug(context, result, createdLocals);
    }

    const char* ConstantString(uint32_t index) override
    {
        return strings && index < strings->size() ? (*strings)[index].c_str() : nullptr;
    }
    const char* DebugString(uint32_t index) override
    {
        return index < debugStrings.size() ? debugStrings[index] : nullptr;
    }
    void CallExtension(int32_t id, int32_t count, ScriptValue* arguments, ScriptValue* result) override
    {
        if (extension)
            extension(id, count, arguments, result);
    }
};

// The object table of a game without objects: no index names an object, so a target that is an
// object index reaches no instance, and every index is named as the table names a missing one.
class NoObjects final : public ObjectInstanceService {
public:
    bool ForEachOfObject(int32_t, InstanceVisitor, void*) override { return false; }
    void ForEachObjectChanged(InstanceVisitor, void*) override {}
    void ForEachActivationQueued(InstanceVisitor, void*) override {}
    bool ObjectIsA(int32_t objectIndex, int32_t ancestorIndex) override { return objectIndex == ancestorIndex; }
    const char* ObjectName(int32_t) override { return "<undefined>"; }
};

// A bytecode build of the test's entries; scripts are numbered like the entries they run.
class VMFixture : public ::testing::Test {
protected:
    static constexpr int32_t kGlobalSlots = 32;

    void SetUp() override
    {
        s_fixture = this;
        script_test::CodeBuildScope::UseBytecode(0, true, &VMFixture::Describe);
        host.strings = &strings;
        VM_Host.Install(&host);
        ObjectInstances.Install(&noObjects);
        MakeGameState();
    }

    void TearDown() override
    {
        ReleaseGameState();
        CorePass_Begin();
        ObjectInstances.Install(nullptr);
        VM_Host.Install(nullptr);
        EXPECT_EQ(VMString_LiveCount(), 0) << "string handles left behind";
        s_fixture = nullptr;
    }

    // Ends the game's pass and begins another, with this fixture's build and scripts, the global
    // object and the two instances made again as a loaded game makes them, then what a derived
    // fixture adds (MakePassExtras) and the test's built-ins (RegisterBuiltin): in the program the
    // first fatal error ends the process. Only between a test's steps (`self` and `other` are new
    // instances); the errors recorded so far stay.
    void BeginAnotherPass()
    {
        ReleasePassExtras();
        ReleaseGameState();
        ScriptPass_End();
        CorePass_Begin();
        errors.PassBegun();
        BeginScriptPass();
        MakeGameState();
        MakePassExtras();
        for (const RegisteredBuiltin& builtin : m_builtins)
            EXPECT_EQ(Code_Function_Register(builtin.name, builtin.handler, builtin.argumentCount, 0, builtin.reach),
                      builtin.id)
                << builtin.name << " takes another id";
        for (const RegisteredVariable& variable : m_variables) {
            BuiltinVariable_Register(variable.name, variable.getter, variable.setter);
            EXPECT_EQ(BuiltinVariable_Find(variable.name), variable.id) << variable.name << " takes another id";
        }
    }
    // What a derived fixture makes in each pass after the instances, and releases before it ends.
    virtual void MakePassExtras() {}
    virtual void ReleasePassExtras() {}

    // Registers a built-in in this pass and in each pass BeginAnotherPass begins (the table is the
    // pass's): a test that begins passes registers its built-ins this way.
    int32_t RegisterBuiltin(const char* name, BuiltinHandler handler, int32_t argumentCount,
                            BuiltinReach reach = BuiltinReach::MayRunScript)
    {
        const int32_t id = Code_Function_Register(name, handler, argumentCount, 0, reach);
        m_builtins.push_back(RegisteredBuiltin{name, handler, argumentCount, id, reach});
        return id;
    }
    // The same for a built-in variable; answers its id.
    int32_t RegisterBuiltinVariable(const char* name, BuiltinVariableGetter getter, BuiltinVariableSetter setter)
    {
        BuiltinVariable_Register(name, getter, setter);
        const int32_t id = BuiltinVariable_Find(name);
        m_variables.push_back(RegisteredVariable{name, getter, setter, id});
        return id;
    }

    CInstance* MakeInstance(int32_t id)
    {
        instances.push_back(std::make_unique<CInstance>(0.0f, 0.0f, id, -1));
        return instances.back().get();
    }
    // A new script pass (the program's path), with this fixture's build and scripts made again in it.
    void BeginScriptPass()
    {
        ScriptPass_Begin();
        script_test::CodeBuildScope::UseBytecode(static_cast<int32_t>(m_entries.size()), true, &VMFixture::Describe);
        if (!m_scriptImage.bytes.empty())
            LoadScripts();
    }

    // Adds a code entry and answers its index (also the number of its script).
    int32_t Add(const Asm& code, int32_t localsCount = 4, int32_t argumentCount = 0)
    {
        m_entries.push_back(Entry{code.words, localsCount, argumentCount, "entry" + std::to_string(m_entries.size())});
        Code_Build().bytecodeEntryCount = static_cast<int32_t>(m_entries.size());
        return static_cast<int32_t>(m_entries.size() - 1);
    }
    uint32_t String(const std::string& text)
    {
        strings.push_back(text);
        return static_cast<uint32_t>(strings.size() - 1);
    }
    void PushReal(Asm& a, double value) { a.PushD(value).Conv(VMType::Double, VMType::Variable); }
    void PushText(Asm& a, const std::string& text) { a.PushS(String(text)).Conv(VMType::String, VMType::Variable); }
    // A text the run makes ("<left><right>"), so that its release is the run's to do.
    void PushMadeText(Asm& a, const std::string& left, const std::string& right)
    {
        PushText(a, left);
        PushText(a, right);
        a.Op(VMOp::Add, VMType::Variable, VMType::Variable);
    }
    // Stores values[k] in local firstLocal + k; a NaN stands for a made text "l<k>" (the local its
    // only holder).
    void StoreLocals(Asm& a, const std::vector<double>& values, int32_t firstLocal)
    {
        for (size_t slot = 0; slot < values.size(); ++slot) {
            if (std::isnan(values[slot]))
                PushMadeText(a, "l", std::to_string(slot));
            else
                PushReal(a, values[slot]);
            a.PopV(-7, firstLocal + static_cast<int32_t>(slot));
        }
    }
    // Stores in local firstLocal + k what kinds[k] names, for k < 4: 'r' the real k + 1, 't' a made
    // text "l<k>" (the local its only holder), 'u' undefined and 'a' an array (from the built-ins
    // given, which make them), '-' nothing.
    void StoreLocalsOfKinds(Asm& a, const char* kinds, int32_t firstLocal, int32_t makeUndefined, int32_t makeArray)
    {
        for (int32_t slot = 0; slot < 4; ++slot) {
            const char kind = kinds[slot];
            if (kind == 'r')
                PushReal(a, slot + 1);
            else if (kind == 't')
                PushMadeText(a, "l", std::to_string(slot));
            else if (kind == 'u')
                a.Call(makeUndefined, 0);
            else if (kind == 'a')
                a.Call(makeArray, 0);
            if (kind != '-')
                a.PopV(-7, firstLocal + slot);
        }
    }

    // Makes one script per entry (script k runs entry k).
    void MakeScripts()
    {
        std::vector<script_test::ScriptSlot> slots;
        for (size_t i = 0; i < m_entries.size(); ++i)
            slots.push_back(script_test::ScriptSlot{true, "script" + std::to_string(i), static_cast<int32_t>(i), ""});
        m_scriptImage = script_test::MakeScriptChunk(slots);
        m_scriptCount = m_entries.size();
        LoadScripts();
    }

    // Runs entry `index` as a code object; the result starts as `start`.
    ScriptValue Run(int32_t index, std::vector<ScriptValue> arguments = {},
                    ScriptValue start = ScriptValue::MakeUndefined())
    {
        CCode* code = new CCode(index, 0);
        m_codes.push_back(code);
        ScriptValue result = start;
        VM_Execute(*code, self, other, &result, nullptr, static_cast<int32_t>(arguments.size()),
                   arguments.empty() ? nullptr : arguments.data(), nullptr);
        return result;
    }
    ScriptValue Run(const Asm& code, std::vector<ScriptValue> arguments = {})
    {
        return Run(Add(code), std::move(arguments));
    }

    // Runs the code as the debugger runs code of its own: errors caught (the run stops at one) and
    // forgotten afterwards, so that a run the test measures after this one (the code prepared, the
    // caches filled) meets the pass's first fatal error.
    void RunCaught(CCode& code) { RunCatchingErrors(code, true).Release(); }
    // Runs the code once, its errors caught (and forgotten afterwards) when `caught`, as RunCaught
    // runs it; the result is the caller's.
    ScriptValue RunCatchingErrors(CCode& code, bool caught)
    {
        VM_SetErrorsCaught(caught);
        ScriptValue result = ScriptValue::MakeUndefined();
        VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
        VM_SetErrorsCaught(false);
        VM_SetErrorPending(false);
        VM_SetPendingErrorText(nullptr);
        return result;
    }

    // A string result's text; the value is released and left undefined.
    static std::string TextOf(ScriptValue& value)
    {
        std::string text = value.Is(ValueKind::String) && value.str && value.str->text ? value.str->text : "<not a string>";
        value.SetUndefined();
        return text;
    }
    static std::string TextOf(ScriptValue&& value) { return TextOf(value); }

    ErrorLog errors;
    script_test::CodeBuildScope buildScope;
    std::vector<std::string> strings;
    TestInterpreterHost host;
    NoObjects noObjects;
    std::vector<std::unique_ptr<CInstance>> instances;
    CInstance* self = nullptr;
    CInstance* other = nullptr;
    // Code entries are handed out at addresses that are not multiples of 4.
    bool codeAtOddAddresses = false;

private:
    struct Entry {
        std::vector<uint32_t> words;
        int32_t locals;
        int32_t arguments;
        std::string name;
        std::vector<uint8_t> shifted = {};
    };

    // What the core's pass holds of the game: the global object, the variable counts, two instances.
    void MakeGameState()
    {
        GlobalVar_CreateObject(kGlobalSlots);
        GlobalVar_ResetDeclared();
        InstanceRecordState_Get().variableCount = kGlobalSlots;
        self = MakeInstance(100001);
        other = MakeInstance(100002);
    }
    void ReleaseGameState()
    {
        for (CCode* code : m_codes) delete code;
        m_codes.clear();
        instances.clear();
        self = other = nullptr;
    }
    void LoadScripts()
    {
        ASSERT_TRUE(Script_Load(m_scriptImage.Span(), m_scriptImage.payloadOffset, m_scriptImage.payloadSize));
        for (size_t i = 0; i < m_scriptCount; ++i) ASSERT_TRUE(Script_Get(static_cast<int32_t>(i))->Compile());
    }

    static bool Describe(int32_t index, BytecodeEntryInfo& info)
    {
        Entry& entry = s_fixture->m_entries[static_cast<size_t>(index)];
        info.name = entry.name.c_str();
        info.bytecode = reinterpret_cast<uint8_t*>(entry.words.data());
        if (s_fixture->codeAtOddAddresses) {
            // The words one byte past an aligned start, as code after a chunk of odd size lies.
            const uint8_t* words = info.bytecode;
            entry.shifted.assign(1, 0);
            entry.shifted.insert(entry.shifted.end(), words, words + entry.words.size() * 4);
            info.bytecode = entry.shifted.data() + 1;
        }
        info.length = static_cast<int32_t>(entry.words.size() * 4);
        info.localsCount = entry.locals;
        info.argumentCount = entry.arguments;
        return true;
    }

    static inline VMFixture* s_fixture = nullptr;
    std::deque<Entry> m_entries;   // entries never move: code objects keep pointers into them
    std::vector<CCode*> m_codes;
    script_test::GameDataImage m_scriptImage;
    size_t m_scriptCount = 0;
    struct RegisteredBuiltin {
        const char* name;
        BuiltinHandler handler;
        int32_t argumentCount;
        int32_t id;
        BuiltinReach reach;
    };
    std::vector<RegisteredBuiltin> m_builtins;   // in the order registered
    struct RegisteredVariable {
        const char* name;
        BuiltinVariableGetter getter;
        BuiltinVariableSetter setter;
        int32_t id;
    };
    std::vector<RegisteredVariable> m_variables;
};

}  // namespace vm_test
