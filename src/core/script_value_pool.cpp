#include "core/script_value_pool.h"

#include <algorithm>
#include <cstring>

#include "core/memory_manager.h"

#if defined(GS_SANITIZE)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// The block's first word links the next block; cells start at the first 16-byte boundary at least
// this far in.
constexpr size_t kBlockHeaderBytes = 20;
constexpr unsigned char kFreshFill = 0x78;
// The carving fills the cells below it with the fill a page at a time, as it reaches each page.
constexpr uintptr_t kFillStepBytes = 4096;

static_assert(kBlockHeaderBytes + 15 + sizeof(ScriptValue) * kScriptValuePoolCellsPerBlock <= kScriptValuePoolBlockBytes,
              "the cells fit the block whatever its alignment");
static_assert(kFillStepBytes % sizeof(ScriptValue) == 0, "fill steps end between cells");

#if defined(GS_SANITIZE)
void PoisonCells(ScriptValue* cells, size_t count) { ASAN_POISON_MEMORY_REGION(cells, count * sizeof(ScriptValue)); }
void UnpoisonCells(ScriptValue* cells, size_t count) { ASAN_UNPOISON_MEMORY_REGION(cells, count * sizeof(ScriptValue)); }
#else
void PoisonCells(ScriptValue*, size_t) {}
void UnpoisonCells(ScriptValue*, size_t) {}
#endif

// Fills free cells with the fill byte; they stay poisoned.
void FillFreeCells(ScriptValue* cells, size_t count)
{
    UnpoisonCells(cells, count);
    std::memset(static_cast<void*>(cells), kFreshFill, count * sizeof(ScriptValue));
    PoisonCells(cells, count);
}

// A free cell's link, read or written with the cell left poisoned.
ScriptValue* ReadFreeLink(ScriptValue* cell)
{
    UnpoisonCells(cell, 1);
    ScriptValue* link;
    std::memcpy(&link, static_cast<const void*>(cell), sizeof link);
    PoisonCells(cell, 1);
    return link;
}

void WriteFreeLink(ScriptValue* cell, ScriptValue* link)
{
    UnpoisonCells(cell, 1);
    std::memcpy(static_cast<void*>(cell), &link, sizeof link);
    PoisonCells(cell, 1);
}

}  // namespace

void ScriptValuePool::AddBlock()
{
    MoveFreeCellsBelow();
    auto* block = static_cast<unsigned char*>(MemAlloc(kScriptValuePoolBlockBytes));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(block) + kBlockHeaderBytes + 15) & ~uintptr_t{15};
    auto* cells = reinterpret_cast<ScriptValue*>(first);
    auto* end = reinterpret_cast<unsigned char*>(cells + kScriptValuePoolCellsPerBlock);
    // The bytes around the cells read as the fill too, as the cells will.
    std::memset(block, kFreshFill, first - reinterpret_cast<uintptr_t>(block));
    std::memset(end, kFreshFill, size_t(block + kScriptValuePoolBlockBytes - end));
    std::memcpy(block, &m_blocks, sizeof m_blocks);
    m_blocks = block;
    ++m_blockCount;

    PoisonCells(cells, kScriptValuePoolCellsPerBlock);
    m_carveFloor = cells;
    m_carveTop = cells + kScriptValuePoolCellsPerBlock;
    m_freeCount += kScriptValuePoolCellsPerBlock;
}

// What is free when a block is added comes out after all of the new block's cells: the cells given
// back first, then those of the last block not carved (its highest first), then the older ones.
void ScriptValuePool::MoveFreeCellsBelow()
{
    if (m_carveTop != m_carveFloor) {
        FillFreeCells(m_carveFloor, size_t(m_carveTop - m_carveFloor));
        for (ScriptValue* cell = m_carveFloor; cell < m_carveTop; ++cell) {
            WriteFreeLink(cell, m_older);
            m_older = cell;
        }
        m_carveTop = m_carveFloor;
    }
    if (m_givenBack != nullptr) {
        ScriptValue* last = m_givenBack;
        while (ScriptValue* next = ReadFreeLink(last)) last = next;
        WriteFreeLink(last, m_older);
        m_older = m_givenBack;
        m_givenBack = nullptr;
    }
}

ScriptValue* ScriptValuePool::Carve()
{
    ScriptValue* cell = --m_carveTop;
    const uintptr_t top = reinterpret_cast<uintptr_t>(cell + 1);
    if (cell + 1 == m_carveFloor + kScriptValuePoolCellsPerBlock || top % kFillStepBytes == 0) {
        ScriptValue* low = std::max(reinterpret_cast<ScriptValue*>(reinterpret_cast<uintptr_t>(cell) & ~(kFillStepBytes - 1)), m_carveFloor);
        FillFreeCells(low, size_t(cell + 1 - low));
    }
    return cell;
}

ScriptValue* ScriptValuePool::Take(uint32_t kindWord)
{
    ScriptValue* cell;
    if (m_givenBack != nullptr) {
        cell = m_givenBack;
        m_givenBack = ReadFreeLink(cell);
    } else if (m_carveTop != m_carveFloor) {
        cell = Carve();
    } else if (m_older != nullptr) {
        cell = m_older;
        m_older = ReadFreeLink(cell);
    } else {
        AddBlock();
        cell = Carve();
    }
    UnpoisonCells(cell, 1);
    --m_freeCount;
    ++m_usedCount;
    ++m_takenCount;
    cell->i64 = 0;
    cell->flags = 0;
    cell->kindWord = kindWord;
    return cell;
}

void ScriptValuePool::Give(ScriptValue* cell)
{
    WriteFreeLink(cell, m_givenBack);
    m_givenBack = cell;
    ++m_freeCount;
    --m_usedCount;
}
