#pragma once
// The record through which the runner finds a compiled game linked into the program.
#include <cstdint>

struct GameLinkRecord {
    const uint8_t* container = nullptr;   // embedded game-data container, or null
    uint64_t containerSize = 0;
};

// Supplied by the compiled game, or by the engine-only build (which answers null).
const GameLinkRecord* CompiledGame_LinkRecord();
