#include "runner/load/game_link_record.h"

#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

// The game's container, embedded by the build as writable data (game/CMakeLists.txt).
extern "C" uint8_t _binary_gelshape_win_start[];
extern "C" uint8_t _binary_gelshape_win_end[];

namespace {

// The game's variables: the compiled code's slots in order of first use, then the ranges the
// areas chose (global_slots.h, instance_slots.h).
constexpr int32_t kGlobalVariableCount = global_slot::slot_count;
constexpr int32_t kInstanceVariableCount = instance_slot::slot_count;

GameLinkRecord MakeRecord()
{
    GameLinkRecord record;
    record.container = _binary_gelshape_win_start;
    record.containerSize = uint64_t(_binary_gelshape_win_end - _binary_gelshape_win_start);
    record.globalVariableCount = kGlobalVariableCount;
    record.instanceVariableCount = kInstanceVariableCount;
    record.compiledEntries = CompiledGame_Entries().data();
    record.compiledEntryCount = int32_t(CompiledGame_Entries().size());
    // The names the compiled code refers to by id (game_names.inc), resolved when the game data loads.
    record.variableNames = GameNames_Variables();
    record.functionNames = GameNames_Functions();
    return record;
}

}  // namespace

const GameLinkRecord* CompiledGame_LinkRecord()
{
    static const GameLinkRecord record = MakeRecord();
    return &record;
}
