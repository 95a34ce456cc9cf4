/*
 * Resolves references that are chained through the bytecode's own operands: until patched, an
 * operand holds the distance to the next reference of the same name. Code_CollectReferenceChain
 * therefore has to gather a whole chain before Code_PatchReferenceChain overwrites those distances
 * with the id. Collecting checks each link against the instruction map, while patching checks
 * nothing and relies on the collected offsets. Code_ReportUnresolvedName shows an error, then
 * requests the end of the game or exits the process.
 */
#include "script/bytecode/code_chunk_references.h"

#include <cstdio>

#include "core/error_report.h"
#include "core/runner_options.h"
#include "core/runtime_error.h"
#include "platform/process_exit.h"
#include "script/bytecode/opcodes.h"

namespace {

// An instruction word and its operand.
constexpr size_t kReferenceSize = 8;

int64_t SignExtend(uint32_t value, int bits)
{
    // Shifting a 32-bit value by 32 is undefined, so the full width has its own mask.
    const uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    const uint32_t sign = 1u << (bits - 1);
    // Flipping the sign bit and subtracting it again spreads it upwards. With 28 bits, 0x0FFFFFF8
    // becomes 0x07FFFFF8 and then 0xFFFFFFF8, which is -8.
    return int64_t(int32_t(((value & mask) ^ sign) - sign));
}

int64_t Distance(uint32_t operand, ReferenceChainKind kind)
{
    switch (kind) {
    case ReferenceChainKind::Variable: return SignExtend(operand, 28);
    case ReferenceChainKind::OldVariable: return SignExtend(operand, 29);
    case ReferenceChainKind::Function: break;
    }
    return SignExtend(operand, 32);
}

// Whether the instruction at `at` is one whose operand a chain of this kind may rewrite.
bool NamesItsKind(const CodeInstructionMap& map, size_t at, ReferenceChainKind kind)
{
    const int32_t opcode = map.OpcodeWithOperandAt(at);
    if (opcode < 0)
        return false;
    const uint32_t type = VM_FirstType(map.WordAt(at));
    if (kind == ReferenceChainKind::Function)
        return opcode == int32_t(VMOp::Call) && type == VMType::Int;
    switch (opcode) {
    case VMOp::Push: return type == VMType::Variable;
    case VMOp::PushLocal:
    case VMOp::PushGlobal:
    case VMOp::PushBuiltin: return true;
    case VMOp::Pop: return type == VMType::Variable || type == VMType::Int;
    default: return false;
    }
}

}  // namespace

bool Code_CollectReferenceChain(const WritableGameData& gameData, ChunkRange code, const CodeInstructionMap& map,
                                uint32_t firstReference, uint32_t referenceCount, ReferenceChainKind kind,
                                std::vector<size_t>& operands, std::string& fault)
{
    // Returns before firstReference is looked at, so its value does not matter for an unused name.
    if (referenceCount == 0)
        return true;
    // The limit also bounds the loop when distances lead back to an earlier link. An 80-byte chunk
    // allows at most 10 references.
    if (code.end > gameData.size || referenceCount > code.Size() / kReferenceSize) {
        fault = "a reference count is larger than the CODE chunk can hold";
        return false;
    }
    const ByteSpan span = gameData.Span();
    int64_t at = firstReference;
    for (uint32_t link = 0; link < referenceCount; ++link) {
        if (at < 0 || !code.Contains(size_t(at), kReferenceSize)) {
            fault = "a reference lies outside the CODE chunk";
            return false;
        }
        if (!NamesItsKind(map, size_t(at), kind)) {
            fault = kind == ReferenceChainKind::Function ? "a reference is not a call instruction of the code"
                                                         : "a reference is not a variable instruction of the code";
            return false;
        }
        const size_t operandAt = size_t(at) + 4;
        // Offsets are appended as the walk goes, so after a failure the vector still holds the
        // links found before it.
        operands.push_back(operandAt);
        uint32_t operand = 0;
        span.ReadU32(operandAt, operand);
        // Distances count from the instruction word, not from the operand: from 400, a distance of
        // 24 leads to 424. The last link's distance is added too but never followed.
        at += Distance(operand, kind);
    }
    return true;
}

void Code_PatchReferenceChain(const WritableGameData& gameData, const std::vector<size_t>& operands,
                              ReferenceChainKind kind, int32_t id)
{
    for (size_t operandAt : operands) {
        uint8_t* p = gameData.data + operandAt;
        const uint32_t old = VM_LoadWord(p);
        // A function id replaces the whole operand; a variable id replaces only the masked bits,
        // so the flags above it survive.
        const uint32_t value = kind == ReferenceChainKind::Function
                                   ? static_cast<uint32_t>(id)
                                   : (old & ~kVMVarIdMask) | (static_cast<uint32_t>(id) & kVMVarIdMask);
        VM_StoreWord(p, value);
    }
}

void Code_ReportUnresolvedName(const char* format, const char* name)
{
    char message[kRuntimeErrorMessageSize];
    std::snprintf(message, sizeof message, format, name ? name : "");
    Error_Show(message, true);
    // This path returns to the caller with the room change only pending, so callers must cope with
    // the name still unresolved.
    if (g_RunnerOptions.launchedByPlayer && g_RunnerOptions.exitGamePath) {
        ErrorHosts().SetPendingRoomChange(kRoomChangeEndGame);
        return;
    }
    Platform_ExitProcess(1);
}
