#pragma once
// The object behind a queue index: script values in one growable slot block between a head and a
// tail index. Instead of wrapping around, the queue moves its values down to slot 0 once the head
// has passed both 16 and half the tail. Dequeued values stay in their slots below the head until
// they are overwritten or cleared; the caller copies a value out of the slot it gets back.
#include <cstddef>
#include <cstdint>

#include "core/value.h"

class CDS_Queue final {
public:
    CDS_Queue() = default;
    CDS_Queue(const CDS_Queue&) = delete;
    CDS_Queue& operator=(const CDS_Queue&) = delete;
    ~CDS_Queue();

    // Grows by 16 slots when the tail reaches the capacity; the tail slot is released, then takes
    // a copy of the value.
    void Enqueue(const ScriptValue& value);
    // The slot of the head value, or null when empty. A compaction that follows never touches the
    // returned slot.
    ScriptValue* Dequeue();
    ScriptValue* Head();
    // The most recently enqueued value's slot, or null when empty.
    ScriptValue* Tail();
    // The value `place` places behind the head (0 is the head), or null.
    ScriptValue* FromHead(int32_t place) const { return place >= 0 && place < Size() ? &m_slots[m_head + place] : nullptr; }
    int32_t Size() const { return m_tail - m_head; }
    bool Empty() const { return m_tail == m_head; }
    // Releases every allocated slot; the block stays for the next Enqueue, but the capacity is 0.
    void Clear();
    // Takes the source's head, tail, capacity and every allocated slot.
    void Assign(const CDS_Queue* source);

    // Record 202: tail, head, the slot count, then every allocated slot. A new text; the caller
    // frees it.
    char* WriteToString() const;
    // Accepts records 202 and 201. False for any other id, a slot count that the text's bytes
    // cannot hold, or head and tail that do not lie in order within the slots (the queue left as
    // it was), and for a damaged value (the queue left empty).
    bool ReadFromString(const char* text, bool legacy);

    void Mark(uint8_t* mark, int32_t length) const;

    int32_t HeadIndex() const { return m_head; }
    int32_t TailIndex() const { return m_tail; }
    int32_t Capacity() const { return m_capacity; }

    static void* operator new(size_t size);
    static void operator delete(void* block);

private:
    void Compact();

    int32_t m_tail = 0;
    int32_t m_head = 0;
    int32_t m_capacity = 0;
    ScriptValue* m_slots = nullptr;
};

// Native code that talks to scripts through a queue (the asynchronous service callbacks) goes
// through the queue built-ins with the index as a real argument. A negative index does nothing.
struct DsQueueItem {
    double real;
    void* pointer;  // enqueued as a pointer value when not null, else the real is
};
int32_t DsQueue_Create();
void DsQueue_Enqueue(int32_t index, int32_t itemCount, const DsQueueItem* items);
void DsQueue_Dequeue(int32_t index, ScriptValue& result);
// 0 for a negative index.
int32_t DsQueue_Size(int32_t index);
void DsQueue_Clear(int32_t index);
