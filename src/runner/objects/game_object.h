#pragma once
// Object definitions: the templates instances are made from (name, sprite, mask, depth, parent,
// flags, physics settings), their event handlers by event type and number, and the lists of their
// live instances. A CEvent binds one event of one object (or one timeline moment) to the code
// object that runs it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/byte_span.h"
#include "core/event_numbers.h"
#include "core/object_list_node.h"

class CCode;
class CInstance;

namespace ObjectFlag {
constexpr uint32_t Solid = 0x1;
constexpr uint32_t Visible = 0x2;
constexpr uint32_t Persistent = 0x4;
constexpr uint32_t InCollisionPairs = 0x8;
constexpr uint32_t CollisionsEnabled = 0x10;
constexpr uint32_t Defaults = Visible | CollisionsEnabled;
}  // namespace ObjectFlag

// Event numbers above this are refused when loading (no type numbers its events past the highest
// object index), since a type's handler table grows to its highest number: gigabytes for a damaged one.
constexpr int32_t kMaxEventNumber = 99999;

class CEvent {
public:
    CEvent() = default;
    virtual ~CEvent();
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    // Reads the action list at `actionListOffset` (a count, then offsets of 14-word action
    // records) and, when the runner has code objects, makes the code object of the first action's
    // code id (word 8). A list without actions leaves the event empty. False, with the event left
    // as it was, when the list or the first action leaves the container.
    bool Load(const ByteSpan& container, size_t actionListOffset);
    bool Compile() { return true; }
    // Runs the code object on (self, other) with a scratch result, the relative flag cleared for
    // the run and restored afterwards; answers the code runner's result.
    bool Execute(CInstance* self, CInstance* other);
    // Only an event with its text set counts as present.
    bool Present() const { return text != nullptr; }

    CCode* code = nullptr;        // owned
    const char* text = nullptr;   // "" exactly when the code object was made
};

// The instances of one object, in order of addition. The list holds the instances without owning
// them. A node is one the instance carries while it has a free one (core/object_list_node.h), else
// one from the memory manager, filed in an index so that a removal does not walk the list (an
// instance added twice sends the list back to walking until it is empty).
class ObjectInstanceList {
public:
    using Node = ObjectListNode;

    ObjectInstanceList() = default;
    ~ObjectInstanceList() { Clear(); }
    ObjectInstanceList(const ObjectInstanceList&) = delete;
    ObjectInstanceList& operator=(const ObjectInstanceList&) = delete;

    void Append(CInstance* instance);
    // Removes the first node holding the instance; false when none does.
    bool Remove(CInstance* instance);
    // Lets go of every node; the instances keep their records (a carried node is freed in it).
    void Clear();

    Node* First() const { return m_first; }
    Node* Last() const { return m_last; }
    int32_t Count() const { return m_count; }

    using Placed = ObjectListPlace;
    // Calls visit(instance) for every node's instance from the first up to the first node that
    // holds none, as a walk along the links that reads the next node before each visit would.
    // While the visits leave the list alone, the instances are read from an array in list order,
    // and fetch(order, at) is called before the visit of order[at], to ask for the lines of
    // instances some steps ahead (a walk along the links would wait for each next node). Once a
    // visit changes the list, the walk goes on along the links from the node it read next.
    template <typename Visit, typename Fetch>
    void WalkNextBefore(Visit&& visit, Fetch&& fetch) const;
    // The nodes in list order with their instances, an array kept until the list next changes.
    // False when the array is not the whole list: it ends at the first node without an instance.
    bool WholeInOrder(std::span<const Placed>& order) const;

private:
    // The instance's node here while the list is indexed (it holds the instance at most once).
    Node* FindIndexed(CInstance* instance) const;
    void StopIndexing();
    void Release(Node* node, bool indexed);

    Node* m_first = nullptr;
    Node* m_last = nullptr;
    int32_t m_count = 0;
    bool m_indexed = true;
    // The nodes up to the first without an instance, in list order, taken again after the list
    // changed: the array holds the list as it stood at m_inOrderAt changes (every append, removal
    // and clearing counts one); an append keeps it in step.
    const std::vector<Placed>& InOrder() const;
    uint64_t m_changes = 0;
    mutable uint64_t m_inOrderAt = ~uint64_t{0};
    mutable std::vector<Placed> m_inOrder;
};

template <typename Visit, typename Fetch>
void ObjectInstanceList::WalkNextBefore(Visit&& visit, Fetch&& fetch) const
{
    const std::vector<Placed>& order = InOrder();
    const uint64_t changes = m_changes;
    const size_t size = order.size();
    const Node* next = nullptr;
    for (size_t at = 0; at < size; ++at) {
        fetch(std::span<const Placed>(order), at);
        next = at + 1 < size ? order[at + 1].node : nullptr;
        visit(order[at].instance);
        if (m_changes != changes) [[unlikely]] {
            for (const Node* node = next; node && node->instance; node = next) {
                next = node->next;
                visit(node->instance);
            }
            return;
        }
    }
}

struct PhysicsShapePoint {
    float x;
    float y;
};

class CGameObject {
public:
    explicit CGameObject(int32_t objectIndex);
    ~CGameObject();
    CGameObject(const CGameObject&) = delete;
    CGameObject& operator=(const CGameObject&) = delete;

    // Reads the OBJT record at `recordOffset` (name excepted: the table names the object).
    // dataVersion selects the physics block's layout. False when the record is damaged (a list
    // or record leaves the container, more than 12 event types, an event number outside 0 to
    // 99,999); the object is then left cleared.
    bool Load(const ByteSpan& container, size_t recordOffset, int32_t dataVersion);

    // A copy of the text becomes the name; null or empty leaves no name.
    void SetName(const char* text);
    // Takes a memory-manager text the caller made.
    void TakeName(char* text);
    const char* Name() const { return m_name; }

    // Back to the defaults: no events, empty instance lists, no name, no parent link.
    void Clear();

    // Compiles every event, naming each in the error context first; false on the first failure.
    bool CompileEvents();

    // The object's own handler of (type, number), ancestors not consulted. A type outside 0..11
    // or a negative number is the fatal runtime error "Invalid event argument".
    CEvent* GetOwnEvent(int32_t type, int32_t number) const;
    // The handler of (type, number) found from this object up through its parents: the first
    // object of the chain with its own present event wins. A collision event with no handler for
    // the other object itself is then looked for as a collision with each ancestor of the other
    // object, nearest first, searching this object's whole chain for each. `owner`, when given,
    // receives the index of the object whose table held the handler. A type outside 0..11 or a
    // negative number is reported as by GetOwnEvent and finds nothing.
    CEvent* FindEvent(int32_t type, int32_t number, int32_t* owner = nullptr) const;
    bool HasEvent(int32_t type, int32_t number) const { return FindEvent(type, number) != nullptr; }
    // Sets marks[n] for every number n that this object or an ancestor (the chain FindEvent searches)
    // has its own present event of the type for, the marks growing as far as those numbers need.
    // Whether it marked any; nothing for a type outside 0..11.
    bool MarkPresentEvents(int32_t type, std::vector<uint8_t>& marks) const;
    // Whether an ancestor of this object (its parent, the parent's parent, and so on) has an index
    // below marks.size() that is marked: where FindEvent looks for a collision with this object when
    // the chain has no handler for this object itself.
    bool AncestorMarked(const std::vector<uint8_t>& marks) const;
    // The size of the type's slot array (0 for a type outside 0..11).
    int32_t EventSlotCount(int32_t type) const;
    // The slot itself, present or not; null when empty or out of range.
    CEvent* EventSlot(int32_t type, int32_t number) const;

    // True when objectIndex is the parent, the grandparent, and so on up the linked parents.
    bool IsDescendantOf(int32_t objectIndex) const;

    // Joins the instance to this object's own list and to the all-instances lists of this object
    // and each ancestor; RemoveInstance undoes it.
    void AddInstance(CInstance* instance);
    void RemoveInstance(CInstance* instance);
    void ClearInstanceLists();
    const ObjectInstanceList& Instances() const { return m_instances; }
    const ObjectInstanceList& AllInstances() const { return m_allInstances; }

    uint32_t flags = ObjectFlag::Defaults;
    int32_t spriteIndex = -1;
    int32_t depth = 0;
    int32_t parentIndex = -1;   // any negative value: no parent (the container stores -100)
    int32_t maskIndex = -1;
    int32_t index;

    uint8_t physicsEnabled = 0;
    uint8_t physicsSensor = 0;
    int32_t physicsShape = 0;   // 0 circle, 1 box, 2 polygon
    int32_t physicsGroup = 0;
    float physicsDensity = 0.0f;
    float physicsRestitution = 0.0f;
    float physicsLinearDamping = 0.0f;
    float physicsAngularDamping = 0.0f;
    float physicsFriction = 0.2f;
    uint8_t physicsAwake = 1;
    uint8_t physicsKinematic = 0;
    std::vector<PhysicsShapePoint> physicsPoints;

    // Linked by the object table once every object is loaded, only when the parent exists and
    // the link makes no cycle.
    CGameObject* parent = nullptr;

private:
    bool LoadEvents(const ByteSpan& container, size_t offset);
    void DeleteEvents();

    char* m_name = nullptr;
    // Slot n of a type: its handler of event number n, or null. The slots of every type lie in one
    // block and the handlers in another, each made once when the events are loaded.
    std::span<CEvent*> m_events[kEventTypeCount];
    std::unique_ptr<CEvent*[]> m_slotBlock;
    std::unique_ptr<CEvent[]> m_eventBlock;
    ObjectInstanceList m_instances;
    ObjectInstanceList m_allInstances;
};

// The index of the sprite word of an OBJT record: bit 31 is dropped unless one of bits 28 to 30
// is set (so -1 stays -1).
int32_t Object_SpriteIndexFromWord(uint32_t word);
// The bit that word drops (bit 31 when bits 28 to 30 are clear, else 0): the loader gathers it into
// the process's object loader mark, which the debug overlay's version line shows as "*".
uint32_t Object_LoaderMarkOfWord(uint32_t word);
