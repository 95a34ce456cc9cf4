#pragma once
// The FUNC chunk: every function that the bytecode calls, with the chain of call instructions that
// name it, and (format 15 and later) the local-variable names of each code entry. Loading writes
// each function's id into every call of its chain (see code_chunk_references.h).
//
// Format 15 and later: a count F, F records of 12 bytes (name offset, reference count, first
// reference), then the local-variable name list. Before format 15: 12-byte records to the end of
// the chunk.
#include <string>

#include "script/bytecode/code_chunk.h"

// Loads the chunk. A damaged chunk (records beyond the chunk, a name outside the game data, a
// chain that leaves the CODE chunk, a local-variable list that does not fit) is refused whole:
// false, with the fault named, and no code is changed. An unresolved name is shown as
// "Error on load\nUnable to find function %s\n" and ends the process (see
// Code_ReportUnresolvedName); with "-exit" its calls hold -1.
bool FUNC_Load(WritableGameData gameData, ChunkRange functions, ChunkRange code, bool format15, std::string& fault);
