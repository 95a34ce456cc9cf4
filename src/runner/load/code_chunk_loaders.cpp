#include "runner/load/code_chunk_loaders.h"

#include <algorithm>
#include <string>

#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/error_report.h"
#include "runner/load/chunk_dispatch.h"
#include "runner/load/container.h"
#include "runner/load/game_data.h"
#include "script/bytecode/bytecode_listing.h"
#include "script/bytecode/code_chunk.h"
#include "script/bytecode/func_chunk.h"
#include "script/bytecode/opcodes.h"
#include "script/bytecode/source_line.h"
#include "script/bytecode/vari_chunk.h"
#include "script/bytecode/vm_context.h"
#include "script/bytecode/vm_execute.h"
#include "script/code.h"
#include "runner/load/load_state.h"

namespace {

// The payload of the first chunk with this tag; an empty range when there is none.
ChunkRange FindChunk(const ByteSpan& data, const char* tag)
{
    ChunkWalker walker(data);
    ContainerChunk chunk;
    while (walker.Next(chunk)) {
        if (std::string(chunk.tag) == tag)
            return ChunkRange{chunk.payloadOffset, chunk.payloadOffset + chunk.payloadSize};
    }
    return ChunkRange{};
}

using BytecodeLoader = bool (*)(WritableGameData, ChunkRange, ChunkRange, bool, std::string&);

bool RunLoader(const char* tag, BytecodeLoader load, const ByteSpan& data, size_t payloadOffset, size_t payloadSize)
{
    uint8_t* bytes = GameData_Writable(data);
    if (!bytes) {
        Chunk_ReportDamage(tag, "the chunk is not part of the game data");
        return false;
    }
    const WritableGameData gameData{bytes, data.size};
    const ChunkRange payload{payloadOffset, payloadOffset + payloadSize};
    std::string fault;
    if (!load(gameData, payload, FindChunk(data, "CODE"), Code_Build().bytecodeFormat15, fault)) {
        Chunk_ReportDamage(tag, fault.c_str());
        return false;
    }
    return true;
}

bool FixupCode(WritableGameData gameData, ChunkRange payload, ChunkRange, bool format15, std::string& fault)
{
    return Code_FixupBytecode(gameData, payload, format15, fault);
}

// Entry `index` of a list kept from the container or the side file, or false past its end.
bool ListEntry(const ByteSpan& data, const ContainerList& list, uint32_t index, uint32_t& entry)
{
    return index < list.count && data.ReadU32(list.firstEntry + 4 * size_t(index), entry);
}

// Where string `index`'s entry points: at a text that lies in the string table's chunk, elsewhere in
// the game data (another chunk's bytes, never a text of the table), or outside the game data.
enum class StringPlace { Held, OutsideTable, OutsideData };

StringPlace PlaceOfString(const ByteSpan& data, uint32_t index, const char*& text)
{
    text = nullptr;
    const GameData& game = LoadState_Get().gameData;
    uint32_t entry = 0;
    // The entry points at the text's length word; the text follows it.
    if (!ListEntry(data, game.stringList, index, entry) || entry > UINT32_MAX - 4 ||
        !Container_TextAt(data, entry + 4, text) || !text)
        return StringPlace::OutsideData;
    const ByteSpan table{data.data, std::min(game.stringPayloadEnd, data.size)};
    if (entry < game.stringPayloadOffset || !table.TextAt(size_t(entry) + 4)) {
        text = nullptr;
        return StringPlace::OutsideTable;
    }
    return StringPlace::Held;
}

// Lines a load gives to pushes of texts the string table does not hold; the rest are counted.
constexpr uint32_t kMissingStringLines = 16;

// A push of a text that the string table does not hold (its index past the table's count, or its
// entry outside the table's chunk or the game data) pushes the empty text when it runs: each is reported when the code
// is loaded, with the entry that holds it.
void ReportMissingStrings()
{
    const uint32_t strings = LoadState_Get().gameData.stringList.count;
    uint32_t missing = 0;
    for (int32_t index = 0; index < Code_Build().bytecodeEntryCount; ++index) {
        BytecodeEntryInfo info;
        if (!Bytecode_DescribeEntry(index, info) || !info.bytecode || info.length <= 0 || info.blockOffset < 0)
            continue;
        const uint32_t length = uint32_t(info.length);
        for (uint32_t at = uint32_t(info.blockOffset); at + 4 <= length;) {
            const uint32_t word = VM_LoadWord(info.bytecode + at);
            const uint32_t size = VM_InstructionSize(word);
            if (VM_Opcode(word) == VMOp::Push && VM_FirstType(word) == VMType::String && VM_HasOperand(word) &&
                at + 8 <= length) {
                const uint32_t string = VM_LoadWord(info.bytecode + at + 4);
                const char* text = nullptr;
                const StringPlace place = PlaceOfString(GameData_Span(), string, text);
                if (place != StringPlace::Held && ++missing <= kMissingStringLines) {
                    if (string < strings)
                        DebugConsole.Output(place == StringPlace::OutsideTable
                                                ? "Code %s pushes string %u, which lies outside the string table\n"
                                                : "Code %s pushes string %u, which lies outside the game data\n",
                                            info.name ? info.name : "", string);
                    else
                        DebugConsole.Output("Code %s pushes string %u, past the end of the string table, which holds %u\n",
                                            info.name ? info.name : "", string, strings);
                }
            }
            at += size;
        }
    }
    if (missing > kMissingStringLines)
        DebugConsole.Output("... and %u more pushes of strings the game data does not hold\n", missing - kMissingStringLines);
}

bool LoadCode(const ByteSpan& data, size_t payloadOffset, size_t payloadSize)
{
    if (!RunLoader("CODE", FixupCode, data, payloadOffset, payloadSize))
        return false;
    ReportMissingStrings();
    return true;
}

bool LoadFunctions(const ByteSpan& data, size_t payloadOffset, size_t payloadSize)
{
    return RunLoader("FUNC", FUNC_Load, data, payloadOffset, payloadSize);
}

// The side file's source text and position table of a code entry, when it has them.
void DescribeDebugInfo(int32_t index, BytecodeEntryInfo& info)
{
    const ByteSpan side = GameData_DebugInfoSpan();
    if (!side.data)
        return;
    uint32_t at = 0;
    if (ListEntry(side, LoadState_Get().gameData.debugScriptTextList, uint32_t(index), at) && at != 0)
        info.sourceText = side.TextAt(at);
    uint32_t words = 0;
    if (ListEntry(side, LoadState_Get().gameData.debugCodeInfoList, uint32_t(index), at) && at != 0 && side.ReadU32(at, words) &&
        words <= INT32_MAX / 4 && side.Contains(size_t(at) + 4, size_t(words) * 4)) {
        // The table's words belong to the side file, which the runner keeps writable.
        info.positions = LoadState_Get().gameData.debugInfo + at + 4;
        info.positionWords = static_cast<int32_t>(words);
    }
}

class RunnerBytecodeEntries final : public BytecodeEntrySource {
public:
    bool Describe(int32_t index, BytecodeEntryInfo& info) override { return Bytecode_DescribeEntry(index, info); }
};

}  // namespace

bool Bytecode_DescribeEntry(int32_t index, BytecodeEntryInfo& info)
{
    const ByteSpan data = GameData_Span();
    uint8_t* bytes = GameData_Writable(data);
    uint32_t entryOffset = 0;
    if (index < 0 || !bytes || !ListEntry(data, LoadState_Get().gameData.codeList, uint32_t(index), entryOffset))
        return false;
    const WritableGameData gameData{bytes, data.size};
    if (!Code_ReadEntry(gameData, FindChunk(data, "CODE"), entryOffset, Code_Build().bytecodeFormat15, info))
        return false;
    DescribeDebugInfo(index, info);
    return true;
}

const char* Bytecode_ContainerString(uint32_t index)
{
    const char* text = nullptr;
    PlaceOfString(GameData_Span(), index, text);
    return text;
}

bool Bytecode_ScanVariables(const ByteSpan& data, size_t payloadOffset, size_t payloadSize)
{
    if (!RunLoader("VARI", VARI_Load, data, payloadOffset, payloadSize))
        return false;
    if (Code_Build().bytecodeFormat15) {
        LoadState_Get().gameData.globalVariableCount = VARI_Counts().globals;
        LoadState_Get().gameData.instanceVariableCount = VARI_Counts().instances;
    }
    return true;
}

void Bytecode_StartInterpreter()
{
    if (Code_Build().bytecodePresent && !Code_Build().Native()) {
        VM_Install();
        return;
    }
    Code_Build().scriptExecuteByInterpreter = false;
}

void Bytecode_ConnectChunkLoaders()
{
    Runner_SetChunkLoader("CODE", LoadCode);
    Runner_SetChunkLoader("FUNC", LoadFunctions);
}

BytecodeEntrySource& Bytecode_RunnerEntries()
{
    static RunnerBytecodeEntries entries;
    return entries;
}
