#pragma once
// The CODE chunk: the code entries of a bytecode game, read and made runnable in place inside the
// game data. Old bytecode (before format 15) is renumbered to the current opcodes once; later
// formats are used as they are.
//
// Code entry, format 15 and later: name offset, length in bytes, locals count (16 bits), argument
// count (16 bits), the signed distance from offset 12 to the start of the entry's bytecode block,
// and the entry's offset within that block (entries of functions declared inside a script share
// their script's block). Before format 15: name offset, length, then the bytecode itself.
//
// Every entry and its bytecode are checked to lie inside the CODE chunk, and every entry's code is
// verified (code_verifier.h) before anything is written; a damaged chunk is refused whole, with the
// fault named.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/byte_span.h"
#include "script/bytecode_entry_service.h"

// The game data as the loaders write into it.
struct WritableGameData {
    uint8_t* data = nullptr;
    size_t size = 0;

    ByteSpan Span() const { return ByteSpan{data, size}; }
};

// A chunk's payload: [begin, end) as offsets from the start of the game data.
struct ChunkRange {
    size_t begin = 0;
    size_t end = 0;

    // True when n bytes from `at` lie inside the range (overflow-safe).
    bool Contains(size_t at, size_t n) const { return at >= begin && at <= end && n <= end - at; }
    size_t Size() const { return end - begin; }
};

// Renumbers old bytecode (before format 15) and checks every entry. False, writing nothing, with
// the fault in `fault` when the chunk is damaged.
bool Code_FixupBytecode(WritableGameData gameData, ChunkRange code, bool format15, std::string& fault);

// The instruction starts of every code entry, as offsets of the game data: the only words a
// reference chain may name. Entries that do not lie inside the chunk add nothing.
class CodeInstructionMap {
public:
    CodeInstructionMap(const WritableGameData& gameData, ChunkRange code, bool format15);
    // The opcode (renumbered for old bytecode) of the instruction that starts at `offset`, when one
    // with an operand does; -1 otherwise.
    int32_t OpcodeWithOperandAt(size_t offset) const;
    // The instruction word at `offset` (renumbered for old bytecode); only for offsets that start one.
    uint32_t WordAt(size_t offset) const;

private:
    WritableGameData m_data;
    ChunkRange m_code;
    bool m_format15;
    std::vector<bool> m_starts;   // per word of the chunk
};

// Steps through the instructions from the start by the operand-size rule; answers the byte count
// reached (the length itself for well-formed code, more when the last instruction runs past it).
// Changes nothing.
int32_t Code_WalkInstructions(const uint8_t* bytecode, int32_t length);

// The entry at entryOffset of the CODE chunk, as a code object takes it. False for an entry whose
// header or bytecode does not lie inside the chunk, whose length is not whole words or whose block
// offset lies outside its code. The debug side file's parts of `info` are left alone.
bool Code_ReadEntry(WritableGameData gameData, ChunkRange code, uint32_t entryOffset, bool format15,
                    BytecodeEntryInfo& info);
