#include <iterator>

#include "game/foundation/compiled_entries.h"

// The entries nobody has written yet are in the table under their names and do nothing.
#define GAME_SCRIPT_ENTRY(name) \
    void name(CInstance*, CInstance*, ScriptValue&, int32_t, ScriptValue**) {}
#define GAME_EVENT_ENTRY(name) \
    void name(CInstance*, CInstance*) {}
#include "game/foundation/unwritten_entries.inc"
#undef GAME_SCRIPT_ENTRY
#undef GAME_EVENT_ENTRY

namespace {

// Ends with a null so that the array has an element when the list is empty (every entry written).
constexpr const char* kUnwritten[] = {
#define GAME_SCRIPT_ENTRY(name) #name,
#define GAME_EVENT_ENTRY(name) #name,
#include "game/foundation/unwritten_entries.inc"
#undef GAME_SCRIPT_ENTRY
#undef GAME_EVENT_ENTRY
    nullptr,
};

}  // namespace

std::span<const char* const> CompiledGame_UnwrittenEntries()
{
    return std::span(kUnwritten).first(std::size(kUnwritten) - 1);
}
