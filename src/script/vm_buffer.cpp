/*
 * Frees the tables and the aligned code copy; data is not freed, as it points into one of those or
 * the game data.
 */
#include "script/vm_buffer.h"

#include "core/memory_manager.h"

VMBuffer::~VMBuffer()
{
    MemFree(instructions);
    MemFree(instructionIndex);
    MemFree(valueOnTop);
    MemFree(ownedData);
}

void* VMBuffer::operator new(size_t size) { return MemAlloc(size); }
void VMBuffer::operator delete(void* block) { MemFree(block); }
