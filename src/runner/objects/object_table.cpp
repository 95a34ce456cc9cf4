#include "runner/objects/object_table.h"

#include <cstdio>
#include <cstring>

#include "core/console.h"
#include "core/error_report.h"
#include "runner/load/game_header.h"
#include "runner/load/record_words.h"
#include "script/runtime_strings.h"

namespace {

Hash<CGameObject>* g_objects = nullptr;
int32_t g_objectCount = 0;

constexpr int32_t kHighestParentIndex = 99999;

CGameObject* FindObject(int32_t index) { return g_objects ? g_objects->Find(index) : nullptr; }

// Calls visit(object) for every object in the table's walk order.
template <typename Visit>
void ForEachObject(Visit visit)
{
    if (g_objects == nullptr)
        return;
    HashIterator<CGameObject> walk = g_objects->GetIterator();
    for (CGameObject* object = walk.Current(); object; object = walk.Next())
        visit(object);
}

// True when following the parent links up from `start` reaches `object`.
bool ChainReaches(const CGameObject* start, const CGameObject* object)
{
    // Links made so far form no cycle, so the walk ends; the bound is belt and braces.
    int32_t steps = g_objects ? g_objects->Count() : 0;
    for (const CGameObject* walk = start; walk && steps >= 0; walk = walk->parent, --steps)
        if (walk == object)
            return true;
    return false;
}

void DeleteTable()
{
    if (g_objects == nullptr)
        return;
    g_objects->Clear(HashDispose::Delete);
    delete g_objects;
    g_objects = nullptr;
}

}  // namespace

void Object_Init()
{
    DeleteTable();
    g_objects = new Hash<CGameObject>(kObjectTableBuckets);
    g_objectCount = 0;
}

bool Object_Load(const ByteSpan& gameData, size_t payloadOffset, size_t payloadSize)
{
    if (g_objects == nullptr)
        Object_Init();
    ContainerList records;
    if (!Chunk_PayloadList(gameData, payloadOffset, payloadSize, records)) {
        Chunk_ReportDamage("OBJT", "the object list is longer than its chunk");
        return false;
    }
    g_objectCount = static_cast<int32_t>(records.count);
    bool ok = true;
    for (uint32_t i = 0; i < records.count && ok; ++i) {
        const uint32_t recordOffset = ContainerList_Entry(gameData, records, i);
        if (recordOffset == 0)
            continue;
        const int32_t index = static_cast<int32_t>(i);
        CGameObject* object = new CGameObject(index);
        uint32_t nameOffset = 0;
        const char* name = nullptr;
        ok = gameData.ReadU32(recordOffset, nameOffset) && Container_TextAt(gameData, nameOffset, name) &&
             object->Load(gameData, recordOffset, g_GameHeader.formatVersion);
        if (!ok) {
            char what[96];
            std::snprintf(what, sizeof what, "the record of object %d leaves the container or is malformed", index);
            Chunk_ReportDamage("OBJT", what);
            delete object;
            break;
        }
        object->SetName(name);
        g_objects->Delete(index, HashDispose::Delete);
        g_objects->Insert(index, object);
    }
    Object_ResolveParents();
    return ok;
}

bool Object_Prepare()
{
    DebugConsole.Output("Preparing %d objects:\n", g_objectCount);
    bool ok = true;
    ForEachObject([&ok](CGameObject* object) {
        if (!ok)
            return;
        DebugConsole.Output("\tObjects %d: %s\n", object->index, Object_GetName(object->index));
        g_ErrorContext.objectIndex = object->index;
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
    const CGameObject* object = FindObject(index);
    return object != nullptr && object->Name() != nullptr ? object->Name() : "<undefined>";
}

int32_t Object_Find(const char* name)
{
    if (name == nullptr || g_objects == nullptr)
        return -1;
    HashIterator<CGameObject> walk = g_objects->GetIterator();
    for (CGameObject* object = walk.Current(); object; object = walk.Next())
        if (object->Name() != nullptr && std::strcmp(object->Name(), name) == 0)
            return object->index;
    return -1;
}

int32_t Object_Add()
{
    if (g_objects == nullptr)
        Object_Init();
    char name[32];
    std::snprintf(name, sizeof name, "__newobject%d", g_objectCount);
    CGameObject* object = new CGameObject(g_objectCount);
    object->TakeName(String_Duplicate(name));
    g_objects->Insert(g_objectCount, object);
    return g_objectCount++;
}

bool Object_Delete(int32_t index)
{
    CGameObject* doomed = FindObject(index);
    if (doomed == nullptr)
        return true;
    ForEachObject([doomed](CGameObject* object) {
        if (object->parent == doomed)
            object->parent = nullptr;
    });
    g_objects->Delete(index, HashDispose::Delete);
    return true;
}

void Object_ResolveParents()
{
    ForEachObject([](CGameObject* object) { object->parent = nullptr; });
    ForEachObject([](CGameObject* object) {
        if (object->parentIndex < 0 || object->parentIndex > kHighestParentIndex)
            return;
        CGameObject* parent = FindObject(object->parentIndex);
        if (parent == nullptr)
            return;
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
    g_objectCount = 0;
    DeleteTable();
}

int32_t Object_Count() { return g_objectCount; }

const Hash<CGameObject>* Object_Table() { return g_objects; }
