#pragma once
// The interpreter's table of string records. A string element on the VM stack is 4 bytes wide
// (the bytecode's element sizes depend on it), so it holds a handle into this table rather than a
// pointer to its CountedString. Handle 0 is the null string (no record). A handle carries a
// generation beside its slot index, so a stale or forged handle reads as the null string instead
// of reaching another string's record. Freed slots are reused: once the table is large enough,
// handles cost no allocation.
#include <cstdint>

#include "core/pass_slot.h"

struct CountedString;

constexpr uint32_t kVMNullString = 0;

// A handle that owns the one count of `record` the caller gave up; null gives handle 0.
uint32_t VMString_Adopt(CountedString* record);
// The record of a handle (not counted), or null.
CountedString* VMString_Get(uint32_t handle);
// Frees the handle and hands its count of the record to the caller (null for handle 0).
CountedString* VMString_Take(uint32_t handle);
// Frees the handle and releases its count of the record.
void VMString_Release(uint32_t handle);
// The text of a handle's record, or null.
const char* VMString_Text(uint32_t handle);
// Handles in use (tests and leak checks).
int32_t VMString_LiveCount();
// Releases every record still held and frees the table (the end of a pass): every handle reads as
// the null string.
void VMString_FreeAll();

struct CountedString;
struct StringHandleSlot {
    CountedString* record;
    uint32_t generation;   // 1-255, raised each time the slot is freed
    uint32_t nextFree;     // index of the next free slot, 0 for none
};

// The table of string records of a pass (script/script_pass.h). Slot 0 is never handed out, so
// that handle 0 means the null string.
struct StringHandleState {
    StringHandleSlot* slots = nullptr;   // memory-manager block
    uint32_t capacity = 0;
    uint32_t firstFree = 0;   // none
    uint32_t used = 1;
    int32_t live = 0;
};
extern constinit PassSlot<StringHandleState> StringHandlesPass;
