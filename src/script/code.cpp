#include "script/code.h"

#include <algorithm>

#include "core/memory_manager.h"
#include "core/runner_options.h"
#include "core/runtime_error.h"
#include "script/vm_buffer.h"

namespace {

CodeBuild g_build;

CCode* g_listHead = nullptr;
int32_t g_listCount = 0;

CCode** g_table = nullptr;
int32_t g_tableCount = 0;
int32_t g_tableCapacity = 0;

constexpr int32_t kProfileCategoryCode = 1;

void RunBytecode(CCode& code, CInstance* self, CInstance* other, ScriptValue* result, int32_t flag)
{
    if (!g_build.execute)
        return;
    const bool profiling = g_build.profilerRunning && g_build.profilerRunning();
    if (profiling && g_build.profilerBegin)
        g_build.profilerBegin(kProfileCategoryCode, code.index);
    g_build.execute(code, self, other, result, flag);
    if (profiling && g_build.profilerEnd)
        g_build.profilerEnd();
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

CodeBuild& Code_Build() { return g_build; }

CCode::CCode(int32_t codeIndex, int32_t flag) : index(codeIndex)
{
    if (g_build.Native()) {
        compiledEntry = g_build.EntryAt(codeIndex);
        name = compiledEntry ? compiledEntry->name : nullptr;
    } else if (codeIndex >= 0 && codeIndex < g_build.bytecodeEntryCount && g_build.describeBytecodeEntry) {
        BytecodeEntryInfo info;
        if (g_build.describeBytecodeEntry(codeIndex, info)) {
            bytecode = new VMBuffer(info.bytecode, info.length, info.localsCount, info.argumentCount);
            name = info.name;
            sourceText = info.sourceText;
            if (g_build.bytecodeFormat15) {
                bytecodeOffset = info.blockOffset;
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
        next = g_listHead;
        if (g_listHead)
            g_listHead->m_previous = this;
        g_listHead = this;
        m_listed = true;
        ++g_listCount;
    }
}

CCode::~CCode()
{
    if (m_listed) {
        (m_previous ? m_previous->next : g_listHead) = next;
        if (next)
            next->m_previous = m_previous;
        --g_listCount;
    }
    constantValue.Release();
    delete bytecode;
    delete positionTable;
}

void* CCode::operator new(size_t size) { return MemAlloc(size); }
void CCode::operator delete(void* block) { MemFree(block); }

CCode* Code_ListHead() { return g_listHead; }
int32_t Code_ListCount() { return g_listCount; }

int32_t Code_AddCodeObject(int32_t codeIndex, int32_t flag)
{
    if (g_tableCount == g_tableCapacity) {
        int32_t capacity = (g_tableCapacity * 3 + 1) / 2;
        if (capacity == 0)
            capacity = g_build.Native() ? g_build.compiledEntryCount : g_build.bytecodeEntryCount;
        // Room for at least this entry, whatever the entry counts are.
        capacity = std::max(capacity, g_tableCount + 1);
        g_table = static_cast<CCode**>(MemResize(g_table, sizeof(CCode*) * static_cast<size_t>(capacity)));
        g_tableCapacity = capacity;
    }
    CCode* code = (g_build.HasCode() && codeIndex != -1) ? new CCode(codeIndex, flag) : nullptr;
    g_table[g_tableCount] = code;
    return g_tableCount++;
}

CCode* Code_GetCodeObject(int32_t tableIndex)
{
    return static_cast<uint32_t>(tableIndex) < static_cast<uint32_t>(g_tableCount) ? g_table[tableIndex] : nullptr;
}

int32_t Code_CodeObjectCount() { return g_tableCount; }

void Code_DeleteCodeObjects()
{
    for (int32_t i = 0; i < g_tableCount; ++i)
        delete g_table[i];
    MemFree(g_table);
    g_table = nullptr;
    g_tableCount = 0;
    g_tableCapacity = 0;
}

bool Code_Run(CInstance* self, CInstance* other, CCode* code, ScriptValue* result, int32_t flag)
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
            RunBytecode(*code, self, other, result, flag);
    } else if (code->kind == CodeKind::Constant && result) {
        result->Assign(code->constantValue);
    }
    return true;
}

bool Code_RunChecked(CInstance* self, CInstance* other, CCode* code, ScriptValue* result, int32_t flag)
{
    return Code_Run(self, other, code, result, flag);
}
