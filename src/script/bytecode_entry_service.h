#pragma once
// The code entries of the loaded game's bytecode, as code objects take them. The runner's loader
// answers them; the null source describes no entry and fails loudly in test builds, since a game
// whose build carries bytecode always has its loader wired.
#include <cstdint>

#include "platform/service_slot.h"

// What the bytecode loader knows of one code entry (and the debug side file of it).
struct BytecodeEntryInfo {
    const char* name = nullptr;
    uint8_t* bytecode = nullptr;
    int32_t length = 0;             // bytes
    int32_t localsCount = 0;
    int32_t argumentCount = 0;
    int32_t blockOffset = 0;        // the entry's offset within its shared bytecode block
    const char* sourceText = nullptr;
    uint8_t* positions = nullptr;   // {bytecode offset, source offset} word pairs, or null
    int32_t positionWords = 0;
};

class BytecodeEntrySource {
public:
    virtual ~BytecodeEntrySource() = default;
    // False for an entry the game data does not hold.
    virtual bool Describe(int32_t index, BytecodeEntryInfo& info) = 0;
};
// Installing null puts back the null source.
extern constinit ServiceSlot<BytecodeEntrySource> BytecodeEntries;
