#pragma once
// With-blocks: run a body once for each instance a target names, with self set to that instance
// and other to the instance that entered the block; afterwards self and other are put back.
//
// The instances are taken as a snapshot when the block begins, so instances created, destroyed or
// deactivated inside the body do not change which instances are visited. An instance takes part
// when it is neither marked for destruction nor deactivated (self and other are used as they are).
// The snapshot is visited from its last instance back to its first: for all, the reverse of the
// room's active-list order; for an object, the reverse of its all-instances list, with instances
// whose object or activation changed in this stage (appended last) coming first.
//
// Snapshots live in a stack of buffers, one per nesting level, kept from block to block: once the
// buffers are large enough a with-block allocates nothing.
//
// Compiled code:
//     for (WithBlock with(target, self, other); with.Active(); with.Next()) {
//         ... body; break and continue work as in the script ...
//     }
#include <cstdint>

#include "core/pass_slot.h"

class CInstance;

// Targets below the object indices.
namespace WithTarget {
constexpr int32_t Self = -1;
constexpr int32_t Other = -2;
constexpr int32_t All = -3;
constexpr int32_t Noone = -4;
constexpr int32_t Global = -5;
constexpr int32_t SelfAlias = -6;
constexpr int32_t Local = -7;
// 0 to kFirstInstanceId - 1 are object indices; kFirstInstanceId and above are instance ids.
constexpr int32_t kFirstInstanceId = 100000;
}  // namespace WithTarget

// The state of one with-block, kept in the frame of the code that runs it.
struct WithIterator {
    CInstance* savedSelf = nullptr;
    CInstance* savedOther = nullptr;
    // One past the next slot to visit; slot 0 of a snapshot is null and ends the block. Null once
    // the block has ended (or when it visits nothing).
    CInstance* const* cursor = nullptr;
    // The snapshot buffer level this block holds, -1 for none.
    int32_t level = -1;
};

// Saves *self and *other, takes the snapshot of `target` and makes *self its first instance to
// visit and *other the entering self. Answers the number of instances to visit (1 for self, other
// and an instance id; 0 when none takes part, self and other then unchanged) or -1 for noone,
// global and local. The body runs only for a result above 0. A null self or other visits nothing.
int32_t WithIterator_Begin(WithIterator* iterator, CInstance** self, CInstance** other, int32_t target);

// Makes *self the next instance of the snapshot; false when there is none left.
inline bool WithIterator_Next(WithIterator* iterator, CInstance** self)
{
    if (!iterator->cursor)
        return false;
    CInstance* next = *--iterator->cursor;
    if (!next) {
        iterator->cursor = nullptr;
        return false;
    }
    *self = next;
    return true;
}

// Gives back the snapshot buffer and restores *self and *other. Called once after every
// with-block, whatever Begin answered and however the body was left. Ending an outer block also
// gives back the buffers of inner blocks whose end was never reached.
void WithIterator_End(WithIterator* iterator, CInstance** self, CInstance** other);

// The runtime error the interpreter reports for a with target that is not an instance:
// "Cannot use global in with statement" (-5), "Cannot use local in with statement" (-7); null for
// any other target. Compiled code reports nothing for them.
const char* WithIterator_TargetError(int32_t target);

// Frees the snapshot buffers (the end of a pass); no with-block may be running.
void WithIterator_FreeBuffers();

// One nesting level of the snapshot stack. Slot 0 is always null; the instances follow in
// snapshot order.
struct SnapshotBuffer {
    CInstance** slots = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;   // slots written, the null included
};

// The snapshot stack of a pass (script/script_pass.h): its buffers are kept from block to block
// (memory-manager blocks).
struct WithIteratorState {
    SnapshotBuffer* levels = nullptr;
    int32_t levelCapacity = 0;
    int32_t depth = 0;   // levels in use
};
extern constinit PassSlot<WithIteratorState> WithIteratorPass;

// A with-block as a scope: begins in the constructor, ends in the destructor.
class WithBlock {
public:
    WithBlock(int32_t target, CInstance*& self, CInstance*& other)
        : m_self(&self), m_other(&other), m_count(WithIterator_Begin(&m_iterator, m_self, m_other, target)),
          m_active(m_count > 0)
    {
    }
    ~WithBlock() { WithIterator_End(&m_iterator, m_self, m_other); }
    WithBlock(const WithBlock&) = delete;
    WithBlock& operator=(const WithBlock&) = delete;

    // True while self is an instance to run the body for.
    bool Active() const { return m_active; }
    void Next() { m_active = WithIterator_Next(&m_iterator, m_self); }
    // What WithIterator_Begin answered.
    int32_t Count() const { return m_count; }

private:
    WithIterator m_iterator;
    CInstance** m_self;
    CInstance** m_other;
    int32_t m_count;
    bool m_active;
};
