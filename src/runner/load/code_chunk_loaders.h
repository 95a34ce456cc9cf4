#pragma once
// The runner's side of the bytecode chunks: it finds the CODE, VARI and FUNC payloads in the game
// data, hands them to the bytecode loaders (which write into the private copy of the game data),
// reports a damaged chunk, and describes code entries and their debug information to code objects.
#include <cstdint>

struct BytecodeEntryInfo;

// Registers the CODE and FUNC loaders, the VARI loader of the header scan, the code objects'
// entry description, the string table of the interpreter's string constants (the listing's too),
// the interpreter's start-up ("VM Init") and the running code's source line in error reports.
void Bytecode_ConnectChunkLoaders();

// The code entry `index` of the header scan's CODE list with its debug side file's source text and
// position table. False for an index outside the list or an entry that does not lie in the chunk.
bool Bytecode_DescribeEntry(int32_t index, BytecodeEntryInfo& info);

// The text of entry `index` of the game data's string table, or null.
const char* Bytecode_ContainerString(uint32_t index);
