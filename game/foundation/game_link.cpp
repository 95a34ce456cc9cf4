#include "runner/load/game_link_record.h"

#include "game/foundation/compiled_entries.h"

// The game's container, embedded by the build as writable data (game/CMakeLists.txt).
extern "C" uint8_t _binary_gelshape_win_start[];
extern "C" uint8_t _binary_gelshape_win_end[];

namespace {

// The game's variables: global slots 0 to 142 and instance slots 0 to 1623, numbered by the
// compiled code in order of first use.
constexpr int32_t kGlobalVariableCount = 143;
constexpr int32_t kInstanceVariableCount = 1624;

// The names the compiled code refers to by id, resolved when the game data loads. An entry that
// reads a built-in variable or calls a built-in adds its row here.
GameLinkName* const kVariableNames[] = {nullptr};
GameLinkName* const kFunctionNames[] = {nullptr};

GameLinkRecord MakeRecord()
{
    GameLinkRecord record;
    record.container = _binary_gelshape_win_start;
    record.containerSize = uint64_t(_binary_gelshape_win_end - _binary_gelshape_win_start);
    record.globalVariableCount = kGlobalVariableCount;
    record.instanceVariableCount = kInstanceVariableCount;
    record.compiledEntries = CompiledGame_Entries().data();
    record.compiledEntryCount = int32_t(CompiledGame_Entries().size());
    record.variableNames = kVariableNames;
    record.functionNames = kFunctionNames;
    return record;
}

}  // namespace

const GameLinkRecord* CompiledGame_LinkRecord()
{
    static const GameLinkRecord record = MakeRecord();
    return &record;
}
