#pragma once
// The buffer table: scripts and other parts of the runner name buffers by small indices. A new
// buffer takes the lowest empty slot; a full table grows to 32 slots, then doubles. Slots are
// reused once freed and the table never shrinks. Main thread only.
#include <cstdint>

#include <vector>

#include "core/pass_slot.h"
#include "core/value.h"
#include "io/buffer.h"

// The first empty slot, growing the table when there is none.
int32_t Buffer_NewSlot();
// The buffer of an index, or null (outside the table, or an empty slot).
IBuffer* Buffer_Get(int32_t index);
// A new buffer of that size, type and alignment (fast buffers for type 3); answers its index. A
// type outside 0 to 4 is the fatal error "Unknown buffer type, ..." and answers -1.
int32_t Buffer_Create(int32_t size, int32_t type, int32_t alignment);
// Puts a buffer made elsewhere into a new slot (the table owns it from then on); its index.
int32_t Buffer_Adopt(IBuffer* buffer);
// Deletes the buffer of the index and empties its slot, whatever its use count.
void Buffer_Free(int32_t index);
// The table's slot count (empty slots included).
int32_t Buffer_TableCapacity();
// Every buffer deleted (the end of a pass); the slots stay, empty.
void Buffer_FreeAll();

// The buffers of a pass (io/io_pass.h), by index.
struct BufferTable {
    std::vector<IBuffer*> slots;
};
extern constinit PassSlot<BufferTable> BuffersPass;

// The write compiled code calls directly: Write's status, or "Illegal Buffer Index" reported and -1.
int32_t buffer_write_typed(int32_t index, int32_t code, const ScriptValue& value);
