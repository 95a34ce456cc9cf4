#pragma once
// The global object, which holds one slot per global variable of the game, its reads and writes by
// variable id, and the global-declaration flags that saved games carry.
#include <cstdint>

#include "core/current_builtin.h"
#include "core/access_result.h"
#include "core/value.h"

class SaveRecordReader;
class SaveRecordWriter;
class QMObjectBase;

// The global object, or null before the game data made it.
QMObjectBase* GlobalVar_Object();
// Makes the global object with `slotCount` dense slots, all unset, unless one exists already.
QMObjectBase* GlobalVar_CreateObject(int32_t slotCount);
// Frees the global object and clears its pointer.
void GlobalVar_FreeObject();

// The object model's scope chain: the innermost scope object, whose next-scope links
// (QMObjectBase::m_nextScope) lead outwards. Making the global object makes it the head, with its
// link cleared; freeing it empties the chain.
QMObjectBase* ScopeChain_Head();
void ScopeChain_SetHead(QMObjectBase* scope);

// out := global variable id (100000 + slot), or its element at packedIndex. False when the slot or
// element could not be read.
AccessResult GlobalVar_Get(int32_t id, int32_t packedIndex, ScriptValue* out);
// Writes the global variable (or its element). The slot keeps its flags word; a slot that was unset
// gets the flags enumerable, configurable and writable.
AccessResult GlobalVar_Set(int32_t id, int32_t packedIndex, const ScriptValue* value);
// The object-model read of a name that no variable holds: when the name is a built-in function's,
// out := a new function object that calls it, true; else false and out unchanged.
bool GlobalVar_FunctionObjectOfName(const char* name, ScriptValue* out);

// The global-declaration flags: a set flag makes the interpreter read an unprefixed id as a global.
constexpr int32_t kGlobalDeclaredFlagCount = 10000;
// False for ids below 100000 or past the flags.
bool GlobalVar_IsDeclared(int32_t id);
// kGlobalDeclaredFlagCount flags, all clear.
void GlobalVar_ResetDeclared();
int32_t GlobalVar_DeclaredCount();
// Frees the flags (count 0).
void GlobalVar_FreeDeclared();
// No global object and no flags: the state at process start.
void GlobalVar_ResetState();

// The globals' stretch of a saved game (record items, core/save_record.h), every number an s32: the global slot count N,
// N values in the value layout (value_serialise.h), the flag count M, M flags as 0 or 1.
void GlobalVar_SaveToBuffer(SaveRecordWriter& out);
// Reads that stretch back. A global count other than the running game's is the runtime error
// "Save game format has changed" and nothing is read. A stretch cut short, or with counts that the
// remaining bytes cannot hold, is refused before anything changes: false, with the stream back
// where the stretch began.
bool GlobalVar_LoadFromBuffer(SaveRecordReader& in);
