#pragma once
// The cells of slot maps: 1 MB blocks of 65,535 ScriptValues each, handed out from a free list and
// never given back to the system. A block starts filled with the byte 0x78. In sanitizer builds
// free cells are poisoned, so a read or write through a cell that went back to the pool is caught.
#include <cstddef>
#include <cstdint>

#include "core/value.h"

constexpr size_t kScriptValuePoolBlockBytes = 1048596;
constexpr int32_t kScriptValuePoolCellsPerBlock = 65535;

class ScriptValuePool {
public:
    // A cell of the given kind word, flags 0, payload zero.
    ScriptValue* Take(uint32_t kindWord);
    // The cell goes back on the free list; its content must already be released.
    void Give(ScriptValue* cell);
    // A new block; its cells go on the free list in address order (the last cell comes out first).
    void AddBlock();

    int32_t FreeCount() const { return m_freeCount; }
    int32_t UsedCount() const { return m_usedCount; }
    int32_t BlockCount() const { return m_blockCount; }
    // Every cell taken since the process began.
    uint64_t TakenCount() const { return m_takenCount; }

private:
    void* m_blocks = nullptr;          // newest block first; each block's first word links the next
    ScriptValue* m_freeList = nullptr; // a free cell's first word links the next free cell
    int32_t m_freeCount = 0;
    int32_t m_usedCount = 0;
    int32_t m_blockCount = 0;
    uint64_t m_takenCount = 0;
};

// The one pool behind every object's slot map.
extern ScriptValuePool g_ScriptValuePool;
