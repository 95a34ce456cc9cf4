#pragma once
// The cells of slot maps: 1 MB blocks of 65,535 ScriptValues each, handed out last-given first and
// never given back to the system. A new block's cells come out from its last one down, carved as
// they are needed, so that a block touches only the pages of the cells handed out so far; each page
// of cells reads as the byte 0x78 from the moment the carving reaches it. In sanitizer builds every
// cell not handed out is poisoned, so a read or write through a cell that went back to the pool,
// or one never handed out, is caught.
#include <cstddef>
#include <cstdint>

#include "core/value.h"

constexpr size_t kScriptValuePoolBlockBytes = 1048596;
constexpr int32_t kScriptValuePoolCellsPerBlock = 65535;

class ScriptValuePool {
public:
    // A cell of the given kind word, flags 0, payload zero.
    ScriptValue* Take(uint32_t kindWord);
    // The cell goes back to the pool, the next to come out; its content must already be released.
    void Give(ScriptValue* cell);
    // A new block, whose cells come out before any already free, its last cell first.
    void AddBlock();

    int32_t FreeCount() const { return m_freeCount; }
    int32_t UsedCount() const { return m_usedCount; }
    int32_t BlockCount() const { return m_blockCount; }
    // Every cell taken since the process began.
    uint64_t TakenCount() const { return m_takenCount; }

private:
    ScriptValue* Carve();
    void MoveFreeCellsBelow();

    // The free cells come out in this order: the given-back list, then the newest block's cells not
    // yet carved (from the top down), then the cells that were free when that block was added.
    void* m_blocks = nullptr;              // newest block first; each block's first word links the next
    ScriptValue* m_givenBack = nullptr;    // a free cell's first word links the next free cell
    ScriptValue* m_carveFloor = nullptr;   // the newest block's first cell
    ScriptValue* m_carveTop = nullptr;     // one past its next cell to carve; the floor when all are
    ScriptValue* m_older = nullptr;        // linked like m_givenBack
    int32_t m_freeCount = 0;
    int32_t m_usedCount = 0;
    int32_t m_blockCount = 0;
    uint64_t m_takenCount = 0;
};

// The one pool behind every object's slot map is CoreProcess::valuePool (core/core_process.h).
