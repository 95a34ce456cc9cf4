/*
 * Loads the table of named variables and rewrites the bytecode to use their run-time ids.
 * VARI_Load works in two passes: ReadRecords first gathers the records with the operands of their
 * reference chains, and only when these and the counts are accepted does a second loop obtain ids
 * and patch the chains. A fault found in the first pass therefore returns before code or
 * interpreter state is changed. The counts of a format-15 chunk go into the shared interpreter
 * state, where VARI_Counts reads them.
 */
#include "script/bytecode/vari_chunk.h"

#include <algorithm>
#include <vector>

#include "core/console.h"
#include "core/variable_names.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/code_chunk_references.h"

namespace {

constexpr size_t kHeaderSize15 = 12;
constexpr size_t kRecordSize15 = 20;
constexpr size_t kRecordSizeOld = 12;

struct VariableRecord {
    const char* name = nullptr;
    int32_t scope = 0;
    int32_t slot = 0;
    // Filled by the chain walk in ReadRecords and used later by VARI_Load to patch, so the chain
    // is not walked again after patching begins.
    std::vector<size_t> operands;
};

// Reads every record and its chain; nothing is changed yet.
bool ReadRecords(const WritableGameData& gameData, ChunkRange variables, ChunkRange code, bool format15,
                 std::vector<VariableRecord>& records, std::string& fault)
{
    const ByteSpan span = gameData.Span();
    const size_t first = variables.begin + (format15 ? kHeaderSize15 : 0);
    const size_t recordSize = format15 ? kRecordSize15 : kRecordSizeOld;
    const ReferenceChainKind kind = format15 ? ReferenceChainKind::Variable : ReferenceChainKind::OldVariable;
    // Built once from the code chunk and shared by the chain walks of all records.
    const CodeInstructionMap map(gameData, code, format15);
    // The loop ends at the first position where a whole record no longer fits; a shorter remainder
    // is not read.
    for (size_t at = first; variables.Contains(at, recordSize); at += recordSize) {
        VariableRecord record;
        uint32_t nameOffset = 0, count = 0, firstReference = 0;
        span.ReadU32(at, nameOffset);
        if (format15) {
            span.ReadI32(at + 4, record.scope);
            span.ReadI32(at + 8, record.slot);
        }
        // Count and first reference are the last two words in both layouts: bytes 12 and 16 of a
        // 20-byte record, 4 and 8 of a 12-byte one.
        span.ReadU32(at + recordSize - 8, count);
        span.ReadU32(at + recordSize - 4, firstReference);
        // A name offset of 0 is treated like a name that cannot be read, and refuses the chunk.
        record.name = nameOffset != 0 ? span.TextAt(nameOffset) : nullptr;
        if (!record.name) {
            fault = "a variable's name lies outside the game data";
            return false;
        }
        if (!Code_CollectReferenceChain(gameData, code, map, firstReference, count, kind, record.operands, fault))
            return false;
        records.push_back(std::move(record));
    }
    return true;
}

}  // namespace

bool VARI_Load(WritableGameData gameData, ChunkRange variables, ChunkRange code, bool format15, std::string& fault)
{
    if (variables.end > gameData.size || variables.begin > variables.end) {
        fault = "the chunk lies outside the game data";
        return false;
    }
    VariableCounts counts;
    if (format15) {
        const ByteSpan span = gameData.Span();
        if (!variables.Contains(variables.begin, kHeaderSize15)) {
            fault = "the chunk is shorter than its counts";
            return false;
        }
        span.ReadI32(variables.begin, counts.globals);
        span.ReadI32(variables.begin + 4, counts.instances);
        span.ReadI32(variables.begin + 8, counts.locals);
        // Must come before the checks below, which then see the effective count of 2.
        if (counts.instances == 0)
            counts.instances = 2;
        if (counts.globals < 0 || counts.instances < 0 || counts.locals < 0) {
            fault = "a variable count is negative";
            return false;
        }
    }

    std::vector<VariableRecord> records;
    if (!ReadRecords(gameData, variables, code, format15, records, fault))
        return false;
    // Bytecode reaches a slot only through a record that names it, so a scope never needs more
    // slots than the chunk has records (instances keep their minimum of 2); larger counts would
    // only make every object of that scope as large as the container says.
    const int64_t named = int64_t(records.size());
    if (format15 && (counts.globals > named || counts.locals > named || counts.instances > std::max<int64_t>(named, 2))) {
        fault = "a variable count is larger than the chunk's records";
        return false;
    }

    const ReferenceChainKind kind = format15 ? ReferenceChainKind::Variable : ReferenceChainKind::OldVariable;
    if (format15) {
        // Stored only after the last check, so a refused chunk leaves the earlier counts in place.
        // Older formats do not touch them.
        Interpreter_Get().variableCounts = counts;
        Code_Variable_InitNames(counts.globals, counts.instances);
        DebugConsole.Output("got %d global variables\n", counts.globals);
        DebugConsole.Output("got %d instance variables\n", counts.instances);
        DebugConsole.Output("got %d local variables\n", counts.locals);
    }
    for (const VariableRecord& record : records) {
        int32_t id;
        // A built-in variable is marked by its slot, not its scope, so the marker is passed as the
        // scope too. Older records carry neither and are identified by name alone.
        if (format15)
            id = Code_Variable_SetName(record.name, record.slot == kScopeBuiltin ? kScopeBuiltin : record.scope,
                                       record.slot);
        else
            id = Code_Variable_Intern(record.name);
        if (id < 0)
            Code_ReportUnresolvedName("Error on load\nUnable to find variable %s\n", record.name);
        Code_PatchReferenceChain(gameData, record.operands, kind, id);
    }
    return true;
}

const VariableCounts& VARI_Counts() { return Interpreter_Get().variableCounts; }
