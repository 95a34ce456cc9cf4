#pragma once
// The reference chains of the VARI and FUNC chunks. A record names the first instruction that
// uses its variable or function; that instruction's operand word holds, until loading, the
// distance in bytes to the next instruction of the same name, for as many links as the record
// counts. Loading replaces each operand with the run-time id.
//
// Chains are followed only inside the CODE chunk: every link (instruction word and operand) is
// checked before anything is written, so a damaged chain is refused without changing the code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "script/bytecode/code_chunk.h"

enum class ReferenceChainKind {
    Variable,      // format 15 and later: distance in bits 0-27 (signed); bits 28-31 are kept
    OldVariable,   // before format 15: distance in bits 0-28 (signed); bits 28-31 are kept
    Function,      // the whole word is the distance, and becomes the id
};

// Appends the game-data offsets of the chain's operand words to `operands`. False, with the
// fault named, when a link does not lie inside the CODE chunk, the count cannot fit in it, or a
// link is not an instruction of a code entry that names a variable (push or pop of a variable) or
// a function (call), as the chain's kind says: nothing else of the code is ever rewritten.
bool Code_CollectReferenceChain(const WritableGameData& gameData, ChunkRange code, const CodeInstructionMap& map,
                                uint32_t firstReference, uint32_t referenceCount, ReferenceChainKind kind,
                                std::vector<size_t>& operands, std::string& fault);

// Writes the id into each operand word: a variable id into bits 0-27 (bits 28-31 kept), a
// function id as the whole word.
void Code_PatchReferenceChain(const WritableGameData& gameData, const std::vector<size_t>& operands,
                              ReferenceChainKind kind, int32_t id);

// A name that the loaders cannot resolve: `format` (with one %s for the name) is shown as an
// aborting error. A game started by another game that it returns to ("-exit") is asked to end and
// loading goes on; otherwise the process ends with exit code 1.
void Code_ReportUnresolvedName(const char* format, const char* name);
