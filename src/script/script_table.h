#pragma once
// The script table: one CScript per script slot of the game data's SCPT chunk, found by name and
// run by index. A script runs its compiled entry (native build) or its code object (bytecode).
#include <cstddef>
#include <cstdint>

#include "core/byte_span.h"
#include "core/pass_slot.h"
#include "core/value.h"

class CByteStream;
class CCode;
class CInstance;
struct CompiledEntry;

// The byte substitution seed of scripts' stored texts.
constexpr uint32_t kScriptTextSeed = 0x2F6A91C5u;

class CScript {
public:
    CScript() = default;
    virtual ~CScript();
    CScript(const CScript&) = delete;
    CScript& operator=(const CScript&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    // Fills the script from its (checked) record: its name, and its code index, or in a build
    // without code a copy of its source text. Drops any earlier text stream and code object.
    bool Load(const char* scriptName, int32_t recordCodeIndex, const char* recordSourceText);
    // Native build: finds the compiled entry of the code index (none for an index outside the
    // entry table, -1 included). Bytecode: makes the code object; false without a CODE chunk.
    bool Compile();
    CCode* GetCode() const { return code; }
    // The script's source text as a new memory-manager text: the text it holds, else the one
    // stored scrambled in its text stream, else "".
    char* GetText() const;
    // Takes over a stream holding one length-prefixed text scrambled with kScriptTextSeed.
    void SetTextStream(CByteStream* stream);

    CByteStream* textStream = nullptr;            // owned
    CCode* code = nullptr;                        // owned; bytecode builds
    const CompiledEntry* compiledEntry = nullptr; // native builds
    int32_t codeIndex = -1;
    char* sourceText = nullptr;                   // owned; builds without code
    const char* name = "";                        // inside the game data
};

// Reads the SCPT chunk whose payload lies at payloadOffset in the game data (offsets inside it
// count from the data's start). Every offset and count is checked first: a damaged chunk is
// reported on DebugConsole, leaves the table empty and answers false.
bool Script_Load(const ByteSpan& gameData, size_t payloadOffset, size_t payloadSize);
// Deletes every script with its name copy and frees the table: the table's reset.
void Script_DeleteAll();

// The table's slots (null where a slot is empty) of a pass (script/script_pass.h); read through
// Script_Get.
struct ScriptTableState {
    CScript** scripts = nullptr;
    char** names = nullptr;
    int32_t count = 0;
};
extern constinit PassSlot<ScriptTableState> ScriptTablePass;

int32_t Script_GetCount();
bool Script_Exists(int32_t index);
// Null for an index out of range or an empty slot. Inline: the interpreter's script calls take it
// on every call.
inline CScript* Script_Get(int32_t index)
{
    const ScriptTableState& table = ScriptTablePass.Get();
    return static_cast<uint32_t>(index) < static_cast<uint32_t>(table.count) ? table.scripts[index] : nullptr;
}
// The name, or "<undefined>" for an index out of range or an empty slot.
const char* Script_GetName(int32_t index);
// The highest index of a present script with exactly that name, or -1.
int32_t Script_Find(const char* name);

// Runs script `index` for self and other with argumentCount values (arguments may be null when
// there are none), writing its outcome into result. The argument values are consumed: released
// and left undefined. False, running nothing, for an index out of range or an empty slot.
bool Script_Run(int32_t index, CInstance* self, CInstance* other, int32_t argumentCount, ScriptValue* result,
                ScriptValue* arguments);

// The start-up step "scripts": compiles every script (the first failure is shown as an aborting
// error and answers false), runs the global initialisers of the given code indices with the
// global object as self and other, and in the object model runs each script that begins its
// bytecode block once, so that its functions are defined.
bool Script_Prepare(const int32_t* globalInitialisers, int32_t globalInitialiserCount, CInstance* globalObject);

class FunctionNameService;
// The registry's name lookups answered by the script table and the interpreter.
FunctionNameService& Script_FunctionNames();
