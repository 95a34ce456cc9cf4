#include "script/code.h"

#include <algorithm>

#include "core/memory_manager.h"
#include "core/runner_options.h"
#include "core/runtime_error.h"
#include "script/bytecode/vm_execute.h"
#include "script/bytecode_entry_service.h"
#include "script/profiler_service.h"
#include "script/vm_buffer.h"

namespace {

// The code objects' state: the build of this run, the list of code objects that have a code index,
// and the code-object table of rooms' and instances' creation code.
struct CodeState {
    CodeBuild build;
    CCode* listHead = nullptr;
    int32_t listCount = 0;
    CCode** table = nullptr;   // memory-manager block; the code objects are owned
    int32_t tableCount = 0;
    int32_t tableCapacity = 0;
};
CodeState g_code;

void RunBytecode(CCode& code, CInstance* self, CInstance* other, ScriptValue* result)
{
    const bool profiling = g_ProfilerActive;
    if (profiling)
        Profiler().Begin(ProfileCategory::Code, code.index);
    VM_Execute(code, self, other, result, nullptr, 0, nullptr, nullptr);
    if (profiling)
        Profiler().End();
}

void RunCompiledEntry(const CompiledEntry& entry, CInstance* self, CInstance* other, ScriptValue* result)
{
    if (entry.event) {
        entry.event(self, other);
    } else if (entry.script) {
        // A script's entry run as plain code: no arguments.
        ScriptValue scratch = ScriptValue::MakeUndefined();
        entry.script(self, other, result ? *result : scratch, 0, nullptr);
        scratch.Release();
    }
}

}  // namespace

CodeBuild& Code_Build() { return g_code.build; }

CCode::CCode(int32_t codeIndex, int32_t flag) : index(codeIndex)
{
    if (g_code.build.Native()) {
        compiledEntry = g_code.build.EntryAt(codeIndex);
        name = compiledEntry ? compiledEntry->name : nullptr;
    } else if (codeIndex >= 0 && codeIndex < g_code.build.bytecodeEntryCount) {
        BytecodeEntryInfo info;
        if (BytecodeEntries().Describe(codeIndex, info)) {
            bytecode = new VMBuffer(info.bytecode, info.length, info.localsCount, info.argumentCount);
            name = info.name;
            sourceText = info.sourceText;
            if (g_code.build.bytecodeFormat15) {
                bytecodeOffset = info.blockOffset;
                bytecode->entry = info.blockOffset;
                localsCount = info.localsCount;
                argumentCount = info.argumentCount;
            }
            if (info.positions)
                positionTable = new VMBuffer(info.positions, info.positionWords * 4, 0, 0);
        }
    }
    lineSourceText = sourceText;
    kind = flag == 1 ? CodeKind::Constructor : CodeKind::Ordinary;

    if (index >= 0) {
        next = g_code.listHead;
        if (g_code.listHead)
            g_code.listHead->m_previous = this;
        g_code.listHead = this;
        m_listed = true;
        ++g_code.listCount;
    }
}

CCode::~CCode()
{
    if (m_listed) {
        (m_previous ? m_previous->next : g_code.listHead) = next;
        if (next)
            next->m_previous = m_previous;
        --g_code.listCount;
    }
    constantValue.Release();
    delete bytecode;
    delete positionTable;
}

void* CCode::operator new(size_t size) { return MemAlloc(size); }
void CCode::operator delete(void* block) { MemFree(block); }

CCode* Code_ListHead() { return g_code.listHead; }
int32_t Code_ListCount() { return g_code.listCount; }

int32_t Code_AddCodeObject(int32_t codeIndex, int32_t flag)
{
    if (g_code.tableCount == g_code.tableCapacity) {
        int32_t capacity = (g_code.tableCapacity * 3 + 1) / 2;
        if (capacity == 0)
            capacity = g_code.build.Native() ? g_code.build.compiledEntryCount : g_code.build.bytecodeEntryCount;
        // Room for at least this entry, whatever the entry counts are.
        capacity = std::max(capacity, g_code.tableCount + 1);
        g_code.table = static_cast<CCode**>(MemResize(g_code.table, sizeof(CCode*) * static_cast<size_t>(capacity)));
        g_code.tableCapacity = capacity;
    }
    CCode* code = (g_code.build.HasCode() && codeIndex != -1) ? new CCode(codeIndex, flag) : nullptr;
    g_code.table[g_code.tableCount] = code;
    return g_code.tableCount++;
}

CCode* Code_GetCodeObject(int32_t tableIndex)
{
    return static_cast<uint32_t>(tableIndex) < static_cast<uint32_t>(g_code.tableCount) ? g_code.table[tableIndex] : nullptr;
}

int32_t Code_CodeObjectCount() { return g_code.tableCount; }

void Code_DeleteCodeObjects()
{
    for (int32_t i = 0; i < g_code.tableCount; ++i)
        delete g_code.table[i];
    MemFree(g_code.table);
    g_code.table = nullptr;
    g_code.tableCount = 0;
    g_code.tableCapacity = 0;
}

void Code_ResetState()
{
    Code_DeleteCodeObjects();
    g_code.build = CodeBuild{};
}

// Every kind of code runs the same whatever the flag says.
bool Code_Run(CInstance* self, CInstance* other, CCode* code, ScriptValue* result, int32_t)
{
    if (!g_RunnerOptions.newExecution)
        return true;
    VM_SetErrorPending(false);
    if (code == nullptr)
        return true;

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
