#pragma once
// The runner's side of the bytecode chunks: it finds the CODE, VARI and FUNC payloads in the game
// data, hands them to the bytecode loaders (which write into the private copy of the game data),
// reports a damaged chunk, and describes code entries and their debug information to code objects.
#include <cstddef>
#include <cstdint>

#include "core/byte_span.h"

struct BytecodeEntryInfo;
class BytecodeEntrySource;

// Registers the CODE and FUNC loaders.
void Bytecode_ConnectChunkLoaders();

// The code objects' entries in the runner: Bytecode_DescribeEntry.
BytecodeEntrySource& Bytecode_RunnerEntries();

// The header scan's reading of the VARI payload: the bytecode variables; false (a damaged chunk,
// already reported) fails the load that follows.
bool Bytecode_ScanVariables(const ByteSpan& data, size_t payloadOffset, size_t payloadSize);

// "VM Init": a game that carries bytecode runs it on the interpreter; any other game keeps its
// compiled code. Both reach the built-in "script_execute" (VM_Install: this runner is a native build).
void Bytecode_StartInterpreter();

// The code entry `index` of the header scan's CODE list with its debug side file's source text and
// position table. False for an index outside the list or an entry that does not lie in the chunk.
bool Bytecode_DescribeEntry(int32_t index, BytecodeEntryInfo& info);

// The text of entry `index` of the game data's string table, or null.
const char* Bytecode_ContainerString(uint32_t index);
