/*
 * Builds object definitions from container records, answers event lookups on them and keeps the
 * lists of their live instances. Loading resets the object, reads its words in order, then sizes
 * and fills two blocks, one of event slots and one of handlers. A lookup starts in an object's own
 * slots and climbs the parent links, which the object table sets after loading. List nodes sit
 * inside the instance while it has a free one, and otherwise come from the memory manager and are
 * filed in a process-wide index. Each list counts its changes, which tells its cached array when
 * it is out of date.
 */
#include "runner/objects/game_object.h"

#include <algorithm>

#include "core/error_report.h"
#include "core/instance.h"
#include "core/memory_manager.h"
#include "core/pointer_index.h"
#include "core/runtime_error.h"
#include "runner/objects/object_table.h"
#include "runner/load/record_words.h"
#include "runner/load/runner_process.h"
#include "runner/objects/objects_state.h"
#include "script/code.h"
#include "script/runtime_strings.h"

namespace {

// Bounds every walk up the parent links; the object table never links a cycle, so a walk that
// gets this far has met a link made behind its back.
constexpr int32_t kMaxParentChain = kMaxEventNumber + 1;

// Words are four bytes, so word 8 of an action record starts 32 bytes in.
constexpr size_t kActionRecordCodeIdOffset = 8 * 4;

// The sprite word's top bit, and the bits whose presence keeps it in the index.
constexpr uint32_t kSpriteWordTopBit = 0x80000000u;
constexpr uint32_t kSpriteWordKeepsTopBit = 0x70000000u;

// The longest parent chain a lookup follows: no chain without a cycle holds more objects than
// the table, so a lookup on a cycle linked behind the table's back still ends.
int32_t ParentChainLimit()
{
    // With 3 objects in the table the limit is 4; before a table exists the fixed bound is used.
    const Hash<CGameObject>* table = Object_Table();
    return table != nullptr ? table->Count() + 1 : kMaxParentChain;
}

// The first object of the chain from `start` with its own present (type, number) event.
CEvent* FindOwnEventInChain(const CGameObject* start, int32_t type, int32_t number, int32_t limit, int32_t* owner)
{
    int32_t steps = 0;
    for (const CGameObject* object = start; object && steps < limit; object = object->parent, ++steps) {
        CEvent* event = object->EventSlot(type, number);
        if (event != nullptr && event->Present()) {
            // Written only on a hit, so a caller's preset value survives a chain without a
            // handler.
            if (owner)
                *owner = object->index;
            return event;
        }
    }
    return nullptr;
}

}  // namespace


// 0x80000005 has bits 28 to 30 clear, so the answer is 0x80000000; 0x90000005 has bit 28 set, so
// the answer is 0.
uint32_t Object_LoaderMarkOfWord(uint32_t word)
{
    return (word & kSpriteWordKeepsTopBit) == 0 ? word & kSpriteWordTopBit : 0u;
}

// Takes off exactly the bit reported by the mark: 0x80000005 becomes 5, while 0x90000005 keeps its
// top bit and comes out negative.
int32_t Object_SpriteIndexFromWord(uint32_t word)
{
    return static_cast<int32_t>(word & ~Object_LoaderMarkOfWord(word));
}

// ---- CEvent ----

CEvent::~CEvent() { delete code; }

bool CEvent::Load(const ByteSpan& container, size_t actionListOffset)
{
    ContainerList actions;
    if (!Container_ListAt(container, actionListOffset, actions))
        return false;
    // An empty list has no first action: its "offset" would be whatever bytes follow the count.
    if (actions.count == 0)
        return true;
    int32_t codeId;
    const size_t firstAction = ContainerList_Entry(container, actions, 0);
    if (firstAction == 0 || !container.ReadI32(firstAction + kActionRecordCodeIdOffset, codeId))
        return false;
    // Without code objects the load still succeeds, but text stays null, so lookups pass over this
    // event.
    if (!Code_Build().HasCode())
        return true;
    // A number listed twice in the container loads into one handler again, so an earlier code
    // object may be here; the last record wins.
    delete code;
    code = new CCode(codeId, 0);
    // Present() tests only this pointer, so setting it is what makes the event visible to lookups.
    // The literal needs no freeing.
    text = "";
    return true;
}

bool CEvent::Execute(CInstance* self, CInstance* other)
{
    // The flag is shared state. Keeping the old value in a local lets an event started from inside
    // another event's code hand the outer one its own setting back.
    const uint8_t savedRelative = ObjectsState_Get().actionRelative;
    ObjectsState_Get().actionRelative = 0;
    ScriptValue scratch = ScriptValue::MakeUndefined();
    const bool result = Code_RunChecked(self, other, code, &scratch, 0);
    // The result value is not wanted, but whatever the code stored in it has to be let go on
    // success and failure alike.
    scratch.Release();
    ObjectsState_Get().actionRelative = savedRelative;
    return result;
}

// ---- ObjectInstanceList ----

namespace {

// The allocated node of each instance in each indexed list, kept for the process (runner_process.h).
PointerIndex<ObjectListNode>& InstanceNodes() { return RunnerProcess_Get().instanceNodes; }

// Index entries are filed under two addresses, the list first and the instance second. A null
// instance files under 0, the key FindIndexed asks for.
uintptr_t Key(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

// Tells the two kinds of node apart by address: a carried node lies inside its instance's own
// array. This reads through node->instance, so an instance must still exist when its nodes are
// released.
bool Carried(const ObjectListNode* node)
{
    const CInstance* instance = node->instance;
    return instance != nullptr && node >= instance->listNodes && node < instance->listNodes + kInstanceListNodes;
}

// A null list finds a free node, since Release resets that field; a real list finds the instance's
// node in that list.
ObjectListNode* CarriedNodeIn(CInstance* instance, const void* list)
{
    for (ObjectListNode& node : instance->listNodes)
        if (node.list == list) return &node;
    return nullptr;
}

}  // namespace

ObjectListNode* ObjectInstanceList::FindIndexed(CInstance* instance) const
{
    // A null instance carries no nodes and has no counter to consult, so only the index can know
    // it.
    if (instance == nullptr) return InstanceNodes().Find(Key(this), 0);
    if (Node* node = CarriedNodeIn(instance, this)) return node;
    // The counter covers the instance's allocated nodes in all indexed lists, so zero spares the
    // index search.
    return instance->indexedListNodes > 0 ? InstanceNodes().Find(Key(this), Key(instance)) : nullptr;
}

// Takes this list's entries out of the index while leaving the nodes linked. Clearing m_indexed
// afterwards keeps Release from erasing an entry or lowering a counter a second time.
void ObjectInstanceList::StopIndexing()
{
    for (Node* node = m_first; node; node = node->next) {
        if (Carried(node)) continue;
        InstanceNodes().Erase(Key(this), Key(node->instance));
        if (node->instance) --node->instance->indexedListNodes;
    }
    m_indexed = false;
}

// Expects a node that is already unlinked, or whose next link the caller has already read, because
// the memory may be gone on return.
void ObjectInstanceList::Release(Node* node, bool indexed)
{
    if (Carried(node)) {
        // The memory belongs to the instance, so the node is only marked free for the next list
        // that needs one.
        node->list = nullptr;
        return;
    }
    if (indexed) {
        InstanceNodes().Erase(Key(this), Key(node->instance));
        if (node->instance) --node->instance->indexedListNodes;
    }
    MemFree(node);
}

const std::vector<ObjectInstanceList::Placed>& ObjectInstanceList::InOrder() const
{
    // m_inOrderAt starts at the largest 64-bit value and m_changes at 0, so the first call builds
    // the array. The returned reference shows the list only until its next change.
    if (m_inOrderAt != m_changes) {
        m_inOrder.clear();
        for (Node* node = m_first; node && node->instance; node = node->next) m_inOrder.push_back({node, node->instance});
        m_inOrderAt = m_changes;
    }
    return m_inOrder;
}

bool ObjectInstanceList::WholeInOrder(std::span<const Placed>& order) const
{
    order = InOrder();
    // With three nodes of which the second has no instance, the array holds 1 entry against a
    // count of 3, so the answer is false. The span is set even then.
    return order.size() == static_cast<size_t>(m_count);
}

void ObjectInstanceList::Append(CInstance* instance)
{
    // Held already: the index keeps one node per instance, so this list walks from now on.
    if (m_indexed && FindIndexed(instance) != nullptr) StopIndexing();
    Node* node = instance ? CarriedNodeIn(instance, nullptr) : nullptr;
    const bool carried = node != nullptr;
    // Reached when the instance is null or all its carried nodes are in use.
    if (!carried) node = static_cast<Node*>(MemAlloc(sizeof(Node)));
    *node = Node{m_last, nullptr, instance, this};
    (m_last ? m_last->next : m_first) = node;
    m_last = node;
    ++m_count;
    // The array ends at the first node without an instance: one appended after all the others
    // keeps it whole.
    const bool inStep = m_inOrderAt == m_changes && m_inOrder.size() == static_cast<size_t>(m_count - 1);
    // The in-step test has to come before this line, as it compares stamps from before the append.
    // For example, an array of 2 entries stamped 5 matches a count that has just become 3; the
    // change number then becomes 6, and the array gains its third entry and the stamp 6. A null
    // instance leaves the old stamp, so the next InOrder rebuilds.
    ++m_changes;
    if (inStep && instance) {
        m_inOrder.push_back({node, instance});
        m_inOrderAt = m_changes;
    }
    // A carried node is found through the instance itself and needs no index entry.
    if (!m_indexed || carried) return;
    InstanceNodes().Set(Key(this), Key(instance), node);
    if (instance) ++instance->indexedListNodes;
}

bool ObjectInstanceList::Remove(CInstance* instance)
{
    Node* node = nullptr;
    if (m_indexed) {
        // An indexed list holds an instance at most once, so the node found is also the first one.
        node = FindIndexed(instance);
    } else {
        for (node = m_first; node && node->instance != instance; node = node->next) {}
    }
    if (!node)
        return false;
    (node->previous ? node->previous->next : m_first) = node->next;
    (node->next ? node->next->previous : m_last) = node->previous;
    // Comes after the unlinking above, which still reads the node's links.
    Release(node, m_indexed);
    --m_count;
    ++m_changes;
    // An empty list holds no instance twice, so a list that had gone back to walking can use the
    // index again.
    if (m_count == 0) m_indexed = true;
    return true;
}

void ObjectInstanceList::Clear()
{
    Node* node = m_first;
    while (node) {
        // Read before Release, which may free the node.
        Node* next = node->next;
        Release(node, m_indexed);
        node = next;
    }
    m_first = m_last = nullptr;
    m_count = 0;
    m_indexed = true;
    ++m_changes;
}

// ---- CGameObject ----

CGameObject::CGameObject(int32_t objectIndex) : index(objectIndex) { Clear(); }

CGameObject::~CGameObject() { Clear(); }

// Resets everything except index, so an object whose load failed still knows its number. Load
// relies on this to start from defaults for fields the record does not carry.
void CGameObject::Clear()
{
    flags = ObjectFlag::Defaults;
    spriteIndex = -1;
    depth = 0;
    parentIndex = -1;
    maskIndex = -1;
    parent = nullptr;
    physicsEnabled = 0;
    physicsSensor = 0;
    physicsShape = 0;
    physicsGroup = 0;
    physicsDensity = 0.0f;
    physicsRestitution = 0.0f;
    physicsLinearDamping = 0.0f;
    physicsAngularDamping = 0.0f;
    physicsFriction = 0.2f;
    physicsAwake = 1;
    physicsKinematic = 0;
    physicsPoints.clear();
    SetName(nullptr);
    DeleteEvents();
    ClearInstanceLists();
}

// The spans view the slot block and the slots point into the handler block, so the views go first.
// Freeing the handler block runs each handler's destructor, which deletes its code object.
void CGameObject::DeleteEvents()
{
    for (std::span<CEvent*>& slots : m_events)
        slots = {};
    m_slotBlock.reset();
    m_eventBlock.reset();
}

void CGameObject::SetName(const char* text)
{
    TakeName(text != nullptr && text[0] != '\0' ? String_Duplicate(text) : nullptr);
}

// The next call frees this text through the memory manager, so it must come from there. The old
// name is freed at once, which makes a pointer taken earlier from Name() stale.
void CGameObject::TakeName(char* text)
{
    MemFree(m_name);
    m_name = text;
}

bool CGameObject::Load(const ByteSpan& container, size_t recordOffset, int32_t dataVersion)
{
    Clear();
    // Word 0 is the name's offset, which Object_Load reads, so reading starts at word 1.
    WordReader words{container, recordOffset + 4};
    const uint32_t spriteWord = words.Next();
    spriteIndex = Object_SpriteIndexFromWord(spriteWord);
    // Gathered with OR, so one marked record leaves the mark set whatever the later records hold.
    RunnerProcess_Get().objectLoaderMark |= Object_LoaderMarkOfWord(spriteWord);
    // Each word is read in its own statement because the reads advance one cursor; inside a single
    // | expression their order would not be fixed.
    const bool visible = words.Next() != 0;
    const bool solid = words.Next() != 0;
    depth = words.NextInt();
    const bool persistent = words.Next() != 0;
    parentIndex = words.NextInt();
    maskIndex = words.NextInt();
    // Visible and persistent but not solid gives 0x10 + 0x2 + 0x4 = 0x16.
    flags = ObjectFlag::CollisionsEnabled | (visible ? ObjectFlag::Visible : 0u) | (solid ? ObjectFlag::Solid : 0u) |
            (persistent ? ObjectFlag::Persistent : 0u);

    // Older records have no physics block: the event list follows directly and the physics fields
    // keep the values from Clear.
    if (dataVersion >= 6) {
        physicsEnabled = words.NextFlag();
        physicsSensor = words.NextFlag();
        physicsShape = words.NextInt();
        physicsDensity = words.NextFloat();
        physicsRestitution = words.NextFloat();
        physicsGroup = words.NextInt();
        physicsLinearDamping = words.NextFloat();
        physicsAngularDamping = words.NextFloat();
        // The count precedes the version 9 fields while the points follow them, so it is held
        // until those are read.
        const uint32_t pointCount = words.Next();
        if (dataVersion >= 9) {
            physicsFriction = words.NextFloat();
            physicsAwake = words.NextFlag();
            physicsKinematic = words.NextFlag();
        }
        // A point is two 4-byte floats, so 100 points need 800 bytes. Checking before the resize
        // keeps a damaged count from asking for a huge allocation.
        if (words.ok && !container.Contains(words.offset, size_t(pointCount) * 8))
            words.ok = false;
        if (words.ok) {
            physicsPoints.resize(pointCount);
            for (PhysicsShapePoint& point : physicsPoints) {
                point.x = words.NextFloat();
                point.y = words.NextFloat();
            }
        }
    }
    // The event list begins where the last read stopped. A failure partway through it may leave
    // some handlers made, and Clear drops them.
    if (!words.ok || !LoadEvents(container, words.offset)) {
        Clear();
        return false;
    }
    return true;
}

bool CGameObject::LoadEvents(const ByteSpan& container, size_t offset)
{
    ContainerList types;
    // The count is checked because types index the fixed-size arrays below.
    if (!Container_ListAt(container, offset, types) || types.count > uint32_t(kEventTypeCount))
        return false;
    // A first walk checks the lists and sizes the blocks: each type's slots up to its highest event
    // number, one handler for each listed event.
    ContainerList events[kEventTypeCount];
    size_t slotCounts[kEventTypeCount] = {};
    size_t slotTotal = 0, eventTotal = 0;
    for (uint32_t type = 0; type < types.count; ++type) {
        const uint32_t listOffset = ContainerList_Entry(container, types, type);
        // A zero offset here is a type without events, whereas a zero offset for an event record
        // fails the load.
        if (listOffset == 0)
            continue;
        if (!Container_ListAt(container, listOffset, events[type]))
            return false;
        for (uint32_t e = 0; e < events[type].count; ++e) {
            const uint32_t recordOffset = ContainerList_Entry(container, events[type], e);
            int32_t number;
            if (recordOffset == 0 || !container.ReadI32(recordOffset, number) || number < 0 || number > kMaxEventNumber)
                return false;
            // Event numbers 0 and 3 need 4 slots but only 2 handlers.
            slotCounts[type] = std::max(slotCounts[type], size_t(number) + 1);
        }
        slotTotal += slotCounts[type];
        // Counts repeated numbers too, so the handler block is never too short; a repeat just
        // leaves one handler unused.
        eventTotal += events[type].count;
    }
    if (slotTotal == 0)
        return true;
    m_slotBlock = std::make_unique<CEvent*[]>(slotTotal);   // all null
    m_eventBlock = std::make_unique<CEvent[]>(eventTotal);
    CEvent** slotsAt = m_slotBlock.get();
    CEvent* nextEvent = m_eventBlock.get();
    // Covers types beyond those listed as well; their count is 0, so they get empty spans.
    for (int32_t type = 0; type < kEventTypeCount; ++type) {
        m_events[type] = std::span<CEvent*>(slotsAt, slotCounts[type]);
        slotsAt += slotCounts[type];
    }
    for (uint32_t type = 0; type < types.count; ++type) {
        std::span<CEvent*> slots = m_events[type];
        for (uint32_t e = 0; e < events[type].count; ++e) {
            const uint32_t recordOffset = ContainerList_Entry(container, events[type], e);
            int32_t number = 0;
            // The result needs no check, as the first walk already read this word and tested its
            // range.
            container.ReadI32(recordOffset, number);
            // A number listed twice loads into the same handler again.
            if (slots[size_t(number)] == nullptr)
                slots[size_t(number)] = nextEvent++;
            // The event number fills the record's first word, so its action list starts 4 bytes
            // on.
            if (!slots[size_t(number)]->Load(container, size_t(recordOffset) + 4))
                return false;
        }
    }
    return true;
}

bool CGameObject::CompileEvents()
{
    for (int32_t type = 0; type < kEventTypeCount; ++type) {
        const std::span<CEvent*> slots = m_events[type];
        for (size_t number = 0; number < slots.size(); ++number) {
            if (slots[number] == nullptr)
                continue;
            // Completes the context in which Object_Prepare has already set the object's index.
            ErrorState_Get().context.eventType = type;
            ErrorState_Get().context.eventNumber = static_cast<int32_t>(number);
            if (!slots[number]->Compile())
                return false;
        }
    }
    return true;
}

CEvent* CGameObject::GetOwnEvent(int32_t type, int32_t number) const
{
    if (type < 0 || type >= kEventTypeCount || number < 0) {
        VM_Error("Invalid event argument");
        return nullptr;
    }
    // A number past the slots is no error, just an event the object lacks.
    CEvent* event = EventSlot(type, number);
    return event != nullptr && event->Present() ? event : nullptr;
}

CEvent* CGameObject::FindEvent(int32_t type, int32_t number, int32_t* owner) const
{
    // Preset so that a lookup that finds nothing still names this object.
    if (owner)
        *owner = index;
    if (type < 0 || type >= kEventTypeCount || number < 0)
        return GetOwnEvent(type, number);   // reports the bad argument
    const int32_t limit = ParentChainLimit();
    if (CEvent* event = FindOwnEventInChain(this, type, number, limit, owner))
        return event;
    if (type != EventType::Collision)
        return nullptr;
    // A handler for colliding with an ancestor of the other object serves the other object too.
    const CGameObject* other = Object_Get(number);
    // Say object 5 meets object 8, whose parent is 3. Handlers for 8 were sought in 5 and all its
    // ancestors above; only then are handlers for 3 sought along the same chain. An inherited
    // handler for 8 therefore beats 5's own handler for 3.
    int32_t steps = 0;
    for (const CGameObject* ancestor = other ? other->parent : nullptr; ancestor && steps < limit;
         ancestor = ancestor->parent, ++steps)
        if (CEvent* event = FindOwnEventInChain(this, type, ancestor->index, limit, owner))
            return event;
    return nullptr;
}

bool CGameObject::MarkPresentEvents(int32_t type, std::vector<uint8_t>& marks) const
{
    if (type < 0 || type >= kEventTypeCount)
        return false;
    bool marked = false;
    const int32_t limit = ParentChainLimit();
    int32_t steps = 0;
    // Unlike FindEvent this does not stop at the first hit, since every object of the chain may
    // add numbers.
    for (const CGameObject* object = this; object && steps < limit; object = object->parent, ++steps) {
        const std::span<CEvent*> slots = object->m_events[type];
        for (size_t number = 0; number < slots.size(); ++number) {
            if (slots[number] == nullptr || !slots[number]->Present())
                continue;
            // Number 5 with 2 marks grows them to 6, the new ones 0. Marks already set stay, so
            // several calls can gather into one vector.
            if (number >= marks.size())
                marks.resize(number + 1, 0);
            marks[number] = 1;
            marked = true;
        }
    }
    return marked;
}

bool CGameObject::AncestorMarked(const std::vector<uint8_t>& marks) const
{
    const int32_t limit = ParentChainLimit();
    int32_t steps = 0;
    // Starts at the parent, so a mark on this object itself does not count.
    for (const CGameObject* ancestor = parent; ancestor && steps < limit; ancestor = ancestor->parent, ++steps)
        if (ancestor->index >= 0 && size_t(ancestor->index) < marks.size() && marks[size_t(ancestor->index)])
            return true;
    return false;
}

int32_t CGameObject::EventSlotCount(int32_t type) const
{
    if (type < 0 || type >= kEventTypeCount)
        return 0;
    return static_cast<int32_t>(m_events[type].size());
}

// A type out of range has a slot count of 0, so the number test rejects it before the array is
// indexed.
CEvent* CGameObject::EventSlot(int32_t type, int32_t number) const
{
    if (number < 0 || number >= EventSlotCount(type))
        return nullptr;
    return m_events[type][number];
}

bool CGameObject::IsDescendantOf(int32_t objectIndex) const
{
    int32_t steps = 0;
    // An object is not its own descendant, as the walk starts at the parent.
    for (const CGameObject* ancestor = parent; ancestor && steps < kMaxParentChain; ancestor = ancestor->parent, ++steps)
        if (ancestor->index == objectIndex)
            return true;
    return false;
}

// The loop starts at this object, so an instance of an object with a parent and a grandparent gets
// four nodes: one in the own list and three in the all-instances lists.
void CGameObject::AddInstance(CInstance* instance)
{
    m_instances.Append(instance);
    int32_t steps = 0;
    for (CGameObject* object = this; object && steps < kMaxParentChain; object = object->parent, ++steps)
        object->m_allInstances.Append(instance);
}

// Follows the parent links as they stand now, so they must be the same as when the instance was
// added, or an old ancestor keeps it.
void CGameObject::RemoveInstance(CInstance* instance)
{
    m_instances.Remove(instance);
    int32_t steps = 0;
    for (CGameObject* object = this; object && steps < kMaxParentChain; object = object->parent, ++steps)
        object->m_allInstances.Remove(instance);
}

// Empties only this object's two lists; its instances stay in the lists of its ancestors until
// those are cleared too.
void CGameObject::ClearInstanceLists()
{
    m_instances.Clear();
    m_allInstances.Clear();
}
