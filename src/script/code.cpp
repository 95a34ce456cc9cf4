/*
 * Builds code objects from the run's CodeBuild and runs them. The constructor settles once whether
 * an object carries a compiled entry or bytecode, and Code_Run later goes by which of the two it
 * finds. The shared state sits in CodePass: the build, a doubly linked list of the objects with a
 * code index, and an owning table filled by Code_AddCodeObject. The build has to be filled before
 * the first object is made, since an existing object does not look at it again.
 */
#include "script/code.h"

#include <algorithm>

#include "core/current_arguments.h"
#include "core/current_builtin.h"
#include "core/memory_manager.h"
#include "core/runner_options.h"
#include "core/runtime_error.h"
#include "script/bytecode/vm_execute.h"
#include "script/bytecode_entry_service.h"
#include "script/profiler_service.h"
#include "script/script_process.h"
#include "script/vm_buffer.h"

namespace {

CodeState& State() { return CodePass.Get(); }

// The code reads the current arguments as its own: those Script_Run set for a script run by
// index (script_execute and the like), else those of the code running it.
void RunBytecode(CCode& code, CInstance* self, CInstance* other, ScriptValue* result)
{
    // Read once, so Begin and End stay paired even if the profiler is switched on or off while the
    // code runs.
    const bool profiling = Profiler_Active();
    if (profiling)
        Profiler().Begin(ProfileCategory::Code, code.index);
    const CurrentScriptArguments arguments = RunningCall_Get().arguments;
    VM_Execute(code, self, other, result, nullptr, arguments.count, arguments.values, nullptr);
    if (profiling)
        Profiler().End();
}

void RunCompiledEntry(const CompiledEntry& entry, CInstance* self, CInstance* other, ScriptValue* result)
{
    RunningCall_BeginNestedRun();
    if (entry.event) {
        entry.event(self, other);
    } else if (entry.script) {
        // A script's entry run as plain code: no arguments.
        ScriptValue scratch = ScriptValue::MakeUndefined();
        // Without a result to fill, the script writes into scratch, which is released after the
        // call; a value written to the caller's result stays the caller's.
        entry.script(self, other, result ? *result : scratch, 0, nullptr);
        scratch.Release();
    }
}

}  // namespace

CodeBuild& Code_Build() { return State().build; }

CCode::CCode(int32_t codeIndex, int32_t flag) : index(codeIndex)
{
    if (State().build.Native()) {
        // An index outside the table gives null, and such an object runs nothing.
        compiledEntry = State().build.EntryAt(codeIndex);
        name = compiledEntry ? compiledEntry->name : nullptr;
    } else if (codeIndex >= 0 && codeIndex < State().build.bytecodeEntryCount) {
        BytecodeEntryInfo info;
        if (BytecodeEntries().Describe(codeIndex, info)) {
            bytecode = new VMBuffer(info.bytecode, info.length, info.localsCount, info.argumentCount);
            name = info.name;
            sourceText = info.sourceText;
            // For older formats these fields of the code object stay 0, although its buffer was
            // still given both counts.
            if (State().build.bytecodeFormat15) {
                bytecodeOffset = info.blockOffset;
                bytecode->entry = info.blockOffset;
                localsCount = info.localsCount;
                argumentCount = info.argumentCount;
            }
            // A position word takes 4 bytes, so 6 words make a buffer of 24.
            if (info.positions)
                positionTable = new VMBuffer(info.positions, info.positionWords * 4, 0, 0);
        }
    }
    lineSourceText = sourceText;
    kind = flag == 1 ? CodeKind::Constructor : CodeKind::Ordinary;

    // The old head gets a back link, so the destructor can unlink an object without walking the
    // list.
    if (index >= 0) {
        next = State().listHead;
        if (State().listHead)
            State().listHead->m_previous = this;
        State().listHead = this;
        m_listed = true;
        ++State().listCount;
    }
}

CCode::~CCode()
{
    Script_NoteCodeChange();
    // An object made with a negative index has null links; unlinking it would set the list head to
    // null and lose the list.
    if (m_listed) {
        (m_previous ? m_previous->next : State().listHead) = next;
        if (next)
            next->m_previous = m_previous;
        --State().listCount;
    }
    constantValue.Release();
    delete bytecode;
    delete positionTable;
}

void* CCode::operator new(size_t size) { return MemAlloc(size); }
void CCode::operator delete(void* block) { MemFree(block); }

CCode* Code_ListHead() { return State().listHead; }
int32_t Code_ListCount() { return State().listCount; }

int32_t Code_AddCodeObject(int32_t codeIndex, int32_t flag)
{
    if (State().tableCount == State().tableCapacity) {
        // Grows by about half: 10 slots become 15. An empty table starts with one slot per entry
        // of the build.
        int32_t capacity = (State().tableCapacity * 3 + 1) / 2;
        if (capacity == 0)
            capacity = State().build.Native() ? State().build.compiledEntryCount : State().build.bytecodeEntryCount;
        // Room for at least this entry, whatever the entry counts are.
        capacity = std::max(capacity, State().tableCount + 1);
        State().table = static_cast<CCode**>(MemResize(State().table, sizeof(CCode*) * static_cast<size_t>(capacity)));
        State().tableCapacity = capacity;
    }
    // A null takes a slot too, so the answered index is valid either way.
    CCode* code = (State().build.HasCode() && codeIndex != -1) ? new CCode(codeIndex, flag) : nullptr;
    State().table[State().tableCount] = code;
    return State().tableCount++;
}

CCode* Code_GetCodeObject(int32_t tableIndex)
{
    // A negative index becomes a huge unsigned number, so one comparison rejects both ends.
    return static_cast<uint32_t>(tableIndex) < static_cast<uint32_t>(State().tableCount) ? State().table[tableIndex] : nullptr;
}

int32_t Code_CodeObjectCount() { return State().tableCount; }

void Code_DeleteCodeObjects()
{
    // Slots may hold null, which delete ignores; each destructor also takes its object off the
    // code list.
    for (int32_t i = 0; i < State().tableCount; ++i)
        delete State().table[i];
    MemFree(State().table);
    State().table = nullptr;
    State().tableCount = 0;
    State().tableCapacity = 0;
}

// Every kind of code runs the same whatever the flag says.
bool Code_Run(CInstance* self, CInstance* other, CCode* code, ScriptValue* result, int32_t)
{
    if (!g_RunnerOptions.newExecution)
        return true;
    VM_SetErrorPending(false);
    if (code == nullptr)
        return true;

    // An object with neither a compiled entry nor bytecode of some size leaves result untouched.
    if (code->kind == CodeKind::Ordinary || code->kind == CodeKind::Constructor) {
        if (code->compiledEntry)
            RunCompiledEntry(*code->compiledEntry, self, other, result);
        else if (code->bytecode && code->bytecode->size > 0)
            RunBytecode(*code, self, other, result);
    } else if (code->kind == CodeKind::Constant && result) {
        result->Assign(code->constantValue);
    }
    return true;
}

bool Code_RunChecked(CInstance* self, CInstance* other, CCode* code, ScriptValue* result, int32_t flag)
{
    return Code_Run(self, other, code, result, flag);
}
