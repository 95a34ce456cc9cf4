/*
 * Reads the function records and writes each resolved function id into the call instructions that
 * refer to it. FUNC_Load makes two passes: the first checks every record and collects the places
 * to patch, the second resolves the names and patches. Each check that can refuse the chunk comes
 * before the second pass, which is what keeps the code unchanged on failure.
 */
#include "script/bytecode/func_chunk.h"

#include <vector>

#include "core/builtin_registry.h"
#include "core/variable_names.h"
#include "script/bytecode/code_chunk_references.h"

namespace {

constexpr size_t kRecordSize = 12;

// What the first pass keeps of a record for the second: the name to resolve and the operands to
// patch.
struct FunctionRecord {
    const char* name = nullptr;
    std::vector<size_t> operands;
};

}  // namespace

bool FUNC_Load(WritableGameData gameData, ChunkRange functions, ChunkRange code, bool format15, std::string& fault)
{
    if (functions.end > gameData.size || functions.begin > functions.end) {
        fault = "the chunk lies outside the game data";
        return false;
    }
    const ByteSpan span = gameData.Span();
    size_t first = functions.begin;
    // Before format 15 the size alone gives the count, and a remainder is ignored: 30 bytes hold 2
    // records.
    size_t recordCount = functions.Size() / kRecordSize;
    if (format15) {
        uint32_t count = 0;
        // The Contains test must come before the subtraction, which would wrap for a chunk under 4
        // bytes. Dividing rather than multiplying keeps a huge count from overflowing: a 28-byte
        // chunk allows (28 - 4) / 12 = 2 records.
        if (!span.ReadU32(functions.begin, count) || !functions.Contains(functions.begin, 4) ||
            count > (functions.Size() - 4) / kRecordSize) {
            fault = "the function list is longer than the chunk";
            return false;
        }
        first += 4;
        recordCount = count;
    }

    const CodeInstructionMap map(gameData, code, format15);
    std::vector<FunctionRecord> records(recordCount);
    for (size_t k = 0; k < recordCount; ++k) {
        const size_t at = first + kRecordSize * k;
        uint32_t nameOffset = 0, count = 0, firstReference = 0;
        span.ReadU32(at, nameOffset);
        span.ReadU32(at + 4, count);
        span.ReadU32(at + 8, firstReference);
        // A name offset of 0 means no name and is refused like one outside the data.
        records[k].name = nameOffset != 0 ? span.TextAt(nameOffset) : nullptr;
        if (!records[k].name) {
            fault = "a function's name lies outside the game data";
            return false;
        }
        if (!Code_CollectReferenceChain(gameData, code, map, firstReference, count, ReferenceChainKind::Function,
                                        records[k].operands, fault))
            return false;
    }

    // The local-variable names follow the records (a chunk that ends with them has none); they
    // are taken before any call is patched, so that a damaged list leaves the code as it was.
    const size_t localList = first + kRecordSize * recordCount;
    if (format15 && localList < functions.end &&
        !Code_Variable_LoadLocalNames(gameData.data, gameData.size, localList)) {
        fault = "the local-variable name list does not fit the game data";
        return false;
    }

    for (const FunctionRecord& record : records) {
        int32_t id = kFunctionIdNone;
        if (!Code_Function_IdFromName(record.name, id)) {
            Code_ReportUnresolvedName("Error on load\nUnable to find function %s\n", record.name);
            // Reached only when the report returns; the calls are then patched with the "none" id.
            id = kFunctionIdNone;
        }
        Code_PatchReferenceChain(gameData, record.operands, ReferenceChainKind::Function, id);
    }
    return true;
}
