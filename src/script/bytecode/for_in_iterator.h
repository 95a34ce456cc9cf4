#pragma once
// The property iterator behind for-in loops: lists the names of an object's properties, first its
// variable slots, then the elements of its element store, then its named list (bucket by bucket,
// each bucket from its newest node), and, when asked, those of its prototypes that it does not
// shadow. A for-in loop carries it on the stack as a value of kind 14 that does not own it; the
// loop's end deletes it.
#include <cstddef>
#include <cstdint>

#include "core/value.h"

class CVariableList;
class QMObjectBase;
struct VariableListNode;

// The current node of a walk over a named list.
struct VariableListCursor {
    VariableListNode* node = nullptr;
    int32_t bucket = 0;
    const CVariableList* list = nullptr;

    // To the first node of the first non-empty bucket at or after `bucket`.
    void Seek();
    // To the next node of the bucket chain, else the head of the next non-empty bucket.
    void Advance();
};

namespace ForInPhase {
constexpr int32_t Slots = 0;
constexpr int32_t Elements = 1;
constexpr int32_t Named = 2;
constexpr int32_t Done = 3;
}  // namespace ForInPhase

class ForInIterator {
public:
    // Bit 0 of the filter skips properties without the enumerable flag.
    ForInIterator(QMObjectBase* object, int32_t attributeFilter);
    ~ForInIterator();
    ForInIterator(const ForInIterator&) = delete;
    ForInIterator& operator=(const ForInIterator&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    // The next listed name as a new string value; false at the end.
    bool Next(ScriptValue& name);
    // One raw step of the current phase: the name (a new string value) and the property's value
    // (a borrowed copy, not counted); false in the last phase.
    bool Step(ScriptValue& name, ScriptValue& value);

    QMObjectBase* object;
    int32_t phase;
    int32_t index = 2;   // slots 0 and 1 belong to the object model
    int32_t attributeFilter;
    bool walkPrototypes = false;
    bool includeInternalNames = false;
    QMObjectBase* startingObject = nullptr;
    VariableListCursor cursor;
    ForInIterator* prototypeIterator = nullptr;
    bool prototypesDone = false;   // the prototypes were listed to their end
    int32_t depth = 0;             // prototype iterators above this one (a cycle stops the walk)
};

// The property of that name on the object or along its "[[Prototype]]" chain, or null.
const ScriptValue* ForIn_FindProperty(QMObjectBase* object, const char* name);
