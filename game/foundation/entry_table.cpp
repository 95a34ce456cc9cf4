/*
 * Expands the entry list into a constant table whose rows hold a name and one code pointer, the
 * other null.
 */
#include "game/foundation/compiled_entries.h"

namespace {

constexpr CompiledEntry kEntries[] = {
#define GAME_SCRIPT_ENTRY(name) {#name, nullptr, &name},
#define GAME_EVENT_ENTRY(name) {#name, &name, nullptr},
#include "game/foundation/compiled_entries.inc"
#undef GAME_SCRIPT_ENTRY
#undef GAME_EVENT_ENTRY
};

}  // namespace

std::span<const CompiledEntry> CompiledGame_Entries() { return kEntries; }
