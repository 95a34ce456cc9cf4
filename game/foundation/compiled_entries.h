#pragma once
// Every compiled entry of the game, declared from the entry list. A script entry takes its
// result cell and arguments; an event, time-line moment or creation-code entry takes only the
// instance it runs on and the other instance.
#include <cstdint>
#include <span>

#include "script/code.h"

#define GAME_SCRIPT_ENTRY(name)                                                                              \
    void name(CInstance* self, CInstance* other, ScriptValue& result, int32_t argumentCount,                 \
              ScriptValue** arguments);
#define GAME_EVENT_ENTRY(name) void name(CInstance* self, CInstance* other);
#include "game/foundation/compiled_entries.inc"
#undef GAME_SCRIPT_ENTRY
#undef GAME_EVENT_ENTRY

// The entry table: pair i is the code of code index i.
std::span<const CompiledEntry> CompiledGame_Entries();
// The names of the entries whose bodies are not written yet, in compile order.
std::span<const char* const> CompiledGame_UnwrittenEntries();
