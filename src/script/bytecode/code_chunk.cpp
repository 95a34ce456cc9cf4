/*
 * Checks the entries of a CODE chunk, renumbers old bytecode in place and records where
 * instructions start. LocateEntry is the common bounds check that the loader, Code_ReadEntry and
 * CodeInstructionMap run before they touch an entry's bytecode. Code_FixupBytecode works in two
 * passes, first checking every entry and only then writing. CodeInstructionMap renumbers old words
 * as it reads them, so with old formats it expects data that Code_FixupBytecode has not yet
 * rewritten.
 */
#include "script/bytecode/code_chunk.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "script/bytecode/code_verifier.h"
#include "script/bytecode/opcodes.h"

namespace {

constexpr size_t kEntryHeaderSize15 = 20;
constexpr size_t kEntryHeaderSizeOld = 8;

uint16_t LoadHalf(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Where an entry's instructions lie, once its header was checked.
struct EntryCode {
    size_t codeStart = 0;   // game-data offset of the code (the block start with format 15)
    uint32_t length = 0;
    uint32_t firstInstruction = 0;   // the entry's offset within its block
};

// The checks shared by the loader and the code objects: header, bytecode and block offset inside
// the chunk; "" when the entry is sound, else what is wrong.
const char* LocateEntry(const WritableGameData& gameData, const ChunkRange& code, uint32_t entryOffset, bool format15,
                        EntryCode& out)
{
    const size_t headerSize = format15 ? kEntryHeaderSize15 : kEntryHeaderSizeOld;
    // Contains only compares with the range, so the range's own end must also be tested against
    // the size of the game data.
    if (!code.Contains(entryOffset, headerSize) || code.end > gameData.size)
        return "its record lies outside the CODE chunk";
    const uint8_t* entry = gameData.data + entryOffset;
    out.length = VM_LoadWord(entry + 4);
    // The length is later cast to int32_t, where anything above INT32_MAX would turn negative.
    if (out.length % 4 != 0 || out.length > INT32_MAX)
        return "its length is not a whole number of words";
    if (format15) {
        // Computed in 64 bits so that a negative distance cannot wrap. An entry at 1000 with
        // distance -212 has its block at 1000 + 12 - 212 = 800.
        const int64_t blockStart = int64_t(entryOffset) + 12 + static_cast<int32_t>(VM_LoadWord(entry + 12));
        if (blockStart < int64_t(code.begin) || !code.Contains(size_t(blockStart), out.length))
            return "its bytecode lies outside the CODE chunk";
        const int32_t blockOffset = static_cast<int32_t>(VM_LoadWord(entry + 16));
        // An offset equal to the length is accepted: such an entry has no instructions of its own.
        if (blockOffset < 0 || uint32_t(blockOffset) > out.length)
            return "its offset within its block lies outside its code";
        out.codeStart = size_t(blockStart);
        out.firstInstruction = uint32_t(blockOffset);
    } else {
        if (!code.Contains(size_t(entryOffset) + kEntryHeaderSizeOld, out.length))
            return "its bytecode lies outside the CODE chunk";
        out.codeStart = size_t(entryOffset) + kEntryHeaderSizeOld;
    }
    return "";
}

// Steps by instruction size so that operands, which are data, are never renumbered. The length
// must already be verified, since nothing here stops a read beyond it.
void RenumberOldEntry(uint8_t* bytes, uint32_t length)
{
    uint32_t pc = 0;
    while (pc < length) {
        const uint32_t word = VM_LoadWord(bytes + pc);
        VM_StoreWord(bytes + pc, VM_RenumberOldWord(word));
        // The size comes from the old word: renumbering keeps bits 16-19 and 30 anyway.
        pc += VM_InstructionSize(word);
    }
}

// Sorts its own copy by start, so comparing each entry with the end of the one before finds any
// overlap. Code at 100 to 120 and at 116 to 140 fails because 116 < 120; a second start of exactly
// 120 passes.
bool Disjoint(std::vector<EntryCode> entries)
{
    std::sort(entries.begin(), entries.end(),
              [](const EntryCode& a, const EntryCode& b) { return a.codeStart < b.codeStart; });
    size_t coveredTo = 0;
    for (const EntryCode& entry : entries) {
        // An empty entry covers no bytes and may lie anywhere, even inside another entry's code.
        if (entry.length == 0)
            continue;
        if (entry.codeStart < coveredTo)
            return false;
        coveredTo = entry.codeStart + entry.length;
    }
    return true;
}

std::string EntryFault(uint32_t index, const char* what)
{
    char text[160];
    std::snprintf(text, sizeof text, "code entry %u: %s", index, what);
    return text;
}

}  // namespace

int32_t Code_WalkInstructions(const uint8_t* bytecode, int32_t length)
{
    int32_t pc = 0;
    while (pc < length) {
        // Too few bytes for a word: the answer exceeds the length without reading them. With
        // length 10 and two 4-byte instructions, pc is 8 and the answer is 12.
        if (length - pc < 4)
            return pc + 4;
        pc += static_cast<int32_t>(VM_InstructionSize(VM_LoadWord(bytecode + pc)));
    }
    return pc;
}

bool Code_ReadEntry(WritableGameData gameData, ChunkRange code, uint32_t entryOffset, bool format15,
                    BytecodeEntryInfo& info)
{
    EntryCode entry;
    if (*LocateEntry(gameData, code, entryOffset, format15, entry) != '\0')
        return false;
    const uint8_t* record = gameData.data + entryOffset;
    const uint32_t nameOffset = VM_LoadWord(record);
    const char* name = nullptr;
    // A name offset of 0 means an entry without a name and is accepted with a null name; any other
    // offset must lead to a text.
    if (nameOffset != 0 && (name = gameData.Span().TextAt(nameOffset)) == nullptr)
        return false;

    // Written only after the last check, so a refused entry leaves info unchanged. The bytecode
    // pointer leads into the game data and is valid only as long as that memory is.
    info.name = name;
    info.bytecode = gameData.data + entry.codeStart;
    info.length = static_cast<int32_t>(entry.length);
    info.localsCount = format15 ? LoadHalf(record + 8) : 0;
    info.argumentCount = format15 ? LoadHalf(record + 10) : 0;
    info.blockOffset = static_cast<int32_t>(entry.firstInstruction);
    return true;
}

bool Code_FixupBytecode(WritableGameData gameData, ChunkRange code, bool format15, std::string& fault)
{
    const ByteSpan span = gameData.Span();
    // Tested before Size(), which would wrap if begin lay after end.
    if (code.end > gameData.size || code.begin > code.end) {
        fault = "the chunk lies outside the game data";
        return false;
    }
    uint32_t count = 0;
    // The first word is the entry count. Dividing the remaining size avoids overflow and bounds
    // the vector below: a 20-byte chunk can list at most (20 - 4) / 4 = 4 entries.
    if (code.Size() < 4 || !span.ReadU32(code.begin, count) || count > (code.Size() - 4) / 4) {
        fault = "the entry list is longer than the chunk";
        return false;
    }

    std::vector<EntryCode> entries(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t entryOffset = 0;
        span.ReadU32(code.begin + 4 + 4 * size_t(i), entryOffset);
        const char* what = LocateEntry(gameData, code, entryOffset, format15, entries[i]);
        // The verifier reads the bytecode, so it runs only for an entry whose place in the chunk
        // has been confirmed.
        if (*what == '\0')
            what = VM_VerifyCode(gameData.data + entries[i].codeStart, entries[i].length, entries[i].firstInstruction,
                                 !format15, nullptr);
        if (*what != '\0') {
            fault = EntryFault(i, what);
            return false;
        }
    }

    if (!format15) {
        // Renumbering is done once per word: code shared by two entries would be renumbered twice.
        if (!Disjoint(entries)) {
            fault = "two code entries share bytecode";
            return false;
        }
        for (const EntryCode& entry : entries)
            RenumberOldEntry(gameData.data + entry.codeStart, entry.length);
    }
    return true;
}

// A damaged chunk header leaves m_starts empty, and OpcodeWithOperandAt then answers -1 for every
// offset.
CodeInstructionMap::CodeInstructionMap(const WritableGameData& gameData, ChunkRange code, bool format15)
    : m_data(gameData), m_code(code), m_format15(format15)
{
    const ByteSpan span = gameData.Span();
    uint32_t count = 0;
    if (code.end > gameData.size || code.begin > code.end || code.Size() < 4 || !span.ReadU32(code.begin, count) ||
        count > (code.Size() - 4) / 4)
        return;
    m_starts.assign(code.Size() / 4 + 1, false);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t entryOffset = 0;
        span.ReadU32(code.begin + 4 + 4 * size_t(i), entryOffset);
        EntryCode entry;
        if (*LocateEntry(gameData, code, entryOffset, format15, entry) != '\0')
            continue;
        // Starts at the entry's own first instruction; earlier words of a shared block are marked
        // only by the entries that cover them.
        for (uint32_t pc = entry.firstInstruction; pc < entry.length;) {
            const uint32_t size = VM_InstructionSize(WordAt(entry.codeStart + pc));
            // The code need not have been verified yet, so an instruction running past the end
            // stops the walk unmarked. pc is below the length here, so the subtraction cannot
            // wrap.
            if (size > entry.length - pc)
                break;
            const size_t at = entry.codeStart + pc - code.begin;
            if (at % 4 == 0)
                m_starts[at / 4] = true;
            pc += size;
        }
    }
}

uint32_t CodeInstructionMap::WordAt(size_t offset) const
{
    const uint32_t word = VM_LoadWord(m_data.data + offset);
    return m_format15 ? word : VM_RenumberOldWord(word);
}

int32_t CodeInstructionMap::OpcodeWithOperandAt(size_t offset) const
{
    // The first comparison must come first, as the subtractions after it would wrap for an offset
    // before the chunk. The last one makes sure that both word and operand can be read.
    if (offset < m_code.begin || (offset - m_code.begin) % 4 != 0 || (offset - m_code.begin) / 4 >= m_starts.size() ||
        !m_starts[(offset - m_code.begin) / 4] || !m_code.Contains(offset, 8))
        return -1;
    const uint32_t word = WordAt(offset);
    // Instructions with 8-byte operands also answer -1, because a reference fills exactly one
    // word.
    return VM_HasOperand(word) && VM_OperandSize(word) == 4 ? int32_t(VM_Opcode(word)) : -1;
}
