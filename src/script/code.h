#pragma once
// Code objects: every piece of game code (a script, an event, a room's or an instance's creation
// code, a global initialiser) is a CCode. In a native build it names a compiled entry of the game
// (a plain C++ function) by its code index; in a build that carries bytecode it holds the bytecode
// of one code entry and runs on the interpreter. Code_Run runs either kind.
#include <cstddef>
#include <cstdint>

#include "core/pass_slot.h"
#include "core/value.h"

class CCode;
class CInstance;
class VMBuffer;
struct VMDecodedInstruction;

// Compiled entries of the game. An event (or creation code, or global initialiser) takes the
// instance and the other instance; a script also takes its result and its argument values.
using CompiledEventFunction = void (*)(CInstance* self, CInstance* other);
using CompiledScriptFunction = void (*)(CInstance* self, CInstance* other, ScriptValue& result,
                                        int32_t argumentCount, ScriptValue** arguments);

// One row of the compiled game's entry table, indexed by code index. Exactly one function is set.
struct CompiledEntry {
    const char* name;
    CompiledEventFunction event;
    CompiledScriptFunction script;
};

// How this run's code is built, fixed while the game data loads. The layers that own each part
// (the link with the compiled game, the bytecode loader, the interpreter) fill it. A code object's
// bytecode entry comes from BytecodeEntries().
struct CodeBuild {
    // Native build: the compiled game's entry table.
    const CompiledEntry* compiledEntries = nullptr;
    int32_t compiledEntryCount = 0;

    // Bytecode: the CODE chunk's entries.
    bool bytecodePresent = false;
    int32_t bytecodeEntryCount = 0;
    bool bytecodeFormat15 = false;   // bytecode version 15 or later: shared blocks, counts in the entry

    // Set in a bytecode build of the runner while the interpreter runs the game: "script_execute"
    // is then the interpreter's own (VM_Install).
    bool scriptExecuteByInterpreter = false;

    bool Native() const { return compiledEntries != nullptr; }
    // Script texts are kept only when there is neither bytecode nor compiled code.
    bool HasCode() const { return Native() || bytecodePresent; }
    // The compiled entry of a code index, or null for an index outside the table.
    const CompiledEntry* EntryAt(int32_t index) const
    {
        return Native() && index >= 0 && index < compiledEntryCount ? &compiledEntries[index] : nullptr;
    }
};
// The code objects' state of a pass (script/script_pass.h): the build of this run, the list of code
// objects that have a code index, and the code-object table of rooms' and instances' creation code.
struct CodeState {
    CodeBuild build;
    CCode* listHead = nullptr;
    int32_t listCount = 0;
    CCode** table = nullptr;   // memory-manager block; the code objects are owned
    int32_t tableCount = 0;
    int32_t tableCapacity = 0;
};
extern constinit PassSlot<CodeState> CodePass;

CodeBuild& Code_Build();

namespace CodeKind {
constexpr int32_t None = 0;          // 0 or less runs nothing
constexpr int32_t Ordinary = 1;
constexpr int32_t Constructor = 2;   // made with the constructor's flag
constexpr int32_t Constant = 3;      // stands for its constant value
}  // namespace CodeKind

class CCode {
public:
    // Reads the entry of codeIndex from the build; a code index of 0 or more also joins the list
    // of code objects. flag 1 makes a constructor's code.
    CCode(int32_t codeIndex, int32_t flag);
    virtual ~CCode();
    CCode(const CCode&) = delete;
    CCode& operator=(const CCode&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    CCode* next = nullptr;   // the list of code objects, newest first
    int32_t kind = CodeKind::Ordinary;
    bool valid = true;
    const char* sourceText = "";
    ScriptValue constantValue = ScriptValue::MakeReal(0.0);   // a kind-3 object's value; released with it
    VMBuffer* bytecode = nullptr;        // owned
    VMBuffer* positionTable = nullptr;   // owned
    const char* lineSourceText = "";     // the text the source-line lookup reads
    const char* name = nullptr;
    int32_t index = -1;
    const CompiledEntry* compiledEntry = nullptr;
    int32_t bytecodeOffset = 0;
    int32_t localsCount = 0;
    int32_t argumentCount = 0;

private:
    CCode* m_previous = nullptr;
    bool m_listed = false;
};

// The list of code objects that have a code index (the debugger walks it).
CCode* Code_ListHead();
int32_t Code_ListCount();

// The code-object table of rooms' and instances' creation code, addressed by table index.
// Appends a new CCode (or null when the build has no code or the index is -1) and answers its
// table index.
int32_t Code_AddCodeObject(int32_t codeIndex, int32_t flag);
// Null for an index outside the table.
CCode* Code_GetCodeObject(int32_t tableIndex);
int32_t Code_CodeObjectCount();
// Deletes every code object of the table and frees it.
void Code_DeleteCodeObjects();

// Runs a code object: nothing with "-oldexec" or for a null object or kind 0; a compiled entry is
// called; bytecode runs on the interpreter, as one profiler section of the code index while the
// profiler records; a kind-3 object copies its constant into result. Clears the error-pending flag
// first. Always true.
bool Code_Run(CInstance* self, CInstance* other, CCode* code, ScriptValue* result, int32_t flag);
// Code_Run for event code, room creation code and global initialisers.
bool Code_RunChecked(CInstance* self, CInstance* other, CCode* code, ScriptValue* result, int32_t flag);
