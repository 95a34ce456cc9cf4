#pragma once
// The record through which the runner finds a compiled game linked into the program: its
// embedded container, its variable counts, its compiled entries and the names whose ids the
// runner resolves when the game data is loaded. The compiled game pushes its script trace frames
// on the runner's own list head (core/script_trace.h), so the record needs no address for it.
#include <cstdint>

struct CompiledEntry;

// A name the compiled code refers to by id; the runner writes the id when the game data loads.
struct GameLinkName {
    const char* name;
    int32_t id;
};

struct GameLinkRecord {
    const uint8_t* container = nullptr;   // embedded game-data container, or null
    uint64_t containerSize = 0;
    int32_t globalVariableCount = 0;      // used when positive
    int32_t instanceVariableCount = 0;    // used when positive
    // Indexed by code index.
    const CompiledEntry* compiledEntries = nullptr;
    int32_t compiledEntryCount = 0;
    // Null-terminated lists.
    GameLinkName* const* variableNames = nullptr;
    GameLinkName* const* functionNames = nullptr;
};

// Supplied by the compiled game, or by the engine-only build (which answers null).
const GameLinkRecord* CompiledGame_LinkRecord();
