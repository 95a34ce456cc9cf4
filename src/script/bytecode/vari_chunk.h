#pragma once
// The VARI chunk: every variable that the bytecode names, with the chain of instructions that name
// it. Loading gives each variable its run-time id and writes the id into every instruction of its
// chain (see code_chunk_references.h).
//
// Format 15 and later: the global, instance and local variable counts (a stored instance count of
// 0 counts as 2), then 20-byte records to the end of the chunk: name offset, scope (the instance
// code), slot (-6: a built-in variable), reference count, first reference. Before format 15:
// 12-byte records of name offset, reference count and first reference.
#include <cstdint>
#include <string>

#include "script/bytecode/code_chunk.h"

struct VariableCounts {
    int32_t globals = 0;
    int32_t instances = 0;
    int32_t locals = 0;   // the size of a code run's locals object
};

// Loads the chunk. A damaged chunk (a record or name outside the game data, a chain that leaves
// the CODE chunk, a variable count above the number of records) is refused whole: false, with the
// fault named, and no code is changed. An
// unresolved name is shown as "Error on load\nUnable to find variable %s\n" and ends the process
// (see Code_ReportUnresolvedName).
bool VARI_Load(WritableGameData gameData, ChunkRange variables, ChunkRange code, bool format15, std::string& fault);

// The counts of the last format-15 chunk loaded (all 0 before; the interpreter's state reset puts
// them back).
const VariableCounts& VARI_Counts();
