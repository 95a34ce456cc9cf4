/*
 * Keeps the table of object definitions, filed by index, and fills it from the OBJT chunk. Loading
 * makes one object per record and links parents in a later pass, since a parent may come after its
 * child in the list. The table and the count live in the shared objects state, and the table owns
 * its objects, so replacing or deleting an entry destroys the object. The count is the next index
 * to hand out; gaps and deletions can leave fewer objects than that in the table.
 */
#include "runner/objects/object_table.h"

#include <cstdio>
#include <cstring>

#include "core/console.h"
#include "core/error_report.h"
#include "runner/load/chunk_dispatch.h"
#include "runner/load/game_header.h"
#include "runner/load/record_words.h"
#include "runner/objects/objects_state.h"
#include "script/runtime_strings.h"
#include "runner/load/load_state.h"

namespace {

Hash<CGameObject>*& Objects() { return ObjectsState_Get().objects; }
int32_t& ObjectCount() { return ObjectsState_Get().objectCount; }

constexpr int32_t kHighestParentIndex = 99999;

CGameObject* FindObject(int32_t index) { return Objects() ? Objects()->Find(index) : nullptr; }

// Calls visit(object) for every object in the table's walk order.
template <typename Visit>
void ForEachObject(Visit visit)
{
    if (Objects() == nullptr)
        return;
    HashIterator<CGameObject> walk = Objects()->GetIterator();
    for (CGameObject* object = walk.Current(); object; object = walk.Next())
        visit(object);
}

// True when following the parent links up from `start` reaches `object`.
bool ChainReaches(const CGameObject* start, const CGameObject* object)
{
    // Links made so far form no cycle, so the walk ends; the bound is belt and braces.
    int32_t steps = Objects() ? Objects()->Count() : 0;
    // The walk begins at start itself, so an object that names itself as parent is caught as well.
    for (const CGameObject* walk = start; walk && steps >= 0; walk = walk->parent, --steps)
        if (walk == object)
            return true;
    return false;
}

void DeleteTable()
{
    if (Objects() == nullptr)
        return;
    Objects()->Clear(HashDispose::Delete);
    delete Objects();
    // Lookups and Object_Init test this pointer to learn whether a table exists.
    Objects() = nullptr;
}

}  // namespace

void Object_Init()
{
    DeleteTable();
    Objects() = new Hash<CGameObject>(kObjectTableBuckets);
    ObjectCount() = 0;
}

bool Object_Load(const ByteSpan& gameData, size_t payloadOffset, size_t payloadSize)
{
    if (Objects() == nullptr)
        Object_Init();
    ContainerList records;
    if (!Chunk_PayloadList(gameData, payloadOffset, payloadSize, records)) {
        Chunk_ReportDamage("OBJT", "the object list is longer than its chunk");
        return false;
    }
    // Set from the list's length, so indexes given out by Object_Add begin after every record,
    // including those skipped below.
    ObjectCount() = static_cast<int32_t>(records.count);
    bool ok = true;
    for (uint32_t i = 0; i < records.count && ok; ++i) {
        const uint32_t recordOffset = ContainerList_Entry(gameData, records, i);
        // An empty entry leaves a gap, and later records keep their positions as indexes.
        if (recordOffset == 0)
            continue;
        const int32_t index = static_cast<int32_t>(i);
        CGameObject* object = new CGameObject(index);
        uint32_t nameOffset = 0;
        const char* name = nullptr;
        ok = gameData.ReadU32(recordOffset, nameOffset) && Container_TextAt(gameData, nameOffset, name) &&
             object->Load(gameData, recordOffset, LoadState_Get().header.formatVersion);
        if (!ok) {
            char what[96];
            std::snprintf(what, sizeof what, "the record of object %d leaves the container or is malformed", index);
            Chunk_ReportDamage("OBJT", what);
            // The object is not in the table yet, so nothing else would free it. Objects from
            // earlier records stay.
            delete object;
            break;
        }
        // Has to follow Load, whose Clear would drop the name.
        object->SetName(name);
        // Loading over an existing table replaces the object at this index instead of adding a
        // second under the same key.
        Objects()->Delete(index, HashDispose::Delete);
        Objects()->Insert(index, object);
    }
    // Runs after a failed load too, so the objects that did load get their links.
    Object_ResolveParents();
    return ok;
}

bool Object_Prepare()
{
    DebugConsole.Output("Preparing %d objects:\n", ObjectCount());
    bool ok = true;
    // The walk cannot be broken off, so after a failure the remaining objects are skipped through
    // the flag.
    ForEachObject([&ok](CGameObject* object) {
        if (!ok)
            return;
        DebugConsole.Output("\tObjects %d: %s\n", object->index, Object_GetName(object->index));
        ErrorState_Get().context.objectIndex = object->index;
        ok = object->CompileEvents();
    });
    if (!ok)
        return false;
    Object_ResolveParents();
    return true;
}

CGameObject* Object_Get(int32_t index) { return FindObject(index); }

bool Object_Exists(int32_t index) { return FindObject(index) != nullptr; }

const char* Object_GetName(int32_t index)
{
    // The text belongs to the object, so it goes stale when the object is renamed or deleted.
    const CGameObject* object = FindObject(index);
    return object != nullptr && object->Name() != nullptr ? object->Name() : "<undefined>";
}

int32_t Object_Find(const char* name)
{
    if (name == nullptr || Objects() == nullptr)
        return -1;
    HashIterator<CGameObject> walk = Objects()->GetIterator();
    for (CGameObject* object = walk.Current(); object; object = walk.Next())
        if (object->Name() != nullptr && std::strcmp(object->Name(), name) == 0)
            return object->index;
    return -1;
}

int32_t Object_Add()
{
    if (Objects() == nullptr)
        Object_Init();
    char name[32];
    std::snprintf(name, sizeof name, "__newobject%d", ObjectCount());
    CGameObject* object = new CGameObject(ObjectCount());
    // The duplicate is handed over, not copied again. With a count of 12 the object is
    // "__newobject12" at index 12, and the count becomes 13.
    object->TakeName(String_Duplicate(name));
    Objects()->Insert(ObjectCount(), object);
    return ObjectCount()++;
}

// A missing object counts as deleted, so the answer is true either way. The count is not lowered,
// so Object_Add does not reuse the index.
bool Object_Delete(int32_t index)
{
    CGameObject* doomed = FindObject(index);
    if (doomed == nullptr)
        return true;
    // Its children lose their parent: a link left to the deleted object would send every walk up
    // the parents (inherited events, object_is_ancestor) into freed memory.
    ForEachObject([doomed](CGameObject* object) {
        if (object->parent == doomed)
            object->parent = nullptr;
    });
    Objects()->Delete(index, HashDispose::Delete);
    return true;
}

void Object_ResolveParents()
{
    // All links go first, so that the cycle check below sees only links made in this pass.
    ForEachObject([](CGameObject* object) { object->parent = nullptr; });
    // If 1 names 2, 2 names 3 and 3 names 1, and they are visited in that order, the first two
    // links are made; the third is refused because the chain from 1 already reaches 3. Another
    // walk order would leave out a different link.
    ForEachObject([](CGameObject* object) {
        if (object->parentIndex < 0 || object->parentIndex > kHighestParentIndex)
            return;
        CGameObject* parent = FindObject(object->parentIndex);
        if (parent == nullptr)
            return;
        // A cycle from the game data is not linked: every walk up the parents (inherited events,
        // ancestry checks) would go round it for ever.
        if (ChainReaches(parent, object)) {
            DebugConsole.Output("Object %d (%s): parent %d closes a cycle in the parent relation; not linked\n",
                                object->index, Object_GetName(object->index), object->parentIndex);
            return;
        }
        object->parent = parent;
    });
}

void Object_ClearInstanceLists()
{
    ForEachObject([](CGameObject* object) { object->ClearInstanceLists(); });
}

void Object_FreeAll()
{
    ObjectCount() = 0;
    DeleteTable();
}

int32_t Object_Count() { return ObjectCount(); }

const Hash<CGameObject>* Object_Table() { return Objects(); }

void Object_ConnectChunkLoader() { Runner_SetChunkTable("OBJT", {Object_Load, Object_Init, nullptr}); }
