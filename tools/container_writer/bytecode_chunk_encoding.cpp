#include <map>

#include "container_writer/chunk_encoding.h"
#include "script/bytecode/opcodes.h"

namespace container_writer {

namespace {

constexpr uint32_t kEntryHeaderSize15 = 20;
constexpr uint32_t kEntryHeaderSizeOld = 8;

// The operand bits that carry a chain distance, and the range of distances they can hold.
struct ChainField {
    uint32_t mask;
    int64_t least;
    int64_t most;
};

ChainField VariableChainField(int formatVersion)
{
    // Format 15 and later: bits 0-27; before: bits 0-28. Both read as signed.
    return formatVersion >= 15 ? ChainField{0x0FFFFFFFu, -(int64_t(1) << 27), (int64_t(1) << 27) - 1}
                               : ChainField{0x1FFFFFFFu, -(int64_t(1) << 28), (int64_t(1) << 28) - 1};
}

constexpr ChainField kFunctionChainField{0xFFFFFFFFu, INT32_MIN, INT32_MAX};

// Where each entry's code starts and each of its words lies in the CODE payload.
std::vector<std::vector<uint32_t>> LayOut(const AssembledProgram& program, bool format15,
                                          std::vector<uint32_t>& codeStarts)
{
    const uint32_t count = static_cast<uint32_t>(program.entries.size());
    std::vector<std::vector<uint32_t>> positions(count);
    codeStarts.assign(count, 0);
    uint32_t at = 4 + 4 * count + (format15 ? kEntryHeaderSize15 * count : 0);
    for (uint32_t e = 0; e < count; ++e) {
        if (!format15)
            at += kEntryHeaderSizeOld;
        codeStarts[e] = at;
        for (size_t w = 0; w < program.entries[e].words.size(); ++w, at += 4)
            positions[e].push_back(at);
    }
    return positions;
}

// Writes each link's distance to the next into its operand (the last link keeps 0).
bool ThreadChain(AssembledProgram& program, const std::vector<CodeReference>& references,
                 const std::vector<std::vector<uint32_t>>& positions, ChainField field, const std::string& name,
                 std::string& error)
{
    for (size_t k = 0; k < references.size(); ++k) {
        const CodeReference& here = references[k];
        int64_t distance = 0;
        if (k + 1 < references.size()) {
            const CodeReference& next = references[k + 1];
            distance = int64_t(positions[next.entry][next.word]) - int64_t(positions[here.entry][here.word]);
        }
        if (distance < field.least || distance > field.most) {
            error = "the references of " + name + " lie too far apart for their chain";
            return false;
        }
        uint32_t& operand = program.entries[here.entry].words[here.word + 1];
        operand = (operand & ~field.mask) | (static_cast<uint32_t>(distance) & field.mask);
    }
    return true;
}

void FirstReference(ChunkPayload& payload, const std::vector<CodeReference>& references,
                    std::map<std::pair<uint32_t, uint32_t>, std::vector<Label>>& bindings,
                    const std::function<Label()>& newLabel)
{
    payload.U32(static_cast<uint32_t>(references.size()));
    if (references.empty()) {
        payload.U32(0);
        return;
    }
    const Label label = newLabel();
    bindings[{references[0].entry, references[0].word}].push_back(label);
    payload.Ref(label);
}

} // namespace

bool EncodeBytecode(ChunkPayload& code, ChunkPayload& variables, ChunkPayload& functions, AssembledProgram program,
                    int formatVersion, const std::function<Label()>& newLabel,
                    std::vector<std::vector<uint32_t>>& wordPositions, std::string& error)
{
    const bool format15 = formatVersion >= 15;
    std::vector<uint32_t> codeStarts;
    wordPositions = LayOut(program, format15, codeStarts);
    for (const AssembledVariable& variable : program.variables)
        if (!ThreadChain(program, variable.references, wordPositions, VariableChainField(formatVersion),
                         "variable " + variable.name, error))
            return false;
    for (const AssembledFunction& function : program.functions)
        if (!ThreadChain(program, function.references, wordPositions, kFunctionChainField,
                         "function " + function.name, error))
            return false;

    // VARI and FUNC first: they decide which code words get labels.
    std::map<std::pair<uint32_t, uint32_t>, std::vector<Label>> bindings;
    if (format15) {
        variables.I32(program.globalCount);
        variables.I32(program.instanceCount);
        variables.I32(program.localCount);
    }
    for (const AssembledVariable& variable : program.variables) {
        variables.TextRef(variable.name);
        if (format15) {
            variables.I32(variable.scope);
            variables.I32(variable.slot);
        }
        FirstReference(variables, variable.references, bindings, newLabel);
    }
    if (format15)
        functions.U32(static_cast<uint32_t>(program.functions.size()));
    for (const AssembledFunction& function : program.functions) {
        functions.TextRef(function.name);
        FirstReference(functions, function.references, bindings, newLabel);
    }
    if (format15) {
        functions.U32(static_cast<uint32_t>(program.entries.size()));
        for (const AssembledEntry& entry : program.entries) {
            functions.U32(static_cast<uint32_t>(entry.localNames.size()));
            functions.TextRef(entry.name);
            for (size_t slot = 0; slot < entry.localNames.size(); ++slot) {
                functions.I32(static_cast<int32_t>(slot));
                functions.TextRef(entry.localNames[slot]);
            }
        }
    }

    const uint32_t count = static_cast<uint32_t>(program.entries.size());
    code.U32(count);
    std::vector<size_t> slots;
    for (uint32_t e = 0; e < count; ++e)
        slots.push_back(code.RefSlot());
    auto writeWords = [&](uint32_t e) {
        const std::vector<uint32_t>& words = program.entries[e].words;
        for (uint32_t w = 0; w < words.size(); ++w) {
            auto bound = bindings.find({e, w});
            if (bound != bindings.end())
                for (Label label : bound->second)
                    code.Bind(label);
            code.U32(words[w]);
        }
    };
    for (uint32_t e = 0; e < count; ++e) {
        const AssembledEntry& entry = program.entries[e];
        const uint32_t length = static_cast<uint32_t>(entry.words.size() * 4);
        code.BindSlotHere(slots[e]);
        code.TextRef(entry.name);
        code.U32(length);
        if (!format15) {
            writeWords(e);
            continue;
        }
        const uint32_t header = static_cast<uint32_t>(code.Size()) - 8;
        code.U16(static_cast<uint16_t>(entry.localNames.size()));
        code.U16(entry.argumentCount);
        code.I32(static_cast<int32_t>(int64_t(codeStarts[e]) - int64_t(header + 12)));
        code.U32(0);
    }
    if (format15)
        for (uint32_t e = 0; e < count; ++e)
            writeWords(e);
    return true;
}

} // namespace container_writer
