#pragma once
// References the debugger sends travel as handles into tables of what was sent, never as
// addresses, and what the peer sends back is looked up there and checked before use.
//
// Code: bytecode block n (in the order the blocks were first sent) is sent as (n + 1) << 32, and an
// instruction of it as that plus its byte offset. Arrays: the k-th array sent is (k + 1) | 1 << 48;
// the table holds a count of the array, so it cannot go while the debugger may name it (the table
// keeps the most recent 4,096). Script objects: their index in the collector's table | 2 << 48;
// on the way back the index must be one an object was sent from, and still hold that object.
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "core/pass_slot.h"

class VMBuffer;
struct CountedArray;
class QMObjectBase;

struct DebugReferenceTable {
    struct SentArray {
        uint64_t serial;
        CountedArray* array;
    };
    std::vector<const VMBuffer*> buffers;
    std::deque<SentArray> arrays;
    // The script objects sent, by their entry in the collector's table.
    std::unordered_map<int32_t, const QMObjectBase*> objects;
    uint64_t nextArray = 1;
    uint64_t nextPointer = 1;
};
extern constinit PassSlot<DebugReferenceTable> DebugReferencesPass;

uint64_t DebugReferences_Code(const VMBuffer* buffer);
// The bytecode block and offset of a code reference: false unless the block is one that was sent
// and still belongs to a code object, and the offset names a word inside it.
bool DebugReferences_FindCode(uint64_t reference, const VMBuffer*& buffer, int32_t& offset);

uint64_t DebugReferences_Array(CountedArray* array);
CountedArray* DebugReferences_FindArray(uint64_t reference);

uint64_t DebugReferences_Object(QMObjectBase* object);
QMObjectBase* DebugReferences_FindObject(uint64_t reference);

// Pointer values are sent as an opaque serial number and never taken back.
uint64_t DebugReferences_Pointer(const void* pointer);

// Forgets every reference (the arrays' counts are given back).
void DebugReferences_Clear();
