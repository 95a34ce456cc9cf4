/*
 * Walks an object's properties in phases and hands a for-in loop one name per call. Step yields
 * raw entries and moves the phase forward, and Next drops those that must not be listed. Once the
 * object's own phases are over, Next hands on to a nested iterator for the prototype, which can
 * nest again in the same way. Property lookup along the prototype chain serves to tell which
 * inherited names are shadowed.
 */
#include "script/bytecode/for_in_iterator.h"

#include <cstdio>
#include <cstring>

#include "core/memory_manager.h"
#include "core/script_object.h"
#include "core/value_string.h"
#include "core/variable_list.h"
#include "core/variable_names.h"

// A null node afterwards means the end: no list, or only empty buckets from here on. Otherwise
// bucket stays at the chain that was found, so that Advance can go on from there.
void VariableListCursor::Seek()
{
    node = nullptr;
    if (!list)
        return;
    for (; bucket < kVariableListBuckets; ++bucket) {
        if ((node = list->Bucket(bucket)) != nullptr)
            return;
    }
}

void VariableListCursor::Advance()
{
    if (!node)
        return;
    if (node->bucketNext) {
        node = node->bucketNext;
        return;
    }
    // Seek starts at bucket itself, so without this step it would find the head of the finished
    // chain again.
    ++bucket;
    Seek();
}

namespace {

// A prototype chain longer than this is a cycle.
constexpr int32_t kLongestChain = 10000;

// Slots are listed for objects that keep properties in them: in a slot map, or in a dense array an
// ordinary object kept from its earlier life on the free list. Objects made with dense slots (the
// global object, locals) are skipped to their named list.
bool ListsSlots(const QMObjectBase* object)
{
    if (object->SlotCount() == 0 || object->HasRequestedDenseSlots())
        return false;
    return object->HasDenseSlots() || object->GetSlotMap() != nullptr;
}

// No named list, no such entry and a value that is not an object all end the chain alike.
QMObjectBase* PrototypeOf(QMObjectBase* object)
{
    if (!object->m_variables)
        return nullptr;
    const VariableListNode* node = object->m_variables->FindByName("[[Prototype]]");
    return node && node->value.Is(ValueKind::Object) ? node->value.object : nullptr;
}

}  // namespace

// The nearest object wins, and on each object the named list is asked before the slots. An unset
// slot counts as absent, so the search goes on to the prototype. The depth bound makes a cyclic
// chain end in null.
const ScriptValue* ForIn_FindProperty(QMObjectBase* object, const char* name)
{
    for (int32_t depth = 0; object && depth < kLongestChain; ++depth, object = PrototypeOf(object)) {
        if (object->m_variables) {
            if (const VariableListNode* node = object->m_variables->FindByName(name))
                return &node->value;
        }
        const int32_t slot = Code_Variable_InstanceSlotOf(name);
        if (slot >= 0) {
            const ScriptValue* cell = object->PeekSlot(slot);
            if (cell && !cell->Is(ValueKind::Unset))
                return cell;
        }
    }
    return nullptr;
}

// The object must not be null. The cursor is placed on the first named node at once, even when
// slots are listed first.
ForInIterator::ForInIterator(QMObjectBase* object, int32_t attributeFilter)
    : object(object), phase(ListsSlots(object) ? ForInPhase::Slots : ForInPhase::Named), attributeFilter(attributeFilter)
{
    cursor.list = object->m_variables;
    cursor.Seek();
}

// Deleting the nested iterator runs this destructor for it too, which frees the whole chain.
ForInIterator::~ForInIterator() { delete prototypeIterator; }

void* ForInIterator::operator new(size_t size) { return MemAlloc(size); }
void ForInIterator::operator delete(void* block) { MemFree(block); }

bool ForInIterator::Step(ScriptValue& name, ScriptValue& value)
{
    switch (phase) {
    case ForInPhase::Slots: {
        ScriptValue_SetString(name, Code_Variable_NameOfId(nullptr, -1, kGameVariableIdBase + index));
        const ScriptValue* cell = object->PeekSlot(index);
        value = cell ? *cell : ScriptValue::MakeUnset();
        // With a SlotCount of 4, slots 2 and 3 are reported; then index reaches 4, goes back to 0
        // and the element phase begins.
        if (static_cast<uint32_t>(++index) >= object->SlotCount()) {
            if (object->SlotCount() < 2) {
                phase = ForInPhase::Named;
            } else {
                index = 0;
                phase = ForInPhase::Elements;
            }
        }
        return true;
    }
    case ForInPhase::Elements: {
        // The element store is the object held in slot 1, so an object with fewer than two slots
        // cannot have one.
        const ScriptValue* store = object->SlotCount() >= 2 ? object->PeekSlot(1) : nullptr;
        QMObjectBase* elements = store && store->Is(ValueKind::Object) ? store->object : nullptr;
        if (!elements || elements->SlotCount() == 0) {
            // Next takes false as the end of all phases, so an absent or empty store yields an
            // unset placeholder instead. Next drops it and goes on to the named list.
            ScriptValue_SetString(name, "");
            value = ScriptValue::MakeUnset();
            phase = ForInPhase::Named;
            return true;
        }
        char text[16];
        std::snprintf(text, sizeof text, "%d", index);
        ScriptValue_SetString(name, text);
        const ScriptValue* cell = elements->PeekSlot(index);
        value = cell ? *cell : ScriptValue::MakeUnset();
        if (static_cast<uint32_t>(++index) >= elements->SlotCount())
            phase = ForInPhase::Named;
        return true;
    }
    case ForInPhase::Named: {
        if (!cursor.node) {
            phase = ForInPhase::Done;
            return false;
        }
        const char* key = ScriptValue_GetText(cursor.node->key);
        ScriptValue_SetString(name, key ? key : "");
        value = cursor.node->value;
        // Moving on before returning leaves the cursor off the node that the loop body is about to
        // work with.
        cursor.Advance();
        if (!cursor.node)
            phase = ForInPhase::Done;
        return true;
    }
    default:
        return false;
    }
}

bool ForInIterator::Next(ScriptValue& name)
{
    while (phase != ForInPhase::Done) {
        ScriptValue candidate = ScriptValue::MakeUndefined();
        ScriptValue value = ScriptValue::MakeUnset();
        if (!Step(candidate, value)) {
            candidate.Release();
            break;
        }
        const char* text = ScriptValue_GetText(candidate);
        // Hides names such as "[[Prototype]]"; a name of exactly "[[" is still listed.
        const bool internal = !includeInternalNames && text && std::strlen(text) > 2 && std::strncmp(text, "[[", 2) == 0;
        const bool filtered = (attributeFilter & 1) && !(value.flags & ValueFlag::Enumerable);
        bool listed = !internal && !filtered && !value.Is(ValueKind::Unset);
        if (listed && startingObject) {
            // On a prototype: a name that the starting object reaches elsewhere is shadowed.
            const ScriptValue* fromStart = ForIn_FindProperty(startingObject, text ? text : "");
            const ScriptValue* fromHere = ForIn_FindProperty(object, text ? text : "");
            listed = fromStart && fromHere && fromStart->Kind() == fromHere->Kind() && fromStart->i64 == fromHere->i64;
        }
        if (listed) {
            // The caller's name must hold a valid value, as its old content is released here. The
            // candidate's string then passes to the caller and is not released.
            name.Release();
            name = candidate;
            return true;
        }
        candidate.Release();
    }
    if (!walkPrototypes || prototypesDone)
        return false;
    if (!prototypeIterator) {
        QMObjectBase* prototype = PrototypeOf(object);
        // The depth is carried from iterator to iterator, so a cyclic prototype chain ends here
        // too.
        if (!prototype || depth >= kLongestChain) {
            prototypesDone = true;
            return false;
        }
        prototypeIterator = new ForInIterator(prototype, attributeFilter);
        prototypeIterator->depth = depth + 1;
        prototypeIterator->walkPrototypes = true;
        prototypeIterator->includeInternalNames = includeInternalNames;
        // The first object stays the reference for the whole chain: with A inheriting from B and B
        // from C, the iterators of both B and C check their names against A.
        prototypeIterator->startingObject = startingObject ? startingObject : object;
    }
    if (prototypeIterator->Next(name))
        return true;
    delete prototypeIterator;
    prototypeIterator = nullptr;
    // Without this flag the next call would build the prototype iterator anew and list its names a
    // second time.
    prototypesDone = true;
    return false;
}
