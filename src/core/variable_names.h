#pragma once
// The variable-name registry: names to variable ids and back. A built-in variable's name gets its
// row index in the built-in variable table; any other name gets 100000 + its position in the name
// list, which only grows. Bytecode games also name their global, instance and local slots per scope
// (VARI and FUNC chunks) so that errors, listings and the object model can show and find names.
// Script objects find their slots, and saved variable lists their names, through it.
// All comparisons are exact and case-sensitive. A name's slot is found through an index of the
// table by name hash (longer tables); the name list is searched in order.
#include <cstddef>
#include <cstdint>

#include "core/crc_hash.h"

class QMObjectBase;

// Scope numbers (the instance-type codes of the instruction set).
constexpr int32_t kScopeSelf = -1;
constexpr int32_t kScopeGlobal = -5;
constexpr int32_t kScopeBuiltin = -6;
constexpr int32_t kScopeLocal = -7;
constexpr int32_t kScopeStacktop = -9;
constexpr int32_t kScopeArgument = -11;
constexpr int32_t kScopeStatic = -12;

constexpr int32_t kGameVariableIdBase = 100000;

// Every table freed and the name list empty again, the format version 0: the registry at process
// start. The name list lives across the passes of the restart loop (a restart keeps it and appends
// to it), so the process frees it after its last pass.
void VariableNames_Free();

// The built-in variable's row index for its name, else Code_Variable_InternName.
int32_t Code_Variable_Intern(const char* name);
// 100000 + the name's position in the name list, appending a copy of a new name.
int32_t Code_Variable_InternName(const char* name);
// 100000 + the name's position, or -1 when it is not in the list (nothing is added).
int32_t Code_Variable_FindName(const char* name);
int32_t Code_Variable_NameCount();

// The GEN8 format version: from 15 on, ids are named through the per-scope tables.
void Code_Variable_SetFormatVersion(int32_t version);

// Replaces the global and instance name tables with tables of that many unnamed slots.
void Code_Variable_InitNames(int32_t globalCount, int32_t instanceCount);
// Frees the global, instance and local name tables that the bytecode chunks filled (the end of a
// pass) and puts the format version back to 0, so that the name list, which stays, names ids until
// the next game's header sets the version again. Kept, they would name the variables of a next game
// that carries no VARI or FUNC chunk with this game's names.
void Code_Variable_FreeNameTables();
// Records the name of a slot of a scope: scope -6 answers the built-in variable's row index (or -1);
// -5 and -1 name the slot in the global or instance table (a slot outside the table is not
// recorded) and answer 100000 + slot; any other scope records nothing and answers 100000 + slot.
int32_t Code_Variable_SetName(const char* name, int32_t scope, int32_t slot);
// Builds the local name tables from the FUNC chunk's local-variable list at `listOffset` of the
// container: a count of code entries, then for each a local count, the entry's name, and per local
// a skipped word and the local's name (names as offsets from the container's start, 0 none). A list
// or a name that does not lie inside the container is refused (false, the old tables kept).
bool Code_Variable_LoadLocalNames(const uint8_t* container, size_t containerSize, size_t listOffset);

// The first slot of the global or instance table with that name, or -1.
int32_t Code_Variable_GlobalSlotOf(const char* name);
int32_t Code_Variable_InstanceSlotOf(const char* name);
// The global table for the global object outside the object model, the instance table otherwise.
int32_t Code_Variable_LookupSlot(const QMObjectBase& object, const char* name);
// The same for a name whose hash is known.
int32_t Code_Variable_LookupSlot(const QMObjectBase& object, const HashedName& name);

// The id by which a variable of `holder` named at run time is reached (the variable built-ins): a
// built-in variable's row index; in a game whose VARI chunk numbered the slots of each scope apart
// (format 15 and later), 100000 + the first slot with that name of the holder's scope (the global
// table for the global object, in the object model too, else the instance table), or -1 when no
// variable of that scope has the name; in any other game Code_Variable_Intern.
int32_t Code_Variable_IdOfNameOn(const QMObjectBase& holder, const char* name);
// The id of an instance variable named at run time, making one for a new name: a built-in
// variable's row index; with per-scope tables, 100000 + the first instance slot with that name, a
// name no instance slot has taking a new slot after all of them (so no slot the code was given
// moves); in any other game Code_Variable_InternName. -1 for no name.
int32_t Code_Variable_InternInstanceName(const char* name);

// Ids below 100000 name the built-in variable (BuiltinVariable_NameOf); others Code_Variable_NameOfId.
const char* Code_Variable_NameOf(const char* codeName, int32_t scope, int32_t id);
// The name of a game-variable id in a scope, "<unknown variable>" when it has none.
const char* Code_Variable_NameOfId(const char* codeName, int32_t scope, int32_t id);
// The same names with their CRC_HashString hashes (kept with the tables: nothing is hashed again).
HashedName Code_Variable_HashedNameOf(const char* codeName, int32_t scope, int32_t id);
HashedName Code_Variable_HashedNameOfId(const char* codeName, int32_t scope, int32_t id);
