/*
 * Turns the SCPT chunk into an owned table of scripts, readies them and runs them by index.
 * Script_Load checks the whole chunk into temporary records before it allocates a slot;
 * Script_Prepare then gives each script its compiled entry or code object and runs the start-up
 * code; Script_Run needs that step done, since a script with neither runs nothing. Loading asks
 * Code_Build whether a record holds a code index or source text, so the code build must be settled
 * first. The table lives in the pass's slot, and replacing or deleting code raises the process's
 * code generation.
 */
#include "script/script_table.h"

#include <alloca.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/builtin_registry.h"
#include "core/byte_stream.h"
#include "core/console.h"
#include "core/current_arguments.h"
#include "core/error_report.h"
#include "core/memory_manager.h"
#include "core/core_settings.h"
#include "script/code.h"
#include "script/runtime_strings.h"
#include "script/script_process.h"
#include "script/vm_buffer.h"

namespace {

// The script table's state: one slot per script of the chunk (null for an empty slot) and a copy
// of each script's name; both arrays and what they hold are owned.
ScriptTableState& Table() { return ScriptTablePass.Get(); }

// One slot of the chunk, after every offset in it was checked.
struct ScriptRecord {
    bool present = false;
    const char* name = nullptr;
    int32_t codeIndex = -1;
    const char* sourceText = nullptr;
};

// Returns false so that a failed check reports and leaves in one statement; slot -1 marks damage
// found before any slot is read.
bool Damaged(const char* what, int32_t slot)
{
    DebugConsole.Output("SCPT chunk damaged: %s (script slot %d)\n", what, slot);
    return false;
}

// The count and the offset table are read through payload, but records and texts through data,
// because their offsets count from the data's start. On failure records may be partly filled, and
// the caller drops them.
bool ReadRecords(const ByteSpan& data, size_t payloadOffset, size_t payloadSize, std::vector<ScriptRecord>& records)
{
    if (!data.Contains(payloadOffset, payloadSize))
        return Damaged("payload outside the game data", -1);
    const ByteSpan payload = {data.data + payloadOffset, payloadSize};
    uint32_t slots = 0;
    if (!payload.ReadU32(0, slots))
        return Damaged("no script count", -1);
    // Dividing avoids the overflow that multiplying slots by 4 could cause: a 20-byte payload
    // allows (20 - 4) / 4 = 4 slots. The count was read, so size is at least 4 and the subtraction
    // cannot wrap. This also bounds the resize below.
    if (slots > (payload.size - 4) / 4)
        return Damaged("script count beyond the chunk", -1);

    const bool keepsSourceText = !Code_Build().HasCode();
    records.resize(slots);
    for (uint32_t i = 0; i < slots; ++i) {
        const int32_t slot = static_cast<int32_t>(i);
        uint32_t recordOffset = 0;
        // Needs no check of its own: the last offset ends at 4 + 4 * slots, which the count check
        // kept within the payload.
        payload.ReadU32(4 + 4 * size_t(i), recordOffset);
        // Offset 0 marks an empty slot; its record stays not present, so later scripts keep their
        // indices.
        if (recordOffset == 0)
            continue;
        uint32_t nameOffset = 0;
        int32_t field = 0;
        // Widened before adding 4, so an offset near the 32-bit limit cannot wrap round to the
        // data's start.
        if (!data.ReadU32(recordOffset, nameOffset) || !data.ReadI32(size_t(recordOffset) + 4, field))
            return Damaged("record outside the game data", slot);
        ScriptRecord& record = records[i];
        record.name = nameOffset != 0 ? data.TextAt(nameOffset) : nullptr;
        if (record.name == nullptr)
            return Damaged("name outside the game data", slot);
        // The record's second word has two meanings: a text offset in a build without code,
        // otherwise a code index.
        if (keepsSourceText) {
            record.sourceText = field != 0 ? data.TextAt(static_cast<uint32_t>(field)) : nullptr;
            if (record.sourceText == nullptr)
                return Damaged("source text outside the game data", slot);
        } else {
            record.codeIndex = field;
        }
        record.present = true;
    }
    return true;
}

// The interpreter's view of the running script's arguments, put back on every way out.
class ScriptArgumentsScope {
public:
    // Saves the arguments by value, so when one script runs another, the outer one sees its own
    // again once the inner one returns.
    ScriptArgumentsScope() : m_saved(RunningCall_Get().arguments) {}
    ~ScriptArgumentsScope() { RunningCall_Get().arguments = m_saved; }
    ScriptArgumentsScope(const ScriptArgumentsScope&) = delete;
    ScriptArgumentsScope& operator=(const ScriptArgumentsScope&) = delete;

private:
    CurrentScriptArguments m_saved;
};

void ConsumeArguments(ScriptValue* arguments, int32_t argumentCount)
{
    if (arguments == nullptr)
        return;
    for (int32_t i = 0; i < argumentCount; ++i)
        arguments[i].SetUndefined();
}

// A script entry gets pointers to the caller's own values, not copies; an event entry takes no
// arguments and leaves result untouched.
void RunCompiledScript(const CompiledEntry& entry, CInstance* self, CInstance* other, ScriptValue& result,
                       int32_t argumentCount, ScriptValue* arguments)
{
    if (entry.script) {
        const int32_t count = arguments ? argumentCount : 0;
        // The pointer array lives on this function's stack frame, so it is valid only until the
        // entry returns.
        auto** pointers = static_cast<ScriptValue**>(alloca(sizeof(ScriptValue*) * static_cast<size_t>(count)));
        for (int32_t i = 0; i < count; ++i)
            pointers[i] = &arguments[i];
        entry.script(self, other, result, count, pointers);
    } else if (entry.event) {
        entry.event(self, other);
    }
}

}  // namespace

// ---- CScript ----

CScript::~CScript()
{
    CByteStream_Delete(textStream);
    delete code;
    MemFree(sourceText);
}

void* CScript::operator new(size_t size) { return MemAlloc(size); }
void CScript::operator delete(void* block) { MemFree(block); }

bool CScript::Load(const char* scriptName, int32_t recordCodeIndex, const char* recordSourceText)
{
    // Call sites may remember the code object deleted below; the raised generation makes them look
    // again.
    Script_NoteCodeChange();
    name = scriptName ? scriptName : "";
    CByteStream_Delete(textStream);
    textStream = nullptr;
    delete code;
    code = nullptr;
    compiledEntry = nullptr;
    MemFree(sourceText);
    sourceText = nullptr;
    // Stays -1 in a build without code. Compile must run after Load, since both the entry and the
    // code object were dropped here.
    codeIndex = -1;
    if (Code_Build().HasCode())
        codeIndex = recordCodeIndex;
    else
        sourceText = String_Duplicate(recordSourceText);
    return true;
}

bool CScript::Compile()
{
    const CodeBuild& build = Code_Build();
    if (build.Native()) {
        // May be null for an index without an entry; the script still counts as compiled, and
        // running it does nothing.
        compiledEntry = build.EntryAt(codeIndex);
        return true;
    }
    if (!build.bytecodePresent)
        return false;
    Script_NoteCodeChange();
    delete code;
    code = new CCode(codeIndex, 0);
    return true;
}

char* CScript::GetText() const
{
    if (sourceText)
        return String_Duplicate(sourceText);
    if (textStream == nullptr || textStream->GetSize() == 0)
        return String_Duplicate("");
    // Unscrambling changes bytes in place, so it works on a copy and the stored stream stays
    // scrambled for the next call.
    CByteStream copy;
    copy.Write(textStream->GetBuffer(), textStream->GetSize());
    CByteStream_Unscramble(&copy, kScriptTextSeed, 0, 0);
    copy.SetPosition(0);
    char* text = copy.ReadString();
    return text ? text : String_Duplicate("");
}

void CScript::SetTextStream(CByteStream* stream)
{
    // Without this test, setting the same stream again would delete it and keep a dangling
    // pointer.
    if (stream == textStream)
        return;
    CByteStream_Delete(textStream);
    textStream = stream;
}

// ---- the table ----

bool Script_Load(const ByteSpan& gameData, size_t payloadOffset, size_t payloadSize)
{
    // The old table goes before the new chunk is checked, so a damaged chunk leaves no scripts
    // from the earlier one.
    Script_DeleteAll();

    std::vector<ScriptRecord> records;
    if (!ReadRecords(gameData, payloadOffset, payloadSize, records))
        return false;

    const size_t slots = records.size();
    if (slots == 0)
        return true;
    // Cleared memory makes each slot null until it is filled, which is how empty slots are
    // recognised later.
    Table().scripts = static_cast<CScript**>(MemAllocClear(sizeof(CScript*) * slots));
    Table().names = static_cast<char**>(MemAllocClear(sizeof(char*) * slots));
    Table().count = static_cast<int32_t>(slots);
    for (size_t i = 0; i < slots; ++i) {
        const ScriptRecord& record = records[i];
        if (!record.present)
            continue;
        CScript* script = new CScript();
        script->Load(record.name, record.codeIndex, record.sourceText);
        Table().scripts[i] = script;
        Table().names[i] = String_Duplicate(record.name);
    }
    return true;
}

void Script_DeleteAll()
{
    Script_NoteCodeChange();
    for (int32_t i = 0; i < Table().count; ++i) {
        delete Table().scripts[i];
        MemFree(Table().names[i]);
    }
    MemFree(Table().scripts);
    MemFree(Table().names);
    // Back to null arrays and count 0, so a second call finds nothing to delete.
    Table() = ScriptTableState{};
}

int32_t Script_GetCount() { return Table().count; }

bool Script_Exists(int32_t index) { return Script_Get(index) != nullptr; }

const char* Script_GetName(int32_t index)
{
    return Script_Get(index) != nullptr && Table().names[index] != nullptr ? Table().names[index] : "<undefined>";
}

int32_t Script_Find(const char* name)
{
    if (name == nullptr)
        return -1;
    // Searching downwards lets the later duplicate win: with the same name in slots 2 and 5, the
    // answer is 5.
    for (int32_t i = Table().count - 1; i >= 0; --i)
        if (Table().scripts[i] != nullptr && Table().names[i] != nullptr && std::strcmp(Table().names[i], name) == 0)
            return i;
    return -1;
}

bool Script_Run(int32_t index, CInstance* self, CInstance* other, int32_t argumentCount, ScriptValue* result,
                ScriptValue* arguments)
{
    // Declared first, so its destructor restores the caller's arguments on the early return as
    // well.
    ScriptArgumentsScope savedArguments;
    if (argumentCount < 0)
        argumentCount = 0;
    CScript* script = Script_Get(index);
    if (script == nullptr) {
        ConsumeArguments(arguments, argumentCount);
        return false;
    }
    CCode* code = script->code;
    // True for a code object with a compiled entry or with empty bytecode. The call still
    // succeeds, but result keeps what the caller put there, so callers should initialise it, as
    // Script_Prepare does.
    const bool nothingToRun = code && (code->compiledEntry || (code->bytecode && code->bytecode->size == 0));
    if (!nothingToRun) {
        RunningCall_Get().arguments = {arguments, arguments ? argumentCount : 0};
        // Catches the outcome when the caller passes no result, and is released after the run so
        // that nothing it holds leaks.
        ScriptValue scratch = ScriptValue::MakeUndefined();
        ScriptValue& outcome = result ? *result : scratch;
        if (code)
            Code_Run(self, other, code, &outcome, self != nullptr ? 1 : 0);
        else if (script->compiledEntry)
            RunCompiledScript(*script->compiledEntry, self, other, outcome, argumentCount, arguments);
        scratch.Release();
    }
    ConsumeArguments(arguments, argumentCount);
    return true;
}

// All scripts are compiled before any code runs, because an initialiser may call a script in any
// slot. The first failure stops everything, with no initialiser run.
bool Script_Prepare(const int32_t* globalInitialisers, int32_t globalInitialiserCount, CInstance* globalObject)
{
    for (int32_t i = 0; i < Table().count; ++i) {
        CScript* script = Table().scripts[i];
        if (script == nullptr || script->Compile())
            continue;
        char message[1024];
        // The pending error text of a failed compilation: caught errors keep none.
        std::snprintf(message, sizeof message, "COMPILATION ERROR in Script: %s\n%s", Script_GetName(i), "");
        Error_Show(message, true);
        return false;
    }

    for (int32_t i = 0; globalInitialisers && i < globalInitialiserCount; ++i) {
        // This temporary code object lasts for one run only; its result is released unread.
        CCode initialiser(globalInitialisers[i], 0);
        ScriptValue result = ScriptValue::MakeUndefined();
        Code_RunChecked(globalObject, globalObject, &initialiser, &result, 0);
        result.Release();
    }

    if (CoreSettings_Get().objectModelMode) {
        for (int32_t i = 0; i < Table().count; ++i) {
            // Of two scripts sharing a block at offsets 0 and 48, only the first runs here.
            CScript* script = Table().scripts[i];
            // A native build has no code objects: its scripts define nothing at start-up.
            if (script == nullptr || script->code == nullptr || script->code->bytecode == nullptr ||
                script->code->bytecodeOffset != 0)
                continue;
            ScriptValue result = ScriptValue::MakeUndefined();
            Script_Run(i, globalObject, globalObject, 0, &result, nullptr);
            result.Release();
        }
    }
    return true;
}

namespace {
// The game's scripts and the interpreter's "script_execute"; there are no extensions.
class ScriptFunctionNames final : public NullFunctionNames {
public:
    int32_t ScriptFind(const char* name) override { return Script_Find(name); }
    bool ScriptExecuteByInterpreter() override { return Code_Build().scriptExecuteByInterpreter; }
};
}  // namespace

FunctionNameService& Script_FunctionNames()
{
    // Built on the first call and shared by all later ones, so the returned reference stays valid
    // between passes.
    static ScriptFunctionNames names;
    return names;
}
