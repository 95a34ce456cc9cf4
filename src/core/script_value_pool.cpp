#include "core/script_value_pool.h"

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

static_assert(kBlockHeaderBytes + 15 + sizeof(ScriptValue) * kScriptValuePoolCellsPerBlock <= kScriptValuePoolBlockBytes,
              "the cells fit the block whatever its alignment");

#if defined(GS_SANITIZE)
void PoisonCell(ScriptValue* cell) { ASAN_POISON_MEMORY_REGION(cell, sizeof(ScriptValue)); }
void UnpoisonCell(ScriptValue* cell) { ASAN_UNPOISON_MEMORY_REGION(cell, sizeof(ScriptValue)); }
#else
void PoisonCell(ScriptValue*) {}
void UnpoisonCell(ScriptValue*) {}
#endif

ScriptValue* ReadCellLink(const ScriptValue* cell)
{
    ScriptValue* link;
    std::memcpy(&link, cell, sizeof link);
    return link;
}

void WriteCellLink(ScriptValue* cell, ScriptValue* link) { std::memcpy(static_cast<void*>(cell), &link, sizeof link); }

}  // namespace

ScriptValuePool g_ScriptValuePool;

void ScriptValuePool::AddBlock()
{
    auto* block = static_cast<unsigned char*>(MemAlloc(kScriptValuePoolBlockBytes));
    std::memset(block, kFreshFill, kScriptValuePoolBlockBytes);
    std::memcpy(block, &m_blocks, sizeof m_blocks);
    m_blocks = block;
    ++m_blockCount;

    const uintptr_t first = (reinterpret_cast<uintptr_t>(block) + kBlockHeaderBytes + 15) & ~uintptr_t{15};
    auto* cells = reinterpret_cast<ScriptValue*>(first);
    for (int32_t i = 0; i < kScriptValuePoolCellsPerBlock; ++i) {
        WriteCellLink(&cells[i], m_freeList);
        PoisonCell(&cells[i]);
        m_freeList = &cells[i];
    }
    m_freeCount += kScriptValuePoolCellsPerBlock;
}

ScriptValue* ScriptValuePool::Take(uint32_t kindWord)
{
    if (m_freeList == nullptr)
        AddBlock();
    ScriptValue* cell = m_freeList;
    UnpoisonCell(cell);
    m_freeList = ReadCellLink(cell);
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
    WriteCellLink(cell, m_freeList);
    PoisonCell(cell);
    m_freeList = cell;
    ++m_freeCount;
    --m_usedCount;
}
